/*
 * Connects scene components to the renderer: one moves a texture on each frame, the other passes a
 * drop-down's choice to the graphics settings.
 */
#include "art/scene_controls.h"

#include "base/format.h"
#include "host/gfx/mesh_renderer.h"
#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "host/system/frame_time.h"

namespace Art {

void BackgroundScroll::Describe(Host::Fields& fields) { fields("ScorllSpeed", ScorllSpeed); }

void BackgroundScroll::OnFirstFrame() {
  BackgroundMaterial = &Owner().GetComponent<Host::MeshRenderer>()->OwnMaterial();
}

void BackgroundScroll::OnUpdate() {
  // The scale is in xy, and the offset in zw.
  constexpr Host::PropertyId kPlacement = "_MainTex_ST";
  // A material without a placement counts as unscaled and unshifted.
  const auto given = BackgroundMaterial->Find(kPlacement);
  const Host::Vec4 placement = given ? given->AsVector() : Host::Vec4(1, 1, 0, 0);
  // The zeros leave the scale alone. A speed of 0.5 over 0.02 seconds adds 0.01 to the offset.
  BackgroundMaterial->Properties().SetVector(kPlacement,
                                             placement + Host::Vec4(0, 0, ScorllSpeed * Host::FrameTime::Delta()));
}

void XSelectQualityTest::Describe(Host::Fields& fields) { fields("_dropdown", _dropdown); }

void XSelectQualityTest::OnFirstFrame() { _dropdown->onValueChanged.Add({this, &XSelectQualityTest::OnValueChanged}); }

void XSelectQualityTest::OnValueChanged(int value) {
  Host::Console::Log(Tessaroc::Format("OnValueChanged {0}", value));
  // Entries past the third choose level 2, though the log shows the value as it came.
  Host::Graphics::Settings().qualityLevel = std::clamp(value, 0, 2);
}

}  // namespace Art
