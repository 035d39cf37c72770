#pragma once

#include <string>
#include <string_view>

namespace Tessaroc {

/// The request for a short link.
struct QevShortDynamicLinkBean {
  QevShortDynamicLinkBean() = default;
  /// A failure is logged, and keeps what was read before it.
  explicit QevShortDynamicLinkBean(std::string_view json);
  /// Leaves empty fields out.
  std::string ToJsonString() const;

  std::string trackingCodeIOS;
  std::string trackingCodeAndroid;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::string payload;
};

}  // namespace Tessaroc
