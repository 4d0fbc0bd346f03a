#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"
#include "engine/xr/XRModule.h"
#include "handtracking/FingersPose.h"
#include "handtracking/HandTrackingSystem.h"
#include "tests/handtracking/HandsRig.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// The hand shapes the desktop emulator forms on its active tracked hand.
enum class Shape { Open, Fist, PointThumbUp, PointThumbDown, Pinch };

const char* ShapeId(Shape shape) {
    switch (shape) {
        case Shape::Open: return "Open";
        case Shape::Fist: return "Fist";
        case Shape::PointThumbUp: return "PointThumbUp";
        case Shape::PointThumbDown: return "PointThumbDown";
        case Shape::Pinch: return "Pinch";
    }
    return "";
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Open: return "open";
        case Shape::Fist: return "fist (right button)";
        case Shape::PointThumbUp: return "point, thumb up (3)";
        case Shape::PointThumbDown: return "point, thumb down (4)";
        case Shape::Pinch: return "pinch (left button)";
    }
    return "";
}

// The emulator in tracked-hand mode with the hand-tracking system measuring its hands.
class EmulatedHands {
public:
    EmulatedHands() {
        auto backend = std::make_unique<DesktopEmulatorBackend>();
        emulator = backend.get();
        world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(backend)));
        emulator->SetInputSource([this] { return input; });
        SceneObject& rig = world.Spawn("PlayerRig");
        rig.SetActive(false);
        hands = &rig.AddComponent<HandTrackingSystem>();
        for (const Handedness side : {Handedness::Left, Handedness::Right}) {
            SceneObject& hand = world.Spawn(side == Handedness::Left ? "LeftHand" : "RightHand");
            TrackedHand& tracked = hand.AddComponent<TrackedHand>();
            tracked.handedness = side;
            hand.AddComponent<HandSkeleton>().handedness = side;
            (side == Handedness::Left ? hands->LeftHand : hands->RightHand) = &tracked;
        }
        rig.SetActive(true);
        Tap(DesktopKeyMap::KeyFor(DesktopAction::SwitchControllersAndHands));
    }

    void Tap(DesktopKey key) {
        input.SetHeld(key, true);
        world.Step();
        input.SetHeld(key, false);
        world.Step();
    }

    // Makes `hand` the active one and forms the shape with it; the other hand stays open.
    void Form(Shape shape, Handedness hand) {
        input.keysHeld.reset();
        input.buttonsHeld.reset();
        world.Step();
        if (emulator->ActiveHand() != hand) Tap(DesktopKeyMap::KeyFor(DesktopAction::SwitchHand));
        switch (shape) {
            case Shape::Open: break;
            case Shape::Fist: input.SetHeld(DesktopMouseButton::Right, true); break;
            case Shape::PointThumbUp: input.SetHeld(DesktopKeyMap::KeyFor(DesktopAction::PoseTeleportAim), true); break;
            case Shape::PointThumbDown:
                input.SetHeld(DesktopKeyMap::KeyFor(DesktopAction::PoseTeleportRelease), true);
                break;
            case Shape::Pinch: input.SetHeld(DesktopMouseButton::Left, true); break;
        }
        world.Step();
    }

    TestWorld world;
    DesktopEmulatorBackend* emulator = nullptr;
    DesktopInputState input;
    HandTrackingSystem* hands = nullptr;
};

struct ShippedPose {
    const char* file;
    Shape shape;
    Handedness hand;
};

// Every pose the game uses, with the shape it was measured on.
const ShippedPose SHIPPED_POSES[] = {
    {"LeftGrab", Shape::Fist, Handedness::Left},
    {"RightGrab", Shape::Fist, Handedness::Right},
    {"TeleportKeyDown", Shape::PointThumbUp, Handedness::Left},
    {"TeleportKeyUp", Shape::PointThumbDown, Handedness::Left},
};

std::filesystem::path PoseFolder() { return DefaultContentRoot() / "data" / "poses"; }

// Tenths of a millimetre, written as the decimals they are.
double Rounded(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

// Writes content/data/poses/ from the emulator's shapes (BALLPOINT_WRITE_POSES=1): the measures of
// the engine's hand skeleton, a tenth of a millimetre apart at most from the live ones.
TEST(FingerPoses, GeneratesThePoseFilesWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_POSES")) GTEST_SKIP() << "set BALLPOINT_WRITE_POSES=1 to regenerate";
    EmulatedHands emulated;
    std::filesystem::create_directories(PoseFolder());
    for (const ShippedPose& shipped : SHIPPED_POSES) {
        emulated.Form(shipped.shape, shipped.hand);
        const std::shared_ptr<FingersPose> pose = emulated.hands->CatchPose(shipped.hand == Handedness::Right);
        // In the order of the file format, as the other data files are written.
        nlohmann::ordered_json fingers = nlohmann::ordered_json::array();
        for (const Finger& finger : pose->fingers) {
            nlohmann::ordered_json measures = nlohmann::ordered_json::array();
            for (const float measure : finger.bones) measures.push_back(Rounded(measure));
            fingers.push_back({{"tracked", finger.tracked}, {"name", finger.name}, {"bones", measures}});
        }
        const nlohmann::ordered_json asset = {
            {"type", "FingersPose"},
            {"fields", {{"hand", pose->hand == FingerHand::Left ? "Left" : "Right"}, {"fingers", fingers}}}};
        std::ofstream file(PoseFolder() / (std::string(shipped.file) + ".json"));
        file << asset.dump(1) << "\n";
        ASSERT_TRUE(file.good()) << shipped.file;
    }
}

struct MatchRow {
    std::string name;
    ShippedPose pose;
    Shape formed;
    Handedness formedBy;
    bool matches;
    friend void PrintTo(const MatchRow& row, std::ostream* out) { *out << row.name; }
};

std::vector<MatchRow> MatchRows() {
    std::vector<MatchRow> rows;
    for (const ShippedPose& pose : SHIPPED_POSES) {
        for (const Shape shape : {Shape::Open, Shape::Fist, Shape::PointThumbUp, Shape::PointThumbDown, Shape::Pinch}) {
            rows.push_back({std::string(pose.file) + "_" + ShapeId(shape), pose, shape, pose.hand, shape == pose.shape});
        }
        // Its shape on the other hand: a pose is one hand's.
        const Handedness other = pose.hand == Handedness::Left ? Handedness::Right : Handedness::Left;
        rows.push_back({std::string(pose.file) + "_OnTheOtherHand", pose, pose.shape, other, false});
    }
    return rows;
}

class ShippedPoseMatch : public ::testing::TestWithParam<MatchRow> {};

// The shipped files, measured live on the emulated hands: each pose is shown only by its own shape.
TEST_P(ShippedPoseMatch, EachPoseMatchesItsOwnShapeOnItsOwnHandOnly) {
    const MatchRow& row = GetParam();
    const std::shared_ptr<FingersPose> pose = LoadShippedPose(row.pose.file);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->hand, row.pose.hand == Handedness::Left ? FingerHand::Left : FingerHand::Right);
    EmulatedHands emulated;
    emulated.Form(row.formed, row.formedBy);
    EXPECT_EQ(emulated.hands->CheckPose(pose.get()), row.matches) << ShapeName(row.formed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShippedPoseMatch, ::testing::ValuesIn(MatchRows()), RowName{});

// A hand tracked with low confidence on one finger the pose cares about does not show the pose,
// however well its measures fit; a finger the pose ignores may be uncertain.
TEST(FingerPoses, LowConfidenceOfATrackedFingerFailsThePose) {
    HandsRig rig(true);
    const std::shared_ptr<FingersPose> grab = LoadShippedPose("RightGrab");
    ASSERT_TRUE(grab);
    rig.PoseHand(Handedness::Right, DesktopEmulatorBackend::FIST);
    rig.Step();
    ASSERT_TRUE(rig.hands->CheckPose(grab.get()));
    for (int finger = 0; finger < HAND_FINGER_COUNT; ++finger) {
        SCOPED_TRACE(finger);
        rig.SetConfidence(Handedness::Right, finger, false);
        rig.Step();
        EXPECT_FALSE(rig.hands->CheckPose(grab.get()));
        grab->fingers[static_cast<std::size_t>(finger)].tracked = false;
        EXPECT_TRUE(rig.hands->CheckPose(grab.get())) << "an untracked finger is not asked";
        grab->fingers[static_cast<std::size_t>(finger)].tracked = true;
        rig.SetConfidence(Handedness::Right, finger, true);
    }
}

}  // namespace
}  // namespace ballpoint
