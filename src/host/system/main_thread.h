#pragma once

#include "base/delegate.h"

/// The thread that started the process, and that runs the frames.
namespace Host::MainThread {

bool IsCurrent();

/// From any thread: runs `work` at the start of the next frame, in the order of posting.
void Post(Tessaroc::Action work);

/// Runs what has been posted so far. For the application, and for a blocking wait that must not advance the frame.
void RunPosted();

}  // namespace Host::MainThread
