#include "core/logging/xlog.h"

#include <array>

#include "host/system/console.h"

namespace Framework::Debug {
namespace {

using Host::Console::Kind;

struct Style {
  std::string_view color;
  Kind kind;
};

constexpr std::array<Style, static_cast<size_t>(LogLevel::Count)> kStyles{{
    {"#006457", Kind::Plain},
    {"#b57d1d", Kind::Warning},
    {"#b57d1d", Kind::Warning},
    {"#b57d1d", Kind::Warning},
    {"#b57d1d", Kind::Error},
    {"#b91e23", Kind::Error},
}};

}  // namespace

void Logger::Log(LogLevel level, std::string_view message) {
  const auto index = static_cast<size_t>(level);
  if (index >= kStyles.size()) throw Tessaroc::Error(std::string(message));
  // The middle slot is a prefix, which is always empty.
  Host::Console::Write(kStyles[index].kind,
                       Tessaroc::Format("<color={0}>{1}{2}</color>", kStyles[index].color, "", message));
}

}  // namespace Framework::Debug
