#pragma once

#include "host/gfx/material.h"
#include "host/ui/controls.h"

namespace Art {

/// Slides the main texture of its object's material, which it first makes the object's own.
class BackgroundScroll final : public Host::Component {
 public:
  void Describe(Host::Fields& fields) override;

  Host::Vec2 ScorllSpeed{0};
  Host::Ref<Host::Material> BackgroundMaterial;

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

/// Lets a drop-down choose among the first three quality levels.
class XSelectQualityTest final : public Host::Component {
 public:
  void Describe(Host::Fields& fields) override;

  Host::Ref<Host::DropDown> _dropdown;

 private:
  void OnFirstFrame() override;
  void OnValueChanged(int value);
};

/// A marker in art scenes; it does nothing.
class CaptureCubeMap final : public Host::Component {};

}  // namespace Art
