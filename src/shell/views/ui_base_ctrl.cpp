/*
 * Plays a controller's clips by index and runs a callback once the clip's length has passed. One
 * wait is held at a time, so starting a clip or destroying the controller drops the pending
 * callback.
 */
#include "shell/views/ui_base_ctrl.h"

#include "core/routines/coroutine_executors.h"
#include "host/scene/fields.h"

namespace Framework::XUI {
namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it.
Host::Routine AwaitClip(Host::Ref<Host::ClipPlayer> player, float seconds, Tessaroc::Action action) {
  co_await Host::Seconds(seconds);
  action();
  if (player) player->currentClip = {};
}

}  // namespace

void UIBaseCtrl::Describe(Host::Fields& fields) { fields("animations", animations); }

void UIBaseCtrl::OnCreate() { m_animation = Owner().GetComponent<Host::ClipPlayer>(); }

float UIBaseCtrl::PlayAnimation(int index, Tessaroc::Action action) {
  if (index < 0 || index >= std::ssize(animations) || !animations[index]) return 0;
  const Host::Ref<Host::AnimationClip> clip = animations[index];
  if (!m_animation) {
    m_animation = Owner().AddComponent<Host::ClipPlayer>();
    m_animation->playAutomatically = false;
  }
  m_animation->AddClip(clip, clip->Name());
  m_animation->currentClip = clip;
  m_animation->Play(clip->Name());
  // Stops the previous wait: if a second clip starts 1 s into a 2 s one, the first action never
  // runs.
  StopAnimationWait();
  m_wait = Utils::CoRoutineExecutors::Run(AwaitClip(m_animation, clip->length, std::move(action)));
  return clip->length;
}

void UIBaseCtrl::StopAnimationWait() { Utils::CoRoutineExecutors::Stop(std::exchange(m_wait, {})); }

}  // namespace Framework::XUI
