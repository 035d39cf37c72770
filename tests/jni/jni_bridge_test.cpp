/*
 * Runs the JNI bridge against a real JVM in the test's own process. The JVM is started at first
 * need and shared, while each test installs a new bridge over it and calls the Java class Peer or
 * the SDK. What the JVM prints is collected, and each test ends by checking that it holds no
 * warning.
 */
#include "backends/jni/jni_bridge.h"

#include <gmock/gmock.h>

#include "host/scene/scene_object.h"
#include "host/system/main_thread.h"
#include "sdk/core/qev_sdk.h"
#include "support/test_app.h"

// The JVM never frees what it made at its start.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its C name; each line names a library whose leaks it
  // ignores.
  return "leak:libjvm.so\nleak:libjava.so\nleak:libjimage.so\nleak:libzip.so\n";
}

namespace Host::Java {
namespace {

// The text is not cleared between tests, so one warning fails the test that caused it and the
// later ones in the same process.
std::string& Complaints() {
  static std::string complaints;
  return complaints;
}

jint Complain(FILE*, const char* format, va_list arguments) {
  char line[512];
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  Complaints() += line;
  return length;
}

// A process can hold just one JVM, so it is made once and not destroyed. If the start throws, the
// static stays unset and the next call tries again.
JavaVM& Machine() {
  static JavaVM* const machine = [] {
    std::string classPath =
        "-Djava.class.path=" + Testing::BuildPath("lib/tessaroc_jni.jar:") + Testing::BuildPath("lib/jni_peer.jar");
    std::string check = "-Xcheck:jni", hook = "vfprintf", interpreted = "-Xint";
    std::vector<JavaVMOption> options{
        {classPath.data()}, {check.data()}, {hook.data(), reinterpret_cast<void*>(&Complain)}};
#ifdef __SANITIZE_THREAD__
    // The compiler threads of the JVM, which is not instrumented, lock in ways that ThreadSanitizer cannot follow.
    // Interpreted, the JVM runs the same calls on the same threads.
    options.push_back({interpreted.data()});
#endif
    // The options point into the strings above, which must live until JNI_CreateJavaVM returns.
    // The field for ignoring unknown options is left at zero, so a misspelt one makes the start
    // fail.
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data()};
    JavaVM* made = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&made, &env, &arguments) != JNI_OK) throw std::runtime_error("cannot start the JVM");
    return made;
  }();
  return *machine;
}

class Jvm : public testing::Test {
 protected:
  Jvm() { Bridge::Install(std::make_shared<JniBridge>(Machine())); }
  ~Jvm() override { EXPECT_THAT(Complaints(), testing::Not(testing::HasSubstr("WARNING"))); }

  Testing::TestApp app;
};

TEST_F(Jvm, PassesEveryTypeAndPicksTheOverload) {
  EXPECT_EQ(CallStatic<Text>("Peer", "describe"), "nothing");
  EXPECT_EQ(CallStatic<Text>("Peer", "describe", 1), "int 1");
  EXPECT_EQ(CallStatic<Text>("Peer", "describe", int64_t{1}), "long 1");
  // The emoji needs two UTF-16 units, so the pair is three units but two code points, which is the
  // 2 expected here. An empty Text arrives as null, distinct from an empty string.
  EXPECT_EQ(CallStatic<Text>("Peer", "describe", true, 2.5, "é😀"), "true 2.5 2 é😀");
  EXPECT_EQ(CallStatic<Text>("Peer", "describe", false, 0.0, Text()), "false 0.0 null");
  EXPECT_EQ(CallStatic<Text>("Peer", "describe", false, 0.0, ""), "false 0.0 0 ");
  EXPECT_TRUE(CallStatic<bool>("Peer", "yes"));
  EXPECT_EQ(CallStatic<int>("Peer", "small"), -7);
  EXPECT_EQ(CallStatic<int64_t>("Peer", "large"), int64_t{1} << 40);
  EXPECT_EQ(CallStatic<double>("Peer", "half"), 0.5);
  EXPECT_EQ(CallStatic<Text>("Peer", "none"), std::nullopt);
  const auto peer = CallStatic<Object>("Peer", "make");
  EXPECT_TRUE(Call<bool>(peer, "is", peer));
  EXPECT_TRUE(CallStatic<Object>("java.lang.Class", "forName", kPlayerClass));
}

// JNI allows few calls while an exception is pending, so each failure must clear it. The last call
// shows that the bridge still works.
TEST_F(Jvm, AFailedCallThrowsAndLeavesTheBridgeUsable) {
  EXPECT_THAT([] { CallStatic("Peer", "fail"); },
              testing::ThrowsMessage<JavaError>("calling fail: java.lang.IllegalStateException"));
  EXPECT_THROW(CallStatic("Nobody", "yes"), JavaError);
  EXPECT_THROW(CallStatic<Object>("java.lang.Class", "forName", "Nobody"), JavaError);
  EXPECT_THROW(CallStatic("Peer", "yes", 1), JavaError);
  EXPECT_THROW(CallStatic<int>("Peer", "yes"), JavaError);
  EXPECT_THROW(Call(nullptr, "is"), JavaError);
  EXPECT_TRUE(CallStatic<bool>("Peer", "yes"));
}

TEST_F(Jvm, AProxyIsCalledFromAJavaThreadUntilTheApplicationEnds) {
  std::vector<Text> heard;
  CallStatic("Peer", "listen", Bridge::Current().MakeProxy("Peer$Listener", "hear", [&](const Text& text) {
    EXPECT_FALSE(MainThread::IsCurrent());
    heard.push_back(text);
  }));
  // heard is read without waiting, so tellFromThread must return after its thread has called the
  // listener.
  CallStatic("Peer", "tellFromThread", "😀");
  app.Restart();
  Bridge::Install(std::make_shared<JniBridge>(Machine()));
  CallStatic("Peer", "tellFromThread", "late");
  EXPECT_THAT(heard, testing::ElementsAre("😀"));
}

struct InstallHeard final : Component, Tessaroc::ISdkDelegate {
  void OnSdkInstallSuccess(const std::string& config) override { heard.push_back("success " + config); }
  void OnSdkInstallError(const Tessaroc::QevFailure& error) override {
    // The thread is noted inside the callback, the one place where it can be told.
    heard.push_back(Tessaroc::Format("error {0} {1} {2}", error->ErrorCode, error->extra, MainThread::IsCurrent()));
  }
  std::vector<std::string> heard;
};

TEST_F(Jvm, AnSdkOperationReachesItsJavaClassAndItsAnswerComesBackOnTheMainThread) {
  const Ref<InstallHeard> delegate = SceneObject::Create("Game")->AddComponent<InstallHeard>();
  // The answer is held back until the app steps, even if Java has already given it.
  Tessaroc::QevSdk::Instance().SetDelegate(delegate).Install();
  EXPECT_THAT(delegate->heard, testing::IsEmpty());
  app.Step();
  EXPECT_THAT(delegate->heard, testing::ElementsAre("error 7 été True"));
}

}  // namespace
}  // namespace Host::Java
