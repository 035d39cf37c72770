#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/fields.h"

namespace Framework::Resource::HotUpdate {

namespace HotHelper {

/// Names the list of the bundles that ship in the package, and the folders of that list and those bundles.
inline constexpr std::string_view Caching = "BundleCacheList";

/// In whole units, rounded down: 1536 is "1 KB".
std::string FormatFileSize(int64_t bytes);

/// The JSON shape {"target": [...]}.
template <class T>
struct Serialization {
  /// Throws FormatError.
  static Serialization FromJson(std::string_view json, std::string fileName) {
    Serialization record;
    if (const auto list = Tessaroc::DataNode::Parse(json, std::move(fileName)).Find("target")) {
      Host::Detail::ReadField(record.target, *list, {});
    }
    return record;
  }

  const std::vector<T>& ToList() const { return target; }

  std::vector<T> target;
};

/// Gives every later request of the addressable asset system this time limit.
void SetContentTimeout(int seconds);

}  // namespace HotHelper

namespace HotUpdateUtils {

/// Appends "?ms=" and the milliseconds since the year 1, whether or not there is a query, so that no cache answers.
std::string WrapUrlWithTimePostfix(std::string_view url);

}  // namespace HotUpdateUtils
}  // namespace Framework::Resource::HotUpdate
