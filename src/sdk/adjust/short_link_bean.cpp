/*
 * Reads and writes the link request as JSON through one table of keys and member pointers, so both
 * directions agree on the names.
 */
#include "sdk/adjust/short_link_bean.h"

#include "base/json.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

namespace {

using Bean = QevShortDynamicLinkBean;

constexpr std::pair<std::string_view, std::string Bean::*> kFields[] = {
    {"trackingCodeIOS", &Bean::trackingCodeIOS},
    {"trackingCodeAndroid", &Bean::trackingCodeAndroid},
    {"campaign", &Bean::campaign},
    {"adgroup", &Bean::adgroup},
    {"creative", &Bean::creative},
    {"payload", &Bean::payload},
};

}  // namespace

QevShortDynamicLinkBean::QevShortDynamicLinkBean(std::string_view json) {
  try {
    const Message message(json);
    // A missing or null key gives the empty text, but another type throws and ends the loop: with
    // a number under "campaign", both tracking codes stay and the fields from campaign on remain
    // empty.
    for (const auto& [key, field] : kFields) this->*field = message.FindText(key).value_or("");
  } catch (const FormatError& error) {
    SdkLog::Error(" QevShortDynamicLinkBean adJson init error:{0}", error);
  }
}

std::string QevShortDynamicLinkBean::ToJsonString() const {
  ValueMap json;
  for (const auto& [key, field] : kFields) SetUnlessEmpty(json, key, this->*field);
  return ToJson(json);
}

}  // namespace Tessaroc
