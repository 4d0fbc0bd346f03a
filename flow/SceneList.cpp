#include "flow/SceneList.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ballpoint {

void RegisterGameScenes(SceneManager& scenes) {
    scenes.SetBuildList({"Boot", "Menu"});
    // Both start empty; their rigs, tables and panels arrive with the game's content.
    scenes.RegisterBuilder("Boot", [](Scene&) {});
    scenes.RegisterBuilder("Menu", [](Scene&) {});
}

}  // namespace ballpoint
