/*
 * Checks when the settings module writes its store to the file and what it reports when it can't.
 * A WriteLock on the file makes flushes fail, a LogCapture collects the errors, and a second store
 * opened on the same folder shows what really reached the file. FlushAndReport writes pending
 * changes, and the destructor writes those left over, retrying before it hands a reason to the
 * callback. The last test covers the static Settings calls.
 */
#include "engine/settings/SettingsModule.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/OpenStore.h"
#include "tests/engine/settings/TemporaryFolder.h"
#include "tests/engine/settings/WriteLock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ballpoint {
namespace {

int ErrorLines(const LogCapture& log) {
    int count = 0;
    for (const LogLine& line : log.Lines()) count += line.level == LogLevel::Error ? 1 : 0;
    return count;
}

TEST(SettingsModule, FlushesAtTheEndOfTheFrame) {
    const TemporaryFolder folder;
    SettingsModule module(OpenStore(folder.Path()));
    module.Store().SetInt("volume", 4);
    module.FlushAndReport();
    EXPECT_FALSE(module.Store().HasPendingChanges());
    EXPECT_EQ(OpenStore(folder.Path())->GetInt("volume"), 4);
}

TEST(SettingsModule, LogsALastingFailureOnceAndAgainAfterARecovery) {
    const TemporaryFolder folder;
    SettingsModule module(OpenStore(folder.Path()));
    const LogCapture log;
    const std::filesystem::path file = module.Store().FilePath();
    {
        const WriteLock lock(file);
        module.Store().SetInt("volume", 4);
        // Five failing flushes log one error. The later success logs none and ends that failure,
        // so the two failing flushes after it add one more, making 2.
        for (int frame = 0; frame < 5; ++frame) module.FlushAndReport();
        ASSERT_EQ(ErrorLines(log), 1);
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
        EXPECT_TRUE(module.Store().HasPendingChanges());
    }
    // Writes the change that the failed flushes left pending, without another SetInt.
    module.FlushAndReport();
    EXPECT_FALSE(module.Store().HasPendingChanges());
    EXPECT_EQ(ErrorLines(log), 1);

    const WriteLock lock(file);
    module.Store().SetInt("volume", 5);
    module.FlushAndReport();
    module.FlushAndReport();
    EXPECT_EQ(ErrorLines(log), 2);
}

TEST(SettingsModule, FlushesChangesLeftWhenDestroyed) {
    const TemporaryFolder folder;
    {
        SettingsModule module(OpenStore(folder.Path()));
        // No flush follows, so leaving the block has to write this change.
        module.Store().SetString("name", "after the last frame");
    }
    EXPECT_EQ(OpenStore(folder.Path())->GetString("name"), "after the last frame");
}

// A lock held through the whole exit costs the changes, and the owner hears it; one let go during
// the retries costs nothing.
TEST(SettingsModule, AtExitRetriesAndSaysWhenTheChangesAreLost) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / SettingsStore::FILE_NAME;
    std::vector<std::string> unsaved;
    {
        auto module = std::make_unique<SettingsModule>(OpenStore(folder.Path()),
                                                       [&unsaved](const std::string& reason) { unsaved.push_back(reason); });
        module->Store().SetInt("Level3", 1);
        const WriteLock lock(file);
        // The lock is still held here, so all attempts fail and the callback gets a single reason.
        module.reset();
    }
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_TRUE(unsaved[0].starts_with("the last settings changes were not saved: ")) << unsaved[0];
    EXPECT_NE(unsaved[0].find(file.string()), std::string::npos) << unsaved[0];
    EXPECT_FALSE(OpenStore(folder.Path())->HasKey("Level3"));

    unsaved.clear();
    auto module = std::make_unique<SettingsModule>(OpenStore(folder.Path()),
                                                   [&unsaved](const std::string& reason) { unsaved.push_back(reason); });
    module->Store().SetInt("Level3", 1);
    // Held through a pointer so the other thread can let it go while this one is inside
    // module.reset().
    auto lock = std::make_unique<WriteLock>(file);
    std::thread release([&lock] {
        // One and a half times EXIT_PAUSE, so early attempts meet the lock and a later one can
        // succeed.
        std::this_thread::sleep_for(SettingsModule::EXIT_PAUSE * 3 / 2);
        lock.reset();
    });
    module.reset();
    // Joined before lock goes out of scope, since the thread uses it by reference; destroying a
    // thread that is still joinable would end the program.
    release.join();
    EXPECT_TRUE(unsaved.empty());
    EXPECT_EQ(OpenStore(folder.Path())->GetInt("Level3"), 1);
}

}  // namespace
}  // namespace ballpoint

#include "engine/settings/Settings.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

TEST(SettingsFacadeTest, ReachesTheRunningEnginesStore) {
    TestWorld world;
    Settings::SetInt("tutorial_played", 1);
    EXPECT_EQ(world.Settings().GetInt("tutorial_played"), 1);
    // This key was not set, so the given default comes back.
    EXPECT_FLOAT_EQ(Settings::GetFloat("table_x", 0.448f), 0.448f);
}

}  // namespace
}  // namespace ballpoint
