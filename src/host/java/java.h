#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/errors.h"

/// Calls to the Java side, by class and method name. Main thread only, unless said otherwise.
namespace Host::Java {

/// The host's own class on the Java side. Code that runs beside the host there may look for it.
inline constexpr std::string_view kPlayerClass = "com.tessaroc.host.Bridge";

/// A class or method that is missing, or a method that threw.
class JavaError : public Tessaroc::Error {
 public:
  using Error::Error;
};

/// A Java object, which only the bridge that gave it understands. May be null.
using Object = std::shared_ptr<void>;
using Text = std::optional<std::string>;

/// An argument or result. A method without a result gives the monostate.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, double, Text, Object>;

/// Stands behind a proxy. It is called on any thread, possibly inside one of our calls, possibly long after.
using Callback = std::function<void(const Text& argument)>;

class Bridge {
 public:
  /// Until one is installed, a ScriptedBridge without a script.
  static Bridge& Current();
  static void Install(std::shared_ptr<Bridge> bridge);

  virtual ~Bridge() = default;

  /// `result` comes as a default value of the type that is wanted, and is returned filled in.
  virtual Value CallStatic(const std::string& className, const std::string& method, std::span<const Value> arguments,
                           Value result) = 0;
  virtual Value Call(const Object& target, const std::string& method, std::span<const Value> arguments,
                     Value result) = 0;

  /// An object of a Java interface whose one method takes a text. No callback runs after the application has ended.
  virtual Object MakeProxy(const std::string& interfaceName, const std::string& method, Callback callback) = 0;

  virtual Object CurrentActivity() = 0;
};

inline Object CurrentActivity() { return Bridge::Current().CurrentActivity(); }

/// Enumerations travel as their number.
template <class T>
Value ToValue(const T& argument) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int32_t>(argument);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return Text(argument);
  } else {
    return Value(std::in_place_type<T>, argument);
  }
}

template <class Result = std::monostate>
Result CallStatic(const std::string& className, const std::string& method, const auto&... arguments) {
  const std::vector<Value> values{ToValue(arguments)...};
  return std::get<Result>(Bridge::Current().CallStatic(className, method, values, ToValue(Result())));
}

template <class Result = std::monostate>
Result Call(const Object& target, const std::string& method, const auto&... arguments) {
  const std::vector<Value> values{ToValue(arguments)...};
  return std::get<Result>(Bridge::Current().Call(target, method, values, ToValue(Result())));
}

}  // namespace Host::Java
