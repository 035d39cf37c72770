/*
 * Receives the outcomes of account operations and passes those the game needs on as events. Each
 * handler logs first and then calls Raise() with an event id and the result. Login has follow-up
 * steps: a success asks for the account's bindings, and a failure logs out. The handlers in the
 * last part write a log line and raise nothing.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

void SDKController::OnLoginSuccess(const QevSession& session) {
  Log("[qz] sdk User login OnLoginSuccess");
  Log("SDKController vrnId:{0}", session.Vrnid);
  Raise(Ids::SDK_Account_LoginSuccess, session);
  // Follows the login event, so the request for bindings is made after the login has been raised.
  // Its answer arrives separately and raises an event of its own.
  GetAccountBindInfos();
}

void SDKController::OnLoginError(const QevFailure& error) {
  Log("[qz] sdk User login OnLoginError");
  LogError("[qz] User login failed, error: {0}.", Code(error));
  // Requested before the failure event is raised, so whatever session is left is given up before
  // listeners are told. A resulting OnLogout() raises the logout event as well.
  Logout();
  Raise(Ids::SDK_Account_LoginFail, error);
}

void SDKController::OnLogout() {
  Log("[qz] User Logout Success, OKKKK!!!");
  Raise(Ids::SDK_Account_Logout);
}

// The session may be empty and is passed on as it is, so listeners must check it.
void SDKController::OnBindAccountSuccess(const std::optional<QevSession>& session) {
  Log("[qz] User binded account");
  Raise(Ids::SDK_Account_BindAccountSuccess, session);
  Log("[qz] User binded account have sended");
}

void SDKController::OnBindAccountError(const QevFailure& error) {
  // The extra text is read only when an error is set, since reading through an empty one is
  // undefined; otherwise an empty text is logged.
  LogError("[qz] User bind account failed, error: {0}, extra: {1}.", Code(error), error ? error->extra : "");
  Raise(Ids::SDK_Account_BindAccountFail, error);
  Log("[qz] User bind account failed have sended");
}

// Both outcomes share one event; isBind comes first and tells a listener which of the two took
// place.
void SDKController::OnBindOrLoginSuccess(bool isBind, const std::optional<QevSession>& session) {
  Log("[qz] User OnBindOrLoginSuccess isBind = {0}", isBind);
  Raise(Ids::SDK_BindOrLogin_Success, isBind, session);
}

void SDKController::OnBindOrLoginError(const QevFailure& error) {
  LogError("[qz] User OnBindOrLoginError Failed! errorCode: {0}.", Code(error));
  Raise(Ids::SDK_BindOrLogin_Fail, error);
}

// The uid goes to the log only; the event carries the social details and the email.
void SDKController::OnGetBindInfoSuccess(const std::string& uid, const std::vector<QevSocialInfo>& socialDetail,
                                         const std::string& email) {
  Log("[qz] OnGetBindInfoSuccess. uid:{0}", uid);
  Raise(Ids::SDK_Account_GetBindInfosSuccess, socialDetail, email);
  Log("[qz] OnGetBindInfoSuccess have sended.");
}

void SDKController::OnGetBindInfoError(const QevFailure& error) {
  Log("[qz] OnGetBindInfoError. errorCode:{0}", Code(error));
  Raise(Ids::SDK_Account_GetBindInfosFail, error);
  Log("[qz] OnGetBindInfoError have sended");
}

// The rest are only logged.

void SDKController::OnBindOrLoginWithAgainConfirm(const std::string& vrnid) {
  // A game that needs this outcome gets no event for it; the log line is its only trace.
  Log("[qz] User OnBindOrLoginWithAgainConfirm vrnId = {0}", vrnid);
}
void SDKController::OnCloseUserCenter() { Log("[qz] User center closed."); }
void SDKController::OnUserCenterOpenFailed() { Log("[qz] User OnUserCenterOpenFailed."); }
void SDKController::OnSendSmsCodeSuccess() { Log("[qz] User OnSendSmsCodeSuccess"); }

void SDKController::OnSendSmsCodeError(const QevFailure& error) {
  Log("[qz] User OnSendSmsCodeError, error: {0}.", Code(error));
}

void SDKController::OnResetMobilePasswordSuccess(const std::string& vrnid) {
  Log("[qz] User OnResetMobilePasswordSuccess, vrnid: {0}.", vrnid);
}

void SDKController::OnResetMobilePasswordError(const QevFailure& error) {
  Log("[qz] User OnResetMobilePasswordError, error: {0}.", Code(error));
}

void SDKController::OnCountryCallingCodeSuccess(const std::string& message) {
  Log("[qz] User OnCountryCallingCodeSuccess, message: {0}.", message);
}

void SDKController::OnCountryCallingCodeError(const QevFailure& error) {
  Log("[qz] User OnCountryCallingCodeError, error: {0}.", Code(error));
}

// The parameters are unnamed because nothing of them is used, not even in the log line.
void SDKController::OnSwitchPGSAccountStatus(QevSwitchAccountStatus, QevAccountType, bool, const std::string&,
                                             const std::string&) {
  Log("[qz] User OnSwitchPGSAccountStatus.");
}

void SDKController::OnOpenUserCenterErrorWithDeletedUser(const QevFailure&, const std::string&) {
  Log("[qz] User OnOpenUserCenterErrorWithDeletedUser.");
}

}  // namespace SDK
