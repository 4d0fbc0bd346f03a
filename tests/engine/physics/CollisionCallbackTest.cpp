/*
 * Runs short simulations and checks which contact and trigger callbacks reach the two sides of a
 * touching pair, in what order and with what data. A typical test builds a floor, balls or pieces
 * through PhysicsWorld, adds ContactJournal components that write to one shared vector, steps the
 * world and compares the vector with the expected lines. Sharing the vector is what lets a test
 * check the order across objects and not just what one object heard. Several tests hook an action
 * into a callback to destroy, disable or change objects while contacts are still being dispatched.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactJournal.h"
#include "tests/engine/physics/PhysicsWorld.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Matches the text anywhere in a line and keeps the journal's order. "Start" therefore picks
// "Floor.CollisionStart:Ball" and skips the Continue lines, while "Gate." with its dot picks what
// Gate wrote and leaves out "Ball.TriggerEnter:Gate".
std::vector<std::string> Starting(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : journal) {
        if (line.find(prefix) != std::string::npos) found.push_back(line);
    }
    return found;
}

// The two objects get different layers, so a side that was handed its own layer instead of the
// other's would fail here.
TEST(CollisionCallbackTest, CollisionStartReportsTheOtherObjectAndItsLayer) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    floor.Owner().SetLayer(Layers::DRAWING);
    auto& floorJournal = floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    RigidBody& ball = world.Ball("Ball", {0, 0.2f, 0});
    ball.Owner().SetLayer(Layers::BALL);
    auto& ballJournal = ball.Owner().AddComponent<ContactJournal>(journal, "Ball");

    // The ball starts 0.2 above the floor's surface at y 0 and lands well within this time.
    // Continue lines pile up after the landing, which is why the order check looks at the Start
    // lines alone.
    world.StepSeconds(0.5);
    // The floor was made first, so its side hears first.
    ASSERT_THAT(Starting(journal, "Start"), ElementsAre("Floor.CollisionStart:Ball", "Ball.CollisionStart:Floor"));
    EXPECT_EQ(floorJournal.otherLayer, Layers::BALL);
    EXPECT_EQ(ballJournal.otherLayer, Layers::DRAWING);
    EXPECT_EQ(ballJournal.lastCollision.collider, &floor);
    // The floor has a collider but no rigid body, so the ball's side reads null here while the
    // floor's side gets the ball's body.
    EXPECT_EQ(ballJournal.lastCollision.rigidBody, nullptr);
    EXPECT_EQ(floorJournal.lastCollision.rigidBody, &ball);
}

TEST(CollisionCallbackTest, ContactsCarryPointsAndNormalsSeenFromEachSide) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    auto& floorJournal = floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    RigidBody& ball = world.Ball("Ball", {0.3f, 0.2f, 0});
    auto& ballJournal = ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    Collision landing;
    // The collision is copied from inside the Start callback because later Continue callbacks
    // overwrite lastCollision. At the end of the run it would describe a resting contact, without
    // the closing speed checked below.
    ballJournal.OnHook("CollisionStart", [&](const std::string&) { landing = ballJournal.lastCollision; });
    world.StepSeconds(0.5);

    ASSERT_FALSE(landing.contacts.empty());
    const ContactPoint& point = landing.contacts.front();
    // The normal points from the other collider towards the one being told: up for the ball, down
    // for the floor.
    EXPECT_TRUE(Vector3::Approximately(point.normal, Vector3::Up(), 1e-3f));
    // The ball is dropped at x 0.3 with no sideways speed, so it touches the floor's top face at
    // about (0.3, 0).
    EXPECT_NEAR(point.point.x, 0.3f, 1e-3f);
    EXPECT_NEAR(point.point.y, 0.0f, 2e-3f);
    EXPECT_EQ(point.thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(point.otherCollider, &floor);
    // The floor stands still: seen from the ball it comes up, at the speed the ball closed in with.
    EXPECT_GT(landing.relativeVelocity.y, 0.01f);
    EXPECT_NEAR(landing.relativeVelocity.x, 0.0f, 1e-4f);
    // The floor's journal is read after the run, not at the landing. That is enough for the
    // normal, which stays the same while the ball rests.
    ASSERT_FALSE(floorJournal.lastCollision.contacts.empty());
    EXPECT_TRUE(Vector3::Approximately(floorJournal.lastCollision.contacts.front().normal, Vector3::Down(), 1e-3f));
}

// A stored Collision must not keep dangling pointers: its references to the other side turn null
// when that side is destroyed, while the contact list itself and the references to the surviving
// side stay usable.
TEST(CollisionCallbackTest, AKeptCollisionReadsEmptyOnceTheOtherSideIsDestroyed) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    RigidBody& ball = world.Ball("Ball", {0, 0.2f, 0});
    auto& ballJournal = ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    Collision kept;
    ballJournal.OnHook("CollisionStart", [&](const std::string&) { kept = ballJournal.lastCollision; });
    world.StepSeconds(0.5);
    // Shows that the reference was set before the destruction, so the nulls below come from the
    // destruction and not from an empty copy.
    ASSERT_EQ(kept.OtherObject(), &floor.Owner());

    DestroyImmediate(floor.Owner());
    EXPECT_EQ(kept.collider.Get(), nullptr);
    EXPECT_EQ(kept.OtherObject(), nullptr);
    ASSERT_FALSE(kept.contacts.empty());
    EXPECT_EQ(kept.contacts.front().otherCollider.Get(), nullptr);
    EXPECT_EQ(kept.contacts.front().thisCollider.Get(), ball.GetComponent<SphereCollider>());
}

TEST(CollisionCallbackTest, ATouchingPairContinuesEveryStepAndEndsWhenParted) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    world.Floor(0);
    RigidBody& ball = world.Ball("Ball", {0, 0.1f, 0});
    ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    // Gives the ball time to land and settle. Clearing afterwards drops the Start line, so what
    // follows counts Continue callbacks alone.
    world.StepSeconds(1.0);
    journal.clear();

    // Three steps must give exactly three Continue lines, one a step, even though the ball is at
    // rest.
    world.Step(3);
    EXPECT_THAT(journal, ElementsAre("Ball.CollisionContinue:Floor", "Ball.CollisionContinue:Floor",
                                     "Ball.CollisionContinue:Floor"));
    journal.clear();
    // Moving the transform lifts the ball clear without any velocity. The parting is noticed in
    // the next step and reported as one End, with no Continue beside it.
    ball.GetTransform().SetPosition({0, 1, 0});
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Ball.CollisionEnd:Floor"));
    journal.clear();
    // Five steps are too few for the ball to drop back from y 1, so silence here means that End is
    // not repeated.
    world.Step(5);
    EXPECT_THAT(journal, IsEmpty());
}

// Body has the rigid body but no collider of its own; the sphere sits on its child. Both objects
// are told about the one contact, the collider's object first and the body's object after it.
TEST(CollisionCallbackTest, TheBodysObjectHearsOfItsChildCollidersContacts) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    world.Floor(0);
    SceneObject& body = world.World().Spawn("Body");
    body.GetTransform().SetPosition({0, 0.3f, 0});
    body.AddComponent<RigidBody>();
    body.AddComponent<ContactJournal>(journal, "Body");
    SceneObject& part = world.World().Spawn("Part", &body.GetTransform());
    // The offset is local, so the sphere starts at (0.1, 0.3, 0) in the world. With a radius of
    // 0.05 its lowest point is at y 0.25, clear of the floor until the body falls.
    part.GetTransform().SetLocalPosition({0.1f, 0, 0});
    part.AddComponent<SphereCollider>().SetRadius(0.05f);
    part.AddComponent<ContactJournal>(journal, "Part");

    world.StepSeconds(0.6);
    EXPECT_THAT(Starting(journal, "Start"), ElementsAre("Part.CollisionStart:Floor", "Body.CollisionStart:Floor"));
    EXPECT_EQ(part.GetComponent<SphereCollider>()->AttachedRigidBody(), body.GetComponent<RigidBody>());
}

// The three shapes overlap on purpose, so an empty journal shows that such pairs are not formed,
// not that nothing touched.
TEST(CollisionCallbackTest, RestingStaticAndKinematicPiecesHearNothing) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    // A width of 0.02 gives a capsule radius of 0.01. Centred at y 0.005 it reaches down to
    // -0.005, below the floor's surface at 0, and the static piece 0.01 away in z overlaps it too.
    SceneObject& kinematic = world.Piece("Kinematic", {-0.1f, 0.005f, 0}, {0.1f, 0.005f, 0}, 0.02f);
    kinematic.AddComponent<ContactJournal>(journal, "Kinematic");
    SceneObject& fixed = world.Piece("Static", {-0.1f, 0.005f, 0.01f}, {0.1f, 0.005f, 0.01f}, 0.02f, true);
    fixed.AddComponent<ContactJournal>(journal, "Static");
    world.StepSeconds(0.5);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(world.Module().TouchingPairCount(), 0u);
}

TEST(CollisionCallbackTest, TriggersReportTheEnteringColliderOncePerEntry) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    // The gate fills y 0.4 to 0.6, so the ball dropped from y 1 has to cross it on its way below
    // 0.
    BoxCollider& gate = world.StaticBox("Gate", {0, 0.5f, 0}, {1, 0.2f, 1});
    gate.SetTrigger(true);
    auto& gateJournal = gate.Owner().AddComponent<ContactJournal>(journal, "Gate");
    RigidBody& ball = world.Ball("Ball", {0, 1, 0});
    auto& ballJournal = ball.Owner().AddComponent<ContactJournal>(journal, "Ball");

    world.StepSeconds(1.0);  // falls through the gate: a trigger does not stop it
    EXPECT_LT(ball.GetTransform().Position().y, 0.0f);
    // The complete journal is compared, so a Continue line for the time spent inside, or a second
    // Enter, would fail. The gate's side hears first both on entry and on exit.
    EXPECT_THAT(journal, ElementsAre("Gate.TriggerEnter:Ball", "Ball.TriggerEnter:Gate", "Gate.TriggerExit:Ball",
                                     "Ball.TriggerExit:Gate"));
    EXPECT_EQ(gateJournal.lastTriggerOther, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(ballJournal.lastTriggerOther, &gate);

    // Thrown back up through it: a second entry, a second pair of callbacks.
    journal.clear();
    // The ball restarts below the gate's lower face at 0.4, fast enough to come out above 0.6
    // within the 0.3 seconds. Both an Enter and an Exit are therefore expected.
    ball.GetTransform().SetPosition({0, 0.2f, 0});
    ball.SetVelocity({0, 4, 0});
    world.StepSeconds(0.3);
    EXPECT_THAT(Starting(journal, "Gate."), ElementsAre("Gate.TriggerEnter:Ball", "Gate.TriggerExit:Ball"));
}

// The piece is moved by its transform, with no velocity, and has to wake up and be tested against
// the trigger in the very next step.
TEST(CollisionCallbackTest, AKinematicPieceMovedIntoATriggerEntersIt) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& eraser = world.StaticBox("Eraser", {1, 0, 0}, {0.1f, 0.1f, 0.1f});
    eraser.SetTrigger(true);
    eraser.Owner().AddComponent<ContactJournal>(journal, "Eraser");
    SceneObject& piece = world.Piece("Piece", {-0.01f, 0, 0}, {0.01f, 0, 0}, 0.02f);
    world.StepSeconds(3.0);  // long enough for the piece to fall asleep
    // The eraser spans x 0.95 to 1.05, so the piece's centre lands in its middle; the later move
    // to x 2 takes it right out.
    piece.GetTransform().SetPosition({1, 0, 0});
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Eraser.TriggerEnter:Piece"));
    piece.GetTransform().SetPosition({2, 0, 0});
    world.Step();
    // The journal was not cleared, so the Enter line from before is still in front of the new Exit
    // line.
    EXPECT_THAT(journal, ElementsAre("Eraser.TriggerEnter:Piece", "Eraser.TriggerExit:Piece"));
}

// A resting piece made inside a fixed trigger enters it, though neither ever moves, in the frame
// it is made in as well as later: the fixed eraser volumes hear of pieces drawn inside them.
TEST(CollisionCallbackTest, AKinematicPieceMadeInsideATriggerEntersIt) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    // Spans 0.85 to 1.15 in x and -0.15 to 0.15 in y. Both pieces, at y 0 and y 0.05, lie wholly
    // inside, with no surface crossing to give them away.
    BoxCollider& eraser = world.StaticBox("Eraser", {1, 0, 0}, {0.3f, 0.3f, 0.3f});
    eraser.SetTrigger(true);
    eraser.Owner().AddComponent<ContactJournal>(journal, "Eraser");
    world.Piece("First", {0.99f, 0, 0}, {1.01f, 0, 0}, 0.02f);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Eraser.TriggerEnter:First")) << "made in the trigger's own frame";
    world.StepSeconds(2.0);
    // The second piece has a box where the first had a capsule, and it comes after the trigger has
    // been at rest for two seconds.
    world.CubePiece("Second", {0.99f, 0.05f, 0}, {1.01f, 0.05f, 0}, 0.02f);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Eraser.TriggerEnter:First", "Eraser.TriggerEnter:Second"));
    world.StepSeconds(2.0);
    EXPECT_THAT(journal, ElementsAre("Eraser.TriggerEnter:First", "Eraser.TriggerEnter:Second")) << "both stay inside";
}

// One way to destroy a ball from inside First's CollisionStart callback: at once or deferred, and
// either First itself or Second, whose own callback may still be waiting.
struct DestroyRow {
    const char* name;
    bool immediate;
    bool destroyBall;  // else the floor's other ball
};

class DestroyInCallbackTest : public testing::TestWithParam<DestroyRow> {};

TEST_P(DestroyInCallbackTest, TheDispatchGoesOnAndTheObjectIsGone) {
    const DestroyRow& row = GetParam();
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    RigidBody& first = world.Ball("First", {0, 0.1f, 0});
    auto& firstJournal = first.Owner().AddComponent<ContactJournal>(journal, "First");
    RigidBody& second = world.Ball("Second", {1, 0.1f, 0});
    second.Owner().AddComponent<ContactJournal>(journal, "Second");
    // A Ref is used because it reads as empty once the object is gone; the plain references to the
    // balls would dangle after the destruction.
    Ref<SceneObject> victim(row.destroyBall ? first.Owner() : second.Owner());
    // With an immediate self row this destroys the journal whose callback is running, so the
    // dispatch has to survive losing the object it is calling.
    firstJournal.OnHook("CollisionStart", [&](const std::string&) {
        if (row.immediate) {
            DestroyImmediate(*victim);
        } else {
            Destroy(*victim);
        }
    });

    world.StepSeconds(0.5);
    EXPECT_FALSE(victim);
    const auto starts = Starting(journal, "Start");
    // Both balls land in the same step; the floor side of each pair hears first.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0], "Floor.CollisionStart:First");
    // First is listed even when it destroys itself, because the journal line is written before the
    // hooked action runs.
    EXPECT_EQ(starts[1], "First.CollisionStart:Floor");
    // Worked through the rows: ImmediateOther expects false, since Second dies before its turn.
    // DeferredOther expects true, and the two Self rows expect true because Second is untouched.
    const bool secondHeard = std::find(starts.begin(), starts.end(), "Second.CollisionStart:Floor") != starts.end();
    // An immediate destruction silences the victim at once; a deferred one only at the end of the frame.
    EXPECT_EQ(secondHeard, row.destroyBall || !row.immediate);
    world.Step(3);  // what is left keeps working
    EXPECT_TRUE(SceneObject::Find("Floor"));
}

INSTANTIATE_TEST_SUITE_P(Table, DestroyInCallbackTest,
                         testing::Values(DestroyRow{"DeferredSelf", false, true}, DestroyRow{"ImmediateSelf", true, true},
                                         DestroyRow{"DeferredOther", false, false},
                                         DestroyRow{"ImmediateOther", true, false}),
                         RowName{});

// The floor is told first and destroys First on the spot, so First's own Start must be dropped
// while the other pair goes on.
TEST(CollisionCallbackTest, ACallbackMayDestroyAndThenQuery) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    auto& floorJournal = floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    RigidBody& first = world.Ball("First", {0, 0.1f, 0});
    first.Owner().AddComponent<ContactJournal>(journal, "First");
    RigidBody& second = world.Ball("Second", {1, 0.1f, 0});
    second.Owner().AddComponent<ContactJournal>(journal, "Second");
    bool found = false;
    floorJournal.OnHook("CollisionStart", [&](const std::string&) {
        DestroyImmediate(first.Owner());
        RaycastHit hit;
        // The ray starts at y 1 straight above First. Hitting the floor shows that the destroyed
        // ball has already left the scene that queries see, even in the middle of the dispatch.
        found = Physics::Raycast({0, 1, 0}, Vector3::Down(), hit, 2.0f) && hit.collider == &floor;
    });
    world.StepSeconds(0.5);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "First.CollisionStart:Floor"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Second.CollisionStart:Floor"), 1);
}

TEST(CollisionCallbackTest, ACallbackMayDisableTheOtherCollider) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    BoxCollider& floor = world.Floor(0);
    auto& floorJournal = floor.Owner().AddComponent<ContactJournal>(journal, "Floor");
    RigidBody& ball = world.Ball("Ball", {0, 0.1f, 0});
    ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    // Runs while the floor's side is being told, before the ball's side of the same pair has had
    // its turn.
    floorJournal.OnHook("CollisionStart", [&](const std::string&) { ball.GetComponent<SphereCollider>()->SetEnabled(false); });

    world.StepSeconds(0.5);
    // The ball's side left before it was told, and nothing ends: it simply falls through.
    EXPECT_THAT(journal, ElementsAre("Floor.CollisionStart:Ball"));
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

TEST(CollisionCallbackTest, ACallbackMayMakeTheBodyKinematic) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    world.Floor(0);
    RigidBody& ball = world.Ball("Ball", {0, 0.1f, 0});
    auto& ballJournal = ball.Owner().AddComponent<ContactJournal>(journal, "Ball");
    // Changes the body's kind from within its own contact callback, so the pair stops being valid
    // while it is still being reported.
    ballJournal.OnHook("CollisionStart", [&](const std::string&) { ball.SetKinematic(true); });
    world.StepSeconds(0.5);
    const float held = ball.GetTransform().Position().y;
    EXPECT_NEAR(held, 0.025f, 0.005f);
    // A kinematic ball and a static floor do not pair: the contact ends.
    EXPECT_THAT(journal, ElementsAre("Ball.CollisionStart:Floor", "Ball.CollisionEnd:Floor"));
    // Exact equality is meant: a kinematic body is not moved by gravity or contacts, so its height
    // must not drift at all.
    world.StepSeconds(0.5);
    EXPECT_EQ(ball.GetTransform().Position().y, held);
}

TEST(CollisionCallbackTest, DisabledComponentsOnActiveObjectsStillHear) {
    PhysicsWorld world;
    std::vector<std::string> journal;
    world.Floor(0);
    RigidBody& ball = world.Ball("Ball", {0, 0.1f, 0});
    // Disabling the component does not mute its contact callbacks; the object itself stays active,
    // and that is what counts here.
    ball.Owner().AddComponent<ContactJournal>(journal, "Ball").SetEnabled(false);
    world.StepSeconds(0.5);
    EXPECT_THAT(Starting(journal, "Start"), ElementsAre("Ball.CollisionStart:Floor"));
}

TEST(CollisionCallbackTest, WithoutAModuleAColliderLogsOnce) {
    // A plain TestWorld is used in place of PhysicsWorld, whose constructor would add the physics
    // module.
    TestWorld world(PhysicsWorld::STEP, PhysicsWorld::STEP);
    SceneObject& object = world.Spawn("Loner");
    auto& box = object.AddComponent<BoxCollider>();
    // Switching the object off and on gives the collider a second chance to log the message; the
    // count must still be 1.
    object.SetActive(false);
    object.SetActive(true);
    world.Step(2);
    EXPECT_EQ(world.Log().Count("No physics module is running: the collider on 'Loner' does nothing."), 1);
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
}

}  // namespace
}  // namespace ballpoint
