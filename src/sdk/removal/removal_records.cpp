#include "sdk/removal/removal_records.h"

#include "base/json.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

std::string QevRemovalAccountVerifyData::ToJsonString() const {
  ValueMap json;
  SetUnlessEmpty(json, "idCardNumber", idCardNumber);
  SetUnlessEmpty(json, "idCardName", idCardName);
  json.Set("region", static_cast<int>(region));
  json.Set("account_type", static_cast<int>(accountType));
  return ToJson(json);
}

QevBaseRemovalAccountInfo::QevBaseRemovalAccountInfo(std::string_view json) {
  try {
    const Message message(json);
    vrnid = message.FindText("vrnid").value_or("");
    appleSignCode = message.FindText("appleSignCode").value_or("");
    if (message.Has("account_type")) accountType = QevAccountTypeUtils::FromString(message.FindText("account_type"));
    region = static_cast<QevAccountRegion>(message.Int("region"));
  } catch (const FormatError& error) {
    SdkLog::Error(" QevBaseRemovalAccountInfo adJson init error:{0}", error);
  }
}

std::string QevBaseRemovalAccountInfo::ToJsonString() const {
  ValueMap json;
  SetUnlessEmpty(json, "email", email);
  json.Set("region", static_cast<int>(region));
  json.Set("account_type", static_cast<int>(accountType));
  SetUnlessEmpty(json, "appleSignCode", appleSignCode);
  json.Set("vrnid", vrnid);
  return ToJson(json);
}

void QevBaseRemovalAccountInfo::SetEmail(std::string address) {
  SdkLog::Debug("QevBaseRemovalAccountInfo SetEmail:{0}", address);
  email = std::move(address);
}

QevAccountRemovalDetailInfo::QevAccountRemovalDetailInfo(std::string_view json) {
  const Message message(json);
  applicationTime = message.FindText("applicationTime").value_or("");
  deleteTime = message.FindText("deleteTime").value_or("");
  surplusTime = message.NumberOr("surplusTime", 0);
  delayTime = message.NumberOr("delayTime", 0);
}

std::string QevAccountRemovalDetailInfo::ToJsonString() const {
  ValueMap json;
  SetUnlessEmpty(json, "applicationTime", applicationTime);
  SetUnlessEmpty(json, "deleteTime", deleteTime);
  json.Set("surplusTime", surplusTime);
  json.Set("delayTime", delayTime);
  return ToJson(json);
}

}  // namespace Tessaroc
