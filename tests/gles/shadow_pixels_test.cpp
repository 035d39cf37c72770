#include <gmock/gmock.h>

#include "pipeline_pixels.h"

namespace Testing {
namespace {

using Host::Vec3;

// Draws the light that reaches each point, as grey: the main light's, or that of all the additional lights. It casts
// with the scene's own caster pass.
constexpr std::string_view kShadowSource = R"(
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
out vec3 positionWS;
void main() {
  positionWS = (morva_ObjectToWorld * vec4(position, 1)).xyz;
  gl_Position = morva_MatrixVP * vec4(positionWS, 1);
}
#else
in vec3 positionWS;
uniform float additionalLights;
out vec4 result;
void main() {
  float light = additionalLights > 0.0 ? 1.0 : MainLightShadow(positionWS);
  for (int i = 0; i < int(additionalLights); ++i) light *= AdditionalLightShadow(i, positionWS);
  result = vec4(vec3(light), 1);
}
#endif
)";

constexpr std::string_view kShadowShader = R"({"type": "Host.Shader", "fields": {"name": "Shadow",
    "keywords": ["_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE", "_MAIN_LIGHT_STATIC_SHADOWS",
                 "_ADDITIONAL_LIGHT_SHADOWS", "_SHADOWS_SOFT"],
    "includes": ["Shaders/Scene/shadows.glsl"],
    "passes": [{"tag": "ShadowCaster", "source": "Shaders/Scene/shadow_caster.glsl"},
               {"tag": "KeshForward", "source": "Shaders/shadow_test.glsl"}]}})";

struct Box {
  Vec3 low, high;

  /// Where a ray enters and leaves the box, as distances along it.
  std::pair<float, float> Crossing(Vec3 from, Vec3 direction) const {
    const Vec3 a = (low - from) / direction, b = (high - from) / direction;
    const Vec3 near = glm::min(a, b), far = glm::max(a, b);
    return {std::max({near.x, near.y, near.z}), std::min({far.x, far.y, far.z})};
  }
};

/// Cubes in front of the camera, which looks along +z, at 32 pixels a unit if orthographic: a wall behind everything, a
/// slab that fills the left half nearer by, and a cube before each of them.
class ShadowPixels : public PipelinePixels {
 protected:
  ShadowPixels() {
    CameraData().PostProcessEnabled = false;
    CameraData().SetMaxShadowDistance(20);
    const std::string folder = app.PackageFolder() + "/Assets/Resources/Shaders/";
    WriteFile(folder + "shadow_test.glsl", kShadowSource);
    WriteFile(folder + "Shadow.asset", kShadowShader);
    m_material = std::make_unique<Host::Material>(Host::Shader::Find("Shadow"));
    AddBox({0, 0, 10}, {20, 20, 1});
    AddBox({-2.5f, 0, 4}, {5, 6, 1});
    AddBox({-2.5f, 0.5f, 2}, Vec3(1));
    AddBox({1.5f, 0.5f, 6}, Vec3(1));
  }

  void AddBox(Vec3 center, Vec3 size) {
    m_renderers.push_back(assets.AddCube(Tessaroc::Format("Box{0}", m_boxes.size()), center, m_material.get()));
    m_renderers.back()->Owner().SetLocalScale(size);
    m_boxes.push_back({center - size / 2.f, center + size / 2.f});
  }

  /// The first box that the ray meets, and where.
  std::optional<std::pair<int, float>> Hit(Vec3 from, Vec3 direction) const {
    std::optional<std::pair<int, float>> first;
    for (int i = 0; i < std::ssize(m_boxes); ++i) {
      const auto [enter, leave] = m_boxes[i].Crossing(from, direction);
      if (enter < leave && enter > 0 && (!first || enter < first->second)) first = {i, enter};
    }
    return first;
  }

  /// Whether anything stands between the point, on a box's surface, and the light. Faces that look away from it are
  /// shadowed by their own box.
  bool Blocked(Vec3 point, Vec3 towardsLight, float reach) const {
    constexpr float kOff = 1e-3f;
    return std::ranges::any_of(m_boxes, [&](const Box& box) {
      const auto [enter, leave] = box.Crossing(point, towardsLight);
      return enter < leave && leave > kOff && enter < reach;
    });
  }

  /// The way from a point to the light.
  struct Path {
    Vec3 direction;
    float distance;
    float fade = 0;  ///< How much of a shadow here has faded.
  };

  /// Compares each pixel with a ray cast from what it shows to the light, `margin` pixels away from the edges of
  /// shadows and boxes. `towards` gives nullopt where the light does not reach. A shadow keeps what the light's
  /// strength leaves.
  void ExpectRayCast(const std::function<std::optional<Path>(Vec3)>& towards, int margin, float strength) {
    constexpr int kWidth = 256, kHeight = 128;
    app.StepFrames(2);
    const auto pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());

    // Each pixel's box, and 1 for light or 0 for shadow, packed into one number; -1 where the light is not known.
    std::vector<int> expected(kWidth * kHeight, -1);
    std::vector<float> light(kWidth * kHeight);
    const Host::Mat4 fromClip = glm::inverse(camera->Projection() * camera->WorldToCamera());
    const auto unproject = [&](Host::Vec2 clip, float z) {
      const Host::Vec4 point = fromClip * Host::Vec4(clip, z, 1);
      return Vec3(point) / point.w;
    };
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Host::Vec2 clip = Host::Vec2((x + 0.5f) / kWidth, (y + 0.5f) / kHeight) * 2.f - 1.f;
        const Vec3 from = unproject(clip, -1);
        const Vec3 direction = glm::normalize(unproject(clip, 1) - from);
        const auto hit = Hit(from, direction);
        if (!hit) continue;
        const Vec3 point = from + direction * hit->second;
        const auto path = towards(point);
        if (!path) continue;
        const bool lit = !Blocked(point, path->direction, path->distance);
        expected[y * kWidth + x] = hit->first * 2 + lit;
        light[y * kWidth + x] = lit ? 1 : std::lerp(1 - strength, 1.f, path->fade);
      }
    }
    int checked = 0, wrong = 0, shadowed = 0;
    for (int y = margin; y < kHeight - margin; ++y) {
      for (int x = margin; x < kWidth - margin; ++x) {
        const int value = expected[y * kWidth + x];
        bool inside = value >= 0;
        for (int dy = -margin; dy <= margin && inside; ++dy) {
          for (int dx = -margin; dx <= margin && inside; ++dx) inside = expected[(y + dy) * kWidth + x + dx] == value;
        }
        if (!inside) continue;
        ++checked;
        shadowed += value % 2 == 0;
        const float drawn = pixels[y * kWidth + x].r;
        if (std::abs(drawn - Host::LinearToSrgb(Color(light[y * kWidth + x])).r) > 0.05f && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << " shows " << drawn;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Most of the picture, and some of it in shadow, for the comparison to say something.
    EXPECT_GT(checked, kWidth * kHeight / 2);
    EXPECT_GT(shadowed, 1000);
  }

  /// A sun that shines away from the camera, down and to the right.
  Host::Ref<Host::Light> AddSun() {
    const auto sun = AddLight(Host::LightType::Directional);
    sun->Owner().SetRotation(Host::FromEuler({20, 20, 0}));
    return sun;
  }

  /// Over the last tenth of the camera's shadow distance, squared, the shadows fade.
  void ExpectSunRayCast(const Host::Light& sun) {
    const Vec3 towardsLight = -sun.Owner().Forward();
    const Vec3 eye = camera->Owner().Position();
    const float reach = CameraData().MaxShadowDistance();
    ExpectRayCast(
        [=](Vec3 point) {
          const float squared = glm::dot(point - eye, point - eye) / (reach * reach);
          return Path{towardsLight, 1e9f, std::clamp((squared - 0.9f) * 10, 0.f, 1.f)};
        },
        3, sun.shadowStrength);
  }

  std::unique_ptr<Host::Material> m_material;
  std::vector<Box> m_boxes;
  std::vector<Host::Ref<Host::MeshRenderer>> m_renderers;
};

TEST_F(ShadowPixels, TheSunsShadowAgreesWithRayCastingInOneCascade) {
  const auto sun = AddSun();
  sun->shadowStrength = 0.6f;
  ExpectSunRayCast(*sun);
}

TEST_F(ShadowPixels, TheSunsSoftShadowAgreesWithRayCastingInTwoCascades) {
  // The nearer cube and the slab lie in the first cascade, the wall in the second.
  data->shadowQualitySetting.mainLightShadowCascadeCount = CascadeCount::_2;
  const auto sun = AddSun();
  sun->shadows = Host::LightShadows::Soft;
  ExpectSunRayCast(*sun);
}

TEST_F(ShadowPixels, TheSunsShadowAgreesWithRayCastingInTwoCascadesOfAPerspectiveView) {
  data->shadowQualitySetting.mainLightShadowCascadeCount = CascadeCount::_2;
  camera->orthographic = false;
  camera->fieldOfView = 40;
  ExpectSunRayCast(*AddSun());
}

TEST_F(ShadowPixels, TheSunsShadowFadesBeforeTheShadowDistance) {
  // The wall lies where the shadows fade, the slab nearer.
  camera->Owner().SetPosition({0, 0, -20});
  CameraData().SetMaxShadowDistance(30.5f);
  ExpectSunRayCast(*AddSun());
}

TEST_F(ShadowPixels, TheCachedMapOfWhatStandsStillAndTheMapOfWhatMovesAddUp) {
  // The slab's shadow on the wall is in the cached map alone, the far cube's in the other alone.
  data->shadowQualitySetting.mainLightStaticShadowmapCascadeCount = CascadeCount::_2;
  for (const auto& renderer : m_renderers) renderer->isStatic = renderer != m_renderers.back();
  const auto sun = AddSun();
  LightExtensions::GetKeshAdditionalLightData(*sun).StaticShadowEnabled = true;
  ExpectSunRayCast(*sun);
}

TEST_F(ShadowPixels, ASpotLightsShadowAgreesWithRayCastingInsideItsConeAndAnUnshadowedLightCastsNone) {
  // A second sun without shadows comes first among the additional lights.
  AddSun()->intensity = 2;
  AddSun()->shadows = Host::LightShadows::None;
  m_material->Properties().SetFloat("additionalLights", 2);
  const Vec3 position(0.5f, 1.5f, -2);
  const auto spot = AddLight(Host::LightType::Spot, position);
  spot->Owner().SetRotation(Host::FromEuler({10, 0, 0}));
  spot->spotAngle = 120;
  spot->range = 15;
  spot->shadowStrength = 0.75f;
  const Vec3 forward = spot->Owner().Forward();
  ExpectRayCast(
      [=](Vec3 point) -> std::optional<Path> {
        const Vec3 towardsLight = position - point;
        const float distance = glm::length(towardsLight);
        // Short of the cone's rim, which its map only just holds.
        if (glm::dot(-towardsLight, forward) < distance * std::cos(glm::radians(55.f))) return std::nullopt;
        return Path{towardsLight / distance, distance};
      },
      5, spot->shadowStrength);
}

}  // namespace
}  // namespace Testing
