/*
 * Covers the shared VRUtils instance: playing a clip at a point through a temporary object,
 * choosing a pitch, writing debug lines to a panel and the log, and keeping to one instance. Tests
 * reach it through Instance(), which takes one already in the scene or creates it, so a TestWorld
 * has to exist first. Time scale and sounds volume are static state that some tests set directly,
 * and the results depend on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundElement.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/TextLabel.h"
#include "interaction/VRUtils.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

std::shared_ptr<AudioClip> SilentClip(float seconds) {
    constexpr int RATE = 1000;
    // At 1000 samples a second, 1.5 s becomes 1500 zeros; the cast drops any part of a
    // millisecond.
    return std::make_shared<AudioClip>("clip", std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.0f), 1,
                                       RATE);
}


TEST(SpatialClip, WithoutAClipNothingIsMade) {
    TestWorld world;
    EXPECT_EQ(VRUtils::Instance()->PlaySpatialClipAt(nullptr, Vector3::Zero(), 1), nullptr);
    // The null result alone would not show that no empty temporary object was left behind.
    EXPECT_EQ(SceneObject::Find(VRUtils::TEMP_AUDIO_NAME), nullptr);
}

TEST(SpatialClip, PlaysAtThePointAtTheGivenVolumeAndThenFollowsTheSoundsVolume) {
    TestWorld world;
    // Differs from the 0.8 passed below, so the test can tell which of the two the source starts
    // with.
    AudioManager::soundsVolume = 0.25f;
    AudioSource* source = VRUtils::Instance()->PlaySpatialClipAt(SilentClip(1.5f), {1, 2, 3}, 0.8f, 0.5f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Owner().Name(), VRUtils::TEMP_AUDIO_NAME);
    EXPECT_EQ(source->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->spatialize);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f) << "the given volume replaces the sounds volume at the start";
    EXPECT_NE(source->Owner().GetComponent<SoundElement>(), nullptr);

    // The setter takes a percentage, and 40 becomes 0.4. The new value replaces the 0.8 rather
    // than scaling it, which would give 0.32.
    world.SpawnWith<AudioManager>("AudioManager").SetSoundsVolume(40);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

class SpatialClipLifetime : public ::testing::TestWithParam<float> {};

// With a range of 0.5 the pitch may lie between 0.5 and 1.5, at which a 1.5 s clip sounds for 3 s
// down to 1 s. The object must still go at 1.5 s.
TEST_P(SpatialClipLifetime, TheObjectLivesTheClipsLengthWhateverThePitch) {
    TestWorld world;
    AudioSource* source = VRUtils::Instance()->PlaySpatialClipAt(SilentClip(1.5f), Vector3::Zero(), 1, 1, GetParam());
    ASSERT_NE(source, nullptr);
    // The Ref turns false once the object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> temp(&source->Owner());
    world.StepSeconds(1.4);
    EXPECT_TRUE(temp) << "pitch " << source->pitch;
    world.StepSeconds(0.1);
    EXPECT_FALSE(temp);
}

INSTANTIATE_TEST_SUITE_P(RandomizePitch, SpatialClipLifetime, ::testing::Values(0.0f, 0.1f, 0.5f));

TEST(SpatialClipPitch, FollowsTheTimeScaleWithARandomOffsetWithinTheRange) {
    TestWorld world;
    VRUtils* utils = VRUtils::Instance();
    Time::SetTimeScale(0);
    // A range of 0 takes the chance out, so the time scale comes back exactly.
    EXPECT_EQ(utils->getRandomizedPitch(0), 0.0f);
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(utils->getRandomizedPitch(0), 0.5f);
    Time::SetTimeScale(1);
    EXPECT_EQ(utils->getRandomizedPitch(0), 1.0f);

    // Both start outside the possible 0.9..1.1, so the first draw replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 200; ++i) {
        const float pitch = utils->getRandomizedPitch(0.1f);
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    // If the draws are spread evenly, a quarter of them fall below 0.95; missing that in 200 draws
    // has a chance of about 1 in 10^25.
    EXPECT_LT(lowest, 0.95f) << "the offset spreads over the range";
    EXPECT_GT(highest, 1.05f);
}

TEST(SpatialClipPitch, ATimeScaleOfZeroGivesPitchZero) {
    TestWorld world;
    Time::SetTimeScale(0);
    AudioSource* source = VRUtils::Instance()->PlaySpatialClipAt(SilentClip(1), Vector3::Zero(), 1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->pitch, 0.0f);
    // The time scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

// The holder's lines in order, oldest first.
std::vector<std::string> Lines(const Transform& holder) {
    std::vector<std::string> lines;
    for (int i = 0; i < holder.ChildCount(); ++i) {
        const TextLabel* label = holder.GetChild(i).Owner().GetComponent<TextLabel>();
        // A child without a label still yields an entry, so the list stays in step with the
        // children.
        lines.push_back(label ? label->Text() : "?");
    }
    return lines;
}

TEST(DebugLog, ElevenCallsLeaveTheTenNewestLines) {
    TestWorld world;
    VRUtils* utils = VRUtils::Instance();
    Transform& holder = world.Spawn("DebugPanel").GetTransform();
    utils->DebugTextHolder = &holder;
    for (int i = 1; i <= 11; ++i) utils->Log("line " + std::to_string(i));

    // Counted without stepping the world, so the surplus line has to leave the holder within the
    // Log call itself.
    ASSERT_EQ(holder.ChildCount(), 10);
    const std::vector<std::string> lines = Lines(holder);
    EXPECT_EQ(lines.front(), "line 2") << "the oldest went first";
    EXPECT_EQ(lines.back(), "line 11");
    EXPECT_EQ(world.Log().Count("line 1"), 1);
    EXPECT_TRUE(world.Log().Contains("line 11"));
}

TEST(DebugLog, ALineIsAWrappingUnclickableTextInTheDebugColour) {
    TestWorld world;
    VRUtils* utils = VRUtils::Instance();
    Transform& holder = world.Spawn("DebugPanel").GetTransform();
    // A shrunken holder shows that a line takes on its parent's scale: the line's own local scale
    // must stay 1 and not make up for the 0.01.
    holder.SetLocalScale({0.01f, 0.01f, 0.01f});
    utils->DebugTextHolder = &holder;
    utils->DebugTextColor = Color{1, 0, 0, 1};
    utils->MaxTextEntries = 2;
    utils->Log("hello");

    ASSERT_EQ(holder.ChildCount(), 1);
    SceneObject& line = holder.GetChild(0).Owner();
    EXPECT_EQ(line.Name(), VRUtils::DEBUG_TEXT_NAME);
    EXPECT_EQ(line.GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_EQ(line.GetTransform().LocalScale(), Vector3::One());
    const TextLabel* label = line.GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "hello");
    EXPECT_TRUE(label->wordWrapping);
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(label->fontSize, 32.0f);

    utils->Log("two");
    // The third line exceeds the limit of two, so "hello" is dropped.
    utils->Log("three");
    EXPECT_EQ(Lines(holder), (std::vector<std::string>{"two", "three"}));
}

TEST(DebugLog, WithoutAHolderOnlyTheLogHearsIt) {
    TestWorld world;
    VRUtils::Instance()->Log("only logged");
    EXPECT_TRUE(world.Log().Contains("only logged"));
    EXPECT_EQ(SceneObject::Find(VRUtils::DEBUG_TEXT_NAME), nullptr);
}

TEST(Instance, IsCreatedOnDemandAndASecondCopyLosesOnlyItsComponent) {
    TestWorld world;
    VRUtils* first = VRUtils::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "VRUtils");
    EXPECT_EQ(VRUtils::Instance(), first);

    SceneObject& other = world.Spawn("Other");
    Ref<VRUtils> second(&other.AddComponent<VRUtils>());
    // The surplus component is gone after a step. The object it was added to must survive, since
    // it may carry other things.
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(VRUtils::Instance(), first);
}

TEST(Instance, AnExistingOneInTheSceneIsTaken) {
    TestWorld world;
    VRUtils& placed = world.SpawnWith<VRUtils>("Utilities");
    // The object's name plays no part: an instance on "Utilities" is found just the same.
    EXPECT_EQ(VRUtils::Instance(), &placed);
}

}  // namespace
}  // namespace ballpoint
