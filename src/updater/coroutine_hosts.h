#pragma once

#include "core/singletons/toolkit_mono_singleton.h"

/// A component for the game to run routines on, which outlives scene loads.
class CoroutineHost final : public Host::Component {
  void OnEnable() override { Owner().KeepAcrossScenes(); }
};

namespace Tessaroc::AppUpdaterLib::Runtime::Utilities {

/// The same, made on first use.
class CoroutineEngine final : public Core::Primitives::MonoSingleton<CoroutineEngine> {};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Utilities
