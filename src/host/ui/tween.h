#pragma once

#include <memory>
#include <optional>

#include "base/delegate.h"
#include "host/scene/scene_object.h"

namespace Host {

enum class Ease { Linear, OutQuad, OutCubic, OutBack, InOutSine };

/// A handle to a change that plays over scaled time, from the next tween phase on, whether or not the handle is kept.
/// It ends on the exact end value. When its target is destroyed it ends without completing.
class Tween {
 public:
  Tween() = default;

  /// Tweens a value of `target`. `get` is asked for the start value when the tween begins to play.
  template <class T, class Get, class Set>
  static Tween To(const Ref<Object>& target, Get get, Set set, T end, float seconds) {
    return Start(target, seconds, [=, start = std::optional<T>()](float weight) mutable {
      if (!start) start = get();
      set(weight == 1 ? end : *start + (end - *start) * weight);
    });
  }
  static Tween Scale(const Ref<SceneObject>& target, Vec3 end, float seconds);
  static Tween LocalMove(const Ref<SceneObject>& target, Vec3 end, float seconds);

  /// OutQuad unless set.
  const Tween& SetEase(Ease ease) const;
  const Tween& OnComplete(Tessaroc::Action callback) const;

  bool IsPlaying() const;

  /// With `complete`, it first jumps to its end and its completion callbacks run.
  void Kill(bool complete = false) const;

 protected:
  struct Track;
  explicit Tween(std::shared_ptr<Track> track) : m_track(std::move(track)) {}
  static Tween Start(const Ref<Object>& target, float seconds, Tessaroc::Delegate<void(float)> apply);

  std::shared_ptr<Track> m_track;

 private:
  friend class Sequence;
  friend void AdvanceTweens();
};

/// Plays tweens on one time line, and completes when the last has. It ends when the target of an unfinished one does.
class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  /// Takes over a tween that has not begun, to begin `at` seconds into the sequence.
  const Sequence& Insert(float at, const Tween& tween) const;

 private:
  using Tween::Tween;
};

/// For the application.
void AdvanceTweens();

}  // namespace Host
