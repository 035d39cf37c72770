/*
 * Keeps one file name for the whole process behind a mutex; reading returns a copy made under the
 * lock, which later changes cannot touch.
 */
#include "host/net/trust.h"

#include <mutex>

#include "base/global.h"

namespace Host::Tls {
namespace {

struct Trust {
  std::mutex mutex;
  std::string file;
};

}  // namespace

void TrustCertificates(std::string file) {
  Trust& trust = Tessaroc::Global<Trust>();
  const std::lock_guard lock(trust.mutex);
  trust.file = std::move(file);
}

std::string TrustedCertificates() {
  Trust& trust = Tessaroc::Global<Trust>();
  const std::lock_guard lock(trust.mutex);
  return trust.file;
}

}  // namespace Host::Tls
