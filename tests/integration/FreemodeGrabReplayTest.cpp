/*
 * Plays a recorded grabbing session through Freemode and checks its outcome with the rig's right
 * grabber. The script that made the recording is built again beside it, only to tell at which
 * frames the piece and the ball are let go, so recording and script must match. After a change to
 * the script the recording has to be written anew by the first test, which otherwise skips itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drawing/DrawingSphere.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/xr/ReplayBackend.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "tests/integration/FreemodeGrabScript.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"

namespace ballpoint {
namespace {

// Regenerates content/replays/FreemodeGrab.input from the script (BALLPOINT_WRITE_REPLAY=1).
TEST(FreemodeGrabReplayTest, GeneratesTheReplayWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    FreemodeGrabScript script;
    RecordScript("FreemodeGrab", "Freemode", script);
}

// Null when no grabber in the scene is set to the right hand.
Grabber* RightGrabber() {
    for (Grabber* grabber : FindAll<Grabber>()) {
        if (grabber->HandSide == ControllerHand::Right) return grabber;
    }
    return nullptr;
}

// The recording, through the rig's real grabbers: a drawn piece carried and put down, the ball
// thrown into the box.
TEST(FreemodeGrabReplayTest, APieceIsCarriedAndTheBallLandsInTheBox) {
    auto replay = ReplayBackend::Open(LevelSession::Replay("FreemodeGrab"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    // Read before the backend is moved into the session on the next line.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Freemode"));
    TestWorld& world = session.World();
    Grabber* hand = RightGrabber();
    ASSERT_NE(hand, nullptr) << "the rig has its right grabber";
    ASSERT_TRUE(hand->HandsGraphics) << "with the hand model it moves onto what it holds";
    EXPECT_EQ(hand->HandsGraphics->Owner().Name(), "RightControllerHand");
    SceneObject* ball = SceneObject::Find("ThrowBall");
    SceneObject* box = SceneObject::Find("ThrowBox");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(box, nullptr);

    std::vector<Grabbable*> grabbed;
    std::vector<Vector3> grabbedAt;
    // The position is noted at the moment of the grab, since the item moves with the hand from
    // then on.
    hand->onGrabEvent.AddListener([&](Grabbable* item) {
        grabbed.push_back(item);
        grabbedAt.push_back(item->GetTransform().Position());
    });
    FreemodeGrabScript script;
    int pieces = 0;
    for (int frame = 0; frame < frames; ++frame) {
        world.Step();
        // The release frame is the first with the grip open, so the frame before it is the last
        // one on which the piece must still be held.
        if (frame == script.PieceReleaseFrame() - 1) {
            pieces = static_cast<int>(FindAll<DrawingSphere>().size());
            EXPECT_TRUE(hand->HoldingItem()) << "a piece is in the hand";
        }
        if (frame == script.ThrowFrame() - 1) {
            EXPECT_EQ(hand->HeldGrabbable.Get(), ball->GetComponent<Grabbable>()) << "the ball is in the hand";
        }
    }
    EXPECT_GT(pieces, 3) << "a stroke was drawn";
    ASSERT_EQ(grabbed.size(), 2u);
    ASSERT_NE(grabbed[0]->GetComponent<DrawingSphere>(), nullptr) << "first a drawn piece";
    // The hand's way from grab to release is (0.1, 0.1, 0). Adding it to where the piece was
    // grabbed checks the carry without knowing exactly where that piece was drawn.
    const Vector3 moved = FreemodeGrabScript::PIECE_TO - FreemodeGrabScript::PIECE_AT;
    const Vector3 pieceNow = grabbed[0]->GetTransform().Position();
    EXPECT_LT(Vector3::Distance(pieceNow, grabbedAt[0] + moved), 0.01f)
        << "the piece went with the hand and stayed where it was put, at " << pieceNow.x << ", " << pieceNow.y
        << ", " << pieceNow.z;
    EXPECT_FALSE(grabbed[0]->BeingHeld);
    EXPECT_EQ(grabbed[1], ball->GetComponent<Grabbable>());
    EXPECT_FALSE(hand->HoldingItem());

    // Measured in the box's own space, so the limits hold wherever the box stands. The script ends
    // with three seconds of an open hand, which gives the ball time to land and settle.
    const Vector3 inBox = box->GetTransform().InverseTransformPoint(ball->GetTransform().Position());
    EXPECT_LT(std::abs(inBox.x), 0.18f) << "ball at x " << ball->GetTransform().Position().x;
    EXPECT_LT(std::abs(inBox.z), 0.18f) << "ball at z " << ball->GetTransform().Position().z;
    EXPECT_LT(inBox.y, 0.1f) << "resting inside, below the rim";
    EXPECT_GT(inBox.y, 0.0f);
}

}  // namespace
}  // namespace ballpoint
