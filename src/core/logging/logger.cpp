#include "core/logging/logger.h"

#include <mutex>

namespace Tessaroc::LoggerModule::Runtime {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<ILoggerProvider> provider;
};

std::shared_ptr<ILoggerProvider> CurrentProvider() {
  Installed& installed = Global<Installed>();
  const std::lock_guard lock(installed.mutex);
  return installed.provider;
}

class SilentLogger final : public ILogger {
  bool IsEnabled(Level) const override { return false; }
  void Write(Level, std::string_view) override {}
};

}  // namespace

void LoggerManager::SetCurrentLoggerProvider(std::shared_ptr<ILoggerProvider> provider) {
  if (!provider) throw NullReferenceError("The current logger provider that you want to set is null!");
  Installed& installed = Global<Installed>();
  const std::lock_guard lock(installed.mutex);
  installed.provider.swap(provider);
}

bool LoggerManager::IsLoggerProviderExist() { return CurrentProvider() != nullptr; }

std::shared_ptr<ILogger> LoggerManager::GetLogger(const std::string& name) {
  const auto provider = CurrentProvider();
  return provider ? provider->GetLogger(name) : nullptr;
}

void LoggerManager::Shutdown() {
  if (const auto provider = CurrentProvider()) provider->Shutdown();
}

ILogger& OrSilent(ILogger* logger) { return logger ? *logger : Global<SilentLogger>(); }

}  // namespace Tessaroc::LoggerModule::Runtime
