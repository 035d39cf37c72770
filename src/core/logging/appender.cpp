#include "core/logging/appender.h"

#include "host/system/clock.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Tessaroc::Log4NetForMorva::Runtime {
namespace {

struct LastLog {
  std::optional<std::string> name;
};

std::string HeaderLine() {
  const Host::Settings& settings = Host::Package::Settings();
  return Format("MorvaVersion : {0} ,app verison : {1} , platform : {2} ,isdevelopbuild : {3} .\n", Host::kHostVersion,
                settings.version, Host::kPlatformName, settings.development);
}

}  // namespace

void MorvaDefaultLogAppender::Append(Level level, std::string_view line) {
  using Host::Console::Kind;
  Host::Console::Write(level < Level::Warn    ? Kind::Plain
                       : level < Level::Error ? Kind::Warning
                                              : Kind::Error,
                       std::string(line));
}

MorvaDefaultLogFileAppender::MorvaDefaultLogFileAppender() {
  const std::string name = Host::Clock::DateText(Host::Clock::Local(), "%Y_%m_%d-%H_%M_%S") + ".log";
  Global<LastLog>().name = name;
  const std::string path = Host::Package::PersistentFolder() + "/GameLogs/" + name;
  MakeFolders(FolderOf(path));
  mWriter.emplace(path, File::Mode::Truncate).Write(AsBytes(HeaderLine()));
}

std::optional<std::string> MorvaDefaultLogFileAppender::CurrentLogName() { return Global<LastLog>().name; }

void MorvaDefaultLogFileAppender::Append(Level, std::string_view line) {
  const std::string text = std::string(line) + '\n';
  const std::lock_guard lock(mLockObj);
  if (mWriter) mWriter->Write(AsBytes(text));
}

void MorvaDefaultLogFileAppender::OnClose() {
  const std::lock_guard lock(mLockObj);
  mWriter.reset();
}

}  // namespace Tessaroc::Log4NetForMorva::Runtime
