/*
 * Starts both fades and leaves the waiting to the caller, as MenuUI does with its delay before the
 * load.
 */
#include "flow/SceneExit.h"

#include "audio/AudioManager.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"

namespace ballpoint {

void FadeOutBeforeSceneChange() {
    if (PlayerVR* player = PlayerVR::Instance()) {
        if (ScreenFader* fader = player->fader.Get()) fader->DoFadeIn();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeOutMusic();
}

}  // namespace ballpoint
