/*
 * Plays a clip by moving, turning and scaling objects below the player's own. Play or the first
 * frame starts the routine Run, which advances the time once per frame and has Apply set each
 * track's interpolated value. The handle m_playing is the only record of a running clip, so it
 * tells whether one plays and stops it.
 */
#include "host/ui/clip_player.h"

#include "host/scene/fields.h"
#include "host/system/frame_time.h"

namespace Host {

void AnimationClip::Track::Describe(Fields& fields) { fields("path", path)("property", property)("keys", keys); }
void AnimationClip::Describe(Fields& fields) { fields("length", length)("tracks", tracks); }

void ClipPlayer::Describe(Fields& fields) { fields("clip", currentClip)("playAutomatically", playAutomatically); }

void ClipPlayer::OnFirstFrame() {
  // A Play from before the first frame takes precedence over the automatic start.
  if (playAutomatically && !IsPlaying()) m_playing = StartRoutine(Run(currentClip));
}

bool ClipPlayer::Play(std::string_view name) {
  const Ref<AnimationClip>* clip = m_clips.Find(name);
  if (!clip) return false;
  // Stopped first, so that two routines do not write to the same objects. An unknown name has
  // returned before this and leaves the running clip alone.
  m_playing.Stop();
  m_playing = StartRoutine(Run(*clip));
  return true;
}

Routine ClipPlayer::Run(Ref<AnimationClip> clip) {
  for (float time = 0; clip; time += FrameTime::Delta()) {
    // Tested before the division, so a length of 0 goes straight to the final pose. The last step
    // uses exactly 1, however far the frame overshot.
    const bool atEnd = time >= clip->length;
    for (const AnimationClip::Track& track : clip->tracks) Apply(track, atEnd ? 1 : time / clip->length);
    if (atEnd) co_return;
    co_await NextFrame();
  }
}

void ClipPlayer::Apply(const AnimationClip::Track& track, float fraction) {
  const Ref<SceneObject> target = track.path.empty() ? Ref(&Owner()) : Owner().Find(track.path);
  if (!target || track.keys.empty()) return;
  const size_t last = track.keys.size() - 1;
  // With 5 keys, a fraction of 0.625 gives place 2.5, halfway between keys 2 and 3. At 1 the place
  // is the last key itself, and the min below keeps its neighbour in range.
  const float place = fraction * static_cast<float>(last);
  const auto before = static_cast<size_t>(place);
  const Vec3 value = glm::mix(track.keys[before], track.keys[std::min(before + 1, last)], glm::fract(place));
  switch (track.property) {
    case ClipProperty::Position:
      return target->SetLocalPosition(value);
    case ClipProperty::Rotation:
      // The keys are Euler angles and are blended as such before the conversion, so a turn from 0
      // to 360 degrees goes all the way round.
      return target->SetLocalRotation(FromEuler(value));
    case ClipProperty::Scale:
      return target->SetLocalScale(value);
  }
}

}  // namespace Host
