/*
 * Walks a simulated head about and checks when the panel that follows it starts to glide, how the
 * glide runs and where it ends. FollowedHead builds the rig and the panel, and Walk moves the head
 * a little before each frame, so its speed is known to the follower only through positions.
 */
#include "ui/CameraFollower.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "rig/PlayerVR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

constexpr float FRAME = 1.0f / 72.0f;
const Vector3 OFFSET{0, -0.2f, 0.6f};

// A head and a panel that follows it, authored OFFSET away from a head at the origin.
struct FollowedHead {
    FollowedHead() {
        SceneObject& rig = world.Spawn("PlayerRig");
        head = &world.Spawn("Head", &rig.GetTransform()).GetTransform();
        rig.AddComponent<PlayerVR>().mainCamera = head;
        SceneObject& panel = world.Spawn("Panel");
        panel.GetTransform().SetPosition(OFFSET);
        follower = &panel.AddComponent<CameraFollower>();
        world.Step();
    }

    // Moves the head along x at `speed` for `seconds`.
    void Walk(float speed, double seconds) {
        // Cut down to whole frames: 0.1 s is 7.2 frames and runs 7.
        const int frames = static_cast<int>(seconds / FRAME);
        for (int i = 0; i < frames; ++i) {
            head->SetPosition(head->Position() + Vector3{speed * FRAME, 0, 0});
            world.Step();
        }
    }

    Vector3 Panel() const { return follower->GetTransform().Position(); }

    TestWorld world{FRAME};
    Transform* head = nullptr;
    CameraFollower* follower = nullptr;
};

TEST(CameraFollowerTest, AHeadMovingFasterThanTheThresholdNeverTriggersAGlide) {
    FollowedHead scene;
    scene.Walk(0.35f, 3.0);
    EXPECT_FALSE(scene.follower->IsGliding());
    EXPECT_TRUE(Vector3::Approximately(scene.Panel(), OFFSET, 1e-5f));
}

TEST(CameraFollowerTest, OnceTheHeadSlowsAfterTravellingThePanelGlidesForThreeSecondsEasingOut) {
    FollowedHead scene;
    scene.Walk(0.35f, 1.0);
    scene.Walk(0.0f, 0.1);
    ASSERT_TRUE(scene.follower->IsGliding());
    // The head stands still by now, so this is the place the running glide is heading for.
    const Vector3 target = scene.head->Position() + OFFSET;

    scene.Walk(0.0f, 1.0);
    const float afterOne = Vector3::Distance(scene.Panel(), target);
    // Moves the head about 0.1 m on, so a glide that chased it would miss `target` in the last
    // check.
    scene.Walk(0.2f, 0.5);  // slower than the threshold: the running glide goes on to its target
    EXPECT_TRUE(scene.follower->IsGliding());
    EXPECT_LT(afterOne, Vector3::Distance(OFFSET, target) * 0.5f) << "most of the way within the first second";
    // With the 1.0 and 0.5 s before it this makes 3.1 s, just past the glide's three seconds.
    scene.Walk(0.0f, 1.6);
    EXPECT_FALSE(scene.follower->IsGliding());
    EXPECT_TRUE(Vector3::Approximately(scene.Panel(), target, 1e-5f)) << "set exactly on the target it started for";
}

TEST(CameraFollowerTest, APanelBehindTheHeadGlidesBackInFront) {
    FollowedHead scene;
    // The panel stays at z 0.6, so the head is now 0.4 m past it. The jump is fast movement in the
    // first frame, and in the second the head is still.
    scene.head->SetPosition({0, 0, 1.0f});
    scene.world.Step();
    scene.world.Step();
    EXPECT_TRUE(scene.follower->IsGliding());
}

}  // namespace
}  // namespace ballpoint
