/*
 * Follows log lines from LoggerManager through its provider and the log4net configuration to the
 * console or a file. A test that needs a configuration writes it before Start, because it is read
 * during the app's start, and calls Shutdown before reading the log file. The console is both a
 * target and, through the hooker, a source of lines, so its entries are compared as well.
 */
#include <gmock/gmock.h>

#include <regex>

#include "base/file.h"
#include "core/logging/appender.h"
#include "core/logging/console_log_hooker.h"
#include "core/logging/logger_provider.h"
#include "core/register_types.h"
#include "support/test_app.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

using Host::Console::Entry;
using Host::Console::Kind;
using testing::ElementsAre;

// Hands out one silent logger and notes the names asked for and the shutdowns, so the pointer
// tells which provider answered.
class Recorder final : public LoggerModule::Runtime::ILoggerProvider {
 public:
  class Silent final : public ILogger {
    bool IsEnabled(Level) const override { return false; }
    void Write(Level, std::string_view) override {}
  };

  std::string Name() const override { return "recorder"; }
  std::shared_ptr<ILogger> GetLogger(const std::string& name) override {
    names.push_back(name);
    return logger;
  }
  void Shutdown() override { ++shutdowns; }

  const std::shared_ptr<ILogger> logger = std::make_shared<Silent>();
  std::vector<std::string> names;
  int shutdowns = 0;
};

class Logging : public testing::Test {
 protected:
  /// The library's types bring the configuration's start-up hook, however often they are registered.
  void Start() {
    Core::RegisterTypes();
    Core::RegisterTypes();
    app.App().Start();
    LoggerManager::SetCurrentLoggerProvider(std::make_shared<Log4NetLoggerProvider>());
  }

  Testing::TestApp app;
};

TEST_F(Logging, TheManagerKeepsItsProviderUntilAnotherReplacesIt) {
  const auto install = [](std::shared_ptr<LoggerModule::Runtime::ILoggerProvider> provider) {
    LoggerManager::SetCurrentLoggerProvider(std::move(provider));
  };
  EXPECT_FALSE(LoggerManager::GetLogger("a"));
  LoggerManager::Shutdown();
  EXPECT_THAT([&] { install(nullptr); }, testing::ThrowsMessage<NullReferenceError>(testing::StrEq(
                                             "The current logger provider that you want to set is null!")));
  EXPECT_FALSE(LoggerManager::IsLoggerProviderExist());

  const auto first = std::make_shared<Recorder>(), second = std::make_shared<Recorder>();
  install(first);
  EXPECT_THROW(install(nullptr), NullReferenceError);
  EXPECT_EQ(LoggerManager::GetLogger("a"), first->logger);
  install(second);
  LoggerManager::Shutdown();
  LoggerManager::Shutdown();
  EXPECT_EQ(LoggerManager::GetLogger("b.c"), second->logger);
  EXPECT_THAT(first->names, ElementsAre("a"));
  EXPECT_THAT(second->names, ElementsAre("b.c"));
  // Replacing first did not shut it down. Shutdown keeps the provider in place, so second counts
  // both calls and still served b.c after them.
  EXPECT_EQ(std::pair(first->shutdowns, second->shutdowns), std::pair(0, 2));
}

TEST_F(Logging, TheDefaultSendsEveryLevelToTheConsoleButALoggerFetchedWithoutAProviderStaysSilent) {
  constexpr LazyLogger<"Early"> kEarly;
  constexpr LazyLogger<"Late"> kLate;
  // The first use binds a lazy logger. kEarly is used while there is no provider and stays silent
  // for good; kLate is first used after the start and works.
  kEarly->Info("lost");
  LoggerManager::SetCurrentLoggerProvider(std::make_shared<Log4NetLoggerProvider>());
  // Fetched before the configuration is loaded, it writes nothing at first. The configuration
  // reaches it later, although Start installs another provider.
  const std::shared_ptr<ILogger> unconfigured = LoggerManager::GetLogger("Late");
  unconfigured->Info("before the configuration");
  EXPECT_THAT(app.Entries(), testing::IsEmpty());
  Start();
  EXPECT_THAT(app.Lines(Kind::Warning), ElementsAre(testing::EndsWith("use default xmlconfig contents.")));
  app.ClearEntries();

  kEarly->Info("lost");
  // Debug takes its text as it is, so {0} stays, while WarnFormat fills it in.
  kLate->Debug("a {0}");
  kLate->WarnFormat("b {0}", 1);
  unconfigured->Fatal("c", IoError("d"));
  EXPECT_THAT(app.Entries(),
              ElementsAre(Entry{Kind::Plain, "[DEBUG][Late] a {0}"}, Entry{Kind::Warning, "[WARN][Late] b 1"},
                          Entry{Kind::Error, "[FATAL][Late] c\nIoError: d"}));
}

TEST_F(Logging, ThePersistentConfigurationWinsAndWritesAFile) {
  Testing::WriteFile(app.PackageFolder() + "/Assets/Resources/log4net.xml", Const::DefaultConfig);
  // This file wins over the one in the package. It opens with a byte-order mark, names a library
  // after the appender's type and ends its pattern in a lone percent sign, and all three must be
  // accepted.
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
  // Net.Tcp takes its level from Net and the file appender from the root. Game has the root's
  // WARN, which hides its Info line.
  LoggerManager::GetLogger("Net.Tcp")->Info("shown");
  MorvaConsoleLogHooker::Init();
  Host::Console::Error("not forwarded");
  Host::Console::Exception(IoError("boom"));
  LoggerManager::Shutdown();
  LoggerManager::GetLogger("Game")->Error("too late");

  // The pattern has to match the whole file, so it also rules out the hidden line, the plain
  // console error and the line logged after Shutdown.
  EXPECT_THAT(
      ReadTextFile(app.PersistentFolder() + "/GameLogs/" + *MorvaDefaultLogFileAppender::CurrentLogName()),
      testing::MatchesRegex("MorvaVersion : .* ,app verison : 1.0.0 , platform : Android ,isdevelopbuild : False .\n"
                            "INFO Net.Tcp: shown 100%\n"
                            "ERROR Exception: \\[[-0-9]{10} [:0-9]{8}\\]IoError: boom\n 100%\n"));
}

TEST_F(Logging, TheHookForwardsExceptionsAndAssertionsOncePerSubscription) {
  Testing::WriteFile(app.PersistentFolder() + "/log4net.xml", R"(<log4net>
    <appender name="file" type="Tessaroc.Log4NetForMorva.Runtime.MorvaDefaultLogFileAppender">
      <layout><conversionPattern value="%logger:%message|"/></layout>
    </appender>
    <root><level value="DEBUG"/><appender-ref ref="file"/></root></log4net>)");
  Start();
  // Each Init adds a subscription and each UnHook removes one: a and b are forwarded twice, c once
  // and d not at all.
  MorvaConsoleLogHooker::Init();
  MorvaConsoleLogHooker::Init();
  Host::Console::Exception(IoError("a"));
  Host::Console::Write(Kind::Assertion, "b");
  Host::Console::Warning("not forwarded");
  Host::Console::Error("not forwarded");
  MorvaConsoleLogHooker::UnHook();
  Host::Console::Exception(IoError("c"));
  MorvaConsoleLogHooker::UnHook();
  Host::Console::Exception(IoError("d"));
  LoggerManager::Shutdown();

  const std::string text =
      ReadTextFile(app.PersistentFolder() + "/GameLogs/" + *MorvaDefaultLogFileAppender::CurrentLogName());
  // Cuts off the header line and masks the time stamps, which differ from run to run.
  EXPECT_EQ(
      std::regex_replace(text.substr(text.find('\n') + 1), std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\])"), "[T]"),
      "Exception:[T]IoError: a\n|\nException:[T]IoError: a\n|\nAssert:[T]b|\nAssert:[T]b|\n"
      "Exception:[T]IoError: c\n|\n");
}

TEST_F(Logging, ABadConfigurationIsReportedAndTheStartGoesOn) {
  // In turn: an empty file, an unclosed element, a byte that is not UTF-8, an unknown level and an
  // unknown appender type.
  for (const char* text : {"", "<log4net>", "<a>\xFF</a>", "<a><root><level value='LOUD'/></root></a>",
                           "<a><appender name='x' type='Nope'/><root><appender-ref ref='x'/></root></a>"}) {
    Testing::WriteFile(app.PersistentFolder() + "/log4net.xml", text);
    app.Restart();
    app.ClearEntries();
    Start();
    LoggerManager::GetLogger("Game")->Error("nowhere");
    // The single error is the configuration's own. The line logged by Game must not add a second
    // one, so a bad file does not fall back to the console.
    EXPECT_EQ(app.Errors().size(), 1u) << text;
  }
}

}  // namespace
}  // namespace Tessaroc::Log4NetForMorva::Runtime
