/*
 * Pins down how a source plays over time: when it starts, how its clock advances, wraps, pauses
 * and rewinds, and when it reports its end. Each test steps a world with fixed 0.1 s frames and a
 * null audio backend, so expected times follow from counting frames and no sound device is needed.
 * The last tests cover sources destroyed while they play, including from inside a finish handler.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

struct OneShotRow {
    const char* name;
    float clipSeconds;
    float pitch;
    bool loop;
    int framesStillPlaying;  // 0.1 s frames after which it still plays
    bool playingAfterNext;
};

class OneShotTest : public ::testing::TestWithParam<OneShotRow> {};

// A clip lasts its length divided by the pitch. At pitch 2 the 0.5 s clip takes 0.25 s, so it
// still plays after two frames and ends in the third; at pitch 0.5 it takes 1 s and ends in the
// tenth.
TEST_P(OneShotTest, PlaysForItsLengthOverPitch) {
    const OneShotRow& row = GetParam();
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(row.clipSeconds));
    source.pitch = row.pitch;
    source.loop = row.loop;
    int finished = 0;
    Subscription subscription = source.Finished().Subscribe([&finished]() { ++finished; });
    source.Play();

    world.Step(row.framesStillPlaying);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(finished, 0);
    world.Step();
    EXPECT_EQ(source.IsPlaying(), row.playingAfterNext);
    // A loop passes its clip's end in this frame too, but wrapping must not count as finishing.
    EXPECT_EQ(finished, row.playingAfterNext ? 0 : 1);
    if (!row.playingAfterNext) {
        EXPECT_EQ(source.Time(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, OneShotTest,
                         ::testing::Values(OneShotRow{"HalfSecond", 0.5f, 1.0f, false, 4, false},
                                           OneShotRow{"DoublePitchHalvesIt", 0.5f, 2.0f, false, 2, false},
                                           OneShotRow{"HalfPitchDoublesIt", 0.5f, 0.5f, false, 9, false},
                                           OneShotRow{"LoopKeepsPlaying", 0.5f, 1.0f, true, 4, true}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(AudioSourceTest, PlaybackTimeRunsOnRealTime) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(2.0f));
    source.Play();
    // With game time stopped, three frames must still move playback by 0.3 s. The scale is global,
    // so it is put back at the end for the tests that follow.
    Time::SetTimeScale(0.0f);
    world.Step(3);
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST(AudioSourceTest, LoopWrapsTheTime) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(0.25f));
    source.loop = true;
    source.Play();
    world.Step(3);
    // Three frames make 0.3 s, and 0.3 - 0.25 leaves 0.05 s into the second pass.
    EXPECT_NEAR(source.Time(), 0.05f, 1e-3f);
}

TEST(AudioSourceTest, PlayNeedsAClipAndAnActiveEnabledSource) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip";

    source.SetClip(ConstantClip(1.0f));
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "disabled";

    // Enabled again first, so that the inactive object is the only reason left for Play to be
    // refused.
    source.SetEnabled(true);
    source.Owner().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "inactive";
}

TEST(AudioSourceTest, StoppingMeansRewinding) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(1.0f));
    source.Play();
    world.Step(2);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops";
    EXPECT_EQ(source.Time(), 0.0f);

    source.SetEnabled(true);
    source.Play();
    world.Step(2);
    // The new clip has the same length as the old one; setting it is enough to stop playback.
    source.SetClip(ConstantClip(1.0f));
    EXPECT_FALSE(source.IsPlaying()) << "a new clip stops the old one";
}

TEST(AudioSourceTest, PauseHoldsTheTimeAndPlayRestarts) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(1.0f));
    source.Play();
    world.Step(2);
    source.Pause();
    world.Step(3);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
    // A paused source still counts as playing, so IsPlaying alone cannot tell whether its time is
    // moving.
    EXPECT_TRUE(source.IsPlaying());
    source.UnPause();
    world.Step();
    // Playback goes on from 0.2 s; the three paused frames are not caught up.
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);

    source.Play();
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    TestWorld world;
    AddNullAudio(world);
    SceneObject& object = world.Spawn("Speaker");
    // The object stays inactive until the clip and the flag are set, because activation is what
    // triggers the start. On an active object the component would be enabled before it had either.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(ConstantClip(1.0f));
    source.playOnAwake = true;
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioSourceTest, SetTimeWhileStoppedIsWherePlayBegins) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(1.0f));
    // The position set while stopped survives Play, so three frames lead from 0.6 s to 0.9 s.
    source.SetTime(0.6f);
    source.Play();
    world.Step(3);
    EXPECT_NEAR(source.Time(), 0.9f, 1e-4f);
    source.SetTime(5.0f);
    EXPECT_NEAR(source.Time(), 1.0f, 1e-6f) << "clamped to the clip";
}

TEST(AudioSourceTest, DestroyedSourceLeavesTheMix) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(1.0f));
    source.Play();
    // The handle is taken while the source lives and must turn false after its destruction; the
    // plain reference may not be used from then on.
    Ref<AudioSource> handle(source);
    world.Step();
    ASSERT_EQ(Engine::FindModule<AudioModule>()->LastVoices().size(), 1u);

    Destroy(source.Owner());
    world.Step();
    EXPECT_FALSE(handle);
    world.Step();
    EXPECT_TRUE(Engine::FindModule<AudioModule>()->LastVoices().empty());
    EXPECT_TRUE(AudioWorld::Current().Sources().empty());
}

TEST(AudioSourceTest, FinishedHandlerMayDestroyTheSource) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(0.1f));
    AudioSource& other = world.SpawnWith<AudioSource>("Other");
    other.SetClip(ConstantClip(0.1f));
    // Both clips are 0.1 s long and start together, so they end in the same frame. The handler
    // therefore removes another source while that frame's endings are being handled, and the
    // update must not touch it afterwards. Only the first source is read at the end, since the
    // other reference is dangling by then.
    Subscription subscription = source.Finished().Subscribe([&other]() { DestroyImmediate(other.Owner()); });
    source.Play();
    other.Play();
    world.Step(2);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace ballpoint
