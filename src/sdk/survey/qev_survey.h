#pragma once

#include "sdk/bridge/qev_facade.h"
#include "sdk/survey/survey_wrapper.h"

namespace Tessaroc {

class QevSurvey final : public QevFacade<QevSurvey, Android::QevSurveyAndroid> {
 public:
  using IDelegate = ISurveyDelegate;

  QevSurvey& SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) {
    return AdoptDelegate(sdkDelegate, "`sdkDelegate` must not be null.", [&] {
      m_delegate = sdkDelegate;
      Wrapper().SetDelegate(sdkDelegate);
    });
  }
  void showSurvey(const std::string& collectorHash, const std::string& paramsJson) {
    Wrapper().showSurvey(collectorHash, paramsJson);
  }

  // For a platform that hands its messages to the facade.
  void OnQevSurveySubmitSuccess(const std::string& message) { m_delegate->OnSurveySubmitSuccess(message); }
  void OnQevSurveySubmitError(const std::string& message) {
    m_delegate->OnSurveySubmitFail(QevError::FromMessage(message));
  }

 private:
  Host::Ref<IDelegate> m_delegate;
};

}  // namespace Tessaroc
