#include "host/ui/immediate_window.h"

#include "base/text.h"
#include "host/system/screen.h"
#include "host/ui/input.h"

namespace Host {
namespace {

constexpr float kRowHeight = 24;
constexpr float kFontSize = 16;
constexpr Color kPaper{0, 0, 0, 0.7f};
constexpr Color kButtonFace{0.3f, 0.3f, 0.35f, 1};

float ScreenWidth() { return static_cast<float>(Screen::Size().x); }

}  // namespace

void ImmediateWindow::OnLateUpdate() {
  m_items.clear();
  m_rows = 0;
  OnLayOut();
}

void ImmediateWindow::Label(std::string_view text) {
  for (const std::string_view line : Tessaroc::Split(text, '\n')) AddRow(line, ScreenWidth(), kPaper);
}

bool ImmediateWindow::PushButton(std::string_view caption, float width) {
  const UiFrame frame = AddRow(caption, width, kButtonFace);
  return std::ranges::any_of(Input::ThisFrame(), [&](const Input::Change& change) {
    return change.kind == Input::Change::Kind::PointerUp && frame.Contains(change.pixel);
  });
}

float ImmediateWindow::ScrollArea(float position, std::string_view text, int rows) {
  const std::vector<std::string_view> lines = Tessaroc::Split(text, '\n');
  const auto last = static_cast<float>(std::max<ptrdiff_t>(0, std::ssize(lines) - rows));
  size_t line = static_cast<size_t>(position > 0 ? std::min(position, last) : 0);
  for (int row = 0; row < rows && line < lines.size(); ++row) {
    const UiFrame frame = AddRow(lines[line++], ScreenWidth(), kPaper);
    for (const Input::Change& change : Input::ThisFrame()) {
      if (frame.Contains(change.pixel)) position -= change.scroll.y;
    }
  }
  return std::clamp(position, 0.0f, last);
}

UiFrame ImmediateWindow::AddRow(std::string_view text, float width, Color background) {
  const float bottom = static_cast<float>(Screen::Size().y) - kRowHeight * static_cast<float>(++m_rows);
  const UiFrame frame{.size = {width, kRowHeight}, .toScreen = ComposeMatrix({0, bottom, 0}, kNoRotation, Vec3(1))};
  m_items.push_back({frame, background, background});
  m_items.push_back(
      {.frame = frame, .text = std::string(text), .fontSize = kFontSize, .alignment = TextAlignment::Left});
  return frame;
}

}  // namespace Host
