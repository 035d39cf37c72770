#pragma once

#include <algorithm>
#include <limits>
#include <type_traits>

#include "host/scene/fields.h"

namespace Host {

class VolumeParameterBase {
 public:
  /// Only an overridden parameter of a profile takes part in blending.
  bool overridden = false;

  /// A value in a file is an override.
  virtual void Read(const Tessaroc::DataNode& node, const FieldLinks& links) = 0;

  /// `other` is the same parameter of another instance. A weight of 1 copies it.
  virtual void BlendTowards(const VolumeParameterBase& other, float weight) = 0;

  /// How a file gives it, with the value that it holds now.
  virtual FieldForm Form(std::string name) const = 0;

 protected:
  ~VolumeParameterBase() = default;
};

/// One setting of a volume component. Numbers are kept inside their limits. Numbers and vectors blend linearly; any
/// other value is that of the last volume with some weight.
template <class T>
class VolumeParameter final : public VolumeParameterBase {
 public:
  VolumeParameter(T value = T()) : m_value(std::move(value)) {}
  VolumeParameter(T value, T lowest, T highest = std::numeric_limits<T>::max()) requires std::is_arithmetic_v<T>
      : m_value(value), m_limits{lowest, highest} {}
  VolumeParameter(T value, bool overrideState) requires std::is_enum_v<T> : m_value(value) {
    overridden = overrideState;
  }

  const T& Value() const { return m_value; }
  static std::string FileForm() { return Detail::TypeText<T>(); }

  void SetValue(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
      m_value = std::clamp(value, m_limits.lowest, m_limits.highest);
    } else {
      m_value = value;
    }
  }

  void Override(const T& value) {
    SetValue(value);
    overridden = true;
  }

  void Read(const Tessaroc::DataNode& node, const FieldLinks& links) override {
    T value = m_value;
    Detail::ReadField(value, node, links);
    Override(value);
  }

  FieldForm Form(std::string name) const override {
    return {std::move(name), Detail::TypeText<T>(), Detail::InitialText(m_value), Detail::AllowedNames<T>()};
  }

  void BlendTowards(const VolumeParameterBase& other, float weight) override {
    const T& target = static_cast<const VolumeParameter&>(other).m_value;
    overridden = other.overridden;
    if constexpr (kBlends) {
      if (weight < 1) return SetValue(static_cast<T>(m_value + (target - m_value) * weight));
    }
    m_value = target;
  }

 private:
  static constexpr bool kBlends = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                                  std::same_as<T, Vec3> || std::same_as<T, Vec4>;

  using Limit = std::conditional_t<std::is_arithmetic_v<T>, T, bool>;
  struct Limits {
    Limit lowest = std::numeric_limits<Limit>::lowest();
    Limit highest = std::numeric_limits<Limit>::max();
  };

  T m_value;
  Limits m_limits;
};

}  // namespace Host
