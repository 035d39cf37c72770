#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "host/scene/asset.h"
#include "host/scene/scene_object.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(ClipProperty, Position, Rotation, Scale)

/// Local places over time.
class AnimationClip final : public DataAsset {
 public:
  struct Track {
    std::string path;  ///< Below the player's object; empty for that object.
    ClipProperty property = ClipProperty::Position;
    std::vector<Vec3> keys;  ///< Spread evenly over the length, and joined by straight lines.

    void Describe(Fields& fields);
  };

  float length = 0;
  std::vector<Track> tracks;

  void Describe(Fields& fields) override;
};

/// Plays one clip at a time, once, on scaled time.
class ClipPlayer final : public Component {
 public:
  Ref<AnimationClip> currentClip;
  bool playAutomatically = true;  ///< Plays the current clip on the first frame.

  void AddClip(const Ref<AnimationClip>& clip, std::string_view name) { m_clips.Set(name, clip); }

  /// False when no clip was added under that name.
  bool Play(std::string_view name);
  bool IsPlaying() const { return m_playing.IsRunning(); }

  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override;
  Routine Run(Ref<AnimationClip> clip);
  void Apply(const AnimationClip::Track& track, float fraction);

  Tessaroc::OrderedMap<std::string, Ref<AnimationClip>> m_clips;
  RoutineHandle m_playing;
};

}  // namespace Host
