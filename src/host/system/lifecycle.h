#pragma once

#include "base/delegate.h"

/// How the application ends. Any thread.
namespace Host::Lifecycle {

/// Ends the application after the current frame. The first request's exit code stands.
void RequestQuit(int exitCode = 0);
bool QuitRequested();
int ExitCode();

/// Whoever starts a thread joins it here. These run newest first, after the scenes are destroyed and before any global
/// is.
void AtShutdown(Tessaroc::Action stop);

/// For the application.
void RunShutdownActions();

}  // namespace Host::Lifecycle
