#pragma once

#include "host/gfx/device.h"

namespace Host::Gles {

/// Has fragment outputs reach only those of the bound colour attachments that have a bit in `mask`.
void SelectOutputs(int colorCount, uint8_t mask);

/// Sets all fixed-function state of a draw.
void ApplyRasterState(const DrawCall& call);

}  // namespace Host::Gles
