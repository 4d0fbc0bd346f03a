#include "engine/settings/SettingsModule.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/OpenStore.h"
#include "tests/engine/settings/TemporaryFolder.h"
#include "tests/engine/settings/WriteLock.h"

#include <gtest/gtest.h>

#include <string>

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
        for (int frame = 0; frame < 5; ++frame) module.FlushAndReport();
        ASSERT_EQ(ErrorLines(log), 1);
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
        EXPECT_TRUE(module.Store().HasPendingChanges());
    }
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
        module.Store().SetString("name", "after the last frame");
    }
    EXPECT_EQ(OpenStore(folder.Path())->GetString("name"), "after the last frame");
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
    EXPECT_FLOAT_EQ(Settings::GetFloat("table_x", 0.448f), 0.448f);
}

}  // namespace
}  // namespace ballpoint
