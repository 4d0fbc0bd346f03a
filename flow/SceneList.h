#pragma once

namespace ballpoint {

class SceneManager;

// Puts the game's scenes in the build list (the first is the boot scene) and registers how each is
// made. Scenes come from content files once those exist; until then they are built in code.
void RegisterGameScenes(SceneManager& scenes);

}  // namespace ballpoint
