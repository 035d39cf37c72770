#pragma once

#include <string>

#include "backends/gles/gles_device.h"
#include "host/app/application.h"

namespace Host::Window {

/// Whether the environment names a display to open a window on.
bool DisplayExists();

/// Opens a window of the screen's size, and returns its context for Gles::CreateDevice. After each frame it passes on
/// the pointer, the keys (Escape is the back key), focus, size and the request to close. Throws UnavailableError.
std::unique_ptr<Gles::Context> Open(Application& application, const std::string& title);

}  // namespace Host::Window
