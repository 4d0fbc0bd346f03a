/*
 * Checks how a slider ties together its knob's local x, a volume, a text label and the settings.
 * On activation the slider puts its knob at the remembered place, or at the place of the default
 * volume when there is none; from then on the knob leads, and a step after it has moved updates
 * the volume, the label and the stored values. The travel runs from x = -0.15 for 0 percent to x =
 * 0.15 for 100 percent. Each test spawns the AudioManager before the sliders.
 */
#include "audio/VolumeSlider.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SoundElement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// No ambience clips are given, because these tests look only at volumes.
AudioManager& SpawnManager(TestWorld& world) {
    SceneObject& object = world.Spawn("AudioManager");
    object.SetActive(false);
    object.AddComponent<AudioSource>();
    AudioManager& manager = object.AddComponent<AudioManager>();
    object.SetActive(true);
    return manager;
}

// Sets the label before the knob becomes active, then steps once, so position, text and volume are
// settled when the caller reads them. The text pointer is optional, for tests that do not look at
// the label.
template <class S>
S& SpawnSlider(TestWorld& world, TextLabel** text = nullptr) {
    SceneObject& knob = world.Spawn("Knob");
    knob.SetActive(false);
    // The y that is not 0 lets a test notice a restore that overwrites more than x.
    knob.GetTransform().SetLocalPosition({0, 0.02f, 0.01f});
    S& slider = knob.AddComponent<S>();
    TextLabel& label = world.Spawn("Value").AddComponent<TextLabel>();
    slider.valueText = &label;
    if (text) *text = &label;
    knob.SetActive(true);
    world.Step();
    return slider;
}

TEST(VolumeSliders, AFreshInstallPutsTheKnobsWhereTheDefaultVolumesAre) {
    TestWorld world;
    SpawnManager(world);
    TextLabel* musicText = nullptr;
    TextLabel* soundsText = nullptr;
    MusicSlider& music = SpawnSlider<MusicSlider>(world, &musicText);
    SoundsSlider& sounds = SpawnSlider<SoundsSlider>(world, &soundsText);
    // Music's default 0.2 out of 0.3 is two thirds of the travel: -0.15 + 0.3 * 2/3 = 0.05. Sounds
    // at a quarter give -0.15 + 0.3 * 0.25 = -0.075.
    EXPECT_FLOAT_EQ(music.GetTransform().LocalPosition().x, 0.05f);
    EXPECT_FLOAT_EQ(sounds.GetTransform().LocalPosition().x, -0.075f);
    EXPECT_EQ(music.GetTransform().LocalPosition().y, 0.02f) << "only x is restored";
    EXPECT_EQ(musicText->Text(), "67");
    EXPECT_EQ(soundsText->Text(), "25");
    // The percentage is rounded to a whole number before it becomes a volume: 66.7 turns into 67,
    // and 67 percent of 0.3 is 0.201, slightly above the default 0.2 that placed the knob.
    EXPECT_NEAR(AudioManager::musicVolume, 0.67f * 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(AudioManager::soundsVolume, 0.25f);
}

struct KnobRow {
    const char* name;
    bool music;
    float knobX;
    float volume;
    const char* text;
    friend void PrintTo(const KnobRow& row, std::ostream* out) { *out << row.name; }
};

class VolumeKnob : public ::testing::TestWithParam<KnobRow> {};

TEST_P(VolumeKnob, SetsTheVolumeAndRemembersBothTheVolumeAndTheKnob) {
    const KnobRow& row = GetParam();
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    SceneObject& element = world.Spawn("Speaker");
    AudioSource& speaker = element.AddComponent<AudioSource>();
    element.AddComponent<SoundElement>();
    TextLabel* text = nullptr;
    // Both branches are cast to the common base because the conditional operator needs one type
    // for the two sliders.
    Slider& slider = row.music ? static_cast<Slider&>(SpawnSlider<MusicSlider>(world, &text))
                               : static_cast<Slider&>(SpawnSlider<SoundsSlider>(world, &text));

    slider.GetTransform().SetLocalPosition({row.knobX, 0, 0});
    world.Step();
    EXPECT_EQ(text->Text(), std::string(row.text));
    const std::string volumeKey = row.music ? AudioManager::MUSIC_VOLUME : AudioManager::SOUNDS_VOLUME;
    const std::string knobKey(row.music ? MusicSlider::MUSIC_SLIDER_X : SoundsSlider::SOUND_SLIDER_X);
    // -1 is the answer for a missing key. No row expects it as a volume or a knob position, so a
    // value that was not stored fails.
    EXPECT_NEAR(Settings::GetFloat(volumeKey, -1), row.volume, 1e-6f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(knobKey, -1), row.knobX);
    if (row.music) {
        EXPECT_NEAR(manager.audioSource->volume, row.volume, 1e-6f);
    } else {
        EXPECT_NEAR(speaker.volume, row.volume, 1e-6f) << "every sound element in the same frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VolumeKnob,
                         ::testing::Values(KnobRow{"MusicFull", true, 0.15f, 0.3f, "100"},
                                           KnobRow{"MusicSilent", true, -0.15f, 0.0f, "0"},
                                           KnobRow{"SoundsHalf", false, 0.0f, 0.5f, "50"}),
                         [](const ::testing::TestParamInfo<KnobRow>& row) { return std::string(row.param.name); });

TEST(VolumeSliders, AStoredKnobComesBackAtItsPlace) {
    TestWorld world;
    SpawnManager(world);
    Settings::SetFloat(MusicSlider::MUSIC_SLIDER_X, -0.06f);
    MusicSlider& music = SpawnSlider<MusicSlider>(world);
    EXPECT_FLOAT_EQ(music.GetTransform().LocalPosition().x, -0.06f);
    // (-0.06 + 0.15) / 0.3 is 30 percent. The exact comparison holds because the percentage is
    // rounded to a whole number.
    EXPECT_EQ(music.SlidePercentage(), 30.0f);
}

}  // namespace
}  // namespace ballpoint
