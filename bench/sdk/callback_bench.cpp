/*
 * Times the way of an account callback from the Java side to an event listener, against merely
 * parsing the JSON it carries, and also times an idle frame. InstalledSdk sets up an application
 * with a scripted Java bridge, catches the callback object that the SDK hands over and later calls
 * it directly. Its constructor has to finish before CallBack is used.
 */
#include <nlohmann/json.hpp>

#include "core/prefs/setting_manager.h"
#include "host/java/scripted_bridge.h"
#include "sdk/controller/sdk_controller.h"
#include "support/compare.h"
#include "support/test_app.h"

namespace {

using Host::Java::ScriptedBridge;

constexpr const char* kSession = R"({"vrnid": "1234567890", "session_key": "0123456789abcdef0123456789abcdef", )"
                                 R"("account_type": "google", "expire_on": 1893456000, "email": "player@example.com"})";

std::string BindMessage() {
  return nlohmann::json{{"callback_function_name", "OnBindAccountSuccess"}, {"session", kSession}}.dump();
}

/// An installed SDK in the production environment, in an application whose console nobody hears.
class InstalledSdk {
 public:
  InstalledSdk() {
    Host::Console::SetPrinting(false);
    Framework::Utils::SettingManager::Init();
    // Each Java call passes through here. The one to the account wrapper carries the callback
    // object as its first argument, which is kept for CallBack; every call gets an empty value
    // back.
    Host::Java::Bridge::Install(std::make_shared<ScriptedBridge>([this](const ScriptedBridge::Invocation& call) {
      if (call.className.ends_with(".QevAccountWrapper"))
        m_account = std::get<Host::Java::Object>(call.arguments.at(0));
      return Host::Java::Value();
    }));
    SDK::SDKController::SetSDKEnvironment(true);
    SDK::SDKController::Create()->OnSdkInstallSuccess("");
    for (int i = 0; i < 3; ++i) app.Step();
  }

  void CallBack(const Host::Java::Text& message) {
    static_cast<ScriptedBridge::Proxy*>(m_account.get())->callback(message);
  }

 private:
  std::string MakePackage() {
    Testing::WritePackage(m_folder / "package");
    return m_folder / "package";
  }

  Testing::TempFolder m_folder;
  Host::Java::Object m_account;

 public:
  // Declared after the folder because its initializer writes the package there. It is built before
  // the constructor's body runs, so the body can step it.
  Host::Application app{MakePackage(), m_folder / "data"};
};

void CallbackToEvent(benchmark::State& state) {
  InstalledSdk sdk;
  int64_t events = 0;
  Framework::Utils::AOTEventManager::AddListener(5, [&](const auto&) { ++events; });
  const Host::Java::Text message = BindMessage();
  for (auto _ : state) {
    sdk.CallBack(message);
    Tessaroc::QevSdkUtils::ExcuitMainThreadCallback();
  }
  // Each message must raise exactly one event; otherwise the loop timed something other than the
  // full path.
  if (events != state.iterations()) state.SkipWithError("an event was lost");
}

void ParseJson(benchmark::State& state) {
  const std::string message = BindMessage();
  for (auto _ : state) {
    // The session is JSON text inside a JSON string, hence two parses. The outer document is a
    // temporary that lives until the whole expression ends, so the reference into it stays valid.
    benchmark::DoNotOptimize(nlohmann::json::parse(nlohmann::json::parse(message)["session"].get_ref<std::string&>()));
  }
}

void IdleFrame(benchmark::State& state) {
  InstalledSdk sdk;
  const Bench::AllocationCounter allocations(state);
  for (auto _ : state) sdk.app.Step();
}

const bool kCallback = Bench::Compare("sdk: callback to event, against parsing its JSON", &CallbackToEvent, &ParseJson);
const bool kIdle = Bench::Compare("sdk: idle frame", &IdleFrame);

}  // namespace
