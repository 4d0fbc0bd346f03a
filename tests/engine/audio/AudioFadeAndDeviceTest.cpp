/*
 * Covers the volume fade, which a tween drives on a source as the world steps, and playback
 * through a real sound device. The fade tests check that it ends exactly on its target and that it
 * stops without completing once its source is destroyed. The device test accepts a machine without
 * sound, provided that creating the module explains why.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceFade.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

TEST(FadeVolumeTest, ReachesTheTargetAfterItsSeconds) {
    TestWorld world;
    AddNullAudio(world);
    AudioSource& source = world.SpawnWith<AudioSource>("Music");
    source.volume = 0.0f;
    TweenHandle fade = FadeVolume(source, 0.3f, 3.0f);
    // Halfway through, only a value strictly between the ends is required, so the easing curve may
    // change. The next step brings the total to 3.1 s, just past the fade's 3 s.
    world.StepSeconds(1.5);
    EXPECT_GT(source.volume, 0.0f);
    EXPECT_LT(source.volume, 0.3f);
    world.StepSeconds(1.6);
    EXPECT_FLOAT_EQ(source.volume, 0.3f);
    EXPECT_TRUE(fade.IsComplete());
}

TEST(FadeVolumeTest, DiesWithTheSource) {
    TestWorld world;
    AudioSource& source = world.SpawnWith<AudioSource>("Music");
    bool completed = false;
    TweenHandle fade = FadeVolume(source, 0.0f, 1.0f).OnComplete([&completed]() { completed = true; });
    world.Step();
    Destroy(source.Owner());
    // Two seconds is twice the fade's length, so a fade that outlived its source would have
    // completed by now.
    world.StepSeconds(2.0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
}

TEST(AudioDeviceTest, OpenAlEitherPlaysOrSaysWhyNot) {
    TestWorld world;
    auto module = AudioModule::Create(AudioBackendKind::OpenAl);
    if (!module) {
        EXPECT_FALSE(module.ErrorMessage().empty());
        GTEST_SKIP() << "No sound device here: " << module.ErrorMessage();
    }
    world.GetEngine().AddModule(std::move(module).Value());
    world.SpawnWith<AudioListener>("Head");
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.SetClip(ConstantClip(0.2f, 0.0f));
    source.spatialBlend = 1.0f;
    source.Play();
    // Three frames of 0.1 s pass the end of the 0.2 s clip.
    world.Step(3);
    EXPECT_FALSE(source.IsPlaying()) << "the clip's length decides, whatever the device";
}

}  // namespace
}  // namespace ballpoint
