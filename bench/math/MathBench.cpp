// Costs of the math that runs per piece, per grabbed object and per transform each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace ballpoint {
namespace {

// The count of 64 must match the mask 63 used in the loops below: being a power of two, i & 63
// wraps 64 back to 0 without a division.
std::vector<Quaternion> SomeRotations() {
    std::vector<Quaternion> rotations;
    for (int i = 0; i < 64; ++i) rotations.push_back(Quaternion::Euler(i * 7.0f, i * 13.0f, i * 29.0f));
    return rotations;
}

void RotateVector(benchmark::State& state) {
    const std::vector<Quaternion> rotations = SomeRotations();
    Vector3 v{0.3f, 1.0f, -2.0f};
    size_t i = 0;
    for (auto _ : state) {
        // Each result is the next input, so the rotations run one after another. A rotation keeps
        // the length, so v neither grows nor vanishes.
        v = rotations[i++ & 63] * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(RotateVector);

void ComposeRotations(benchmark::State& state) {
    const std::vector<Quaternion> rotations = SomeRotations();
    Quaternion q = Quaternion::Identity();
    size_t i = 0;
    for (auto _ : state) {
        // Normalizing is part of the measured cost; without it rounding errors would build up in q
        // over a long run.
        q = (rotations[i++ & 63] * q).Normalized();
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(ComposeRotations);

void EulerRoundTrip(benchmark::State& state) {
    const std::vector<Quaternion> rotations = SomeRotations();
    size_t i = 0;
    for (auto _ : state) {
        const Vector3 angles = rotations[i++ & 63].EulerAngles();
        benchmark::DoNotOptimize(Quaternion::Euler(angles));
    }
}
BENCHMARK(EulerRoundTrip);

void SlerpStep(benchmark::State& state) {
    const std::vector<Quaternion> rotations = SomeRotations();
    size_t i = 0;
    for (auto _ : state) {
        // The index is needed twice, so it is advanced separately. Entry 63 is paired with entry
        // 0.
        benchmark::DoNotOptimize(Quaternion::Slerp(rotations[i & 63], rotations[(i + 1) & 63], 0.3f));
        ++i;
    }
}
BENCHMARK(SlerpStep);

void LookRotation(benchmark::State& state) {
    Vector3 forward{0.2f, -0.4f, 1.0f};
    for (auto _ : state) {
        // Changing the input as the loop runs keeps the call from being worked out once and
        // reused.
        forward.x += 1e-4f;
        benchmark::DoNotOptimize(Quaternion::LookRotation(forward));
    }
}
BENCHMARK(LookRotation);

void TrsAndInverse(benchmark::State& state) {
    const std::vector<Quaternion> rotations = SomeRotations();
    size_t i = 0;
    for (auto _ : state) {
        // The scales multiply to 1, so the matrix can be inverted.
        const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, rotations[i++ & 63], {1, 2, 0.5f});
        benchmark::DoNotOptimize(trs.Inverse());
    }
}
BENCHMARK(TrsAndInverse);

void ChainOfTransforms(benchmark::State& state) {
    // A scene object ten levels deep: local-to-world as the product of its parents.
    std::vector<Matrix4x4> locals;
    for (int level = 0; level < 10; ++level) {
        locals.push_back(Matrix4x4::TRS({0, 0.1f * level, 0}, Quaternion::Euler(0, level * 10.0f, 0),
                                        Vector3::One()));
    }
    for (auto _ : state) {
        Matrix4x4 world = Matrix4x4::Identity();
        // Parents stand on the left, so the deepest local transform acts on the point first. An
        // iteration costs ten matrix products and one point transform.
        for (const Matrix4x4& local : locals) world = world * local;
        benchmark::DoNotOptimize(world.MultiplyPoint3x4({1, 1, 1}));
    }
}
BENCHMARK(ChainOfTransforms);

}  // namespace
}  // namespace ballpoint

// This defines main, so it has to stay outside the namespaces.
BENCHMARK_MAIN();
