#pragma once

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

 private:
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  Host::Vec3 Offset() const { return m_sampleCount == 1 ? buoyancyPointOffset : buoyancyRegionOffset; }
  Host::Vec3 GetWaveNormal() const;
  void Tilt();

  size_t m_sampleCount = 0;
  std::array<Host::Vec3, 3> m_samplePoints{};
  std::array<Host::Vec3, 3> m_heights{};
  std::array<Host::Vec3, 3> m_normals{};
  Host::Vec3 m_dstNormal{0};
};

}  // namespace Tessaroc::Rendering
