/*
 * Mixes sounds into one mono buffer whose length is fixed at construction. The Add methods sum
 * onto what is already there, so layers may overlap and go past 1 until Normalise scales the
 * finished mix. Noise advances a state kept in the object, so the order of the calls that draw
 * from it affects the result.
 */
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>

namespace ballpoint {

namespace {

constexpr float TAU = 6.28318530718f;

}  // namespace

// A negative length gives an empty buffer; 24 s gives 1,058,400 samples.
Synth::Synth(float seconds) : _samples(static_cast<std::size_t>(std::max(seconds, 0.0f) * RATE), 0.0f) {}

float Synth::Noise() {
    // xorshift32: tiny, portable, the same everywhere.
    _state ^= _state << 13;
    // The state must never be 0, since the shifts would then return 0 for good.
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void Synth::AddTone(float frequency, float start, float amplitude, float attack, float decay) {
    const auto first = static_cast<std::size_t>(std::max(start, 0.0f) * RATE);
    for (std::size_t i = first; i < _samples.size(); ++i) {
        const float t = TimeOf(i - first);
        const float envelope = (attack > 0 ? std::min(t / attack, 1.0f) : 1.0f) * std::exp(-t / decay);
        // The envelope is also 0 at the very start of the attack, so without the t > attack test
        // the tone would end at its first sample. After the attack it ends about 9.2 decay times
        // in.
        if (envelope < 1e-4f && t > attack) break;
        _samples[i] += amplitude * envelope * std::sin(TAU * frequency * t);
    }
}

void Synth::AddNoiseBurst(float start, float amplitude, float decay, float smoothing) {
    const auto first = static_cast<std::size_t>(std::max(start, 0.0f) * RATE);
    float filtered = 0.0f;
    for (std::size_t i = first; i < _samples.size(); ++i) {
        const float t = TimeOf(i - first);
        const float envelope = std::exp(-t / decay);
        if (envelope < 1e-4f) break;
        filtered += smoothing * (Noise() - filtered);
        _samples[i] += amplitude * envelope * filtered;
    }
}

void Synth::AddLoopingPartial(int cycles, float amplitude, int swells, float phase) {
    const auto count = static_cast<float>(_samples.size());
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        // Runs from 0 to just under 1: the sample that would follow the last one is the first one
        // again.
        const float position = static_cast<float>(i) / count;
        const float swell = 0.5f - 0.5f * std::cos(TAU * static_cast<float>(swells) * position + phase);
        _samples[i] += amplitude * swell * std::sin(TAU * static_cast<float>(cycles) * position + phase * 3.0f);
    }
}

void Synth::Normalise(float peak) {
    float loudest = 0.0f;
    for (float sample : _samples) loudest = std::max(loudest, std::abs(sample));
    // A silent or empty buffer is left alone, as scaling it would divide by zero.
    if (loudest <= 0.0f) return;
    for (float& sample : _samples) sample *= peak / loudest;
}

}  // namespace ballpoint
