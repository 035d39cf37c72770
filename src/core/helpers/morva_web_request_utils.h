#pragma once

#include <string>

#include "base/crypto.h"
#include "host/net/http.h"

/// Despite their names, both of these validate certificates.
namespace Framework::Utils::MorvaWebRequestUtils {

/// A plain GET. The caller sets its time-outs and sends it.
inline Host::Http::Request GetMorvaWebRequestNoSafe(std::string url) { return {.url = std::move(url)}; }

class BypassCertificate {
 public:
  /// Whether the system trusts this certificate, given as DER with any intermediates after it, for that host.
  bool ValidateCertificate(Tessaroc::ByteView certificateData, const std::string& host) const {
    return Tessaroc::Crypto::IsTrustedCertificate(certificateData, host);
  }
};

}  // namespace Framework::Utils::MorvaWebRequestUtils
