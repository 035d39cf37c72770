#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessaroc::AppUpdaterLib::Runtime {

struct FileDesc;

/// An entry may sit in several manifests and lists at once. Other threads get copies.
using FileDescPtr = std::shared_ptr<FileDesc>;
using FileDescList = std::vector<FileDescPtr>;

/// One entry of a manifest.
struct FileDesc {
  std::string N;   ///< The resource's name.
  int32_t S = 0;   ///< Its size in bytes.
  std::string H;   ///< Its MD5.
  std::string RN;  ///< "path#size#md5", which is also its name on the file servers.

  void CopyTo(FileDesc& other) const { other = *this; }

  /// From the pool of entries.
  FileDescPtr Clone() const;

  /// RN as it goes into an address.
  std::string GetRNUTF8() const;

  /// N with the MD5 before its last dot: "ui/main_<md5>.ab". `ext` gets what follows that dot.
  std::string GetLocalFileName(std::string& ext) const;

  bool operator==(const FileDesc&) const = default;
};

uint64_t TotalSizeOf(const FileDescList& files);

/// With two decimals and a unit from B to TB: "1.50KB".
std::string SizeText(double bytes);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
