#pragma once

#include <optional>

#include "host/gfx/mesh.h"

namespace Game {

class ShapeBuilder;

/// A mesh that a few numbers in its file describe, built once the file has been read. Lengths are metres.
class ShapeMesh : public Host::Mesh {
 public:
  void OnValidate() final;

 protected:
  /// Throws an argument error for numbers that make no shape.
  virtual void Build(ShapeBuilder& shape) const = 0;
};

/// A box about the origin whose texture repeats once for each `tile` metres.
class BoxMesh final : public ShapeMesh {
 public:
  Host::Vec3 size{1};
  float tile = 1;

  void Describe(Host::Fields& fields) override;

 private:
  void Build(ShapeBuilder& shape) const override;
};

/// A profile of (radius, height) points, from the bottom up, turned about the y axis. A point of radius 0 closes
/// the end. Smooth shades across the profile's corners; otherwise each stretch is shaded flat along the profile.
class LatheMesh final : public ShapeMesh {
 public:
  std::vector<Host::Vec2> profile;
  int segments = 24;
  bool smooth = false;

  void Describe(Host::Fields& fields) override;

 private:
  void Build(ShapeBuilder& shape) const override;
};

/// A hilly island about the origin whose shore runs at about `radius` on the plane y = 0 and which sinks below it
/// further out. Islands of equal numbers are equal, so one cut at a height into two gives a mesh for each material.
class IslandMesh final : public ShapeMesh {
 public:
  float radius = 20;
  float height = 6;
  float roughness = 0.3f;  ///< How far the hills and the shore stray from a round dome.
  int seed = 0;
  int rings = 32;
  int segments = 64;
  // Keep only the triangles whose middle lies this high or higher, and lower.
  std::optional<float> from;
  std::optional<float> below;

  void Describe(Host::Fields& fields) override;

 private:
  void Build(ShapeBuilder& shape) const override;
  /// How far from the middle the shore lies in that direction, in radians about y.
  float ShoreAt(float angle) const;
  /// The ground on a ring, counted from the middle, at a segment, counted from +x.
  Host::Vec3 GroundAt(int ring, int segment) const;
};

/// A boat's hull, bow towards +z, keel `depth` below amidships, with its deck at y = 0 at the stern.
class HullMesh final : public ShapeMesh {
 public:
  float length = 6;
  float beam = 2;
  float depth = 0.8f;
  float sheer = 0.4f;  ///< How far the deck rises towards the bow.
  int sections = 16;
  int sides = 8;  ///< Points across each section.
  // Which parts to make, so that each can have a material of its own.
  bool skin = true;  ///< The outside and the transom.
  bool deck = true;

  void Describe(Host::Fields& fields) override;

 private:
  void Build(ShapeBuilder& shape) const override;
  float DeckHeight(float along) const;
  /// A corner of the skin, on a section from the stern and a side from port.
  Host::Vec3 Point(int section, int side) const;
  void AddSkin(ShapeBuilder& shape) const;
  void AddDeck(ShapeBuilder& shape) const;
};

/// The host's grid in a file: a square of side 1 on the plane y = 0, of `cells` by `cells` quads, for a surface that
/// its shader moves.
class GridMesh final : public Host::Mesh {
 public:
  int cells = 1;

  void Describe(Host::Fields& fields) override;
  void OnValidate() override;
};

}  // namespace Game
