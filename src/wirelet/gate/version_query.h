#pragma once

#include <memory>

#include "core/logging/logger.h"
#include "updater/records/app_updater_requester.h"
#include "wirelet/codec/protocol_types.h"
#include "wirelet/http/gate_error.h"

namespace msg {
class EntryPointResponse;
class GetResourceVersionResponse;
}  // namespace msg

namespace WireletHelper::AppUpdaterRequester {

using Tessaroc::AppUpdaterLib::Runtime::FileServerType;
using Tessaroc::AppUpdaterLib::Runtime::GetVersionResponseInfo;
using Tessaroc::AppUpdaterLib::Runtime::IAppUpdaterRequester;
using Tessaroc::AppUpdaterLib::Runtime::WendrilConfig;

enum class APP_UPDATE_ERROR_CODE { FORCE_UPDATE = 14, MAINTENANCE = 15 };

/// One question to the version service, whatever carries it: the addresses to try, the request, and the reading of
/// replies.
class VersionQuery {
 public:
  /// Nothing stands for a failure.
  using Answer = std::optional<GetVersionResponseInfo>;

  VersionQuery(const WendrilConfig::Server& server, std::string appVersion, std::string wendrilId, std::string channel,
               FileServerType fromTo, Tessaroc::ILogger* logger);

  // The updater's hints.
  static bool IsLegacy();
  static bool IsFromGate();

  bool HasNextUrl() const { return m_nextUrl < m_urls.size(); }
  const std::string& NextUrl() { return m_url = m_urls.at(m_nextUrl++); }
  const std::string& Url() const { return m_url; }

  /// Makes `url` the only one left. False, after an error line, when the servers have been passing us on for too long.
  bool Redirect(std::string url);

  std::unique_ptr<Message> Request() const;
  TextMap RequestMetadata() const;

  // Each gives nothing, after an error line, for a reply that lacks something. The first names a missing resource
  // detail as its caller spells it.
  Answer Read(const msg::GetResourceVersionResponse& reply, std::string_view resourceDetailName) const;
  Answer Read(const msg::EntryPointResponse& reply, std::string url) const;
  Answer ReadLegacyError(const netutils::ErrorResponse& reply) const;

  /// Nothing unless it is a maintenance or a forced update.
  static Answer ReadRefusal(const GateHttpErrorBody& refusal);

  const std::string appVersion;
  const std::string wendrilId;
  const std::string channel;

 private:
  Answer Invalid(std::string_view line) const;

  const FileServerType m_fromTo;
  Tessaroc::ILogger& m_log;
  std::vector<std::string> m_urls;
  size_t m_nextUrl = 0;
  std::string m_url;
  int m_redirects = 0;
};

/// `text` without `ending`, when it has that.
std::string Without(std::string_view ending, std::string_view text);

}  // namespace WireletHelper::AppUpdaterRequester
