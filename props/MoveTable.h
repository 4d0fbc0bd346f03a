#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class HoverButton;
class Transform;

// The table's place: four buttons raise, lower and shift it while they are held, within world
// limits, and the place is kept in the settings store ("table_x", "table_y") for every later scene
// and run. At creation the table goes to the stored place (its z stays); on a fresh installation,
// one second later, it is put startingDistanceToCamera below the head, within minY..maxY, once
// ("starting_height_set"), and that height is stored as the table's place.
//
// Limits are tested before each step, so the table passes a limit by at most one frame's step;
// outside a limit only the move back is accepted. A stored place is taken as it is.
class MoveTable : public Component {
public:
    static constexpr const char* STARTING_HEIGHT_SET = "starting_height_set";
    static constexpr const char* TABLE_X = "table_x";
    static constexpr const char* TABLE_Y = "table_y";
    // How long after creation the first-time height is applied.
    static constexpr float STARTING_HEIGHT_DELAY = 1;

    static void Describe(Describer<MoveTable>& describer);

    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    // Metres per second while a button is held.
    float moveAmount = 0.1f;
    // The table; when left empty, the parent of this object (the buttons sit on the table).
    Ref<Transform> table;
    Ref<HoverButton> upButton;
    Ref<HoverButton> downButton;
    Ref<HoverButton> leftButton;
    Ref<HoverButton> rightButton;
    float startingDistanceToCamera = 0.273f;
    bool startingHeightSet = false;
    // The place before anything is stored: x = defaultX, y = defaultHeadHeight -
    // startingDistanceToCamera (where a head of that height would want it).
    float defaultX = 0.448f;
    float defaultHeadHeight = 0;

    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();

protected:
    void OnCreated() override;

private:
    void SetupButtons();
    void SetTablePosition();
    Routine SetStartingHeight();
    // One frame's step along a world axis unless the table is at that end already; stores the moved
    // coordinate.
    void Move(int axis, float direction);
};

}  // namespace ballpoint
