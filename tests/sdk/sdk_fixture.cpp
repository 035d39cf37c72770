#include "sdk_fixture.h"

#include <thread>

#include "base/text.h"
#include "core/prefs/setting_manager.h"

namespace SDK {
namespace {

using namespace Tessaroc;
using Host::Java::ScriptedBridge;

std::string Quoted(const std::string& text) { return "'" + ReplaceAll(text, "\"", "`") + "'"; }

std::string Describe(const Host::Java::Value& value) {
  if (const auto* text = std::get_if<Host::Java::Text>(&value)) return Quoted(text->value());
  if (const auto* flag = std::get_if<bool>(&value)) return ToText(*flag);
  if (const auto* number = std::get_if<int>(&value)) return ToText(*number);
  if (const auto* number = std::get_if<double>(&value)) return Format("{0}d", *number);
  return "proxy";
}

std::string Describe(const Value& value) {
  std::vector<std::string> items;
  if (value.IsNone()) return "none";
  if (const auto* text = value.TryGet<std::string>()) return Quoted(*text);
  if (const auto* number = value.TryGet<double>()) return Format("{0}d", *number);
  if (const auto* error = value.TryGet<QevError>()) return Format("E{0}{1}", error->ErrorCode, error->extra);
  if (const auto* session = value.TryGet<QevSession>()) return "session " + session->Vrnid;
  if (const auto* duty = value.TryGet<QevAdvertisingDuty>()) return ToText(*duty);
  if (const auto* status = value.TryGet<QevAccountRemoveGeneralStatus>()) return ToText(*status);
  if (const auto* info = value.TryGet<QevBaseRemovalAccountInfo>()) return Quoted(info->ToJsonString());
  if (const auto* types = value.TryGet<std::vector<QevAccountType>>()) {
    for (const QevAccountType type : *types) items.push_back(ToText(static_cast<int>(type)));
  } else if (const auto* infos = value.TryGet<std::vector<QevSocialInfo>>()) {
    for (const QevSocialInfo& info : *infos) items.push_back(Quoted(info.ToJsonString()));
  } else {
    return value.ToString();
  }
  return "[" + Join(items, ", ") + "]";
}

template <class List>
std::string DescribeAll(const List& values) {
  std::vector<std::string> texts;
  for (const auto& value : values) texts.push_back(Describe(value));
  return "(" + Join(texts, ", ") + ")";
}

}  // namespace

SdkTest::SdkTest() {
  ::Framework::Utils::SettingManager::Init();
  ::Framework::Utils::SettingManager::SetString("locale", "zh_cn", true);
  Host::Java::Bridge::Install(std::make_shared<ScriptedBridge>(std::bind_front(&SdkTest::Record, this)));
  for (int id = 0; id <= 56; ++id) {
    ::Framework::Utils::AOTEventManager::AddListener(id, [this, id](const std::optional<ValueList>& payload) {
      m_events.push_back(ToText(id) + (payload ? DescribeAll(*payload) : ""));
    });
  }
  sdk = SDKController::Create();
}

Host::Java::Value SdkTest::Record(const ScriptedBridge::Invocation& call) {
  if (javaFails) throw Host::Java::JavaError("no such class");
  const std::string module = ReplaceAll(call.className, "com.tessaroc.sdk.morva3d.", "");
  m_calls.push_back(module + "." + call.method + DescribeAll(call.arguments));
  if (call.method.ends_with("Delegate")) {
    listeners[module] =
        std::static_pointer_cast<ScriptedBridge::Proxy>(std::get<Host::Java::Object>(call.arguments.at(0)));
  }
  return answers[call.method];
}

void SdkTest::Install() {
  app.Step();
  Send("core.QevSdkWrapper", "OnSdkInstallSuccess");
  QevThinkingGame::Instance();
  app.Step();
  Calls();
  Events();
}

void SdkTest::Send(const std::string& module, const std::string& callback, const std::string& members) {
  std::string json =
      Format("{{'callback_function_name': '{0}'{1}{2}}}", callback, members.empty() ? "" : ", ", members);
  json = ReplaceAll(ReplaceAll(json, "'", "\""), "`", "\\\"");
  std::thread(listeners.at(module)->callback, json).join();
}

std::string SdkTest::Calls() { return Join(std::exchange(m_calls, {}), " "); }
std::string SdkTest::Events() { return Join(std::exchange(m_events, {}), " "); }

}  // namespace SDK
