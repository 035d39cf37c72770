#pragma once

#include "host/ui/canvas.h"
#include "host/ui/graphics.h"

namespace Framework::XUI {

/// Draws nothing, and still takes hits.
class UITransparentRayCast final : public Host::Graphic {
 public:
  bool Paint(Host::DrawItem&) const override { return false; }
};

/// Beside a canvas and a UITransparentRayCast that cover the screen: swallows all input while it is raised.
class UIBlock final : public Host::Component {
 public:
  /// The one that was created last.
  static Host::Ref<UIBlock> Instance();

  void Block() { SetCount(m_count + 1); }
  void UnBlock();
  void ResetBlock() { SetCount(0); }
  bool Interactive() const { return m_count == 0; }

 private:
  void OnCreate() override;
  void SetCount(int count);

  int m_count = 0;
};

}  // namespace Framework::XUI
