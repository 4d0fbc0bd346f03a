#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace ballpoint {

class LevelData;

// The level catalogue and the player's progress. Entry n is level n ("Level" + n); entry 0 is the
// tutorial, which counts as completed from the start. Progress is one settings integer per level,
// keyed by its scene name, 1 meaning completed. Persistent single instance.
class LevelDataHolder : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::Persistent();
    static LevelDataHolder* Instance() { return SingleInstance<LevelDataHolder>::Get(RULE); }

    static constexpr std::string_view TUTORIAL_KEY = "Level0";
    static constexpr float LINKED_OR_OTHER_HEADSET_FREE_PAINT = 10000;
    static constexpr float STANDALONE_HEADSET_FREE_PAINT = 3000;

    std::vector<std::shared_ptr<LevelData>> allLevelData;
    std::shared_ptr<LevelData> freeModeData;

    // The entry whose scene is active; free mode in its scene; entry 1 when nothing matches.
    std::shared_ptr<LevelData> GetCurrentLevel() const;
    // The first entry not stored as completed; the last entry once all are.
    std::shared_ptr<LevelData> GetFirstUncompletedLevel() const;
    // Entries minus the tutorial.
    int GetNumberOfLevels() const;
    // Completed, or level 1. Requires 0 <= level < entries.
    bool IsLevelUnlocked(int level) const;
    bool IsLevelUnlocked(const LevelData& levelData) const;
    // Requires 0 <= level < entries.
    std::shared_ptr<LevelData> GetLevelData(int level) const;

    // The free-mode paint for a headset: more where a PC does the work, less on the standalone one,
    // the authored amount elsewhere.
    static float FreeModeCapacityFor(bool isOculusDevice, bool isOculusQuest, bool isOculusQuestLink,
                                     float authored);

    static void Describe(Describer<LevelDataHolder>& describer);

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    std::shared_ptr<LevelData> FindCurrentLevel(std::string_view activeSceneName) const;
    static bool IsCompleted(std::string_view sceneName);

    bool _duplicate = false;
};

}  // namespace ballpoint
