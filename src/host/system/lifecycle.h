#pragma once

#include "base/delegate.h"

/// How the application starts and ends. Any thread.
namespace Host::Lifecycle {

/// Has the application run `hook` once as it starts, before the first scene is read and before the hooks that it was
/// given itself. A library registers its hooks with its types; a hook equal to one that is registered already is not
/// added again.
void AtStartup(Tessaroc::Action hook);

/// For the application: runs the registered hooks, oldest first, and forgets them.
void RunStartupHooks();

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
