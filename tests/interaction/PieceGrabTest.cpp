/*
 * Loads the shipped piece templates and carries a piece through a whole grab: touched, gripped,
 * moved, released and left alone. The piece hangs in the same chain of parents that a drawn stroke
 * has, so the test also covers what a grab does to that chain. Positions are set in world space
 * after parenting, which keeps the numbers independent of the table's height.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawing/DrawingSphere.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/physics/RigidBody.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

std::filesystem::path ContentDir() {
    // getenv returns null for an unset variable; the content folder is then looked for under the
    // working directory.
    const char* source = std::getenv("BALLPOINT_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

struct PieceRow {
    const char* name;
    const char* file;
};

class DrawnPieceGrab : public testing::TestWithParam<PieceRow> {};

// A stroke as drawing builds it, from the shipped template: table, drawing root, a segment holder
// at the segment's end, the piece under it, 2 cm wide and 5 cm long.
TEST_P(DrawnPieceGrab, APieceOfAStrokeIsPickedUpCarriedAndStaysWhereItIsPut) {
    GrabWorld w;
    ContentLibrary library(ContentDir());
    auto prefab = library.LoadPrefab(GetParam().file);
    // The load result has to be checked before Value() is dereferenced below.
    ASSERT_TRUE(prefab) << prefab.ErrorMessage();
    SceneObject& table = w.world.Spawn("Table");
    table.GetTransform().SetPosition({0, 0.8f, 0});
    SceneObject& root = w.world.Spawn("Root", &table.GetTransform());
    SceneObject& holder = w.world.Spawn("Segment", &root.GetTransform());
    // Half of the 5 cm length, so the holder sits at one end of a piece centred on z = 0.
    holder.GetTransform().SetPosition({0, 1, 0.025f});
    SceneObject& piece = Instantiate(*prefab.Value(), &holder.GetTransform());
    piece.GetTransform().SetPosition({0, 1, 0});
    piece.GetTransform().SetLocalScale({0.02f, 0.02f, 0.05f});
    Grabbable* grabbable = piece.GetComponent<Grabbable>();
    ASSERT_NE(grabbable, nullptr) << "the template carries its grabbable";
    ASSERT_NE(piece.GetComponent<DrawingSphere>(), nullptr);

    // The piece's near end is at z = −0.025, so a reach of 0.03 from z = −0.03 overlaps it.
    Grabber& hand = w.Hand(ControllerHand::Right, {0, 1, -0.03f}, 0.03f);
    w.Step(2);
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    ASSERT_TRUE(grabbable->BeingHeld) << "the hand touching the piece takes it";
    // After 20 steps the hand is at (0.2, 1.1, −0.03). The piece keeps its 3 cm lead along z and
    // should end at (0.2, 1.1, 0).
    for (int i = 1; i <= 20; ++i) {
        hand.GetTransform().SetPosition({0.01f * static_cast<float>(i), 1 + 0.005f * static_cast<float>(i), -0.03f});
        w.Step();
    }
    w.Grip(ControllerHand::Right, 0);
    w.Step();
    EXPECT_FALSE(grabbable->BeingHeld);
    // The hand opened right after moving by about 1.1 cm a step, so a piece that was thrown or
    // fell would be well outside the 2 mm by now.
    w.StepSeconds(1.0);
    EXPECT_TRUE(Near(piece.GetTransform().Position(), {0.2f, 1.1f, 0}, 0.002f)) << "kept where the hand left it";
    EXPECT_TRUE(piece.GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(piece.GetTransform().Parent(), &holder.GetTransform()) << "still part of its stroke";
    EXPECT_FALSE(grabbable->IsTicking());
}

INSTANTIATE_TEST_SUITE_P(Templates, DrawnPieceGrab,
                         testing::Values(PieceRow{"Capsule", "prefabs/CapsulePiece.json"},
                                         PieceRow{"Cube", "prefabs/CubePiece.json"}),
                         RowName{});

}  // namespace
}  // namespace ballpoint
