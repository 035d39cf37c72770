/*
 * Steers a ball towards one of two objects and, when it is near enough, hits it towards the other.
 * Each frame accelerates it, caps its speed and moves it.
 */
#include "art/test_ball.h"

#include "host/scene/fields.h"
#include "host/scene/scene.h"
#include "host/system/frame_time.h"

namespace Art {

using Host::Vec3;

void testBall::Describe(Host::Fields& fields) {
  fields("speed", speed)("ac", ac)("currentVelocity", currentVelocity)("p1dir", p1dir)("p2dir", p2dir);
  fields("deDistance", deDistance)("hitPow", hitPow);
}

void testBall::OnFirstFrame() {
  target = p1 = Host::Scenes::Find("p1");
  p2 = Host::Scenes::Find("p2");
}

void testBall::Hit() {
  // The vertical velocity survives a hit. Only a hit at p2 moves on to the next speed, so one
  // entry serves two hits.
  const bool atFirst = target == p1;
  const Vec3 push = (atFirst ? p1dir : p2dir) * hitPow;
  currentVelocity = {push.x, currentVelocity.y, push.z};
  target = atFirst ? p2 : p1;
  if (!atFirst && ++count >= speed.size()) count = 0;
}

void testBall::OnUpdate() {
  constexpr float kStraightDegrees = 20;
  const Vec3 offset = target->Position() - Owner().Position();
  const float distance = glm::length(offset);
  // Avoids dividing by zero when the ball is on its target.
  const Vec3 dir = distance < 0.00001f ? Vec3(0) : offset / distance;
  if (distance <= deDistance) Hit();
  // The count wraps by the length of speed, so ac must be at least as long.
  if (count >= speed.size() || count >= ac.size())
    throw Tessaroc::ArgumentOutOfRangeError("testBall needs a speed and an acceleration for each rally");

  const float delta = Host::FrameTime::Delta();
  const float topSpeed = speed[count];
  currentVelocity += dir * ac[count] * delta;
  if (glm::length(currentVelocity) > topSpeed) currentVelocity *= topSpeed / glm::length(currentVelocity);

  // Without a direction or a velocity the angle is no number, and so not straight.
  const float angle =
      glm::degrees(std::acos(glm::dot(dir, currentVelocity) / (glm::length(dir) * glm::length(currentVelocity))));
  // Within 20 degrees of the target the ball flies straight at it at top speed; currentVelocity
  // itself stays as it is.
  Owner().SetPosition(Owner().Position() + (angle <= kStraightDegrees ? dir * topSpeed : currentVelocity) * delta);
}

}  // namespace Art
