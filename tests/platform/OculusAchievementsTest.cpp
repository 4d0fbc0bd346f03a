/*
 * Drives the achievements component through a real services world and reads the results back by
 * asking the services module directly, not the component. Calls on the component only issue
 * requests; the world must be stepped before their effect can be read. Platform run state is
 * shared between tests, so the fixture resets it on both sides of each one.
 */
#include "platform/OculusAchievements.h"

#include <gtest/gtest.h>

#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

class OculusAchievementsTest : public ::testing::Test {
protected:
    OculusAchievementsTest() { OculusPlatform::ResetRunState(); }
    ~OculusAchievementsTest() override { OculusPlatform::ResetRunState(); }

    // The local user's achievements, asked for directly.
    std::vector<AchievementState> States() {
        // The callback writes to this local by reference, so the answer has to arrive within the
        // single step below, before the function returns. An error answer fails the test and
        // leaves the list empty.
        std::vector<AchievementState> states;
        module.GetAchievements([&states](const ServicesAnswer<std::vector<AchievementState>>& answer) {
            ASSERT_FALSE(answer.IsError()) << answer.GetError().message;
            states = answer.Value();
        });
        world.Step();
        return states;
    }
    // The result points into the given vector. Passing a temporary works within one expression,
    // but keeping the reference needs a named vector, and a missing name throws.
    static const AchievementState& Named(const std::vector<AchievementState>& states, const std::string& name) {
        for (const AchievementState& state : states) {
            if (state.definition.name == name) return state;
        }
        throw std::runtime_error("no achievement " + name);
    }

    ServicesWorld services;
    ServicesModule& module = services.Services();
    TestWorld& world = services.World();
};

// The early call is dropped, not queued: after the second call the count is 3, not 6. Adding 7
// then makes 10, which unlocks it.
TEST_F(OculusAchievementsTest, IncrementCountsOnlyOnceThePlatformIsInitialized) {
    auto& early = world.SpawnWith<OculusAchievements>("early");
    early.IncrementAchievement("Steps", 3);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::AddAchievementCount), 0);

    OculusPlatform& platform = SpawnPlatform();
    platform.achievements->IncrementAchievement("Steps", 3);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::AddAchievementCount), 1);
    world.Step();
    EXPECT_EQ(Named(States(), "Steps").count, 3);
    platform.achievements->IncrementAchievement("Steps", 7);
    world.Step();
    EXPECT_EQ(Named(States(), "Steps").count, 10);
    EXPECT_TRUE(Named(States(), "Steps").unlocked);
}

TEST_F(OculusAchievementsTest, UnlockUnlocksByName) {
    OculusPlatform& platform = SpawnPlatform();
    platform.achievements->UnlockAchievement("FreemodePaint");
    world.Step();
    const auto states = States();
    EXPECT_TRUE(Named(states, "FreemodePaint").unlocked);
    EXPECT_FALSE(Named(states, "Level1").unlocked);
}

// The error answer reaches only the client's own log; the game looks at nothing.
TEST_F(OculusAchievementsTest, AnUnknownNameIsAnErrorThatNothingLooksAt) {
    OculusPlatform& platform = SpawnPlatform();
    platform.achievements->UnlockAchievement("Level99");
    platform.achievements->IncrementAchievement("Level99", 1);
    world.Step();
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
    // The request numbers are part of the expected text: 3 and 4 mean two requests were numbered
    // before these, so a change in what start-up asks for changes these lines too.
    EXPECT_EQ(world.Log().Count("Platform services: UnlockAchievement \"Level99\" (request 3): error (unknown name): "
                                "no achievement is named \"Level99\""),
              1);
    EXPECT_EQ(world.Log().Count("Platform services: AddAchievementCount \"Level99\" 1 (request 4): error (unknown name): "
                                "no achievement is named \"Level99\""),
              1);
    for (const AchievementState& state : States()) EXPECT_FALSE(state.unlocked) << state.definition.name;
}

}  // namespace
}  // namespace ballpoint
