#pragma once

#include <string>
#include <vector>

/// Keeps the latest records that would explain a crash. Any thread.
namespace Host::CrashReporter {

struct Record {
  bool isException;
  std::string text;
  bool operator==(const Record&) const = default;
};

void Breadcrumb(std::string text);
void NonFatalException(std::string text);

/// The last 100, oldest first.
std::vector<Record> Records();

}  // namespace Host::CrashReporter
