// Cost of a physics step in a world of resting drawn pieces with one ball rolling over them, of
// adding and removing a piece, and the same world in bare Bullet, so that the layer's overhead
// shows as a ratio. Prints its figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/physics/BareBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace ballpoint {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = 1.0f / 72.0f;
constexpr int PIECES = 3000;
constexpr int STROKES = 60;
constexpr float WIDTH = 0.02f;
constexpr float SPACING = 0.021f;
constexpr float BALL = 0.025f;
constexpr int WARM_UP = 200;
constexpr int MEASURED = 3000;
constexpr int ADDED = 1000;

// Strokes side by side, each a row of pieces end to end, alternately static and kinematic: a
// ridged field about 1 m by 1.3 m.
template <class AddPiece>
void LayField(int count, float offsetZ, AddPiece&& add) {
    const int perStroke = count / STROKES;
    for (int stroke = 0; stroke < STROKES; ++stroke) {
        const float z = offsetZ + stroke * SPACING;
        for (int i = 0; i < perStroke; ++i) {
            add(Vector3{i * SPACING, 0, z}, Vector3{(i + 1) * SPACING, 0, z}, (stroke + i) % 2 == 0);
        }
    }
}

Vector3 FieldMiddle() { return {PIECES / STROKES * SPACING * 0.5f, 0.05f, STROKES * SPACING * 0.5f}; }

// The joystick: a push that turns slowly, so the ball wanders over the field; a ball that leaves
// it is put back in the middle.
Vector3 Push(int step) {
    const float angle = step * 0.02f;
    return Vector3{std::cos(angle), 0, std::sin(angle)} * 6.0f;
}

bool OffField(Vector3 position) {
    const Vector3 middle = FieldMiddle();
    return position.y < -0.1f || std::fabs(position.x - middle.x) > 0.45f || std::fabs(position.z - middle.z) > 0.55f;
}

struct Figures {
    double median = 0;
    double p99 = 0;
};

Figures Summarise(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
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
        ball.GetTransform().SetPosition(FieldMiddle());
        ball.AddComponent<SphereCollider>().SetRadius(BALL);
        _ball = &ball.AddComponent<RigidBody>();
    }
    void Step(int step) {
        if (OffField(_ball->Position())) {
            _ball->GetTransform().SetPosition(FieldMiddle());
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

Figures MeasureLayerSteps(int pieces, std::size_t* touching) {
    LayerWorld world;
    LayField(pieces, 0, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, isStatic); });
    world.AddBall();
    for (int i = 0; i < WARM_UP; ++i) world.Step(i);
    std::vector<double> micros;
    for (int i = 0; i < MEASURED; ++i) micros.push_back(Micros([&] { world.Step(WARM_UP + i); }));
    if (touching) *touching = world.Module().TouchingPairCount();
    return Summarise(micros);
}

Figures MeasureBareSteps(int pieces) {
    BareBulletWorld world;
    LayField(pieces, 0, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, WIDTH, isStatic); });
    world.AddBall(FieldMiddle(), BALL);
    auto step = [&](int i) {
        if (OffField(world.BallPosition())) world.PlaceBall(FieldMiddle());
        world.PushBall(Push(i));
        world.Step(STEP);
    };
    for (int i = 0; i < WARM_UP; ++i) step(i);
    std::vector<double> micros;
    for (int i = 0; i < MEASURED; ++i) micros.push_back(Micros([&] { step(WARM_UP + i); }));
    return Summarise(micros);
}

// Per piece: making the scene object and its components, and bringing it into the world.
void MeasureAddingAndRemoving(double& layerAdd, double& layerRemove, double& bareAdd, double& bareRemove) {
    {
        LayerWorld world;
        LayField(PIECES, 0, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, isStatic); });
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
    LayField(PIECES, 0, [&](Vector3 a, Vector3 b, bool isStatic) { world.AddPiece(a, b, WIDTH, isStatic); });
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
    // `layer` or `bare` runs only that world's steps, for a profiler.
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "layer" || only == "bare") {
        const Figures figures = only == "layer" ? MeasureLayerSteps(PIECES, nullptr) : MeasureBareSteps(PIECES);
        std::printf("%s: median %.1f us, p99 %.1f us\n", only.c_str(), figures.median, figures.p99);
        return 0;
    }
    std::size_t touching = 0;
    const Figures layer = MeasureLayerSteps(PIECES, &touching);
    const Figures bare = MeasureBareSteps(PIECES);
    const Figures layerDouble = MeasureLayerSteps(PIECES * 2, nullptr);
    const Figures bareDouble = MeasureBareSteps(PIECES * 2);
    double layerAdd = 0, layerRemove = 0, bareAdd = 0, bareRemove = 0;
    MeasureAddingAndRemoving(layerAdd, layerRemove, bareAdd, bareRemove);

    std::printf("physics step: %d resting capsule pieces (half static, half kinematic), one ball rolling over them\n",
                PIECES);
    std::printf("  %d steps of %.4f s after %d to settle; %zu touching pairs at the end\n", MEASURED, STEP, WARM_UP,
                touching);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us\n", "with the layer", layer.median, layer.p99);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us\n", "bare Bullet, same settings", bare.median, bare.p99);
    std::printf("  %-28s median %8.2f      p99 %8.2f\n", "layer / bare", layer.median / bare.median, layer.p99 / bare.p99);
    std::printf("physics step with %d resting pieces\n", PIECES * 2);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us\n", "with the layer", layerDouble.median, layerDouble.p99);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us\n", "bare Bullet, same settings", bareDouble.median, bareDouble.p99);
    std::printf("adding and removing a piece (%d of each, into a world of %d)\n", ADDED, PIECES);
    std::printf("  %-28s add %8.2f us   remove %8.2f us\n", "with the layer (object too)", layerAdd, layerRemove);
    std::printf("  %-28s add %8.2f us   remove %8.2f us\n", "bare Bullet", bareAdd, bareRemove);
    return 0;
}
