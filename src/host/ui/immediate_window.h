#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/ui/graphics.h"

namespace Host {

/// A window's place in pixels, measured from the screen's top left corner as windows are placed by hand.
struct WindowRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const WindowRect&) const = default;
};

/// A plain column of rows, over all canvases, which its subclass lays out anew each frame: over the whole screen, or
/// inside a window. For debug views.
class ImmediateWindow : public Component {
 public:
  /// As of the last late update.
  const std::vector<DrawItem>& Items() const { return m_items; }

 protected:
  virtual void OnLayOut() = 0;

  /// A row for each line of `text`.
  void Label(std::string_view text);

  /// True in the frame in which the pointer is released on it.
  bool PushButton(std::string_view caption, float width);

  /// Shows `rows` lines of `text`, from the line `position` on. Returns the position after this frame's scrolling.
  float ScrollArea(float position, std::string_view text, int rows);

  /// Draws a window with a title bar at `rect`, and inside it the rows that `contents` adds, given `id`; rows past its
  /// bottom are left out. Returns where the window lies after this frame's dragging.
  WindowRect Window(int id, WindowRect rect, std::string_view title, const std::function<void(int id)>& contents);

  /// Inside a window's contents: a press on `area`, relative to the window, drags the window until the release.
  void DragWindow(WindowRect area);

  /// The rows from here to EndBox form one framed group.
  void BeginBox();
  void EndBox();

 private:
  struct Box {
    size_t firstItem;
    float top;
  };

  void OnLateUpdate() final;
  UiFrame AddRow(std::string_view text, float width, Color background);
  /// A frame at `top`, below the area's top, from the current indent on. Empty when it would pass the area's bottom.
  UiFrame Place(float top, float height, float width) const;

  std::vector<DrawItem> m_items;
  WindowRect m_area;  ///< Where rows go: the screen, or the inside of the window being drawn.
  float m_cursor = 0;
  float m_indent = 0;
  std::vector<Box> m_boxes;
  WindowRect m_window;            ///< The window being drawn, as this frame's dragging leaves it.
  std::optional<int> m_windowId;  ///< Of the window being drawn.
  std::optional<int> m_dragged;   ///< The window that the pointer holds.
  Vec2 m_grip{0};
};

}  // namespace Host
