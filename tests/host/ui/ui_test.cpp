#include <gmock/gmock.h>

#include "host/system/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/controls.h"
#include "host/ui/draw_list.h"
#include "host/ui/immediate_window.h"
#include "support/test_app.h"

namespace Host {
namespace {

using Change = Input::Change::Kind;
using Kind = UiEvent::Kind;
using testing::ElementsAre;

class Recorder final : public Component, public UiHandler {
 public:
  bool Handles(Kind kind) const override { return kind != Kind::StillSelected; }
  void Handle(const UiEvent& event) override { heard.push_back(event.kind); }

  std::vector<Kind> heard;
};

class Ui : public testing::Test {
 protected:
  Ui() {
    Screen::SetSize({2560, 1440});
    Testing::LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Host.Canvas"},
        {"type": "Host.CanvasScaler"}, {"type": "Host.Raycaster"}, {"type": "Host.UiDispatcher"}]}]})");
  }

  /// 100 units square, in the middle of its parent.
  static Ref<SceneObject> Box(const char* name, const char* parent = "Canvas") {
    const Ref<SceneObject> box = SceneObject::Create(name, Scenes::Find(parent));
    box->AddComponent<UiRect>();
    box->AddComponent<Image>();
    return box;
  }

  void Click(Vec2 pixel) {
    Input::Click(pixel);
    app.Step();
  }

  const Vec2 middle{1280, 720};
  Testing::TestApp app;
};

TEST_F(Ui, RectanglesFollowAnchorsPivotsScalesAndAlphas) {
  const Ref<SceneObject> corner = Box("Corner");
  UiRect& rect = *corner->GetComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
  corner->SetLocalPosition({-10, -10, 0});
  corner->SetLocalScale(Vec3(0.5f));
  corner->AddComponent<GroupAlpha>()->alpha = 0.5f;
  SceneObject::Create("Label", corner)->AddComponent<Text>()->text = "Hi";

  const std::vector<DrawItem> items = BuildDrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].frame.size, Vec2(100));
  EXPECT_EQ(items[1].frame.CentreOnScreen(), Vec2(2560 - 70, 1440 - 70));
  EXPECT_EQ(items[1].color.a, 0.5f);
}

TEST_F(Ui, TheTopmostGraphicUnderALiveRaycasterIsHit) {
  const Ref<SceneObject> sorted = Box("Sorted");
  const Ref<SceneObject> later = Box("Later");
  later->GetComponent<Image>()->color.a = 0;
  EXPECT_EQ(HitTest(middle)->Owner().Name(), "Later");
  sorted->AddComponent<Canvas>()->sortingOrder = 1;
  EXPECT_EQ(HitTest(middle)->Owner().Name(), "Later");
  sorted->AddComponent<Raycaster>();
  EXPECT_EQ(HitTest(middle)->Owner().Name(), "Sorted");
  sorted->GetComponent<Canvas>()->SetEnabled(false);
  later->SetLocalScale(Vec3(0));
  EXPECT_FALSE(HitTest(middle));
}

TEST_F(Ui, ADragGoesToTheListAndCancelsTheClickOfItsButton) {
  const Ref<Recorder> list = Box("List")->AddComponent<Recorder>();
  int clicks = 0;
  Box("Item", "List")->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  Click(middle);
  EXPECT_THAT(std::exchange(list->heard, {}),
              ElementsAre(Kind::PointerEnter, Kind::Select, Kind::PointerDown, Kind::MayDrag, Kind::PointerUp));

  Input::Feed({Change::PointerDown, middle});
  Input::Feed({Change::PointerUp, middle + 30.0f});
  Input::Tap(Input::Key::Left);
  app.Step();
  EXPECT_THAT(list->heard, ElementsAre(Kind::PointerDown, Kind::MayDrag, Kind::BeginDrag, Kind::Drag, Kind::PointerUp,
                                       Kind::Drop, Kind::EndDrag, Kind::Move));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, ADropDownOpensAndTakesTheClickedRow) {
  const Ref<DropDown> dropDown = Box("Choice")->AddComponent<DropDown>();
  dropDown->SetOptions({"Low", "High"});
  Click(middle);
  Click(middle - Vec2(0, 400));
  EXPECT_EQ(dropDown->Value(), 1);
  EXPECT_EQ(BuildDrawList().size(), 1u);
}

TEST_F(Ui, AnImmediateWindowScrollsAndAnswersItsButton) {
  struct Window final : ImmediateWindow {
    void OnLayOut() override {
      presses += PushButton("Close", 100);
      position = ScrollArea(position, "a\nb\nc", 1);
    }
    int presses = 0;
    float position = 0;
  };
  const Ref<Window> window = SceneObject::Create("Window")->AddComponent<Window>();
  Input::Feed({Change::Scroll, {5, 1410}, {0, -9}});
  Click({5, 1430});
  app.Step();
  EXPECT_EQ(window->presses, 1);
  EXPECT_EQ(BuildDrawList().back().text, "c");
}

}  // namespace
}  // namespace Host
