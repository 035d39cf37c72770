/*
 * Answers Java calls from a script, falling back to the caller's default result; calls on objects
 * take the same path with an empty class name and without their target.
 */
#include "host/java/scripted_bridge.h"

namespace Host::Java {

Value ScriptedBridge::CallStatic(const std::string& className, const std::string& method,
                                 std::span<const Value> arguments, Value result) {
  if (!m_script) return result;
  Value answer = m_script({className, method, {arguments.begin(), arguments.end()}});
  if (std::holds_alternative<std::monostate>(answer)) return result;
  // The typed wrappers read the answer with std::get, so another alternative must not get through.
  if (answer.index() != result.index()) throw JavaError(className + "." + method + " has another result type");
  return answer;
}

Value ScriptedBridge::Call(const Object&, const std::string& method, std::span<const Value> arguments, Value result) {
  return CallStatic("", method, arguments, std::move(result));
}

Object ScriptedBridge::MakeProxy(const std::string& interfaceName, const std::string& method, Callback callback) {
  return std::make_shared<Proxy>(Proxy{interfaceName, method, std::move(callback)});
}

}  // namespace Host::Java
