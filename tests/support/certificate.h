#pragma once

#include "support/folders.h"

namespace Testing {

/// A new self-signed certificate for 127.0.0.1, with its key, as PEM files.
class Certificate {
 public:
  Certificate();

  std::string File() const { return m_folder / "certificate.pem"; }
  std::string KeyFile() const { return m_folder / "key.pem"; }

 private:
  TempFolder m_folder;
};

}  // namespace Testing
