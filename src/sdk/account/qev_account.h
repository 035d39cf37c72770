#pragma once

#include "sdk/account/account_wrapper.h"
#include "sdk/bridge/qev_facade.h"

namespace Tessaroc {

/// Sign-in, binding and the current session.
class QevAccount final : public QevFacade<QevAccount, Android::QevAccountAndroid> {
 public:
  using IDelegate = IAccountDelegate;

  // The `type` of SendSmsWithMobile.
  static constexpr const char* SEND_REGISTER_OR_BIND_CODE_WITH_MOBILE = "0";
  static constexpr const char* SEND_CHANGE_PASSWORD_CODE_WITH_MOBILE = "1";

  QevAccount& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
    return AdoptDelegate(sdkDelegate, " `sdkDelegate` must not be null.", [&] { Wrapper().SetDelegate(sdkDelegate); });
  }

  const std::optional<QevSession>& GetSession() const { return Wrapper().Session; }

  bool IsUserLoggedIn() { return Wrapper().IsUserLoggedIn(); }
  bool IsSigninAppleAvailable() { return Wrapper().IsSigninAppleAvailable(); }
  bool CanSilentSignIn() { return Wrapper().CanSilentSignIn(); }
  void Login() { Wrapper().Login(); }
  void Login(QevAccountType type) { Wrapper().Login(type); }
  void LoginWithPGSPrior() { Wrapper().LoginWithPGSPrior(); }
  void CreateNewExpressAccount() { Wrapper().CreateNewExpressAccount(); }
  void Logout() { Wrapper().Logout(); }
  void ShowUserCenter() { Wrapper().ShowUserCenter(); }

  void BindAccount() { Wrapper().BindAccount(); }
  void BindAccount(QevAccountType type) { Wrapper().BindAccount(type); }
  void GetBindInfo() { Wrapper().GetBindInfo(); }
  void BindOrLogin(QevAccountType type) { Wrapper().BindOrLogin(type); }
  void BindOrLoginWithAgainConfirmLogin(QevAccountType type) { Wrapper().BindOrLoginWithAgainConfirmLogin(type); }
  void AgainConfirmLogin(bool login) { Wrapper().AgainConfirmLogin(login); }

  void LoginWithEmail(const std::string& email, const std::string& password) {
    Wrapper().LoginWithEmail(email, password);
  }
  void RegisterWithEmail(const std::string& email, const std::string& password) {
    Wrapper().RegisterWithEmail(email, password);
  }
  void BindWithEmail(const std::string& email, const std::string& password) {
    Wrapper().BindWithEmail(email, password);
  }
  void ResetPassword(const std::string& email) { Wrapper().ResetPassword(email); }

  void LoginWithMobile(const std::string& mobile, const std::string& csc, const std::string& password) {
    Wrapper().LoginWithMobile(mobile, csc, password);
  }
  void BindWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                      const std::string& password) {
    Wrapper().BindWithMobile(mobile, csc, token, password);
  }
  void RegisterWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                          const std::string& password) {
    Wrapper().RegisterWithMobile(mobile, csc, token, password);
  }
  void ResetPasswordMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                           const std::string& password) {
    Wrapper().ResetPasswordMobile(mobile, csc, token, password);
  }
  void SendSmsWithMobile(const std::string& mobile, const std::string& csc, const std::string& type) {
    Wrapper().SendSmsWithMobile(mobile, csc, type);
  }
  void RequestCountryCallingCode() { Wrapper().RequestCountryCallingCode(); }
};

}  // namespace Tessaroc
