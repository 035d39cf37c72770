/*
 * Converts between C++ values and Java objects and turns pending Java exceptions into JavaError.
 * Box and Unbox choose by the alternative that a Value holds, and strings pass as UTF-16 units.
 * Fresh Java objects come back as local references, so callers keep a LocalFrame open around them,
 * while Keep makes a reference that outlasts the frame.
 */
#include "backends/jni/jni_values.h"

#include "base/format.h"
#include "base/utf8.h"

namespace Host::Java::Jni {
namespace {

constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kBeyondOneUnit = 0x10000;

// Calls the static valueOf of the box class. For 'I' and java/lang/Integer the signature becomes
// "(I)Ljava/lang/Integer;".
jobject ValueOf(JNIEnv& env, const std::string& box, char primitive, auto value) {
  const jclass type = env.FindClass(box.c_str());
  const std::string signature = Tessaroc::Format("({0})L{1};", primitive, box);
  const jobject boxed =
      env.CallStaticObjectMethod(type, env.GetStaticMethodID(type, "valueOf", signature.c_str()), value);
  ThrowIfFailed(env, "boxing an argument");
  return boxed;
}

jclass Expect(JNIEnv& env, jobject object, const char* name) {
  const jclass type = env.FindClass(name);
  // Null is tested separately because IsInstanceOf accepts null for every class.
  if (!object || !env.IsInstanceOf(object, type)) throw JavaError(Tessaroc::Format("the result is no {0}", name));
  return type;
}

// The type check runs before the field is looked up, so a wrong or null result throws JavaError.
jfieldID ContentOf(JNIEnv& env, jobject object, const char* box, const char* primitive) {
  return env.GetFieldID(Expect(env, object, box), "value", primitive);
}

Text CallForText(JNIEnv& env, jobject object, const char* method) {
  const jobject text =
      env.CallObjectMethod(object, env.GetMethodID(env.GetObjectClass(object), method, "()Ljava/lang/String;"));
  // An exception thrown by the method is cleared and gives an empty Text, so describing one
  // failure does not raise another.
  if (!env.ExceptionCheck()) return FromJava(env, static_cast<jstring>(text));
  env.ExceptionClear();
  return {};
}

}  // namespace

LocalFrame::LocalFrame(JNIEnv& env, size_t capacity) : m_env(env) {
  if (env.PushLocalFrame(static_cast<jint>(capacity)) != 0) ThrowIfFailed(env, "making room for references");
}

void ThrowIfFailed(JNIEnv& env, const std::string& doing) {
  if (!env.ExceptionCheck()) return;
  const jthrowable thrown = env.ExceptionOccurred();
  // Must come before CallForText, since JNI forbids most calls while an exception is pending. The
  // message names only the exception's class.
  env.ExceptionClear();
  throw JavaError(Tessaroc::Format("{0}: {1}", doing, CallForText(env, env.GetObjectClass(thrown), "getName")));
}

jstring ToJava(JNIEnv& env, const Text& text) {
  // No text becomes null, while an empty string becomes an empty Java string.
  if (!text) return nullptr;
  std::vector<jchar> units;
  for (const char32_t point : Tessaroc::Utf8::Decode(*text)) {
    // Points from 0x10000 up need two units. For 0x1F600 the rest is 0xF600, its upper bits 0x3D
    // give 0xD83D, and the lower ten bits 0x200 give 0xDE00.
    if (point >= kBeyondOneUnit) units.push_back(kHighSurrogate + ((point - kBeyondOneUnit) >> 10));
    units.push_back(point < kBeyondOneUnit ? point : kLowSurrogate + (point & 0x3FF));
  }
  return env.NewString(units.data(), static_cast<jsize>(units.size()));
}

Text FromJava(JNIEnv& env, jstring text) {
  if (!text) return std::nullopt;
  // Reads UTF-16 units because JNI's own UTF calls use a modified UTF-8 that encodes such points
  // differently.
  std::vector<jchar> units(env.GetStringLength(text));
  env.GetStringRegion(text, 0, static_cast<jsize>(units.size()), units.data());
  std::string result;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t point = units[i];
    // Joins only a high unit that a low one follows; a lone surrogate is passed on as it is.
    // 0xD83D and 0xDE00 give 0x1F600 again, and ++i skips the second unit.
    if ((point & ~0x3FF) == kHighSurrogate && i + 1 < units.size() && (units[i + 1] & ~0x3FFu) == kLowSurrogate) {
      point = kBeyondOneUnit + ((point & 0x3FF) << 10 | (units[++i] & 0x3FF));
    }
    Tessaroc::Utf8::Append(result, point);
  }
  return result;
}

Object Keep(JNIEnv& env, jobject object) {
  if (!object) return nullptr;
  // The deleter uses the env of the creating thread, so the last owner must let go on that thread
  // while the JVM still runs.
  return {env.NewGlobalRef(object), [&env](jobject kept) { env.DeleteGlobalRef(kept); }};
}

jobject Box(JNIEnv& env, const Value& value) {
  if (const auto* flag = std::get_if<bool>(&value)) return ValueOf(env, "java/lang/Boolean", 'Z', *flag);
  if (const auto* number = std::get_if<int32_t>(&value)) return ValueOf(env, "java/lang/Integer", 'I', *number);
  if (const auto* number = std::get_if<int64_t>(&value)) return ValueOf(env, "java/lang/Long", 'J', *number);
  if (const auto* number = std::get_if<double>(&value)) return ValueOf(env, "java/lang/Double", 'D', *number);
  if (const auto* text = std::get_if<Text>(&value)) return ToJava(env, *text);
  const auto* object = std::get_if<Object>(&value);
  // Returns the kept reference itself, not a new local one. A Value with none of these types
  // becomes null.
  return object ? static_cast<jobject>(object->get()) : nullptr;
}

Value Unbox(JNIEnv& env, jobject object, const Value& wanted) {
  using std::holds_alternative;
  if (holds_alternative<bool>(wanted))
    return env.GetBooleanField(object, ContentOf(env, object, "java/lang/Boolean", "Z")) != 0;
  if (holds_alternative<int32_t>(wanted))
    return env.GetIntField(object, ContentOf(env, object, "java/lang/Integer", "I"));
  if (holds_alternative<int64_t>(wanted))
    return env.GetLongField(object, ContentOf(env, object, "java/lang/Long", "J"));
  if (holds_alternative<double>(wanted))
    return env.GetDoubleField(object, ContentOf(env, object, "java/lang/Double", "D"));
  // A null answer is allowed for objects and text, but the boxed types above throw on it.
  if (holds_alternative<Object>(wanted)) return Keep(env, object);
  // With no type wanted, the answer is dropped unchecked.
  if (!holds_alternative<Text>(wanted)) return {};
  if (object) Expect(env, object, "java/lang/String");
  return FromJava(env, static_cast<jstring>(object));
}

}  // namespace Host::Java::Jni
