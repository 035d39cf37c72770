/*
 * Holds the one store that the process uses, a map in memory until Install replaces it. Replacing
 * destroys the old store without carrying its secrets over, so a reference taken from Current
 * earlier must not be used afterwards.
 */
#include "host/system/credential_store.h"

#include <map>

#include "base/errors.h"
#include "base/global.h"

namespace Host {
namespace {

class MemoryStore final : public CredentialStore {
 public:
  std::optional<std::string> Read(const std::string& name) const override {
    const auto found = m_secrets.find(name);
    return found == m_secrets.end() ? std::nullopt : std::optional(found->second);
  }
  void Write(const std::string& name, std::string secret) override { m_secrets[name] = std::move(secret); }

 private:
  std::map<std::string, std::string> m_secrets;
};

struct Installed {
  std::unique_ptr<CredentialStore> store = std::make_unique<MemoryStore>();
};

}  // namespace

CredentialStore& CredentialStore::Current() { return *Tessaroc::Global<Installed>().store; }

void CredentialStore::Install(std::unique_ptr<CredentialStore> store) {
  // Current dereferences the pointer unchecked, so null must never get in; the old store stays.
  if (!store) throw Tessaroc::ArgumentNullError("store");
  Tessaroc::Global<Installed>().store = std::move(store);
}

}  // namespace Host
