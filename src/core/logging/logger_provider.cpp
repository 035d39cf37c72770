#include "core/logging/logger_provider.h"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/sink.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "base/type_registry.h"
#include "core/logging/appender.h"
#include "core/logging/log_configuration.h"
#include "host/scene/built_in_resources.h"
#include "host/system/clock.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

spdlog::level::level_enum ToLibrary(Level level) {
  return static_cast<spdlog::level::level_enum>(spdlog::level::debug + static_cast<int>(level));
}
Level FromLibrary(spdlog::level::level_enum level) { return static_cast<Level>(level - spdlog::level::debug); }

class LevelName final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& line) override {
    constexpr std::string_view kNames[] = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    line.append(kNames[static_cast<int>(FromLibrary(message.level))]);
  }
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelName>(); }
};

/// From the configuration's conversion words to spdlog's flags. An unknown one is written as it stands.
std::string TranslatePattern(std::string_view pattern) {
  constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"%level", "%*"},  {"%logger", "%n"},  {"%message", "%v"}, {"%date", "%Y-%m-%d %H:%M:%S,%e"},
      {"%thread", "%t"}, {"%newline", "\n"}, {"%%", "%%"},       {"%", "%%"}};
  std::string translated;
  while (!pattern.empty()) {
    const auto word = std::ranges::find_if(kWords, [&](const auto& row) { return pattern.starts_with(row.first); });
    const bool known = word != std::end(kWords);
    translated += known ? word->second : pattern.substr(0, 1);
    pattern.remove_prefix(known ? word->first.size() : 1);
  }
  return translated;
}

/// Holds no lock while it appends: a console listener may log again.
class AppenderSink final : public spdlog::sinks::sink {
 public:
  AppenderSink(std::unique_ptr<Appender> appender, const std::string& pattern) : m_appender(std::move(appender)) {
    set_pattern(pattern);
  }

  void log(const spdlog::details::log_msg& message) override {
    if (m_closed) return;
    Host::Console::Guard([&] { m_appender->Append(FromLibrary(message.level), Render(message)); });
  }

  void set_pattern(const std::string& pattern) override {
    auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, "");
    formatter->add_flag<LevelName>('*').set_pattern(TranslatePattern(pattern));
    set_formatter(std::move(formatter));
  }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override { m_formatter = std::move(formatter); }
  void flush() override {}

  void Close() {
    if (!m_closed.exchange(true)) m_appender->OnClose();
  }

 private:
  std::string Render(const spdlog::details::log_msg& message) {
    const std::lock_guard lock(m_mutex);
    spdlog::memory_buf_t line;
    m_formatter->format(message, line);
    return {line.data(), line.size()};
  }

  std::unique_ptr<Appender> m_appender;
  std::mutex m_mutex;
  std::unique_ptr<spdlog::formatter> m_formatter;
  std::atomic<bool> m_closed = false;
};

/// The library's one logger of a name. A configuration replaces what it writes to while wrappers hold it.
class NamedLogger {
 public:
  std::shared_ptr<spdlog::logger> Current() const { return m_current.load(std::memory_order_acquire); }
  void Replace(std::shared_ptr<spdlog::logger> logger) {
    m_current.store(std::move(logger), std::memory_order_release);
  }

 private:
  std::atomic<std::shared_ptr<spdlog::logger>> m_current;
};

class Log4NetLoggerWrap final : public ILogger {
 public:
  explicit Log4NetLoggerWrap(std::shared_ptr<const NamedLogger> innerLogger) : _mInnerLogger(std::move(innerLogger)) {}

  bool IsEnabled(Level level) const override {
    const auto inner = _mInnerLogger->Current();
    return !inner->sinks().empty() && inner->should_log(ToLibrary(level));
  }
  void Write(Level level, std::string_view message) override {
    _mInnerLogger->Current()->log(Host::Clock::Utc(), {}, ToLibrary(level), message);
  }

 private:
  std::shared_ptr<const NamedLogger> _mInnerLogger;
};

struct Repository {
  std::mutex mutex;  // Guards the rest; lines are written without it, and nothing logs while it is held.
  LogConfiguration configuration;
  std::map<std::string, std::shared_ptr<AppenderSink>> sinks;
  std::map<std::string, std::shared_ptr<NamedLogger>, std::less<>> loggers;
};

/// What the configuration in force says for a name. The caller holds the repository's lock.
std::shared_ptr<spdlog::logger> Build(const Repository& repository, const std::string& name) {
  const LogConfiguration::LoggerRow row = repository.configuration.Resolve(name);
  auto logger = std::make_shared<spdlog::logger>(name);
  logger->set_level(ToLibrary(*row.level));
  for (const std::string& appender : row.appenders) {
    if (repository.sinks.contains(appender)) logger->sinks().push_back(repository.sinks.at(appender));
  }
  return logger;
}

std::shared_ptr<AppenderSink> MakeSink(const LogConfiguration& configuration, const std::string& name) {
  const auto row = configuration.appenders.find(name);
  if (row == configuration.appenders.end()) throw FormatError(Format("there is no appender \"{0}\"", name));
  std::unique_ptr<Appender> appender = TypeRegistry::Create<Appender>(row->second.type);
  if (!appender) throw TypeLoadError(row->second.type);
  return std::make_shared<AppenderSink>(std::move(appender), row->second.pattern);
}

void Configure(LogConfiguration configuration) {
  TypeRegistry::Register<MorvaDefaultLogAppender, Appender>();
  TypeRegistry::Register<MorvaDefaultLogFileAppender, Appender>();
  // The appenders are made outside the lock, since making one may log.
  std::map<std::string, std::shared_ptr<AppenderSink>> sinks;
  for (const auto& [loggerName, logger] : configuration.loggers) {
    for (const std::string& name : logger.appenders) {
      if (sinks.contains(name)) continue;
      Host::Console::Guard([&] { sinks.emplace(name, MakeSink(configuration, name)); });
    }
  }
  Repository& repository = Global<Repository>();
  const std::lock_guard lock(repository.mutex);
  repository.configuration = std::move(configuration);
  repository.sinks = std::move(sinks);
  for (const auto& [name, logger] : repository.loggers) logger->Replace(Build(repository, name));
}

std::string ConfigurationText() {
  const std::string path =
      Format("{0}/{1}{2}", Host::Package::PersistentFolder(), Const::ConfigName, Const::ConfigSuffix);
  if (FileExists(path)) {
    Host::Console::Log("Use application config from read&write path .");
    return ReadTextFile(path);
  }
  if (const auto builtIn = Host::BuiltInResources::Load<Host::FileAsset>(std::string(Const::ConfigName))) {
    return std::string(builtIn->Text());
  }
  Host::Console::Warning("Current application no file that name is \"log4net\" , use default xmlconfig contents.");
  return std::string(Const::DefaultConfig);
}

}  // namespace

std::shared_ptr<ILogger> Log4NetLoggerProvider::GetLogger(const std::string& name) {
  Repository& repository = Global<Repository>();
  const std::lock_guard lock(repository.mutex);
  std::shared_ptr<NamedLogger>& logger = repository.loggers[name];
  if (!logger) {
    logger = std::make_shared<NamedLogger>();
    logger->Replace(Build(repository, name));
  }
  return std::make_shared<Log4NetLoggerWrap>(logger);
}

void Log4NetLoggerProvider::Shutdown() {
  Repository& repository = Global<Repository>();
  const auto sinks = [&] {
    const std::lock_guard lock(repository.mutex);
    return repository.sinks;
  }();
  for (const auto& [name, sink] : sinks) sink->Close();
}

}  // namespace Tessaroc::Log4NetForMorva::Runtime

void Log4Net::Morva::RuntimeInitializer::InitLog4Net() {
  using namespace Tessaroc::Log4NetForMorva::Runtime;
  Configure(LogConfiguration::Parse(ConfigurationText()));
}
