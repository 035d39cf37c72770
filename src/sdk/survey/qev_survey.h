#pragma once

#include "base/global.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/survey/survey_wrapper.h"

namespace Tessaroc {

class QevSurvey final : public Android::QevSurveyAndroid {
 public:
  using IDelegate = ISurveyDelegate;

  static QevSurvey& Instance() { return Global<QevSurvey>(); }

  void SetDelegate(const Host::Ref<IDelegate>& sdkDelegate) override {
    if (!sdkDelegate) return SdkLog::Error("`sdkDelegate` must not be null.");
    m_delegate = sdkDelegate;
    QevSurveyAndroid::SetDelegate(sdkDelegate);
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
