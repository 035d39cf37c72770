#include "sdk/stand_in.h"

#include <map>

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "host/system/platform.h"

namespace SDK {

namespace {

using Host::Java::ScriptedBridge;
using Tessaroc::ValueMap;

class StandIn {
 public:
  Host::Java::Value operator()(const ScriptedBridge::Invocation& call) {
    if (call.method == "isSdkInstalled") return m_installed;
    if (call.method == "isUserLoggedIn") return m_signedIn;
    if (call.method == "GetNetworkType")
      return Host::Platform::NetworkReachability() == Host::Platform::Reachability::None ? 0 : 1;

    if (call.method == "setDelegate") {
      m_listeners[call.className] = std::get<Host::Java::Object>(call.arguments.at(0));
    } else if (call.method == "install" && call.className.ends_with("QevSdkWrapper")) {
      m_installed = true;
      Answer(call, "OnSdkInstallSuccess");
    } else if (call.method.starts_with("login")) {
      m_signedIn = true;
      Answer(call, "OnLoginSuccess", {{"session", GuestSession()}});
    } else if (call.method == "logout") {
      m_signedIn = false;
      Answer(call, "OnLogout");
    }
    return {};
  }

 private:
  static std::string GuestSession() {
    return Tessaroc::ToJson(ValueMap{{"vrnid", "guest-" + Host::Platform::DeviceId().substr(0, 8)},
                                     {"session_key", Tessaroc::ToHex(Tessaroc::Crypto::RandomBytes(16))},
                                     {"account_type", "express"},
                                     {"expire_on", 0}});
  }

  void Answer(const ScriptedBridge::Invocation& call, const char* callback, ValueMap message = {}) {
    message.Set("callback_function_name", callback);
    const auto listener = std::static_pointer_cast<ScriptedBridge::Proxy>(m_listeners[call.className]);
    if (listener) listener->callback(Tessaroc::ToJson(message));
  }

  std::map<std::string, Host::Java::Object> m_listeners;
  bool m_installed = false;
  bool m_signedIn = false;
};

}  // namespace

ScriptedBridge::Script StandInScript() { return StandIn(); }

}  // namespace SDK
