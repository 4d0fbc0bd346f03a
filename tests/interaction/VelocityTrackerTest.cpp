/*
 * Pins down where a hand's velocity comes from: the controller's own reading, turned by the play
 * space into the world, or the movement of the hand object from step to step. Tracked builds the
 * world with its simulated controller and tracker, and StepMoving shifts the hand before every
 * step so that samples exist when the averages are read. The last case reads the averages without
 * having taken a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "engine/xr/XRUsage.h"
#include "input/InputBridge.h"
#include "interaction/VelocityTracker.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

// A right controller whose own velocity the test sets, a play space turned a quarter round, and
// a tracker on a hand object that moves 1 cm a step along z.
struct Tracked {
    TestWorld world{GrabWorld::STEP, GrabWorld::STEP};
    SimulatedBackend* sim = nullptr;
    std::uint32_t right = 0;
    VelocityTracker* tracker = nullptr;
    Tracked() {
        auto backend = std::make_unique<SimulatedBackend>();
        // Taken before the move into the module: moving a unique_ptr leaves the object where it
        // is, so sim stays usable as long as the world keeps the module.
        sim = backend.get();
        world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(backend)));
        right = sim->AddController(Handedness::Right, "Oculus Touch Controller - Right", "Oculus");
        world.Spawn(VelocityTracker::PLAY_SPACE_NAME).GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        world.SpawnWith<InputBridge>("InputBridge");
        tracker = &world.SpawnWith<VelocityTracker>("Hand");
        tracker->controllerHand = ControllerHand::Right;
    }
    void StepMoving(int steps) {
        for (int i = 0; i < steps; ++i) {
            tracker->GetTransform().Translate({0, 0, 0.01f}, Space::World);
            world.Step();
        }
    }
};

TEST(VelocityTracker, TheControllersOwnVelocityTurnedIntoTheWorldWhenItReportsOne) {
    Tracked t;
    t.sim->Device(t.right).Set(XRUsage::DeviceVelocity, Vector3{1, 0, 0});
    t.StepMoving(4);
    EXPECT_TRUE(Near(t.tracker->GetVelocity(), {0, 0, -1}, 1e-4f)) << "right turned a quarter: backwards";
    EXPECT_TRUE(Near(t.tracker->GetAveragedVelocity(), {0, 0, -1}, 1e-4f));
}

TEST(VelocityTracker, ItsOwnMotionWhenTheControllerReportsNoneOrPerFrameIsAsked) {
    for (VelocityTrackingType type : {VelocityTrackingType::Device, VelocityTrackingType::PerFrame}) {
        Tracked t;
        t.tracker->trackingType = type;
        // A false reading of 5 along x is planted, so the per-frame case fails if the tracker
        // listens to the controller. In the Device case no velocity is set, which forces the
        // fallback to the hand's motion.
        if (type == VelocityTrackingType::PerFrame) t.sim->Device(t.right).Set(XRUsage::DeviceVelocity, Vector3{5, 0, 0});
        t.StepMoving(5);
        // 0.01 a step coming out as 0.72 a second means 72 steps a second.
        EXPECT_TRUE(Near(t.tracker->GetAveragedVelocity(), {0, 0, 0.72f}, 1e-3f)) << static_cast<int>(type);
    }
}

TEST(VelocityTracker, AnEmptyHistoryIsNotANumber) {
    TestWorld world;
    VelocityTracker& tracker = world.SpawnWith<VelocityTracker>("Hand");
    EXPECT_TRUE(std::isnan(tracker.GetAveragedVelocity().x));
    EXPECT_TRUE(std::isnan(tracker.GetAveragedAngularVelocity().x));
}

}  // namespace
}  // namespace ballpoint
