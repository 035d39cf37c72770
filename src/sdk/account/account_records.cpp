#include "sdk/account/account_records.h"

#include "base/json.h"
#include "base/text.h"
#include "sdk/bridge/message.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

namespace {

using enum QevAccountType;

// A type is written as its first text.
constexpr std::pair<std::string_view, QevAccountType> kTexts[] = {
    {"express", VrnAccountTypeExpress},       {"email", VrnAccountTypeEmail},
    {"facebook", VrnAccountTypeFacebook},     {"fb", VrnAccountTypeFacebook},
    {"fb-business", VrnAccountTypeFacebook},  {"vk", VrnAccountTypeVK},
    {"wechat", VrnAccountTypeWechat},         {"wx", VrnAccountTypeWechat},
    {"googleplus", VrnAccountTypeGooglePlus}, {"gamecenter", VrnAccountTypeGameCenter},
    {"gc", VrnAccountTypeGameCenter},         {"mobile", VrnAccountTypeMobile},
    {"naver", VrnAccountTypeNaver},           {"google", VrnAccountTypeGoogle},
    {"cache", VrnAccountTypeCache},           {"apple", VrnAccountTypeApple},
    {"twitter", VrnAccountTypeTwitter},       {"huawei", VrnAccountTypeHuawei},
    {"qevid", VrnAccountTypeQevid},           {"googlepgs", VrnAccountTypeGooglePgs},
    {"google-pgs", VrnAccountTypeGooglePgs},  {"qq", VrnAccountTypeQQ},
    {"taptap", VrnAccountTypeTapTap},
};

QevSession ReadSession(const Message& message) {
  if (message["vrnid"].IsNone() || message["session_key"].IsNone()) throw FormatError("the id or the key is null");
  QevSession session{.Vrnid = message.Text("vrnid"), .SessionKey = message.Text("session_key")};
  if (message.Has("account_type")) {
    session.AccountType = QevAccountTypeUtils::FromString(message.FindText("account_type"));
  } else {
    SdkLog::Warn(" Lack of the `account_type` field in session.");
  }
  if (!message.Has("expire_on")) SdkLog::Warn(" Lack of the `expire_on` field in session.");
  session.ExpireOn = message.NumberOr("expire_on", 0);
  session.Email = message.FindText("email").value_or("");
  session.Mobile = message.FindText("mobile");
  session.SnsPlatform = message.FindText("sns_platform");
  session.SnsId = message.FindText("sns_id");
  session.SnsName = message.FindText("sns_name");
  session.SnsAccessToken = message.FindText("sns_access_token");
  return session;
}

}  // namespace

QevAccountType QevAccountTypeUtils::FromString(std::optional<std::string_view> type) {
  if (!type) return VrnAccountTypeUnknown;
  for (const auto& [text, known] : kTexts) {
    if (EqualsIgnoringCase(text, *type)) return known;
  }
  return VrnAccountTypeNotSpecified;
}

QevAccountType QevAccountTypeUtils::FromInt(int64_t type) { return NamedOr(type, VrnAccountTypeUnknown); }

std::string QevAccountTypeUtils::ToString(QevAccountType type) {
  for (const auto& [text, known] : kTexts) {
    if (known == type) return std::string(text);
  }
  return "unknown";
}

std::optional<QevSession> QevSession::FromMessage(std::string_view message) {
  try {
    return ReadSession(Message(message));
  } catch (const FormatError& error) {
    SdkLog::Error(" Could not create session: {0}", error);
    return std::nullopt;
  }
}

std::string QevSession::ToJsonString() const {
  return ToJson(ValueMap{{"account_type", QevAccountTypeUtils::ToString(AccountType)},
                         {"vrnid", Vrnid},
                         {"email", Email},
                         {"session_key", SessionKey},
                         {"sns_platform", SnsPlatform},
                         {"sns_id", SnsId},
                         {"sns_name", SnsName},
                         {"expire_on", ExpireOn},
                         {"mobile", Mobile}});
}

std::vector<QevSocialInfo> QevSocialInfo::FromMessages(const ValueList& objects) {
  std::vector<QevSocialInfo> infos;
  try {
    for (const Value& object : objects) {
      const Message providers = Message::Of(object);
      for (const auto& [provider, value] : providers.Members()) {
        const Message details = Message::Of(value);
        infos.push_back(
            {QevAccountTypeUtils::FromString(provider), details.FindText("social_id"), details.FindText("nick_name")});
      }
    }
  } catch (const FormatError& error) {
    SdkLog::Error(" Could not create QevSocialInfo: {0}", error);
  }
  return infos;
}

std::vector<QevSocialInfo> QevSocialInfo::FromMessage(std::string_view message) {
  const Value object = ParseJson(message);
  if (const auto* providers = object.TryGet<ValueMap>()) {
    for (const auto& [provider, details] : *providers) SdkLog::Debug("Key = {0}, Value = {1}", provider, details);
  }
  return FromMessages(ValueList(1, object));
}

std::string QevSocialInfo::ToJsonString() const {
  return ToJson(
      ValueMap{{"account_type", QevAccountTypeUtils::ToString(AccountType)}, {"sns_id", SnsId}, {"sns_name", SnsName}});
}

}  // namespace Tessaroc
