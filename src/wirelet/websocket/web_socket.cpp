/*
 * Offers two sockets over the core one: Uniform::WebSocket passes events on as they come, while
 * WebSocket queues them until WebSocketManager updates it. The manager is a scene component that
 * holds its sockets weakly, updates them in OnUpdate and now and then drops those released or at
 * rest.
 */
#include "wirelet/websocket/web_socket.h"

#include "host/scene/scene.h"
#include "host/system/clock.h"

namespace Tessaroc::MorvaWebSocket::Runtime {
namespace {

// Only a root object of this name is the manager.
constexpr std::string_view kManagerPath = "/[MorvaWebSocketManager]";
constexpr double kSecondsBetweenSweeps = 60;

struct CurrentManager {
  Host::Ref<WebSocketManager> instance;
};

}  // namespace

std::shared_ptr<Uniform::WebSocket> Uniform::WebSocket::Create(std::string address) {
  const std::shared_ptr<WebSocket> socket(new WebSocket(std::move(address)));
  socket->Listen([self = socket.get()](const auto& args) { self->Raise(args); });
  return socket;
}

std::shared_ptr<WebSocket> WebSocket::Create(std::string address) {
  const std::shared_ptr<WebSocket> socket(new WebSocket(std::move(address)));
  // Only queues the event; listeners hear of it in Update. The plain pointer keeps this lambda
  // from holding a reference to the socket.
  socket->Listen([self = socket.get()](const auto& args) { self->m_events.Push(args); });
  WebSocketManager::Instance().Add(socket);
  return socket;
}

void WebSocket::ConnectAsync() {
  // The sweep may have dropped the socket while it was at rest, and unlisted it would get no
  // updates, so its events would stay queued.
  WebSocketManager::Instance().Add(std::static_pointer_cast<WebSocket>(shared_from_this()));
  WebSocketFront::ConnectAsync();
}

void WebSocket::Update() {
  while (const auto event = m_events.TryPop()) std::visit([this](const auto& args) { Raise(args); }, *event);
}

WebSocketManager& WebSocketManager::Instance() {
  Host::Ref<WebSocketManager>& instance = Global<CurrentManager>().instance;
  if (instance) return *instance;
  Host::Ref<Host::SceneObject> object = Host::Scenes::Find(kManagerPath);
  // The path's leading slash marks a root object and is not part of the name, so substr(1) cuts it
  // off.
  if (!object) object = Host::SceneObject::Create(std::string(kManagerPath.substr(1)));
  instance = object->GetComponent<WebSocketManager>();
  return instance ? *instance : *object->AddComponent<WebSocketManager>();
}

void WebSocketManager::OnCreate() {
  Owner().KeepAcrossScenes();
  Global<CurrentManager>().instance = this;
}

void WebSocketManager::Add(const std::shared_ptr<WebSocket>& socket) {
  // Released entries lock to null and so never match a live socket, which is listed at most once.
  if (std::ranges::count(m_sockets, socket, &std::weak_ptr<WebSocket>::lock) == 0) m_sockets.push_back(socket);
}

void WebSocketManager::OnUpdate() {
  if (m_sockets.empty()) return;
  // A listener may make another socket.
  m_snapshot.assign(m_sockets.rbegin(), m_sockets.rend());
  for (const std::weak_ptr<WebSocket>& listed : m_snapshot) {
    if (const std::shared_ptr<WebSocket> socket = listed.lock()) socket->Update();
  }

  const double now = Host::Clock::RealTimeSinceStart();
  // After a sweep at 100 s, the next comes with the first update at 160 s or later.
  if (now - m_clearCheckTimeStamp < kSecondsBetweenSweeps) return;
  m_clearCheckTimeStamp = now;
  std::erase_if(m_sockets, [](const std::weak_ptr<WebSocket>& listed) {
    const std::shared_ptr<WebSocket> socket = listed.lock();
    return !socket || socket->IsAtRest();
  });
}

}  // namespace Tessaroc::MorvaWebSocket::Runtime
