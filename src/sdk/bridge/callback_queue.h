#pragma once

#include "base/delegate.h"

namespace Tessaroc::CallbackQueue {

/// From any thread. Actions wait here until the SDK's pump exists.
void Enqueue(Action action);

/// Runs actions until none is left, those added meanwhile too. One that throws is dropped, and the rest wait for the
/// next call.
void Drain();

}  // namespace Tessaroc::CallbackQueue
