#pragma once

#include <jni.h>

#include "host/java/java.h"

namespace Host::Java {

/// The bridge to a real JVM, whose class path holds tessaroc_jni.jar. The main thread must be attached, and the JVM
/// must outlive the application. One at a time.
class JniBridge final : public Bridge {
 public:
  explicit JniBridge(JavaVM& machine, jobject activity = nullptr);

  Value CallStatic(const std::string& className, const std::string& method, std::span<const Value> arguments,
                   Value result) override;
  Value Call(const Object& target, const std::string& method, std::span<const Value> arguments, Value result) override;
  Object MakeProxy(const std::string& interfaceName, const std::string& method, Callback callback) override;
  Object CurrentActivity() override { return m_activity; }

 private:
  Value Invoke(const char* helper, const char* signature, jobject subject, const std::string& method,
               std::span<const Value> arguments, Value result);

  JNIEnv* m_env = nullptr;
  Object m_helperClass;
  Object m_activity;
};

}  // namespace Host::Java
