/*
 * Builds controls under one canvas, feeds them input, and checks the events heard, the graphics
 * hit or the items drawn. Input is followed by app.Step(), so a test looks at its effects after
 * that call. Pixels count upwards from the bottom of a screen of 2560 by 1440, while immediate
 * windows lay out from the top; hence the many values written as 1440 minus something.
 */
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
  // StillSelected is turned down so that it cannot slip into the exact lists of events compared
  // below.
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

// The expected values follow from two pixels a unit. The box's top right corner lies 10 units, or
// 20 pixels, in from the screen's. Its 100 units, halved by the local scale, cover 100 pixels, so
// its middle, where the label sits, is 50 further in: 70 from each edge.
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

// An image of alpha 0 is still hit, and the later sibling lies on top. A nested canvas takes its
// box out of reach of the outer raycaster until it has one of its own; then its higher order wins.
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

  // No move is fed: the 30 pixels between press and release are enough for a drag, which drops the
  // click, so clicks stays at 1. The release is still inside the box, so the list gets the Drop
  // too.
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
  // This is on the second row of the open list. After the pick the rows are gone and just the
  // box's image is drawn.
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
  // From the top these are 30 pixels down, on the text, and 10 down, on the button. The long
  // scroll stops at the last row.
  Input::Feed({Change::Scroll, {5, 1410}, {0, -9}});
  Click({5, 1430});
  app.Step();
  EXPECT_EQ(window->presses, 1);
  EXPECT_EQ(BuildDrawList().back().text, "c");
}

TEST_F(Ui, AWindowHoldsItsRowsAndFollowsADrag) {
  struct Window final : ImmediateWindow {
    void OnLayOut() override {
      // The returned rectangle is passed in again at the next layout, so a drag adds up over
      // frames.
      rect = ImmediateWindow::Window(1, rect, "Title", [&](int) {
        BeginBox();
        Label("inside");
        EndBox();
        Label("a\nb\nc\nd\ne");  // Only three of these fit.
        DragWindow({0, 0, 2560, 1440});
      });
    }
    WindowRect rect{100, 200, 300, 140};
  };
  const Ref<Window> window = SceneObject::Create("Window")->AddComponent<Window>();
  app.Step();
  std::vector<std::string> texts;
  for (const DrawItem& item : window->Items()) {
    if (!item.text.empty()) texts.push_back(item.text);
  }
  EXPECT_THAT(texts, ElementsAre("Title", "inside", "a", "b", "c"));
  // The window, then its title bar, then the box behind its label.
  const DrawItem& paper = window->Items()[0];
  EXPECT_EQ(paper.frame.size, Vec2(300, 140));
  EXPECT_EQ(paper.frame.CentreOnScreen(), Vec2(250, 1440 - 270));
  EXPECT_EQ(window->Items()[3].frame.size, Vec2(292, 32));

  // The move shifts the pointer by 50 and 30, the release by 10 and 10 more. So the window goes
  // from 100, 200 to 160, 240.
  Input::Feed({Change::PointerDown, {150, 1440 - 250}});
  Input::Feed({Change::PointerMove, {200, 1440 - 280}});
  app.Step();
  Input::Feed({Change::PointerUp, {210, 1440 - 290}});
  Input::Feed({Change::PointerMove, {900, 100}});  // Released: no longer dragged.
  app.Step();
  EXPECT_EQ(window->rect, (WindowRect{160, 240, 300, 140}));
}

}  // namespace
}  // namespace Host
