/*
 * Turns each entry into a line on the standard error stream and then passes it to the listeners,
 * on the thread that wrote it. Two listener lists share one mutex, which is held only to change or
 * copy them. The exception functions build a text and go through Write like everything else.
 */
#include "host/system/console.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "base/event.h"
#include "base/format.h"
#include "base/global.h"
#include "host/system/main_thread.h"

namespace Host::Console {
namespace {

using Listeners = Tessaroc::Event<void(const Entry&)>;

struct Audience {
  std::atomic<bool> printing = true;
  // Asked once, when the record is built; a later redirection of the stream is not noticed.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  std::mutex mutex;
  Listeners mainThread;
  Listeners anyThread;

  Listeners& Of(Source source) { return source == Source::MainThread ? mainThread : anyThread; }
};

Audience& TheAudience() { return Tessaroc::Global<Audience>(); }

/// The colour of an opening tag such as "<color=#b57d1d>" or "<color=#b57d1dff>", as "38;2;181;125;29".
std::optional<std::string> ColourOf(std::string_view tag) {
  constexpr std::string_view kOpen = "<color=#";
  if (!tag.starts_with(kOpen) || !tag.ends_with('>')) return std::nullopt;
  // The two tests above guarantee at least nine characters, so the subtraction cannot wrap round.
  const std::string_view digits = tag.substr(kOpen.size(), tag.size() - kOpen.size() - 1);
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::string code = "38;2";
  // Takes red, green and blue, two digits each. The last pair of an eight-digit colour is left
  // unread, as the code has no place for alpha.
  for (size_t at = 0; at < 6; at += 2) {
    unsigned channel = 0;
    const char* end = digits.data() + at + 2;
    // Both characters must be consumed: "1g" stops after the 1, so the tag counts as ordinary
    // text.
    if (std::from_chars(digits.data() + at, end, channel, 16).ptr != end) return std::nullopt;
    code += Tessaroc::Format(";{0}", channel);
  }
  return code;
}

void Print(const Entry& entry, bool terminal) {
  std::string line = entry.kind == Kind::Plain ? "" : Tessaroc::Format("{0}: ", entry.kind);
  line.append(RenderMarkup(entry.text, terminal));
  if (!line.ends_with('\n')) line += '\n';
  // One call for the whole line, so that lines from several threads do not mix.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Deliver(Source source, const Entry& entry) {
  std::unique_lock lock(TheAudience().mutex);
  // The copy is called without the lock, so a listener may add or remove listeners. One removed by
  // another thread in the meantime can still receive this entry.
  const Listeners listeners = TheAudience().Of(source);
  lock.unlock();
  Guard([&] { listeners(entry); });
}

}  // namespace

void Write(Kind kind, std::string text) {
  const Entry entry{kind, std::move(text)};
  if (TheAudience().printing) Print(entry, TheAudience().terminal);

  // Guards against endless recursion when a listener writes, or throws and Guard writes for it.
  // Being per thread, it does not hold back entries from other threads.
  thread_local bool delivering = false;
  if (delivering) return;
  delivering = true;
  if (MainThread::IsCurrent()) Deliver(Source::MainThread, entry);
  Deliver(Source::AnyThread, entry);
  delivering = false;
}

void Exception(const std::exception& error) { Write(Kind::Exception, Tessaroc::ErrorText(error)); }

void CurrentException(std::string_view place) {
  std::string text;
  try {
    // Throws the current exception again to learn its type. It must be called from within a
    // handler: with no exception in hand, this ends the process.
    throw;
  } catch (const std::exception& error) {
    text = Tessaroc::ErrorText(error);
  } catch (...) {
    text = "an exception of an unknown type";
  }
  if (!place.empty()) text += Tessaroc::Format(" ({0})", place);
  Write(Kind::Exception, std::move(text));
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

std::string RenderMarkup(std::string_view text, bool inColour) {
  const auto code = [](std::string_view colour) { return Tessaroc::Format("\x1b[{0}m", colour); };
  std::string rendered;
  std::vector<std::string> open;  // The colours of the tags that are still open, innermost last.
  while (!text.empty()) {
    // A tag is looked for only at the front of the remaining text. Otherwise `tag` is empty,
    // matches neither branch, and one character is copied.
    const size_t tagEnd = text.starts_with('<') ? text.find('>') : std::string_view::npos;
    const std::string_view tag = text.substr(0, tagEnd == std::string_view::npos ? 0 : tagEnd + 1);
    if (const auto colour = ColourOf(tag)) {
      open.push_back(*colour);
      if (inColour) rendered += code(open.back());
    } else if (tag == "</color>" && !open.empty()) {
      open.pop_back();
      // Terminal colours do not nest, so the outer one is set again. With "b" in green inside "a"
      // and "c" in red, the codes are red, green, red and finally 0.
      if (inColour) rendered += code(open.empty() ? "0" : open.back());
    } else {
      rendered += text.front();
      text.remove_prefix(1);
      continue;
    }
    text.remove_prefix(tag.size());
  }
  // A tag left open must not colour whatever is printed next.
  if (inColour && !open.empty()) rendered += code("0");
  return rendered;
}

}  // namespace Host::Console
