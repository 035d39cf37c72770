#pragma once

#include <gmock/gmock.h>

#include "backends/gles/gles_device.h"
#include "render/renderers/scene_rig.h"

namespace Testing {

using Host::Color;

inline constexpr std::string_view kFlat = R"(
#ifdef VERTEX
uniform mat4 morva_MatrixVP, morva_ObjectToWorld;
layout(location = 0) in vec3 position;
void main() { gl_Position = morva_MatrixVP * morva_ObjectToWorld * vec4(position, 1); }
#else
uniform vec4 color;
out vec4 result;
void main() { result = color; }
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

  /// One unit is 32 pixels.
  Host::SceneObject& AddSquare(const std::string& tag, int queue, Host::Vec3 position, Color color) {
    const std::string name = Tessaroc::Format("Flat{0}", m_materials.size());
    const std::string folder = app.PackageFolder() + "/Assets/Resources/Shaders/";
    WriteFile(folder + "source.glsl", kFlat);
    WriteFile(folder + name + ".asset", Tessaroc::Format(R"({{"type": "Host.Shader", "fields": {{"name": "{0}",
        "queue": {1}, "passes": [{{"tag": "{2}", "source": "Shaders/source.glsl"}}]}}}})",
                                                         name, queue, tag));
    Host::Material& material = *m_materials.emplace_back(std::make_unique<Host::Material>(Host::Shader::Find(name)));
    material.Properties().SetVector("color", color);
    return assets.AddCube(name, position, &material)->Owner();
  }

  static glm::ivec3 PixelAt(float x, float y) {
    const auto pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
    return glm::round(pixels[static_cast<int>(64 + y * 32) * 256 + static_cast<int>(128 + x * 32)] * 255.f);
  }

 private:
  std::vector<std::unique_ptr<Host::Material>> m_materials;
};

}  // namespace Testing
