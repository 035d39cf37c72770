/*
 * Turns an error's JSON into a QevError and back.
 */
#include "sdk/bridge/qev_error.h"

#include "base/json.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

QevError QevError::FromMessage(std::string_view message) {
  SdkLog::Warn("QevError message: {0}", message);
  try {
    const Message error(message);
    // The code is required and must be a whole number, otherwise kUnreadable results; a missing or
    // null extra reads as empty.
    return E(error.Number("errorCode"), error.FindText("extra").value_or(""));
  } catch (const FormatError& failure) {
    SdkLog::Error(" JSON parse error: {0}", failure);
    return E(kUnreadable);
  }
}

std::string QevError::ToJsonString() const {
  ValueMap json{{"errorCode", ErrorCode}};
  SetUnlessEmpty(json, "extra", extra);
  return ToJson(json);
}

}  // namespace Tessaroc
