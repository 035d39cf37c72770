/*
 * Loads the example game's module and checks what its code generates: meshes read from asset text,
 * and textures painted by components. The mesh tests build a small file with Read and judge the
 * triangles, bounds and heights that come back. The texture tests create objects in an app and
 * look at single pixels.
 */
#include <gmock/gmock.h>

#include "base/file.h"
#include "base/text.h"
#include "host/code/code_runtime.h"
#include "host/gfx/environment.h"
#include "host/gfx/mesh.h"
#include "host/scene/asset_files.h"
#include "support/folders.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace Testing {
namespace {

using Host::Vec3;

/// The example game's generated meshes, made as its content makes them: from a file, by the loaded module.
class GameShapes : public testing::Test {
 protected:
  // Runs once, before the first test of the suite, while GameTextures loads the module for each
  // test.
  static void SetUpTestSuite() { Host::CodeRuntime::Load(Tessaroc::ReadFile(BuildPath("modules/Game.so"))); }

  // For BoxMesh the text is {"type": "Game.BoxMesh", "fields": ...}, read under the name
  // BoxMesh.asset. References resolve to null, and so does the result when the asset is no mesh.
  static std::unique_ptr<Host::Mesh> Read(const std::string& type, const std::string& fields) {
    const std::string text = R"({"type": "Game.)" + type + R"(", "fields": )" + fields + "}";
    auto asset = Host::ReadAsset(type + ".asset", Tessaroc::ToBytes(text),
                                 [](const std::string&) { return Host::Ref<Host::Asset>(); });
    return std::unique_ptr<Host::Mesh>(dynamic_cast<Host::Mesh*>(asset.release()));
  }
};

/// Each triangle's winding, clockwise seen from the front, must agree with the normals that light it, and neither may
/// point into the shape, all of whose shapes are round enough to tell by their middle.
int TrianglesFacingAway(const Host::Mesh& shape) {
  const Host::MeshData& mesh = shape.Data();
  const Vec3 middle = shape.LocalBounds().center;
  int away = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Host::Vertex& a = mesh.vertices[mesh.indices[i]];
    const Host::Vertex& b = mesh.vertices[mesh.indices[i + 1]];
    const Host::Vertex& c = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // The length is twice the triangle's area. A triangle with next to none has no direction to
    // judge, so it is skipped.
    if (glm::length(face) < 1e-6f) continue;
    const Vec3 outwards = (a.position + b.position + c.position) / 3.f - middle;
    // The normals must agree strictly, so a face at a right angle to them counts as away. The test
    // against the middle leaves a little room for rounding.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0 || glm::dot(face, outwards) < -1e-6f) ++away;
  }
  return away;
}

TEST_F(GameShapes, EveryShapeFacesOutwardsAndFillsItsSize) {
  // The size is the expected extent along x, y and z. A lathe profile holds pairs of radius and
  // height: radius 1 and heights 0 to 5 give 2 by 5 by 2. The hull is 2 wide, 1 + 0.5 = 1.5 high
  // and 6 long.
  const struct {
    std::string type, fields;
    Vec3 size;
  } cases[] = {
      {"BoxMesh", R"({"size": [1, 2, 3]})", {1, 2, 3}},
      {"LatheMesh", R"({"profile": [[0, 0], [1, 0], [1, 4], [0.5, 5], [0, 5]]})", {2, 5, 2}},
      {"LatheMesh", R"({"profile": [[0, -1], [0.8, -0.6], [1, 0], [0.8, 0.6], [0, 1]], "smooth": true})", {2, 2, 2}},
      {"HullMesh", R"({"length": 6, "beam": 2, "depth": 1, "sheer": 0.5})", {2, 1.5f, 6}},
  };
  for (const auto& [type, fields, size] : cases) {
    SCOPED_TRACE(type + " " + fields);
    const auto mesh = Read(type, fields);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(TrianglesFacingAway(*mesh), 0);
    // Extents are half sizes, hence the doubling. The tolerance of 0.02 allows for round shapes
    // built from flat sides.
    const Vec3 extent = mesh->LocalBounds().extents * 2.f;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(extent[axis], size[axis], 0.02f) << "axis " << axis;
  }
}

TEST_F(GameShapes, AnIslandRisesFromBelowTheWaterAndCutsInTwoAtAHeight) {
  // The same seed gives the same island three times: whole, the part below height 1, and the part
  // from there up.
  const auto island = Read("IslandMesh", R"({"radius": 20, "height": 6, "seed": 3})");
  const auto shore = Read("IslandMesh", R"({"radius": 20, "height": 6, "seed": 3, "below": 1})");
  const auto hills = Read("IslandMesh", R"({"radius": 20, "height": 6, "seed": 3, "from": 1})");
  EXPECT_GT(shore->Data().indices.size(), 0);
  EXPECT_GT(hills->Data().indices.size(), 0);
  // Triangles go whole to one part or the other, so one lost or doubled at the cut would upset
  // this sum.
  EXPECT_EQ(shore->Data().indices.size() + hills->Data().indices.size(), island->Data().indices.size());
  const Host::MeshData& mesh = island->Data();
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 face =
        glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a, mesh.vertices[mesh.indices[i + 2]].position - a);
    // The y of the cross product is positive only when the triangle's winding makes it face up.
    ASSERT_GT(face.y, 0) << "triangle " << i / 3 << " faces down";
  }
  const Host::Bounds bounds = island->LocalBounds();
  // The ground must sink more than 1 below y = 0 and spread beyond the radius of 20, while the
  // peak need only pass 4 of the 6 asked for.
  EXPECT_LT(bounds.Min().y, -1);
  EXPECT_GT(bounds.Max().y, 4);
  EXPECT_GT(bounds.extents.x, 20);
  for (const auto& [part, low, high] : {std::tuple(&shore->Data(), -100.f, 1.f), {&hills->Data(), 1.f, 100.f}}) {
    for (size_t i = 0; i < part->indices.size(); i += 3) {
      float middle = 0;
      // The mean height of the corners decides the part: corners at 0.4, 0.9 and 1.6 average 0.97,
      // which is shore although one lies above 1. A mean of exactly 1 belongs to the hills.
      for (int k = 0; k < 3; ++k) middle += part->vertices[part->indices[i + k]].position.y / 3;
      EXPECT_TRUE(middle >= low && middle < high) << middle;
    }
  }
}

TEST_F(GameShapes, NumbersThatMakeNoShapeFailTheFileThatHoldsThem) {
  for (const auto& [type, fields] : std::initializer_list<std::pair<std::string, std::string>>{
           {"BoxMesh", R"({"size": [1, 0, 1]})"},
           {"LatheMesh", R"({"profile": [[1, 0]]})"},
           {"LatheMesh", R"({"profile": [[1, 0], [1, 0]]})"},
           {"HullMesh", R"({"sections": 1})"},
           {"IslandMesh", R"({"rings": 1})"},
       }) {
    // Read names the file after its type, so a bad box must be reported as BoxMesh.asset.
    EXPECT_THAT([&] { Read(type, fields); },
                testing::ThrowsMessage<Tessaroc::FormatError>(testing::HasSubstr(type + ".asset")))
        << fields;
  }
}

/// The textures that the example's components paint when they are created.
class GameTextures : public testing::Test {
 protected:
  // The app is a member, so it already exists when this body loads the module.
  GameTextures() { Host::CodeRuntime::Load(Tessaroc::ReadFile(BuildPath("modules/Game.so"))); }

  TestApp app;
};

TEST_F(GameTextures, TheSkyCubeHasTheSkyAboveAndTheSeaBelowAsTheDeviceReadsItsFaces) {
  LoadScene(R"({"objects": [{"name": "Sky", "components": [
      {"type": "Host.ReflectionProbe"}, {"type": "Host.Environment"},
      {"type": "Game.SkyReflection", "fields": {"zenith": [0, 0, 1, 1], "horizon": [1, 1, 1, 1], "sea": [0, 1, 0, 1],
                                                "size": 8}}]}]})");
  const auto sky = Host::Scenes::Find("Sky");
  const Host::Ref<Host::Texture> cube = sky->GetComponent<Host::ReflectionProbe>()->texture;
  ASSERT_TRUE(cube);
  // The component hands one and the same cube to the probe and to the environment.
  EXPECT_EQ(sky->GetComponent<Host::Environment>()->settings.reflection.Get(), cube.Get());
  ASSERT_EQ(cube->Spec().dimension, Host::TextureDimension::Cube);

  // Faces +X, -X, +Y, -Y, +Z, -Z; on a side face the first row looks up.
  const auto texel = [&](int face, int row, int column) { return cube->Pixels()[(face * 8 + row) * 8 + column]; };
  // This is pixel (2 * 8 + 4) * 8 + 4 = 164 of 384. Zenith and horizon both have blue 1 and the
  // sea has 0, so blue tells sky from sea.
  EXPECT_GT(texel(2, 4, 4).b, 0.95f);
  EXPECT_EQ(texel(3, 4, 4), Host::Color(0, 1, 0, 1));
  // On the four side faces the first row must be sky and the last sea, so a face stored upside
  // down fails.
  for (const int side : {0, 1, 4, 5}) {
    EXPECT_GT(texel(side, 0, 4).b, 0.5f) << side;
    EXPECT_EQ(texel(side, 7, 4), Host::Color(0, 1, 0, 1)) << side;
  }
}

TEST_F(GameTextures, ABlotIsOpaqueInTheMiddleAndClearAtItsCorners) {
  TestAssets assets;
  const auto material = assets.AddMaterial("Decal", "[]");
  const auto blot = MakeTemplate(R"({"name": "Blot", "components": [
      {"type": "Game.BlotTexture", "fields": {"material": "Decal material", "size": 16}}]})",
                                 assets.Resolver());
  // The component paints on creation and puts its texture into the material, where the next line
  // finds it.
  blot->Instantiate();
  const Host::Ref<Host::Texture> map = material->GetTexture("_BaseColorMap");
  ASSERT_TRUE(map);
  const auto pixels = map->Pixels();
  EXPECT_EQ(pixels[8 * 16 + 8].a, 1);
  // The corners of a 16 by 16 image are pixels 0, 15, 240 and 255; the middle one above is 8 * 16
  // + 8 = 136.
  for (const int corner : {0, 15, 15 * 16, 16 * 16 - 1}) EXPECT_EQ(pixels[corner].a, 0) << corner;
}

}  // namespace
}  // namespace Testing
