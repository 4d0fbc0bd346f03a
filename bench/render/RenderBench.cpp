// Frame cost of drawn pieces: 3,000 capsules, each with its own material instance (as strokes make
// them), seen by one camera. Offscreen at 1024 x 1024, and with the null backend for the planning
// alone. Figures per frame:
//   plan_ms   CPU time in our code: gathering, culling and batching the pieces into the frame plan;
//   submit_ms the GL calls that hand the plan over, including the work a driver does inside them
//             (Mesa's CPU renderer shades every vertex there, so on a machine without a GPU this
//             is mostly the driver's);
//   gpu_ms    waiting for the GL to finish drawing;
//   batches   draw calls issued.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderModule.h"

namespace ballpoint {
namespace {

constexpr int PIECES = 3000;
constexpr int SIZE = 1024;

// Strokes over a table: capsules 2 cm thick and 4 cm long in a 60 x 50 grid, tilted like pieces.
void BuildScene() {
    SceneObject& cameraObject = SceneObject::Create("Head");
    cameraObject.GetTransform().SetPosition({0, 1.6f, -0.6f});
    cameraObject.GetTransform().LookAt({0, 1.0f, 0.4f});
    cameraObject.AddComponent<Camera>();
    auto paint = std::make_shared<Material>("Paint", ShaderKind::Lit);
    paint->SetColor(Material::MAIN_COLOR, Color::White());
    const auto capsule = PrimitiveMesh::Get(PrimitiveType::Capsule);
    for (int i = 0; i < PIECES; ++i) {
        SceneObject& piece = SceneObject::Create("Piece");
        const float x = static_cast<float>(i % 60) * 0.02f - 0.6f;
        const float z = static_cast<float>(i / 60) * 0.02f;
        piece.GetTransform().SetPosition({x, 1.0f + 0.05f * std::sin(x * 9.0f), z});
        piece.GetTransform().SetEulerAngles({90.0f, static_cast<float>(i * 37 % 360), 0});
        piece.GetTransform().SetLocalScale({0.02f, 0.02f, 0.02f});
        MeshRenderer& renderer = piece.AddComponent<MeshRenderer>(capsule, paint);
        renderer.GetMaterial().SetColor(Material::MAIN_COLOR,
                                        {static_cast<float>(i % 7) / 6.0f, static_cast<float>(i % 5) / 4.0f, 0.5f, 1.0f});
    }
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void BM_OffscreenCapsules(benchmark::State& state) {
    Engine engine;
    RenderSettings settings;
    settings.backend = RenderBackendKind::Offscreen;
    settings.width = SIZE;
    settings.height = SIZE;
    auto created = RenderModule::Create(settings);
    if (!created) {
        state.SkipWithError(created.ErrorMessage().c_str());
        return;
    }
    RenderModule& module = engine.AddModule(std::move(created).Value());
    auto& backend = static_cast<GlRenderBackend&>(module.Backend());
    BuildScene();
    engine.RunFrame();  // uploads
    backend.Finish();

    double plan = 0, submit = 0, gpu = 0;
    for (auto _ : state) {
        engine.RunFrame();
        const auto submitted = Clock::now();
        backend.Finish();
        gpu += Milliseconds(Clock::now() - submitted);
        plan += module.LastTimings().planMilliseconds;
        submit += module.LastTimings().drawMilliseconds;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["plan_ms"] = plan / frames;
    state.counters["submit_ms"] = submit / frames;
    state.counters["gpu_ms"] = gpu / frames;
    state.counters["batches"] = static_cast<double>(module.LastFrame().batches.size());
    state.counters["instances"] = static_cast<double>(module.LastFrame().instances.size());
    state.SetLabel(backend.Description());
}
BENCHMARK(BM_OffscreenCapsules)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PlanOnlyCapsules(benchmark::State& state) {
    Engine engine;
    RenderModule& module =
        engine.AddModule(std::make_unique<RenderModule>(std::make_unique<NullRenderBackend>(SIZE, SIZE), RenderSettings{}));
    BuildScene();
    engine.RunFrame();
    double plan = 0;
    for (auto _ : state) {
        engine.RunFrame();
        plan += module.LastTimings().planMilliseconds;
    }
    state.counters["plan_ms"] = plan / static_cast<double>(state.iterations());
    state.counters["batches"] = static_cast<double>(module.LastFrame().batches.size());
}
BENCHMARK(BM_PlanOnlyCapsules)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
