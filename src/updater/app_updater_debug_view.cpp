#include "updater/app_updater_debug_view.h"

#include "host/scene/fields.h"
#include "host/system/screen.h"
#include "updater/app_updater_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

void AppUpdaterDebugView::Describe(Host::Fields& fields) { fields("Show", Show); }

void AppUpdaterDebugView::OnCreate() {
  m_service = Owner().GetComponent<AppUpdaterService>();
  if (m_service) return;
  SetEnabled(false);
  throw InvalidOperationError("GetComponent('AppUpdaterService')");
}

void AppUpdaterDebugView::OnLayOut() {
  if (Show && m_service) DrawMainWin();
}

void AppUpdaterDebugView::DrawMainWin() {
  constexpr int kSummaryRows = 6;
  constexpr int kLogRows = 12;
  Label("AppUpdater Debug Window");
  Label("组件版本 : " + AppUpdaterVersion::GetVersionInfo());
  Label("客户端唯一id : " + AppUpdaterManager::ClientUniqueId());
  if (PushButton("关闭调试窗口", 0.125f * static_cast<float>(Host::Screen::Size().x))) Show = false;
  const std::string summary = Format("一般信息\n{0}\n{1}", VersionManifestParser::Pools(), m_service->Context());
  m_summaryScroll = ScrollArea(m_summaryScroll, summary, kSummaryRows);
  Label("运行时信息 : ");
  m_logScroll = ScrollArea(m_logScroll, m_service->Context().InfoStringBuilder, kLogRows);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
