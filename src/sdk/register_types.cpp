#include "sdk/register_types.h"

#include "sdk/controller/sdk_controller.h"
#include "shell/register_types.h"

namespace SDK {

void RegisterTypes() {
  Framework::RegisterTypes();
  Host::RegisterComponents<SDKController>();
}

}  // namespace SDK
