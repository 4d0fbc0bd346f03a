/*
 * Answers which level is being played, which is still to be completed and which are unlocked, by
 * combining the catalogue's order with completion flags in the settings. The surviving instance
 * marks the tutorial completed on creation and later fits the free-mode paint to the headset.
 * Lookups hand out the shared entries themselves, not copies.
 */
#include "flow/LevelDataHolder.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "input/InputBridge.h"

namespace ballpoint {

namespace {
const ComponentRegistration<LevelDataHolder> REGISTRATION("LevelDataHolder");
}  // namespace

void LevelDataHolder::Describe(Describer<LevelDataHolder>& describer) {
    describer.Field("allLevelData", &LevelDataHolder::allLevelData)
        .Field("freeModeData", &LevelDataHolder::freeModeData);
}

void LevelDataHolder::OnCreated() {
    _duplicate = SingleInstance<LevelDataHolder>::ClaimAtCreation(*this, RULE);
    if (_duplicate) return;
    Settings::SetInt(TUTORIAL_KEY, 1);
}

void LevelDataHolder::OnFirstActive() {
    if (_duplicate || !freeModeData) return;
    InputBridge* input = InputBridge::Instance();
    if (!input) return;
    // Writes into the shared asset, so whoever holds the free-mode data sees the new amount.
    freeModeData->initialPaintingCapacity =
        FreeModeCapacityFor(input->IsOculusDevice(), input->IsOculusQuest(), input->IsOculusQuestLink(),
                            freeModeData->initialPaintingCapacity);
}

float LevelDataHolder::FreeModeCapacityFor(bool isOculusDevice, bool isOculusQuest, bool isOculusQuestLink,
                                           float authored) {
    // A Quest with a link gets 10000 here, as does an Oculus device that is no Quest. A Quest
    // without a link falls through to 3000.
    if ((isOculusQuest && isOculusQuestLink) || (isOculusDevice && !isOculusQuest)) {
        return LINKED_OR_OTHER_HEADSET_FREE_PAINT;
    }
    if (isOculusQuest) return STANDALONE_HEADSET_FREE_PAINT;
    return authored;
}

std::shared_ptr<LevelData> LevelDataHolder::GetCurrentLevel() const {
    return FindCurrentLevel(Engine::Current().Scenes().ActiveSceneName());
}

std::shared_ptr<LevelData> LevelDataHolder::FindCurrentLevel(std::string_view activeSceneName) const {
    // Entry 0 is compared before the free-mode data, as the catalogue has always done it.
    for (const auto& entry : allLevelData) {
        if (entry->sceneName == activeSceneName) return entry;
        if (freeModeData && freeModeData->sceneName == activeSceneName) return freeModeData;
    }
    // Null when the catalogue has fewer than two entries, so callers have to check the result.
    return allLevelData.size() > 1 ? allLevelData[1] : nullptr;
}

// A key that was never stored reads as 0, which means not completed.
bool LevelDataHolder::IsCompleted(std::string_view sceneName) { return Settings::GetInt(sceneName, 0) == 1; }

std::shared_ptr<LevelData> LevelDataHolder::GetFirstUncompletedLevel() const {
    for (const auto& entry : allLevelData) {
        if (!IsCompleted(entry->sceneName)) return entry;
    }
    return allLevelData.empty() ? nullptr : allLevelData.back();
}

int LevelDataHolder::GetNumberOfLevels() const { return static_cast<int>(allLevelData.size()) - 1; }

bool LevelDataHolder::IsLevelUnlocked(int level) const {
    // The entry is fetched before the comparison with 1, so level 1 needs an entry as well. A bad
    // index makes at() throw; a negative one becomes a huge unsigned value and throws too.
    return IsCompleted(allLevelData.at(static_cast<std::size_t>(level))->sceneName) || level == 1;
}

bool LevelDataHolder::IsLevelUnlocked(const LevelData& levelData) const {
    return IsCompleted(levelData.sceneName) || levelData.level == 1;
}

std::shared_ptr<LevelData> LevelDataHolder::GetLevelData(int level) const {
    return allLevelData.at(static_cast<std::size_t>(level));
}

}  // namespace ballpoint
