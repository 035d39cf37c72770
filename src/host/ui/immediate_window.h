#pragma once

#include <string_view>
#include <vector>

#include "host/ui/graphics.h"

namespace Host {

/// A plain column of rows over all canvases, which its subclass lays out anew each frame. For debug views.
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

 private:
  void OnLateUpdate() final;
  UiFrame AddRow(std::string_view text, float width, Color background);

  std::vector<DrawItem> m_items;
  int m_rows = 0;
};

}  // namespace Host
