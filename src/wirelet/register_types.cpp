#include "wirelet/register_types.h"

#include "updater/register_types.h"
#include "wirelet/http/http_agents.h"
#include "wirelet/websocket/web_socket.h"

namespace WireletHelper {

void RegisterTypes() {
  Tessaroc::AppUpdaterLib::RegisterTypes();
  Host::RegisterComponents<Http::MorvaHttpAgent, Tessaroc::MorvaWebSocket::Runtime::WebSocketManager>();
}

}  // namespace WireletHelper
