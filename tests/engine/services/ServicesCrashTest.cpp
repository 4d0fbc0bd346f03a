#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/services/ServicesBackend.h"
#include "engine/services/ServicesDatabase.h"
#include "engine/services/ServicesWorker.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/TestDefinitions.h"
#include "tests/support/KilledChild.h"

namespace ballpoint {
namespace {

// Runs in the child; never returns into the test framework. On the services worker, as in play,
// each round adds 1 to "Steps" and writes the round as a forced score; the round is reported
// through the pipe once both are done.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& folder, int reportPipe) {
    ServicesOptions options;
    options.dataFolder = folder;
    auto backend = std::make_unique<ServicesBackend>(TestDefinitions(), options);
    ServicesWorker worker(std::move(backend));
    worker.WaitUntilDone(worker.Post([](ServicesBackend& services) {
        if (services.Initialize(TEST_APPLICATION_ID).IsError()) _exit(2);
    }));
    for (std::int64_t round = 1;; ++round) {
        worker.Post([round, reportPipe](ServicesBackend& services) {
            if (services.AddAchievementCount("Steps", 1).IsError()) _exit(3);
            if (services.WriteLeaderboardEntry("Level1", round, "", true).IsError()) _exit(4);
            if (write(reportPipe, &round, sizeof round) != sizeof round) _exit(5);
        });
        // Keep the queue short, so the kill lands while writing rather than while queueing.
        if (round % 8 == 0) worker.WaitUntilDone(static_cast<ServicesWorker::Ticket>(round));
    }
}

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return "cannot open";
    }
    std::string report;
    sqlite3_exec(
        raw, "PRAGMA integrity_check",
        [](void* text, int, char** values, char**) {
            *static_cast<std::string*>(text) += values[0] ? values[0] : "";
            return 0;
        },
        &report, nullptr);
    sqlite3_close(raw);
    return report;
}

// A process killed at any moment while writing leaves a database that opens cleanly and holds
// every round that was reported done, with the count and the score of the same round.
TEST(ServicesCrash, KilledWhileWritingKeepsEveryFinishedRound) {
    const ScratchFolder folder;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int64_t previousRounds = 0;

    for (const int maxDelay : {0, 10, 40, 120}) {
        const int delay = std::uniform_int_distribution<int>(0, maxDelay)(random);
        SCOPED_TRACE("kill after " + std::to_string(delay) + " ms");
        KilledChild child([&folder](int reportPipe) { PlayUntilKilled(folder.Path(), reportPipe); });
        ASSERT_TRUE(child.Started());
        std::int64_t reported = 0;
        const bool started = child.ReadReport(&reported, sizeof reported);
        if (started) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const bool killed = child.Kill();
        // Everything the child reported before it died.
        for (std::int64_t round = 0; child.ReadReport(&round, sizeof round, std::chrono::milliseconds(0));) reported = round;
        ASSERT_TRUE(started) << "the child did not start";
        ASSERT_TRUE(killed) << "the child ended before it was killed";

        EXPECT_EQ(IntegrityOf(folder.Path() / ServicesDatabase::FILE_NAME), "ok");
        auto database = ServicesDatabase::OpenExisting(folder.Path());
        ASSERT_TRUE(database) << database.ErrorMessage();
        const auto user = database.Value()->FindLocalUser().Value();
        ASSERT_TRUE(user.has_value());
        const auto page =
            database.Value()->ReadEntries("Level1", user->id, 1, LeaderboardFilter::Everybody, LeaderboardStart::Top).Value();
        ASSERT_EQ(page.entries.size(), 1u);
        const std::int64_t score = page.entries[0].score;
        const std::int64_t count = database.Value()->Achievements(user->id).Value()[3].count;
        // The round in flight may have counted without writing its score, never the reverse.
        EXPECT_GE(score, reported);
        EXPECT_LE(score, reported + 1);
        EXPECT_TRUE(count == previousRounds + score || count == previousRounds + score + 1)
            << "count " << count << ", score " << score << ", earlier rounds " << previousRounds;
        previousRounds = count;
    }
}

}  // namespace
}  // namespace ballpoint
