/*
 * Hooks into two places where exceptions surface, the terminate handler and the console's entries
 * from any thread, and passes what it finds to the console and the SDK. Install sets both hooks
 * and the destructor takes both back, with m_replaced holding the earlier handler and also marking
 * that the hooks are in place.
 */
#include "boot/xerror_processor.h"

#include <cxxabi.h>

#include <cstdlib>

#include "base/format.h"
#include "base/type_name.h"
#include "sdk/controller/sdk_controller.h"

namespace Boot {
namespace {

using SDK::SDKController;
using Tessaroc::Format;
namespace Console = Host::Console;

constexpr std::string_view kLogged = "[xerror] LogMessageReceivedThreaded: ";
constexpr std::string_view kUnhandled = "[xerror] Unhandled exception: ";

// Rethrows to get at the type. Anything not derived from std::exception has no message, so its
// type name stands in, which the ABI call can give only while the exception is being handled.
void Report(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(std::move(thrown));
  } catch (const std::exception& error) {
    Console::Error(Format("{0}{1}", kUnhandled, error));
    SDKController::TryLogException(error);
  } catch (...) {
    const std::string type = Tessaroc::FullTypeName(*abi::__cxa_current_exception_type());
    Console::Error(Format("{0}{1}", kUnhandled, type));
    SDKController::TryLogException(Tessaroc::Error("x-unknown " + type));
  }
}

}  // namespace

XErrorProcessor::~XErrorProcessor() {
  if (!m_replaced) return;
  std::set_terminate(m_replaced);
  Console::RemoveListener(Console::Source::AnyThread, &LogMessageReceivedThreaded);
}

void XErrorProcessor::Install() {
  if (m_replaced) return;
  // A terminate handler must not return, hence the abort after reporting.
  m_replaced = std::set_terminate([] {
    UnhandledException(std::current_exception());
    std::abort();
  });
  Console::AddListener(Console::Source::AnyThread, &LogMessageReceivedThreaded);
}

void XErrorProcessor::LogMessageReceivedThreaded(const Console::Entry& entry) {
  if (entry.kind != Console::Kind::Exception) return;
  try {
    // An entry has no stack trace to follow the line feed.
    const std::string text = Format("{0}{1}\n", kLogged, entry.text);
    Console::Error(text);
    SDKController::AddTrackLog(text);
  } catch (const std::exception& error) {
    // The failure goes to the console alone, as the SDK call may be what threw.
    Console::Error(Format("{0}{1}", kLogged, error));
  }
}

void XErrorProcessor::UnhandledException(std::exception_ptr thrown) {
  try {
    // Null when terminate was called with no exception in flight, and then there is nothing to
    // report.
    if (thrown) Report(std::move(thrown));
  } catch (const std::exception& error) {
    Console::Error(Format("{0}{1}", kUnhandled, error));
  }
}

}  // namespace Boot
