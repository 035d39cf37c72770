#pragma once

#include <typeindex>
#include <vector>

#include "host/gfx/listed.h"
#include "host/gfx/volume_parameter.h"

namespace Host {

/// The parameters of a volume component, as its Describe names them.
class VolumeParameters {
 public:
  VolumeParameters& operator()(std::string_view name, VolumeParameterBase& parameter) {
    m_entries.push_back({name, &parameter});
    return *this;
  }

 private:
  friend class VolumeComponent;

  struct Entry {
    std::string_view name;
    VolumeParameterBase* parameter;
  };
  std::vector<Entry> m_entries;
};

/// A group of settings that volumes blend:
///
///   struct Fog : Host::VolumeComponent {
///     Host::VolumeParameter<float> density{0, 0, 1};
///     void Describe(Host::VolumeParameters& parameters) override { parameters("density", density); }
///   };
class VolumeComponent {
 public:
  VolumeComponent() = default;
  VolumeComponent(const VolumeComponent&) = delete;
  VolumeComponent& operator=(const VolumeComponent&) = delete;
  virtual ~VolumeComponent() = default;

  /// An inactive component of a profile is left out.
  bool active = true;

  virtual void Describe(VolumeParameters& parameters) = 0;

  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  std::vector<FieldForm> Forms();

  // `other` has this component's type.
  void CopyFrom(VolumeComponent& other);
  void BlendTowards(VolumeComponent& other, float weight);

 private:
  const std::vector<VolumeParameters::Entry>& Parameters();

  VolumeParameters m_parameters;
};

/// Lets profiles name these types.
template <class... Types>
void RegisterVolumeComponents() {
  (Tessaroc::TypeRegistry::Register<Types, VolumeComponent>(), ...);
}

/// {"components": [{"type": "Registered.Name", "fields": {...}}, ...]}
class VolumeProfile final : public DataAsset {
 public:
  /// The profile's T, which is added when it has none.
  template <std::derived_from<VolumeComponent> T>
  T& GetOrAdd() {
    for (const Entry& entry : m_components) {
      if (T* match = dynamic_cast<T*>(entry.component.get())) return *match;
    }
    m_components.push_back({std::make_shared<T>(), &Tessaroc::Construct<T, VolumeComponent>});
    return static_cast<T&>(*m_components.back().component);
  }

  void Describe(Fields& fields) override { fields("components", m_components); }

 private:
  friend class VolumeStack;

  struct Entry {
    std::shared_ptr<VolumeComponent> component;
    Tessaroc::Factory<VolumeComponent> factory = nullptr;

    void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
    static std::string_view FileForm() { return "{\"type\": a volume component, \"fields\": its parameters}"; }
  };

  std::vector<Entry> m_components;
};

/// Applies a profile everywhere, or inside a box about its object.
class Volume final : public Listed<Volume> {
 public:
  Ref<VolumeProfile> profile;
  float weight = 1;
  float priority = 0;  ///< The highest is blended last.
  bool isGlobal = true;
  Vec3 size{1};             ///< Of the box, in the object's space.
  float blendDistance = 0;  ///< How far outside the box it fades out.

  /// From 0 to 1.
  float WeightAt(Vec3 position) const;

  void Describe(Fields& fields) override;
};

/// The blend of the volumes at one place. The next camera overwrites it, so a pass copies values while it records.
class VolumeStack {
 public:
  static VolumeStack& Current() { return Tessaroc::Global<VolumeStack>(); }

  /// Blends the enabled volumes whose object's layer is in the mask.
  void Update(Vec3 position, uint32_t layerMask);

  /// Holds T's defaults where no volume overrides them.
  template <std::derived_from<VolumeComponent> T>
  T& GetComponent() {
    return static_cast<T&>(*SlotFor(typeid(T), &Tessaroc::Construct<T, VolumeComponent>).blended);
  }

 private:
  struct Slot {
    std::type_index type;
    std::unique_ptr<VolumeComponent> blended;
    std::unique_ptr<VolumeComponent> defaults;
  };

  Slot& SlotFor(std::type_index type, Tessaroc::Factory<VolumeComponent> factory);

  std::vector<Slot> m_slots;
  std::vector<const Volume*> m_sorted;
};

}  // namespace Host
