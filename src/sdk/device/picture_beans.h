#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace Tessaroc {

enum class CompressionMode { MassCompression, SizeCompression, MassCompressionFirst, SizeCompressionFirst };

struct CompressedPictureBean {
  /// A text that cannot be read is logged, and gives nothing.
  static std::optional<CompressedPictureBean> FromMessage(std::string_view json);
  std::string ToJsonString() const;

  std::string path;
  CompressionMode compressionMode = CompressionMode::MassCompression;
  std::string destPath;
  int compressSizeProportion = 0;
  OrderedMap<int, int> compressMemorySize;
};

struct ShowPictureBean {
  /// A text that cannot be read is logged, and gives nothing.
  static std::optional<ShowPictureBean> FromMessage(std::string_view json);
  std::string ToJsonString() const;

  std::string path;
  int maximumMagnification = 0;
  int doubleClickMagnification = 0;
};

}  // namespace Tessaroc
