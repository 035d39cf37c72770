#pragma once

#include <cstdint>

/// Time as the frames see it, in seconds. It stands still within a frame.
namespace Host::FrameTime {

inline constexpr float kFixedDelta = 0.02f;

/// The number of frames begun.
int64_t Count();

/// Scaled. A hitch counts as a third of a second at most, unless the clock is moved by hand.
float Delta();
double Now();
float SmoothDelta();

float UnscaledDelta();

float Scale();
void SetScale(float scale);

/// For the application: reads the clock, and returns how many fixed steps are due.
int BeginFrame();

}  // namespace Host::FrameTime
