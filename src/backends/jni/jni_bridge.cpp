/*
 * Calls Java methods through static methods of one helper class and lets Java call back into C++
 * callbacks. Outgoing calls box their arguments into an object array, run the helper, turn a Java
 * exception into JavaError and unbox the answer. For the way back, MakeProxy stores a callback
 * under a number that the Java proxy hands to Deliver. The table of callbacks is shared by the
 * whole process, guarded by a mutex and emptied at shutdown.
 */
#include "backends/jni/jni_bridge.h"

#include <map>
#include <mutex>

#include "backends/jni/jni_values.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"

namespace Host::Java {
namespace {

constexpr size_t kOwnReferences = 16;

/// Not a Global: Java may call a proxy after the application has ended, and must find this empty.
struct Proxies {
  static Proxies& Get() {
    static Proxies proxies;
    return proxies;
  }

  // Recursive because Deliver holds it while the callback runs, and that callback may make another
  // proxy or trigger a further delivery on the same thread. Deliveries from other threads wait
  // meanwhile.
  std::recursive_mutex mutex;
  std::map<jlong, Callback> callbacks;
  jlong lastId = 0;
};

// An id that is no longer in the table is ignored, which is how calls after shutdown end quietly.
void JNICALL Deliver(JNIEnv* env, jclass, jlong id, jstring text) {
  Proxies& proxies = Proxies::Get();
  const std::lock_guard lock(proxies.mutex);
  const auto found = proxies.callbacks.find(id);
  if (found != proxies.callbacks.end()) Console::Guard([&] { found->second(Jni::FromJava(*env, text)); });
}

void ForgetProxies() {
  const std::lock_guard lock(Proxies::Get().mutex);
  Proxies::Get().callbacks.clear();
}

// Ids start at 1 and are not reused after the table is cleared, so an old proxy cannot reach a
// newer callback.
jlong Remember(Callback callback) {
  Proxies& proxies = Proxies::Get();
  const std::lock_guard lock(proxies.mutex);
  proxies.callbacks[++proxies.lastId] = std::move(callback);
  return proxies.lastId;
}

}  // namespace

JniBridge::JniBridge(JavaVM& machine, jobject activity) {
  // A JNIEnv is valid only on its own thread, so later calls through the bridge must come from the
  // thread that constructed it.
  if (machine.GetEnv(reinterpret_cast<void**>(&m_env), JNI_VERSION_1_6) != JNI_OK)
    throw JavaError("this thread is not attached to the JVM");
  const Jni::LocalFrame frame(*m_env, kOwnReferences);
  const jclass helper = m_env->FindClass("com/tessaroc/host/Bridge");
  Jni::ThrowIfFailed(*m_env, "loading tessaroc_jni.jar");
  // The signature must match Deliver after its first two parameters: J is the jlong id, followed
  // by the string.
  const JNINativeMethod native{const_cast<char*>("deliver"), const_cast<char*>("(JLjava/lang/String;)V"),
                               reinterpret_cast<void*>(&Deliver)};
  m_env->RegisterNatives(helper, &native, 1);
  Jni::ThrowIfFailed(*m_env, "registering the callback");

  // FindClass gives a local reference that dies with the frame, so global ones are kept.
  m_helperClass = Jni::Keep(*m_env, helper);
  m_activity = Jni::Keep(*m_env, activity);
  Lifecycle::AtShutdown(&ForgetProxies);
}

Value JniBridge::CallStatic(const std::string& className, const std::string& method, std::span<const Value> arguments,
                            Value result) {
  // Covers the class name string, which is created before Invoke opens its own frame.
  const Jni::LocalFrame frame(*m_env, kOwnReferences);
  return Invoke("callStatic", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;",
                Jni::ToJava(*m_env, className), method, arguments, std::move(result));
}

Value JniBridge::Call(const Object& target, const std::string& method, std::span<const Value> arguments, Value result) {
  return Invoke("call", "(Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;",
                static_cast<jobject>(target.get()), method, arguments, std::move(result));
}

Value JniBridge::Invoke(const char* helper, const char* signature, jobject subject, const std::string& method,
                        std::span<const Value> arguments, Value result) {
  JNIEnv& env = *m_env;
  // Leaves room for two references per argument on top of the fixed ones: 3 arguments reserve 22.
  const Jni::LocalFrame frame(env, kOwnReferences + 2 * arguments.size());
  const auto count = static_cast<jsize>(arguments.size());
  const jobjectArray boxed = env.NewObjectArray(count, env.FindClass("java/lang/Object"), nullptr);
  for (jsize i = 0; i < count; ++i) env.SetObjectArrayElement(boxed, i, Jni::Box(env, arguments[i]));

  const auto type = static_cast<jclass>(m_helperClass.get());
  const jobject answer = env.CallStaticObjectMethod(type, env.GetStaticMethodID(type, helper, signature), subject,
                                                    Jni::ToJava(env, method), boxed);
  Jni::ThrowIfFailed(env, "calling " + method);
  // Has to happen inside the frame, while the answer is still a valid local reference. The type
  // held by result selects the conversion.
  return Jni::Unbox(env, answer, result);
}

Object JniBridge::MakeProxy(const std::string& interfaceName, const std::string& method, Callback callback) {
  JNIEnv& env = *m_env;
  const Jni::LocalFrame frame(env, kOwnReferences);
  const auto type = static_cast<jclass>(m_helperClass.get());
  const jmethodID make =
      env.GetStaticMethodID(type, "proxy", "(Ljava/lang/String;Ljava/lang/String;J)Ljava/lang/Object;");
  // The callback is stored before Java runs, so the proxy has a working id from the start. The
  // entry stays until shutdown, even if the proxy is dropped earlier.
  const jobject proxy = env.CallStaticObjectMethod(type, make, Jni::ToJava(env, interfaceName),
                                                   Jni::ToJava(env, method), Remember(std::move(callback)));
  Jni::ThrowIfFailed(env, "making a proxy of " + interfaceName);
  return Jni::Keep(env, proxy);
}

}  // namespace Host::Java
