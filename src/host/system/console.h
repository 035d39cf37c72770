#pragma once

#include <boost/describe/enum.hpp>
#include <exception>
#include <string>
#include <string_view>

#include "base/delegate.h"

/// The application's log. Any thread may write to it and change its listeners.
namespace Host::Console {

BOOST_DEFINE_ENUM_CLASS(Kind, Plain, Warning, Error, Assertion, Exception)

struct Entry {
  Kind kind;
  std::string text;
  bool operator==(const Entry&) const = default;
};

/// Prints the entry and hands it to the listeners. One written from inside a listener is only printed.
void Write(Kind kind, std::string text);

inline void Log(std::string text) { Write(Kind::Plain, std::move(text)); }
inline void Warning(std::string text) { Write(Kind::Warning, std::move(text)); }
inline void Error(std::string text) { Write(Kind::Error, std::move(text)); }
void Exception(const std::exception& error);

/// Writes the exception that is being handled, whatever its type, followed by `place` in brackets when that is given:
/// "runtime_error: the pole snapped (OnUpdate of Game.Windsock on "Harbour/Windsock", scene "Game")".
void CurrentException(std::string_view place = {});

/// Calls `function`; an exception from it becomes an entry.
template <class Function>
void Guard(Function&& function) {
  try {
    function();
  } catch (...) {
    CurrentException();
  }
}

enum class Source {
  MainThread,  ///< Hears only what the main thread writes.
  AnyThread,   ///< Hears everything, on the thread that writes it.
};

using Listener = Tessaroc::Delegate<void(const Entry&)>;
void AddListener(Source source, Listener listener);
void RemoveListener(Source source, const Listener& listener);

/// Whether entries go to the standard error stream, as they do at first. There, colour markup such as
/// "<color=#b57d1d>late</color>" is shown in its colour on a terminal, and left out elsewhere.
void SetPrinting(bool printing);

/// `text` with its colour markup as a terminal's colour codes, or without it. Markup of another form stays as it is.
std::string RenderMarkup(std::string_view text, bool inColour);

}  // namespace Host::Console
