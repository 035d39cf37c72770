/*
 * Stores and reads the player's privacy agreement through a Java class, behind an interface that
 * names no platform. Callers go through QevSdkPrivacyCN::Instance(), whose calls fall through to
 * the Android class and from there to Java.
 */
#pragma once

#include "base/global.h"
#include "sdk/bridge/java_module.h"

namespace Tessaroc {

/// What a platform provides of the privacy agreement for mainland China.
class BaseSdkPrivacyCNWrapper {
 public:
  virtual ~BaseSdkPrivacyCNWrapper() = default;

  virtual void setPrivacyAgreementStatus(bool status) = 0;
  virtual bool getPrivacyAgreementStatus() = 0;
};

namespace Android {

class QevSdkPrivacyCNAndroid : public BaseSdkPrivacyCNWrapper, protected JavaModule {
 public:
  QevSdkPrivacyCNAndroid() : JavaModule("com.tessaroc.sdk.morva3d.core.QevSdkCNWrapper") {}

  void setPrivacyAgreementStatus(bool status) override { Call("setPrivacyAgreementStatus", status); }
  // Nothing is cached on this side: each read asks Java again.
  bool getPrivacyAgreementStatus() override { return Call<bool>("getPrivacyAgreementStatus"); }
};

}  // namespace Android

class QevSdkPrivacyCN final : public Android::QevSdkPrivacyCNAndroid {
 public:
  static QevSdkPrivacyCN& Instance() { return Global<QevSdkPrivacyCN>(); }
};

}  // namespace Tessaroc
