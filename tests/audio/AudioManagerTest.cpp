/*
 * Exercises AudioManager in a fresh world per test: the volumes it takes from the settings at
 * creation, the setters that clamp, apply and store them, and the ambience it picks and fades when
 * a scene load is announced. The music volume goes to the manager's own audio source, the sounds
 * volume to the sources that carry an enabled SoundElement. Both volumes are static and outlive a
 * test, so a test depends on SpawnManager to set them again from its own world's settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundElement.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/settings/SettingsStore.h"
#include "flow/GameState.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Silence is enough here, since the tests compare clips by identity and look at playback state,
// not at samples.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(8000, 0.0f), 1, 8000);
}

// The persistent manager on its own object with its ambience source, created in a fresh world.
AudioManager& SpawnManager(TestWorld& world) {
    SceneObject& object = world.Spawn("AudioManager");
    // The object stays inactive while it is put together, so the manager starts up at
    // SetActive(true) with its audio source and clips already in place.
    object.SetActive(false);
    object.AddComponent<AudioSource>();
    AudioManager& manager = object.AddComponent<AudioManager>();
    manager.menuAmbient = Clip("menu");
    manager.levelAmbients = {Clip("level a"), Clip("level b")};
    object.SetActive(true);
    return manager;
}

TEST(Volumes, AFreshInstallPlaysMusicAtPointTwoAndSoundsAtAQuarter) {
    TestWorld world;
    // 0.9 is neither default, so a value left in the statics cannot pass for one that was loaded.
    AudioManager::musicVolume = 0.9f;
    AudioManager::soundsVolume = 0.9f;
    AudioManager& manager = SpawnManager(world);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(AudioManager::soundsVolume, 0.25f);
    EXPECT_FLOAT_EQ(manager.audioSource->volume, 0.2f);
}

TEST(Volumes, StoredVolumesAreLoadedAtCreation) {
    TestWorld world;
    world.Settings().SetFloat(AudioManager::MUSIC_VOLUME, 0.1f);
    world.Settings().SetFloat(AudioManager::SOUNDS_VOLUME, 0.7f);
    AudioManager& manager = SpawnManager(world);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.1f);
    EXPECT_FLOAT_EQ(AudioManager::soundsVolume, 0.7f);
    EXPECT_FLOAT_EQ(manager.audioSource->volume, 0.1f);
}

// One percentage is given to both setters, but the two scales differ: music tops out at 0.3 and
// sounds at 1, so 50 percent means 0.15 and 0.5.
struct VolumeRow {
    const char* name;
    float percentage;
    float music;
    float sounds;
    // GoogleTest finds PrintTo by argument lookup and shows the row's name in its output; without
    // it the struct would be printed as raw bytes.
    friend void PrintTo(const VolumeRow& row, std::ostream* out) { *out << row.name; }
};

class VolumeSetters : public ::testing::TestWithParam<VolumeRow> {};

TEST_P(VolumeSetters, MapPercentagesClampedAndStoreThem) {
    const VolumeRow& row = GetParam();
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    manager.SetMusicVolume(row.percentage);
    manager.SetSoundsVolume(row.percentage);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, row.music);
    EXPECT_FLOAT_EQ(manager.audioSource->volume, row.music);
    EXPECT_FLOAT_EQ(world.Settings().GetFloat(AudioManager::MUSIC_VOLUME), row.music);
    EXPECT_FLOAT_EQ(AudioManager::soundsVolume, row.sounds);
    EXPECT_FLOAT_EQ(world.Settings().GetFloat(AudioManager::SOUNDS_VOLUME), row.sounds);
}

// The percentage is clamped to 0 to 100 before it is scaled; unclamped, 150 would give a music
// volume of 0.45. The row names become part of the test names, so they must be unique and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, VolumeSetters,
                         ::testing::Values(VolumeRow{"Full", 100, 0.3f, 1},
                                           VolumeRow{"Silent", 0, 0, 0},
                                           VolumeRow{"Half", 50, 0.15f, 0.5f},
                                           VolumeRow{"AboveIsClamped", 150, 0.3f, 1},
                                           VolumeRow{"BelowIsClamped", -20, 0, 0}),
                         [](const ::testing::TestParamInfo<VolumeRow>& row) { return std::string(row.param.name); });

TEST(SoundElement, EveryEnabledElementFollowsTheSoundsVolumeInTheSameFrame) {
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    SceneObject& first = world.Spawn("First");
    AudioSource& firstSource = first.AddComponent<AudioSource>();
    first.AddComponent<SoundElement>();
    SceneObject& second = world.Spawn("Second");
    AudioSource& secondSource = second.AddComponent<AudioSource>();
    second.AddComponent<SoundElement>();
    SceneObject& asleep = world.Spawn("Asleep");
    AudioSource& asleepSource = asleep.AddComponent<AudioSource>();
    SoundElement& asleepElement = asleep.AddComponent<SoundElement>();
    // The element was enabled for a moment when it was added and took over 0.25 then, which is the
    // value its source must still have after the change to 0.5.
    asleepElement.SetEnabled(false);
    EXPECT_FLOAT_EQ(firstSource.volume, 0.25f) << "set to the sounds volume when enabled";

    manager.SetSoundsVolume(50);
    EXPECT_FLOAT_EQ(firstSource.volume, 0.5f);
    EXPECT_FLOAT_EQ(secondSource.volume, 0.5f);
    EXPECT_FLOAT_EQ(asleepSource.volume, 0.25f) << "a disabled element does not follow";

    asleepElement.SetEnabled(true);
    EXPECT_FLOAT_EQ(asleepSource.volume, 0.5f) << "enabled after the change, it starts at the current volume";
}

TEST(Ambience, TheMenuGetsItsClipAndLevelsOneOfTheirsEachFadedInOverThreeSeconds) {
    TestWorld world;
    GameState& gameState = world.SpawnWith<GameState>("GameState");
    AudioManager& manager = SpawnManager(world);
    AudioSource& source = *manager.audioSource;

    // Brings the volume down to 0 first, so the fade-in below has a known starting point.
    manager.FadeOutMusic();
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(source.volume, 0.0f);

    gameState.OnSceneLoadedFinish(GameState::State::Menu);
    EXPECT_EQ(source.Clip(), manager.menuAmbient);
    EXPECT_TRUE(source.IsPlaying());
    // At 1.5 seconds the volume must be above 0.1, half of its target, but still short of 0.2. The
    // next step brings the total to 3.1 seconds, just past the end of the fade.
    world.StepSeconds(1.5);
    EXPECT_GT(source.volume, 0.2f * 0.5f) << "rising from where it stood";
    EXPECT_LT(source.volume, 0.2f);
    world.StepSeconds(1.6);
    EXPECT_FLOAT_EQ(source.volume, 0.2f);

    manager.FadeOutMusic();
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(source.volume, 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "playback goes on until the next load";

    // The level clip is picked at random, so either one is accepted, but currentLevelClip must
    // name the one on the source. No step runs between the call and the checks, so the clip is
    // already set and playing when OnSceneLoadedFinish returns.
    for (const GameState::State state : {GameState::State::Level, GameState::State::Freemode}) {
        gameState.OnSceneLoadedFinish(state);
        EXPECT_TRUE(source.Clip() == manager.levelAmbients[0] || source.Clip() == manager.levelAmbients[1]);
        EXPECT_EQ(manager.currentLevelClip, source.Clip());
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.Time(), 0.0f) << "from the start of the clip";
    }
}

// A fair pick between two clips gives about 50 of 100 with a standard deviation of 5. The bounds
// of 10 and 90 are eight deviations away, so a failure points to the choice and not to bad luck.
TEST(Ambience, EveryLevelClipIsChosenSometimes) {
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    int firstCount = 0;
    for (int i = 0; i < 100; ++i) {
        manager.SelectRandomLevelClip();
        if (manager.currentLevelClip == manager.levelAmbients[0]) ++firstCount;
    }
    EXPECT_GT(firstCount, 10);
    EXPECT_LT(firstCount, 90);
}

TEST(Instance, IsFoundAndKeptAcrossLoadsAndACopyDestroysItsObject) {
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_EQ(manager.Owner().GetScene(), &world.GetEngine().Scenes().KeptScene());

    SceneObject& copy = world.Spawn("AudioManager copy");
    copy.AddComponent<AudioManager>();
    // The Ref turns empty once the object is destroyed, which a plain reference could not show. It
    // is checked after a step, so the copy may live until the end of its frame.
    Ref<SceneObject> copyRef(&copy);
    world.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AudioManager::Instance(), &manager);
}

// The listener volume is static, so switching it back on last also leaves it at 1 for whatever
// runs next in the same process.
TEST(MasterSound, SwitchesTheListenerVolume) {
    TestWorld world;
    AudioManager& manager = SpawnManager(world);
    manager.DisableMasterSound();
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    manager.EnableMasterSound();
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

}  // namespace
}  // namespace ballpoint
