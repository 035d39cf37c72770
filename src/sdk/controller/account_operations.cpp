/*
 * Forwards the game's account calls to the QevAccount singleton, and the game server and user info
 * calls to QevSdk. Most calls run inside Guarded(), with a label for that operation's failure,
 * while the login, logout and session queries call straight through. Sign-in, binding and similar
 * operations return nothing here; their outcomes come back through the controller's On...
 * handlers. Only the queries answer at once.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

using namespace Tessaroc;

namespace {

// Fetches the singleton on each call, so no reference to it is kept in this code.
QevAccount& Account() { return QevAccount::Instance(); }

}  // namespace

// The language is loaded before either login call. A player who is already logged in goes through
// the cached account type; otherwise Login() without a type is used.
void SDKController::Login() {
  LoadGameLanguage();
  IsUserLoggedIn() ? Account().Login(QevAccountType::VrnAccountTypeCache) : Account().Login();
}

void SDKController::PGSLogin() { Account().LoginWithPGSPrior(); }

void SDKController::LoginByAccountType(QevAccountType accountType) {
  Log("[qz] sdk LoginByAccountType accounttype:{0}", accountType);
  Account().Login(accountType);
}

void SDKController::Logout() {
  Log("[qz] sdk is Logging out");
  Account().Logout();
  // Written as soon as the call returns; the logout itself is reported by OnLogout().
  Log("[qz] sdk have logout");
}

// Login() also calls this, so its log line appears on each login as well.
bool SDKController::IsUserLoggedIn() {
  Log("[qz] sdk IsUserLoggedIn");
  return Account().IsUserLoggedIn();
}

bool SDKController::IsSigninAppleAvailable() { return Account().IsSigninAppleAvailable(); }

// Gives the session's account type as its enum number, or -999 without a session. Callers must
// test for -999 before converting the number back to QevAccountType.
int SDKController::GetAccountLoginType() {
  const auto& session = Account().GetSession();
  return session ? static_cast<int>(session->AccountType) : -999;
}

// An empty optional means that there is no session, which keeps that case apart from any JSON
// text.
std::optional<std::string> SDKController::GetAccountSession() {
  const auto& session = Account().GetSession();
  return session ? std::optional(session->ToJsonString()) : std::nullopt;
}

void SDKController::StartGameServer() {
  Guarded("[qz] Start Game Server Failed", [] {
    QevSdk::Instance().startGameServer();
    // Comes after the call, so an exception from startGameServer() skips the success line.
    // EndGameServer() has the same order.
    Log("[qz] Start Game Server");
  });
}

void SDKController::EndGameServer() {
  Guarded("[qz] End Game Server Failed", [] {
    QevSdk::Instance().endGameServer();
    Log("[qz] End Game Server");
  });
}

void SDKController::LogUserInfoUpdate(const std::string& serverId, const std::string& userId,
                                      const std::string& userName, const std::string& userLevel,
                                      const std::string& userVipLevel, bool isPaidUser) {
  // The lambda captures the parameters by reference, so here and in the methods below Guarded()
  // has to run it before the method returns.
  Guarded("[qz] Log UserInfo Update Failed", [&] {
    QevSdk::Instance().LogUserInfoUpdate(serverId, userId, userName, userLevel, userVipLevel, isPaidUser);
  });
}

// Also called by OnLoginSuccess(), so a login refreshes the bindings without a request from the
// game. The answer arrives in OnGetBindInfoSuccess() or OnGetBindInfoError().
void SDKController::GetAccountBindInfos() {
  Guarded("[qz] Get BindInfo Failed", [] {
    Account().GetBindInfo();
    Log("[qz] GetAccountBindInfos GetBindInfo");
  });
}

void SDKController::BindAccount(QevAccountType accountType) {
  Guarded("[qz] BindAccount Failed", [&] {
    Log("[qz] sdk BindAccount accounttype:{0}", accountType);
    Account().BindAccount(accountType);
  });
}

void SDKController::BindOrLogin(QevAccountType accountType) {
  Guarded("[qz] BindOrLogin Failed", [&] {
    Log("[qz] sdk BindOrLogin accounttype:{0}", accountType);
    Account().BindOrLogin(accountType);
  });
}

// Takes the type as a plain number, in the numbering GetAccountLoginType() returns, and casts it
// for QevAccount. The log line therefore shows the number as passed. The -999 that stands for no
// session is not an account type.
void SDKController::BindOrLoginWithAgainConfirmLogin(int accountType) {
  Guarded("[qz] BindOrLoginWithAgainConfirmLogin Failed", [&] {
    Log("[qz] sdk BindOrLoginWithAgainConfirmLogin accounttype:{0}", accountType);
    Account().BindOrLoginWithAgainConfirmLogin(static_cast<QevAccountType>(accountType));
  });
}

void SDKController::AgainConfirmLogin(bool login) {
  Guarded("[qz] Call AgainConfirmLogin Failed", [&] {
    Log("[qz] sdk AgainConfirmLogin login:{0}", login);
    Account().AgainConfirmLogin(login);
  });
}

// The log line leaves the password out, as do those of the other email and mobile methods; keep it
// so when adding arguments.
void SDKController::RegisterWithEmail(const std::string& email, const std::string& password) {
  Guarded("[qz] RegisterWithEmail Failed", [&] {
    Log("[qz] sdk RegisterWithEmail email:{0}", email);
    Account().RegisterWithEmail(email, password);
  });
}

void SDKController::LoginWithEmail(const std::string& email, const std::string& password) {
  Guarded("[qz] LoginWithEmail Failed", [&] {
    Log("[qz] sdk LoginWithEmail email:{0}", email);
    Account().LoginWithEmail(email, password);
  });
}

void SDKController::BindWithEmail(const std::string& email, const std::string& password) {
  // This label differs from the method's name, which matters when searching the log for a failure.
  Guarded("[qz] BindEmailAccount Failed", [&] {
    Log("[qz] sdk BindWithEmail email:{0}", email);
    Account().BindWithEmail(email, password);
  });
}

void SDKController::SendSmsWithMobile(const std::string& phoneNumber, const std::string& csc, const std::string& type) {
  Guarded("[qz] SendSmsWithMobile Failed", [&] {
    Log("[qz] sdk SendSmsWithMobile phoneNumber:{0}, csc:{1}, type:{2}", phoneNumber, csc, type);
    Account().SendSmsWithMobile(phoneNumber, csc, type);
  });
}

// Neither the token nor the password is written to the log.
void SDKController::RegisterWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                                       const std::string& password) {
  Guarded("[qz] RegisterWithMobile Failed", [&] {
    Log("[qz] sdk RegisterWithMobile mobile:{0}, csc:{1}", mobile, csc);
    Account().RegisterWithMobile(mobile, csc, token, password);
  });
}

// Takes no token, unlike registering, binding and resetting the password by mobile.
void SDKController::LoginWithMobile(const std::string& mobile, const std::string& csc, const std::string& password) {
  Guarded("[qz] LoginWithMobile Failed", [&] {
    Log("[qz] sdk LoginWithMobile mobile:{0}, csc:{1}", mobile, csc);
    Account().LoginWithMobile(mobile, csc, password);
  });
}

void SDKController::BindWithMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                                   const std::string& password) {
  Guarded("[qz] BindWithMobile Failed", [&] {
    Log("[qz] sdk BindWithMobile mobile:{0}, csc:{1}", mobile, csc);
    Account().BindWithMobile(mobile, csc, token, password);
  });
}

void SDKController::ResetPasswordMobile(const std::string& mobile, const std::string& csc, const std::string& token,
                                        const std::string& password) {
  Guarded("[qz] ResetPasswordMobile Failed", [&] {
    Log("[qz] sdk ResetPasswordMobile mobile:{0}, csc:{1}", mobile, csc);
    Account().ResetPasswordMobile(mobile, csc, token, password);
  });
}

// The answer comes to OnCountryCallingCodeSuccess() or OnCountryCallingCodeError(), which log it
// and raise no event.
void SDKController::RequestCountryCallingCode() {
  Guarded("[qz] RequestCountryCallingCode Failed", [] {
    Log("[qz] sdk RequestCountryCallingCode ");
    Account().RequestCountryCallingCode();
  });
}

}  // namespace SDK
