/*
 * Holds what the HTTP and stream requesters share: the addresses still to be asked, the request
 * and metadata to send, and the reading of replies into an Answer. Two updater hints choose
 * between the legacy service, the newer one and the gate, and with that the message type and its
 * fields. An empty Answer means that the reply gave no usable result; what follows from that is up
 * to the requester. A query serves one ReqGetVersion, redirects included.
 */
#include "wirelet/gate/version_query.h"

#include "base/utf8.h"
#include "msg/entry_point.pb.h"
#include "msg/vms.pb.h"
#include "netutils/common.pb.h"
#include "updater/app_updater_manager.h"
#include "wirelet/codec/message_parser.h"
#include "wirelet/codec/metadata.h"

namespace WireletHelper::AppUpdaterRequester {
namespace {

using namespace Tessaroc::AppUpdaterLib::Runtime;

// Per query, as the count starts anew with each VersionQuery; it stops servers that send the
// client round in circles.
constexpr int kMostRedirects = 20;
constexpr const char* kLanguage = "en";

// Looked up at each call and not stored, so a query follows the hint's present value.
bool IsOn(AppUpdaterHintName hint) { return AppUpdaterManager::GetAppUpdaterHint(hint) == AppUpdaterBool::TRUE; }

}  // namespace

// Removes the ending at most once: "/" turns "a//" into "a/". A text that does not end so comes
// back unchanged.
std::string Without(std::string_view ending, std::string_view text) {
  return std::string(text.ends_with(ending) ? text.substr(0, text.size() - ending.size()) : text);
}

VersionQuery::VersionQuery(const WendrilConfig::Server& server, std::string version, std::string id,
                           std::string channelName, FileServerType fromTo, Tessaroc::ILogger* logger)
    : appVersion(std::move(version)),
      wendrilId(std::move(id)),
      channel(std::move(channelName)),
      m_fromTo(fromTo),
      m_log(Tessaroc::OrSilent(logger)),
      m_urls(server.FallbackUrlList) {
  // The server's own address goes ahead of its fallbacks, so the list has at least one entry from
  // the start.
  m_urls.insert(m_urls.begin(), server.Url);
  // Reads the members, since the text parameters have been moved from by now.
  m_log.DebugFormat("[appVersion : {0}] [wendrilId : {1}] [channel : {2}] [fromTo : {3}] .", appVersion, wendrilId,
                    channel, fromTo);
}

bool VersionQuery::IsLegacy() { return IsOn(AppUpdaterHintName::ENABLE_LEGACY_VERSION_SYSTEM); }
// The gate hint counts only while the legacy system is off, so the two modes exclude each other.
bool VersionQuery::IsFromGate() { return !IsLegacy() && IsOn(AppUpdaterHintName::GET_VERSION_FROM_GATE); }

bool VersionQuery::Redirect(std::string url) {
  // The target takes the place of all addresses, the unasked fallbacks included, and the index
  // goes back to it.
  m_urls = {std::move(url)};
  m_nextUrl = 0;
  // The 20th redirect is still followed and the 21st refused. The list has been replaced by then,
  // which is why the log can name the refused target.
  if (++m_redirects <= kMostRedirects) return true;
  m_log.ErrorFormat("more than {0} redirects, the last to {1}", kMostRedirects, m_urls.front());
  return false;
}

std::unique_ptr<Message> VersionQuery::Request() const {
  if (IsLegacy()) {
    auto request = std::make_unique<msg::EntryPointRequest>();
    request->set_appversion(appVersion);
    request->set_wendrilid(wendrilId);
    // Whatever is not OSS is asked for as CDN.
    request->set_from(m_fromTo == FileServerType::OSS ? msg::OSS : msg::CDN);
    return request;
  }
  auto request = std::make_unique<msg::GetResourceVersionRequest>();
  request->set_appversion(appVersion);
  request->set_channel(channel);
  request->set_pkgname(PackageName::Value());
  // A gate gets the version, channel and package name only; the id, language and client id are for
  // the service asked directly.
  if (IsFromGate()) return request;
  request->set_wendrilid(wendrilId);
  request->set_language(kLanguage);
  request->set_clientid(AppUpdaterManager::ClientUniqueId());
  return request;
}

TextMap VersionQuery::RequestMetadata() const {
  if (!IsLegacy()) return MakeVmsMetadata(appVersion, channel);
  const std::string clientId = AppUpdaterManager::ClientUniqueId();
  if (!clientId.empty()) m_log.DebugFormat("clientUniqueId : {0}", clientId);
  // The legacy service also gets the language and the client id, here in the metadata because its
  // request has no fields set for them. An empty client id is passed on too; it is merely not
  // logged.
  TextMap metadata = MakeVmsMetadata(appVersion, channel, kLanguage, clientId);
  // Taken out again because MakeVmsMetadata serves both systems, and the legacy one is sent no
  // package name.
  metadata.Remove("PkgName");
  return metadata;
}

// Lets a check log its reason and return the empty answer in one statement.
VersionQuery::Answer VersionQuery::Invalid(std::string_view line) const {
  m_log.Error(line);
  return std::nullopt;
}

VersionQuery::Answer VersionQuery::Read(const msg::GetResourceVersionResponse& reply,
                                        std::string_view resourceDetailName) const {
  const auto lacks = [this](std::string_view what) {
    return Invalid(Tessaroc::Format("{0} that from GetResourceVersionResponse is null!", what));
  };
  // Taken before the presence checks, which is well defined: protobuf returns a default instance
  // for a message field that is not set.
  const msg::ResourceVersionInfo& resources = reply.resourcedetail();
  const msg::DataVersionInfo& data = reply.datadetail();
  if (!reply.has_resourcedetail()) return lacks(resourceDetailName);
  if (!reply.has_datadetail()) return lacks("the dataDetail");
  // Only the resource md5 and version must have a value; the data fields are passed on even if
  // empty.
  if (resources.md5().empty()) return lacks("the resource md5");
  if (resources.version().empty()) return lacks("the resource version");
  // Mind the names: ResVersion takes the md5, while the version goes to ResVersionNum.
  return GetVersionResponseInfo{.url = m_url,
                                .update_detail = ResUpdateDetail{.DataManifestCDNAddress = data.cdnaddr(),
                                                                 .DataManifestOSSAddress = data.remoteaddr(),
                                                                 .DataVersion = data.version(),
                                                                 .DataExt = data.ext(),
                                                                 .ResManifestCDNAddress = resources.cdnaddr(),
                                                                 .ResManifestOSSAddress = resources.remoteaddr(),
                                                                 .ResVersionNum = resources.version(),
                                                                 .ResVersion = resources.md5(),
                                                                 .Ext = resources.ext(),
                                                                 .ResChannel = resources.channel()}};
}

// The url is the caller's to choose, as the HTTP requester reports it with "wendril" appended and
// the stream requester without.
VersionQuery::Answer VersionQuery::Read(const msg::EntryPointResponse& reply, std::string url) const {
  m_log.DebugFormat("forceUpdate : {0}", reply.forceupdate());
  m_log.DebugFormat("wendrilId : {0}", reply.wendrilid());
  m_log.DebugFormat("maintenance : {0}", reply.maintenance());
  const msg::VersionDetail& detail = reply.resourcedetail();
  if (reply.wendrilid().empty()) return Invalid("The WendrilId that from entryPointResponse is null or empty!");
  if (!reply.has_resourcedetail()) return Invalid("The resourceDeetail that from entryPointResponse is null!");
  if (!detail.has_androidversion())
    return Invalid("The AndroidVersion that from entryPointResponse.ResourceDetail is null!");

  m_log.DebugFormat("DataVersion : {0}", detail.dataversion());
  m_log.DebugFormat("AndroidVersion : {0}", MessageText(detail.androidversion()));
  // Both flags are copied as they came, so they may be set together. The manifest addresses stay
  // empty, as this reply is read for versions only.
  return GetVersionResponseInfo{.url = std::move(url),
                                .wendrilId = reply.wendrilid(),
                                .maintenance = reply.maintenance(),
                                .forceUpdate = reply.forceupdate(),
                                .update_detail = ResUpdateDetail{.DataVersion = detail.dataversion(),
                                                                 .ResVersionNum = detail.androidversion().version(),
                                                                 .ResVersion = detail.androidversion().md5()}};
}

VersionQuery::Answer VersionQuery::ReadLegacyError(const netutils::ErrorResponse& reply) const {
  const APP_UPDATE_ERROR_CODE code{reply.code()};
  const bool forced = code == APP_UPDATE_ERROR_CODE::FORCE_UPDATE;
  if (!forced && code != APP_UPDATE_ERROR_CODE::MAINTENANCE) return std::nullopt;
  // The id arrives as raw bytes in the data field, so it is checked before it becomes text.
  if (!Tessaroc::Utf8::IsValid(reply.data())) return Invalid("The WendrilId that from ErrorResponse is not UTF-8!");
  // maintenance can be the plain opposite of forced because other codes have returned above.
  return GetVersionResponseInfo{.wendrilId = reply.data(), .maintenance = !forced, .forceUpdate = forced};
}

// Goes by the exact word in Err. For another word the answer is empty, which sends the HTTP
// requester to its next address but fails the stream requester's query.
VersionQuery::Answer VersionQuery::ReadRefusal(const GateHttpErrorBody& refusal) {
  if (refusal.Err == "Maintenance") {
    const WendrilConfig::MaintenanceInfo info{.IsOpen = true, .UrlPattern = refusal.maintenance_url_pattern};
    return GetVersionResponseInfo{.maintenance = true, .maintenanceInfo = info};
  }
  if (refusal.Err != "ForceUpdate") return std::nullopt;
  const WendrilConfig::UpdateDataInfo info{.Versoin = refusal.version,
                                           .PackageUrl = refusal.url_package,
                                           .AppStoreUrl = refusal.url_store,
                                           .DescUrl = refusal.url_desc,
                                           .TitleDesc = refusal.title_desc};
  return GetVersionResponseInfo{.forceUpdate = true, .update_info = info};
}

}  // namespace WireletHelper::AppUpdaterRequester
