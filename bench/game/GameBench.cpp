// Frame costs of a level with many drawn pieces: a frame in which both hands add a segment (up to
// 3,000 segments), a frame with 3,000 pieces resting and the ball rolling, and memory per piece.
// Both hands are driven by scripted controller input through the simulated backend.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>

#include "drawing/DrawingSphere.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "flow/LevelManager.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

constexpr int SEGMENTS = 3000;
constexpr int FRAMES_OF_DRAWING = SEGMENTS / 2;
// Longer than the minimum draw distance, so every frame adds a segment per hand.
constexpr float STEP = 0.025f;
constexpr int STEPS_PER_ROW = 40;
constexpr float TIP_OFFSET_Z = 0.05f;

// Free mode with both controllers pressing, each fingertip walking a zigzag of rows.
class DrawingBench {
public:
    DrawingBench() {
        if (!std::getenv("BALLPOINT_SOURCE_DIR")) setenv("BALLPOINT_SOURCE_DIR", BALLPOINT_SOURCE_DIR_DEFAULT, 0);
        auto backend = std::make_unique<SimulatedBackend>();
        _sim = backend.get();
        _session = std::make_unique<LevelSession>(std::move(backend));
        _sim->AddHeadset("Oculus Quest", "Oculus");
        _left = _sim->AddController(Handedness::Left, "Left Touch", "Oculus");
        _right = _sim->AddController(Handedness::Right, "Right Touch", "Oculus");
        _session->Load("Freemode");
        _session->World().Step(2);
        _level = LevelManager::Instance();
        _level->paintingCapacity = 1e9f;
        Place(0, 1);  // the strokes start (the bridge reads the trigger a frame later)
        _session->World().Step(2);
    }

    // One frame in which both hands move one step on.
    void DrawFrame() { Place(++_step, 1); _session->World().Step(); }
    void Frame() { _session->World().Step(); }
    LevelManager& Level() { return *_level; }

private:
    Vector3 Tip(int step, float z) const {
        const int row = step / STEPS_PER_ROW;
        const int along = step % STEPS_PER_ROW;
        const float x = (row % 2 == 0 ? along : STEPS_PER_ROW - along) * STEP - 0.5f;
        return {x, 1.0f + static_cast<float>(row) * STEP, z};
    }
    void Place(int step, float trigger) {
        const Vector3 offset{0, 0, TIP_OFFSET_Z};
        _sim->Device(_right).Set(XRUsage::DevicePosition, Tip(step, 0.6f) - offset);
        _sim->Device(_left).Set(XRUsage::DevicePosition, Tip(step, 0.75f) - offset);
        _sim->Device(_right).Set(XRUsage::Trigger, trigger);
        _sim->Device(_left).Set(XRUsage::Trigger, trigger);
    }

    SimulatedBackend* _sim = nullptr;
    std::unique_ptr<LevelSession> _session;
    std::uint32_t _left = 0;
    std::uint32_t _right = 0;
    LevelManager* _level = nullptr;
    int _step = 0;
};

void BM_FrameBothHandsAddASegment(benchmark::State& state) {
    DrawingBench bench;
    const std::size_t before = mallinfo2().uordblks;
    for (auto _ : state) bench.DrawFrame();
    const std::size_t after = mallinfo2().uordblks;
    const auto pieces = static_cast<double>(FindAll<DrawingSphere>().size());
    state.counters["pieces"] = pieces;
    state.counters["bytes_per_piece"] = pieces > 0 ? static_cast<double>(after - before) / pieces : 0;
}
BENCHMARK(BM_FrameBothHandsAddASegment)->Iterations(FRAMES_OF_DRAWING)->Unit(benchmark::kMicrosecond);

// range(0) pieces; 0 gives the cost of the ball alone.
void BM_FrameWithPiecesAndTheBallRolling(benchmark::State& state) {
    DrawingBench bench;
    for (int frame = 0; frame < state.range(0) / 2; ++frame) bench.DrawFrame();
    bench.Frame();  // the hands stay pressed but still: nothing more is drawn
    LevelManager& level = bench.Level();
    level.ToggleStart();
    RigidBody* ball = level.ball->GetComponent<RigidBody>();
    int frame = 0;
    for (auto _ : state) {
        // Sent rolling across the start platform again every two seconds.
        if (frame++ % 144 == 0) {
            level.ResetBall();
            ball->SetVelocity({0.3f, 0, 0.1f});
        }
        bench.Frame();
    }
    state.counters["pieces"] = static_cast<double>(FindAll<DrawingSphere>().size());
}
BENCHMARK(BM_FrameWithPiecesAndTheBallRolling)->Arg(0)->Arg(SEGMENTS)->Iterations(720)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
