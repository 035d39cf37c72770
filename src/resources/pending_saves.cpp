/*
 * Queues durable file saves and reports their failures in order. Save hands each one to
 * ReplaceFileLater with the scopes and barrier in force at that moment. Settle takes finished
 * saves off the front of the queue, and Finish waits for them all before it does so.
 */
#include "resources/pending_saves.h"

#include <deque>
#include <memory>

#include "base/file.h"
#include "base/global.h"
#include "core/logging/logger.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr LazyLogger<"PendingSaves"> kLog;

struct Queued {
  std::shared_ptr<const PendingSave> save;
  bool quiet = false;
};

struct Saves {
  std::deque<Queued> queued;  // Oldest first.
  // A count, as is flushingScopes, so that scopes may nest.
  int quietScopes = 0;
  int flushingScopes = 0;
  std::shared_ptr<SaveBarrier> barrier = std::make_shared<SaveBarrier>();  // The present run's.
};

}  // namespace

void PendingSaves::Save(std::string path, Bytes content) {
  Saves& saves = Global<Saves>();
  const bool quiet = saves.quietScopes > 0;
  const auto onFailure = quiet ? SaveBarrier::OnFailure::LeaveOpen : SaveBarrier::OnFailure::Close;
  const bool flushFirst = saves.flushingScopes > 0;
  saves.queued.push_back(
      {ReplaceFileLater(std::move(path), std::move(content), saves.barrier, onFailure, flushFirst), quiet});
}

PendingSaves::Quietly::Quietly() { ++Global<Saves>().quietScopes; }
PendingSaves::Quietly::~Quietly() { --Global<Saves>().quietScopes; }

PendingSaves::NamingNewFiles::NamingNewFiles() { ++Global<Saves>().flushingScopes; }
PendingSaves::NamingNewFiles::~NamingNewFiles() { --Global<Saves>().flushingScopes; }

bool PendingSaves::Settle() {
  std::deque<Queued>& queued = Global<Saves>().queued;
  // Stops at the oldest unfinished save, even if later ones are done, so that failures surface in
  // the order of the queue.
  while (!queued.empty() && queued.front().save->Done()) {
    const Queued oldest = std::move(queued.front());
    // Removed before Check, so that a failure that throws is reported once and the later saves
    // stay for the next Settle.
    queued.pop_front();
    try {
      oldest.save->Check();
    } catch (const IoError& error) {
      if (!oldest.quiet) throw;
      kLog->ErrorFormat("Error stackTrace : {0}", error);
    }
  }
  return queued.empty();
}

void PendingSaves::Wait() {
  for (const Queued& queued : Global<Saves>().queued) queued.save->Wait();
}

void PendingSaves::Finish() {
  Wait();
  Settle();
}

void PendingSaves::Detach() {
  Saves& saves = Global<Saves>();
  // Settle reads this flag when it reaches the save, so it also covers one that has already
  // failed.
  for (Queued& queued : saves.queued) queued.quiet = true;
  saves.barrier = std::make_shared<SaveBarrier>();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
