/*
 * Passes the game's support and survey requests on to the QevHelpshift and QevSurvey singletons,
 * and turns their callbacks into events. The three calls that open support pages or ask for the
 * unread count run inside Guarded, each with its own failure text; SetCustomTags and ShowSurvey
 * call straight through. In the other direction, the callbacks raise an Ids event with the payload
 * they were given.
 */
#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

using Tessaroc::QevHelpshift;

void SDKController::ShowConversation() {
  Guarded("[qz] Show Conversation Failed", [] {
    Log("[qz] sdk ShowConversation");
    QevHelpshift::Instance().ShowConversation();
  });
}

void SDKController::ShowFAQs() {
  Guarded("[qz] Show FAQs Failed", [] {
    Log("[qz] sdk ShowFAQs");
    QevHelpshift::Instance().ShowFAQs();
  });
}

void SDKController::RequestUnreadMessageCount() {
  Guarded("[qz] Request Unread Messages Count Failed", [] {
    Log("[qz] sdk RequestUnreadMessagesCount");
    QevHelpshift::Instance().RequestUnreadMessagesCount(true);
  });
}

void SDKController::SetCustomTags(const std::string& tagsJson) { QevHelpshift::Instance().SetCustomTags(tagsJson); }

void SDKController::vrnDidReceiveUnreadMessagesCount(int count) {
  Log("[qz] vrnDidReceiveUnreadMessagesCount. {0}", count);
  // The event carries the bare number, so a listener gets the count without any parsing.
  Raise(Ids::SDK_Helpshift_UnreadMessageCount, count);
  Log("[qz] vrnDidReceiveUnreadMessagesCount have sended");
}

void SDKController::ShowSurvey(const std::string& surveyHash, const std::string& paramsJson) {
  Tessaroc::QevSurvey::Instance().showSurvey(surveyHash, paramsJson);
}

void SDKController::OnSurveySubmitSuccess(const std::string& msg) {
  Raise(Ids::SDK_Survey_SubmitSuccess, msg);
  Log("[qz] OnSurveySubmitSuccess = {0}", msg);
}

void SDKController::OnSurveySubmitFail(const QevFailure& error) {
  Raise(Ids::SDK_Survey_SubmitFail, error);
  Log("[qz] OnSurveySubmitFail error code = {0}", Code(error));
  // The check keeps a missing error from being dereferenced just to write the log.
  Log("[qz] OnSurveySubmitFail json = {0}", error ? error->ToJsonString() : "");
}

}  // namespace SDK
