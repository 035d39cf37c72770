/*
 * Names the operations of game analytics and passes them to static methods of a Java class.
 * Nothing is checked at this level: QevThinkingGame overrides TraceEvent and UserSet to refuse
 * empty input, then calls these versions.
 */
#pragma once

#include "sdk/bridge/java_module.h"

namespace Tessaroc {

BOOST_DEFINE_ENUM_CLASS(QevUserTraceType, USER_SET, USER_SETONCE, USER_ADD)

/// What a platform provides of game analytics.
class BaseThinkgameWrapper {
 public:
  virtual ~BaseThinkgameWrapper() = default;

  virtual std::string GetDistinctId() = 0;
  virtual void TraceEvent(const std::string& eventName, const std::string& paramsJson) = 0;
  virtual void UserSet(QevUserTraceType type, const std::string& paramsJson) = 0;
};

namespace Android {

class QevThinkingGameAndroid : public BaseThinkgameWrapper, protected JavaModule {
 public:
  QevThinkingGameAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevThinkinggameWrapper") {}

  // Call turns a null from Java into the empty text, so callers never see the difference.
  std::string GetDistinctId() override { return Call<std::string>("getDistinctId"); }
  void TraceEvent(const std::string& eventName, const std::string& paramsJson) override {
    Call("traceEvent", eventName, paramsJson);
  }
  void UserSet(QevUserTraceType type, const std::string& paramsJson) override { Call("userSet", type, paramsJson); }
};

}  // namespace Android

}  // namespace Tessaroc
