/*
 * Takes the platform's ad messages, sends revenue to analytics once the game has filled it in, and
 * hands the rest to the delegate.
 */
#include "sdk/advertising/qev_advertising.h"

#include "sdk/core/qev_sdk.h"

namespace Tessaroc {

QevAdvertising& QevAdvertising::SetDelegate(const Host::Ref<IQevAdvertisingCallback>& sdkDelegate) {
  return AdoptDelegate(sdkDelegate, " `sdkDelegate` must not be null.", [&] {
    if (m_delegate) {
      SdkLog::Warn(" Delegate has already been set.");
    } else {
      m_delegate = sdkDelegate;
    }
    // Registers the facade instead of sdkDelegate, so that revenue messages can be picked out
    // before the game sees the others.
    Wrapper().SetDelegate(this);
  });
}

void QevAdvertising::OnAdvertisingCommon(const std::string& message) {
  SdkLog::Debug(" Advertising message: {0}.", message);
  if (!m_delegate) return;
  const Message parsed(message);
  if (parsed.Name() != "OnAdIncomeNotice") return m_delegate->OnAdvertisingCommon(message);
  SdkLog::Debug("OnAdIncomeNotice ");
  ReportIncome(AdIncommeData(parsed.Text("ad_incomme_data")));
}

void QevAdvertising::ReportIncome(const AdIncommeData& data) {
  auto enriched = m_delegate->OnAdIncomeNotice(data, data.getQev_rit_id(), QevAdvertisingDuty::RewardAd);
  if (!enriched) return;
  SdkLog::Debug("OnAdIncomeNotice incomedata IsCorrect = {0}", enriched->IsCorrect());
  // An addition is required: a record whose custom data is empty stops here and does not reach
  // TraceData.
  if (!enriched->IsCorrect()) return;
  const std::string json = enriched->ToJsonString();
  SdkLog::Debug("OnAdIncomeNotice{0}", json);
  QevSdk::Instance().TraceData("qev__ad_revdata", json, QevDataChannelType::THINKINGGAME);
}

}  // namespace Tessaroc
