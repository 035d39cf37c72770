#pragma once

#include <atomic>
#include <source_location>

#include "base/format.h"
#include "base/locked_queue.h"
#include "core/modules/lazy_singleton.h"
#include "host/system/clock.h"

namespace Tessaroc::Framework::Network {

enum class ETracerLevel { DEBUG, TRACE, WARN, INFOR, ERROR, FATAL, MAX };

using TraceUpdateCallback = Delegate<void(Host::Clock::Date dataTime, ETracerLevel level, const std::string& context,
                                          const std::string& file, int line)>;

/// Lines that any thread records, and that the network module writes to the log once a frame.
class Trace : public Base::Singleton<Trace> {
 public:
  /// A format, which notes where it was written.
  struct Text {
    Text(const std::convertible_to<std::string_view> auto& text,
         std::source_location where = std::source_location::current())
        : format(text), place(where) {}

    std::string_view format;
    std::source_location place;
  };

  /// The lowest that is recorded.
  ETracerLevel Level() const { return m_level; }
  void SetLevel(ETracerLevel level) { m_level = level; }

  void debug(Text format, const auto&... args) { Record(ETracerLevel::DEBUG, format, args...); }
  void trace(Text format, const auto&... args) { Record(ETracerLevel::TRACE, format, args...); }
  void warn(Text format, const auto&... args) { Record(ETracerLevel::WARN, format, args...); }
  void infor(Text format, const auto&... args) { Record(ETracerLevel::INFOR, format, args...); }
  void error(Text format, const auto&... args) { Record(ETracerLevel::ERROR, format, args...); }
  void fatal(Text format, const auto&... args) { Record(ETracerLevel::FATAL, format, args...); }

  /// Records a line whatever its level, with the local time.
  void _trace(ETracerLevel level, std::string context, std::string file, int line);

  /// Hands over the lines recorded so far, oldest first, and forgets them.
  void update(const TraceUpdateCallback& callback);

 private:
  friend Access;

  struct TracerItem {
    Host::Clock::Date dataTime;
    ETracerLevel level;
    std::string context;
    std::string file;
    int line;
  };

  Trace() = default;

  void Record(ETracerLevel level, Text text, const auto&... args) {
    if (level >= m_level) _trace(level, Format(text.format, args...), text.place.file_name(), text.place.line());
  }

  std::atomic<ETracerLevel> m_level = ETracerLevel::DEBUG;
  LockedQueue<TracerItem> m_traceQueue;
};

}  // namespace Tessaroc::Framework::Network
