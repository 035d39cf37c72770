#pragma once

#include <gmock/gmock.h>

#include "backends/gles/gles_device.h"
#include "render/renderers/scene_rig.h"

namespace Testing {

using Host::Color;

/// One colour, and the world normal as the pipeline's normal buffer holds it when the pass asks for it.
inline constexpr std::string_view kFlat = R"(
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
out vec3 normalWS;
void main() {
  normalWS = transpose(inverse(mat3(morva_ObjectToWorld))) * normal;
  gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1);
}
#else
uniform vec4 color;
in vec3 normalWS;
layout(location = 0) out vec4 result;
#ifdef LIGHTING_PASS_OUTPUT_NEED_NORMAL
layout(location = 1) out vec4 normalOut;
#endif
void main() {
  result = color;
#ifdef LIGHTING_PASS_OUTPUT_NEED_NORMAL
  normalOut = vec4(normalize(normalWS) * 0.5 + 0.5, 1);
#endif
}
#endif
)";

/// The example's pipeline on the OpenGL ES device, drawing 256 x 128 pixels through an orthographic camera.
class PipelinePixels : public testing::Test, protected SceneRig {
 protected:
  PipelinePixels() {
    Host::Graphics::SetDevice(Host::Gles::CreateDevice(Host::Gles::CreateOffscreenContext()));
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->background = {0, 0, 1, 1};
  }
  ~PipelinePixels() override { EXPECT_THAT(app.Errors(), testing::IsEmpty()); }

  /// A unit cube. With the orthographic camera, one unit is 32 pixels.
  Host::SceneObject& AddSquare(const std::string& tag, int queue, Host::Vec3 position, Color color) {
    const std::string name = Tessaroc::Format("Flat{0}", m_materials.size());
    const std::string folder = app.PackageFolder() + "/Assets/Resources/Shaders/";
    WriteFile(folder + "source.glsl", kFlat);
    WriteFile(folder + name + ".asset", Tessaroc::Format(R"({{"type": "Host.Shader", "fields": {{"name": "{0}",
        "queue": {1}, "keywords": ["LIGHTING_PASS_OUTPUT_NEED_NORMAL"], "passes": [{{"tag": "{2}", "source": "Shaders/source.glsl"}}]}}}})",
                                                         name, queue, tag));
    Host::Material& material = *m_materials.emplace_back(std::make_unique<Host::Material>(Host::Shader::Find(name)));
    material.Properties().SetVector("color", color);
    return assets.AddCube(name, position, &material)->Owner();
  }

  /// In units from the middle of the screen, as the orthographic camera sees them.
  static glm::ivec3 PixelAt(float x, float y) {
    const auto pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
    return glm::round(pixels[static_cast<int>(64 + y * 32) * 256 + static_cast<int>(128 + x * 32)] * 255.f);
  }

 private:
  std::vector<std::unique_ptr<Host::Material>> m_materials;
};

/// The pipeline with post-processing, over a flat background, and a profile of effects for every volume.
struct PostPixels : PipelinePixels {
  PostPixels() {
    CameraData();
    camera->clear = Host::CameraClear::SolidColor;
    camera->background = {0.2f, 0.4f, 0.6f, 1};
    Place<Host::Volume>("Volume")->profile = &profile;
  }

  void ExpectImage(Color color) {
    app.Step();
    const Host::Vec3 drawn = PixelAt(0, 0);
    EXPECT_LT(glm::distance(drawn, Host::Vec3(color) * 255.f), 5) << drawn.r << ' ' << drawn.g << ' ' << drawn.b;
  }

  Host::VolumeProfile profile;
};

}  // namespace Testing
