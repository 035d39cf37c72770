/*
 * Times a frame with 10,000 objects whose component overrides nothing, against an empty one, which
 * shows what mere existence costs.
 */
#include "support/compare.h"
#include "support/test_app.h"

namespace {

class Prop final : public Host::Component {};

Bench::Body FrameWith(int objects) {
  return [objects](benchmark::State& state) {
    Testing::TestApp app;
    for (int i = 0; i < objects; ++i) Host::SceneObject::Create("Prop")->AddComponent<Prop>();
    // Lets first-frame work finish before anything is measured.
    app.StepFrames(3);
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) app.Step();
  };
}

const bool kIdle = Bench::Compare("frame: 10,000 idle objects, against none", FrameWith(10'000), FrameWith(0));

}  // namespace
