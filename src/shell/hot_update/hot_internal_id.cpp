#include "shell/hot_update/hot_internal_id.h"

#include "base/text.h"
#include "core/helpers/utils_platform.h"
#include "core/logging/xlog.h"
#include "host/net/http.h"
#include "host/system/package.h"
#include "shell/hot_update/cdn_selector.h"
#include "shell/hot_update/hot_helper.h"

namespace Framework::Resource::HotUpdate {
namespace {

using Debug::XLog;
using Tessaroc::Format;
using Tessaroc::ReplaceAll;

constexpr std::string_view kCatalogueName = "catalog";

/// The folder of its hash id, on the chosen host.
std::string OwnAddressOf(const Host::Catalogue& catalogue) {
  const std::string& hashId = catalogue.HashId();
  return CdnSelector::OnChosenHost(hashId.substr(0, std::min(hashId.rfind('/'), hashId.size())));
}

/// `id` with the version's catalogue folder before its file, when that file is a catalogue's, as "catalog.hash" or
/// "catalog_1.hash": only the file's own name counts, so a host or a folder whose name begins so stays as it is.
std::string InCatalogueFolder(std::string id, std::string_view version) {
  const size_t scheme = id.find("://");
  const size_t slash = id.rfind('/', id.find('?'));
  if (scheme == id.npos || slash == id.npos || slash < scheme + 3) return id;
  if (id.compare(slash + 1, kCatalogueName.size(), kCatalogueName) != 0) return id;
  return id.insert(slash, Format("/{0}/Catalog", version));
}

}  // namespace

Host::Routine HotInternalId::OnExecute() {
  m_hotContext.Info("HotInternalId", "Start");
  const std::string address = Format("{0}{1}/{2}/{2}.json", Utils::UtilsPlatform::WWWProtoHead,
                                     Host::Package::BuiltInFolder(), HotHelper::Caching);
  XLog::Info(address);
  HotHelper::SetContentTimeout(180);

  Host::Http::Transfer transfer({.url = address});
  co_await Host::Finished(&transfer);
  std::string error = transfer.Result().error;
  if (error.empty()) {
    const std::string_view body = Tessaroc::AsText(transfer.Result().body);
    m_hotContext.Info("BundleCache:", body);
    try {
      m_bundleCacheList = HotHelper::Serialization<std::string>::FromJson(body, address).ToList();
    } catch (const Tessaroc::FormatError& malformed) {
      error = malformed.what();
    }
  }
  if (!error.empty()) co_return Fail(address + " requset fair", error, HotUpdateErrorType::LocalBundleCacheFair);

  SetCustomAddress();
  Host::Stowables::SetInternalIdTransform([this, keep = shared_from_this()](const Host::Stowables::Location& location) {
    return Stowables_InternalIdTransformFunc(location);
  });
  m_hotContext.Info("HotInternalId", "End");
  co_await Succeed();
}

std::string HotInternalId::SetAssetUrl() {
  m_hotContext._assettUrl = Format("{0}/{1}/Bundle", m_hotContext._addressableURL, m_hotContext._remoteVersion);
  XLog::Info("AssetUrl:" + m_hotContext._assettUrl);
  return m_hotContext._assettUrl;
}

void HotInternalId::SetCustomAddress() {
  m_assetUrl = SetAssetUrl();
  m_addressableUrl = m_hotContext._addressableURL;
  m_remoteVersion = m_hotContext.GetRemoteResVersion();
}

std::string HotInternalId::Stowables_InternalIdTransformFunc(const Host::Stowables::Location& location) const {
  const std::string& key = location.primaryKey;
  if (location.isBundle && std::ranges::find(m_bundleCacheList, key) != m_bundleCacheList.end()) {
    return Format("{0}/{1}/{2}", Host::Stowables::RuntimeFolder(), HotHelper::Caching,
                  key.substr(key.find_last_of("/\\") + 1));
  }
  if (!location.internalId.starts_with("http")) return location.internalId;

  const std::string id = CdnSelector::OnChosenHost(location.internalId);
  if (location.isBundle) {
    const std::string versioned = ReplaceAll(id, BundleRoot(), m_assetUrl);
    XLog::Info(Format("[hotupdate] trans: bundle {0} {1} {2} {3}", key, location.internalId, location.dependencyHash,
                      versioned));
    return versioned;
  }
  if (!Tessaroc::Contains(id, ".hash")) return id;
  return HotUpdateUtils::WrapUrlWithTimePostfix(InCatalogueFolder(id, m_remoteVersion));
}

// The package's catalogue is the one catalogue that may be of another address: it is set aside, but still serves the
// content that the package brought, whose other bundles lie in the same version's folder as those of this address.
std::string HotInternalId::BundleRoot() const {
  const Host::Stowables::CataloguePtr catalogue = Host::Stowables::CurrentCatalogue();
  return catalogue ? OwnAddressOf(*catalogue) : m_addressableUrl;
}

std::optional<std::string> HotInternalId::WrongAddressOf(const Host::Catalogue& catalogue,
                                                         const std::string& addressableUrl) {
  const std::string own = OwnAddressOf(catalogue);
  if (own == addressableUrl) return std::nullopt;
  return Format("the catalogue's address {0} is not the CDN address {1}", own, addressableUrl);
}

}  // namespace Framework::Resource::HotUpdate
