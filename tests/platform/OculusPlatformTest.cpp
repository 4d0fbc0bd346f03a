/*
 * Checks how the platform component starts up, which requests it makes, how it logs, and how one
 * instance survives a scene change. Tests spawn it through SpawnPlatform, then compare its static
 * state with the request counts, pending answers and log lines of the test world. Answers take one
 * second here, which leaves a window in which the platform already counts as initialised while its
 * user id is still empty. Static run state outlives a world, so it is reset around each test.
 */
#include "platform/OculusPlatform.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

class OculusPlatformTest : public ::testing::Test {
protected:
    OculusPlatformTest() { OculusPlatform::ResetRunState(); }
    ~OculusPlatformTest() override { OculusPlatform::ResetRunState(); }

    // Starts from the no-delay options and changes only the answer time, so requests stay
    // observable as pending until a full second of stepping has passed.
    static ServicesOptions Delayed() {
        ServicesOptions options = ServicesWorld::NoDelay();
        options.answerDelay = 1.0;
        return options;
    }

    // The id the services give the logged-in user, asked for directly.
    std::string LocalUserId() {
        std::string id;
        module.GetLoggedInUser([&id](const ServicesAnswer<ServicesUser>& answer) {
            if (!answer.IsError()) id = std::to_string(answer.Value().id);
        });
        // Steps a whole answer delay, because the callback holds a reference to the local id. The
        // caller's world is therefore one second further on afterwards, and a failed request gives
        // an empty string.
        world.StepSeconds(1.0);
        return id;
    }

    ServicesWorld services{Delayed()};
    ServicesModule& module = services.Services();
    TestWorld& world = services.World();
};

TEST_F(OculusPlatformTest, IsInitializedInTheFrameOfCreationWhileTheServicesStillStart) {
    const std::int64_t frame = world.Frame();
    EXPECT_FALSE(OculusPlatform::Initialized());
    OculusPlatform& platform = SpawnPlatform();
    EXPECT_TRUE(OculusPlatform::Initialized());
    EXPECT_EQ(world.Frame(), frame);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::Initialize), 1);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::GetLoggedInUser), 1);
    // Both requests are outstanding together: the user request is made without waiting for the
    // initialisation to be answered.
    EXPECT_EQ(module.PendingAnswerCount(), 2u);
    EXPECT_EQ(OculusPlatform::Instance(), &platform);

    // 0.9 s is just short of the 1.0 s delay, so the id must still be empty; the next 0.1 s
    // completes it.
    world.StepSeconds(0.9);
    EXPECT_EQ(OculusPlatform::userID, "");
    world.StepSeconds(0.1);
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
    EXPECT_FALSE(OculusPlatform::userID.empty());
    EXPECT_EQ(OculusPlatform::userID, LocalUserId());
    EXPECT_TRUE(OculusPlatform::userFriends.empty());
    EXPECT_TRUE(OculusPlatform::Initialized());
}

TEST_F(OculusPlatformTest, TakesTheIdentifierConfiguredForMobileBuilds) {
    OculusPlatform& platform = SpawnPlatform();
    EXPECT_EQ(platform.appID, TEST_APPLICATION_ID);
    // The services accepted it: the user request after it succeeded.
    world.StepSeconds(1.0);
    EXPECT_FALSE(OculusPlatform::userID.empty());
}

TEST_F(OculusPlatformTest, StandaloneModeMakesNoInitialisationRequestButStillAsksForTheUser) {
    // debugMode keeps its default of true, as only the named field is overridden.
    SpawnPlatform({.standaloneMode = true});
    EXPECT_TRUE(OculusPlatform::Initialized());
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::Initialize), 0);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::GetLoggedInUser), 1);
    world.StepSeconds(1.0);
    // Nothing else started the services here, so the user request failed and the id stays unknown.
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
    EXPECT_EQ(OculusPlatform::userID, "");
}

TEST_F(OculusPlatformTest, DebugModeSwitchesTheClientsLogOn) {
    SpawnPlatform({.debugMode = false});
    EXPECT_FALSE(module.IsLogging());
    world.StepSeconds(1.0);
    // The second of stepping covers both start-up answers, so an empty log means that neither was
    // written, not that none had come yet.
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST_F(OculusPlatformTest, DebugModeOnLogsTheAnswers) {
    SpawnPlatform();
    EXPECT_TRUE(module.IsLogging());
    world.StepSeconds(1.0);
    // Request numbers follow the order of asking: initialisation first, then the user.
    EXPECT_EQ(world.Log().Count("Platform services: Initialize \"1234\" (request 1): done"), 1);
    EXPECT_EQ(world.Log().Count("Platform services: GetLoggedInUser (request 2): done"), 1);
}

TEST_F(OculusPlatformTest, ASecondCopyInTheNextSceneIsDestroyedAndTheFirstKeepsItsReferences) {
    SceneManager& scenes = world.GetEngine().Scenes();
    scenes.SetBuildList({"Boot", "Menu"});
    OculusPlatform* first = nullptr;
    // The builder runs inside LoadNow and stores the pointer through its reference capture, hence
    // the null check straight after the load.
    scenes.RegisterBuilder("Boot", [&first](Scene&) { first = &SpawnPlatform({}, "first"); });
    scenes.RegisterBuilder("Menu", [](Scene&) { SpawnPlatform({}, "second"); });
    ASSERT_TRUE(scenes.LoadNow("Boot"));
    ASSERT_NE(first, nullptr);
    // These references are taken before the scene change so that the survivor can be compared with
    // the original object and its original wrappers, not merely with some platform that exists
    // afterwards.
    const Ref<OculusPlatform> kept = first;
    const Ref<OculusAchievements> achievements = first->achievements;
    const Ref<OculusLeaderboards> leaderboards = first->leaderboards;

    scenes.Load("Menu");
    // The scene is requested with Load, not LoadNow, so frames must run before the new scene and
    // the removal of its extra platform can be checked.
    world.Step(2);
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    ASSERT_TRUE(kept);
    EXPECT_EQ(OculusPlatform::Instance(), kept.Get());
    // Looks for the object by name, which shows that the whole second holder went and not just its
    // component.
    EXPECT_EQ(SceneObject::Find("second"), nullptr);
    EXPECT_EQ(FindAll<OculusPlatform>().size(), 1u);
    EXPECT_TRUE(kept->achievements);
    EXPECT_EQ(kept->achievements, achievements);
    EXPECT_EQ(kept->leaderboards, leaderboards);
    // Only the first initialised.
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::Initialize), 1);
}

TEST_F(OculusPlatformTest, InstanceFindsOneInTheLoadedScenesAndCreatesNone) {
    // Asked with an empty world first: the null answer and the count of zero together show that
    // the lookup does not spawn a platform as a side effect.
    EXPECT_EQ(OculusPlatform::Instance(), nullptr);
    EXPECT_EQ(FindAll<OculusPlatform>().size(), 0u);
    OculusPlatform& platform = SpawnPlatform();
    OculusPlatform::ResetRunState();  // forget the stored instance, keep the object
    EXPECT_EQ(OculusPlatform::Instance(), &platform);
}

// Uses a plain TestWorld without the services fixture, so the run state has to be reset by hand at
// both ends. The wrapper calls must neither fail nor log, although debugMode is on by default.
TEST(OculusPlatform, WithoutServicesItStillCountsAsInitialised) {
    OculusPlatform::ResetRunState();
    TestWorld world;
    OculusPlatform& platform = SpawnPlatform();
    EXPECT_TRUE(OculusPlatform::Initialized());
    EXPECT_EQ(platform.appID, "");
    platform.achievements->UnlockAchievement("Level1");
    platform.achievements->IncrementAchievement("Steps", 1);
    platform.leaderboards->SubmitScore("Level1", 5);
    world.Step(3);
    EXPECT_TRUE(world.Log().Lines().empty());
    OculusPlatform::ResetRunState();
}

}  // namespace
}  // namespace ballpoint
