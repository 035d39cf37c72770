/*
 * Moves objects a little on each frame. Positions are computed afresh from the time since the
 * start, so they do not drift with the frame rate, while the spin adds up frame by frame.
 */
#include "art/motion.h"

#include <glm/gtc/noise.hpp>

#include "host/scene/fields.h"
#include "host/system/frame_time.h"

namespace Art {

using Host::Vec2;
using Host::Vec3;

namespace {

/// Rises from 0 to `top` and falls back, over and over.
float Bounce(float distance, float top) {
  // A period of 0 would divide by zero below.
  if (top == 0) return 0;
  const float period = 2 * top;
  // With a top of 2 the period is 4: a distance of 5 repeats as 1 and gives a height of 1, and so
  // does 3, on the way down.
  const float repeated = distance - period * std::floor(distance / period);
  return top - std::abs((repeated < 0 ? 0 : std::min(repeated, period)) - top);
}

/// From -0.5 to 0.5.
float Noise(Vec2 place) { return std::clamp(glm::perlin(place), -1.0f, 1.0f) / 2; }

}  // namespace

void RotateThis::Describe(Host::Fields& fields) {
  fields("rotate", rotate)("move", move)("speed", speed)("moveSpeed", moveSpeed)("moveLength", moveLength);
  fields("rotationSpeedX", rotationSpeedX)("rotationSpeedY", rotationSpeedY)("rotationSpeedZ", rotationSpeedZ);
}

// The bounce sets the whole position, so x and z become 0.
void RotateThis::OnUpdate() {
  if (move)
    Owner().SetPosition({0, Bounce(static_cast<float>(Host::FrameTime::Now()) * moveSpeed, moveLength * speed), 0});
  if (!rotate) return;
  const Vec3 degrees = Vec3(rotationSpeedX, rotationSpeedY, rotationSpeedZ) * Host::FrameTime::Delta() * speed;
  // Multiplied on the right, the step turns about the object's own axes.
  Owner().SetLocalRotation(Owner().LocalRotation() * Host::FromEuler(degrees));
}

void shake::Describe(Host::Fields& fields) { fields("xScale", xScale)("yScale", yScale)("speed", speed); }

void shake::OnUpdate() {
  const float along = static_cast<float>(Host::FrameTime::Now()) * speed;
  // The axes read different lines of the noise and so differ. An xScale of 2 moves the object by
  // at most 1 either way.
  Owner().SetPosition(origin + Vec3(Noise({along, 0}) * xScale, Noise({0, along}) * yScale, 0));
}

}  // namespace Art
