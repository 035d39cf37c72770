#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

// Given by a sanitizer's runtime, when one is loaded.
extern "C" __attribute__((weak)) void __sanitizer_sandbox_on_notify(void* arguments);

namespace {

// A preloaded library is finished last, after the program's destructors and its libraries'.
__attribute__((destructor)) void NameTheThreadsLeft() {
  // ThreadSanitizer keeps a thread of its own to the end, and stops it when told that a sandbox is coming.
  if (__sanitizer_sandbox_on_notify) __sanitizer_sandbox_on_notify(nullptr);
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return;
  const std::string self = std::to_string(gettid());
  std::string names;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.' || task->d_name == self) continue;
    std::string name;
    std::getline(std::ifstream(std::string("/proc/self/task/") + task->d_name + "/comm"), name);
    names += " " + name;
  }
  closedir(tasks);
  if (names.empty()) return;
  std::fprintf(stderr, "Threads left at exit:%s\n", names.c_str());
  _exit(3);
}

}  // namespace
