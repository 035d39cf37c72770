#pragma once

#include <gmock/gmock.h>

#include <map>

#include "host/java/scripted_bridge.h"
#include "sdk/controller/sdk_controller.h"
#include "support/test_app.h"

namespace SDK {

/// A controller in front of a Java side that records its calls and sends what the test tells it to.
class SdkTest : public testing::Test {
 protected:
  SdkTest();

  /// Runs the first frame, lets the install succeed, and forgets the calls and events so far.
  void Install();

  /// Calls the listener of a module, such as "QevAccountWrapper", on another thread. Single quotes stand for double
  /// ones, and backquotes for those of JSON inside a text.
  void Send(const std::string& module, const std::string& callback, const std::string& members = {});

  /// Since the last time: "Class.method(typed arguments)", and "id(typed payload)".
  std::string Calls();
  std::string Events();

  std::map<std::string, Host::Java::Value> answers;
  std::map<std::string, std::shared_ptr<Host::Java::ScriptedBridge::Proxy>> listeners;
  bool javaFails = false;
  Testing::TestApp app;
  Host::Ref<SDKController> sdk;

 private:
  Host::Java::Value Record(const Host::Java::ScriptedBridge::Invocation& call);

  std::vector<std::string> m_calls;
  std::vector<std::string> m_events;
};

}  // namespace SDK
