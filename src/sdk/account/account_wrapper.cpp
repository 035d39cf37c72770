#include "sdk/account/account_wrapper.h"

#include "base/json.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc::Android {

namespace {

constexpr std::pair<std::string_view, void (IAccountDelegate::*)(const QevFailure&)> kFailures[] = {
    {"OnLoginError", &IAccountDelegate::OnLoginError},
    {"OnResetPasswordError", &IAccountDelegate::OnResetPasswordError},
    {"OnBindAccountError", &IAccountDelegate::OnBindAccountError},
    {"OnBindOrLoginError", &IAccountDelegate::OnBindOrLoginError},
    {"OnGetBindInfoError", &IAccountDelegate::OnGetBindInfoError},
    {"OnResetMobilePasswordError", &IAccountDelegate::OnResetMobilePasswordError},
    {"OnSendSmsCodeError", &IAccountDelegate::OnSendSmsCodeError},
    {"OnCountryCallingCodeError", &IAccountDelegate::OnCountryCallingCodeError},
};

void DispatchBindInfo(IAccountDelegate& to, const Message& message) {
  const std::string email = message.Text("email");
  to.OnGetBindInfoSuccess(message.Text("vrnid"), QevSocialInfo::FromMessages(message.List("social_detail")), email);
  SdkLog::Debug(" On Get Bind Info Sucess email: {0}.", email);
}

void DispatchSwitch(IAccountDelegate& to, const Message& message) {
  const std::string type = message.FindText("QevAccountType").value_or("");
  to.OnSwitchPGSAccountStatus(
      NamedOr(message.Number("QevSwitchAccountStatus"), QevSwitchAccountStatus::NEED_SHOW_LOGIN_UI),
      type.empty() ? QevAccountType::VrnAccountTypeUnknown : QevAccountTypeUtils::FromString(type),
      message.Bool("needlogout"), message.Text("currentVrnid"), message.Text("toVrnid"));
}

}  // namespace

void QevAccountAndroid::SetDelegate(const Host::Ref<IAccountDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevAccountAndroid", callback,
                                      std::bind_front(&QevAccountAndroid::Dispatch, this), Messages::Secret));
}

void QevAccountAndroid::Dispatch(IAccountDelegate& to, const Message& message) {
  const std::string name = message.Name();
  for (const auto& [failure, operation] : kFailures) {
    if (name == failure) return (to.*operation)(ErrorOf(message));
  }
  if (name == "OnLoginSuccess") {
    const auto session = AdoptSession(message);
    return session ? to.OnLoginSuccess(*session) : to.OnLoginError(QevError::E(QevError::kUnreadable));
  }
  if (name == "OnBindOrLoginSuccess") {
    const bool isBind = message.Bool("isbind");
    const auto session = AdoptSession(message);
    return session || isBind ? to.OnBindOrLoginSuccess(isBind, session)
                             : to.OnBindOrLoginError(QevError::E(QevError::kUnreadable));
  }
  if (name == "OnBindAccountSuccess") return to.OnBindAccountSuccess(AdoptSession(message));
  if (name == "OnLogout") return to.OnLogout();
  if (name == "OnResetPasswordSuccess") return to.OnResetPasswordSuccess(message.Text("vrnid"));
  if (name == "OnBindOrLoginWithAgainConfirm") return to.OnBindOrLoginWithAgainConfirm(message.Text("vrnid"));
  if (name == "OnCloseUserCenter") return to.OnCloseUserCenter();
  if (name == "OnGetBindInfoSuccess") return DispatchBindInfo(to, message);
  if (name == "OnResetMobilePasswordSuccess") return to.OnResetMobilePasswordSuccess(message.Text("vrnid"));
  if (name == "OnSendSmsCodeSuccess") return to.OnSendSmsCodeSuccess();
  if (name == "OnCountryCallingCodeSuccess") return to.OnCountryCallingCodeSuccess(message.Text("message"));
  if (name == "OnSwitchPGSAccountStatus") return DispatchSwitch(to, message);
}

std::optional<QevSession> QevAccountAndroid::AdoptSession(const Message& message) {
  return Session = QevSession::FromMessage(message.Text("session"));
}

std::string QevAccountAndroid::MobileJson(const std::string& mobile, const std::string& csc, const std::string& token,
                                          const std::string& password) {
  return ToJson(ValueMap{{"mobile", mobile}, {"csc", csc}, {"code", token}, {"password", password}});
}

}  // namespace Tessaroc::Android
