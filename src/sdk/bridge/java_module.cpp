/*
 * Brings messages from Java over to the main thread: the proxy's callback only logs and queues,
 * and Drain later runs the delivery.
 */
#include "sdk/bridge/java_module.h"

#include "sdk/bridge/callback_queue.h"
#include "sdk/bridge/qev_settings.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

Host::Java::Callback JavaModule::Queueing(const char* wrapper, Messages messages,
                                          std::function<void(const std::string&)> deliver) {
  // Loaded now, because the gate is about to be read on threads that cannot load it.
  Internal::QevSettings::Instance();
  // Each queued action shares ownership of `deliver`, so it stays alive even if the proxy is gone
  // by then.
  const auto shared = std::make_shared<decltype(deliver)>(std::move(deliver));
  return [=](const Host::Java::Text& result) {
    std::string json = result.value_or("");
    // For a Secret module the line names the wrapper but leaves the text blank.
    SdkLog::Debug("synMainThread {0} action in：{1}", wrapper, messages == Messages::Plain ? json.c_str() : "");
    CallbackQueue::Enqueue([shared, json = std::move(json)] { (*shared)(json); });
  };
}

Host::Java::Object JavaModule::Listen(const char* wrapper, Messages messages,
                                      std::function<void(const std::string&)> deliver) {
  const auto logAndDeliver = [messages, deliver = std::move(deliver)](const std::string& json) {
    if (messages == Messages::Plain) SdkLog::Debug("onCommonResult:{0}", json);
    deliver(json);
  };
  return Host::Java::Bridge::Current().MakeProxy("com.tessaroc.sdk.morva3d.core.QevSDKMorvaCallBack", "onCommonResult",
                                                 Queueing(wrapper, messages, logAndDeliver));
}

QevError ErrorOf(const Message& message) { return QevError::FromMessage(message.Text("error")); }
// Only a missing key means no error; a text under it that cannot be read still gives a QevError,
// with kUnreadable.
QevFailure FindErrorOf(const Message& message) {
  return message.Has("error") ? QevFailure(ErrorOf(message)) : std::nullopt;
}

}  // namespace Tessaroc
