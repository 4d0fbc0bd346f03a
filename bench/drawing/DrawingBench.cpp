// What stroke drawing costs on its hot path: a frame in which both hands add a segment (holder,
// hidden line, piece copied from its template, paint and colour), with more and more pieces already
// drawn; and the memory one segment takes. The template carries a DrawingSphere and a mesh renderer,
// no colliders, so the figures are drawing's own share of a frame.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <memory>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/settings/SettingsModule.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenModule.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"

namespace ballpoint {
namespace {

std::shared_ptr<Prefab> PieceTemplate() {
    if (!ContentRegistry::Instance().FindComponent("MeshRenderer")) {
        static const ComponentRegistration<MeshRenderer> STAND_IN("MeshRenderer");
    }
    auto scene = std::make_unique<Scene>("Piece Template");
    SceneObject& root = scene->CreateObject("CapsulePiece");
    root.SetLayer(Layers::DRAWING);
    root.AddComponent<DrawingSphere>();
    SceneObject& body = scene->CreateObject("Body");
    body.GetTransform().SetParent(&root.GetTransform(), false);
    body.AddComponent<MeshRenderer>(nullptr, std::make_shared<Material>("Paint"));
    return std::make_shared<Prefab>(std::move(scene), root);
}

// Both controllers hold the trigger; each frame both fingertips move 3 cm, one segment each.
class DrawingScene {
public:
    DrawingScene() : _engine(Settings()) {
        _engine.AddModule(std::make_unique<TweenModule>());
        _engine.AddModule(std::make_unique<SettingsModule>(SettingsStore::InMemory()));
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

void BM_FrameBothHandsAddASegment(benchmark::State& state) {
    DrawingScene scene;
    while (scene.Segments() < state.range(0)) scene.DrawFrame();
    for (auto _ : state) scene.DrawFrame();
    state.counters["pieces_at_end"] = scene.Segments();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FrameBothHandsAddASegment)->Arg(0)->Arg(1000)->Arg(3000)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_MemoryPerSegment(benchmark::State& state) {
    for (auto _ : state) {
        DrawingScene scene;
        const std::size_t before = mallinfo2().uordblks;
        while (scene.Segments() < 3000) scene.DrawFrame();
        const std::size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_segment"] = static_cast<double>(after - before) / scene.Segments();
    }
}
BENCHMARK(BM_MemoryPerSegment)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
