#include "sdk/survey/survey_wrapper.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(ISurveyDelegate& to, const Message& message) {
  const std::string name = message.Name();
  if (name == "OnSurveySubmitSuccess") return to.OnSurveySubmitSuccess(message.Text("message"));
  if (name == "OnSurveySubmitFail") return to.OnSurveySubmitFail(ErrorOf(message));
}

}  // namespace

void QevSurveyAndroid::SetDelegate(const Host::Ref<ISurveyDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevSurveyAndroid", callback, &Dispatch));
}

}  // namespace Tessaroc::Android
