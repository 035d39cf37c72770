/*
 * Holds the texts of a short link request, which start empty and are filled by the setters,
 * directly or from JSON. An empty field counts as not given, since ToJsonString skips it. No value
 * is checked here.
 */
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

  // The getters return references into the bean, so a later setter call changes what they show,
  // and the bean must outlive them.
  const std::string& getTrackingCodeIOS() const { return trackingCodeIOS; }
  void setTrackingCodeIOS(std::string value) { trackingCodeIOS = std::move(value); }
  const std::string& getTrackingCodeAndroid() const { return trackingCodeAndroid; }
  void setTrackingCodeAndroid(std::string value) { trackingCodeAndroid = std::move(value); }
  const std::string& getCampaign() const { return campaign; }
  void setCampaign(std::string value) { campaign = std::move(value); }
  const std::string& getAdgroup() const { return adgroup; }
  void setAdgroup(std::string value) { adgroup = std::move(value); }
  const std::string& getCreative() const { return creative; }
  void setCreative(std::string value) { creative = std::move(value); }
  const std::string& getPayload() const { return payload; }
  void setPayload(std::string value) { payload = std::move(value); }

  // A new field also needs a row in kFields, or neither JSON direction will carry it.
  std::string trackingCodeIOS;
  std::string trackingCodeAndroid;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::string payload;
};

}  // namespace Tessaroc
