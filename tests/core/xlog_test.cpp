/*
 * Sends one message through each log level and compares the console's whole list of entries, so
 * colour, kind, order and count are all fixed at once.
 */
#include "core/logging/xlog.h"

#include <gmock/gmock.h>

#include "support/test_app.h"

namespace Framework::Debug {
namespace {

using Host::Console::Entry;
using Host::Console::Kind;

TEST(XLog, EachLevelHasItsColourAndKindOfEntry) {
  Testing::TestApp app;
  XLog::Debug(7);
  XLog::Info("a {0} b");
  // The argument replaces {0} and a bool prints as True, whereas the call above has no arguments
  // and keeps its {0}.
  XLog::Battle("a {0} b", true);
  XLog::Error("e");
  XLog::Warning(static_cast<const char*>(nullptr));
  Logger::Log(LogLevel::Fatal, "f");
  // Values just outside the levels throw, and they leave no entry in the list below.
  for (const int level : {6, -1}) EXPECT_THROW(Logger::Log(static_cast<LogLevel>(level), "x"), Tessaroc::Error);
  EXPECT_THAT(app.Entries(), testing::ElementsAre(Entry{Kind::Plain, "<color=#006457>7</color>"},
                                                  Entry{Kind::Warning, "<color=#b57d1d>a {0} b</color>"},
                                                  Entry{Kind::Warning, "<color=#b57d1d>a True b</color>"},
                                                  Entry{Kind::Error, "<color=#b57d1d>e</color>"},
                                                  Entry{Kind::Warning, "<color=#b57d1d></color>"},
                                                  Entry{Kind::Error, "<color=#b91e23>f</color>"}));
}

}  // namespace
}  // namespace Framework::Debug
