#pragma once

#include "base/global.h"
#include "sdk/bridge/java_module.h"
#include "sdk/removal/removal_records.h"

namespace Tessaroc {

/// Hears the results of an account's deletion. No error means success. Only iOS reaches the last three.
class IRemoveAccountDelegate {
 public:
  virtual ~IRemoveAccountDelegate() = default;

  virtual void OnRequestAccountRemovalStatusCallback(const std::optional<std::string>& vrnid,
                                                     QevAccountRemoveGeneralStatus accountRemoveGeneralStatus,
                                                     int accountRemoveStatus, const QevFailure& error) = 0;
  virtual void OnRevokeAccountRemovalCallback(const std::optional<std::string>& vrnid,
                                              QevAccountRemoveGeneralStatus accountRemoveGeneralStatus,
                                              int accountRemoveStatus, const QevFailure& error) = 0;
  virtual void OnRemoveAccountCallback(const std::optional<std::string>& vrnid,
                                       QevAccountRemoveGeneralStatus accountRemoveGeneralStatus,
                                       int accountRemoveStatus, const QevFailure& error) = 0;
  virtual void OnRequestValidSocialListCallback(const std::vector<QevAccountType>& typeList,
                                                const QevFailure& error) = 0;
  virtual void OnVerifyUserIdentityCallback(const std::optional<QevBaseRemovalAccountInfo>& info,
                                            const QevFailure& error) = 0;
  virtual void OnClickUserCenterDeleteAction() = 0;
  virtual void OnUserAccountDeleteProcessUICallback(const QevFailure& error, const std::string& vrnid) = 0;
  virtual void OnCloseUserCenterDeleteAccountUsingGameUI() = 0;
};

/// What a platform provides of account deletion.
class BaseRemoveAccountWrapper {
 public:
  virtual ~BaseRemoveAccountWrapper() = default;

  virtual void SetRemoveAccountDelegate(const Host::Ref<IRemoveAccountDelegate>& callback) = 0;
  virtual void RequestAccountRemovalStatus() = 0;
  virtual void RevokeAccountRemoval() = 0;
  virtual void RequestValidSocialList(const std::vector<QevAccountType>& typeList) = 0;
  virtual void VerifyUserIdentity(const QevRemovalAccountVerifyData& data) = 0;
  virtual void RemoveAccount(const QevBaseRemovalAccountInfo& info) = 0;
};

namespace Android {

class QevRemoveAccountAndroid : public BaseRemoveAccountWrapper, protected JavaModule {
 public:
  QevRemoveAccountAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevRemoveAccountWrapper") {}

  void SetRemoveAccountDelegate(const Host::Ref<IRemoveAccountDelegate>& callback) override;
  void RequestAccountRemovalStatus() override { Call("requestAccountRemovalStatus"); }
  void RevokeAccountRemoval() override { Call("revokeAccountRemoval"); }
  void RequestValidSocialList(const std::vector<QevAccountType>& typeList) override;
  void VerifyUserIdentity(const QevRemovalAccountVerifyData& data) override {
    Call("verifyUserIdentity", data.ToJsonString());
  }
  void RemoveAccount(const QevBaseRemovalAccountInfo& info) override { Call("removeAccount", info.ToJsonString()); }
};

}  // namespace Android

class QevRemoveAccount final : public Android::QevRemoveAccountAndroid {
 public:
  using IDelegate = IRemoveAccountDelegate;

  static QevRemoveAccount& Instance() { return Global<QevRemoveAccount>(); }
};

}  // namespace Tessaroc
