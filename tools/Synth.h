#pragma once

#include <cstdint>
#include <vector>

namespace ballpoint {

// Building blocks for generated sounds: a mono buffer at a fixed rate, and a deterministic noise
// source (the same files come out on every machine).
class Synth {
public:
    static constexpr int RATE = 44100;

    explicit Synth(float seconds);

    std::vector<float>& Samples() { return _samples; }
    std::size_t Size() const { return _samples.size(); }
    static float TimeOf(std::size_t index) { return static_cast<float>(index) / RATE; }

    // Adds a sine from `start` seconds on, shaped by an attack and an exponential decay.
    void AddTone(float frequency, float start, float amplitude, float attack, float decay);
    // Adds white noise with an exponential decay, low-passed by a one-pole filter (0..1, 1 = none).
    void AddNoiseBurst(float start, float amplitude, float decay, float smoothing);
    // Adds a sine that repeats exactly `cycles` times over the whole buffer, so the buffer loops
    // without a seam; its loudness swells `swells` whole times.
    void AddLoopingPartial(int cycles, float amplitude, int swells, float phase);
    // Scales so the loudest sample is `peak`.
    void Normalise(float peak);

    // Uniform in -1..1 from a fixed sequence.
    float Noise();

private:
    std::vector<float> _samples;
    std::uint32_t _state = 0x2545F491u;
};

}  // namespace ballpoint
