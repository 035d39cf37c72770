#pragma once

#include <span>

#include "host/system/math.h"

/// The pointer and the keys. A window or a test feeds them; what it feeds belongs to the next frame.
namespace Host::Input {

enum class Key { Back, Submit, Left, Right, Up, Down };

struct Change {
  enum class Kind { PointerMove, PointerDown, PointerUp, Scroll, KeyDown, KeyUp };

  Kind kind;
  Vec2 pixel{0};   ///< Where the pointer is, for the pointer's kinds and for Scroll.
  Vec2 scroll{0};  ///< In lines; positive is up.
  Key key = Key::Back;
};

void Feed(const Change& change);

/// A press and its release.
void Click(Vec2 pixel);
void Tap(Key key);

std::span<const Change> ThisFrame();
bool WasReleased(Key key);

/// For the application.
void BeginFrame();

}  // namespace Host::Input
