#pragma once

#include <vector>

#include "host/scene/scene_object.h"

namespace Art {

/// A ball that is hit back and forth between the scene's objects "p1" and "p2".
class testBall final : public Host::Component {
 public:
  void Describe(Host::Fields& fields) override;

  /// The top speed and the acceleration of each rally, taken in turn.
  std::vector<float> speed;
  std::vector<float> ac;
  Host::Vec3 currentVelocity{0};
  Host::Vec3 p1dir{0};  ///< Where a hit at "p1" sends the ball, on the ground plane.
  Host::Vec3 p2dir{0};
  float deDistance = 0;  ///< How near counts as a hit.
  float hitPow = 0;

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void Hit();

  Host::Ref<Host::SceneObject> p1;
  Host::Ref<Host::SceneObject> p2;
  Host::Ref<Host::SceneObject> target;
  size_t count = 0;
};

}  // namespace Art
