#pragma once

#include "base/global.h"
#include "sdk/advertising/ad_income_data.h"
#include "sdk/advertising/advertising_wrapper.h"

namespace Tessaroc {

/// Reports each ad's revenue to analytics, and passes all other messages on as they are.
class QevAdvertising final : public Android::QevAdvertisingAndroid,
                             public IQevAdvertisingNativeCallback,
                             public Trackable {
 public:
  using QevAdvertisingType = Tessaroc::QevAdvertisingType;
  using QevAdvertisingDuty = Tessaroc::QevAdvertisingDuty;

  class IQevAdvertisingCallback {
   public:
    virtual ~IQevAdvertisingCallback() = default;

    virtual void OnAdvertisingCommon(const std::string& result) = 0;
    /// Returns the record to report, or nothing.
    virtual std::optional<AdIncommeData> OnAdIncomeNotice(AdIncommeData data, const std::string& adunitId,
                                                          QevAdvertisingDuty type) = 0;
  };

  static QevAdvertising& Instance() { return Global<QevAdvertising>(); }

  /// The first delegate stays for as long as it lives.
  void SetDelegate(const Host::Ref<IQevAdvertisingCallback>& sdkDelegate);

  void OnAdvertisingCommon(const std::string& message) override;

 private:
  using QevAdvertisingAndroid::SetDelegate;
  void ReportIncome(const AdIncommeData& data);

  Host::Ref<IQevAdvertisingCallback> m_delegate;
};

}  // namespace Tessaroc
