#include "host/system/console.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/event.h"
#include "base/format.h"
#include "base/global.h"
#include "host/system/main_thread.h"

namespace Host::Console {
namespace {

using Listeners = Tessaroc::Event<void(const Entry&)>;

struct Audience {
  std::atomic<bool> printing = true;
  std::mutex mutex;
  Listeners mainThread;
  Listeners anyThread;

  Listeners& Of(Source source) { return source == Source::MainThread ? mainThread : anyThread; }
};

Audience& TheAudience() { return Tessaroc::Global<Audience>(); }

/// Entries may be wrapped in colour markup, which a terminal has no use for.
std::string_view WithoutColor(std::string_view text) {
  constexpr std::string_view kEnd = "</color>";
  if (!text.starts_with("<color=") || !text.ends_with(kEnd)) return text;
  text.remove_suffix(kEnd.size());
  return text.substr(text.find('>') + 1);
}

void Print(const Entry& entry) {
  std::string line = entry.kind == Kind::Plain ? "" : Tessaroc::Format("{0}: ", entry.kind);
  line.append(WithoutColor(entry.text));
  if (!line.ends_with('\n')) line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Deliver(Source source, const Entry& entry) {
  std::unique_lock lock(TheAudience().mutex);
  const Listeners listeners = TheAudience().Of(source);
  lock.unlock();
  Guard([&] { listeners(entry); });
}

}  // namespace

void Write(Kind kind, std::string text) {
  const Entry entry{kind, std::move(text)};
  if (TheAudience().printing) Print(entry);

  thread_local bool delivering = false;
  if (delivering) return;
  delivering = true;
  if (MainThread::IsCurrent()) Deliver(Source::MainThread, entry);
  Deliver(Source::AnyThread, entry);
  delivering = false;
}

void Exception(const std::exception& error) { Write(Kind::Exception, Tessaroc::ErrorText(error)); }

void CurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    Exception(error);
  } catch (...) {
    Write(Kind::Exception, "an exception of an unknown type");
  }
}

void AddListener(Source source, Listener listener) {
  const std::lock_guard lock(TheAudience().mutex);
  TheAudience().Of(source).Add(std::move(listener));
}

void RemoveListener(Source source, const Listener& listener) {
  const std::lock_guard lock(TheAudience().mutex);
  TheAudience().Of(source).Remove(listener);
}

void SetPrinting(bool printing) { TheAudience().printing = printing; }

}  // namespace Host::Console
