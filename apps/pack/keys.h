#pragma once

#include <string>

#include "base/bytes.h"

namespace Pack {

/// Writes a new private key that only its owner can read, where nothing is: never over a file, a link, a device or a
/// pipe. Returns the public key in Base64.
std::string MakeKeyPair(const std::string& path);

Tessaroc::Bytes ReadPrivateKey(const std::string& path);

}  // namespace Pack
