#pragma once

#include "host/ui/immediate_window.h"
#include "updater/app_updater_service.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// A window with the updater's version, progress and run log, which the pointer can drag and its button closes for
/// good. A template puts it beside the AppUpdaterService.
class AppUpdaterDebugView final : public Host::ImmediateWindow {
 public:
  bool Show = true;

 private:
  void Describe(Host::Fields& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLayOut() override { DrawGUI(); }
  void DrawGUI();
  void DrawMainWin(int id);

  Host::Ref<AppUpdaterService> m_service;
  float m_scrollPos0 = 0;
  float m_scrollPos1 = 0;
  Host::WindowRect m_windPos;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
