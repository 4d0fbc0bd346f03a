/*
 * Drives ServicesModule frame by frame in a test world and checks when answers arrive, what they
 * say and what reaches the stored data. A request returns at once and its answer stays pending
 * until a world step finds its delay over, when the handler is called. Requests other than
 * Initialize need a successful Initialize first, so most tests begin with one. Received objects
 * record the deliveries, while the answer delay, the time scale and the failure mode are varied to
 * move or change them.
 */
#include "engine/services/ServicesModule.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "engine/services/ServicesDatabase.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/ServicesWorld.h"

namespace ballpoint {
namespace {

// Holds the last answer of one request and how many arrived.
template <class T>
struct Received {
    int count = 0;
    // Empty until the first answer, so tests look at the count before they read through it.
    std::optional<ServicesAnswer<T>> last;
    // The frame of the latest delivery, or -1 while there has been none.
    std::int64_t frame = -1;

    // The handler keeps a pointer to this object, so the object must stay in place until its
    // answers have come. Several requests may share one Received, and then count is their total.
    ServicesModule::AnswerHandler<T> Handler() {
        return [this](const ServicesAnswer<T>& answer) {
            ++count;
            last = answer;
            frame = Time::FrameCount();
        };
    }
};

class ServicesModuleTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of declaration, and the two
    // references below are taken from it.
    ServicesWorld services;
    ServicesModule& module = services.Services();
    TestWorld& world = services.World();
};

TEST_F(ServicesModuleTest, IsFoundOnTheRunningEngine) { EXPECT_EQ(Engine::FindModule<ServicesModule>(), &module); }

TEST_F(ServicesModuleTest, AnswersNeverArriveInsideTheCall) {
    Received<ServicesDone> initialized;
    module.Initialize(TEST_APPLICATION_ID, initialized.Handler());
    EXPECT_EQ(initialized.count, 0);
    EXPECT_EQ(module.PendingAnswerCount(), 1u);
    world.Step();
    EXPECT_EQ(initialized.count, 1);
    EXPECT_FALSE(initialized.last->IsError());
    EXPECT_EQ(module.PendingAnswerCount(), 0u);

    Received<ServicesUser> user;
    Received<bool> written;
    Received<LeaderboardPage> page;
    module.GetLoggedInUser(user.Handler());
    module.WriteLeaderboardEntry("Level1", 10, "", false, written.Handler());
    // "Nope" is not a known leaderboard. Even an answer that is bound to be an error has to wait
    // for the step instead of being given inside the call.
    module.GetLeaderboardEntries("Nope", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top, page.Handler());
    EXPECT_EQ(user.count + written.count + page.count, 0);
    world.Step();
    EXPECT_EQ(user.count, 1);
    EXPECT_EQ(user.last->Value().displayName, "Ada");
    EXPECT_EQ(written.count, 1);
    EXPECT_TRUE(written.last->Value());
    ASSERT_EQ(page.count, 1);
    EXPECT_EQ(page.last->GetError().code, ServicesErrorCode::UnknownName);
}

// A request from a handler is answered by a later pump, never by the one delivering.
TEST_F(ServicesModuleTest, RequestsFromHandlersWaitForTheNextPump) {
    services.InitializeNow();
    Received<ServicesUser> second;
    std::int64_t firstFrame = -1;
    module.GetLoggedInUser([&](const ServicesAnswer<ServicesUser>&) {
        firstFrame = Time::FrameCount();
        module.GetLoggedInUser(second.Handler());
        // Runs inside the first handler, so it catches an answer that is given straight from the
        // nested call.
        EXPECT_EQ(second.count, 0);
    });
    world.Step();
    // Shows that the first handler really ran. Without it the next check would also pass if
    // nothing had been delivered at all.
    ASSERT_NE(firstFrame, -1);
    EXPECT_EQ(second.count, 0);
    world.Step();
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(second.frame, firstFrame + 1);
}

// The pump waits for work that is due, so with no delay every answer comes in the very next
// frame, however busy the worker is.
TEST_F(ServicesModuleTest, DeliveryDependsOnlyOnTheClock) {
    services.InitializeNow();
    for (int round = 0; round < 50; ++round) {
        Received<bool> written;
        // The scores run 0 to 4, then 10 to 14, up to 494, so each write beats the one before it.
        // All five report to the same Received, which is why a count of 5 is expected.
        for (int entry = 0; entry < 5; ++entry) module.WriteLeaderboardEntry("Level1", round * 10 + entry, "", false, written.Handler());
        // Read before the step, so that before + 1 is the very frame the step runs.
        const std::int64_t before = world.Frame();
        world.Step();
        ASSERT_EQ(written.count, 5) << "round " << round;
        EXPECT_EQ(written.frame, before + 1);
    }
}

struct DelayCase {
    const char* name;
    double delay;
    float timeScale;
    int framesBefore;  // frames of 0.1 s without the answer
};

class ServicesModuleDelay : public ::testing::TestWithParam<DelayCase> {};

// The answer is looked for on both sides of one frame: still absent after framesBefore steps,
// there after one more. That catches answers that are early as well as late.
TEST_P(ServicesModuleDelay, AnswersComeAtTheFirstPumpAfterTheDelay) {
    const DelayCase& row = GetParam();
    ServicesWorld services;
    services.InitializeNow();
    services.Services().SetAnswerDelay(row.delay);
    Time::SetTimeScale(row.timeScale);
    Received<ServicesUser> user;
    services.Services().GetLoggedInUser(user.Handler());
    services.World().Step(row.framesBefore);
    EXPECT_EQ(user.count, 0);
    services.World().Step();
    EXPECT_EQ(user.count, 1);
}

// With frames of 0.1 s, a delay of 0.3 is over at the third frame, so two pass without the answer,
// and a delay that has just been reached counts as over. 0.25 falls between the second and third
// frames and also waits for the third. 2.0 is reached at the twentieth frame, after 19 empty ones.
INSTANTIATE_TEST_SUITE_P(Rows, ServicesModuleDelay,
                         ::testing::Values(DelayCase{"None", 0, 1, 0}, DelayCase{"ExactFrames", 0.3, 1, 2},
                                           DelayCase{"BetweenFrames", 0.25, 1, 2}, DelayCase{"Seconds", 2.0, 1, 19},
                                           // Unscaled: a paused game still hears from the services.
                                           DelayCase{"Paused", 0.3, 0, 2}),
                         [](const ::testing::TestParamInfo<DelayCase>& row) { return std::string(row.param.name); });

TEST_F(ServicesModuleTest, ALaterRequestWithAShorterDelayIsAnsweredFirst) {
    services.InitializeNow();
    std::vector<std::string> order;
    // Makes a handler that appends its label when called. The label is captured by value because
    // the parameter is gone once note returns, while order is shared by reference.
    const auto note = [&order](std::string what) {
        return [&order, what](const ServicesAnswer<LeaderboardPage>&) { order.push_back(what); };
    };
    module.SetAnswerDelay(1.0);
    module.GetLeaderboardEntries("Level1", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top, note("slow"));
    // A new delay applies to the requests made after it; the one already waiting keeps its 1.0 s.
    module.SetAnswerDelay(0.2);
    module.GetLeaderboardEntries("Level2", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top, note("fast"));
    module.GetLeaderboardEntries("Level1", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top, note("fast too"));
    // At 0.5 s both 0.2 s requests are due and come in the order they were made. The slow one
    // follows once its full second has passed.
    world.StepSeconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast too"}));
    world.StepSeconds(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast too", "slow"}));
}

TEST_F(ServicesModuleTest, CountsRequestsByKind) {
    module.Initialize(TEST_APPLICATION_ID);
    module.UnlockAchievement("Level1");
    module.UnlockAchievement("Level2");
    // Adding 2 is still one request; the count is of calls, not of amounts.
    module.AddAchievementCount("Steps", 2);
    module.WriteLeaderboardEntry("Level1", 1, "", false);
    // Read before any step, so requests are counted when they are made and not when they are
    // answered. None of the five has a handler, yet they leave the pending count like others once
    // the step is done.
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::Initialize), 1);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::UnlockAchievement), 2);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::AddAchievementCount), 1);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::WriteLeaderboardEntry), 1);
    EXPECT_EQ(module.RequestCount(ServicesRequestKind::GetLoggedInUser), 0);
    world.Step();
    EXPECT_EQ(module.PendingAnswerCount(), 0u);
}

TEST_F(ServicesModuleTest, LogsEveryAnswerOnlyWhenLoggingIsOn) {
    module.Initialize(TEST_APPLICATION_ID);
    world.Step();
    EXPECT_TRUE(world.Log().Lines().empty());

    module.SetLogging(true);
    module.UnlockAchievement("Level1");
    module.UnlockAchievement("Nope");
    world.Step();
    // Numbering starts with the unlogged Initialize, which was request 1, so the first line shows
    // request 2. Turning logging on does not restart it.
    EXPECT_EQ(world.Log().Texts(), (std::vector<std::string>{
                                       "Platform services: UnlockAchievement \"Level1\" (request 2): done",
                                       "Platform services: UnlockAchievement \"Nope\" (request 3): error (unknown name): "
                                       "no achievement is named \"Nope\""}));
    // The refused request is logged at Info level too, not as a warning or an error.
    for (const LogLine& line : world.Log().Lines()) EXPECT_EQ(line.level, LogLevel::Info);
}

struct FailureCase {
    const char* name;
    ServicesFailureMode mode;
    std::optional<ServicesErrorCode> error;  // none: the request is carried out
    double secondsBefore;                    // without the answer
    double secondsUntil;                     // by when it has come
};

class ServicesModuleFailure : public ::testing::TestWithParam<FailureCase> {};

// Each mode, switched on after a good start: when the answer comes, what it says, and whether the
// request reached the data.
TEST_P(ServicesModuleFailure, AnswersAsTheModeSays) {
    const FailureCase& row = GetParam();
    ServicesOptions options = ServicesWorld::NoDelay();
    // The three delays differ, so the moment an answer arrives tells which of them the mode used.
    options.answerDelay = 0.2;
    options.slowDelay = 3.0;
    options.unreachableDelay = 2.0;
    ServicesWorld services(options);
    ServicesModule& module = services.Services();
    // Has to come before the mode is switched, because an Initialize made while the services are
    // unreachable fails and later requests would then get NotInitialized.
    services.InitializeNow();

    module.SetFailureMode(row.mode);
    EXPECT_EQ(module.FailureMode(), row.mode);
    Received<AchievementUpdate> unlocked;
    Received<LeaderboardPage> page;
    module.UnlockAchievement("Level1", unlocked.Handler());
    module.GetLeaderboardEntries("Level1", 10, LeaderboardFilter::Everybody, LeaderboardStart::Top, page.Handler());
    services.World().StepSeconds(row.secondsBefore);
    EXPECT_EQ(unlocked.count + page.count, 0);
    // Steps only the rest of the time: for Slow that is 3.0 - 2.9, a single frame of 0.1 s.
    services.World().StepSeconds(row.secondsUntil - row.secondsBefore);
    ASSERT_EQ(unlocked.count, 1);
    ASSERT_EQ(page.count, 1);
    EXPECT_EQ(unlocked.last->IsError(), row.error.has_value());
    EXPECT_EQ(page.last->IsError(), row.error.has_value());
    if (row.error) {
        EXPECT_EQ(unlocked.last->GetError().code, *row.error);
        EXPECT_EQ(page.last->GetError().code, *row.error);
    }

    // Back to normal, so that the achievements can be read to see what the earlier request left
    // behind. The 0.3 s step is enough for the 0.2 s answer delay.
    module.SetFailureMode(ServicesFailureMode::None);
    Received<std::vector<AchievementState>> states;
    module.GetAchievements(states.Handler());
    services.World().StepSeconds(0.3);
    ASSERT_EQ(states.count, 1);
    // A request answered with an error must have changed nothing, so Level1 is unlocked only in
    // the rows without an error.
    EXPECT_EQ(states.last->Value()[0].unlocked, !row.error.has_value());
}

// Failing answers after the ordinary 0.2 s, and Unreachable after its own 2.0 s. Slow takes 3.0 s
// but is still carried out, so it expects no error.
INSTANTIATE_TEST_SUITE_P(
    Modes, ServicesModuleFailure,
    ::testing::Values(FailureCase{"None", ServicesFailureMode::None, std::nullopt, 0.1, 0.2},
                      FailureCase{"Unreachable", ServicesFailureMode::Unreachable, ServicesErrorCode::Unreachable, 1.9, 2.0},
                      FailureCase{"Slow", ServicesFailureMode::Slow, std::nullopt, 2.9, 3.0},
                      FailureCase{"Failing", ServicesFailureMode::Failing, ServicesErrorCode::RequestFailed, 0.1, 0.2}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST(ServicesModule, UnreachableFromTheStartNeverInitialises) {
    ServicesOptions options = ServicesWorld::NoDelay();
    options.failureMode = ServicesFailureMode::Unreachable;
    // With no delay the error is there after a single step.
    options.unreachableDelay = 0;
    ServicesWorld services(options);
    Received<ServicesDone> initialized;
    services.Services().Initialize(TEST_APPLICATION_ID, initialized.Handler());
    services.World().Step();
    ASSERT_EQ(initialized.count, 1);
    EXPECT_EQ(initialized.last->GetError().code, ServicesErrorCode::Unreachable);

    // Ending the failure does not make up for the failed Initialize: the user request below
    // reaches the module but is refused as NotInitialized.
    services.Services().SetFailureMode(ServicesFailureMode::None);
    Received<ServicesUser> user;
    services.Services().GetLoggedInUser(user.Handler());
    services.World().Step();
    EXPECT_EQ(user.last->GetError().code, ServicesErrorCode::NotInitialized);
}

// Quitting right after a score is written keeps the score: the worker finishes before it stops.
TEST(ServicesModule, WorkStillPendingAtShutdownIsFinishedButNotDelivered) {
    const ScratchFolder folder;
    ServicesOptions options = ServicesWorld::NoDelay();
    // The data goes to a folder that outlives the module, so it can be opened again after the
    // shutdown.
    options.dataFolder = folder.Path();
    options.answerDelay = 5.0;
    int delivered = 0;
    {
        // Destroyed at the end of this block, and that is the shutdown being tested. The delivered
        // counter is declared outside, so the handlers never refer to a dead variable.
        ServicesWorld services(options);
        ServicesModule& module = services.Services();
        module.Initialize(TEST_APPLICATION_ID);
        // Made while the answer to Initialize is still pending. Requests are worked through in
        // order, so the score is accepted without waiting for that answer.
        module.WriteLeaderboardEntry("Level1", 4321, "", false, [&delivered](const ServicesAnswer<bool>&) { ++delivered; });
        module.UnlockAchievement("Level2", [&delivered](const ServicesAnswer<AchievementUpdate>&) { ++delivered; });
        // One frame is far short of the 5 s delay, so all three answers are still undelivered when
        // the block ends.
        services.World().Step();
    }
    EXPECT_EQ(delivered, 0);
    auto database = ServicesDatabase::OpenExisting(folder.Path());
    ASSERT_TRUE(database) << database.ErrorMessage();
    const auto user = database.Value()->FindLocalUser().Value();
    ASSERT_TRUE(user.has_value());
    const auto page = database.Value()->ReadEntries("Level1", user->id, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    // Exactly one entry is expected, and the index below relies on it.
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].score, 4321);
    EXPECT_TRUE(database.Value()->Achievements(user->id).Value()[1].unlocked);
}

}  // namespace
}  // namespace ballpoint
