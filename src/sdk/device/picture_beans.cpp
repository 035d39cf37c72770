/*
 * Converts the two picture requests to and from JSON text. Reading goes through ReadBean, which
 * hands the parsed message to a small reader function and turns a FormatError into an empty
 * result. Writing mirrors the reading field by field, including the numbers that travel as text,
 * so a change to one side needs the same change on the other.
 */
#include "sdk/device/picture_beans.h"

#include "base/json.h"
#include "base/text.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

namespace {

// The caller has to name Bean: a lambda converts to the function pointer only once that type is
// fixed, which also means that the readers cannot capture anything.
template <class Bean>
std::optional<Bean> ReadBean(std::string_view json, Bean (*read)(const Message&)) {
  try {
    return read(Message(json));
  } catch (const FormatError& error) {
    // Just FormatError is handled; exceptions of other types pass through to the caller.
    SdkLog::Error(" Could not create CompressedPictureBean: {0}", error);
    return std::nullopt;
  }
}

int WholeNumber(std::string_view text) {
  if (const auto number = ParseNumber<int>(text)) return *number;
  // The same type that ReadBean catches, so a bad number rejects the bean instead of reaching the
  // caller.
  throw FormatError("expected a whole number");
}

}  // namespace

std::optional<CompressedPictureBean> CompressedPictureBean::FromMessage(std::string_view json) {
  return ReadBean<CompressedPictureBean>(json, [](const Message& message) {
    // The mode travels as the enumerator's number in text form: "1" is SizeCompression. Reordering
    // CompressionMode would therefore change the meaning of existing texts.
    CompressedPictureBean bean{message.Text("path"),
                               static_cast<CompressionMode>(WholeNumber(message.Text("compressionMode"))),
                               message.Text("destPath"), message.Int("compressSizeProportion")};
    const Message sizes = Message::Of(message["compressMemorySize"]);
    // JSON keys are strings, so the numeric keys are parsed back: {"100": 50} becomes the entry
    // 100 → 50. One key that is no number rejects the whole bean.
    for (const auto& [key, size] : sizes.Members()) bean.compressMemorySize.Set(WholeNumber(key), sizes.Int(key));
    return bean;
  });
}

std::string CompressedPictureBean::ToJsonString() const {
  ValueMap sizes;
  for (const auto& [key, size] : compressMemorySize) sizes.Set(ToText(key), size);
  return ToJson(ValueMap{{"path", path},
                         {"compressionMode", ToText(static_cast<int>(compressionMode))},
                         {"destPath", destPath},
                         {"compressSizeProportion", compressSizeProportion},
                         {"compressMemorySize", sizes}});
}

std::optional<ShowPictureBean> ShowPictureBean::FromMessage(std::string_view json) {
  return ReadBean<ShowPictureBean>(json, [](const Message& message) {
    // Filled by position, so this order has to follow the order of the struct's members.
    return ShowPictureBean{message.Text("path"), message.Int("maximumMagnification"),
                           message.Int("doubleClickMagnification")};
  });
}

std::string ShowPictureBean::ToJsonString() const {
  return ToJson(ValueMap{{"path", path},
                         {"maximumMagnification", maximumMagnification},
                         {"doubleClickMagnification", doubleClickMagnification}});
}

}  // namespace Tessaroc
