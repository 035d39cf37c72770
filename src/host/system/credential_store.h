#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Host {

/// Where secrets are kept. The default store holds them in memory only.
class CredentialStore {
 public:
  static CredentialStore& Current();
  static void Install(std::unique_ptr<CredentialStore> store);

  virtual ~CredentialStore() = default;
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
  virtual void Write(const std::string& name, std::string secret) = 0;
};

}  // namespace Host
