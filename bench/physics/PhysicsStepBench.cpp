// Cost of a physics step in a world of resting drawn pieces with one ball rolling over some of
// them, at 300, 3,000 and 30,000 pieces, beside the same world in bare Bullet with the same ball;
// and of adding and removing a piece. The ball rolls on a patch of 300 pieces in every world; the
// rest lie beyond its reach, so that the figures show what untouched pieces cost. Prints medians
// and 99th percentiles; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/physics/BareBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SampleSpread.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace ballpoint {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = 1.0f / 72.0f;
constexpr int SIZES[] = {300, 3000, 30000};
constexpr int PATCH_STROKES = 20;
constexpr int PATCH_PER_STROKE = 15;
constexpr int PATCH = PATCH_STROKES * PATCH_PER_STROKE;
constexpr int FAR_STROKES = 100;
constexpr float WIDTH = 0.02f;
constexpr float SPACING = 0.021f;
constexpr float BALL = 0.025f;
constexpr float FAR_OFFSET_X = 1.0f;
constexpr int WARM_UP = 200;
constexpr int MEASURED = 3000;
constexpr int ADDED = 1000;

// Strokes side by side, each a row of pieces end to end, alternately static and kinematic: the
// patch the ball rolls on (about 0.3 m by 0.4 m), then the rest in a field a metre beyond it.
template <class AddPiece>
void LayField(int count, AddPiece&& add) {
    auto lay = [&](int index, float x0, int perStroke) {
        const int stroke = index / perStroke;
        const int i = index % perStroke;
        const float z = stroke * SPACING;
        add(Vector3{x0 + i * SPACING, 0, z}, Vector3{x0 + (i + 1) * SPACING, 0, z}, (stroke + i) % 2 == 0);
    };
    for (int index = 0; index < std::min(count, PATCH); ++index) lay(index, 0, PATCH_PER_STROKE);
    const int far = count - PATCH;
    const int perFarStroke = std::max(1, (far + FAR_STROKES - 1) / FAR_STROKES);
    for (int index = 0; index < far; ++index) lay(index, FAR_OFFSET_X, perFarStroke);
}

Vector3 PatchMiddle() { return {PATCH_PER_STROKE * SPACING * 0.5f, 0.05f, PATCH_STROKES * SPACING * 0.5f}; }

// The joystick: a push that turns slowly, so the ball wanders over the patch; a ball that leaves
// it is put back in the middle.
Vector3 Push(int step) {
    const float angle = step * 0.02f;
    return Vector3{std::cos(angle), 0, std::sin(angle)} * 1.5f;
}

bool OffPatch(Vector3 position) {
    const Vector3 middle = PatchMiddle();
    return position.y < -0.05f || std::fabs(position.x - middle.x) > 0.13f || std::fabs(position.z - middle.z) > 0.18f;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double touchingShare = 0;  // of the measured steps, those after which the ball touched a piece
};

Figures Summarise(std::vector<double> micros, int touchingSteps) {
    const double share = static_cast<double>(touchingSteps) / static_cast<double>(micros.size());
    const SampleSpread spread = SampleSpread::Of(std::move(micros));
    return {spread.median, spread.p99, share};
}

template <class Work>
double Micros(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

class LayerWorld {
public:
    LayerWorld() : _engine(std::make_unique<Engine>()) {
        _module = &_engine->AddModule(std::make_unique<PhysicsModule>());
    }
    ~LayerWorld() { _engine.reset(); }

    SceneObject& AddPiece(Vector3 start, Vector3 end, bool isStatic) {
        SceneObject& piece = SceneObject::Create("Piece");
        Transform& transform = piece.GetTransform();
        transform.SetPosition((start + end) * 0.5f);
        transform.SetLocalScale({WIDTH, WIDTH, Vector3::Distance(start, end)});
        transform.LookAt(start);
        CapsuleCollider& capsule = piece.AddComponent<CapsuleCollider>();
        capsule.SetDirection(CapsuleAxis::Z);
        capsule.SetHeight(1);
        if (!isStatic) piece.AddComponent<RigidBody>().SetKinematic(true);
        return piece;
    }
    void AddBall() {
        SceneObject& ball = SceneObject::Create("Ball");
        ball.GetTransform().SetPosition(PatchMiddle());
        ball.AddComponent<SphereCollider>().SetRadius(BALL);
        _ball = &ball.AddComponent<RigidBody>();
    }
    void Step(int step) {
        if (OffPatch(_ball->Position())) {
            _ball->GetTransform().SetPosition(PatchMiddle());
            _ball->SetVelocity(Vector3::Zero());
        }
        _ball->AddForce(Push(step));
        _module->SimulatePhysicsStep(*_engine, STEP);
    }
    PhysicsModule& Module() { return *_module; }
    // Carries out deferred destruction, as the end of a frame does.
    void EndFrame() { _engine->RunFrame(); }

private:
    std::unique_ptr<Engine> _engine;
    PhysicsModule* _module = nullptr;
    RigidBody* _ball = nullptr;
};

Figures MeasureLayerSteps(int pieces) {
    LayerWorld world;
    LayField(pieces, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, isStatic); });
    world.AddBall();
    for (int i = 0; i < WARM_UP; ++i) world.Step(i);
    std::vector<double> micros;
    int touching = 0;
    for (int i = 0; i < MEASURED; ++i) {
        micros.push_back(Micros([&] { world.Step(WARM_UP + i); }));
        if (world.Module().TouchingPairCount() > 0) ++touching;
    }
    return Summarise(micros, touching);
}

Figures MeasureBareSteps(int pieces) {
    BareBulletWorld world;
    LayField(pieces, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, WIDTH, isStatic); });
    world.AddBall(PatchMiddle(), BALL);
    auto step = [&](int i) {
        if (OffPatch(world.BallPosition())) world.PlaceBall(PatchMiddle());
        world.PushBall(Push(i));
        world.Step(STEP);
    };
    for (int i = 0; i < WARM_UP; ++i) step(i);
    std::vector<double> micros;
    int touching = 0;
    for (int i = 0; i < MEASURED; ++i) {
        micros.push_back(Micros([&] { step(WARM_UP + i); }));
        if (world.TouchingCount() > 0) ++touching;
    }
    return Summarise(micros, touching);
}

// Per piece: making the scene object and its components, and bringing it into the world.
void MeasureAddingAndRemoving(double& layerAdd, double& layerRemove, double& bareAdd, double& bareRemove) {
    {
        LayerWorld world;
        LayField(SIZES[1], [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, isStatic); });
        world.Module().SyncTransforms();
        std::vector<SceneObject*> added;
        const double adding = Micros([&] {
            for (int i = 0; i < ADDED; ++i) {
                added.push_back(&world.AddPiece({i * SPACING, 0.1f, -0.5f}, {(i + 1) * SPACING, 0.1f, -0.5f}, i % 2 == 0));
                world.Module().SyncTransforms();
            }
        });
        const double removing = Micros([&] {
            for (SceneObject* piece : added) {
                DestroyImmediate(*piece);
                world.Module().SyncTransforms();
            }
        });
        world.EndFrame();
        layerAdd = adding / ADDED;
        layerRemove = removing / ADDED;
    }
    BareBulletWorld world;
    LayField(SIZES[1], [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, WIDTH, isStatic); });
    bareAdd = Micros([&] {
                  for (int i = 0; i < ADDED; ++i) {
                      world.AddPiece({i * SPACING, 0.1f, -0.5f}, {(i + 1) * SPACING, 0.1f, -0.5f}, WIDTH, i % 2 == 0);
                  }
              }) / ADDED;
    bareRemove = Micros([&] {
                     for (int i = 0; i < ADDED; ++i) world.RemoveLastPiece();
                 }) / ADDED;
}

}  // namespace
}  // namespace ballpoint

int main(int argc, char** argv) {
    using namespace ballpoint;
    // `layer N` or `bare N` runs only that world's steps, for a profiler.
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "layer" || only == "bare") {
        const int pieces = argc > 2 ? std::stoi(argv[2]) : SIZES[2];
        const Figures figures = only == "layer" ? MeasureLayerSteps(pieces) : MeasureBareSteps(pieces);
        std::printf("%s, %d pieces: median %.1f us, p99 %.1f us\n", only.c_str(), pieces, figures.median, figures.p99);
        return 0;
    }
    std::printf("physics step: resting capsule pieces (half static, half kinematic), one ball rolling on %d of them\n",
                PATCH);
    std::printf("  %d steps of %.4f s after %d to settle; the same ball in both worlds\n", MEASURED, STEP, WARM_UP);
    std::printf("  %8s  %-22s %-22s %-14s %s\n", "pieces", "layer median / p99", "bare median / p99", "layer / bare",
                "ball on pieces (layer, bare)");
    Figures first;
    Figures last;
    for (const int pieces : SIZES) {
        const Figures layer = MeasureLayerSteps(pieces);
        const Figures bare = MeasureBareSteps(pieces);
        if (pieces == SIZES[0]) first = layer;
        last = layer;
        std::printf("  %8d  %7.1f / %7.1f us   %7.1f / %7.1f us   %5.2f / %5.2f   %3.0f %%, %3.0f %%\n", pieces,
                    layer.median, layer.p99, bare.median, bare.p99, layer.median / bare.median, layer.p99 / bare.p99,
                    layer.touchingShare * 100, bare.touchingShare * 100);
    }
    std::printf("  layer step at %d pieces / at %d: median %.2f (goal at most 1.2)\n", SIZES[2], SIZES[0],
                last.median / first.median);
    std::printf("  layer / bare at %d pieces: goal at most 1.2 (above)\n", SIZES[2]);
    double layerAdd = 0, layerRemove = 0, bareAdd = 0, bareRemove = 0;
    MeasureAddingAndRemoving(layerAdd, layerRemove, bareAdd, bareRemove);
    std::printf("adding and removing a piece (%d of each, into a world of %d)\n", ADDED, SIZES[1]);
    std::printf("  %-28s add %8.2f us   remove %8.2f us\n", "with the layer (object too)", layerAdd, layerRemove);
    std::printf("  %-28s add %8.2f us   remove %8.2f us\n", "bare Bullet", bareAdd, bareRemove);
    return 0;
}
