/*
 * Settles the name of the first scene before anything is loaded, checking a requested or recorded
 * name against the build list. It needs no engine, so it can be called with a null replay to test
 * --scene alone, and again once the replay is open.
 */
#include "app/StartScene.h"

#include <algorithm>

#include "engine/xr/ReplayBackend.h"

namespace ballpoint {

namespace {

std::string SceneList(const std::vector<std::string>& buildList) {
    std::string text;
    for (const std::string& name : buildList) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

Result<std::string> ChooseStartScene(const LaunchOptions& options, const ReplayBackend* replay,
                                     const std::vector<std::string>& buildList) {
    const auto known = [&buildList](const std::string& name) {
        return std::find(buildList.begin(), buildList.end(), name) != buildList.end();
    };
    if (options.startScene) {
        if (!known(*options.startScene)) {
            return Error{"--scene: there is no scene '" + *options.startScene + "'; the scenes are " + SceneList(buildList)};
        }
        return *options.startScene;
    }
    if (replay) {
        const std::string& recorded = replay->Start().scene;
        if (!known(recorded)) {
            // Reads options.replayInput unchecked: a caller that passes a replay must also have
            // that option set.
            return Error{"input recording " + *options.replayInput + " starts in scene '" + recorded +
                         "', which this content does not have; the scenes are " + SceneList(buildList)};
        }
        return recorded;
    }
    // Without this check, front() on an empty list would be undefined.
    if (buildList.empty()) return Error{"the build list names no scene"};
    return buildList.front();
}

}  // namespace ballpoint
