#pragma once

#include <functional>

namespace Testing {

/// Runs `work` to its end on a thread whose stack is `bytes` large, where a call that nests once per character of a
/// long input overflows and ends the test program.
void OnASmallStack(const std::function<void()>& work, size_t bytes = 256 << 10);

}  // namespace Testing
