#pragma once

#include <string>

#include "base/bytes.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The updater's durable saves, which run off the main thread in the order asked (see ReplaceFileLater). A run steps
/// on only once they are all on the disk, and learns there of a save that failed. The saves of a run share a barrier:
/// after one has failed, none that the run asked later reaches the disk, so that app_info.x never names a manifest
/// whose save failed. Main thread only.
class PendingSaves {
 public:
  /// Queues a save of `content` to `path`; a failure reaches the next Settle.
  static void Save(std::string path, Bytes content);
  /// While one lives, the saves queued are quiet: Settle only logs their failure, as for a save made on the way out,
  /// and the failure holds no later save back. So a quiet save must be one that nothing else names, and that the next
  /// save of its path replaces whole.
  class Quietly {
   public:
    Quietly();
    ~Quietly();
    Quietly(const Quietly&) = delete;
    Quietly& operator=(const Quietly&) = delete;
  };

  /// While one lives, the saves queued are of records that name files written since the last such save: each first
  /// flushes the file system that holds it, so that the files' data reaches the disk before the record does.
  class NamingNewFiles {
   public:
    NamingNewFiles();
    ~NamingNewFiles();
    NamingNewFiles(const NamingNewFiles&) = delete;
    NamingNewFiles& operator=(const NamingNewFiles&) = delete;
  };

  /// Whether every queued save has ended. Throws the IoError of the oldest failed one, and forgets it.
  static bool Settle();
  /// Waits for every queued save.
  static void Wait();
  /// Waits for every queued save, then does as Settle.
  static void Finish();
  /// The saves still queued are left to end, and a failure of theirs is only logged: their run is over. The saves
  /// asked from now on belong to the next run, which a failure of theirs does not hold back.
  static void Detach();
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
