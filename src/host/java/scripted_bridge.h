#pragma once

#include "host/java/java.h"

namespace Host::Java {

/// A bridge without a JVM. It asks its script, and answers with a default where there is none or that says nothing.
class ScriptedBridge final : public Bridge {
 public:
  struct Invocation {
    std::string className;  ///< Empty for a call on an object.
    std::string method;
    std::vector<Value> arguments;
  };

  /// What an Object from MakeProxy points to.
  struct Proxy {
    std::string interfaceName;
    std::string method;
    Callback callback;
  };

  /// Returns the result, or the monostate for a default.
  using Script = std::function<Value(const Invocation&)>;

  explicit ScriptedBridge(Script script = {}) : m_script(std::move(script)) {}

  Value CallStatic(const std::string& className, const std::string& method, std::span<const Value> arguments,
                   Value result) override;
  Value Call(const Object& target, const std::string& method, std::span<const Value> arguments, Value result) override;
  Object MakeProxy(const std::string& interfaceName, const std::string& method, Callback callback) override;
  /// A stand-in that only this bridge knows, until it is set. Null stands for a host without one.
  Object CurrentActivity() override { return m_activity; }
  void SetCurrentActivity(Object activity) { m_activity = std::move(activity); }

 private:
  struct Activity {};

  Script m_script;
  Object m_activity = std::make_shared<Activity>();
};

}  // namespace Host::Java
