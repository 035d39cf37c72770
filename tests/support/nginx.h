#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/certificate.h"
#include "support/folders.h"
#include "support/process.h"

namespace Testing {

/// A real nginx on loopback that serves one folder, with ranges and kept-alive connections.
class Nginx {
 public:
  struct Options {
    std::string root;        ///< A new, empty folder unless given.
    int bytesPerSecond = 0;  ///< For each request; 0 is no limit.
    bool tls = false;        ///< With a self-signed certificate for 127.0.0.1.
    std::string directives;  ///< More lines for the server block.
  };

  struct Access {
    std::string method;
    std::string path;  ///< As it was sent, with the query.
    int status;
    std::string range;  ///< Empty without one.
    int connection;     ///< The same for requests that shared one.
  };

  Nginx() : Nginx(Options()) {}
  explicit Nginx(Options options);

  const std::string& Root() const { return m_options.root; }
  void Put(std::string_view name, std::string_view content) const;

  /// With a `path` that begins with a slash, or is empty.
  std::string Url(std::string_view path = {}) const;

  /// For Host::Tls::TrustCertificates.
  std::string CertificateFile() const { return m_certificate.value().File(); }

  /// The requests that were answered since the last call.
  std::vector<Access> TakeLog();

 private:
  std::string Configuration() const;
  bool TryStart();
  void AwaitPendingWork() const;

  Options m_options;
  TempFolder m_folder;
  std::optional<Certificate> m_certificate;
  int m_port = 0;
  int m_controlPort = 0;
  size_t m_logTaken = 0;
  std::optional<Process> m_process;
};

}  // namespace Testing
