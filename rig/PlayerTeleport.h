#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class CharacterCapsule;
class ScreenFader;

// The rig's parabolic teleport.
class PlayerTeleport : public Component {
public:
    // Raised before the view is covered, right before the move and right after it.
    static Event<PlayerTeleport> OnBeforeTeleportFade;
    static Event<PlayerTeleport> OnBeforeTeleport;
    static Event<PlayerTeleport> OnAfterTeleport;

    bool FadeScreenOnTeleport = true;
    float TeleportFadeSpeed = 10;
    float TeleportDelay = 0.2f;

    Ref<CharacterCapsule> controller;
    Ref<ScreenFader> fader;

    // Covers the view, then after TeleportDelay moves and turns the player there and clears it.
    void TeleportPlayer(Vector3 destination, Quaternion rotation);

protected:
    virtual void BeforeTeleportFade();
    virtual void BeforeTeleport();
    virtual void AfterTeleport();

private:
    Routine doTeleport(Vector3 destination, Quaternion rotation, bool rotatePlayer);
};

}  // namespace ballpoint
