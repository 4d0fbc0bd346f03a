#include <gtest/gtest.h>

#include <memory>

#include "app/StartScene.h"
#include "engine/xr/ReplayBackend.h"

namespace ballpoint {
namespace {

const std::vector<std::string> BUILD = {"Boot", "Menu", "Level1", "Level2"};

// Where a launch starts: --scene, else the replay's scene, else the boot scene; a scene that is
// not in the build is refused with the list of names.
TEST(StartSceneTest, TheNamedSceneTheRecordedSceneOrTheBootScene) {
    struct Case {
        const char* name;
        std::optional<std::string> sceneOption;
        std::optional<std::string> recordedScene;  // a replay recorded there
        std::string expected;                       // the scene, or the error
        bool ok;
    };
    const Case cases[] = {
        {"nothing asked", std::nullopt, std::nullopt, "Boot", true},
        {"a named level", "Level2", std::nullopt, "Level2", true},
        {"an unknown name", "Level9", std::nullopt,
         "--scene: there is no scene 'Level9'; the scenes are Boot, Menu, Level1, Level2", false},
        {"a replay", std::nullopt, "Level1", "Level1", true},
        {"a replay of a scene this content lacks", std::nullopt, "Level7",
         "input recording game.input starts in scene 'Level7', which this content does not have; the scenes are "
         "Boot, Menu, Level1, Level2",
         false},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        options.startScene = c.sceneOption;
        std::unique_ptr<ReplayBackend> replay;
        if (c.recordedScene) {
            options.replayInput = "game.input";
            InputRecording recording;
            recording.start.scene = *c.recordedScene;
            replay = std::make_unique<ReplayBackend>(recording);
        }
        const auto chosen = ChooseStartScene(options, replay.get(), BUILD);
        ASSERT_EQ(static_cast<bool>(chosen), c.ok) << c.name;
        EXPECT_EQ(c.ok ? chosen.Value() : chosen.ErrorMessage(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ballpoint
