#include <random>

#include "host/system/screen.h"
#include "render/lights/detail/forward_plus_jobs.h"
#include "render/lights/tiling_job.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::LightType;
using Host::Mat4;
using Host::Vec2;
using Host::Vec3;
using Host::Vec4;

VisibleLightInfo MakeLight(LightType type, Vec3 position, float range, Vec3 axis = Host::kForward, float angle = 0) {
  return {.lightType = type,
          .localToWorldMatrix = Host::ComposeMatrix(position, Host::LookRotation(axis), Vec3(1)),
          .range = range,
          .spotAngle = angle};
}

struct ForwardPlus : testing::Test {
  ForwardPlus() { Host::Screen::SetSize({1920, 1080}); }

  void Build(std::span<const VisibleLightInfo> lights, std::span<const Mat4> decals, glm::ivec2 size) {
    std::vector<Vec4> spheres;
    std::vector<Vec3> sizes;
    for (const Mat4& box : decals) {
      spheres.emplace_back(Vec3(box[3]), glm::length(box * Vec4(0.5f, 0.5f, 0.5f, 0)));
      sizes.push_back(Host::Bounds{Vec3(0), Vec3(1)}.Transformed(box).extents);
    }
    tables = Detail::ScheduleForwardPlusJobs(*camera, size, lights, spheres, sizes);
    tables.cullingHandle.Complete();
    layout = {static_cast<int>(lights.size()), static_cast<int>(decals.size())};
    view = camera->WorldToCamera();
    projection = camera->Projection();
  }

  bool Has(const PooledArray<uint32_t>& table, int cell, int item) const {
    const int bit = layout.BitOf(item);
    return table[cell * tables.wordsPerTile + bit / 32] >> bit % 32 & 1;
  }

  /// What a shader finds for a point; nothing when the point is out of view.
  std::optional<bool> Lookup(Vec3 point, int item) const {
    const Vec4 inView = view * Vec4(point, 1);
    const Vec4 clip = projection * inView;
    if (glm::any(glm::greaterThanEqual(glm::abs(Vec3(clip)), Vec3(clip.w * 0.99999f)))) return std::nullopt;
    const glm::ivec2 tile((Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(tables.screenResolution) /
                          float(tables.actualTileWidth));
    const float depth = camera->orthographic ? -inView.z : std::log2(-inView.z);
    const int bin = std::clamp(static_cast<int>(tables.zBinOffset + depth * tables.zBinScale), 0, tables.binCount - 1);
    return Has(tables.zBins, bin, item) && Has(tables.tileMasks, tile.y * tables.tileResolution.x + tile.x, item);
  }

  /// The columns of item 0 in each row that has any.
  std::map<int, std::string> Rows() const {
    std::map<int, std::string> rows;
    for (int y = 0; y < tables.tileResolution.y; ++y) {
      InclusiveRange columns;
      for (int16_t x = 0; x < tables.tileResolution.x; ++x) {
        if (Has(tables.tileMasks, y * tables.tileResolution.x + x, 0)) columns.Expand(x);
      }
      if (!columns.isEmpty()) rows[y] = columns.ToString();
    }
    return rows;
  }

  float Between(float low, float high) { return std::uniform_real_distribution(low, high)(random); }
  Vec3 InCube() { return {Between(-1, 1), Between(-1, 1), Between(-1, 1)}; }

  /// About the near plane, across the screen's edges and further in. One in four has whole coordinates.
  Vec3 Somewhere() {
    const float depth = random() % 2 ? Between(-2, 3) : Between(3, 30);
    const Vec3 local =
        InCube() * Vec3(1.2f, 0.7f, 0) * (camera->orthographic ? 9 : std::abs(depth) + 1) + Vec3(0, 0, depth);
    return Host::TransformPoint(camera->Owner().LocalToWorld(), random() % 4 ? local : glm::round(local));
  }

  Vec3 SomeAxis() {
    Vec3 axis(0);
    axis[random() % 3] = random() % 2 ? 1 : -1;
    return random() % 3 ? glm::normalize(InCube()) : axis;
  }

  /// Mostly just inside the surface, where a tile is lost first.
  float NearlyAll() { return random() % 4 ? 0.998f : Between(0, 0.998f); }

  Vec3 Inside(const VisibleLightInfo& light) {
    const bool spot = light.lightType == LightType::Spot;
    const float off = spot ? HalfAngle(light.spotAngle) * NearlyAll() : std::acos(Between(-1, 1));
    const float around = Between(0, 6.2832f);
    const Vec3 way(std::sin(off) * std::cos(around), std::sin(off) * std::sin(around), std::cos(off));
    return Host::TransformPoint(light.localToWorldMatrix,
                                way * light.range * (random() % 2 ? NearlyAll() : Between(0.01f, 0.99f)));
  }

  Vec3 Inside(const Mat4& box) { return Host::TransformPoint(box, glm::clamp(InCube(), -0.499f, 0.499f)); }

  Testing::TestApp app;
  Host::Ref<Host::Camera> camera = Testing::Place<Host::Camera>("Camera");
  ForwardPlusPassData tables;
  ItemLayout layout;
  Mat4 view;
  Mat4 projection;
  std::mt19937 random{7};
};

// With the variable TESSAROC_LONG_TESTS set, as CI sets it for its release tests, it tries half a million items.
TEST_F(ForwardPlus, EveryVisiblePointOfAnItemFindsItsBit) {
  // The render size is rounded away from the camera's aspect.
  Host::Screen::SetSize({2400, 1080});
  const int rounds = std::getenv("TESSAROC_LONG_TESTS") ? 8000 : 40;
  int found = 0;
  for (int round = 0; round < rounds; ++round) {
    camera->orthographic = round % 4 == 3;
    camera->nearClip = round % 3 ? 0.3f : 1.5f;
    // An orthographic camera may see what lies behind it.
    if (camera->orthographic && round % 8 == 7) camera->nearClip = -3;
    camera->Owner().SetRotation(round % 5 < 2 ? Host::FromEuler(InCube() * 180.f) : Host::kNoRotation);
    std::vector<VisibleLightInfo> lights;
    std::vector<Mat4> decals;
    for (int i = 0; i < 32; ++i) {
      lights.push_back(MakeLight(i % 4 ? LightType::Spot : LightType::Point, Somewhere(), Between(0.3f, 9), SomeAxis(),
                                 Between(5, 170)));
      decals.push_back(Host::ComposeMatrix(Somewhere(), Host::LookRotation(SomeAxis()), InCube() * 2.f + 2.2f));
    }
    Build(lights, decals, {2368, 1088});
    for (int item = 0; item < 64; ++item) {
      for (int sample = 0; sample < 150; ++sample) {
        const std::optional<bool> bit = Lookup(item < 32 ? Inside(lights[item]) : Inside(decals[item - 32]), item);
        found += bit.has_value();
        if (bit == false) {
          ADD_FAILURE() << "round " << round << " loses item " << item;
          break;
        }
      }
    }
  }
  EXPECT_GT(found, rounds * 2000);
}

// Each of these lost tiles once: a light close to the near plane, an apex on a diagonal of the view or on the screen's
// edge, a cone that points at the camera, one whose axis is at right angles to the way to its apex, a box whose
// corners an orthographic camera sees on top of each other, and a wide cone whose base, seen from the side, has the
// camera almost on its long axis.
TEST_F(ForwardPlus, AwkwardViewsKeepEveryTile) {
  Host::Screen::SetSize({2400, 1080});
  struct Case {
    bool orthographic;
    float near;
    std::optional<VisibleLightInfo> light;
    Mat4 box{};
  };
  const Case cases[] = {
      {false, 1.5f, MakeLight(LightType::Point, {-0.678f, -1.6115f, 1.5664f}, 0.947f)},
      {false, 0.3f, MakeLight(LightType::Spot, {1, 1, 1}, 4.624f, {-0.8786f, 0.3821f, -0.2866f}, 151.8f)},
      {true, -3, MakeLight(LightType::Spot, {0, 5, 10}, 8, {1, -0.2f, 0}, 20)},
      {false, 0.3f, MakeLight(LightType::Spot, {1, 0, 1}, 2.651f, -Host::kForward, 112.55f)},
      {false, 1.5f, MakeLight(LightType::Spot, {5, 0, 7}, 3.578f, Host::kUp, 146.3f)},
      {true, 0.3f, std::nullopt, Host::ComposeMatrix({1, 0.5f, 6}, Host::kNoRotation, Vec3(3, 2, 1))},
      {false, 0.3f, MakeLight(LightType::Spot, {6, 5, 9}, 6.934f, {-0.32f, 0.82f, -0.47f}, 177.6f)},
  };
  for (int i = 0; i < std::ssize(cases); ++i) {
    camera->orthographic = cases[i].orthographic;
    camera->nearClip = cases[i].near;
    if (cases[i].light) {
      Build(std::array{*cases[i].light}, {}, {2368, 1088});
    } else {
      Build({}, std::array{cases[i].box}, {2368, 1088});
    }
    int lost = 0;
    for (int sample = 0; sample < 4000; ++sample) {
      lost += Lookup(cases[i].light ? Inside(*cases[i].light) : Inside(cases[i].box), 0) == false;
    }
    EXPECT_EQ(lost, 0) << "case " << i;
  }
}

TEST_F(ForwardPlus, FootprintsAreTight) {
  const auto rowsOf = [&](Vec3 position, float range) {
    Build(std::array{MakeLight(LightType::Point, position, range)}, {}, {1920, 1080});
    return Rows();
  };
  std::map<int, std::string> ball{
      {10, "[28, 31]"}, {11, "[26, 33]"}, {12, "[25, 34]"}, {21, "[25, 34]"}, {22, "[26, 33]"}};
  for (int row = 13; row <= 20; ++row) ball[row] = "[24, 35]";
  EXPECT_EQ(rowsOf({0, 0, 10}, 2), ball);
  EXPECT_EQ(rowsOf({0, 7.9f, 10}, 2), (std::map<int, std::string>{{33, "[27, 32]"}}));
  const auto close = rowsOf({0, 3, 1}, 2.5f);
  EXPECT_EQ(glm::ivec2(close.begin()->first, close.rbegin()->first), glm::ivec2(27, 33));

  // A narrow cone covers far less than its sphere.
  Build(std::array{MakeLight(LightType::Spot, {-1, 0.3f, 10}, 4, {1, 0, 0.2f}, 20)}, {}, {1920, 1080});
  EXPECT_LE(Rows().size(), 6u);
}

TEST(TilingJob, PlacesPointsOnTheGridAndSolvesItsOutlines) {
  std::vector<InclusiveRange> ranges(1 + 34);
  TilingJob job{.tileRanges = ranges,
                .itemsPerTile = 1,
                .rangesPerItem = 1 + 34,
                .tileScale = {60, 33.75f},
                .tileScaleInv = 1.f / Vec2(60, 33.75f),
                .viewPlaneHalfSizes = Vec2(1),
                .viewPlaneHalfSizeInvs = Vec2(1),
                .tileCount = {60, 34}};
  EXPECT_EQ(job.ViewToTileSpace({0, 0, 5}), Vec2(30, 16.875f));
  job.ExpandY({0, 0, 5});
  // The top right corner lies just beyond the grid's last column, and widens its row up to that edge.
  job.ExpandY({1, 1, 1});
  EXPECT_EQ(job.m_TileYRange, (InclusiveRange{16, 33}));
  EXPECT_EQ(ranges[1 + 16], (InclusiveRange{30, 30}));
  EXPECT_EQ(ranges[1 + 33], (InclusiveRange{59, 59}));

  const Vec2 xs = TilingJob::IntersectEllipseLine(2, 1, {1, 0.5f, -1});
  EXPECT_LT(glm::distance(xs, Vec2(8 + std::sqrt(13.f), 8 - std::sqrt(13.f)) / 8.5f), 1e-6f);
}

TEST_F(ForwardPlus, DepthRangesFollowTheCone) {
  const VisibleLightInfo lights[] = {MakeLight(LightType::Point, {0, 0, 3}, 5),
                                     MakeLight(LightType::Point, {0, 0, -20}, 5),
                                     MakeLight(LightType::Spot, {0, 0, 10}, 5, Host::kForward, 60),
                                     MakeLight(LightType::Spot, {0, 0, 10}, 5, Host::kRight, 60)};
  const Vec2 expected[] = {{0, 8}, {0, 0}, {10, 15}, {7.5f, 12.5f}};
  Vec2 depths[4];
  for (int i = 0; i < 4; ++i) {
    LightMinMaxZJob{camera->WorldToCamera(), lights, depths}.Execute(i);
    EXPECT_LT(glm::distance(depths[i], expected[i]), 1e-4f) << i;
  }
}

TEST_F(ForwardPlus, WorkersAndOneThreadGiveTheSameTables) {
  std::vector<VisibleLightInfo> lights;
  while (lights.size() < 32) lights.push_back(MakeLight(LightType::Spot, Somewhere(), 5, SomeAxis(), 70));
  const std::vector decals(32, Host::ComposeMatrix({0, 0, 9}, Host::FromEuler({10, 20, 30}), Vec3(2)));
  Build(lights, decals, {2400, 1080});
  EXPECT_EQ(glm::ivec3(tables.tileResolution, tables.actualTileWidth), glm::ivec3(38, 17, 64));
  const auto words = [](const PooledArray<uint32_t>& table) { return std::vector(table.begin(), table.end()); };
  const auto threaded = std::pair(words(tables.zBins), words(tables.tileMasks));
  Host::Jobs::SetInline(true);
  Build(lights, decals, {2400, 1080});
  EXPECT_TRUE(threaded == std::pair(words(tables.zBins), words(tables.tileMasks)));
}

TEST_F(ForwardPlus, PerspectiveBinsTakeTheLogarithmsOfThePlanesInDoublePrecision) {
  // A near plane whose logarithm in single precision is one step away from the double one, rounded.
  camera->nearClip = 0.0100014769f;
  camera->farClip = 100;
  const std::vector lights{MakeLight(LightType::Point, {0, 0, 5}, 1)};
  Build(lights, {}, {1920, 1080});
  const float near = static_cast<float>(std::log2(double{camera->nearClip}));
  const float far = static_cast<float>(std::log2(double{camera->farClip}));
  const float scale = 3072 / ((far - near) * static_cast<float>(tables.wordsPerTile));
  EXPECT_EQ(tables.zBinScale, scale);
  EXPECT_EQ(tables.zBinOffset, -near * scale);
  EXPECT_EQ(tables.binCount, static_cast<int>(-near * scale + scale * far));
}

}  // namespace
