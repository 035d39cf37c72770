/*
 * Lays out simple windows from scratch in every late update: OnLayOut calls the widgets, which
 * append items for drawing and read this frame's input on the spot. Rows stack downwards from
 * m_cursor within m_area, and Place turns them into frames. Areas are measured from the screen's
 * top left corner with y downwards, but frames and pointer pixels from the bottom left, so each
 * crossing between the two flips y. Backgrounds are inserted once the contents are known, at an
 * item index remembered beforehand.
 */
#include "host/ui/immediate_window.h"

#include "base/errors.h"
#include "base/text.h"
#include "host/system/screen.h"
#include "host/ui/input.h"

namespace Host {
namespace {

constexpr float kRowHeight = 24;
constexpr float kFontSize = 16;
constexpr float kPadding = 4;
constexpr Color kPaper{0, 0, 0, 0.7f};
constexpr Color kTitleFace{0.2f, 0.2f, 0.3f, 1};
constexpr Color kBoxFace{1, 1, 1, 0.12f};
constexpr Color kButtonFace{0.3f, 0.3f, 0.35f, 1};

WindowRect WholeScreen() { return {0, 0, static_cast<float>(Screen::Size().x), static_cast<float>(Screen::Size().y)}; }

/// Where `pixel` lies, measured from the screen's top left corner.
Vec2 FromTopLeft(Vec2 pixel) { return {pixel.x, static_cast<float>(Screen::Size().y) - pixel.y}; }

}  // namespace

void ImmediateWindow::OnLateUpdate() {
  m_items.clear();
  m_area = WholeScreen();
  m_cursor = 0;
  m_indent = 0;
  // Drops boxes that the last layout left open. The drag state is not reset here, because a drag
  // spans many frames.
  m_boxes.clear();
  OnLayOut();
}

void ImmediateWindow::Label(std::string_view text) {
  for (const std::string_view line : Tessaroc::Split(text, '\n')) AddRow(line, m_area.width, kPaper);
}

bool ImmediateWindow::PushButton(std::string_view caption, float width) {
  const UiFrame frame = AddRow(caption, width, kButtonFace);
  return std::ranges::any_of(Input::ThisFrame(), [&](const Input::Change& change) {
    return change.kind == Input::Change::Kind::PointerUp && frame.Contains(change.pixel);
  });
}

// Shows `rows` lines from `position` on and returns the position after this frame's scrolling,
// which the caller passes in again next time.
float ImmediateWindow::ScrollArea(float position, std::string_view text, int rows) {
  const std::vector<std::string_view> lines = Tessaroc::Split(text, '\n');
  // The highest first line: 10 lines in 4 rows give 6. The signed size keeps the difference from
  // wrapping when there are fewer lines than rows.
  const auto last = static_cast<float>(std::max<ptrdiff_t>(0, std::ssize(lines) - rows));
  size_t line = static_cast<size_t>(position > 0 ? std::min(position, last) : 0);
  for (int row = 0; row < rows && line < lines.size(); ++row) {
    const UiFrame frame = AddRow(lines[line++], m_area.width, kPaper);
    for (const Input::Change& change : Input::ThisFrame()) {
      if (frame.Contains(change.pixel)) position -= change.scroll.y;
    }
  }
  return std::clamp(position, 0.0f, last);
}

WindowRect ImmediateWindow::Window(int id, WindowRect rect, std::string_view title,
                                   const std::function<void(int id)>& contents) {
  if (m_windowId) throw Tessaroc::InvalidOperationError("a window is being drawn already");
  const WindowRect screen = m_area;
  const float screenCursor = m_cursor;
  // Everything from this index on belongs to the window, so its paper is inserted here later to
  // lie behind the title and contents.
  const size_t background = m_items.size();
  m_window = m_area = rect;
  m_cursor = 0;
  AddRow(title, rect.width, kTitleFace);
  // What remains below the title, inside the padding: a window of 200 by 100 leaves 192 by 68.
  m_area = {rect.x + kPadding, rect.y + kRowHeight + kPadding, rect.width - 2 * kPadding,
            rect.height - kRowHeight - 2 * kPadding};
  m_cursor = 0;
  m_windowId = id;
  contents(id);
  m_windowId.reset();
  // Back to the full rectangle, because Place measures against m_area and would refuse the
  // window's height in the smaller one.
  m_area = rect;
  if (const UiFrame frame = Place(0, rect.height, rect.width); frame.size.x > 0) {
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(background), {frame, kPaper, kPaper});
  }
  m_area = screen;
  m_cursor = screenCursor;
  // Includes any move by DragWindow. This layout was drawn at `rect`, so the move shows once the
  // caller passes the result in again.
  return m_window;
}

// `area` is relative to the window's top left corner and is cut to the window. Only the press must
// fall inside it; after that the drag goes on wherever the pointer is.
void ImmediateWindow::DragWindow(WindowRect area) {
  if (!m_windowId) throw Tessaroc::InvalidOperationError("DragWindow belongs inside a window's contents");
  const auto grips = [&](Vec2 pixel) {
    const Vec2 at = FromTopLeft(pixel) - Vec2(m_window.x, m_window.y);
    return at.x >= std::max(area.x, 0.0f) && at.x < std::min(area.x + area.width, m_window.width) &&
           at.y >= std::max(area.y, 0.0f) && at.y < std::min(area.y + area.height, m_window.height);
  };
  using Kind = Input::Change::Kind;
  for (const Input::Change& change : Input::ThisFrame()) {
    if (change.kind == Kind::PointerDown && grips(change.pixel)) {
      m_dragged = m_windowId;
      m_grip = change.pixel;
    }
    if (m_dragged != m_windowId || (change.kind != Kind::PointerMove && change.kind != Kind::PointerUp)) continue;
    m_window.x += change.pixel.x - m_grip.x;
    // Pixels count upwards and windows downwards: a pointer going from 500 to 490 adds 10 to y.
    m_window.y -= change.pixel.y - m_grip.y;
    // Moved along with each change, so that every step adds only its own distance.
    m_grip = change.pixel;
    // Comes after the move, so the distance up to the release still counts.
    if (change.kind == Kind::PointerUp) m_dragged.reset();
  }
}

void ImmediateWindow::BeginBox() {
  // Remembers where the box starts, both among the items and on the page, for EndBox to draw its
  // face. Boxes nest, and an inner face goes in at or after the outer index, which therefore stays
  // valid.
  m_boxes.push_back({m_items.size(), m_cursor});
  m_cursor += kPadding;
  m_indent += kPadding;
}

void ImmediateWindow::EndBox() {
  if (m_boxes.empty()) throw Tessaroc::InvalidOperationError("EndBox without BeginBox");
  const Box box = m_boxes.back();
  m_boxes.pop_back();
  m_cursor += kPadding;
  m_indent -= kPadding;
  // With one row in a box from 0, the cursor goes 4, 28, 32, so the height is 32. A box that runs
  // past the area is cut at its bottom, as Place would refuse it whole.
  const float height = std::min(m_cursor, m_area.height) - box.top;
  if (const UiFrame frame = Place(box.top, height, m_area.width); height > 0 && frame.size.x > 0) {
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(box.firstItem), {frame, kBoxFace, kBoxFace});
  }
}

UiFrame ImmediateWindow::AddRow(std::string_view text, float width, Color background) {
  const UiFrame frame = Place(m_cursor, kRowHeight, width);
  // Advances even when the row did not fit, so later rows do not slip into the remaining gap.
  m_cursor += kRowHeight;
  if (frame.size.x <= 0) return frame;
  m_items.push_back({frame, background, background});
  m_items.push_back(
      {.frame = frame, .text = std::string(text), .fontSize = kFontSize, .alignment = TextAlignment::Left});
  return frame;
}

// A row is placed whole or not at all: one that would cross the lower edge gives an empty frame,
// which callers recognise by its width.
UiFrame ImmediateWindow::Place(float top, float height, float width) const {
  if (top + height > m_area.height) return {};
  const float left = m_area.x + m_indent;
  // The flip to the bottom left origin: on a screen 720 high, an area at 100 with top 24 and
  // height 24 gives 720 - 148 = 572.
  const float bottom = static_cast<float>(Screen::Size().y) - (m_area.y + top + height);
  return {.size = {std::min(width, m_area.width - 2 * m_indent), height},
          .toScreen = ComposeMatrix({left, bottom, 0}, kNoRotation, Vec3(1))};
}

}  // namespace Host
