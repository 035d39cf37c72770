#include "sdk/controller/sdk_controller.h"

#include "sdk/controller/reporting.h"

namespace SDK {

using Tessaroc::QevHelpshift;

void SDKController::ShowConversation() {
  Log("[qz] sdk ShowConversation");
  Guarded("[qz] Show Conversation Failed", [] { QevHelpshift::Instance().ShowConversation(); });
}

void SDKController::ShowFAQs() {
  Log("[qz] sdk ShowFAQs");
  Guarded("[qz] Show FAQs Failed", [] { QevHelpshift::Instance().ShowFAQs(); });
}

void SDKController::RequestUnreadMessageCount() {
  Log("[qz] sdk RequestUnreadMessagesCount");
  Guarded("[qz] Request Unread Messages Count Failed",
          [] { QevHelpshift::Instance().RequestUnreadMessagesCount(true); });
}

void SDKController::SetCustomTags(const std::string& tagsJson) { QevHelpshift::Instance().SetCustomTags(tagsJson); }

void SDKController::vrnDidReceiveUnreadMessagesCount(int count) {
  Log("[qz] vrnDidReceiveUnreadMessagesCount. {0}", count);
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
  Log("[qz] OnSurveySubmitFail json = {0}", error ? error->ToJsonString() : "");
}

}  // namespace SDK
