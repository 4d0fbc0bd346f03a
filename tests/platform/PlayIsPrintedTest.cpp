/*
 * Follows saved data from play to the printed report. A services world that writes to a scratch
 * folder is played for two frames and destroyed, then the print functions are given only that
 * folder and must show the same score and achievements.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/services/ServicesPrinting.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/PlatformObjects.h"

namespace ballpoint {
namespace {

// What play writes through the game's wrappers, with the game's own definitions file, is what
// the command-line views print afterwards.
TEST(PlayIsPrinted, LeaderboardAndAchievementsShowWhatPlayWrote) {
    OculusPlatform::ResetRunState();
    // Declared outside the inner block so that the folder is still there for printing once the
    // services world has gone.
    const ScratchFolder folder;
    const auto definitions = ServicesDefinitions::LoadFile(ContentFolder() / "platform" / "services.json");
    ASSERT_TRUE(definitions) << definitions.ErrorMessage();
    ServicesOptions options;
    options.dataFolder = folder.Path();
    options.localUserName = "Ada";
    {
        // The block ends the world's life before anything is printed, so the printers depend on
        // what was stored and not on live objects.
        ServicesWorld services(options, definitions.Value());
        OculusPlatform& platform = SpawnPlatform({.debugMode = false});
        services.World().Step();
        platform.achievements->UnlockAchievement("Level3");
        platform.leaderboards->SubmitScore("Level3", 4200);
        // Lower than the 4200 before it, so the printed board must show one entry that still reads
        // 4200.
        platform.leaderboards->SubmitScore("Level3", 3900);
        platform.achievements->UnlockAchievement("FreemodePaint");
        services.World().Step();
    }
    OculusPlatform::ResetRunState();

    std::ostringstream leaderboard;
    // One stream serves for both stream parameters, so an unexpected message on either would break
    // the exact comparison below.
    EXPECT_EQ(PrintLeaderboard(folder.Path(), "Level3", leaderboard, leaderboard), 0);
    EXPECT_EQ(leaderboard.str(),
              "Leaderboard \"Level3\", top 1 of 1\n"
              "Rank  Score  Player\n"
              "   1   4200  Ada\n");

    std::ostringstream achievements;
    EXPECT_EQ(PrintAchievements(folder.Path(), achievements, achievements), 0);
    const std::string text = achievements.str();
    EXPECT_TRUE(text.starts_with("Achievements of Ada (user ")) << text;
    // The leading newline ties the match to the start of a row, and the rest of the row is left
    // open. Level1's pattern ends in a newline instead, so nothing may follow its state.
    EXPECT_NE(text.find("\n  Level3         unlocked 20"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  FreemodePaint  unlocked 20"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  Level1         locked\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace ballpoint
