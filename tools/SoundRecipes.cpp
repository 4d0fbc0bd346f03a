/*
 * Builds the game's sounds as sample buffers out of Synth's tones, noise and looping partials.
 * Each recipe layers its parts into a Synth of its own, normalises once at the end and moves the
 * buffer into the result. A new Synth starts its noise from the same state, so a recipe's output
 * does not depend on which recipes ran before it.
 */
#include "tools/SoundRecipes.h"

#include <cmath>

#include "tools/Synth.h"

namespace ballpoint {

namespace {

constexpr float AMBIENCE_SECONDS = 24.0f;

GeneratedSound Click(const char* name, float pitch, float seconds) {
    Synth synth(seconds);
    synth.AddNoiseBurst(0, 0.6f, 0.004f, 0.5f);
    synth.AddTone(pitch, 0, 0.8f, 0.0008f, 0.012f);
    synth.AddTone(pitch * 0.5f, 0.002f, 0.4f, 0.001f, 0.02f);
    synth.Normalise(0.8f);
    return {name, std::move(synth.Samples())};
}

GeneratedSound Finish() {
    Synth synth(2.2f);
    // A rising major arpeggio of soft bells, then the chord together.
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.12f * static_cast<float>(i);
        synth.AddTone(notes[i], start, 0.5f, 0.005f, 0.35f);
        // The overtone sits slightly above the octave, 1051.7 Hz over the first note's 523.25, and
        // dies away sooner than the note.
        synth.AddTone(notes[i] * 2.01f, start, 0.12f, 0.003f, 0.15f);
    }
    for (float note : notes) synth.AddTone(note, 0.55f, 0.3f, 0.02f, 0.6f);
    synth.Normalise(0.85f);
    return {"finish.wav", std::move(synth.Samples())};
}

// A slow pad on a root note: each partial completes whole cycles over the loop.
GeneratedSound Ambience(const char* name, float root, const std::vector<float>& chord, int seed) {
    Synth synth(AMBIENCE_SECONDS);
    const int swellsBase = 2 + seed % 2;
    int voice = 0;
    for (float ratio : chord) {
        // Rounding to whole cycles closes the loop and barely moves the pitch: 98 * 1.2599 * 24 =
        // 2963.3 becomes 2963, which is 123.46 Hz instead of 123.47.
        const int cycles = static_cast<int>(std::lround(root * ratio * AMBIENCE_SECONDS));
        synth.AddLoopingPartial(cycles, 0.30f, swellsBase + voice % 3, 0.7f * static_cast<float>(voice + seed));
        // The extra cycle keeps this just off the octave: for root 110 it makes 5281 cycles
        // against the 5280 of the 2.0 voice, one slow beat per loop.
        synth.AddLoopingPartial(cycles * 2 + 1, 0.06f, swellsBase + 1, 1.3f * static_cast<float>(voice));
        ++voice;
    }
    // Air: many quiet high partials at random whole cycle counts.
    for (int i = 0; i < 24; ++i) {
        const float noise = synth.Noise() * 0.5f + 0.5f;
        // Noise mapped to 0..1 picks a pitch from 900 to 3400 Hz, and the cast drops the fraction
        // so that the partial still closes.
        const int cycles = static_cast<int>(AMBIENCE_SECONDS * (900.0f + 2500.0f * noise));
        synth.AddLoopingPartial(cycles, 0.006f, 1 + i % 4, static_cast<float>(i + seed));
    }
    synth.Normalise(0.6f);
    return {name, std::move(synth.Samples())};
}

}  // namespace

std::vector<GeneratedSound> SoundRecipes::All() {
    std::vector<GeneratedSound> sounds;
    sounds.push_back(Click("button_click.wav", 1900.0f, 0.08f));
    sounds.push_back(Click("button_click_up.wav", 1300.0f, 0.06f));
    sounds.push_back(Finish());
    sounds.push_back(Ambience("ambience_menu.ogg", 110.0f, {1.0f, 1.5f, 2.0f, 2.5198f}, 1));
    sounds.push_back(Ambience("ambience_level_1.ogg", 98.0f, {1.0f, 1.2599f, 1.5f, 2.0f}, 2));
    sounds.push_back(Ambience("ambience_level_2.ogg", 87.31f, {1.0f, 1.3348f, 1.5f, 2.2449f}, 3));
    sounds.push_back(Ambience("ambience_level_3.ogg", 130.81f, {1.0f, 1.1892f, 1.4983f, 1.7818f}, 4));
    return sounds;
}

}  // namespace ballpoint
