#pragma once

#include "sdk/account/account_records.h"
#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// Hears the results of the account operations.
class IAccountDelegate {
 public:
  virtual ~IAccountDelegate() = default;

  virtual void OnLoginSuccess(const QevSession& session) = 0;
  virtual void OnLoginError(const QevFailure& error) = 0;
  virtual void OnResetPasswordSuccess(const std::string& vrnid) = 0;
  virtual void OnResetPasswordError(const QevFailure& error) = 0;
  virtual void OnLogout() = 0;
  virtual void OnBindAccountSuccess(const std::optional<QevSession>& session) = 0;
  virtual void OnBindAccountError(const QevFailure& error) = 0;
  virtual void OnBindOrLoginWithAgainConfirm(const std::string& vrnid) = 0;
  virtual void OnBindOrLoginSuccess(bool isBind, const std::optional<QevSession>& session) = 0;
  virtual void OnBindOrLoginError(const QevFailure& error) = 0;
  virtual void OnCloseUserCenter() = 0;
  virtual void OnGetBindInfoSuccess(const std::string& uid, const std::vector<QevSocialInfo>& socialDetail,
                                    const std::string& email) = 0;
  virtual void OnGetBindInfoError(const QevFailure& error) = 0;
  virtual void OnResetMobilePasswordSuccess(const std::string& vrnid) = 0;
  virtual void OnResetMobilePasswordError(const QevFailure& error) = 0;
  virtual void OnSendSmsCodeSuccess() = 0;
  virtual void OnSendSmsCodeError(const QevFailure& error) = 0;
  virtual void OnCountryCallingCodeSuccess(const std::string& message) = 0;
  virtual void OnCountryCallingCodeError(const QevFailure& error) = 0;
  virtual void OnSwitchPGSAccountStatus(QevSwitchAccountStatus status, QevAccountType type, bool needLogOut,
                                        const std::string& currentVrnid, const std::string& toVrnid) = 0;
  virtual void OnOpenUserCenterErrorWithDeletedUser(const QevFailure& error, const std::string& vrnid) = 0;
  virtual void OnUserCenterOpenFailed() = 0;
};

/// What a platform provides of the accounts. `csc` is a country calling code, and `token` an SMS code.
class BaseAccountWrapper {
 public:
  virtual ~BaseAccountWrapper() = default;

  virtual void SetDelegate(const Host::Ref<IAccountDelegate>& callback) = 0;
  virtual bool IsUserLoggedIn() = 0;
  virtual bool IsSigninAppleAvailable() = 0;
  virtual void GetAvailableAccountTypes() = 0;
  virtual void Login() = 0;
  virtual void LoginWithPGSPrior() = 0;
  virtual void Login(QevAccountType type) = 0;
  virtual void LoginWithEmail(const std::string& email, const std::string& password) = 0;
  virtual void RegisterWithEmail(const std::string& email, const std::string& password) = 0;
  virtual void BindWithEmail(const std::string& email, const std::string& password) = 0;
  virtual void ResetPassword(const std::string& email) = 0;
  virtual void CreateNewExpressAccount() = 0;
  virtual void Logout() = 0;
  virtual void ShowUserCenter() = 0;
  virtual void BindAccount() = 0;
  virtual void BindAccount(QevAccountType type) = 0;
  virtual void GetBindInfo() = 0;
  virtual void BindOrLogin(QevAccountType type) = 0;
  virtual void BindOrLoginWithAgainConfirmLogin(QevAccountType type) = 0;
  virtual void AgainConfirmLogin(bool login) = 0;
  virtual void LoginWithMobile(const std::string& mobile, const std::string& csc, const std::string& password) = 0;
  virtual void BindWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                              const std::string& password) = 0;
  virtual void RegisterWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                                  const std::string& password) = 0;
  virtual void ResetPasswordMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                                   const std::string& password) = 0;
  virtual void SendSmsWithMobile(const std::string& mobile, const std::string& csc, const std::string& type) = 0;
  virtual void RequestCountryCallingCode() = 0;
  virtual bool CanSilentSignIn() = 0;
};

namespace Android {

class QevAccountAndroid : public BaseAccountWrapper, protected JavaModule {
 public:
  QevAccountAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevAccountWrapper") {}

  void SetDelegate(const Host::Ref<IAccountDelegate>& callback) override;
  bool IsUserLoggedIn() override { return Call<bool>("isUserLoggedIn"); }
  bool IsSigninAppleAvailable() override { return false; }
  bool CanSilentSignIn() override { return Call<bool>("canGoogleSilentLogin"); }
  void GetAvailableAccountTypes() override { Call("getAvailableAccountTypes"); }
  void Login() override { Call("login"); }
  void Login(QevAccountType type) override { Call("login", type); }
  void LoginWithPGSPrior() override { Call("loginWithPGSPrior"); }
  void CreateNewExpressAccount() override { Call("createNewExpressAccount"); }
  void Logout() override { Call("logout"); }
  void ShowUserCenter() override { Call("showUserCenter"); }

  void BindAccount() override { Call("bind"); }
  void BindAccount(QevAccountType type) override { Call("bind", type); }
  void GetBindInfo() override { Call("getBindSocialInfo"); }
  void BindOrLogin(QevAccountType type) override { Call("bindOrLogin", type); }
  void BindOrLoginWithAgainConfirmLogin(QevAccountType type) override {
    Call("BindOrLoginWithAgainConfirmLogin", type);
  }
  void AgainConfirmLogin(bool login) override { Call("AgainConfirmLogin", login); }

  void LoginWithEmail(const std::string& email, const std::string& password) override {
    Call("loginWithEmail", email, password);
  }
  void RegisterWithEmail(const std::string& email, const std::string& password) override {
    Call("registerWithEmail", email, password);
  }
  void BindWithEmail(const std::string& email, const std::string& password) override {
    Call("bindEmail", email, password);
  }
  void ResetPassword(const std::string& email) override { Call("resetPassword", email); }

  void LoginWithMobile(const std::string& mobile, const std::string& csc, const std::string& password) override {
    Call("loginWithMobile", mobile, csc, password);
  }
  void BindWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                      const std::string& password) override {
    Call("bindMobile", MobileJson(mobile, csc, token, password));
  }
  void RegisterWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                          const std::string& password) override {
    Call("registerMobile", MobileJson(mobile, csc, token, password));
  }
  void ResetPasswordMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                           const std::string& password) override {
    Call("resetMobilePassword", MobileJson(mobile, csc, token, password));
  }
  void SendSmsWithMobile(const std::string& mobile, const std::string& csc, const std::string& type) override {
    Call("sendSmsCode", mobile, csc, type);
  }
  void RequestCountryCallingCode() override { Call("countryCallingCode"); }

  /// Set by the sign-in and binding results. A sign-out keeps it.
  std::optional<QevSession> Session;

 private:
  static std::string MobileJson(const std::string& mobile, const std::string& csc, const std::string& token,
                                const std::string& password);
  void Dispatch(IAccountDelegate& to, const Message& message);
  std::optional<QevSession> AdoptSession(const Message& message);
};

}  // namespace Android

}  // namespace Tessaroc
