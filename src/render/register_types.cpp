#include "render/register_types.h"

#include "render/data/camera_data.h"

namespace Tessaroc::Rendering {

void RegisterTypes() { Host::RegisterComponents<KeshAdditionalCameraData>(); }

}  // namespace Tessaroc::Rendering
