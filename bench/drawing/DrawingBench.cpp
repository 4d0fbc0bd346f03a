// What stroke drawing costs on its hot path: how much more a frame in which both hands add a
// segment (holder, hidden line, piece copied from its template with its collider, paint and
// colour) costs than a still frame, with more and more pieces already drawn; and the memory a
// segment takes, as the growth from 2,000 to 12,000 segments. The template is the shipped capsule
// piece's (DrawingSphere, capsule collider, kinematic body and grabbable, a mesh renderer on its
// child), in an engine with physics and render planning, so the figures are what drawing adds to
// a game frame.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/SampleSpread.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/SettingsModule.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenModule.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "interaction/Grabbable.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"

namespace ballpoint {
namespace {

using Clock = std::chrono::steady_clock;

// As content/prefabs/CapsulePiece.json has it.
std::shared_ptr<Prefab> PieceTemplate() {
    auto scene = std::make_unique<Scene>("Piece Template");
    SceneObject& root = scene->CreateObject("CapsulePiece");
    root.SetLayer(Layers::DRAWING);
    root.AddComponent<DrawingSphere>();
    CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(1);
    capsule.SetDirection(CapsuleAxis::Z);
    RigidBody& rigid = root.AddComponent<RigidBody>();
    rigid.SetKinematic(true);
    rigid.SetUseGravity(false);
    Grabbable& grabbable = root.AddComponent<Grabbable>();
    grabbable.GrabPhysics = GrabPhysics::Kinematic;
    grabbable.GrabMechanic = GrabType::Precise;
    grabbable.ParentHandModel = false;
    SceneObject& body = scene->CreateObject("Body");
    body.SetLayer(Layers::DRAWING);
    body.GetTransform().SetParent(&root.GetTransform(), false);
    body.GetTransform().SetLocalEulerAngles({90, 0, 0});
    body.GetTransform().SetLocalScale({1, 0.5f, 1});
    body.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Capsule), std::make_shared<Material>("Paint"));
    return std::make_shared<Prefab>(std::move(scene), root);
}

using Figures = SampleSpread;

Figures Summarise(std::vector<double> values) { return SampleSpread::Of(std::move(values)); }

// Both controllers hold the trigger; each frame both fingertips move 3 cm, one segment each.
class DrawingScene {
public:
    DrawingScene() : _engine(Settings()) {
        _engine.AddModule(std::make_unique<TweenModule>());
        _engine.AddModule(std::make_unique<SettingsModule>(SettingsStore::InMemory()));
        _engine.AddModule(std::make_unique<RenderModule>(std::make_unique<NullRenderBackend>(1280, 720), RenderSettings{}));
        _engine.AddModule(std::make_unique<PhysicsModule>());
        SceneObject& table = SceneObject::Create("Table");
        SceneObject& rig = SceneObject::Create("Rig");
        HandTrackingSystem& hands = rig.AddComponent<HandTrackingSystem>();
        _right = &SceneObject::Create("RightTip", &rig.GetTransform()).GetTransform();
        _left = &SceneObject::Create("LeftTip", &rig.GetTransform()).GetTransform();
        PlayerVR& player = rig.AddComponent<PlayerVR>();
        player.handTrackingSystem = &hands;
        player.rightIndexFingerTip = _right;
        player.leftIndexFingerTip = _left;

        SceneObject& bridgeObject = SceneObject::Create("InputBridge");
        bridgeObject.SetActive(false);
        InputBridge& input = bridgeObject.AddComponent<InputBridge>();
        input.SetEnabled(false);
        bridgeObject.SetActive(true);
        input.RightTrigger = 1;
        input.LeftTrigger = 1;

        _level = &SceneObject::Create("LevelManager").AddComponent<LevelManager>();

        SceneObject& managerObject = SceneObject::Create("DrawManager");
        managerObject.SetActive(false);
        _manager = &managerObject.AddComponent<DrawAndGrabManager>();
        _manager->handTrackingSystem = &hands;
        _manager->table = &table.GetTransform();
        _manager->capsuleTemplate = PieceTemplate();
        managerObject.SetActive(true);
        _engine.RunFrame();
        _level->paintingCapacity = 1e9f;
        _engine.RunFrame();  // opens both strokes
    }

    // One frame in which each hand adds a segment.
    void DrawFrame() {
        _step += 0.1f;
        // A slow spiral keeps the pieces spread out.
        _right->SetPosition({_step * 0.01f, 1.0f + 0.3f * std::sin(_step), 0.3f * std::cos(_step)});
        _left->SetPosition({-_step * 0.01f, 1.0f + 0.3f * std::cos(_step), 0.3f * std::sin(_step)});
        _engine.RunFrame();
    }
    // One frame with both hands pressed and still.
    void StillFrame() { _engine.RunFrame(); }

    int Segments() const { return _manager->Root()->ChildCount(); }

private:
    static EngineSettings Settings() {
        EngineSettings settings;
        settings.clock = ClockMode::Simulated;
        return settings;
    }

    Engine _engine;
    Transform* _right = nullptr;
    Transform* _left = nullptr;
    LevelManager* _level = nullptr;
    DrawAndGrabManager* _manager = nullptr;
    float _step = 0;
};

template <class Work>
double Micros(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// range(0) segments first; then frames that add a segment with both hands, each beside a still
// frame. extra_us is the median of each pair's difference: what adding costs.
void BM_FrameBothHandsAddASegment(benchmark::State& state) {
    DrawingScene scene;
    while (scene.Segments() < state.range(0)) scene.DrawFrame();
    std::vector<double> adding, still, extra;
    for (auto _ : state) {
        const double add = Micros([&] { scene.DrawFrame(); });
        const double rest = Micros([&] { scene.StillFrame(); });
        adding.push_back(add);
        still.push_back(rest);
        extra.push_back(add - rest);
        state.SetIterationTime((add + rest) * 1e-6);
    }
    const Figures added = Summarise(adding);
    const Figures resting = Summarise(still);
    state.counters["adding_median_us"] = added.median;
    state.counters["adding_p99_us"] = added.p99;
    state.counters["still_median_us"] = resting.median;
    state.counters["extra_us"] = Summarise(extra).median;
    state.counters["pieces_at_end"] = scene.Segments();
}
BENCHMARK(BM_FrameBothHandsAddASegment)
    ->Arg(0)
    ->Arg(3000)
    ->Arg(30000)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Steady growth: the heap from 2,000 to 12,000 segments, per segment.
void BM_MemoryPerSegment(benchmark::State& state) {
    for (auto _ : state) {
        DrawingScene scene;
        while (scene.Segments() < 2000) scene.DrawFrame();
        const std::size_t before = mallinfo2().uordblks;
        const int first = scene.Segments();
        while (scene.Segments() < 12000) scene.DrawFrame();
        const std::size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_segment"] =
            static_cast<double>(after - before) / static_cast<double>(scene.Segments() - first);
    }
}
BENCHMARK(BM_MemoryPerSegment)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
