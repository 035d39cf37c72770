#include "updater/app_updater_debug_view.h"

#include "host/scene/fields.h"
#include "host/system/screen.h"
#include "updater/app_updater_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr int kSummaryRows = 6;
constexpr int kLogRows = 10;

Host::Vec2 ScreenSize() { return Host::Vec2(Host::Screen::Size()); }

}  // namespace

void AppUpdaterDebugView::Describe(Host::Fields& fields) { fields("Show", Show); }

void AppUpdaterDebugView::OnCreate() {
  m_service = Owner().GetComponent<AppUpdaterService>();
  if (m_service) return;
  SetEnabled(false);
  throw InvalidOperationError("GetComponent('AppUpdaterService')");
}

void AppUpdaterDebugView::OnFirstFrame() {
  const Host::Vec2 screen = ScreenSize();
  const Host::Vec2 size = 0.8f * screen;
  m_windPos = {(screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f, size.x, size.y};
}

void AppUpdaterDebugView::DrawGUI() {
  if (!Show || !m_service) return;
  m_windPos = Window(1, m_windPos, "AppUpdater Debug Window", [this](int id) { DrawMainWin(id); });
}

void AppUpdaterDebugView::DrawMainWin(int) {
  BeginBox();
  Label("组件版本 : " + AppUpdaterVersion::GetVersionInfo());
  Label("客户端唯一id : " + AppUpdaterManager::ClientUniqueId());
  EndBox();
  BeginBox();
  if (PushButton("关闭调试窗口", 0.125f * ScreenSize().x)) Show = false;
  EndBox();
  BeginBox();
  const std::string summary = Format("一般信息\n{0}\n{1}", VersionManifestParser::Pools(), m_service->Context());
  m_scrollPos0 = ScrollArea(m_scrollPos0, summary, kSummaryRows);
  EndBox();
  BeginBox();
  Label("运行时信息 : ");
  m_scrollPos1 = ScrollArea(m_scrollPos1, m_service->Context().InfoStringBuilder, kLogRows);
  EndBox();
  DragWindow({0, 0, ScreenSize().x, ScreenSize().y});
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
