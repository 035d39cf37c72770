#pragma once

#include "sdk/account/account_records.h"

namespace Tessaroc {

enum class QevAccountRemoveGeneralStatus {
  QevAccountRemoving,
  QevAccountRemoved,
  QevAccountNormal,
  QevAccountUnkown = -99,
};
BOOST_DESCRIBE_ENUM(QevAccountRemoveGeneralStatus, QevAccountRemoving, QevAccountRemoved, QevAccountNormal,
                    QevAccountUnkown)

enum class QevAccountRegion { QevAccountRegionGlobal, QevAccountRegionChina };

/// What proves the user's identity before a deletion.
struct QevRemovalAccountVerifyData {
  std::string ToJsonString() const;

  void setRegion(QevAccountRegion value) { region = value; }
  void setQevAccountType(QevAccountType value) { accountType = value; }
  void setIdCardNumber(std::string value) { idCardNumber = std::move(value); }
  void setIdCardName(std::string value) { idCardName = std::move(value); }

  QevAccountRegion region{};
  QevAccountType accountType{};
  std::string idCardNumber;
  std::string idCardName;
};

/// The account to delete.
struct QevBaseRemovalAccountInfo {
  QevBaseRemovalAccountInfo() = default;
  /// A failure is logged, and keeps what was read before it.
  explicit QevBaseRemovalAccountInfo(std::string_view json);
  std::string ToJsonString() const;

  const std::string& GetVrnid() const { return vrnid; }
  const std::string& GetEmail() const { return email; }
  /// Also logs the address.
  void SetEmail(std::string address);
  void setEmail(std::string address) { email = std::move(address); }

  QevAccountRegion region{};
  QevAccountType accountType{};
  std::string email;
  std::string vrnid;
  std::string appleSignCode;
};
struct QevGlobalRemovalAccountInfo : QevBaseRemovalAccountInfo {
  using QevBaseRemovalAccountInfo::QevBaseRemovalAccountInfo;
};
struct QevCNRemovalAccountInfo : QevBaseRemovalAccountInfo {
  using QevBaseRemovalAccountInfo::QevBaseRemovalAccountInfo;
};

/// When a deletion was asked for, and when it happens.
struct QevAccountRemovalDetailInfo {
  /// Throws FormatError.
  explicit QevAccountRemovalDetailInfo(std::string_view json);
  std::string ToJsonString() const;

  std::string applicationTime;
  std::string deleteTime;
  int64_t surplusTime = 0;
  int64_t delayTime = 0;
};

}  // namespace Tessaroc
