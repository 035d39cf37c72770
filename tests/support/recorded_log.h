#pragma once

namespace Testing {

/// Installs a logger provider that writes every line to the console as "[LEVEL][logger] message": Debug and Info as
/// plain entries, Warn as a warning, the rest as errors. Call it after making the TestApp.
void LogToConsole();

}  // namespace Testing
