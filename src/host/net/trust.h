#pragma once

#include <string>

/// Whom TLS connections believe, beyond the system's authorities. Any thread.
namespace Host::Tls {

/// Connections made from now on also trust the certificates in this PEM file.
void TrustCertificates(std::string file);

/// Empty until a file is named.
std::string TrustedCertificates();

}  // namespace Host::Tls
