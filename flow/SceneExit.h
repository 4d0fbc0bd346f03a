#pragma once

namespace ballpoint {

// The first two steps of every scene change: cover the view with the player's fader and fade the
// music out. Either is skipped when the scene has no player or no audio manager.
void FadeOutBeforeSceneChange();

}  // namespace ballpoint
