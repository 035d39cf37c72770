#pragma once

#include "host/java/scripted_bridge.h"

namespace SDK {

/// A script for a ScriptedBridge that stands where the platform SDK would: installing, signing in and signing out
/// succeed, and every other call gets its default answer.
Host::Java::ScriptedBridge::Script StandInScript();

}  // namespace SDK
