/*
 * Keeps one surface size for the whole process, with each side raised to at least 1 so that no
 * reader meets an empty surface.
 */
#include "host/system/screen.h"

#include "base/global.h"

namespace Host::Screen {
namespace {

struct Surface {
  glm::ivec2 size{1280, 720};
};

}  // namespace

glm::ivec2 Size() { return Tessaroc::Global<Surface>().size; }
void SetSize(glm::ivec2 size) { Tessaroc::Global<Surface>().size = glm::max(size, 1); }

}  // namespace Host::Screen
