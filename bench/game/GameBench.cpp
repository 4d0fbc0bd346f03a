// Whole frames of free mode (game, physics, render planning on the null backend) with 300, 3,000
// and 30,000 drawn pieces in the head camera's view and the ball rolling on them; the extra cost
// of a frame in which both hands add a segment over a still one; and memory per piece, as the
// growth from 2,000 to 12,000 pieces. The pieces are drawn as a player draws them: both
// controllers hold the trigger and their fingertips lay rows of segments, side by side and in
// layers from the bottom up, a carpet on whose top the ball is put and pushed. Prints medians and
// 99th percentiles against the goals, and what shows that the scene does what it claims (pieces
// in view, frames in which the ball touches a piece); asserts nothing.
//
// While the ball rolls the hands are held up, so that the remote-grab volume in front of each hand
// (a box 2.5 m long) and the near one around it reach none of the pieces: every piece inside such
// a volume costs the physics step a pair every step. The last figure shows what that costs when
// both hands point into the carpet.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/StressCarpet.h"
#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SampleSpread.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "flow/LevelManager.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

using Clock = std::chrono::steady_clock;

// The carpet, as --stress lays it.
constexpr int SEGMENTS_PER_ROW = StressCarpet::SEGMENTS_PER_ROW;
constexpr int ROWS_PER_LAYER = StressCarpet::ROWS_PER_LAYER;
constexpr float SEGMENT = StressCarpet::SEGMENT;
constexpr float TOP = StressCarpet::TOP;
constexpr float NEAR_Z = StressCarpet::NEAR_Z;
constexpr float ROW_SPACING = StressCarpet::ROW_SPACING;
constexpr float TIP_OFFSET_Z = 0.05f;
// Where the segments of the timed drawing frames go: 30 cm above the carpet.
constexpr int AIR_LAYER = -15;
// Frames with the pen still, around each row: the bridge reads the trigger a frame late.
constexpr int SETTLE_FRAMES = 2;

constexpr int MEASURED_FRAMES = 1440;
constexpr int SEGMENT_PAIRS = 1000;
constexpr float BALL_RADIUS = 0.02f;
constexpr float BALL_SPEED = 0.25f;
constexpr int FRAMES_PER_ROLL = 144;

using Figures = SampleSpread;

Figures Summarise(std::vector<double> values) { return SampleSpread::Of(std::move(values)); }

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Wall time and this thread's CPU time of one piece of work: on a busy machine the second leaves
// out the time the thread waited for a core.
struct Timed {
    double wall = 0;
    double cpu = 0;
};

double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

template <class Work>
Timed Time(Work&& work) {
    const double cpu = ThreadCpuMicros();
    const auto start = Clock::now();
    work();
    return {std::chrono::duration<double, std::micro>(Clock::now() - start).count(), ThreadCpuMicros() - cpu};
}

// Free mode with both controllers drawing the carpet, the head looking down at it.
class CarpetSession {
public:
    CarpetSession() {
        if (!std::getenv("BALLPOINT_SOURCE_DIR")) setenv("BALLPOINT_SOURCE_DIR", BALLPOINT_SOURCE_DIR_DEFAULT, 0);
        auto backend = std::make_unique<SimulatedBackend>();
        _sim = backend.get();
        _session = std::make_unique<LevelSession>(std::move(backend));
        const std::uint32_t head = _sim->AddHeadset("Oculus Quest", "Oculus");
        _left = _sim->AddController(Handedness::Left, "Left Touch", "Oculus");
        _right = _sim->AddController(Handedness::Right, "Right Touch", "Oculus");
        _sim->Device(head).Set(XRUsage::DevicePosition, Vector3{0, 1.9f, -0.2f});
        _sim->Device(head).Set(XRUsage::DeviceRotation, Quaternion::Euler(43.0f, 0, 0));
        _session->Load("Freemode");
        _session->World().Step(2);
        _level = LevelManager::Instance();
        _level->paintingCapacity = 1e9f;
        Engine& engine = _session->World().GetEngine();
        _physics = engine.FindModule<PhysicsModule>();
        _render = engine.FindModule<RenderModule>();
    }

    // Draws until there are `pieces` segments, from the bottom layer up, so that the hands stay
    // above what they drew; `onFrame` hears every count reached.
    template <class OnFrame>
    void DrawTo(int pieces, OnFrame&& onFrame) {
        const int rows = (pieces / 2 + SEGMENTS_PER_ROW - 1) / SEGMENTS_PER_ROW;
        _layers = std::max(1, (rows + ROWS_PER_LAYER - 1) / ROWS_PER_LAYER);
        _topRows = rows - (_layers - 1) * ROWS_PER_LAYER;
        while (_drawn < pieces) {
            DrawRow(std::min(SEGMENTS_PER_ROW, (pieces - _drawn + 1) / 2), onFrame);
        }
    }
    void DrawTo(int pieces) {
        DrawTo(pieces, [](int) {});
    }

    // Both hands pressed; with `move` each adds one segment, else they stay still.
    Timed TimedDrawingFrame(bool move) {
        if (move) {
            ++_along;
            if (_along >= SEGMENTS_PER_ROW) {
                // Further rows start afresh, as a player lifting the pen would.
                FinishRow();
                StartRow();
                ++_along;
            }
            PlaceHands(_along, 1);
        }
        const Timed timed = Time([&] { _session->World().Step(); });
        if (move) _drawn += 2;
        return timed;
    }

    // Further segments are drawn in the air above the carpet, clear of the ball.
    void StartRowForTiming() {
        _inAir = true;
        _row = 0;
        StartRow();
    }

    // Both controllers turned to point along the carpet, at the height of its top.
    void PointHandsIntoTheCarpet() {
        _handRotation = Quaternion::Identity();
        _inAir = false;
        _row = (_layers - 1) * ROWS_PER_LAYER;
        PlaceHands(0, 0);
        for (int frame = 0; frame < 72; ++frame) TimedRollingFrame(frame);
    }

    void StartBall() {
        FinishRow();
        // While the ball rolls the hands are held up, well above the carpet.
        for (const auto& [device, x] : {std::pair{_right, 0.35f}, std::pair{_left, -0.35f}}) {
            _sim->Device(device).Set(XRUsage::DevicePosition, Vector3{x, 2.6f, -0.3f});
            _sim->Device(device).Set(XRUsage::DeviceRotation, _handRotation);
            _sim->Device(device).Set(XRUsage::Trigger, 0.0f);
        }
        _level->ToggleStart();
        _ball = _level->ball->GetComponent<RigidBody>();
        Roll(0);
    }

    // One frame with the ball rolling on the top layer, put back on it every two seconds.
    Timed TimedRollingFrame(int frame) {
        if (frame % FRAMES_PER_ROLL == 0 || OffCarpet(_ball->Position())) Roll(frame / FRAMES_PER_ROLL);
        return Time([&] { _session->World().Step(); });
    }

    bool BallTouchesAPiece() const {
        for (Collider* collider : Physics::OverlapSphere(_ball->Position(), BALL_RADIUS + 0.002f,
                                                         Layers::MaskOf(Layers::DRAWING))) {
            if (collider->Owner().GetComponent<DrawingSphere>()) return true;
        }
        return false;
    }

    // Drawn pieces among the instances the head camera draws this frame, and the draw calls
    // they take.
    std::pair<std::size_t, std::size_t> PiecesInView() const {
        const FramePlan& plan = _render->LastFrame();
        if (!_pieceMesh || plan.passes.empty()) return {0, 0};
        std::size_t count = 0, calls = 0;
        const CameraPass& pass = plan.passes.front();
        for (std::size_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            if (plan.batches[b].mesh.get() != _pieceMesh) continue;
            count += plan.batches[b].instanceCount;
            ++calls;
        }
        return {count, calls};
    }

    std::size_t DrawCalls() const { return _render->LastFrame().batches.size(); }
    double PlanMicroseconds() const { return _render->LastTimings().planMilliseconds * 1000.0; }
    double PhysicsMicroseconds() const { return _physics->LastStepMicroseconds(); }
    int Drawn() const { return _drawn; }

private:
    template <class OnFrame>
    void DrawRow(int segments, OnFrame&& onFrame) {
        StartRow();
        for (int i = 0; i < segments; ++i) {
            ++_along;
            PlaceHands(_along, 1);
            _session->World().Step();
            _drawn += 2;
            onFrame(_drawn);
        }
        FinishRow();
    }

    void StartRow() {
        _along = 0;
        PlaceHands(0, 1);
        _session->World().Step(SETTLE_FRAMES);
        if (!_pieceMesh) FindPieceMesh();
    }

    void FinishRow() {
        PlaceHands(_along, 0);
        _session->World().Step(SETTLE_FRAMES);
        ++_row;
    }

    void FindPieceMesh() {
        for (DrawingSphere* piece : FindAll<DrawingSphere>()) {
            if (auto* renderer = piece->Owner().GetComponentInChildren<MeshRenderer>()) {
                _pieceMesh = renderer->GetMesh().get();
                return;
            }
        }
    }

    Vector3 Tip(int along, float side) const {
        if (_inAir) return StressCarpet::Point(AIR_LAYER - _row / ROWS_PER_LAYER, _row % ROWS_PER_LAYER, along, side);
        return StressCarpet::Point(_layers - 1 - _row / ROWS_PER_LAYER, _row % ROWS_PER_LAYER, along, side);
    }

    void PlaceHands(int along, float trigger) {
        const Vector3 offset = _handRotation * Vector3{0, 0, TIP_OFFSET_Z};
        _sim->Device(_right).Set(XRUsage::DeviceRotation, _handRotation);
        _sim->Device(_left).Set(XRUsage::DeviceRotation, _handRotation);
        _sim->Device(_right).Set(XRUsage::DevicePosition, Tip(along, 1) - offset);
        _sim->Device(_left).Set(XRUsage::DevicePosition, Tip(along, -1) - offset);
        _sim->Device(_right).Set(XRUsage::Trigger, trigger);
        _sim->Device(_left).Set(XRUsage::Trigger, trigger);
    }

    // The rows of the top layer drawn so far.
    float CarpetFarZ() const {
        return NEAR_Z + static_cast<float>(std::max(_topRows, 1) - 1) * ROW_SPACING;
    }

    bool OffCarpet(Vector3 position) const {
        const float reach = static_cast<float>(SEGMENTS_PER_ROW) * SEGMENT - 0.05f;
        return position.y < TOP - 0.02f || std::fabs(position.x) > reach || position.z < NEAR_Z - 0.01f ||
               position.z > CarpetFarZ() + 0.01f;
    }

    // On the carpet's middle, sent along the rows and a little across, a new way each time.
    void Roll(int roll) {
        const float middleZ = (NEAR_Z + CarpetFarZ()) * 0.5f;
        const float across = CarpetFarZ() - NEAR_Z > 0.2f ? 0.3f : 0.05f;
        const float angle = static_cast<float>(roll) * 2.4f;
        const Vector3 direction = Vector3{std::cos(angle), 0, across * std::sin(angle)}.Normalized();
        _ball->GetTransform().SetPosition({0, TOP + 0.01f + BALL_RADIUS + 0.002f, middleZ});
        _ball->SetVelocity(direction * BALL_SPEED);
        _ball->SetAngularVelocity(Vector3::Zero());
    }

    SimulatedBackend* _sim = nullptr;
    std::unique_ptr<LevelSession> _session;
    std::uint32_t _left = 0;
    std::uint32_t _right = 0;
    LevelManager* _level = nullptr;
    PhysicsModule* _physics = nullptr;
    RenderModule* _render = nullptr;
    RigidBody* _ball = nullptr;
    const Mesh* _pieceMesh = nullptr;
    Quaternion _handRotation = Quaternion::Euler(-90.0f, 0, 0);
    int _row = 0;
    int _layers = 1;
    int _topRows = 0;
    bool _inAir = false;
    int _along = 0;
    int _drawn = 0;
};

struct Rolling {
    Figures frame;
    Figures frameCpu;
    Figures physics;
    Figures planning;
    std::size_t drawCalls = 0;
    std::size_t inView = 0;
    std::size_t pieceDrawCalls = 0;
    double touching = 0;
};

Rolling MeasureRolling(CarpetSession& session) {
    session.StartBall();
    for (int frame = 0; frame < 72; ++frame) session.TimedRollingFrame(frame);
    std::vector<double> frames, cpu, physics, planning;
    int touching = 0;
    for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
        const Timed timed = session.TimedRollingFrame(frame);
        frames.push_back(timed.wall);
        cpu.push_back(timed.cpu);
        physics.push_back(session.PhysicsMicroseconds());
        planning.push_back(session.PlanMicroseconds());
        if (session.BallTouchesAPiece()) ++touching;
    }
    Rolling rolling;
    rolling.frame = Summarise(frames);
    rolling.frameCpu = Summarise(cpu);
    rolling.physics = Summarise(physics);
    rolling.planning = Summarise(planning);
    rolling.drawCalls = session.DrawCalls();
    std::tie(rolling.inView, rolling.pieceDrawCalls) = session.PiecesInView();
    rolling.touching = static_cast<double>(touching) / MEASURED_FRAMES;
    return rolling;
}

void PrintRolling(int pieces, const Rolling& rolling, double goalMedian, double goalP99) {
    std::printf("  %6d pieces (%zu in view), ball on pieces in %3.0f %% of frames, %zu draw calls (%zu for the "
                "pieces; goal: at most 10)\n",
                pieces, rolling.inView, rolling.touching * 100, rolling.drawCalls, rolling.pieceDrawCalls);
    std::printf("         frame    median %7.1f us  p99 %7.1f us  max %7.1f us", rolling.frame.median, rolling.frame.p99,
                rolling.frame.maximum);
    if (goalMedian > 0) {
        std::printf("   (goal: median at most %.0f us%s)", goalMedian,
                    goalP99 > 0 ? (", p99 at most " + std::to_string(static_cast<int>(goalP99)) + " us").c_str() : "");
    }
    std::printf("\n         cpu      median %7.1f us  p99 %7.1f us  max %7.1f us   (this thread's time alone)\n",
                rolling.frameCpu.median, rolling.frameCpu.p99, rolling.frameCpu.maximum);
    std::printf("         physics  median %7.1f us  p99 %7.1f us\n", rolling.physics.median, rolling.physics.p99);
    std::printf("         planning median %7.1f us  p99 %7.1f us\n", rolling.planning.median, rolling.planning.p99);
}

}  // namespace
}  // namespace ballpoint

int main() {
    using namespace ballpoint;
    std::printf("free mode, drawn pieces in the head camera's view, the ball rolling on them (%d frames)\n",
                MEASURED_FRAMES);
    Figures intoTheCarpet, intoTheCarpetPhysics;
    for (const int pieces : {300, 3000}) {
        CarpetSession session;
        session.DrawTo(pieces);
        PrintRolling(session.Drawn(), MeasureRolling(session), pieces == 3000 ? 150 : 0, 0);
        if (pieces != 3000) continue;
        session.PointHandsIntoTheCarpet();
        std::vector<double> frames, physics;
        for (int frame = 0; frame < 288; ++frame) {
            frames.push_back(session.TimedRollingFrame(frame).wall);
            physics.push_back(session.PhysicsMicroseconds());
        }
        intoTheCarpet = Summarise(frames);
        intoTheCarpetPhysics = Summarise(physics);
    }

    CarpetSession session;
    std::size_t at2000 = 0, at12000 = 0;
    session.DrawTo(30000, [&](int drawn) {
        if (drawn == 2000) at2000 = HeapInUse();
        if (drawn == 12000) at12000 = HeapInUse();
    });

    // Frames that add a segment with both hands, each beside a still frame, at 30,000 pieces.
    session.StartRowForTiming();
    std::vector<double> adding, still, extra, extraCpu;
    for (int pair = 0; pair < SEGMENT_PAIRS; ++pair) {
        const Timed add = session.TimedDrawingFrame(true);
        const Timed rest = session.TimedDrawingFrame(false);
        adding.push_back(add.wall);
        still.push_back(rest.wall);
        extra.push_back(add.wall - rest.wall);
        extraCpu.push_back(add.cpu - rest.cpu);
    }
    const Figures added = Summarise(adding);
    const Figures resting = Summarise(still);

    const Rolling rolling = MeasureRolling(session);
    PrintRolling(session.Drawn(), rolling, 1000, 2000);

    std::printf("a frame in which both hands add a segment, beside a still frame, at 30,000 pieces (%d of each)\n",
                SEGMENT_PAIRS);
    std::printf("         adding   median %7.1f us  p99 %7.1f us\n", added.median, added.p99);
    std::printf("         still    median %7.1f us  p99 %7.1f us\n", resting.median, resting.p99);
    std::printf("         extra    median %7.1f us, cpu %7.1f us   (each pair's difference; goal: at most 20 us)\n",
                Summarise(extra).median, Summarise(extraCpu).median);
    std::printf("memory per drawn piece, growth from 2,000 to 12,000 pieces: %.0f bytes   (goal: at most 1024)\n",
                static_cast<double>(at12000 - at2000) / 10000.0);
    std::printf("3,000 pieces, the ball rolling, both hands pointing into the carpet (their remote-grab volumes "
                "over the pieces)\n");
    std::printf("         frame    median %7.1f us  p99 %7.1f us\n", intoTheCarpet.median, intoTheCarpet.p99);
    std::printf("         physics  median %7.1f us  p99 %7.1f us\n", intoTheCarpetPhysics.median, intoTheCarpetPhysics.p99);
    return 0;
}
