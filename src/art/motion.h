#pragma once

#include "host/scene/scene_object.h"

namespace Art {

/// Spins its object about its own axes, and bounces it on the world's vertical axis.
class RotateThis final : public Host::Component {
 public:
  void SetSpeed(float newSpeed) { speed = newSpeed; }
  void Describe(Host::Fields& fields) override;

  bool rotate = true;
  bool move = false;
  float rotationSpeedX = 0;  ///< Degrees a second.
  float rotationSpeedY = 90;
  float rotationSpeedZ = 0;
  float moveSpeed = 1;
  float moveLength = 1;
  float speed = 1;  ///< Scales the spin, and the height of the bounce.

 private:
  void OnUpdate() override;
};

/// Moves its object by noise, about where it stood on its first frame.
class shake final : public Host::Component {
 public:
  void Describe(Host::Fields& fields) override;

  float xScale = 0;
  float yScale = 0;
  float speed = 0;

 private:
  void OnFirstFrame() override { origin = Owner().Position(); }
  void OnUpdate() override;

  Host::Vec3 origin{0};
};

}  // namespace Art
