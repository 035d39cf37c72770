/*
 * Answers questions about the build from the package settings, and restarts the application by
 * driving Android's own classes through the Java bridge.
 */
#include "core/helpers/utils_platform.h"

#include "core/helpers/utils_path.h"
#include "host/java/java.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Framework::Utils::UtilsPlatform {

bool IsDevelopment() { return Host::Package::Settings().development; }
std::string GetBuildTargetName() { return std::string(Host::kPlatformName); }
std::string GetCurrentDirectory() { return UtilsPath::GetCurrentDirectory(); }

void RestartAndroid() {
  namespace Java = Host::Java;
  // FLAG_ACTIVITY_NEW_TASK (0x10000000) combined with FLAG_ACTIVITY_CLEAR_TASK (0x00008000), which
  // Android honours only together with the first.
  constexpr int kNewTaskAndClearTask = 0x10008000;
  Host::Console::Log("[module] call RestartAndroid");

  const Java::Object activity = Java::CurrentActivity();
  const auto packages = Java::Call<Java::Object>(activity, "getPackageManager");
  const auto intent =
      Java::Call<Java::Object>(packages, "getLaunchIntentForPackage", Host::Package::Settings().applicationId);
  Java::Call<Java::Object>(intent, "setFlags", kNewTaskAndClearTask);
  Java::Call(activity, "startActivity", intent);
  Java::Call(activity, "finish");

  constexpr const char* kProcess = "android.os.Process";
  // Must stay last, since nothing after it runs. Finishing the activity alone may leave the
  // process alive, along with its static data.
  Java::CallStatic(kProcess, "killProcess", Java::CallStatic<int>(kProcess, "myPid"));
}

}  // namespace Framework::Utils::UtilsPlatform
