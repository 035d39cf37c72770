#pragma once

#include "core/singletons/toolkit_singleton.h"

namespace Tessaroc::Framework::Base {

/// The module framework's name for the singleton that is made on first use.
using Core::Primitives::Singleton;

}  // namespace Tessaroc::Framework::Base
