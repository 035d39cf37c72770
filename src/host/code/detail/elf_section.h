#pragma once

#include <optional>

#include "base/bytes.h"

namespace Host::Detail {

/// The bytes of the section of that name in a 64-bit ELF image, read without loading it. Nothing when the image is no
/// such file, is cut short, or has no such section.
std::optional<Tessaroc::ByteView> FindElfSection(Tessaroc::ByteView image, std::string_view name);

}  // namespace Host::Detail
