/*
 * Checks that a clip reports its size and mono mix correctly, survives being written to disk and
 * read back, and turns failures into messages that name the file. The round trips start from a
 * generated tone, save it in a temporary folder and compare the loaded copy with the one in
 * memory. A table of the game's own sounds then goes through the same loader, with length and
 * loudness limits, and with a check on the join for those that loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace ballpoint {
namespace {

// Creates the folder on every call, which does nothing if it exists, so callers can save at once.
// Equal names give the same path, so a later save meets the earlier file.
std::filesystem::path TempFile(const std::string& name) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "ballpoint_audio_test";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Makes one second of a 440 Hz sine at half amplitude: 22050 frames at 22050 Hz. Channels after
// the first carry the negated value, so a stereo frame averages to zero, which the mono mix test
// relies on. Samples are interleaved, frame by frame.
std::shared_ptr<AudioClip> Tone(int channels) {
    std::vector<float> samples;
    for (int i = 0; i < 22050; ++i) {
        const float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f);
        for (int c = 0; c < channels; ++c) samples.push_back(c == 0 ? value : -value);
    }
    return std::make_shared<AudioClip>("tone", std::move(samples), channels, 22050);
}

TEST(AudioClipTest, LengthFramesAndMonoMix) {
    const auto clip = Tone(2);
    EXPECT_EQ(clip->Frames(), 22050u);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    EXPECT_FLOAT_EQ(clip->MonoSample(100), 0.0f) << "opposite channels cancel";
    // Valid frames run from 0 to 22049, so 22050 is the first one outside; it must read as
    // silence.
    EXPECT_FLOAT_EQ(clip->MonoSample(22050), 0.0f) << "past the end";
}

TEST(AudioClipTest, WavRoundTripKeepsTheSamples) {
    const auto clip = Tone(1);
    const auto path = TempFile("tone.wav");
    ASSERT_TRUE(clip->Save(path).Ok());
    auto loaded = AudioClip::Load(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value()->Name(), "tone");
    EXPECT_EQ(loaded.Value()->SampleRate(), 22050);
    EXPECT_EQ(loaded.Value()->Channels(), 1);
    ASSERT_EQ(loaded.Value()->Frames(), clip->Frames());
    // A stride of 997 compares 23 frames, from 0 to 21934, spread over the tone. The tolerance of
    // 0.0000625 is about two steps of a 16-bit sample, so rounding passes but a shifted or
    // rescaled signal does not.
    for (std::size_t i = 0; i < clip->Frames(); i += 997) {
        EXPECT_NEAR(loaded.Value()->Samples()[i], clip->Samples()[i], 1.0f / 16000.0f) << "frame " << i;
    }
}

TEST(AudioClipTest, OggRoundTripKeepsLengthAndChannels) {
    const auto clip = Tone(2);
    const auto path = TempFile("tone.ogg");
    ASSERT_TRUE(clip->Save(path).Ok());
    auto loaded = AudioClip::Load(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value()->Channels(), 2);
    // Ogg compression is lossy, so samples are not compared, and the length may differ by 10 ms,
    // about 220 frames.
    EXPECT_NEAR(loaded.Value()->Length(), 1.0f, 0.01f);
}

TEST(AudioClipTest, FailuresNameTheFile) {
    auto missing = AudioClip::Load("/nonexistent/sound.wav");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorMessage().find("/nonexistent/sound.wav"), std::string::npos);

    // The clip itself is valid here, so the file extension alone makes the save fail.
    auto wrongKind = Tone(1)->Save(TempFile("tone.mp9"));
    ASSERT_FALSE(wrongKind.Ok());
    EXPECT_NE(wrongKind.ErrorMessage().find("tone.mp9"), std::string::npos);
}

struct ContentRow {
    const char* file;
    float minSeconds;
    float maxSeconds;
    bool loops;
};

class ContentSoundTest : public ::testing::TestWithParam<ContentRow> {};

TEST_P(ContentSoundTest, LoadsWithItsLengthAndLoopsWithoutASeam) {
    const ContentRow& row = GetParam();
    // Without the environment variable the sounds are looked up relative to the working directory,
    // so the test must then run from the source root.
    const char* root = std::getenv("BALLPOINT_SOURCE_DIR");
    const auto path = std::filesystem::path(root ? root : ".") / "content" / "sounds" / row.file;
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip.Ok()) << clip.ErrorMessage();
    EXPECT_GE(clip.Value()->Length(), row.minSeconds);
    EXPECT_LE(clip.Value()->Length(), row.maxSeconds);
    float peak = 0;
    for (float sample : clip.Value()->Samples()) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.1f) << "audible";
    EXPECT_LE(peak, 1.0f);
    if (row.loops) {
        // The jump from the last sample back to the first is no bigger than a step inside the sound.
        const auto& samples = clip.Value()->Samples();
        float largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        // With a largest inner step of 0.02, for example, the join may jump by up to 0.03; more
        // would be heard as a click on each repeat.
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep * 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(GameSounds, ContentSoundTest,
                         ::testing::Values(ContentRow{"button_click.wav", 0.03f, 0.2f, false},
                                           ContentRow{"button_click_up.wav", 0.03f, 0.2f, false},
                                           ContentRow{"finish.wav", 1.0f, 3.0f, false},
                                           ContentRow{"ambience_menu.ogg", 10.0f, 60.0f, true},
                                           ContentRow{"ambience_level_1.ogg", 10.0f, 60.0f, true},
                                           ContentRow{"ambience_level_2.ogg", 10.0f, 60.0f, true},
                                           ContentRow{"ambience_level_3.ogg", 10.0f, 60.0f, true}),
                         [](const auto& rowInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "finish.wav" becomes "finish_wav". The cast matters
                             // because std::isalnum is undefined for negative char values.
                             std::string name = rowInfo.param.file;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace ballpoint
