/*
 * Sends the game's analytics by two routes and log text by a third. The TrackEvent overloads go
 * through a guarded helper to QevSdk, while TraceEvent and UserSet pass JSON to QevThinkingGame
 * and let its exceptions out. The three HandleTraceEvent methods are bus listeners that turn a
 * payload into a TraceEvent call, reading the versions from the hot update manager at that moment.
 * AddTrackLog and TryLogException go to the log track manager, to which InitLogTrack adds a sink.
 */
#include "sdk/controller/sdk_controller.h"

#include "base/json.h"
#include "host/system/package.h"
#include "sdk/controller/reporting.h"
#include "sdk/track/firebase_track.h"
#include "shell/hot_update/hot_manager.h"

namespace SDK {

using namespace Tessaroc;

namespace {

const auto& HotUpdate() { return ::Framework::Resource::HotUpdate::HotManager::Instance()->_content; }

// Gives an empty Value for an absent payload or a short one, so handlers can read a position
// without testing first. With one argument, index 1 fails 1 < 1 and comes back empty.
Value ArgumentAt(const std::optional<ValueList>& args, size_t index) {
  return args && index < args->size() ? (*args)[index] : Value();
}

void SendEvent(const char* label, const std::string& eventName, const std::string& paramJson, int channelType) {
  Guarded("[qz] Track FirebaseEvent fail +>" + eventName, [&] {
    QevSdk::Instance().TraceData(eventName, paramJson, channelType);
    // Reached only if TraceData did not throw, so this line marks a call that returned. The
    // parameters stay out of both log lines.
    Log("{0}{1} | {2}", label, eventName, channelType);
  });
}

}  // namespace

void SDKController::TrackEvent(const std::string& eventName, int channelType) {
  SendEvent("[qz] Track FirebaseEvent_WithoutJson:", eventName, "", channelType);
}

void SDKController::TrackEvent(const std::string& eventName, const std::string& paramJson, int channelType) {
  SendEvent("[qz] Track FirebaseEvent:", eventName, paramJson, channelType);
}

void SDKController::TraceEvent(const std::string& eventName, const std::string& paramsJson) {
  Log("[qz] sdk TraceEvent, eventName:{0}, paramsJson:{1}", eventName, paramsJson);
  QevThinkingGame::Instance().TraceEvent(eventName, paramsJson);
}

void SDKController::TraceEvent(const std::string& eventName, const ValueMap& jsonData) {
  TraceEvent(eventName, ToJson(jsonData));
}

void SDKController::UserSet(QevUserTraceType traceType, const std::string& paramsJson) {
  Log("[qz] sdk UserSet, trace:{0}, paramsJson:{1}", traceType, paramsJson);
  QevThinkingGame::Instance().UserSet(traceType, paramsJson);
}

void SDKController::UserSet_AppVersion() {
  UserSet(QevUserTraceType::USER_SETONCE, ToJson(ValueMap{{"app_version", Host::Package::Settings().version}}));
}

std::string SDKController::GetDistinctId() { return QevThinkingGame::Instance().GetDistinctId(); }

void SDKController::HandleTraceEvent_CheckHotUpdate(const Payload&) {
  const QevNetworkType type = GetNetworkType();
  // None gives 0, Wi-Fi 2, and whatever else the device reports 1, so a value added to the
  // enumeration would also be sent as 1.
  const int network = type == QevNetworkType::QevNetworkTypeNone   ? 0
                      : type == QevNetworkType::QevNetworkTypeWifi ? 2
                                                                   : 1;
  TraceEvent(Trace_CheckHotUpdate, ValueMap{{"game_ver", ToText(HotUpdate().BeforeVersion())}, {"network", network}});
}

void SDKController::HandleTraceEvent_HotUpdating(const Payload& args) {
  ValueMap data{{"game_ver", ToText(HotUpdate().BeforeVersion())}};
  SetUnlessEmpty(data, "game_ver_aim", ToText(HotUpdate()._remoteVersion));
  // A missing or unknown phase matches none of the tests below, and nothing is sent.
  const Value phase = ArgumentAt(args, 0);
  if (phase == "start") return TraceEvent(Trace_HotUpdate_Start, data);
  if (phase == "success") return TraceEvent(Trace_HotUpdate_Success, data);
  if (phase == "fail") {
    // Only the "fail" phase reads a second argument, which is sent as text.
    data.Set("fair_code", ArgumentAt(args, 1).ToString());
    TraceEvent(Trace_HotUpdate_Failed, data);
  }
}

void SDKController::HandleTraceEvent_GameInitLoad(const Payload& args) {
  // The version here is `_version`, where the hot update handlers send BeforeVersion().
  const ValueMap data{{"game_ver", ToText(HotUpdate()._version)}};
  const Value phase = ArgumentAt(args, 0);
  if (phase == "start") return TraceEvent(Trace_Rssloading_Start, data);
  if (phase == "success") return TraceEvent(Trace_Rssloading_Success, data);
  if (phase == "fail") return TraceEvent(Trace_Rssloading_Fail, data);
}

void SDKController::InitLogTrack() { InitTrack(); }

void SDKController::InitTrack() { Track::LogTrackManager::GetInstance().AddTrackComp<Track::FirebaseTrack>(); }

void SDKController::AddTrackLog(const std::string& content) {
  if (!content.empty()) Track::LogTrackManager::GetInstance().Log(content);
}

void SDKController::TryLogException(const std::exception& ex) {
  Track::LogTrackManager::GetInstance().LogException(ex);
}

}  // namespace SDK
