/*
 * Registers the core library's types, then the components of this one; a component added here must
 * join the list.
 */
#include "art/register_types.h"

#include "art/model2image.h"
#include "art/motion.h"
#include "art/scene_controls.h"
#include "art/test_ball.h"
#include "core/register_types.h"

namespace Art {

void RegisterTypes() {
  Tessaroc::Core::RegisterTypes();
  Host::RegisterComponents<Model2Image, RotateThis, shake, testBall, BackgroundScroll, XSelectQualityTest,
                           CaptureCubeMap>();
}

}  // namespace Art
