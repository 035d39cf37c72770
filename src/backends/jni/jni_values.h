#pragma once

#include <jni.h>

#include "host/java/java.h"

// Between our values and Java's. Texts go through UTF-16, because JNI's own UTF-8 is not the standard one.
namespace Host::Java::Jni {

/// Frees the local references that are made during its life.
class LocalFrame {
 public:
  LocalFrame(JNIEnv& env, size_t capacity);
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  ~LocalFrame() { m_env.PopLocalFrame(nullptr); }

 private:
  JNIEnv& m_env;
};

/// Turns a pending Java exception into a JavaError, which names its class but not its message: that may quote a secret.
void ThrowIfFailed(JNIEnv& env, const std::string& doing);

jstring ToJava(JNIEnv& env, const Text& text);
Text FromJava(JNIEnv& env, jstring text);

/// A global reference, to be released on the same thread.
Object Keep(JNIEnv& env, jobject object);

jobject Box(JNIEnv& env, const Value& value);

/// As the type that `wanted` has. Throws JavaError for an object of another.
Value Unbox(JNIEnv& env, jobject object, const Value& wanted);

}  // namespace Host::Java::Jni
