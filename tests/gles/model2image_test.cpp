/*
 * Photographs the children of a scene object through the art component and reads the written files
 * back to check orientation, transparency and isolation. The test builds the children, steps
 * enough frames for the pictures to be written, then decodes one per child and samples places that
 * would differ if it were flipped or showed a sibling.
 */
#include <gmock/gmock.h>
#include <stb_image.h>

#include "art/model2image.h"
#include "base/file.h"
#include "pipeline_pixels.h"

namespace Testing {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<glm::u8vec4> pixels;  // From the top row down.

  // Asking stb for 4 channels gives four bytes a texel whatever the file holds, which the cast to
  // u8vec4 relies on; `channels` receives the file's own count. The texels are copied before the
  // buffer is freed.
  explicit Picture(const std::string& path) {
    const Tessaroc::Bytes png = Tessaroc::ReadFile(path);
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!data) throw Tessaroc::Error("not a picture: " + path);
    const auto* texels = reinterpret_cast<const glm::u8vec4*>(data);
    pixels.assign(texels, texels + width * height);
    stbi_image_free(data);
  }

  glm::u8vec4 At(int x, int y) const { return pixels[y * width + x]; }
};

TEST_F(PipelinePixels, EachChildIsWrittenUprightOverATransparentBackground) {
  camera->background = Color(0);
  CameraData().NeedAlphaChannel = true;
  const auto studio = Host::SceneObject::Create("Studio");
  studio->SetPosition({0, 0, 5});
  // A red cube above the middle, and a green one to its right, each a child's own.
  for (const auto& [name, offset, color] : {std::tuple("High", Host::Vec3(0, 1, 0), Color(1, 0, 0, 1)),
                                            std::tuple("Right", Host::Vec3(1, 0, 0), Color(0, 1, 0, 1))}) {
    const auto child = Host::SceneObject::Create(name);
    child->SetParent(studio, Host::Keep::LocalPlace);
    child->SetLocalPosition({3, 3, 0});  // Put back in the middle for the photograph.
    Host::SceneObject& cube = AddSquare("KeshForward", 2000, {}, color);
    cube.SetParent(child, Host::Keep::LocalPlace);
    cube.SetLocalPosition(offset);
  }
  const auto tool = studio->AddComponent<Art::Model2Image>();
  tool->_resWidth = tool->_resHeight = 64;  // 16 pixels a unit.
  app.StepFrames(30);

  const Picture high(Art::Model2Image::GetImageFileName("High"));
  ASSERT_EQ(glm::ivec2(high.width, high.height), glm::ivec2(64));
  // One unit above the middle is 16 rows up, so row 32 - 16 = 16; in a picture written upside down
  // the red would be at row 48 instead.
  EXPECT_EQ(high.At(32, 16), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(high.At(32, 48), glm::u8vec4(0));
  const Picture right(Art::Model2Image::GetImageFileName("Right"));
  EXPECT_EQ(right.At(48, 32), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(right.At(16, 32), glm::u8vec4(0));
  EXPECT_EQ(right.At(32, 16), glm::u8vec4(0));  // The first child is hidden again.
}

}  // namespace
}  // namespace Testing
