#pragma once

#include <functional>
#include <string>

#include "host/java/java.h"
#include "host/system/object.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/qev_error.h"

namespace Tessaroc {

/// The base of an Android wrapper: calls the static methods of one Java class, and listens to it.
class JavaModule {
 protected:
  /// Whether the text of a module's messages may be logged.
  enum class Messages { Plain, Secret };

  explicit JavaModule(std::string className) : m_className(std::move(className)) {}

  /// A null text reads as the empty one.
  template <class Result = std::monostate>
  Result Call(const std::string& method, const auto&... arguments) const {
    if constexpr (std::same_as<Result, std::string>) {
      return Call<Host::Java::Text>(method, arguments...).value_or("");
    } else if constexpr (std::is_enum_v<Result>) {
      return static_cast<Result>(Call<int>(method, arguments...));
    } else {
      return Host::Java::CallStatic<Result>(m_className, method, arguments...);
    }
  }

  /// A proxy that has `dispatch(delegate, message)` run on the main thread for each message, while the delegate lives.
  template <class Interface, class Dispatch>
  static Host::Java::Object ListenerAdapter(const char* wrapper, const Host::Ref<Interface>& callback,
                                            Dispatch dispatch, Messages messages = Messages::Plain) {
    return Listen(wrapper, messages, [=](const std::string& json) {
      if (callback) dispatch(*callback, Message(json));
    });
  }

  /// What a proxy does on the Java side's thread: it logs, and queues `deliver`.
  static Host::Java::Callback Queueing(const char* wrapper, Messages messages,
                                       std::function<void(const std::string&)> deliver);

 private:
  static Host::Java::Object Listen(const char* wrapper, Messages messages,
                                   std::function<void(const std::string&)> deliver);

  std::string m_className;
};

/// The record in the JSON text under "error". For a message without one, the first throws and the second gives nothing.
QevError ErrorOf(const Message& message);
QevFailure FindErrorOf(const Message& message);

}  // namespace Tessaroc
