#pragma once

#include <array>
#include <span>

#include <boost/describe/enum.hpp>

#include "host/scene/component.h"
#include "host/system/math.h"

namespace Tessaroc::Rendering {

/// Floats its object on the water that has buoyancy. It changes the height and the tilt, never the heading.
class BuoyantObject final : public Host::Component {
 public:
  enum class BuoyantType { POINT, TRIANGLE };
  BOOST_DESCRIBE_NESTED_ENUM(BuoyantType, POINT, TRIANGLE)

  BuoyantType buoyantType = BuoyantType::POINT;
  // In world space. Their y is also added to the height.
  Host::Vec3 buoyancyRegionOffset{0};
  Host::Vec3 buoyancyPointOffset{0};
  Host::Vec2 buoyancyRegionScale{1};  ///< The triangle's width and length.
  float buoyancySensity = 0.1f;       ///< The share of the way to the surface that each frame goes.
  bool enableRoll = false;
  float rollSensity = 1;
  bool enablePitch = false;
  float pitchSensity = 1;

  void Describe(Host::Fields& fields) override;

  /// Sizes the arrays for the type's points, and gives up the points registered, so that the next frame registers anew.
  void SetUpData();
  /// Sets up again after a change of type.
  void CheckBuoyantTypeState();
  /// Lifts the sample points onto the heights read back, and by the offset.
  void RefreshWavePoints();
  /// Across the three points, not normalised, or the normal read back at the one.
  Host::Vec3 GetWaveNormal() const;

  /// As read back in the last frame: the displacements in x and z, and the height in y.
  std::span<const Host::Vec3> Heights() const { return {m_heights.data(), m_sampleCount}; }
  std::span<const Host::Vec3> Normals() const { return {m_normals.data(), m_sampleCount}; }

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  Host::Vec3 Offset() const { return buoyantType == BuoyantType::POINT ? buoyancyPointOffset : buoyancyRegionOffset; }
  void Tilt();

  size_t m_sampleCount = 0;
  std::array<Host::Vec3, 3> m_samplePoints{};
  std::array<Host::Vec3, 3> m_heights{};
  std::array<Host::Vec3, 3> m_normals{};
  std::array<Host::Vec3, 3> m_wavePoints{};
  Host::Vec3 m_dstNormal{0};
};

}  // namespace Tessaroc::Rendering
