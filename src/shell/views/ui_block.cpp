/*
 * Counts the requests to block input and keeps the canvas enabled while the count is above zero.
 */
#include "shell/views/ui_block.h"

#include "base/format.h"
#include "host/system/console.h"

namespace Framework::XUI {

Host::Ref<UIBlock> UIBlock::Instance() { return Tessaroc::Global<Host::Ref<UIBlock>>(); }

void UIBlock::OnCreate() {
  Owner().GetComponent<UITransparentRayCast>()->color = {1, 1, 1, 0};
  Tessaroc::Global<Host::Ref<UIBlock>>() = this;
  ResetBlock();
}

// Raises nest: from 2 the count drops to 1 and the canvas stays on. At 0 it logs -1 and stays at
// 0.
void UIBlock::UnBlock() {
  if (m_count == 0) Host::Console::Error(Tessaroc::Format("LogError: UIBlock count < 0, count = {0}", m_count - 1));
  SetCount(std::max(m_count - 1, 0));
}

void UIBlock::SetCount(int count) {
  m_count = count;
  if (const auto canvas = Owner().GetComponent<Host::Canvas>()) canvas->SetEnabled(count > 0);
}

}  // namespace Framework::XUI
