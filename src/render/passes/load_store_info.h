#pragma once

#include "host/gfx/camera.h"
#include "host/gfx/targets.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

/// How a geometry pass begins and ends its attachments. By default it loads and stores them all.
struct LoadStoreInfo {
  static const LoadStoreInfo noneClear;

  /// What a camera clears. The sky covers the colour by itself.
  static Host::ClearFlags ConvertTo(Host::CameraClear flags);

  constexpr LoadStoreInfo() = default;
  /// Goes on with what the attachments hold.
  LoadStoreInfo(int msaa, bool discardDepth, bool discardNormal);
  /// Begins a camera. One that keeps the colour starts from `previousColor`, or without one from the attachment.
  LoadStoreInfo(const Host::Camera& camera, TextureHandle previousColor, int msaa, bool discardDepth,
                bool discardNormal);

  TextureHandle lastColorBuffer;  ///< Drawn into the colour attachment before anything else.
  Host::Color clearColor{0, 0, 0, 1};
  Host::LoadAction colorLoadAction = Host::LoadAction::Load;
  Host::StoreAction colorStoreAction = Host::StoreAction::Store;
  Host::LoadAction normalLoadAction = Host::LoadAction::Load;
  Host::StoreAction normalStoreAction = Host::StoreAction::Store;
  Host::LoadAction depthLoadAction = Host::LoadAction::Load;
  Host::StoreAction depthStoreAction = Host::StoreAction::Store;
};

inline constexpr LoadStoreInfo LoadStoreInfo::noneClear{};

}  // namespace Tessaroc::Rendering
