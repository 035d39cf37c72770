#include "wirelet/http/http_manager.h"

#include "host/scene/scene_object.h"

namespace WireletHelper::Http {

void HttpAgents::PostHttpRequest(const std::string& url, const TextMap& header, Bytes postData, HttpCallback callback) {
  HttpAgent.Post(url, std::move(postData), header, std::move(callback));
}

void HttpAgents::GetHttpRequest(const std::string& url, const TextMap& header, const TextMap& args,
                                HttpCallback callback) {
  HttpAgent.Get(url, args, header, std::move(callback));
}

void HttpAgents::PostMorvaWebRequest(std::string url, TextMap header, Bytes postData, HttpCallback callback) {
  SceneAgent().Post(std::move(url), std::move(postData), std::move(header), std::move(callback));
}

void HttpAgents::GetMorvaWebRequest(std::string url, TextMap header, const TextMap& args, HttpCallback callback) {
  SceneAgent().Get(std::move(url), args, std::move(header), std::move(callback));
}

void HttpAgents::AddMorvaHttpAgent() {
  const auto object = Host::SceneObject::Create("MorvaHttpAgent");
  object->KeepAcrossScenes();
  HttpAgent_Morva = object->AddComponent<MorvaHttpAgent>();
  HttpAgent_Morva->SetTimeoutSecond(TimeoutSeconds);
}

void HttpAgents::SetTimeoutSecond(int seconds) {
  TimeoutSeconds = seconds;
  HttpAgent.SetTimeOutSecond(seconds);
  if (HttpAgent_Morva) HttpAgent_Morva->SetTimeoutSecond(seconds);
}

void HttpAgents::MakeClientAgent() {
  HttpAgent = {};
  HttpAgent.SetTimeOutSecond(TimeoutSeconds);
}

void HttpAgents::ReleaseAgents() {
  if (const auto agent = std::exchange(HttpAgent_Morva, nullptr)) {
    // The object lasts until the frame ends, in which time a request could still call back.
    agent->StopAllRoutines();
    agent->Owner().Destroy();
  }
  HttpAgent.Dispose();
}

MorvaHttpAgent& HttpAgents::SceneAgent() {
  if (!HttpAgent_Morva) AddMorvaHttpAgent();
  return *HttpAgent_Morva;
}

}  // namespace WireletHelper::Http
