/*
 * Places the table from the settings store and moves it while its buttons are held. Creation first
 * settles which transform is the table, then wires the buttons, applies the stored or default
 * place and starts a delayed routine for the first-time height. Button moves go through Move,
 * which writes the changed coordinate to the same keys that SetTablePosition reads, so the next
 * creation picks it up.
 */
#include "props/MoveTable.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/settings/Settings.h"
#include "rig/PlayerVR.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<MoveTable> REGISTRATION("MoveTable");

constexpr int X = 0;
constexpr int Y = 1;

}  // namespace

void MoveTable::Describe(Describer<MoveTable>& describer) {
    describer.Field("minX", &MoveTable::minX)
        .Field("maxX", &MoveTable::maxX)
        .Field("minY", &MoveTable::minY)
        .Field("maxY", &MoveTable::maxY)
        .Field("moveAmount", &MoveTable::moveAmount)
        .Field("table", &MoveTable::table)
        .Field("upButton", &MoveTable::upButton)
        .Field("downButton", &MoveTable::downButton)
        .Field("leftButton", &MoveTable::leftButton)
        .Field("rightButton", &MoveTable::rightButton)
        .Field("startingDistanceToCamera", &MoveTable::startingDistanceToCamera)
        .Field("defaultX", &MoveTable::defaultX)
        .Field("defaultHeadHeight", &MoveTable::defaultHeadHeight)
        .Method("MoveUp", &MoveTable::MoveUp)
        .Method("MoveDown", &MoveTable::MoveDown)
        .Method("MoveLeft", &MoveTable::MoveLeft)
        .Method("MoveRight", &MoveTable::MoveRight);
}

void MoveTable::OnCreated() {
    // Must come before SetTablePosition, which does nothing to an empty table. An object without a
    // parent leaves the reference empty, and moves are then ignored.
    if (!table) table = Ref<Transform>(GetTransform().Parent());
    SetupButtons();
    SetTablePosition();
}

void MoveTable::SetupButtons() {
    auto wire = [this](const Ref<HoverButton>& button, void (MoveTable::*move)()) {
        if (HoverButton* found = button.Get()) found->onButtonIsPressed.AddListener(*this, move);
    };
    wire(upButton, &MoveTable::MoveUp);
    wire(downButton, &MoveTable::MoveDown);
    wire(leftButton, &MoveTable::MoveLeft);
    wire(rightButton, &MoveTable::MoveRight);
}

void MoveTable::SetTablePosition() {
    // Read before the routine starts, since the routine consults this flag after its delay.
    startingHeightSet = Settings::GetInt(STARTING_HEIGHT_SET, 0) == 1;
    if (Transform* moved = table.Get()) {
        const float x = Settings::GetFloat(TABLE_X, defaultX);
        const float y = Settings::GetFloat(TABLE_Y, defaultHeadHeight - startingDistanceToCamera);
        moved->SetPosition({x, y, moved->Position().z});
    }
    StartRoutine(SetStartingHeight());
}

Routine MoveTable::SetStartingHeight() {
    co_await WaitSeconds{STARTING_HEIGHT_DELAY};
    if (startingHeightSet) co_return;
    const PlayerVR* player = PlayerVR::Instance();
    const Transform* head = player ? player->mainCamera.Get() : nullptr;
    Transform* moved = table.Get();
    // Leaving here keeps the stored flag unset, so the next creation tries again to fit the height
    // to the head.
    if (!head || !moved) co_return;
    // Taken after the wait, so a sideways move made during it is kept; only y is replaced.
    Vector3 position = moved->Position();
    // A head at 1.6 with the distance 0.273 asks for 1.327; with maxY at 1.2 the table goes to
    // 1.2.
    position.y = Mathf::Clamp(head->Position().y - startingDistanceToCamera, minY, maxY);
    moved->SetPosition(position);
    startingHeightSet = true;
    Settings::SetInt(STARTING_HEIGHT_SET, 1);
    // Kept as the table's place, so later scenes do not fall back to the default height.
    Settings::SetFloat(TABLE_Y, position.y);
}

void MoveTable::MoveUp() { Move(Y, 1); }

void MoveTable::MoveDown() { Move(Y, -1); }

void MoveTable::MoveRight() { Move(X, 1); }

void MoveTable::MoveLeft() { Move(X, -1); }

// The limit is tested before the step, so the table may pass it by one frame's step.
void MoveTable::Move(int axis, float direction) {
    Transform* moved = table.Get();
    if (!moved) return;
    const Vector3 from = moved->Position();
    const float at = axis == X ? from.x : from.y;
    const float limit = axis == X ? (direction > 0 ? maxX : minX) : (direction > 0 ? maxY : minY);
    // Only the limit in the direction of travel is tested, so a table beyond one end can still be
    // moved back. With maxY at 1 and y at 0.999, a step of 0.002 is accepted and gives 1.001; the
    // next MoveUp is refused, while MoveDown works.
    if (direction > 0 ? at >= limit : at <= limit) return;
    const Vector3 along = axis == X ? Vector3::Right() : Vector3::Up();
    // Scaled by the frame time, so the speed holds if a held button calls this once per frame: 0.1
    // over a 0.02 s frame is 0.002.
    const Vector3 position = from + along * (direction * Time::DeltaTime() * moveAmount);
    moved->SetPosition(position);
    Settings::SetFloat(axis == X ? TABLE_X : TABLE_Y, axis == X ? position.x : position.y);
}

}  // namespace ballpoint
