#pragma once

#include <optional>
#include <string>

#include "sdk/bridge/message.h"

namespace Tessaroc {

/// One ad's revenue. Its readers throw FormatError for a missing key, and give the empty text when the revenue could
/// not be read at all.
class AdIncommeData {
 public:
  explicit AdIncommeData(std::string_view json);

  std::string getQev_ad_source() const { return Text("qev_ad_source"); }
  std::string getQev_id() const { return Text("qev_id"); }
  /// The ad unit's id.
  std::string getQev_rit_id() const { return Text("qev_rit_id"); }
  std::string getQev_adunit_format() const { return Text("qev_adunit_format"); }
  std::string getQev_network_name() const { return Text("qev_network_name"); }
  std::string getQev_currency() const { return Text("qev_currency"); }
  std::string getQev_ad_sdk_version() const { return Text("qev_ad_sdk_version"); }
  double getQev_amount_usd() const;

  /// The game's additions, as a JSON object. A record without them is not reported.
  void SetCustomData(std::string jsonString);
  const std::string& getCustomData() const { return m_customData; }
  bool IsCorrect() const { return !m_customData.empty(); }

  /// The revenue, to which the additions whose keys it lacks are added first. A failure is logged, and gives the empty
  /// text.
  std::string ToJsonString();

 private:
  std::string Text(std::string_view key) const { return m_adJson ? m_adJson->Text(key) : ""; }

  std::optional<Message> m_adJson;
  std::string m_customData;
};

}  // namespace Tessaroc
