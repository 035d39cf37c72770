#pragma once

#include "host/system/math.h"

/// Turns an artist's grading controls into what a shader computes with. Controls at rest change nothing. A wheel is an
/// sRGB tint in xyz with an offset in w, and rests at (1, 1, 1, 0).
namespace Host::ColorGrading {

/// Factors for the long, medium and short cone responses. Both controls run from -100 to 100; above 0 they turn the
/// image warmer and towards magenta.
Vec3 WhiteBalance(float temperature, float tint);

/// For pow(color * gain + lift, gamma).
struct LiftGammaGain {
  Vec3 lift;
  Vec3 gamma;
  Vec3 gain;
};
LiftGammaGain PrepareLiftGammaGain(Vec4 liftWheel, Vec4 gammaWheel, Vec4 gainWheel);

/// The factor for the shadows, the midtones or the highlights.
Vec3 PrepareTonalRange(Vec4 wheel);

/// Tints for soft-light blending, which stay in sRGB, where 0.5 is neutral.
struct SplitToning {
  Vec4 shadows;  ///< w is the balance, from -1 to 1.
  Vec3 highlights;
};
SplitToning PrepareSplitToning(Color shadows, Color highlights, float balance);

}  // namespace Host::ColorGrading
