/*
 * Runs both erasers, the hand-held rubber and the fixed volume, against drawn pieces in a world
 * with real physics, and checks what is removed and how much paint comes back. EraserWorld builds
 * the level, pieces and erasers, and the tests bring them together by sliding the rubber, moving a
 * piece's holder or creating the piece inside a volume. Erasing covers which eraser works in which
 * state of the level and on which layer. ErasedTwice covers several contacts in one step. Pieces
 * are watched through Ref, which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing/DrawingSphere.h"
#include "drawing/Rubber.h"
#include "drawing/StaticRubber.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextLabel.h"
#include "flow/LevelManager.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

constexpr float STEP = 1.0f / 72.0f;
constexpr float PIECE_COST = 2.5f;
constexpr Vector3 AT{0, 1, 0};
// Two units from AT along x, far outside the 0.3 wide volume placed there, so a piece can exist
// first and be carried in later.
constexpr Vector3 AWAY{2, 1, 0};

// A level with 10 paint left and its paint label, physics at 72 steps a second, and builders for
// pieces (as the drawing makes them: a holder, the kinematic piece below it) and the two erasers.
struct EraserWorld {
    EraserWorld() {
        // The module is added before any object is spawned, so physics is there when the first
        // collider or body appears.
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        LevelManager::currentLevel.reset();
        level = &world.SpawnWith<LevelManager>("LevelManager");
        label = &world.SpawnWith<TextLabel>("PaintText");
        level->paintingCapacityText = label;
        level->paintingCapacity = 10;
        world.Step();
    }

    // A piece costing PIECE_COST at `position` under its segment holder; its collider on the piece
    // itself, on a child, or on both.
    enum class Colliders { OnThePiece, OnAChild, OnBoth };
    SceneObject& Piece(Vector3 position, Colliders colliders = Colliders::OnThePiece, int layer = Layers::DRAWING) {
        SceneObject& holder = world.Spawn("Segment");
        holder.GetTransform().SetPosition(position);
        SceneObject& piece = world.Spawn("Piece", &holder.GetTransform());
        // The piece is inactive until its layer, cost, body and colliders are set, so physics does
        // not meet it half built, for instance on the wrong layer.
        piece.SetActive(false);
        piece.SetLayer(layer);
        piece.AddComponent<DrawingSphere>().paintUsage = PIECE_COST;
        RigidBody& body = piece.AddComponent<RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        // The two conditions overlap on purpose: OnBoth passes this one and the next, while each
        // of the other values passes just one.
        if (colliders != Colliders::OnAChild) piece.AddComponent<BoxCollider>().SetSize({0.02f, 0.02f, 0.1f});
        if (colliders != Colliders::OnThePiece) {
            SceneObject& part = world.Spawn("Part", &piece.GetTransform());
            part.SetLayer(layer);
            // The shift is small against the box length of 0.1, so with OnBoth the two boxes
            // overlap and reach an eraser together.
            part.GetTransform().SetLocalPosition({0, 0, 0.02f});
            part.AddComponent<BoxCollider>().SetSize({0.02f, 0.02f, 0.1f});
        }
        piece.SetActive(true);
        return piece;
    }

    // A hand-held rubber 10 cm to the -x side of `target`, sliding towards it.
    RigidBody& RubberTowards(Vector3 target) {
        SceneObject& rubber = world.Spawn("Rubber");
        rubber.GetTransform().SetPosition(target - Vector3{0.1f, 0, 0});
        rubber.AddComponent<BoxCollider>().SetSize({0.05f, 0.02f, 0.025f});
        RigidBody& body = rubber.AddComponent<RigidBody>();
        // Without gravity the rubber keeps its height and slides straight along x into the target.
        body.SetUseGravity(false);
        rubber.AddComponent<Rubber>();
        // At 1 unit a second the 0.1 gap between the centres is covered in 0.1 s, about 7 steps,
        // well within the 0.5 s the test waits.
        body.SetVelocity({1, 0, 0});
        return body;
    }

    StaticRubber& Volume(Vector3 position) {
        SceneObject& volume = world.Spawn("EraserVolume");
        volume.GetTransform().SetPosition(position);
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        box.SetSize({0.3f, 0.3f, 0.3f});
        // A trigger reports overlaps without pushing back, so pieces can be placed or moved inside
        // the volume.
        box.SetTrigger(true);
        return volume.AddComponent<StaticRubber>();
    }

    TestWorld world{STEP, STEP};
    LevelManager* level = nullptr;
    TextLabel* label = nullptr;
};

enum class Eraser { RubberBumps, CarriedIntoVolume, DrawnInsideVolume };
// Becomes two flags on the level: BallRunning sets levelStarted, Finished sets levelCompleted, and
// Drawing leaves both false.
enum class LevelState { Drawing, BallRunning, Finished };

struct EraseRow {
    const char* name;
    Eraser eraser;
    LevelState state;
    EraserWorld::Colliders colliders;
    int layer;
    bool erased;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in messages
    // instead of its raw bytes.
    friend void PrintTo(const EraseRow& row, std::ostream* out) { *out << row.name; }
};

class Erasing : public ::testing::TestWithParam<EraseRow> {};

// An erased piece is gone, its segment holder stays, and the level has its paint back: 10 paint
// and a piece of 2.5 make 12.5.
TEST_P(Erasing, APieceTouchedByAnEraserGoesAndGivesItsPaintBack) {
    const EraseRow& row = GetParam();
    EraserWorld t;
    t.level->levelStarted = row.state == LevelState::BallRunning;
    t.level->levelCompleted = row.state == LevelState::Finished;
    // The volume exists before the piece, so in the DrawnInsideVolume rows the piece appears in a
    // volume that is already waiting.
    if (row.eraser != Eraser::RubberBumps) t.Volume(AT);
    const Ref<SceneObject> piece(
        &t.Piece(row.eraser == Eraser::CarriedIntoVolume ? AWAY : AT, row.colliders, row.layer));
    const Ref<SceneObject> holder(piece->Parent());
    t.world.Step();
    // A piece created inside the volume may already be gone after the first step, so only the
    // other rows can insist that it is still there.
    if (row.eraser != Eraser::DrawnInsideVolume) {
        ASSERT_TRUE(piece) << "nothing erases a piece out of reach";
    }
    if (row.eraser == Eraser::RubberBumps) t.RubberTowards(AT);
    // Moving the holder takes the piece along as its child, and the holder can still be checked
    // after the piece is gone.
    if (row.eraser == Eraser::CarriedIntoVolume) holder->GetTransform().SetPosition(AT);
    // Half a second is 36 steps, which also gives the rows that expect no erasing enough time for
    // a wrong one to show.
    t.world.StepSeconds(0.5);

    EXPECT_EQ(!piece, row.erased) << (row.erased ? "the piece is still there" : "the piece was erased");
    EXPECT_TRUE(holder) << "the segment's record stays";
    EXPECT_FLOAT_EQ(t.level->paintingCapacity, row.erased ? 12.5f : 10.0f);
    if (row.erased) {
        EXPECT_EQ(t.label->Text(), "12.5");
    }
}

constexpr int DRAWING = Layers::DRAWING;
constexpr int OTHER = Layers::DEFAULT;
using C = EraserWorld::Colliders;

// The rows set the erasers apart: a running ball stops the rubber but not the volume, while the
// layer matters to both. In the OnAChild row the touched collider belongs to the part, so the
// rubber has to get from there to the DrawingSphere on the parent.
INSTANTIATE_TEST_SUITE_P(Rows, Erasing,
                         ::testing::Values(EraseRow{"RubberErasesAPiece", Eraser::RubberBumps, LevelState::Drawing,
                                                    C::OnThePiece, DRAWING, true},
                                           EraseRow{"RubberErasesThePieceAboveAPartItTouches", Eraser::RubberBumps,
                                                    LevelState::Drawing, C::OnAChild, DRAWING, true},
                                           EraseRow{"RubberErasesNothingWhileTheBallRuns", Eraser::RubberBumps,
                                                    LevelState::BallRunning, C::OnThePiece, DRAWING, false},
                                           EraseRow{"RubberErasesNothingAfterTheFinish", Eraser::RubberBumps,
                                                    LevelState::Finished, C::OnThePiece, DRAWING, false},
                                           EraseRow{"RubberLeavesWhatIsNotDrawn", Eraser::RubberBumps,
                                                    LevelState::Drawing, C::OnThePiece, OTHER, false},
                                           EraseRow{"VolumeErasesAPieceCarriedIn", Eraser::CarriedIntoVolume,
                                                    LevelState::Drawing, C::OnThePiece, DRAWING, true},
                                           EraseRow{"VolumeErasesAPieceDrawnInside", Eraser::DrawnInsideVolume,
                                                    LevelState::Drawing, C::OnThePiece, DRAWING, true},
                                           EraseRow{"VolumeErasesWhileTheBallRuns", Eraser::CarriedIntoVolume,
                                                    LevelState::BallRunning, C::OnThePiece, DRAWING, true},
                                           EraseRow{"VolumeLeavesWhatIsNotDrawn", Eraser::CarriedIntoVolume,
                                                    LevelState::Drawing, C::OnThePiece, OTHER, false}),
                         RowName{});

struct TwiceRow {
    const char* name;
    int volumes;
    EraserWorld::Colliders colliders;
    friend void PrintTo(const TwiceRow& row, std::ostream* out) { *out << row.name; }
};

class ErasedTwice : public ::testing::TestWithParam<TwiceRow> {};

// A piece that meets erasers more than once in the same step (two of its colliders, two volumes)
// is still there until the frame ends, and must not pay back twice.
TEST_P(ErasedTwice, APieceIsRefundedOnce) {
    const TwiceRow& row = GetParam();
    EraserWorld t;
    // The volumes are 0.01 apart and 0.3 wide, so they almost coincide and a piece at AT lies in
    // both.
    for (int i = 0; i < row.volumes; ++i) t.Volume(AT + Vector3{0.01f * static_cast<float>(i), 0, 0});
    const Ref<SceneObject> piece(&t.Piece(AWAY, row.colliders));
    SceneObject* holder = piece->Parent();
    t.world.Step();
    holder->GetTransform().SetPosition(AT);
    // A single step, so that all contacts fall into the same one and the piece must be gone right
    // after it.
    t.world.Step();
    EXPECT_FALSE(piece);
    // One refund gives 10 + 2.5 = 12.5. Paying for each of two contacts would give 15.
    EXPECT_FLOAT_EQ(t.level->paintingCapacity, 12.5f);
}

// The rows make two, two and four pairs of collider and volume. With four, a refund for each pair
// would bring the paint to 20.
INSTANTIATE_TEST_SUITE_P(Rows, ErasedTwice,
                         ::testing::Values(TwiceRow{"TwoCollidersOfOnePiece", 1, C::OnBoth},
                                           TwiceRow{"TwoVolumesAtOnce", 2, C::OnThePiece},
                                           TwiceRow{"TwoCollidersInTwoVolumes", 2, C::OnBoth}),
                         RowName{});

}  // namespace
}  // namespace ballpoint
