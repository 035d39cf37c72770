/*
 * Parses one ad's revenue, merges the game's additions into it, and writes the result as JSON.
 */
#include "sdk/advertising/ad_income_data.h"

#include "base/json.h"
#include "base/text.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

AdIncommeData::AdIncommeData(std::string_view json) {
  try {
    // If parsing throws, the optional stays empty, and from then on the readers give their empty
    // values and ToJsonString fails.
    m_adJson.emplace(json);
  } catch (const FormatError& error) {
    SdkLog::Error(" AdIncommeData adJson init error:{0},message:{1}", error, json);
  }
}

double AdIncommeData::getQev_amount_usd() const {
  if (!m_adJson) return 0;
  if (const auto amount = ParseNumber<double>((*m_adJson)["qev_amount_usd"].ToString())) return *amount;
  throw FormatError("the ad's amount is no number");
}

void AdIncommeData::SetCustomData(std::string jsonString) {
  SdkLog::Debug("AdIncomeNotice CustomData:{0}", jsonString);
  m_customData = std::move(jsonString);
}

std::string AdIncommeData::ToJsonString() {
  try {
    if (!m_adJson) throw FormatError("the revenue could not be read");
    if (IsCorrect()) {
      // TryAdd keeps the ad's own value on a clash: revenue {"a":1} with additions {"a":2,"b":3}
      // gives {"a":1,"b":3}. Working on a copy leaves m_adJson as it was if the additions cannot
      // be parsed.
      ValueMap merged = m_adJson->Members();
      const Message additions(m_customData);
      for (const auto& [key, value] : additions.Members()) merged.TryAdd(key, value);
      m_adJson = Message::Of(std::move(merged));
    }
    return ToJson(m_adJson->Members());
  } catch (const FormatError& error) {
    SdkLog::Error(" AdIncommeData ToJsonString error: {0}. CustomData:{1}", error, m_customData);
    return "";
  }
}

}  // namespace Tessaroc
