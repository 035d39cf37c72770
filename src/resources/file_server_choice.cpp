/*
 * Remembers, under one lock, which server origins have been given up on, and decides from that
 * which of two servers comes first. GiveUp files an origin with its cause, and
 * AsksObjectStorageFirst looks both origins up. Clear forgets them all.
 */
#include "resources/file_server_choice.h"

#include "base/global.h"
#include "core/logging/logger.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"FileServerChoice"> kLog;

FileServerChoice& FileServerChoice::Instance() { return Global<FileServerChoice>(); }

void FileServerChoice::Clear() {
  const std::lock_guard lock(m_mutex);
  m_givenUp.clear();
}

void FileServerChoice::GiveUp(std::string_view url, std::string cause) {
  const std::lock_guard lock(m_mutex);
  // try_emplace keeps the first cause and the warned flag when an origin is given up on again.
  m_givenUp.try_emplace(std::string(OriginOf(url)), GivenUp{std::move(cause)});
}

bool FileServerChoice::AsksObjectStorageFirst(std::string_view cdnUrl, std::string_view ossUrl) {
  const std::string_view cdn = OriginOf(cdnUrl);
  const std::string_view oss = OriginOf(ossUrl);
  const std::lock_guard lock(m_mutex);
  const auto givenUp = m_givenUp.find(cdn);
  // Two addresses on one origin also end here, since the entry found for the CDN then matches the
  // storage.
  if (oss.empty() || givenUp == m_givenUp.end() || m_givenUp.contains(oss)) return false;
  if (!std::exchange(givenUp->second.warned, true)) {
    kLog->WarnFormat("The CDN {0} has been given up on ({1}): the rest of the run asks the object storage {2} first.",
                     cdn, givenUp->second.cause, oss);
  }
  return true;
}

std::string_view FileServerChoice::OriginOf(std::string_view url) {
  const size_t scheme = url.find("://");
  const size_t authority = scheme == url.npos ? 0 : scheme + 3;
  // The search starts after "://", so that the scheme's own slashes do not end the origin.
  return url.substr(0, url.find_first_of("/?#", authority));
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
