#pragma once

#include <string>

#include "host/scene/asset.h"

/// The assets in the package's "Assets/Resources", which also serve the references of the first scene. Each is loaded
/// once and stays.
namespace Host::BuiltInResources {

/// `name` is the path inside that folder, with or without the extension. Empty when there is no such file; a bad file
/// throws.
Ref<Asset> Find(const std::string& name);

/// Also empty when the asset is no T.
template <class T>
Ref<T> Load(const std::string& name) {
  return Find(name).As<T>();
}

}  // namespace Host::BuiltInResources
