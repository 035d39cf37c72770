/*
 * Makes background tasks that check a bundle against the size and SHA-256 in its catalogue entry.
 * Matches does this for both sources, pulling pieces from a file or from an HTTP stream. A
 * download goes to a numbered partial file and is renamed to its digest only after it matches.
 */
#include "host/content/bundle_cache.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/global.h"
#include "base/text.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Host::Detail::BundleCache {
namespace {

using Tessaroc::ByteView;
using Tessaroc::File;
using Tessaroc::Format;
using Tessaroc::IoError;
using Entry = Catalogue::BundleEntry;
using Context = BackgroundTask::Context;
using Lane = BackgroundTask::Lane;

/// Names the files of running downloads, after removing those that a killed process left.
class PartialFiles {
 public:
  // Runs before this object gives out its first path, so it removes no file of a download that it
  // named.
  PartialFiles() {
    Console::Guard([&] { Tessaroc::RemoveFolder(m_folder); });
  }
  std::string NextPath() { return Format("{0}/{1}", m_folder, ++m_count); }

 private:
  std::string m_folder = Folder() + "/partial";
  int64_t m_count = 0;
};

std::string PathOf(const Entry& bundle) { return Folder() + "/" + bundle.sha256; }

/// Whether the pieces that `next` gives, up to an empty one, make the bundle.
template <class NextPiece>
bool Matches(const Entry& bundle, Context& context, NextPiece next) {
  Tessaroc::Crypto::Hasher digest(Tessaroc::Crypto::Hash::Sha256);
  uint64_t size = 0;
  for (ByteView piece = next(); !piece.empty(); piece = next()) {
    // Throws instead of returning false, because Obtain takes false to mean a bad cached file,
    // which it removes and downloads again.
    if (context.stop.stop_requested()) throw IoError("cancelled");
    size += piece.size();
    // Ends an oversized body early: with a size of 1000, pieces of 600 and 500 bytes stop at 1100,
    // whatever would follow.
    if (size > bundle.size) return false;
    digest.Add(piece);
    context.bytesDone = size;
  }
  return size == bundle.size && Tessaroc::ToHex(digest.Finish()) == bundle.sha256;
}

bool FileMatches(const Entry& bundle, const std::string& path, Context& context) {
  File file(path, File::Mode::Read);
  Tessaroc::Bytes buffer(256 * 1024);
  return Matches(bundle, context, [&] { return ByteView(buffer).first(file.Read(buffer)); });
}

// There is no fsync: a file that a power cut tore is noticed when it is next obtained, and fetched again.
void Download(const Entry& bundle, const Http::Request& request, const std::string& partialPath, Context& context) {
  Http::Stream stream(request, context.stop.get_token());
  Tessaroc::MakeFolders(Tessaroc::FolderOf(partialPath));
  try {
    File file(partialPath, File::Mode::Truncate);
    // Each piece is written and then hashed, so one pass over the stream both stores and checks
    // it.
    const bool sound = Matches(bundle, context, [&] {
      const ByteView piece = stream.Read();
      file.Write(piece);
      return piece;
    });
    if (!sound) throw IoError(Format("{0} does not match the catalogue", request.url));
    file.Close();
    Tessaroc::RenameFile(partialPath, context.output);
  } catch (const IoError&) {
    Tessaroc::RemoveFile(partialPath);
    throw;
  }
}

}  // namespace

std::string Folder() { return Package::PersistentFolder() + "/Stowables"; }

bool Holds(const Entry& bundle) { return Tessaroc::FileSize(PathOf(bundle)) == bundle.size; }

std::unique_ptr<BackgroundTask> Obtain(const Entry& bundle, Http::Request request) {
  request.largestBody = bundle.size;
  const bool cached = Holds(bundle);
  const std::string partialPath = Tessaroc::Global<PartialFiles>().NextPath();
  // The work copies all it uses, since it may outlive the task and the caller. The lane and the
  // partial path are settled before it starts, so a cached file that fails its check is downloaded
  // in the disk lane.
  return std::make_unique<BackgroundTask>(cached ? Lane::Disk : Lane::Network, [=](Context& context) {
    context.output = PathOf(bundle);
    if (cached && FileMatches(bundle, context.output, context)) return;
    if (cached) Tessaroc::RemoveFile(context.output);
    Download(bundle, request, partialPath, context);
  });
}

std::unique_ptr<BackgroundTask> Verify(const Entry& bundle, std::string path) {
  return std::make_unique<BackgroundTask>(Lane::Disk, [=](Context& context) {
    if (!FileMatches(bundle, path, context)) throw IoError(Format("{0} does not match the catalogue", path));
    context.output = path;
  });
}

}  // namespace Host::Detail::BundleCache
