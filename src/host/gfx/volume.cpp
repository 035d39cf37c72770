/*
 * Blends the settings of the enabled volumes around a position into one component per type.
 * Profiles create their components from files by type name and keep the factory, with which the
 * stack makes its own instances. Each Update resets those to their defaults and then moves them
 * towards every volume that has weight there, in order of rising priority.
 */
#include "host/gfx/volume.h"

#include "base/format.h"

namespace Host {

using Tessaroc::DataNode;

// Filled on first use, because a base constructor cannot reach the derived Describe. The entries
// point at members of this very object.
const std::vector<VolumeParameters::Entry>& VolumeComponent::Parameters() {
  if (m_parameters.m_entries.empty()) Describe(m_parameters);
  return m_parameters.m_entries;
}

void VolumeComponent::Read(const DataNode& node, const FieldLinks& links) {
  for (const auto& [name, value] : node.Members()) {
    const auto entry = std::ranges::find(Parameters(), name, &VolumeParameters::Entry::name);
    // The next line dereferences the entry, so this relies on Fail not returning.
    if (entry == Parameters().end()) value.Fail("there is no such field");
    entry->parameter->Read(value, links);
  }
}

std::vector<FieldForm> VolumeComponent::Forms() {
  std::vector<FieldForm> forms;
  for (const VolumeParameters::Entry& entry : Parameters())
    forms.push_back(entry.parameter->Form(std::string(entry.name)));
  return forms;
}

// Takes over every parameter, overridden or not, along with its flag. Parameters are paired by
// index, so both objects must describe them in the same order.
void VolumeComponent::CopyFrom(VolumeComponent& other) {
  for (size_t i = 0; i < Parameters().size(); ++i) {
    Parameters()[i].parameter->BlendTowards(*other.Parameters()[i].parameter, 1);
  }
}

void VolumeComponent::BlendTowards(VolumeComponent& other, float weight) {
  for (size_t i = 0; i < Parameters().size(); ++i) {
    const VolumeParameterBase& target = *other.Parameters()[i].parameter;
    if (target.overridden) Parameters()[i].parameter->BlendTowards(target, weight);
  }
}

void VolumeProfile::Entry::Read(const DataNode& node, const FieldLinks& links) {
  const DataNode type = node["type"];
  factory = Tessaroc::TypeRegistry::Find<VolumeComponent>(type.Text());
  if (!factory) type.Fail(Tessaroc::Format("there is no volume component type \"{0}\"", type.Text()));
  component = factory();
  if (const auto isActive = node.Find("active")) component->active = isActive->Bool();
  if (const auto fields = node.Find("fields")) component->Read(*fields, links);
}

float Volume::WeightAt(Vec3 position) const {
  const float full = std::clamp(weight, 0.f, 1.f);
  if (isGlobal) return full;
  const Vec3 local = glm::inverse(Owner().Rotation()) * (position - Owner().Position());
  // Only the rotation is undone, so the distance to the box stays in world units and the scale
  // goes into the size instead.
  const float distance = glm::length(glm::max(glm::abs(local) - glm::abs(size * Owner().WorldScale()) * 0.5f, 0.f));
  // Without this, a box with a blend distance of 0 would have no weight even inside. Outside, a
  // blend distance of 4 leaves 1 - 4/16 = 0.75 of the weight at distance 2.
  if (distance == 0) return full;
  return distance < blendDistance ? full * (1 - distance * distance / (blendDistance * blendDistance)) : 0;
}

void Volume::Describe(Fields& fields) {
  fields("profile", profile)("weight", weight)("priority", priority)("isGlobal", isGlobal)("size", size);
  fields("blendDistance", blendDistance);
}

void VolumeStack::Update(Vec3 position, uint32_t layerMask) {
  for (const Slot& slot : m_slots) slot.blended->CopyFrom(*slot.defaults);

  m_sorted.clear();
  for (const Volume* volume : Volume::AllEnabled()) {
    if (!volume->profile || !(layerMask >> volume->Owner().Layer() & 1)) continue;
    // upper_bound puts a volume behind those of equal priority, so ties blend in the order of
    // AllEnabled.
    m_sorted.insert(std::ranges::upper_bound(m_sorted, volume->priority, {}, &Volume::priority), volume);
  }
  for (const Volume* volume : m_sorted) {
    const float weight = volume->WeightAt(position);
    if (!(weight > 0)) continue;
    for (const VolumeProfile::Entry& entry : volume->profile->m_components) {
      VolumeComponent& component = *entry.component;
      // Each step starts from the result so far: 10 towards 20 and then towards 30, both at weight
      // 0.5, gives 15 and then 22.5.
      if (component.active) SlotFor(typeid(component), entry.factory).blended->BlendTowards(component, weight);
    }
  }
}

// The Slot reference lasts only until another slot is added. The components are allocated
// separately, so references to them survive that.
VolumeStack::Slot& VolumeStack::SlotFor(std::type_index type, Tessaroc::Factory<VolumeComponent> factory) {
  const auto found = std::ranges::find(m_slots, type, &Slot::type);
  if (found != m_slots.end()) return *found;
  Slot& slot = m_slots.emplace_back(Slot{type, factory(), factory()});
  // So that the first frame already uses the curve textures that later ones will.
  slot.blended->CopyFrom(*slot.defaults);
  return slot;
}

}  // namespace Host
