#pragma once

#include <string>

#include "base/bytes.h"

namespace Pack {

/// Writes a new private key that only its owner can read, never over another. Returns the public key in Base64.
std::string MakeKeyPair(const std::string& path);

Tessaroc::Bytes ReadPrivateKey(const std::string& path);

}  // namespace Pack
