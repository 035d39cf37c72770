#pragma once

#include <vector>

#include "base/delegate.h"
#include "base/value.h"
#include "host/ui/clip_player.h"

namespace Framework::XUI {

/// For the game's own use.
struct GoToData {
  bool _goto = false;
  int _param1 = 0;
  int _param2 = 0;
};

/// The base of every controller. An override of a hook or of Describe calls the one that it replaces.
class UIBaseCtrl : public Host::Component {
 public:
  /// Plays a clip of `animations` and returns its length. `action` runs after that time, unless another clip is played
  /// first. Without such a clip it returns 0, and `action` never runs.
  float PlayAnimation(int index, Tessaroc::Action action = {});
  void StopAnimationWait();

  virtual void SetCommonData(const Tessaroc::Value& /*data*/) {}
  virtual Tessaroc::Value GetCommonData() const { return {}; }

  void Describe(Host::Fields& fields) override;

  GoToData _goToData;
  std::vector<Host::Ref<Host::AnimationClip>> animations;

 protected:
  void OnCreate() override;
  void OnDestroy() override { StopAnimationWait(); }

 private:
  Host::RoutineHandle m_wait;
  Host::Ref<Host::ClipPlayer> m_animation;
};

/// Controls a piece of a view, which that view switches on and off.
class UISubCtrl : public UIBaseCtrl {
 public:
  virtual void Show() { Owner().SetActive(true); }
  virtual void Hide() { Owner().SetActive(false); }
  virtual void Refresh() {}

  /// By its own flag, whatever its parents are.
  bool IsShow() const { return Owner().ActiveSelf(); }
};

}  // namespace Framework::XUI
