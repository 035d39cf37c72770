#pragma once

#include <string>

/// Saves what the screen shows, opaque, as a PNG file.
void SavePicture(const std::string& path);
