/*
 * Keeps breadcrumbs and non-fatal exceptions in a single queue behind a mutex, so that their order
 * among each other survives, and gives out copies of it.
 */
#include "host/system/crash_reporter.h"

#include <deque>
#include <mutex>

#include "base/global.h"

namespace Host::CrashReporter {
namespace {

struct Trail {
  std::mutex mutex;
  std::deque<Record> records;
};

void Add(Record record) {
  constexpr size_t kKept = 100;
  Trail& trail = Tessaroc::Global<Trail>();
  const std::lock_guard lock(trail.mutex);
  // Makes room first: the 101st record pushes out the first.
  if (trail.records.size() == kKept) trail.records.pop_front();
  trail.records.push_back(std::move(record));
}

}  // namespace

void Breadcrumb(std::string text) { Add({false, std::move(text)}); }
void NonFatalException(std::string text) { Add({true, std::move(text)}); }

std::vector<Record> Records() {
  Trail& trail = Tessaroc::Global<Trail>();
  const std::lock_guard lock(trail.mutex);
  return {trail.records.begin(), trail.records.end()};
}

}  // namespace Host::CrashReporter
