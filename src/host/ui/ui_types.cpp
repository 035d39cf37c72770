/*
 * Registers the UI components as one list and AnimationClip as a data asset; a new type must be
 * added here.
 */
#include "host/ui/ui_types.h"

#include "host/ui/canvas.h"
#include "host/ui/clip_player.h"
#include "host/ui/controls.h"

namespace Host {

void RegisterUiTypes() {
  RegisterComponents<UiRect, Canvas, CanvasScaler, Raycaster, GroupAlpha, Image, Text, Button, Slider, DropDown,
                     UiDispatcher, ClipPlayer>();
  RegisterDataAssets<AnimationClip>();
}

}  // namespace Host
