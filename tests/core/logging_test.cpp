#include <gmock/gmock.h>

#include "base/file.h"
#include "core/logging/appender.h"
#include "core/logging/console_log_hooker.h"
#include "core/logging/logger_provider.h"
#include "support/test_app.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

using Host::Console::Entry;
using Host::Console::Kind;
using testing::ElementsAre;

class Logging : public testing::Test {
 protected:
  void Start() {
    app.App().AddStartupHook(&Log4Net::Morva::RuntimeInitializer::InitLog4Net);
    app.App().Start();
    LoggerManager::SetCurrentLoggerProvider(std::make_shared<Log4NetLoggerProvider>());
  }

  Testing::TestApp app;
};

TEST_F(Logging, TheDefaultSendsEveryLevelToTheConsoleButAnEarlyLoggerStaysSilent) {
  constexpr LazyLogger<"Early"> kEarly;
  constexpr LazyLogger<"Late"> kLate;
  kEarly->Info("lost");
  Start();
  EXPECT_TRUE(app.Logged("use default xmlconfig contents."));
  app.ClearEntries();

  kEarly->Info("lost");
  kLate->Debug("a {0}");
  kLate->WarnFormat("b {0}", 1);
  kLate->Fatal("c", IoError("d"));
  EXPECT_THAT(app.Entries(),
              ElementsAre(Entry{Kind::Plain, "[DEBUG][Late] a {0}"}, Entry{Kind::Warning, "[WARN][Late] b 1"},
                          Entry{Kind::Error, "[FATAL][Late] c\nIoError: d"}));
}

TEST_F(Logging, ThePersistentConfigurationWinsAndWritesAFile) {
  Testing::WriteFile(app.PackageFolder() + "/Assets/Resources/log4net.xml", Const::DefaultConfig);
  Testing::WriteFile(app.PersistentFolder() + "/log4net.xml",
                     "\xEF\xBB\xBF"
                     R"(<log4net>
    <appender name="file" type="Tessaroc.Log4NetForMorva.Runtime.MorvaDefaultLogFileAppender, Some.Library">
      <layout><conversionPattern value="%level %logger: %message 100%"/></layout>
    </appender>
    <root><level value="WARN"/><appender-ref ref="file"/></root>
    <logger name="Net"><level value="DEBUG"/></logger></log4net>)");
  Start();
  LoggerManager::GetLogger("Game")->Info("hidden");
  LoggerManager::GetLogger("Net.Tcp")->Info("shown");
  MorvaConsoleLogHooker::Init();
  Host::Console::Error("not forwarded");
  Host::Console::Exception(IoError("boom"));
  LoggerManager::Shutdown();
  LoggerManager::GetLogger("Game")->Error("too late");

  EXPECT_THAT(
      ReadTextFile(app.PersistentFolder() + "/GameLogs/" + *MorvaDefaultLogFileAppender::CurrentLogName()),
      testing::MatchesRegex("MorvaVersion : .* ,app verison : 1.0.0 , platform : Android ,isdevelopbuild : False .\n"
                            "INFO Net.Tcp: shown 100%\n"
                            "ERROR Exception: \\[[-0-9]{10} [:0-9]{8}\\]IoError: boom\n 100%\n"));
}

TEST_F(Logging, ABadConfigurationIsReportedAndTheStartGoesOn) {
  for (const char* text : {"", "<log4net>", "<a>\xFF</a>", "<a><root><level value='LOUD'/></root></a>",
                           "<a><appender name='x' type='Nope'/><root><appender-ref ref='x'/></root></a>"}) {
    Testing::WriteFile(app.PersistentFolder() + "/log4net.xml", text);
    app.Restart();
    app.ClearEntries();
    Start();
    LoggerManager::GetLogger("Game")->Error("nowhere");
    EXPECT_EQ(app.Errors().size(), 1u) << text;
  }
}

}  // namespace
}  // namespace Tessaroc::Log4NetForMorva::Runtime
