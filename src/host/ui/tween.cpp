/*
 * Plays value changes over time as shared tracks in one global list. AdvanceTweens moves those
 * outside sequences on by the frame's delta, and Seek applies the eased weight, seeks the nested
 * parts and at the end runs the completion callback. A handle shares its track with the list, so
 * dropping the handle does not stop playback. Ending a track is final: its callbacks are cleared,
 * and AdvanceTweens later removes it from the list.
 */
#include "host/ui/tween.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/easing.hpp>

#include "base/errors.h"
#include "base/global.h"
#include "host/system/console.h"
#include "host/system/frame_time.h"

namespace Host {
namespace {

float Weight(Ease ease, float t) {
  switch (ease) {
    case Ease::OutQuad:
      return glm::quadraticEaseOut(t);
    case Ease::OutCubic:
      return glm::cubicEaseOut(t);
    case Ease::OutBack:
      return glm::backEaseOut(t);
    case Ease::InOutSine:
      return glm::sineEaseInOut(t);
    default:
      return t;
  }
}

}  // namespace

struct Tween::Track {
  struct Playing {
    std::vector<std::shared_ptr<Track>> tracks;
  };

  static std::shared_ptr<Track> Play() {
    return Tessaroc::Global<Playing>().tracks.emplace_back(std::make_shared<Track>());
  }

  // A sequence's own track has no `apply`, so its empty target does not count as lost. Parts that
  // have ended report false, so a target may be destroyed once its part is done.
  bool LostTarget() const {
    if (ended) return false;
    return (apply && !target) || std::ranges::any_of(parts, [](const auto& part) { return part->LostTarget(); });
  }

  void Seek(double time) {
    if (LostTarget()) End();
    if (ended || time < 0) return;
    // Lets frames of 0.1 s add up to a tween of 0.3f.
    const bool finished = time >= length - 1e-6;
    // A length of zero is finished at time 0, so it never reaches the division.
    apply(finished ? 1 : Weight(ease, static_cast<float>(time / length)));
    for (size_t i = 0; i < parts.size() && !ended; ++i) {
      // The copy keeps the part alive when a callback ends this track, which empties `parts`.
      const std::shared_ptr<Track> part = parts[i];
      // Until its offset a part gets a negative time, for which Seek applies nothing: at 0.2 s, a
      // part inserted at 0.5 gets -0.3.
      part->Seek(finished ? part->length : time - part->offset);
    }
    if (!finished || ended) return;
    // End clears onComplete, so the callback is copied first. It runs last, when IsPlaying is
    // already false.
    const Tessaroc::Action callback = onComplete;
    End();
    callback();
  }

  /// Lets go of the callbacks, which may hold a handle to this track.
  void End() {
    ended = true;
    apply = nullptr;
    onComplete = nullptr;
    for (const auto& part : std::exchange(parts, {})) part->End();
  }

  Ref<Object> target;
  Tessaroc::Delegate<void(float)> apply;
  Tessaroc::Action onComplete;
  std::vector<std::shared_ptr<Track>> parts;
  Ease ease = Ease::OutQuad;
  double length = 0;
  double elapsed = 0;
  double offset = 0;
  bool inSequence = false;
  bool ended = false;
};

Tween Tween::Start(const Ref<Object>& target, float seconds, Tessaroc::Delegate<void(float)> apply) {
  const std::shared_ptr<Track> track = Track::Play();
  track->target = target;
  track->length = std::max(0.0f, seconds);
  track->apply = std::move(apply);
  return Tween(track);
}

Tween Tween::Scale(const Ref<SceneObject>& target, Vec3 end, float seconds) {
  return To(
      target, [=] { return target->LocalScale(); }, [=](Vec3 value) { target->SetLocalScale(value); }, end, seconds);
}

Tween Tween::LocalMove(const Ref<SceneObject>& target, Vec3 end, float seconds) {
  return To(
      target, [=] { return target->LocalPosition(); }, [=](Vec3 value) { target->SetLocalPosition(value); }, end,
      seconds);
}

const Tween& Tween::SetEase(Ease ease) const {
  if (IsPlaying()) m_track->ease = ease;
  return *this;
}

const Tween& Tween::OnComplete(Tessaroc::Action callback) const {
  if (IsPlaying()) m_track->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsPlaying() const { return m_track && !m_track->ended; }

void Tween::Kill(bool complete) const {
  // A callback may overwrite this handle.
  const std::shared_ptr<Track> track = m_track;
  if (!track) return;
  if (complete) track->Seek(track->length);
  track->End();
}

Sequence Sequence::Create() { return Sequence(Track::Play()); }

const Sequence& Sequence::Insert(float at, const Tween& tween) const {
  if (!IsPlaying() || !tween.IsPlaying()) return *this;
  Track& part = *tween.m_track;
  if (part.inSequence || m_track->inSequence || &part == m_track.get()) {
    throw Tessaroc::InvalidOperationError("a tween joins only one sequence, and a nested sequence takes no more");
  }
  part.inSequence = true;
  part.offset = at;
  // A part of 0.3 s inserted at 0.5 makes the sequence at least 0.8 s long. The part's length is
  // read only here, so a nested sequence that grew later would be cut short.
  m_track->length = std::max(m_track->length, at + part.length);
  m_track->parts.push_back(tween.m_track);
  return *this;
}

void AdvanceTweens() {
  auto& tracks = Tessaroc::Global<Tween::Track::Playing>().tracks;
  // The count is taken before the loop, so tweens that callbacks start wait for the next call.
  // `track` stays valid when the list grows, as the list holds pointers.
  for (size_t i = 0, count = tracks.size(); i < count; ++i) {
    Tween::Track& track = *tracks[i];
    if (track.inSequence) continue;
    try {
      track.Seek(track.elapsed += FrameTime::Delta());
    } catch (...) {
      Console::CurrentException();
      track.End();
    }
  }
  std::erase_if(tracks, [](const auto& track) { return track->ended || track->inSequence; });
}

}  // namespace Host
