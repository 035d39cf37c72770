/*
 * Names the pixel formats and the uses a device can support them for.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace Host {

// DeviceCaps uses the value as a bit number in 32 bits.
BOOST_DEFINE_ENUM_CLASS(PixelFormat, None, R8_UNorm, R8G8B8A8_UNorm, R8G8B8A8_SRGB, R16_SFloat, R16G16_SFloat,
                        R16G16B16A16_SFloat, R32_SFloat, R32G32_SFloat, R32G32B32A32_SFloat, R32G32B32A32_UInt,
                        B10G11R11_UFloatPack32)

enum class FormatUsage { Sample, Render, LoadStore };

}  // namespace Host
