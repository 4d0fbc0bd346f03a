/*
 * Lets a cube fade and then give way after a ball touches it. The first contact starts two
 * independent routines, one lowering the alpha and one waiting to switch the collider off. Their
 * handles stay set after they finish, which is what keeps later contacts from starting them again
 * until RestoreCube.
 */
#include "props/CrackingCube.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/Ball.h"

namespace ballpoint {

namespace {

const ComponentRegistration<CrackingCube> REGISTRATION("CrackingCube");

void SetColliderEnabled(const Component& cube, bool enabled) {
    if (Collider* collider = cube.GetComponent<Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

void CrackingCube::Describe(Describer<CrackingCube>& describer) {
    describer.Field("timeToCrack", &CrackingCube::timeToCrack).Method("RestoreCube", &CrackingCube::RestoreCube);
}

void CrackingCube::OnCreated() {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        // Called for its effect: it gives the renderer its own material instance, which
        // SharedMaterial then returns. Without it the fade would write to a material that other
        // cubes use.
        renderer->GetMaterial();
        myMaterial = renderer->SharedMaterial();
        startingAlpha = myMaterial->GetColor(Material::BASE_COLOR).a;
    }
}

void CrackingCube::OnCollisionStart(const Collision& collision) {
    const SceneObject* other = collision.OtherObject();
    if (!other || !other->GetComponent<Ball>()) return;
    if (!crackingRoutine) crackingRoutine = StartRoutine(CrackCube());
    if (!fadingRoutine) fadingRoutine = StartRoutine(FadeMaterial());
}

Routine CrackingCube::CrackCube() {
    co_await WaitSeconds{timeToCrack + CRACK_AFTER_FADE};
    SetColliderEnabled(*this, false);
}

Routine CrackingCube::FadeMaterial() {
    if (!myMaterial) co_return;
    // With an alpha of 1 and 3 s to crack there are 3 / 0.1 = 30 steps of about 0.033 each. A
    // timeToCrack of 0 makes the step infinite, and the clamp below then clears the cube in one
    // step.
    const float step = startingAlpha / (timeToCrack / FADE_STEP);
    while (myMaterial->GetColor(Material::BASE_COLOR).a > 0) {
        Color color = myMaterial->GetColor(Material::BASE_COLOR);
        co_await WaitSeconds{FADE_STEP};
        // Never below clear: rounding may leave a sliver of alpha for one more step.
        color.a = std::max(0.0f, color.a - step);
        myMaterial->SetColor(Material::BASE_COLOR, color);
    }
}

void CrackingCube::RestoreCube() {
    // Both routines stop before anything is restored, otherwise a running fade could lower the
    // alpha again or the pending crack could switch the collider back off.
    StopRoutine(crackingRoutine);
    StopRoutine(fadingRoutine);
    SetColliderEnabled(*this, true);
    if (myMaterial) {
        Color color = myMaterial->GetColor(Material::BASE_COLOR);
        color.a = startingAlpha;
        myMaterial->SetColor(Material::BASE_COLOR, color);
    }
}

}  // namespace ballpoint
