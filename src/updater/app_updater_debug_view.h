#pragma once

#include "host/ui/immediate_window.h"
#include "updater/app_updater_service.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// A window with the updater's version, progress and run log. A template puts it beside the AppUpdaterService.
class AppUpdaterDebugView final : public Host::ImmediateWindow {
 public:
  bool Show = true;

 private:
  void Describe(Host::Fields& fields) override;
  void OnCreate() override;
  void OnLayOut() override;
  void DrawMainWin();

  Host::Ref<AppUpdaterService> m_service;
  float m_summaryScroll = 0;
  float m_logScroll = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
