#pragma once

#include "host/net/pace.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// How long the updater waits for one manifest, configuration or file from one server, its retries included: five
/// minutes, and a second more for each 2 KiB that has come. A server that drips bytes is given up on after about five
/// minutes; one that sends 3,000 bytes a second is never cut, however large the file. The limits of each request
/// (the loader's 4 seconds without progress, the downloaders' 30 seconds) hold as well.
inline constexpr Host::TransferLimit kFetchLimit{std::chrono::minutes(5), 2 << 10};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
