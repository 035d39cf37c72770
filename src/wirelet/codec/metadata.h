#pragma once

#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

struct PackageName {
  /// The installed application's identifier.
  static const std::string& Value();
};

/// The reply metadata in which any service may announce a newer resource patch.
namespace VmsMetaKey {
inline constexpr std::string_view AppVersion = "appversion";
inline constexpr std::string_view Channel = "channel";
inline constexpr std::string_view ResVersion = "resversion";
inline constexpr std::string_view ResMd5 = "resmd5";
inline constexpr std::string_view ResExt = "resext";
inline constexpr std::string_view ResRemoteAddr = "resremoteaddr";
inline constexpr std::string_view ResCdnAddr = "rescdnaddr";
inline constexpr std::string_view DataVersion = "dataversion";
inline constexpr std::string_view DataRemoteAddr = "dataremoteaddr";
inline constexpr std::string_view DataCdnAddr = "datacdnaddr";
inline constexpr std::string_view DataExt = "dataext";
}  // namespace VmsMetaKey

/// What a gate reads from a handshake's metadata or a request's headers.
namespace GateKey {
inline constexpr std::string_view kClientVersion = "x-gate-client-ver";
inline constexpr std::string_view kChannel = "x-gate-channel";
inline constexpr std::string_view kEntryVersion = "x-gate-entry-version";
inline constexpr std::string_view kStickinessCookie = "x-gate-stickiness-cookie";
}  // namespace GateKey

/// The pairs by which a request tells who is asking. An empty language or client id is left out.
TextMap MakeVmsMetadata(const std::string& version, const std::string& channel, const std::string& language = {},
                        const std::string& clientId = {});

/// Empty for a missing key.
std::string ValueOrEmpty(const TextMap& map, std::string_view key);

}  // namespace WireletHelper
