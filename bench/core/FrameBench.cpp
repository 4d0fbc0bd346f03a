// Frame cost of the engine core: idle components, components with a per-frame hook, and creating and
// destroying scene objects.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {
namespace {

class Idle : public Component {};

class Ticking : public Component {
public:
    float accumulated = 0;

protected:
    void OnEveryFrame() override { accumulated += GetTransform().LocalPosition().x; }
};

template <class T>
void FrameWith(benchmark::State& state, bool ticking = true) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& object = SceneObject::Create("piece");
        object.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        object.AddComponent<T>().SetTicking(ticking);
    }
    engine.RunFrames(2);  // first-active and hook discovery are one-off costs
    for (auto _ : state) engine.RunFrame();
    state.counters["objects"] = static_cast<double>(count);
    state.counters["listed"] = static_cast<double>(engine.EveryFrameCount());
}

void BM_FrameWithIdleComponents(benchmark::State& state) { FrameWith<Idle>(state); }
void BM_FrameWithTickingComponents(benchmark::State& state) { FrameWith<Ticking>(state); }
// A type with per-frame work whose components have all switched it off (grabbables nobody holds).
void BM_FrameWithTickingTypeSwitchedOff(benchmark::State& state) { FrameWith<Ticking>(state, false); }
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTickingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTickingTypeSwitchedOff)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            SceneObject& parent = SceneObject::Create("segment");
            SceneObject& child = SceneObject::Create("collider", &parent.GetTransform());
            child.AddComponent<Idle>();
            Destroy(parent);
        }
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
