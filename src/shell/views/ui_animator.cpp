#include "shell/views/ui_animator.h"

#include "base/format.h"
#include "host/system/console.h"
#include "shell/views/ui_view.h"

namespace Framework::XUI {
namespace {

using Host::Ease;
using Host::Sequence;
using Host::Tween;
using Host::Vec3;
using Tessaroc::Action;
using Tessaroc::Value;
using Direction = UISlideAnimator::SlideDirection;

void Scale(const Sequence& sequence, UIView& view, float from, float to, float seconds, Ease ease) {
  view.ContentRoot()->SetLocalScale(Vec3(from));
  sequence.Insert(0, Tween::Scale(view.ContentRoot(), Vec3(to), seconds).SetEase(ease));
}

void Fade(const Sequence& sequence, UIView& view, float from, float to, float seconds) {
  const Host::Ref<Host::GroupAlpha> group = view.CanvasGroup();
  if (!group) return;
  group->alpha = from;
  const auto get = [group] { return group->alpha; };
  const auto set = [group](float alpha) { group->alpha = alpha; };
  sequence.Insert(0, Tween::To(group, get, set, to, seconds));
}

Direction GetDir(const Value& param) {
  if (const Direction* direction = param.TryGet<Direction>()) return *direction;
  if (const int32_t* number = param.TryGet<int32_t>()) return static_cast<Direction>(*number);
  return Direction::ToUp;
}

/// Where a show starts, seen from where it ends.
Vec3 GetAnimPos(Host::Vec2 size, Direction direction) {
  switch (direction) {
    case Direction::ToLeft:
      return {size.x, 0, 0};
    case Direction::ToRight:
      return {-size.x, 0, 0};
    case Direction::ToUp:
      return {0, -size.y, 0};
    case Direction::ToDown:
      return {0, size.y, 0};
  }
  Host::Console::Error(Tessaroc::Format("UISlideAnimator.GetAnimPos: invalid dir {0}", direction));
  return Vec3(0);
}

void Slide(const Sequence& sequence, UIView& view, const Value& param, bool show) {
  const Host::UiFrame frame = Host::UiFrame::Of(view.Owner());
  const Vec3 inside(-frame.anchorPoint, 0);
  const Vec3 outside = inside + GetAnimPos(frame.size, GetDir(param));
  view.Owner().SetLocalPosition(show ? outside : inside);
  sequence.Insert(
      0,
      Tween::LocalMove(&view.Owner(), show ? inside : outside, UISlideAnimator::_kDuration).SetEase(Ease::InOutSine));
}

}  // namespace

void UITweenAnimator::KillAnim() {
  m_showTween.Kill();
  m_hideTween.Kill();
}

const Sequence& UITweenAnimator::Renew(Sequence& sequence, Action callback) {
  sequence.Kill();
  sequence = Sequence::Create();
  sequence.OnComplete(std::move(callback));
  return sequence;
}

void UIDefaultAnimator::PlayShowAnim(UIView& view, Action callback, const Value&) {
  const Sequence& sequence = NewShow(std::move(callback));
  Scale(sequence, view, 0, 1, _kDuration, Ease::OutBack);
  Fade(sequence, view, 0, 1, _kDuration);
}

void UIDefaultAnimator::PlayHideAnim(UIView& view, Action callback, const Value&) {
  const Sequence& sequence = NewHide(std::move(callback));
  Scale(sequence, view, 1, 0, 0.28f, Ease::OutCubic);
  Fade(sequence, view, 1, 0.2f, 0.2f);
}

void UISlideAnimator::PlayShowAnim(UIView& view, Action callback, const Value& param) {
  Slide(NewShow(std::move(callback)), view, param, true);
}

void UISlideAnimator::PlayHideAnim(UIView& view, Action callback, const Value& param) {
  Slide(NewHide(std::move(callback)), view, param, false);
}

}  // namespace Framework::XUI
