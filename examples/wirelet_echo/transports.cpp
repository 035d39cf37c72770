/*
 * Puts four protocol clients behind the same three functions, so that the caller need not know
 * which one it drives. Connect chooses by the scheme of the address, and a helper creates,
 * configures and, where there is a connection, opens the client. The returned functions share
 * ownership of the client, which lives at least as long as they do. A route that cannot be served
 * throws at once, while whatever goes wrong later is reported through the failure callback.
 */
#include "transports.h"

#include "base/text.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/http/wirelet_http_client.h"
#include "wirelet/http/wirelet_http_client_disorder.h"
#include "wirelet/stream/wirelet_client.h"
#include "wirelet/websocket/core_web_socket.h"
#include "wirelet/websocket/wirelet_websocket_client.h"

namespace Echo {
namespace {

using namespace WireletHelper;
using Tessaroc::ArgumentError;
using Tessaroc::Format;

// These three are what a gate is told, by the stream clients when they connect and by the HTTP
// clients in headers.
constexpr const char* kVersion = "1.0.0";
constexpr const char* kChannel = "echo";
constexpr const char* kEntry = "1";

ProtoPacketType FormOf(const Route& route) {
  return route.tlv ? ProtoPacketType::TypeLengthValue : ProtoPacketType::RawPacket;
}

Client OverStream(const Route& route, TransProtocolType protocol, const OnFailure& fail) {
  std::string_view place = std::string_view(route.url).substr(route.url.find("://") + 3);
  place = place.substr(0, place.find('/'));
  // The last colon counts, because an IPv6 address has colons of its own.
  const size_t colon = place.rfind(':');
  const auto port = colon == place.npos ? std::nullopt : Tessaroc::ParseNumber<uint16_t>(place.substr(colon + 1));
  if (!port) throw ArgumentError("the address needs a port");
  std::string host(place.substr(0, colon));
  std::erase_if(host, [](char c) { return c == '[' || c == ']'; });

  const auto client = std::make_shared<WireletClient>();
  client->Init(/*enableQueue=*/false, 1, protocol, SessionSendMode::NoDelay);
  client->SetProtoPacketType(FormOf(route));
  // Added before the connection starts, so that an early disconnect is reported too. The callback
  // is copied, as the handler outlives this call.
  client->Evt_Disconnect.Add([fail](const std::string& reason) { fail("disconnected: " + reason); });
  if (route.gate) {
    const auto refused = [fail](ErrorCode_Connect code, auto&, auto& desc) {
      fail(Format("refused: {0} {1}", code, desc));
    };
    client->StartConnectGate(host, *port, kVersion, kChannel, kEntry, {}, refused);
  } else {
    client->StartConnect(host, *port, {}, [fail] { fail("cannot connect"); });
  }
  // Behind a gate an open connection is not enough; messages must wait until the gate has let the
  // client in.
  return {[client] { return client->UseGate() ? client->GateConnected() : client->Connected(); },
          [client](const Message& message, MessageHandler reply) { client->SendMessage(message, reply); },
          [client] { client->Update(); }};
}

// Takes the base class, so both HTTP clients can use it. The headers go into the one shared codec
// and are not tied to this client.
void SetUpHttp(HttpProtoClient& client, const Route& route, const OnFailure& fail) {
  client.Evt_RspFailed.Add([fail](int code, const std::string& name) { fail(Format("failed: {0} {1}", code, name)); });
  if (!route.gate) return;
  WireletUtil::Instance().SetCustomHeaderContent(GateKey::kClientVersion, kVersion);
  WireletUtil::Instance().SetCustomHeaderContent(GateKey::kChannel, kChannel);
  WireletUtil::Instance().SetCustomHeaderContent(GateKey::kEntryVersion, kEntry);
}

Client OverHttp(const Route& route, const OnFailure& fail) {
  const auto client = std::make_shared<WireletHttpClient>();
  client->Init(/*queueMode=*/false, /*autoRetry=*/false);
  client->SetProtoPacketType(FormOf(route));
  SetUpHttp(*client, route, fail);
  // The address is copied because the route belongs to the caller. Each reply handler is copied in
  // turn, since the answer comes after this function has returned.
  const auto send = [client, fail, url = route.url](const Message& message, MessageHandler reply) {
    // A null answer stands for a reply that could not be parsed.
    const auto answered = [=](const Message* answer) { answer ? reply(*answer) : fail("a reply does not parse"); };
    client->PostRequestMsg(url, message, answered,
                           [fail](int code) { fail(Format("no packet came back: {0}", code)); });
  };
  // There is no connection to wait for, so the client is ready from the start.
  return {[] { return true; }, send, [client] { client->Update(); }};
}

Client OverPipelinedHttp(const Route& route, const OnFailure& fail) {
  // Refused aloud, since this client is given no packet type and the flag would otherwise go
  // unnoticed.
  if (route.tlv) throw ArgumentError("the pipelined client has no --tlv");
  const auto client = std::make_shared<WireLetHttpClientDisorder>();
  SetUpHttp(*client, route, fail);
  // Requests carry no failure handler of their own here; failures arrive through the event that
  // SetUpHttp has subscribed to.
  return {[] { return true; },
          [client, url = route.url](const Message& message, MessageHandler reply) {
            client->PostRequestMsg(url, message, reply);
          },
          [client] { client->Update(); }};
}

Client OverWebSocket(const Route& route, const OnFailure& fail) {
  if (route.tlv || route.gate) throw ArgumentError("a WebSocket has neither --tlv nor --gate");
  // A game would take AllPlatformSync, but this program has no scene for the sockets' manager to live in.
  Tessaroc::MorvaWebSocket::Runtime::NoWebGL::WebSocket::SetRunOnMainThread(true);
  const auto client = std::make_shared<WireletWebsocketClient>();
  client->Init(/*enableQueue=*/false, 1, WebSocketType::AllPlatformAsync);
  // Both handlers are in place before Connect, so a failure while connecting is heard. Any close
  // counts as a failure, even an orderly one, because the server should outlast the run.
  client->Evt_OnWebSocketError.Add(fail);
  client->Evt_OnWebSocketClose.Add([fail] { fail("the server has closed"); });
  client->Connect(route.url);
  return {[client] { return client->State() == WebSocketClientState::Open; },
          [client](const Message& message, MessageHandler reply) { client->SendMessage(message, reply); },
          [client] { client->Update(); }};
}

}  // namespace

Client Connect(const Route& route, const OnFailure& fail) {
  const auto has = [&](std::string_view scheme) { return route.url.starts_with(scheme); };
  if (has("http://") || has("https://"))
    return route.pipelined ? OverPipelinedHttp(route, fail) : OverHttp(route, fail);
  if (route.pipelined) throw ArgumentError("--pipelined is for HTTP");
  if (has("ws://") || has("wss://")) return OverWebSocket(route, fail);
  if (has("tcp://")) return OverStream(route, TransProtocolType::TCP, fail);
  if (has("kcp://")) return OverStream(route, TransProtocolType::KCP, fail);
  throw ArgumentError("the address must begin with tcp, kcp, http, https, ws or wss, and then ://");
}

}  // namespace Echo
