/*
 * Checks the decal manager and the texture atlases against simple models computed in the tests.
 * The decal tests place projectors, let the manager cull them for a camera and compare the lists
 * it fills. The atlas tests request slots inside render graph frames and count the draws that copy
 * textures into them. Both kinds share one fixture, whose material serves the projectors and the
 * copies.
 */
#include <random>

#include "render/decals/decal_manager.h"
#include "render/graph/graph_fixture.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::Ref;
using Host::Vec3;
using Host::Vec4;
using testing::ElementsAre;

struct Decals : Testing::GraphFixture {
  // The material is set while the projector is disabled, so that enabling it finds the material
  // and registers it. Setting the material afterwards would not do, as the registration test
  // shows.
  Ref<DecalProjector> Add(Vec3 position = {}) {
    const auto decal = Testing::Place<DecalProjector>("Decal", position);
    decal->SetEnabled(false);
    decal->SetMaterial(material);
    decal->SetEnabled(true);
    return decal;
  }

  /// The registry indices of the picked decals.
  std::vector<int> Pick(RenderImportance importance = RenderImportance::NotImportant, float distance = 1000) {
    picked.decalCount =
        manager
            .TryCullDecals(true, *camera, importance, distance, picked.decalBoundingSpheres, picked.decalWorldToDecals,
                           picked.decalUVTillingOffsets, picked.decalParams, picked.decalBoundingSizes)
            .value_or(0);
    std::vector<int> indices;
    for (int n = 0; n < picked.decalCount; ++n) indices.push_back(static_cast<int>(picked.decalParams[n].w));
    return indices;
  }

  DecalManager& manager = DecalManager::Instance();
  Ref<Host::Material> material = assets.AddMaterial("Plain", R"([{"reads": ["_From"]}])");
  Ref<Host::Camera> camera = Testing::Place<Host::Camera>("Camera");
  DecalPassData picked;
};

TEST_F(Decals, ChangesWhileTheJobRunsAgreeWithBoxesComputedAfresh) {
  std::mt19937 random(3);
  // Each coordinate is between 0.25 and 2.25 and so never zero, which would flatten a box used as
  // size or scale.
  const auto some = [&] { return Vec3(random() % 9 + 1, random() % 9 + 1, random() % 9 + 1) * 0.25f; };
  std::vector<Ref<DecalProjector>> decals;
  for (int i = 0; i < 200; ++i) decals.push_back(Add(some()));

  for (int frame = 0; frame < 30; ++frame) {
    for (const auto& decal : decals) {
      if (random() % 2) decal->Owner().SetRotation(Host::FromEuler(some() * 150.f));
      if (random() % 2) decal->Owner().SetLocalScale(some());
      if (random() % 2) decal->Owner().SetPosition(some());
    }
    // The changes below are made after the job has started, so its results must still reach the
    // right decals, and the new one must get its box without the job.
    manager.StartUpdateDecalJob();
    const size_t removed = random() % decals.size();
    decals[removed]->Owner().DestroyNow();
    // The manager fills a gap with its last decal. The vector does the same, so a registry index
    // is also an index here; the new decal then takes the last place.
    decals[removed] = decals.back();
    decals.back() = Add(some());
    decals.back()->SetScaleMode(DecalScaleMode(frame % 2));
    decals.back()->SetSize(some());
    decals.back()->SetPivot(some());

    const std::vector<int> indices = Pick();
    // Of the 200 decals, 32 are picked, the most that a call gave here.
    ASSERT_EQ(indices.size(), 32u);
    for (int n = 0; n < 32; ++n) {
      const DecalProjector& decal = *decals[indices[n]];
      const Host::Mat4 place =
          Host::ComposeMatrix(decal.Owner().Position(), decal.Owner().Rotation(), decal.effectiveScale());
      Vec3 reach(0);
      for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 gives (0.5, -0.5, 0.5). In the decal's space y and z
        // change places and z changes sign, so that corner must land on (0.5, -0.5, -0.5).
        const Vec3 corner = Vec3(i & 1, i >> 1 & 1, i >> 2) - 0.5f;
        const Vec3 world = Host::TransformPoint(place, decal.pivot() + corner * decal.size());
        const Vec3 inDecal = Host::TransformPoint(picked.decalWorldToDecals[n], world);
        ASSERT_LT(glm::distance(inDecal, Vec3(corner.x, -corner.z, corner.y)), 1e-3f);
        // The box is symmetric about the sphere's centre, so the farthest corner on each axis
        // gives half its size.
        reach = glm::max(reach, world - Vec3(picked.decalBoundingSpheres[n]));
      }
      ASSERT_LT(glm::distance(picked.decalBoundingSizes[n], 2.f * reach), 1e-3f);
    }
  }
}

TEST_F(Decals, ANegativeScaleAloneLeavesTheImageUpright) {
  const auto decal = Add();
  decal->SetScaleMode(DecalScaleMode::InheritFromHierarchy);
  decal->Owner().SetLocalScale({1, 1, -1});
  manager.StartUpdateDecalJob();
  Pick();
  // The same result as with a scale of 1. If the sign were carried through, the second coordinate
  // would be 3.
  EXPECT_LT(glm::distance(Host::TransformPoint(picked.decalWorldToDecals[0], {1, 2, 3}), Vec3(1, -3, 2)), 1e-5f);
}

TEST_F(Decals, ArePickedByImportanceAndDistanceAndFade) {
  for (const int importance : {2, 0, 1, 2}) Add()->SetImportance(RenderImportance(importance));
  // Higher importance comes first, and among equals the later decal: 3 and 0 have importance 2,
  // then come 2 and 1.
  EXPECT_THAT(Pick(RenderImportance::NotImportant), ElementsAre(3, 0, 2, 1));
  EXPECT_THAT(Pick(RenderImportance::Important), ElementsAre(3, 0));

  const auto far = Add({0, 0, 95});
  // The diagonal of 2, 3 and 6 is 7, so the bounding sphere has radius 3.5 and begins at 91.5:
  // within 96.5 but beyond 91. At 96.5 the distance halves the set factor of 0.5, leaving 0.25.
  far->SetSize({2, 3, 6});
  far->SetFadeFactor(0.5f);
  EXPECT_EQ(Pick(RenderImportance::Default, 96.5f).at(2), 4);
  EXPECT_NEAR(picked.decalParams[2].z, 0.25f, 1e-4);
  EXPECT_THAT(Pick(RenderImportance::Default, 91), ElementsAre(3, 0, 2));
}

TEST_F(Decals, AProjectorRegistersOnlyWhenEnabledWithAMaterial) {
  const auto late = Testing::Place<DecalProjector>("Late");
  late->SetMaterial(material);
  EXPECT_EQ(manager.DecalCount(), 0);

  const auto decal = Add();
  int changes = 0;
  decal->OnMaterialChange.Add([&] { ++changes; });
  decal->SetMaterial({});
  EXPECT_EQ(manager.DecalCount(), 0);
  decal->SetMaterial(material);
  // The one registered is decal; late is still left out. Taking the material away and giving it
  // back makes two changes.
  EXPECT_EQ(glm::ivec2(manager.DecalCount(), changes), glm::ivec2(1, 2));
}

using Atlases = Decals;

// The list models the atlas: the front was used last, and the back loses its slot when a fifth
// texture comes. Seven textures for four slots make that happen often.
TEST_F(Atlases, AgreeWithAListModel) {
  constexpr int kSlots = 4;
  TextureArrayAtlas atlas("Atlas", 2, 2, kSlots, material.Get(), 0, "_From");
  std::array<Host::Texture, 7> textures;
  for (Host::Texture& texture : textures) texture.SetPixels(std::array{Vec4(1)});
  struct Held {
    Host::Texture* texture;
    int slot;
    bool stale;
  };
  std::list<Held> model;  // The most recent first.

  std::mt19937 random(5);
  for (int step = 0; step < 200; ++step) {
    Host::Texture& texture = textures[random() % textures.size()];
    // After a cleanup the slots are given out from 0 again, and each texture has to be copied
    // anew.
    if (step == 100) atlas.Cleanup(), model.clear();
    auto held = std::ranges::find(model, &texture, &Held::texture);
    if (random() % 5 == 0) {
      texture.SetPixels(std::array{Vec4(step)});
      if (held != model.end()) held->stale = true;
    }
    if (held == model.end()) {
      // While there is room, an empty entry with the next slot goes to the back, so the step after
      // it treats filling and evicting alike.
      if (model.size() < kSlots) model.push_back({nullptr, static_cast<int>(model.size())});
      held = std::prev(model.end());
      *held = {&texture, held->slot, true};
    }
    // splice moves the node without copying it, so held stays valid for the checks below.
    model.splice(model.begin(), model, held);

    Frame([&] {
      atlas.EnsureValid();
      ASSERT_EQ(atlas.RequestTextureSlot(graph, graph.ImportTexture(atlas.Handle()), &texture), held->slot);
    });
    // A stale texture takes two draws, one for each mip of a 2 by 2 slice; one that is up to date
    // takes none.
    ASSERT_EQ(device.draws.size(), std::exchange(held->stale, false) ? 2u : 0u);
    for (int mip = 0; const auto& draw : device.draws) {
      ASSERT_EQ(glm::ivec2(draw.colors[0].mip, draw.colors[0].layer), glm::ivec2(mip++, held->slot));
    }
    ASSERT_THAT(device.problems, testing::IsEmpty());
  }
}

// The failing pass keeps the copies from running, so the texture must not count as copied. The
// next frame makes them: two draws for two mips, although the slot is requested twice.
TEST_F(Atlases, ACopyLostToAFailedExecutionIsMadeAgain) {
  TextureArrayAtlas atlas("Atlas", 2, 2, 2, material.Get(), 0, "_From");
  atlas.EnsureValid();
  Host::Texture texture;
  texture.SetPixels(std::array{Vec4(1)});
  const auto request = [&](bool fail) {
    Frame([&] {
      if (fail) {
        graph.AddSetupPass("Fails").SetSetupFunc(
            [](EmptyPassData&, SetupGraphContext&) { throw Tessaroc::Error("broken"); });
      }
      const TextureHandle handle = graph.ImportTexture(atlas.Handle());
      EXPECT_EQ(atlas.RequestTextureSlot(graph, handle, &texture), 0);
      EXPECT_EQ(atlas.RequestTextureSlot(graph, handle, &texture), 0);
    });
    return device.draws.size();
  };
  EXPECT_EQ(request(true), 0u);
  EXPECT_TRUE(app.Logged("broken"));
  EXPECT_EQ(request(false), 2u);
  EXPECT_EQ(request(false), 0u);
}

TEST_F(Atlases, AGridKeepsItsOtherCells) {
  Texture2DAtlas atlas("Grid", 8, 8, 4, 2, material.Get(), 0, "_From");
  atlas.EnsureValid();
  std::array<Host::Texture, 6> textures;
  Frame([&] {
    const TextureHandle handle = graph.ImportTexture(atlas.Handle());
    for (auto& texture : textures) atlas.RequestTextureSlot(graph, handle, &texture);
  });
  ASSERT_EQ(device.draws.size(), 6u);
  // The sixth texture lands in the second column of the second row. A cell is a quarter wide and
  // half high, so its offset is 0.25 and 0.5.
  EXPECT_EQ(device.draws[5].values.Find("_BlitScaleBiasRt")->AsVector(), Vec4(0.25f, 0.5f, 0.25f, 0.5f));
  // Loading the target keeps the cells drawn before.
  EXPECT_EQ(device.draws[5].colors[0].load, Host::LoadAction::Load);
}

}  // namespace
