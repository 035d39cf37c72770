/*
 * Turns a camera's clear setting into clear flags, or into load and store actions for a geometry
 * pass.
 */
#include "render/passes/load_store_info.h"

#include "host/gfx/environment.h"
#include "host/gfx/render_settings.h"

namespace Tessaroc::Rendering {

using Host::CameraClear;
using Host::LoadAction;
using Host::StoreAction;

Host::ClearFlags LoadStoreInfo::ConvertTo(CameraClear flags) {
  if (flags == CameraClear::Nothing) return Host::kClearNone;
  return flags == CameraClear::Skybox || flags == CameraClear::Depth ? Host::kClearDepthStencil : Host::kClearAll;
}

// colorStoreAction is declared ahead of the other two store actions, so it is already set when
// they copy it; reordering the fields would break this.
LoadStoreInfo::LoadStoreInfo(int msaa, bool discardDepth, bool discardNormal)
    : clearColor(0),
      colorStoreAction(msaa != 1 ? StoreAction::Resolve : StoreAction::Store),
      normalStoreAction(discardNormal ? StoreAction::DontCare : colorStoreAction),
      depthStoreAction(discardDepth ? StoreAction::DontCare : colorStoreAction) {}

LoadStoreInfo::LoadStoreInfo(const Host::Camera& camera, TextureHandle previousColor, int msaa, bool discardDepth,
                             bool discardNormal)
    : LoadStoreInfo(msaa, discardDepth, discardNormal) {
  if (camera.clear == CameraClear::SolidColor) {
    colorLoadAction = LoadAction::Clear;
  } else if (camera.clear == CameraClear::Skybox) {
    // The sky will cover the old colour, which therefore need not be loaded; without a sky the
    // background fills in.
    colorLoadAction = Host::Environment::Current().sky ? LoadAction::DontCare : LoadAction::Clear;
  } else if (previousColor.IsValid()) {
    // Reached by cameras that keep the colour: the old image is drawn in from lastColorBuffer, so
    // loading the attachment would be wasted.
    colorLoadAction = LoadAction::DontCare;
    lastColorBuffer = previousColor;
  }
  normalLoadAction = LoadAction::Clear;
  // Nothing keeps the depth, while the normals are cleared whatever the camera's setting.
  depthLoadAction = camera.clear == CameraClear::Nothing ? LoadAction::Load : LoadAction::Clear;
  clearColor = Host::Graphics::SrgbToActiveSpace(camera.background);
}

}  // namespace Tessaroc::Rendering
