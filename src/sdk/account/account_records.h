#pragma once

#include <boost/describe/enum.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace Tessaroc {

enum class QevAccountType {
  VrnAccountTypeUnknown = -1,
  VrnAccountTypeExpress,
  VrnAccountTypeEmail,
  VrnAccountTypeFacebook,
  VrnAccountTypeVK,
  VrnAccountTypeWechat,
  VrnAccountTypeGooglePlus,
  VrnAccountTypeGameCenter,
  VrnAccountTypeNotSpecified,
  VrnAccountTypeMobile,
  VrnAccountTypeNaver,
  VrnAccountTypeGoogle,
  VrnAccountTypeCache,
  VrnAccountTypeApple,
  VrnAccountTypeTwitter,
  VrnAccountTypePlatform,
  VrnAccountTypeHuawei,
  VrnAccountTypeQevid,
  VrnAccountTypeGooglePgs,
  VrnAccountTypeQQ,
  VrnAccountTypeTapTap,
};
BOOST_DESCRIBE_ENUM(QevAccountType, VrnAccountTypeUnknown, VrnAccountTypeExpress, VrnAccountTypeEmail,
                    VrnAccountTypeFacebook, VrnAccountTypeVK, VrnAccountTypeWechat, VrnAccountTypeGooglePlus,
                    VrnAccountTypeGameCenter, VrnAccountTypeNotSpecified, VrnAccountTypeMobile, VrnAccountTypeNaver,
                    VrnAccountTypeGoogle, VrnAccountTypeCache, VrnAccountTypeApple, VrnAccountTypeTwitter,
                    VrnAccountTypePlatform, VrnAccountTypeHuawei, VrnAccountTypeQevid, VrnAccountTypeGooglePgs,
                    VrnAccountTypeQQ, VrnAccountTypeTapTap)

namespace QevAccountTypeUtils {

/// Ignores case. No text gives Unknown, and any text that names no type NotSpecified.
QevAccountType FromString(std::optional<std::string_view> type);
/// Unknown for a number that is no type.
QevAccountType FromInt(int64_t type);
/// "unknown" for a type without a text.
std::string ToString(QevAccountType type);

}  // namespace QevAccountTypeUtils

BOOST_DEFINE_ENUM_CLASS(QevSwitchAccountStatus, NEED_SHOW_LOGIN_UI, USER_CHOOSE_SWITCH_PGS, SHOULD_LOGIN_CACHE,
                        PCG_CONFLICT_SHOULD_LOGIN_CACHE)

/// The signed-in account. The session key and the access token are secrets: never log them.
struct QevSession {
  /// A text that cannot be read is logged, without its content, and gives nothing.
  static std::optional<QevSession> FromMessage(std::string_view message);
  /// Without the access token.
  std::string ToJsonString() const;

  void Clear() { *this = {.AccountType = QevAccountType::VrnAccountTypeUnknown}; }

  QevAccountType GetAccountType() const { return AccountType; }
  const std::string& GetVrnid() const { return Vrnid; }
  const std::string& GetSessionKey() const { return SessionKey; }
  int64_t GetExpireOn() const { return ExpireOn; }
  const std::string& GetEmail() const { return Email; }
  const std::optional<std::string>& GetSnsPlatform() const { return SnsPlatform; }
  const std::optional<std::string>& GetSnsId() const { return SnsId; }
  const std::optional<std::string>& GetSnsName() const { return SnsName; }
  const std::optional<std::string>& GetSnsAccessToken() const { return SnsAccessToken; }

  QevAccountType AccountType = QevAccountType::VrnAccountTypeExpress;
  std::string Vrnid;  ///< The player's id.
  std::string SessionKey;
  std::string Email;
  std::optional<std::string> Mobile;
  std::optional<std::string> SnsPlatform;
  std::optional<std::string> SnsId;
  std::optional<std::string> SnsAccessToken;
  std::optional<std::string> SnsName;
  int64_t ExpireOn = 0;
};

/// One provider that the account is bound to.
struct QevSocialInfo {
  /// From objects that map providers to their details. A failure is logged, and gives those read before it.
  static std::vector<QevSocialInfo> FromMessages(const ValueList& objects);
  static std::vector<QevSocialInfo> FromMessage(std::string_view message);
  std::string ToJsonString() const;

  void Clear() { *this = {.AccountType = QevAccountType::VrnAccountTypeUnknown}; }

  QevAccountType GetAccountType() const { return AccountType; }
  const std::optional<std::string>& GetSnsId() const { return SnsId; }
  const std::optional<std::string>& GetSnsName() const { return SnsName; }

  QevAccountType AccountType = QevAccountType::VrnAccountTypeExpress;
  std::optional<std::string> SnsId;
  std::optional<std::string> SnsName;
};

}  // namespace Tessaroc
