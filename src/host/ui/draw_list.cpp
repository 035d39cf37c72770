/*
 * Walks the canvases to find which graphics show, in what order, and where. GraphicsBackToFront
 * starts Collect at each outermost canvas, which passes frame, alpha, order and hittability down
 * the tree, and then sorts the result by order. BuildDrawList paints that sequence forwards, and
 * HitTest searches it backwards, so what is drawn on top is also hit first. Nothing is cached:
 * each call walks the scene again.
 */
#include "host/ui/draw_list.h"

#include <ranges>

#include "host/scene/scene.h"
#include "host/ui/canvas.h"
#include "host/ui/immediate_window.h"

namespace Host {
namespace {

/// What an object hands down to its children.
struct Surroundings {
  UiFrame frame;
  float alpha = 1;
  int sortingOrder = 0;
  bool hittable = false;
};

struct Placed : Surroundings {
  Graphic* graphic;
};

void Collect(const SceneObject& object, Surroundings here, std::vector<Placed>& placed) {
  if (const Ref<Canvas> canvas = object.GetComponent<Canvas>()) {
    // Leaves out the whole subtree, nested canvases included.
    if (!canvas->Enabled()) return;
    const Ref<Raycaster> raycaster = object.GetComponent<Raycaster>();
    // Decided anew at each canvas: a nested one without an enabled Raycaster takes no hits, even
    // if the canvas above it does.
    here.hittable = raycaster && raycaster->Enabled();
    here.sortingOrder = canvas->sortingOrder.value_or(here.sortingOrder);
  }
  // Alphas multiply on the way down: 0.5 inside 0.5 leaves 0.25.
  if (const Ref<GroupAlpha> group = object.GetComponent<GroupAlpha>()) here.alpha *= group->alpha;
  for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
    if (graphic->Enabled()) placed.push_back({here, graphic.Get()});
  }
  // Kept aside because `here.frame` is overwritten for each child, and siblings must all start
  // from the parent's frame.
  const UiFrame frame = here.frame;
  for (int i = 0; i < object.ChildCount(); ++i) {
    const SceneObject& child = object.Child(i);
    if (!child.ActiveSelf()) continue;
    here.frame = frame.Below(child);
    Collect(child, here, placed);
  }
}

std::vector<Placed> GraphicsBackToFront() {
  std::vector<Placed> placed;
  for (const Ref<Canvas>& canvas : Scenes::FindComponents<Canvas>()) {
    if (canvas->IsOutermost()) Collect(canvas->Owner(), {UiFrame::Of(canvas->Owner())}, placed);
  }
  // Must be stable: graphics of equal order keep the order of the walk, with parents before their
  // children.
  std::ranges::stable_sort(placed, {}, &Placed::sortingOrder);
  return placed;
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
  std::vector<DrawItem> items;
  for (const Placed& placed : GraphicsBackToFront()) {
    DrawItem item{placed.frame, placed.graphic->color, placed.graphic->color};
    if (!placed.graphic->Paint(item)) continue;
    item.source = placed.graphic;
    // Applied after Paint, which may have put another colour in bottomColor.
    item.color.a *= placed.alpha;
    item.bottomColor.a *= placed.alpha;
    items.push_back(std::move(item));
  }
  for (const Ref<ImmediateWindow>& window : Scenes::FindComponents<ImmediateWindow>()) {
    if (!window->Enabled()) continue;
    // Copied, since the window keeps its own items. They come after all canvases and so lie on
    // top, whatever the sorting orders.
    for (DrawItem item : window->Items()) {
      item.source = window;
      items.push_back(std::move(item));
    }
  }
  return items;
}

Ref<Graphic> HitTest(Vec2 pixel) {
  const std::vector<Placed> all = GraphicsBackToFront();
  for (const Placed& placed : all | std::views::reverse) {
    if (placed.hittable && placed.graphic->takesHits && placed.frame.Contains(pixel)) return placed.graphic;
  }
  return {};
}

}  // namespace Host
