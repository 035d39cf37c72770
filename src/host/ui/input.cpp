/*
 * Buffers input changes in two lists, so that what is fed during a frame is read only after the
 * next BeginFrame, which also drops what was read before.
 */
#include "host/ui/input.h"

#include <algorithm>
#include <vector>

#include "base/global.h"

namespace Host::Input {
namespace {

struct Changes {
  std::vector<Change> thisFrame;
  std::vector<Change> nextFrame;
};

Changes& TheChanges() { return Tessaroc::Global<Changes>(); }

}  // namespace

// Appends to the list that is not being read, so a loop over ThisFrame may feed.
void Feed(const Change& change) { TheChanges().nextFrame.push_back(change); }

void Click(Vec2 pixel) {
  Feed({Change::Kind::PointerDown, pixel});
  Feed({Change::Kind::PointerUp, pixel});
}

void Tap(Key key) {
  Feed({.kind = Change::Kind::KeyDown, .key = key});
  Feed({.kind = Change::Kind::KeyUp, .key = key});
}

std::span<const Change> ThisFrame() { return TheChanges().thisFrame; }

bool WasReleased(Key key) {
  return std::ranges::any_of(
      ThisFrame(), [&](const Change& change) { return change.kind == Change::Kind::KeyUp && change.key == key; });
}

void BeginFrame() {
  Changes& changes = TheChanges();
  changes.thisFrame.swap(changes.nextFrame);
  changes.nextFrame.clear();
}

}  // namespace Host::Input
