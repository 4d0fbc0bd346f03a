#include "rig/PlayerTeleport.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "rig/ScreenFader.h"

namespace ballpoint {

namespace {
const ComponentRegistration<PlayerTeleport> REGISTRATION("PlayerTeleport");
}  // namespace

Event<PlayerTeleport> PlayerTeleport::OnBeforeTeleportFade;
Event<PlayerTeleport> PlayerTeleport::OnBeforeTeleport;
Event<PlayerTeleport> PlayerTeleport::OnAfterTeleport;

void PlayerTeleport::TeleportPlayer(Vector3 destination, Quaternion rotation) {
    BeforeTeleportFade();
    StartRoutine(doTeleport(destination, rotation, true));
}

void PlayerTeleport::BeforeTeleportFade() {
    OnBeforeTeleportFade.Raise();
    if (ScreenFader* screenFader = fader.Get(); FadeScreenOnTeleport && screenFader) {
        screenFader->FadeInSpeed = TeleportFadeSpeed;
        screenFader->DoFadeIn();
    }
}

void PlayerTeleport::BeforeTeleport() {
    if (ScreenFader* screenFader = fader.Get(); FadeScreenOnTeleport && screenFader) {
        screenFader->FadeInSpeed = TeleportFadeSpeed;
        screenFader->DoFadeIn();
    }
    OnBeforeTeleport.Raise();
}

void PlayerTeleport::AfterTeleport() {
    if (ScreenFader* screenFader = fader.Get(); FadeScreenOnTeleport && screenFader) screenFader->DoFadeOut();
    OnAfterTeleport.Raise();
}

Routine PlayerTeleport::doTeleport(Vector3 destination, Quaternion rotation, bool rotatePlayer) {
    if (!controller) controller = Owner().GetComponentInChildren<CharacterCapsule>();
    if (TeleportDelay > 0) co_await WaitSeconds{TeleportDelay};
    BeforeTeleport();
    CharacterCapsule* capsule = controller.Get();
    if (!capsule) co_return;
    capsule->SetEnabled(false);
    Transform& body = capsule->GetTransform();
    body.SetPosition(destination);
    if (rotatePlayer) body.SetRotation(Quaternion::Euler(0, rotation.EulerAngles().y, 0));
    AfterTeleport();
    co_await EndOfFrame{};
    if (CharacterCapsule* again = controller.Get()) again->SetEnabled(true);
}

}  // namespace ballpoint
