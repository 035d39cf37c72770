/*
 * Passes account removal requests to QevRemoveAccount and turns its answers into game events. The
 * request methods return nothing; results arrive through the On... callbacks, which log them and
 * call Raise() with an event id. The three callbacks that carry a removal status share
 * ReportStatus(), while the others raise their events themselves. In the callbacks with separate
 * success and failure events, a set error selects the failure one.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

using Tessaroc::QevRemoveAccount;

namespace {

// What differs between the three status callbacks: the name for the log line and the two event
// ids. It is filled by position and both ids are int, so swapping them would compile and report
// successes as failures.
struct StatusEvents {
  const char* callback;
  int success;
  int failure;
};

// A set error selects the failure event, which carries four arguments; the success event carries
// the first three and no error. Listeners must expect the matching list.
void ReportStatus(StatusEvents events, const std::optional<std::string>& vrnid, QevAccountRemoveGeneralStatus general,
                  int status, const QevFailure& error) {
  // Built once, so the success and failure lines describe the status in the same form.
  const std::string facts = Tessaroc::Format("vrnid = {0}, accountRemoveGeneralStatus = {1}, accountRemoveStatus = {2}",
                                             vrnid, general, status);
  if (error) {
    Log("[qz] sdk {0} Fail!! {1}, errorCode = {2}", events.callback, facts, Code(error));
    Raise(events.failure, vrnid, general, status, error);
  } else {
    Log("[qz] sdk {0} OKKKK!! {1}", events.callback, facts);
    Raise(events.success, vrnid, general, status);
  }
}

}  // namespace

void SDKController::RequestAccountRemovalStatus() {
  Log("[qz] sdk RequestAccountRemovalStatus");
  QevRemoveAccount::Instance().RequestAccountRemovalStatus();
}

void SDKController::RevokeAccountRemoval() {
  Log("[qz] sdk RevokeAccountRemoval");
  QevRemoveAccount::Instance().RevokeAccountRemoval();
}

void SDKController::RequestValidSocialList(const std::vector<QevAccountType>& typeList) {
  Log("[qz] sdk RequestValidSocialList");
  QevRemoveAccount::Instance().RequestValidSocialList(typeList);
}

// The log line names just the call and leaves the verification data out.
void SDKController::VerifyUserIdentity(const Tessaroc::QevRemovalAccountVerifyData& data) {
  Log("[qz] sdk VerifyUserIdentity");
  QevRemoveAccount::Instance().VerifyUserIdentity(data);
}

void SDKController::RemoveAccount(const QevBaseRemovalAccountInfo& info) {
  Log("[qz] sdk RemoveAccount");
  QevRemoveAccount::Instance().RemoveAccount(info);
}

// This and the next two callbacks differ only in the name and the ids they hand to ReportStatus().
void SDKController::OnRequestAccountRemovalStatusCallback(const std::optional<std::string>& vrnid,
                                                          QevAccountRemoveGeneralStatus general, int status,
                                                          const QevFailure& error) {
  ReportStatus({"OnRequestAccountRemovalStatusCallback", Ids::SDK_Require_Account_Remove_Status_Success,
                Ids::SDK_Require_Account_Remove_Status_Fail},
               vrnid, general, status, error);
}

void SDKController::OnRevokeAccountRemovalCallback(const std::optional<std::string>& vrnid,
                                                   QevAccountRemoveGeneralStatus general, int status,
                                                   const QevFailure& error) {
  ReportStatus(
      {"OnRevokeAccountRemovalCallback", Ids::SDK_Revoke_Account_Removal_Success, Ids::SDK_Revoke_Account_Removal_Fail},
      vrnid, general, status, error);
}

void SDKController::OnRemoveAccountCallback(const std::optional<std::string>& vrnid,
                                            QevAccountRemoveGeneralStatus general, int status,
                                            const QevFailure& error) {
  ReportStatus({"OnRemoveAccountCallback", Ids::SDK_Submit_Remove_Account_Success, Ids::SDK_Submit_Remove_Account_Fail},
               vrnid, general, status, error);
}

// The list goes out with the failure event too, ahead of the error, so a listener finds it in the
// same position either way.
void SDKController::OnRequestValidSocialListCallback(const std::vector<QevAccountType>& typeList,
                                                     const QevFailure& error) {
  if (error) {
    Log("[qz] sdk OnRequestValidSocialListCallback Fail!! typeList count = {0}, errorCode = {1}", typeList.size(),
        Code(error));
    return Raise(Ids::SDK_Request_Valid_SocialList_Fail, typeList, error);
  }
  Log("[qz] sdk OnRequestValidSocialListCallback OKKKK!! typeList count = {0}", typeList.size());
  Raise(Ids::SDK_Request_Valid_SocialList_Success, typeList);
}

// The failure event carries the error alone and drops info. On success info is passed on as the
// optional it came as, so a listener has to check it before use.
void SDKController::OnVerifyUserIdentityCallback(const std::optional<QevBaseRemovalAccountInfo>& info,
                                                 const QevFailure& error) {
  if (error) {
    Log("[qz] sdk OnVerifyUserIdentityCallback Fail!! errorCode = {0}", Code(error));
    return Raise(Ids::SDK_Verify_User_Identity_Fail, error);
  }
  Log("[qz] sdk OnVerifyUserIdentityCallback OKKKK!!");
  Raise(Ids::SDK_Verify_User_Identity_Success, info);
}

void SDKController::OnClickUserCenterDeleteAction() {
  Log("[qz] sdk OnClickUserCenterDeleteAction");
  Raise(Ids::SDK_Click_User_Center_DeleteAction);
}

// One event serves both outcomes, so the listener must test the error, which comes first here,
// before the vrnid.
void SDKController::OnUserAccountDeleteProcessUICallback(const QevFailure& error, const std::string& vrnid) {
  Log("[qz] sdk OnUserAccountDeleteProcessUICallback errorCode = {0}, vrnid = {1}", Code(error), vrnid);
  Raise(Ids::SDK_User_Account_DeleteProcessUI, error, vrnid);
}

void SDKController::OnCloseUserCenterDeleteAccountUsingGameUI() {
  Log("[qz] sdk OnCloseUserCenterDeleteAccountUsingGameUI");
  Raise(Ids::SDK_Close_UserCenter_DeleteAccountUsingGameUI);
}

}  // namespace SDK
