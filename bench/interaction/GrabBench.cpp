// What grabbing costs among the thousands of drawn pieces a level holds: a frame (one physics step
// long) with 3,000 idle pieces that carry a grabbable, against the same pieces without one; the
// same with one object held in each hand; and a frame in which a grabber has all 3,000 pieces
// within reach. Every scene is checked to be what it claims before it is timed. Prints its
// figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbablesInTrigger.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabBuilders.h"

namespace ballpoint {
namespace {

using Clock = std::chrono::steady_clock;

// This is both the frame time and the fixed time step in Settings, which is what ties one frame to
// one physics step.
constexpr float STEP = 1.0f / 72.0f;
constexpr int PIECES = 3000;
constexpr int WARM_UP = 100;
// The sway in Frame repeats every 40 frames, so 1000 measured frames cover 25 whole cycles.
constexpr int MEASURED = 1000;

// Brackets the physics module's simulation of each step: one goes in before it, one after.
class StepStopwatch final : public EngineModule {
public:
    // Both stopwatches refer to the same start time, owned by the scene. The one given null laps
    // writes it, and the one given a vector reads it and stores the difference in microseconds.
    StepStopwatch(Clock::time_point& start, std::vector<double>* laps) : _start(start), _laps(laps) {}
    void SimulatePhysicsStep(Engine&, float) override {
        if (!_laps) {
            _start = Clock::now();
        } else if (_recording) {
            _laps->push_back(std::chrono::duration<double, std::micro>(Clock::now() - _start).count());
        }
    }
    // This affects just the stopwatch that has laps. Recording starts off, so the frames of the
    // scene's setup and of the warm-up leave no laps behind.
    void Record(bool on) { _recording = on; }

private:
    Clock::time_point& _start;
    std::vector<double>* _laps;
    bool _recording = false;
};

struct Options {
    bool grabbables = true;
    bool holding = false;
    // The right hand's reach takes in every piece.
    bool allInReach = false;
};

// Pieces in a block of 15 x 20 x 10, 5 cm apart, each a kinematic capsule 1 cm wide and 3 cm long
// as drawing makes them; two hands with grabbers above the block, or in its middle.
class GrabScene {
public:
    explicit GrabScene(Options options) : _options(options), _engine(Settings()) {
        // The order of these three calls matters: the physics module has to sit between the
        // stopwatch that sets the start and the one that reads it, or the laps would not span the
        // simulation.
        _engine.AddModule(std::make_unique<StepStopwatch>(_stepStart, nullptr));
        _engine.AddModule(std::make_unique<PhysicsModule>());
        _stopwatch = &_engine.AddModule(std::make_unique<StepStopwatch>(_stepStart, &_stepLaps));
        SceneObject& bridgeObject = SceneObject::Create("InputBridge");
        // The component is added while its object is inactive and is disabled before the object is
        // activated, so at no point is it enabled on an active object. The grips are then written
        // straight into its fields below.
        bridgeObject.SetActive(false);
        _input = &bridgeObject.AddComponent<InputBridge>();
        _input->SetEnabled(false);
        bridgeObject.SetActive(true);

        for (int i = 0; i < PIECES; ++i) {
            SceneObject& piece = SceneObject::Create("Piece");
            Transform& t = piece.GetTransform();
            // The index counts along x first, then y, then z. Piece 317 has 317 % 15 = 2, 317 / 15
            // % 20 = 1 and 317 / 300 = 1, so it lies at (0.10, 1.05, 0.05). The block ends at x
            // 0.70, y 1.95 and z 0.45.
            t.SetPosition({(i % 15) * 0.05f, 1.0f + (i / 15 % 20) * 0.05f, (i / 300) * 0.05f});
            t.SetLocalScale({0.01f, 0.01f, 0.03f});
            CapsuleCollider& capsule = piece.AddComponent<CapsuleCollider>();
            capsule.SetDirection(CapsuleAxis::Z);
            // Radius and height are in the piece's local units: 0.5 x 0.01 gives a radius of 5 mm,
            // and 1 x 0.03 a length of 3 cm.
            capsule.SetRadius(0.5f);
            capsule.SetHeight(1.0f);
            RigidBody& body = piece.AddComponent<RigidBody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
            if (_options.grabbables) {
                Grabbable& grabbable = piece.AddComponent<Grabbable>();
                grabbable.GrabPhysics = GrabPhysics::Kinematic;
                _pieces.push_back(&grabbable);
            }
        }
        const Vector3 middle{0.35f, 1.5f, 0.25f};
        // The farthest piece is about 0.66 m from the middle. The other hand positions are at a
        // height of 2.5, 0.55 m above the top row, where a reach of 0.05 finds no piece.
        _right = &Hand(ControllerHand::Right, _options.allInReach ? middle : Vector3{0.2f, 2.5f, 0.2f},
                       _options.allInReach ? 1.2f : 0.05f);
        _left = &Hand(ControllerHand::Left, {0.6f, 2.5f, 0.2f}, 0.05f);
        if (_options.holding) {
            // Each crate is created exactly where a hand is and the grips are closed before the
            // first frame. Crates stay out of _pieces, because Check demands that those are idle.
            _held.push_back(&Crate({0.2f, 2.5f, 0.2f}));
            _held.push_back(&Crate({0.6f, 2.5f, 0.2f}));
            _input->LeftGrip = _input->RightGrip = 1;
        }
        // These frames let the hands find what is near them and take hold, so that Check has a
        // settled scene to look at.
        for (int i = 0; i < 3; ++i) _engine.RunFrame();
    }

    // Frame n: the hands sway a few centimetres, as hands do.
    void Frame(int n) {
        // The offset climbs from -0.02 to 0.019 over 40 frames and then starts again: n = 30 gives
        // 0.02 x 10 / 20 = 0.01. It is added to the stored base position, not to the current one,
        // so the hands do not drift.
        const float sway = 0.02f * static_cast<float>((n % 40) - 20) / 20.0f;
        _right->GetTransform().SetPosition(_rightAt + Vector3{sway, 0, 0});
        _left->GetTransform().SetPosition(_leftAt + Vector3{0, sway, 0});
        _engine.RunFrame();
    }

    // Empty when the scene is what it claims, else what is wrong.
    std::string Check() const {
        if (_options.holding) {
            for (const Grabbable* held : _held) {
                if (!held->BeingHeld) return "a hand does not hold its crate";
            }
        }
        // This relies on SpawnHand having given the hand a GrabbablesInTrigger. The full count is
        // demanded only where the pieces carry grabbables, and a holding hand may have one object
        // near it, its own crate.
        const std::size_t inReach = _right->GetComponent<GrabbablesInTrigger>()->NearbyGrabbables.size();
        if (_options.allInReach && _options.grabbables && inReach != PIECES) {
            return "only " + std::to_string(inReach) + " pieces in reach";
        }
        if (!_options.allInReach && inReach > (_options.holding ? 1u : 0u)) return "pieces in reach of an idle hand";
        // Without grabbables _pieces is empty and this loop passes at once.
        for (const Grabbable* piece : _pieces) {
            if (piece->IsTicking()) return "an idle piece ticks";
        }
        return {};
    }

    std::size_t EveryFrameCount() const { return _engine.EveryFrameCount(); }
    void RecordSteps(bool on) { _stopwatch->Record(on); }
    std::vector<double>& StepLaps() { return _stepLaps; }

private:
    static EngineSettings Settings() {
        EngineSettings settings;
        settings.frameTime = STEP;
        settings.fixedDeltaTime = STEP;
        return settings;
    }

    // Besides spawning the hand, this stores the base position that Frame sways around.
    Grabber& Hand(ControllerHand side, Vector3 at, float reach) {
        (side == ControllerHand::Left ? _leftAt : _rightAt) = at;
        return SpawnHand(side, at, reach);
    }

    Grabbable& Crate(Vector3 at) {
        SceneObject& crate = SceneObject::Create("Crate");
        crate.GetTransform().SetPosition(at);
        crate.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
        crate.AddComponent<RigidBody>();
        return crate.AddComponent<Grabbable>();
    }

    Options _options;
    Engine _engine;
    InputBridge* _input = nullptr;
    Grabber* _right = nullptr;
    Grabber* _left = nullptr;
    Vector3 _rightAt, _leftAt;
    // These are plain pointers to components of scene objects; the scene frees none of them
    // itself.
    std::vector<Grabbable*> _pieces;
    std::vector<Grabbable*> _held;
    Clock::time_point _stepStart;
    std::vector<double> _stepLaps;
    StepStopwatch* _stopwatch = nullptr;
};

struct Figures {
    double frameMedian = 0;
    double frameP95 = 0;
    double stepMedian = 0;
};

// Sorts the caller's vector in place, which Time depends on for its percentile. The vector must
// not be empty. With an even count this is the upper of the two middle values: index 500 of 1000.
double Median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Step laps pile up in the scene and are not cleared here, so a scene should be timed once.
Figures Time(GrabScene& scene) {
    for (int i = 0; i < WARM_UP; ++i) scene.Frame(i);
    std::vector<double> micros;
    micros.reserve(MEASURED);
    scene.RecordSteps(true);
    for (int i = 0; i < MEASURED; ++i) {
        const auto start = Clock::now();
        // Numbering goes on from the warm-up, so the sway continues without a break.
        scene.Frame(WARM_UP + i);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    scene.RecordSteps(false);
    Figures figures;
    figures.frameMedian = Median(micros);
    // Valid only after Median has sorted micros; with 1000 values it reads index 950.
    figures.frameP95 = micros[micros.size() * 95 / 100];
    figures.stepMedian = Median(scene.StepLaps());
    return figures;
}

void Run(const char* name, Options options) {
    GrabScene scene(options);
    // The scene is checked again after timing, since the hands have moved by then. A failure here
    // prevents the measurement, while a later one is printed behind the figures.
    if (const std::string wrong = scene.Check(); !wrong.empty()) {
        std::printf("%-58s NOT MEASURED: %s\n", name, wrong.c_str());
        return;
    }
    const Figures figures = Time(scene);
    const std::string wrong = scene.Check();
    std::printf("%-60s frame %8.1f us (p95 %8.1f)  physics step %8.1f us  per-frame hooks %zu%s%s\n", name,
                figures.frameMedian, figures.frameP95, figures.stepMedian, scene.EveryFrameCount(),
                wrong.empty() ? "" : "  afterwards: ", wrong.c_str());
}

}  // namespace
}  // namespace ballpoint

int main() {
    using ballpoint::Options;
    std::printf("Medians of %d frames, each one physics step (1/72 s) long, among %d drawn pieces; the physics\n"
                "step is the simulation alone, the frame holds it with every hook\n",
                ballpoint::MEASURED, ballpoint::PIECES);
    // The flags are grabbables, holding and allInReach, in that order. Each call builds its own
    // scene and destroys it before the next begins.
    ballpoint::Run("idle pieces without grabbables", Options{false, false, false});
    ballpoint::Run("idle pieces with grabbables", Options{true, false, false});
    ballpoint::Run("with grabbables, one crate held in each hand", Options{true, true, false});
    ballpoint::Run("with grabbables, all pieces within the right hand's reach", Options{true, false, true});
    ballpoint::Run("without grabbables, all pieces within the right hand's reach", Options{false, false, true});
    return 0;
}
