#include "props/MoveTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/settings/Settings.h"
#include "rig/PlayerVR.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FingertipHand.h"
#include "tests/support/game/PushButton.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

#define EXPECT_VECTOR3_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(Vector3::Approximately((actual), (expected), (tolerance))) << (actual) << " vs " << (expected)

constexpr float FRAME = 1.0f / 72.0f;
constexpr float TABLE_Z = 0.35f;
// One frame's step at the default speed.
constexpr float STEP = 0.1f * FRAME;

struct Limits {
    float minX = -10, maxX = 10, minY = -10, maxY = 10;
};

// A player whose head is where a test puts it, four direction buttons apart from each other and off
// the table (so they stay under a still fingertip), and tables made on demand, as each scene
// load makes one: the mover sits on the table and leaves `table` empty.
struct TableScene {
    TableScene() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& rig = world.Spawn("PlayerRig");
        head = &world.Spawn("Head", &rig.GetTransform()).GetTransform();
        player = &rig.AddComponent<PlayerVR>();
        player->mainCamera = head;
        finger = std::make_unique<FingertipHand>(world, *player, ControllerHand::Right);
        for (int i = 0; i < 4; ++i) {
            SceneObject& object = world.Spawn("Button" + std::to_string(i));
            object.GetTransform().SetPosition({-1 + 0.2f * static_cast<float>(i), 1, 0});
            buttons[i] = &AddPushButton(object);
            buttons[i]->onButtonIsPressed.AddListener([this] { ++pressedFrames; });
        }
        world.StepSeconds(0.6);  // past the buttons' first pause
    }

    MoveTable& MakeTable(const Limits& limits = {}, Vector3 at = {0.3f, 0.8f, TABLE_Z}) {
        if (table) DestroyImmediate(table->Owner());
        SceneObject& object = world.Spawn("Table");
        object.GetTransform().SetPosition(at);
        SceneObject& moverObject = world.Spawn("TableMover", &object.GetTransform());
        moverObject.SetActive(false);
        MoveTable& made = moverObject.AddComponent<MoveTable>();
        made.minX = limits.minX;
        made.maxX = limits.maxX;
        made.minY = limits.minY;
        made.maxY = limits.maxY;
        made.upButton = buttons[0];
        made.downButton = buttons[1];
        made.leftButton = buttons[2];
        made.rightButton = buttons[3];
        moverObject.SetActive(true);
        table = &object.GetTransform();
        mover = &made;
        return made;
    }

    Vector3 TablePosition() const { return table->Position(); }

    // Holds a button down with the fingertip for `seconds`, then lets go. The frames in which the
    // button reported being held are counted in pressedFrames.
    void Hold(int button, float seconds) {
        pressedFrames = 0;
        ASSERT_TRUE(finger->PushDown(*buttons[button]));
        world.StepSeconds(seconds);
        ASSERT_TRUE(finger->Withdraw(*buttons[button]));
    }

    TestWorld world{FRAME, FRAME};
    Transform* head = nullptr;
    PlayerVR* player = nullptr;
    std::unique_ptr<FingertipHand> finger;
    HoverButton* buttons[4] = {};
    int pressedFrames = 0;
    Transform* table = nullptr;
    MoveTable* mover = nullptr;
};

struct FirstRow {
    const char* name;
    float headY;
    Limits limits;
    float expectedY;
};
void PrintTo(const FirstRow& row, std::ostream* out) { *out << row.name; }

class FirstInstallation : public testing::TestWithParam<FirstRow> {};

// With nothing stored the table first stands at (0.448, -0.273, its z); one second later it is
// put 0.273 m below the head, within minY..maxY, and that is remembered.
TEST_P(FirstInstallation, TheTableGoesBelowTheHeadAfterASecond) {
    const FirstRow& row = GetParam();
    TableScene scene;
    scene.head->SetPosition({0, row.headY, 0});
    scene.MakeTable(row.limits);
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.448f, -0.273f, TABLE_Z}), 1e-5f);
    EXPECT_FALSE(scene.mover->startingHeightSet);
    scene.world.StepSeconds(0.9);
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.448f, -0.273f, TABLE_Z}), 1e-5f);
    scene.world.StepSeconds(0.15);
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.448f, row.expectedY, TABLE_Z}), 1e-5f);
    EXPECT_TRUE(scene.mover->startingHeightSet);
    EXPECT_EQ(Settings::GetInt(MoveTable::STARTING_HEIGHT_SET), 1);
    EXPECT_FLOAT_EQ(Settings::GetFloat(MoveTable::TABLE_Y, -1), row.expectedY) << "the found height is kept";
    EXPECT_FALSE(Settings::HasKey(MoveTable::TABLE_X)) << "x was not moved";
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstInstallation,
                         testing::Values(FirstRow{"WithinTheLimits", 1.2f, {}, 1.2f - 0.273f},
                                         FirstRow{"AboveTheHighest", 1.6f, {-10, 10, 0.5f, 1.0f}, 1.0f},
                                         FirstRow{"BelowTheLowest", 0.6f, {-10, 10, 0.5f, 1.0f}, 0.5f}),
                         RowName{});

// The next scene load places the table from the store again, and the head no longer moves it.
TEST(MoveTableTest, LaterLoadsTakeTheStoredPlaceWithoutTheJump) {
    TableScene scene;
    scene.head->SetPosition({0, 1.5f, 0});
    scene.MakeTable();
    scene.world.StepSeconds(1.1);
    ASSERT_NEAR(scene.TablePosition().y, 1.5f - 0.273f, 1e-5f);

    scene.head->SetPosition({0, 1.9f, 0});
    scene.MakeTable({}, {2, 2, 0.5f});
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.448f, 1.5f - 0.273f, 0.5f}), 1e-5f) << "its own z stays";
    EXPECT_TRUE(scene.mover->startingHeightSet);
    scene.world.StepSeconds(1.5);
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.448f, 1.5f - 0.273f, 0.5f}), 1e-5f);
}

// A place stored by an earlier run is taken as it is, even past a limit.
TEST(MoveTableTest, AStoredPlaceIsTakenAsItIs) {
    TableScene scene;
    Settings::SetFloat(MoveTable::TABLE_X, 0.61f);
    Settings::SetFloat(MoveTable::TABLE_Y, 0.95f);
    Settings::SetInt(MoveTable::STARTING_HEIGHT_SET, 1);
    scene.MakeTable({0, 0.5f, 0, 0.9f});
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.61f, 0.95f, TABLE_Z}), 1e-5f);
    scene.world.StepSeconds(1.1);
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.61f, 0.95f, TABLE_Z}), 1e-5f);
}

// Where nothing is stored, an authored default place: x, and the height below a head of the
// authored height.
TEST(MoveTableTest, TheDefaultPlaceFollowsTheAuthoredHead) {
    TableScene scene;
    SceneObject& object = scene.world.Spawn("Table");
    SceneObject& moverObject = scene.world.Spawn("TableMover", &object.GetTransform());
    moverObject.SetActive(false);
    MoveTable& mover = moverObject.AddComponent<MoveTable>();
    mover.defaultX = 0.3f;
    mover.defaultHeadHeight = 1.5f;
    mover.startingDistanceToCamera = 0.7f;
    moverObject.SetActive(true);
    EXPECT_VECTOR3_NEAR(object.GetTransform().Position(), (Vector3{0.3f, 0.8f, 0}), 1e-5f);
}

struct HoldRow {
    const char* name;
    int button;  // up, down, left, right
    Limits limits;
    Vector3 expectedMove;  // over the two seconds, or up to the limit
    bool stopped;          // by the limit
    const char* storedKey;
};
void PrintTo(const HoldRow& row, std::ostream* out) { *out << row.name; }

class HoldingAButton : public testing::TestWithParam<HoldRow> {};

// Two seconds on a button move the table 0.1 m/s along its world axis, one step a frame in which
// the button reports being held, each step stored; a limit stops it at most a step past.
TEST_P(HoldingAButton, MovesTheTableWhileHeldAndRemembersWhereItWent) {
    const HoldRow& row = GetParam();
    TableScene scene;
    Settings::SetInt(MoveTable::STARTING_HEIGHT_SET, 1);
    Settings::SetFloat(MoveTable::TABLE_X, 0.3f);
    Settings::SetFloat(MoveTable::TABLE_Y, 0.8f);
    scene.MakeTable(row.limits);
    const Vector3 start = scene.TablePosition();
    scene.Hold(row.button, 2);
    const Vector3 moved = scene.TablePosition() - start;
    const float held = static_cast<float>(scene.pressedFrames) * FRAME;
    EXPECT_NEAR(held, 2, 0.1f) << "the button reported every frame it was held";

    const bool alongX = row.expectedMove.x != 0;
    const float got = alongX ? moved.x : moved.y;
    const float wanted = alongX ? row.expectedMove.x : row.expectedMove.y;
    if (!row.stopped) {
        EXPECT_NEAR(got, (wanted > 0 ? 1.0f : -1.0f) * held * 0.1f, 1e-4f) << "a step every frame it was held";
        EXPECT_NEAR(got, wanted, 0.01f);
    } else {
        EXPECT_GE(std::abs(got), std::abs(wanted) - 1e-4f) << "it reached the limit";
        EXPECT_LE(std::abs(got), std::abs(wanted) + STEP + 1e-4f) << "and passed it by at most a step";
    }
    EXPECT_NEAR(alongX ? moved.y : moved.x, 0, 1e-6f) << "the other axis stays";
    EXPECT_NEAR(moved.z, 0, 1e-6f);
    const float stored = Settings::GetFloat(row.storedKey, -1);
    EXPECT_FLOAT_EQ(stored, alongX ? scene.TablePosition().x : scene.TablePosition().y);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HoldingAButton,
    testing::Values(HoldRow{"UpFreely", 0, {}, {0, 0.2f, 0}, false, MoveTable::TABLE_Y},
                    HoldRow{"UpToTheHighest", 0, {-10, 10, 0, 0.9f}, {0, 0.1f, 0}, true, MoveTable::TABLE_Y},
                    HoldRow{"DownFreely", 1, {}, {0, -0.2f, 0}, false, MoveTable::TABLE_Y},
                    HoldRow{"DownToTheLowest", 1, {-10, 10, 0.75f, 10}, {0, -0.05f, 0}, true, MoveTable::TABLE_Y},
                    HoldRow{"LeftFreely", 2, {}, {-0.2f, 0, 0}, false, MoveTable::TABLE_X},
                    HoldRow{"LeftToTheLeftmost", 2, {0.2f, 10, -10, 10}, {-0.1f, 0, 0}, true, MoveTable::TABLE_X},
                    HoldRow{"RightFreely", 3, {}, {0.2f, 0, 0}, false, MoveTable::TABLE_X},
                    HoldRow{"RightToTheRightmost", 3, {-10, 0.45f, -10, 10}, {0.15f, 0, 0}, true, MoveTable::TABLE_X}),
    RowName{});

// Past a limit only the move back is taken.
TEST(MoveTableTest, BeyondALimitOnlyTheMoveBackIsAccepted) {
    TableScene scene;
    Settings::SetInt(MoveTable::STARTING_HEIGHT_SET, 1);
    Settings::SetFloat(MoveTable::TABLE_X, 0.6f);
    Settings::SetFloat(MoveTable::TABLE_Y, 1.2f);
    MoveTable& mover = scene.MakeTable({0, 0.5f, 0.7f, 0.9f});
    scene.world.Step();
    mover.MoveUp();
    mover.MoveRight();
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.6f, 1.2f, TABLE_Z}), 1e-6f);
    mover.MoveDown();
    mover.MoveLeft();
    EXPECT_VECTOR3_NEAR(scene.TablePosition(), (Vector3{0.6f - STEP, 1.2f - STEP, TABLE_Z}), 1e-6f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(MoveTable::TABLE_X), 0.6f - STEP);
    EXPECT_FLOAT_EQ(Settings::GetFloat(MoveTable::TABLE_Y), 1.2f - STEP);
}

}  // namespace
}  // namespace ballpoint
