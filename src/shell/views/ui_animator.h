#pragma once

#include "base/value.h"
#include "host/ui/tween.h"

namespace Framework::XUI {

class UIView;

/// Plays the show and the hide of one view. `callback` runs once, at the end; `param` comes from the controller.
class UIAnimator {
 public:
  virtual ~UIAnimator() = default;

  virtual void PlayShowAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) = 0;
  virtual void PlayHideAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) = 0;

  /// Stops where it is, without a callback.
  virtual void KillAnim() = 0;
};

/// An animator made of one sequence of tweens for each direction.
class UITweenAnimator : public UIAnimator {
 public:
  void KillAnim() override;

 protected:
  /// Replace the running sequence of their kind by an empty one.
  const Host::Sequence& NewShow(Tessaroc::Action callback) { return Renew(m_showTween, std::move(callback)); }
  const Host::Sequence& NewHide(Tessaroc::Action callback) { return Renew(m_hideTween, std::move(callback)); }

 private:
  static const Host::Sequence& Renew(Host::Sequence& sequence, Tessaroc::Action callback);

  Host::Sequence m_showTween;
  Host::Sequence m_hideTween;
};

/// Scales the content root and fades the view.
class UIDefaultAnimator final : public UITweenAnimator {
 public:
  static constexpr float _kDuration = 0.4f;

  void PlayShowAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) override;
  void PlayHideAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) override;
};

/// Moves the view in from a side, and out the way it came. `param` is a boxed SlideDirection, its number, or nothing
/// for ToUp.
class UISlideAnimator final : public UITweenAnimator {
 public:
  static constexpr float _kDuration = 0.3f;

  /// The way the view moves while it is shown.
  enum class SlideDirection { ToLeft, ToRight, ToUp, ToDown };

  void PlayShowAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) override;
  void PlayHideAnim(UIView& view, Tessaroc::Action callback, const Tessaroc::Value& param) override;
};

}  // namespace Framework::XUI
