/*
 * Lets callers show a survey and hear its outcome through plain interfaces, while the Android form
 * passes the request on to a Java class over the bridge.
 */
#pragma once

#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// Hears how a survey ended.
class ISurveyDelegate {
 public:
  virtual ~ISurveyDelegate() = default;

  virtual void OnSurveySubmitSuccess(const std::string& msg) = 0;
  virtual void OnSurveySubmitFail(const QevFailure& error) = 0;
};

/// What a platform provides of surveys.
class BaseSurveyWrapper {
 public:
  virtual ~BaseSurveyWrapper() = default;

  virtual void SetDelegate(const Host::Ref<ISurveyDelegate>& callback) = 0;
  virtual void showSurvey(const std::string& collectorHash, const std::string& paramsJson) = 0;
};

namespace Android {

class QevSurveyAndroid : public BaseSurveyWrapper, protected JavaModule {
 public:
  // The bridge finds the Java class by this text, so it has to change together with the class's
  // full name.
  QevSurveyAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevSurveyWrapper") {}

  void SetDelegate(const Host::Ref<ISurveyDelegate>& callback) override;
  void showSurvey(const std::string& collectorHash, const std::string& paramsJson) override {
    // The Java method is named by text too, so the compiler cannot notice a mismatch in name or
    // arguments.
    Call("showSurvey", collectorHash, paramsJson);
  }
};

}  // namespace Android

}  // namespace Tessaroc
