#pragma once

#include <string>

/// Wipes what was downloaded for an application of another major or minor version.
namespace Framework::Resource::HotUpdate::CacheEraser {

/// Throws FormatError when there is a stored version to compare with and `binVersion` is malformed.
void TryErase(const std::string& binVersion);

/// A failure is only logged.
void ClearCache();

std::string GetStowablesCachePath();

}  // namespace Framework::Resource::HotUpdate::CacheEraser
