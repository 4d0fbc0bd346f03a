#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AchievementState.h"
#include "engine/services/LeaderboardPage.h"
#include "engine/xr/XRBackend.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

class ServicesModule;
class SimulatedBackend;
class XRModule;

// A game as the executable runs it, minus pixels and sound: the repository's content, physics, the
// null renderer, the built-in platform services (in memory, answering at once), XR input from the
// given backend, at the replay rate of 72 frames a second. Every scene load is noted with the game
// time it happened at.
class LevelSession {
public:
    static constexpr float FRAME_TIME = 1.0f / 72.0f;

    explicit LevelSession(std::unique_ptr<XRBackend> backend);
    ~LevelSession();

    static std::filesystem::path SourceDir();
    static std::filesystem::path ContentDir() { return SourceDir() / "content"; }
    // content/replays/NAME.input, a recording of the scripted players.
    static std::filesystem::path Replay(const std::string& name) { return ContentDir() / "replays" / (name + ".input"); }

    TestWorld& World() { return *_world; }
    XRModule& Xr() { return *_xr; }
    ServicesModule& Services() { return *_services; }
    // Loads a scene now, replacing the loaded ones; false (with the reason logged) on failure.
    bool Load(const std::string& sceneName);

    struct SceneLoad {
        std::string name;
        double gameTime;
    };
    const std::vector<SceneLoad>& Loads() const { return _loads; }
    // Whether the last scene loaded is `name`.
    bool IsLoaded(const std::string& name) const { return !_loads.empty() && _loads.back().name == name; }

    // What the platform services hold for a level after a run, asked now and answered within the
    // two frames this steps: the top ten of its board, and its achievement (none when undefined).
    struct LevelRecord {
        std::vector<LeaderboardEntry> board;
        std::optional<AchievementState> achievement;
    };
    LevelRecord RecordOf(const std::string& level);

private:
    std::unique_ptr<TestWorld> _world;
    XRModule* _xr = nullptr;
    ServicesModule* _services = nullptr;
    std::vector<SceneLoad> _loads;
    std::unique_ptr<struct SessionSubscription> _subscription;
};

}  // namespace ballpoint
