/*
 * Makes pooled copies of manifest entries, turns their names into address and disk forms, and adds
 * up and prints sizes.
 */
#include "resources/file_desc.h"

#include "base/format.h"
#include "base/text.h"
#include "resources/common_const.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

FileDescPtr FileDesc::Clone() const {
  FileDescPtr copy = VersionManifestParser::Pools().Obtain();
  CopyTo(*copy);
  return copy;
}

std::string FileDesc::GetRNUTF8() const { return ReplaceAll(RN, "#", CommonConst::WellNumUtf8); }

std::string FileDesc::GetLocalFileName(std::string& ext) const {
  const size_t dot = N.rfind('.');
  ext = dot == N.npos ? "" : N.substr(dot + 1);
  // Without a dot, min turns npos into the end of the name: with the MD5 "9f", "a.b.ab" gives
  // "a.b_9f.ab" and "main" gives "main_9f".
  return std::string(N).insert(std::min(dot, N.size()), "_" + H);
}

uint64_t TotalSizeOf(const FileDescList& files) {
  uint64_t total = 0;
  for (const FileDescPtr& file : files) total += file->S;
  return total;
}

std::string SizeText(double bytes) {
  constexpr const char* kSizeName[] = {"B", "KB", "MB", "GB", "TB"};
  size_t unit = 0;
  // Exactly 1024 stays "1024.00B", as just a larger value moves up a unit; 1536 gives "1.50KB".
  for (; bytes > 1024 && unit + 1 < std::size(kSizeName); ++unit) bytes /= 1024;
  return Format("{0:.2f}{1}", bytes, kSizeName[unit]);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
