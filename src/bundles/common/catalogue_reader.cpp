/*
 * Reads the resource manifests, then the data manifests, then the file list, and hands the parsed
 * catalogue to its client. Each manifest round loads the stored copy directly and the built-in one
 * through m_request, whose callback starts the next phase. The phase picks the file name, the
 * field to fill and the error code, so it has to be set before any of them is used. Every path
 * ends in the client's done or failed.
 */
#include "bundles/common/catalogue_reader.h"

#include "base/file.h"
#include "bundles/common/ab_help.h"
#include "resources/assets_file_system.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AssetBundleManager::Runtime {

using namespace AppUpdaterLib::Runtime;

void CatalogueReader::Start(Client client) {
  m_request.Clear();
  m_client = std::move(client);
  ReadManifests(Phase::ResManifest);
}

std::string CatalogueReader::ManifestName() const {
  return m_phase == Phase::ResManifest ? AssetsFileSystem::MorvaResManifestName()
                                       : AssetsFileSystem::AppDataResManifestName;
}

void CatalogueReader::ReadManifests(Phase phase) {
  // Set first, because ManifestName and the error text in Attempt depend on it.
  m_phase = phase;
  const bool tables = m_phase == Phase::DataManifest;
  const auto readLocal = [&] {
    (tables ? m_manifests.LocalDataManifest : m_manifests.LocalResManifest) =
        VersionManifestParser::LoadLocal(ManifestName());
  };
  // A broken stored copy is reported with the built-in copy's answer, so that the owner hears of it only in Update.
  m_localBroken = !Attempt(readLocal);
  m_request.Load(AssetsFileSystem::GetStreamingAssetsPath(ManifestName()),
                 {this, &CatalogueReader::OnReadBuiltinManifest});
}

void CatalogueReader::OnReadBuiltinManifest(const Answer& bytes) {
  // The stored copy's failure is acted on only here, so one bad copy of either kind is enough to
  // stop the reading.
  if (m_localBroken || !bytes || bytes->empty()) return Fail();
  const bool tables = m_phase == Phase::DataManifest;
  const auto parse = [&] {
    (tables ? m_manifests.BuiltInDataManifest : m_manifests.BuiltInResManifest) =
        VersionManifestParser::Parse(AsText(*bytes));
  };
  if (!Attempt(parse)) return Fail();
  // The first round leads to the second, and the second to the file list.
  tables ? ReadFileList() : ReadManifests(Phase::DataManifest);
}

void CatalogueReader::ReadFileList() {
  m_phase = Phase::FileList;
  Answer updated;
  const auto readUpdated = [&] {
    // The exchange hands over all four manifests and leaves empty ones behind for a later Start.
    // It must come before UpdatedPathOf, which is asked where the updated file list lies.
    UpdateResMapParser::ReadUpdateResMap(std::exchange(m_manifests, {}));
    const std::string path = UpdateResMapParser::UpdatedPathOf(AssetsFileSystem::MorvaABFileName);
    if (!FileExists(path)) return;
    m_client.log->InfoFormat("Load file list path:{0}", path);
    updated = ReadFile(path);
  };
  if (!Attempt(readUpdated)) return Fail();
  // An updated list that was read but does not parse fails the whole run. The built-in list is
  // used only when there was none to read, not as a second try.
  if (updated) return OnReadFileList(updated);

  const std::string path = AssetsFileSystem::GetStreamingAssetsPath(AssetsFileSystem::MorvaABFileName);
  m_client.log->InfoFormat("{0}{1}", m_client.builtInLine, path);
  m_request.Load(path, {this, &CatalogueReader::OnReadFileList});
}

void CatalogueReader::OnReadFileList(const Answer& bytes) {
  if (!bytes || bytes->empty()) return Fail();
  const auto parse = [&] {
    const auto catalogue = std::make_shared<const ResManifest>(ResManifest::Parse(AsText(*bytes)));
    // The client takes the catalogue before it becomes the shared one, so if take throws an Error,
    // AbConfig keeps its earlier value.
    m_client.take(catalogue);
    AbHelp::AbConfig() = catalogue;
  };
  // Called outside Attempt, so that an error thrown by done is not mistaken for an unreadable
  // list.
  Attempt(parse) ? m_client.done() : Fail();
}

// Turns an Error into a log line and false. Other exception types pass through to the caller.
bool CatalogueReader::Attempt(const Action& read) {
  try {
    read();
    return true;
  } catch (const Error& error) {
    m_client.log->ErrorFormat("Cannot read {0} : {1}",
                              m_phase == Phase::FileList ? AssetsFileSystem::MorvaABFileName : ManifestName(), error);
  }
  return false;
}

void CatalogueReader::Fail() {
  using enum ResourceLoadInitError;
  m_client.failed(m_phase == Phase::ResManifest    ? LoadResManifestFailure
                  : m_phase == Phase::DataManifest ? LoadDataManifestFailure
                                                   : LoadFileListFailure);
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
