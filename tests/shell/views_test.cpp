/*
 * Drives UIManager through shows, hides, clicks and destruction and checks what its views report.
 * Six one-letter views are made from one design table; their controllers and the manager's event
 * callbacks write to a shared journal, which the tests empty and compare. Tests advance time with
 * app.Step, so they can look at the middle of an animation. The last test sends random commands
 * both to the manager and to a small model of its rules and compares the two.
 */
#include <random>

#include "base/format.h"
#include "core/helpers/morva_extension.h"
#include "host/content/stowables.h"
#include "host/gfx/material.h"
#include "host/ui/draw_list.h"
#include "shell/views/event_trigger_listener.h"
#include "shell/views/ui_auto_binder.h"
#include "shell_fixture.h"

namespace Framework::XUI {
namespace {

using Host::Ref;
using Tessaroc::Format;
using testing::ElementsAre;

using Journal = std::vector<std::string>;

class Noting : public UICtrl {
 public:
  void OnShowAnimStart() override {
    UICtrl::OnShowAnimStart();
    Note("OnShowAnimStart");
  }
  void OnShowAnimEnd() override { Note("OnShowAnimEnd"); }
  void OnHideAnimStart() override { Note("OnHideAnimStart"); }
  void OnHideAnimEnd() override { Note("OnHideAnimEnd"); }
  bool IsCanShow() override { return canShow; }
  // An entry reads like "B Shown". It keeps only the first letter of the resource name, so no two
  // templates may share one.
  void Note(std::string_view what) const {
    Tessaroc::Global<Journal>().push_back(Format("{0} {1}", ResName()[0], what));
  }

  using UICtrl::_showAnimParam;
  // Consulted after the callback given to ShowView has run, so a test can refuse a show from that
  // callback.
  bool canShow = true;
};

// Separate types, because the tests show and hide a view by the type of its controller.
class ACtrl final : public Noting {};
class BCtrl final : public Noting {};
class CCtrl final : public Noting {};
class PCtrl final : public Noting {};
class NCtrl final : public Noting {};
class TCtrl final : public Noting {};

struct Design {
  bool fullScreen;
  bool stacked;
  UILayerIndex layer;
  bool cached = true;
  const char* animator = "default";
};

// One table feeds both the templates and the model, so the two cannot disagree about a view. C
// alone is uncached and slides. T is full screen but outside the stack, so by the model's rules it
// covers nothing.
const std::map<char, Design>& Designs() {
  static const std::map<char, Design> designs{
      {'A', {true, true, UILayerIndex::LayerNormal}},
      {'B', {true, true, UILayerIndex::LayerPopup}},
      {'C', {true, true, UILayerIndex::LayerNormal, false, "slide"}},
      {'P', {false, true, UILayerIndex::LayerPopupUp}},
      {'N', {false, false, UILayerIndex::LayerNormal}},
      {'T', {true, false, UILayerIndex::LayerTip}},
  };
  return designs;
}

// Doubled braces are escapes for the literal ones of the JSON. The binder's list points at the
// close button by its id, which is how GetComponentByIndexs(0, 0) finds it.
std::string TemplateOf(char name, const Design& design) {
  return Format(R"({{"name": "{0}", "components": [{{"type": "Host.Canvas"}}, {{"type": "Host.Raycaster"}},
      {{"type": "Host.GroupAlpha"}}, {{"type": "{0}"}}, {{"type": "Framework.XUI.UIView", "fields": {{"_isFullScreen": {1},
        "_isInStackManage": {2}, "_layerIndex": "{3}", "_needCache": {4}, "_animTypeName": "{5}"}}}},
      {{"type": "Framework.XUI.UIAutoBinder", "fields": {{"m_OpElementList": [{{"m_Target": "#close", "m_ComponentList": ["Host.Button"]}}]}}}}],
    "children": [{{"name": "_imgBaseMask", "components": [{{"type": "Host.Image"}}]}},
      {{"name": "_btnBaseClose", "id": "close", "components": [{{"type": "Host.UiRect"}}, {{"type": "Host.Image"}}, {{"type": "Host.Button"}}]}}]}})",
                name, design.fullScreen ? "true" : "false", design.stacked ? "true" : "false", design.layer,
                design.cached ? "true" : "false", design.animator);
}

class ViewManager : public Testing::ShellFixture {
 protected:
  // Start comes first, since Views needs the loaded scene. The controllers must be registered
  // before the first show, because the templates name them as components.
  ViewManager() {
    std::map<std::string, std::string> templates;
    for (const auto& [name, design] : Designs()) templates[Format("{0}.pretil", name)] = TemplateOf(name, design);
    Start(templates);
    Register<ACtrl, BCtrl, CCtrl, PCtrl, NCtrl, TCtrl>();
    // The cast holds because each template here carries a controller derived from Noting.
    const UIManager::EventCallback note = [](UIEventId id, UICtrl& view) {
      static_cast<Noting&>(view).Note(Tessaroc::ToText(id));
    };
    Views().RegisterUIShowEventCallback(note);
    Views().RegisterUICullEventCallback(note);
  }

  // Registers ACtrl as "A", the component type that TemplateOf writes.
  template <class... Controllers>
  static void Register() {
    (Tessaroc::TypeRegistry::Register<Controllers, Host::Component>(
         Tessaroc::SimpleTypeName(typeid(Controllers)).substr(0, 1)),
     ...);
  }

  // Empties the journal as it reads it, so each check sees only what happened since the last one.
  static Journal TakeJournal() { return std::exchange(Tessaroc::Global<Journal>(), {}); }
  // Half a second is enough to end the animations used here.
  void Settle() { app.Step(0.5); }
  void Click(Host::Vec2 pixel) {
    Host::Input::Click(pixel);
    app.Step();
  }
};

TEST_F(ViewManager, AnAnimatedShowAndHideKeepTheirOrderAndBlockInput) {
  Views().ShowView<ACtrl>(false);
  TakeJournal();
  const Ref<BCtrl> b = Views().ShowView<BCtrl>();
  app.Step(0.3);
  // Lands where the close button is, in the middle of the show, and must do nothing: the journal
  // below has no "B Hide".
  Click({640, 360});
  Views().HideView<BCtrl>();
  EXPECT_THAT(app.Errors(), ElementsAre("view: B.pretil is showing"));
  Settle();
  // A is culled only once B has fully arrived, and further down it is unculled before B starts to
  // leave, so it can be seen behind both animations.
  EXPECT_THAT(TakeJournal(), ElementsAre("B Show", "B OnShowAnimStart", "A Cull", "B Shown", "B OnShowAnimEnd"));
  EXPECT_EQ(b->Owner().GetComponent<UIAutoBinder>()->GetComponentByIndexs(0, 0)->Owner().Parent().Get(), &b->Owner());

  for (const Host::Vec2 closeButtonOrMask : {Host::Vec2(640, 360), Host::Vec2(5, 5)}) {
    Click(closeButtonOrMask);
    Settle();
    EXPECT_THAT(TakeJournal(), ElementsAre("B Hide", "A UnCull", "B OnHideAnimStart", "B OnHideAnimEnd", "B Hidden"));
    EXPECT_EQ(b->UIView()->CanvasGroup()->alpha, 0.2f);

    // Without an animation, nothing else would undo the hide's shrinking and fading.
    EXPECT_EQ(Views().ShowView<BCtrl>(false), b);
    EXPECT_EQ(b->UIView()->CanvasGroup()->alpha, 1);
    EXPECT_EQ(b->Owner().LocalScale(), Host::Vec3(1));
    TakeJournal();
  }
  // B has now been shown three times, so the id 2 belongs to an earlier show and the call must
  // leave the current one alone.
  Views().SafeHideView<BCtrl>(2, false);
  EXPECT_EQ(Views().TryGetView<BCtrl>()->DynamicShowId(), 3);
}

TEST_F(ViewManager, ASlideLeavesTheWayItCameAndAnUncachedViewIsReleased) {
  // The callback runs before the animation starts, so the direction set here already decides the
  // starting position: 1280 to the right for ToLeft.
  const Ref<CCtrl> c = Views().ShowView<CCtrl>(true, [](UICtrl& view) {
    static_cast<Noting&>(view)._showAnimParam = Tessaroc::Value::Box(UISlideAnimator::SlideDirection::ToLeft);
  });
  EXPECT_EQ(c->Owner().LocalPosition(), Host::Vec3(1280, 0, 0));
  Settle();
  c->CloseMe(true);
  app.Step(0.15);
  EXPECT_NEAR(c->Owner().LocalPosition().y, -360, 0.1);
  Settle();
  // C is not cached, so the end of its hide destroys it, which clears the Ref, and releases the
  // loaded template.
  EXPECT_FALSE(c);
  EXPECT_EQ(TakeJournal().back(), "C Hidden");
  EXPECT_TRUE(Host::Stowables::HeldOperations().empty());
}

TEST_F(ViewManager, AViewThatIsRefusedMissingOrDestroyedLeavesNothingBehind) {
  // A refused show still returns the controller, but no event reaches the journal.
  EXPECT_TRUE(Views().ShowView<ACtrl>(true, [](UICtrl& view) { static_cast<Noting&>(view).canShow = false; }));
  EXPECT_FALSE(Views().ShowViewByCtrlName("GoneCtrl"));
  EXPECT_THAT(
      app.Errors(),
      ElementsAre("cannot load Gone.pretil: no asset has the key Gone.pretil", "LoadSync Gone.pretil failed",
                  "UIManager.GetViewFromResName: Gone.pretil is null", "can not get view from resName: Gone.pretil"));
  EXPECT_TRUE(TakeJournal().empty());

  // Destroys B in the middle of a show, then in the middle of a hide. The usual end of the
  // animation never reports, so the manager has to lift the input block and forget the view on its
  // own.
  for (const bool hiding : {false, true}) {
    const Ref<BCtrl> b = Views().ShowView<BCtrl>(!hiding);
    if (hiding) Views().HideView<BCtrl>();
    EXPECT_FALSE(Views().Interactive());
    TakeJournal();
    b->Owner().DestroyNow();
    Settle();
    EXPECT_TRUE(Views().Interactive() && TakeJournal().empty());
    EXPECT_EQ(Views().GetShowViewDictCount(), 0);
  }
}

TEST_F(ViewManager, NamesAndLayersConvertBothWays) {
  EXPECT_EQ(UIManager::GetResNameFromCtrlName("UILoadingCtrl"), "UILoading.pretil");
  EXPECT_EQ(UIManager::GetCtrlNameFromResName("UILoading.pretil"), "UILoadingCtrl");
  // The lowest set bit wins: 48 is bits 4 and 5 and gives 4. An empty mask gives -1.
  for (const auto& [mask, first] : std::vector<std::pair<uint32_t, int>>{{0, -1}, {1, 0}, {48, 4}, {1u << 31, 31}})
    EXPECT_EQ(UIManager::GetFirstLayerInMask(mask), first) << mask;
  EXPECT_EQ(UIManager::GetLayerIndex("LayerPopup"), UILayerIndex::LayerPopup);
  // An unknown name falls back to the background layer and leaves a warning.
  EXPECT_EQ(UIManager::GetLayerIndex("LayerTop"), UILayerIndex::LayerBackGround);
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning), ElementsAre("not found UILayerIndex: LayerTop"));

  // A view shown by its template's name is found again by its hide.
  EXPECT_TRUE(Views().ShowViewByPretilName("A.pretil", false));
  EXPECT_TRUE(Views().IsViewInShowingByCtrlName("ACtrl"));
  Views().HideView("A.pretil", false);
  EXPECT_EQ(Views().GetShowViewDictCount(), 0);
  EXPECT_TRUE(app.Errors().empty());
}

TEST_F(ViewManager, HideAllSkipsWhatACallbackHidAlready) {
  Views().ShowView<ACtrl>(false);
  Views().ShowView<PCtrl>(false);
  // Hides P while HideAllWithFilter is still at work on A, so P is already gone when its turn
  // comes and must be passed over without an error.
  Views().RegisterUIShowEventCallback([](UIEventId id, UICtrl& view) {
    if (id == UIEventId::Hidden && view.ResName() == "A.pretil") Views().HideView<PCtrl>(false);
  });
  Views().HideAllWithFilter();
  EXPECT_EQ(Views().GetActiveViewCount(), 0);
  EXPECT_THAT(app.Errors(), testing::IsEmpty());
}

TEST_F(ViewManager, ASecondClipReplacesTheWaitOfTheFirst) {
  Host::AnimationClip clip;
  clip.length = 1;
  clip.tracks = {{"_btnBaseClose", Host::ClipProperty::Scale, {Host::Vec3(1), Host::Vec3(3)}}};
  const Ref<ACtrl> a = Views().ShowView<ACtrl>(false);
  a->animations = {&clip};
  std::string called;
  // Index -1 plays nothing: the length returned is 0 and the callback is dropped.
  EXPECT_EQ(a->PlayAnimation(-1, [&] { called += '0'; }), 0);
  a->PlayAnimation(0, [&] { called += '1'; });
  // Starting the clip again cancels the wait of the first play, so only "2" is heard after the
  // full second. The return value is the clip's length.
  EXPECT_EQ(a->PlayAnimation(0, [&] { called += '2'; }), 1);
  app.Step(0.5);
  // Halfway through the clip the scale is halfway from 1 to 3.
  EXPECT_NEAR(a->Owner().Find("_btnBaseClose")->LocalScale().x, 2, 1e-4);
  app.Step(0.5);
  EXPECT_EQ(called, "2");
}

TEST_F(ViewManager, ALongPressFiresOnceAndSwallowsItsClick) {
  const auto listener = Tessaroc::Framework::UI::EventTriggerListener::GetListener(
      *Views().ShowView<ACtrl>(false)->Owner().Find("_imgBaseMask"));
  // Otherwise the click on the mask would also close the view.
  Views().TryGetView<ACtrl>()->SetCloseWhenMaskClick(false);
  std::string heard;
  listener->onLongPress = [&] { heard += "long "; };
  listener->onPointerClick.Add([&](Host::SceneObject&, const Host::UiEvent&) { heard += "click "; });
  Host::Input::Feed({Host::Input::Change::Kind::PointerDown, {5, 5}});
  app.Step(0.5);
  app.Step(1);
  // The press is held for 1.5 seconds without a report; it comes within the next three frames.
  EXPECT_EQ(heard, "");
  app.StepFrames(3);
  // This release ends the long press and gives no click. The full click after it is heard again.
  Host::Input::Feed({Host::Input::Change::Kind::PointerUp, {5, 5}});
  Click({5, 5});
  EXPECT_EQ(heard, "long click ");
}

TEST_F(ViewManager, AGreyImageIsDrawnWithAMaterialOfItsOwn) {
  Host::Image& mask = *Views().ShowView<ACtrl>(false)->Owner().Find("_imgBaseMask")->GetComponent<Host::Image>();
  const auto material = [] { return Host::BuildDrawList().front().material.As<Host::Material>(); };
  Utils::MorvaExtension::ToGray(mask);
  // The Gray shader has no asset yet, so the image keeps its default material and nothing fails.
  EXPECT_FALSE(material());
  Testing::WriteFile(app.PackageFolder() + "/Assets/Resources/Shaders/FX/Gray.asset",
                     R"({"type": "Host.Shader", "fields": {"name": "FX/Gray"}})");
  Utils::MorvaExtension::ToGray(mask);
  EXPECT_EQ(material()->GetShader(), Host::Shader::Find("FX/Gray"));
  Utils::MorvaExtension::ToColored(mask);
  EXPECT_FALSE(material());
}

/// The rules of the stack, the culling and the queue, on letters. At most one animation is under way.
struct Model {
  bool IsShown(char view) const { return shown.find(view) != shown.npos; }

  // Counts how many full-screen stacked views lie over each shown one. A stacked view is under
  // those shown after it, an unstacked one under those on a higher layer. The floor at 0 matters
  // when N is shown after B on a lower layer: N never counted B's arrival, yet B's hide subtracts
  // one.
  void Cover(char view, int change) {
    const Design& top = Designs().at(view);
    if (!top.fullScreen || !top.stacked) return;
    for (const char other : shown) {
      const Design& design = Designs().at(other);
      const bool under = design.stacked ? shown.find(other) < shown.find(view) : design.layer < top.layer;
      if (under) covers[other] = std::max(0, covers[other] + change);
    }
  }

  // The view joins the list at once but covers others only when its animation ends.
  void Show(char view, bool animated) {
    if (IsShown(view)) return;
    shown += view;
    End(animated, [=, this] { Cover(view, 1); });
  }

  // Uncovers the others at once, but the view stays in the list until its animation ends.
  void Hide(char view, bool animated) {
    if (!IsShown(view)) return;
    Cover(view, -1);
    End(animated, [=, this] {
      std::erase(shown, view);
      covers[view] = 0;
      // The hide moves the queue on only if the head is this view or an action. With the queue
      // "!B", hiding any view drops the "!" and shows B.
      if (queue.empty() || (queue[0] != view && queue[0] != '!')) return;
      queue.erase(0, 1);
      RunHead();
    });
  }

  // Runs an entry at once only if nothing waits before it; the head stays in the queue until a
  // hide removes it.
  void Enqueue(char viewOrAction) {
    queue += viewOrAction;
    if (queue.size() == 1) RunHead();
  }

  void RunHead() {
    if (!queue.empty()) queue[0] == '!' ? void(++actions) : Show(queue[0], false);
  }

  // An animated change keeps its end for the test to run after settling; any other ends
  // immediately.
  void End(bool animated, const std::function<void()>& end) { animated ? void(pending = end) : end(); }

  // In the order of showing, which is also the order of the stack.
  std::string shown;
  std::string queue;
  std::map<char, int> covers;
  // Being set also means that input is blocked.
  std::function<void()> pending;
  int actions = 0;
};

TEST_F(ViewManager, RandomSequencesAgreeWithAModel) {
  Model model;
  int actions = 0;
  // A failed ASSERT leaves only this lambda, so the loop below checks HasFailure itself.
  const auto compare = [&] {
    ASSERT_EQ(Views().Interactive(), !model.pending);
    ASSERT_EQ(actions, model.actions);
    std::string shown;
    Views().ForEachViews([&](UIView& view) {
      shown += view.ResName()[0];
      EXPECT_EQ(view.Canvas()->Enabled(), model.covers[shown.back()] == 0) << shown.back() << " of " << model.shown;
      EXPECT_EQ(view.GraphicRaycaster()->Enabled(), view.Canvas()->Enabled());
    });
    ASSERT_EQ(shown, model.shown);
  };

  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 1500 && !HasFailure(); ++round) {
    const char view = "ABCPNT"[random() % 6];
    const std::string controller = Format("{0}Ctrl", view);
    const bool animated = random() % 2;
    // Of 20 draws, 8 show, 8 hide, 2 queue a view, 1 queues an action and 1 hides everything.
    if (const auto choice = random() % 20; choice < 8) {
      Views().SafeShowViewByCtrlName(controller, animated);
      model.Show(view, animated);
    } else if (choice < 16) {
      Views().SafeHideViewByCtrlName(controller, animated);
      model.Hide(view, animated);
    } else if (choice < 18) {
      Views().OpenUIInSequence(controller, false);
      model.Enqueue(view);
    } else if (choice < 19) {
      Views().OpenActionInSequence([&] { ++actions; });
      model.Enqueue('!');
    } else {
      Views().HideAllWithFilter();
      // Walks a copy, because Hide changes the list. A view that the queue brings up meanwhile can
      // stay: with A shown and "AB" queued, hiding A shows B, which the copy lacks.
      for (const char each : std::string(model.shown)) model.Hide(each, false);
      model.queue.clear();
    }
    // Compares once while an animation may still run and once after its end, since covers and
    // input differ between the two.
    compare();
    Settle();
    if (model.pending) std::exchange(model.pending, {})();
    compare();
  }
}

}  // namespace
}  // namespace Framework::XUI
