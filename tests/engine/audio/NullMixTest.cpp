/*
 * Checks the samples that the null backend mixes, with constant clips so that a single sample
 * shows the whole gain. The table test plays one speaker for one world step and compares the peak
 * with the clip value times the volumes and the distance falloff. The sum tests cover overlapping
 * voices and the listener volume that a new module starts with. The last test calls Render
 * directly, without a world, to try extreme frame lengths.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

struct MixRow {
    const char* name;
    float listenerVolume;
    float sourceVolume;
    float spatialBlend;
    float distance;
    float expectedPeak;  // the clip's samples are 0.5
};

class NullMixTest : public ::testing::TestWithParam<MixRow> {};

TEST_P(NullMixTest, OutputIsScaledByTheHeardGain) {
    const MixRow& row = GetParam();
    TestWorld world;
    NullAudioBackend& backend = AddNullAudio(world);
    world.SpawnWith<AudioListener>("Head");
    AudioSource& source = world.SpawnWith<AudioSource>("Speaker");
    source.GetTransform().SetPosition({0, 0, row.distance});
    source.SetClip(ConstantClip(2.0f));
    source.volume = row.sourceVolume;
    source.spatialBlend = row.spatialBlend;
    // The listener volume is static, and a new world with its audio module puts it back to 1, so
    // it is set after AddNullAudio.
    AudioListener::SetVolume(row.listenerVolume);
    source.Play();
    world.Step();

    // One step covers a tenth of a second of sound, so the mix holds a tenth of MIX_RATE samples.
    EXPECT_EQ(backend.LastMix().size(), static_cast<std::size_t>(NullAudioBackend::MIX_RATE / 10));
    EXPECT_NEAR(backend.LastPeak(), row.expectedPeak, 1e-5f);
}

// Each peak is 0.5 times both volumes times the falloff. At distance 4 a fully spatial sound keeps
// a quarter: 0.5 * 0.25 = 0.125. HalfSpatial lies midway between the flat gain 1 and 0.25, which
// is 0.625, so it peaks at 0.3125.
INSTANTIATE_TEST_SUITE_P(
    Gains, NullMixTest,
    ::testing::Values(MixRow{"FullListener", 1.0f, 1.0f, 0.0f, 0.0f, 0.5f},
                      MixRow{"HalfListener", 0.5f, 1.0f, 0.0f, 0.0f, 0.25f},
                      MixRow{"MutedListener", 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                      MixRow{"SourceAndListenerMultiply", 0.5f, 0.5f, 0.0f, 0.0f, 0.125f},
                      MixRow{"FlatSoundIgnoresDistance", 1.0f, 1.0f, 0.0f, 4.0f, 0.5f},
                      MixRow{"SpatialSoundFallsOff", 1.0f, 1.0f, 1.0f, 4.0f, 0.125f},
                      MixRow{"HalfSpatial", 1.0f, 1.0f, 0.5f, 4.0f, 0.3125f},
                      MixRow{"WithinMinDistanceIsFull", 1.0f, 1.0f, 1.0f, 0.5f, 0.5f}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(NullMixSumTest, VoicesAddUpAndStopAtTheClipEnd) {
    TestWorld world;
    NullAudioBackend& backend = AddNullAudio(world);
    AudioSource& first = world.SpawnWith<AudioSource>("First");
    first.SetClip(ConstantClip(0.05f, 0.25f));
    AudioSource& second = world.SpawnWith<AudioSource>("Second");
    second.SetClip(ConstantClip(1.0f, 0.25f));
    first.Play();
    second.Play();
    world.Step();

    // The step mixes 0.1 s but the first clip lasts 0.05 s, so it ends halfway through the block:
    // the front sample is 0.25 + 0.25 and the back one is the second clip alone.
    const auto& mix = backend.LastMix();
    ASSERT_EQ(mix.size(), 4800u);
    EXPECT_NEAR(mix.front(), 0.5f, 1e-6f) << "both clips";
    EXPECT_NEAR(mix.back(), 0.25f, 1e-6f) << "the short clip has ended";
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}

TEST(NullMixSumTest, ModuleStartsAtFullListenerVolume) {
    // The low volume is set before the world exists, to show that it does not carry over into the
    // new module.
    AudioListener::SetVolume(0.2f);
    TestWorld world;
    AddNullAudio(world);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f) << "clamped";
}

// However long a frame claims to be, one block is mixed at most, and nothing non-finite gets in.
TEST(NullMixLengthTest, AFrameMixesAtMostOneBlock) {
    NullAudioBackend backend;
    const std::size_t block = static_cast<std::size_t>(NullAudioBackend::MAX_BLOCK_SECONDS * NullAudioBackend::MIX_RATE);
    const float lengths[] = {1e7f, 1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                             -1.0f};
    // Huge and infinite lengths are cut to one block, while NaN and negative lengths mix nothing.
    const std::size_t expected[] = {block, block, block, 0, 0};
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        backend.Render({}, AudioListenerState{}, lengths[i]);
        EXPECT_EQ(backend.LastMix().size(), expected[i]) << lengths[i];
    }
    // An ordinary length afterwards still gives its full size, so the odd ones left nothing behind
    // in the backend.
    backend.Render({}, AudioListenerState{}, 0.1f);
    EXPECT_EQ(backend.LastMix().size(), static_cast<std::size_t>(NullAudioBackend::MIX_RATE / 10));
}

}  // namespace
}  // namespace ballpoint
