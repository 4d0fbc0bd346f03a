/*
 * Tests a cube that fades step by step after a ball touches it and then loses its collider.
 * CubeScene drops a real physics body onto the cube, and since one world step equals one fade
 * step, the tests can count steps instead of measuring time. The fade shows in the cube's own
 * material, while the shared one must stay as it was. The tests cover the full schedule, restoring
 * during and after it, repeated touches, bodies that are not balls, and a cube without a renderer.
 */
#include "props/CrackingCube.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/Ball.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// One frame is one fade step.
constexpr float FRAME = CrackingCube::FADE_STEP;
constexpr float BALL_RADIUS = 0.02f;
const Vector3 CUBE_AT{0, 1, 0};
// Half the cube's thickness (0.01) plus the ball's radius plus a gap of 0.003: the centre starts
// at y = 1.033, so the ball is close but not yet touching.
const Vector3 ABOVE_CUBE = CUBE_AT + Vector3{0, 0.01f + BALL_RADIUS + 0.003f, 0};

// A cracking cube with its own collider and renderer, and a ball (or any other body) that drops
// onto it on demand.
struct CubeScene {
    explicit CubeScene(float timeToCrack = 3, float alpha = 1, bool fallerIsBall = true) {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& object = world.Spawn("Cube");
        object.GetTransform().SetPosition(CUBE_AT);
        collider = &object.AddComponent<BoxCollider>();
        collider->SetSize({0.1f, 0.02f, 0.1f});
        // The renderer gets its material before the CrackingCube is added, because the cube's
        // startingAlpha is expected to match this alpha before the first step is run.
        shared = std::make_shared<Material>("Crack", ShaderKind::LitTransparent);
        shared->SetColor(Material::BASE_COLOR, {0.9f, 0.5f, 0.2f, alpha});
        object.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
        cube = &object.AddComponent<CrackingCube>();
        cube->timeToCrack = timeToCrack;

        SceneObject& falling = world.Spawn(fallerIsBall ? "Ball" : "Crate");
        falling.GetTransform().SetPosition({5, 0, 0});
        falling.AddComponent<SphereCollider>().SetRadius(BALL_RADIUS);
        body = &falling.AddComponent<RigidBody>();
        // Held kinematic and five units to the side, so it neither falls nor touches anything
        // until DropBall.
        body->SetKinematic(true);
        if (fallerIsBall) falling.AddComponent<Ball>();
        faller = &falling;
    }

    // Puts the ball just above the cube and lets it fall until it touches: the frame of the
    // contact has run when this returns.
    void DropBall() {
        // Kinematic during the move, then dynamic with zero velocity, so that speed from an
        // earlier fall is not carried into this one.
        body->SetKinematic(true);
        faller->GetTransform().SetPosition(ABOVE_CUBE);
        body->SetKinematic(false);
        body->SetVelocity(Vector3::Zero());
        // Stops at the touch, or after 20 steps if the cube never cracks, as with the crate. If
        // the cube is already cracking no step is run, and the ball falls during the caller's next
        // steps.
        for (int i = 0; i < 20 && !cube->IsCracking(); ++i) world.Step();
    }
    // Takes the ball away from the cube.
    void LiftBall() {
        body->SetKinematic(true);
        faller->GetTransform().SetPosition({5, 0, 0});
        // A frame has to pass with the ball away, so that the physics sees the contact end and a
        // later drop counts as a new touch.
        world.Step();
    }

    float Alpha() const { return cube->myMaterial->GetColor(Material::BASE_COLOR).a; }

    TestWorld world{FRAME, FRAME};
    BoxCollider* collider = nullptr;
    std::shared_ptr<Material> shared;
    CrackingCube* cube = nullptr;
    SceneObject* faller = nullptr;
    RigidBody* body = nullptr;
};

struct CrackRow {
    const char* name;
    float timeToCrack;
    float startingAlpha;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failing case
// instead of its raw bytes.
void PrintTo(const CrackRow& row, std::ostream* out) { *out << row.name; }

class CubeCracking : public testing::TestWithParam<CrackRow> {};

// Every 0.1 s the alpha drops by startingAlpha / (timeToCrack × 10): transparent after
// timeToCrack, the collider gone 0.1 s later.
TEST_P(CubeCracking, FadesInTenthsOfASecondThenLosesItsColliderATenthLater) {
    const CrackRow& row = GetParam();
    CubeScene scene(row.timeToCrack, row.startingAlpha);
    EXPECT_FLOAT_EQ(scene.cube->startingAlpha, row.startingAlpha);
    scene.DropBall();
    ASSERT_TRUE(scene.cube->IsCracking()) << "the ball touched the cube";
    // Adding a half before the cast rounds to the nearest whole step: 0.5 s gives 5.5 and so 5
    // steps. With a starting alpha of 0.8 each step then takes 0.16, leaving 0.48 after the
    // second.
    const int steps = static_cast<int>(row.timeToCrack * 10 + 0.5f);
    const float step = row.startingAlpha / static_cast<float>(steps);
    EXPECT_FLOAT_EQ(scene.Alpha(), row.startingAlpha) << "nothing faded in the frame of the touch";
    for (int k = 1; k <= steps; ++k) {
        scene.world.Step();
        SCOPED_TRACE(k);
        EXPECT_NEAR(scene.Alpha(), row.startingAlpha - step * static_cast<float>(k), 1e-5f);
        EXPECT_TRUE(scene.collider->IsEnabled()) << "the collider stays while the cube fades";
    }
    scene.world.Step();
    EXPECT_FALSE(scene.collider->IsEnabled()) << "gone a tenth of a second after the fade";
    EXPECT_NEAR(scene.Alpha(), 0, 1e-5f);
    EXPECT_GE(scene.Alpha(), 0) << "never below clear";
    EXPECT_TRUE(scene.cube->IsCracking()) << "the handles stay set until restored";
    // Fading the shared material would change every other object that uses it, so the cube has to
    // work on its own instance.
    EXPECT_FLOAT_EQ(scene.shared->GetColor(Material::BASE_COLOR).a, row.startingAlpha)
        << "the shared material keeps its look";
}

// The rows give 30 steps of 1/30, 10 steps of 0.05 and 5 steps of 0.16, so neither the duration
// nor the starting alpha can be hard-coded.
INSTANTIATE_TEST_SUITE_P(Rows, CubeCracking,
                         testing::Values(CrackRow{"ThreeSecondsOpaque", 3, 1}, CrackRow{"OneSecondHalfAlpha", 1, 0.5f},
                                         CrackRow{"HalfASecond", 0.5f, 0.8f}),
                         RowName{});

TEST(CrackingCubeTest, RestoringMidwayStopsBothAndTheNextTouchStartsAfresh) {
    CubeScene scene;
    scene.DropBall();
    scene.world.Step(20);  // two seconds in
    // 20 of the 30 steps have run, which leaves an alpha of one third.
    EXPECT_NEAR(scene.Alpha(), 1 - 20.0f / 30.0f, 1e-5f);

    scene.cube->RestoreCube();
    EXPECT_FALSE(scene.cube->IsCracking());
    EXPECT_FLOAT_EQ(scene.Alpha(), 1);
    EXPECT_TRUE(scene.collider->IsEnabled());
    // The ball still rests on it, which is no new touch.
    scene.world.Step(15);
    // Only 11 steps of the old schedule were left, 10 to fade and one for the collider. The 15
    // just run would have finished both had either still been going.
    EXPECT_FLOAT_EQ(scene.Alpha(), 1) << "the fade was stopped";
    EXPECT_TRUE(scene.collider->IsEnabled()) << "the crack was stopped";

    scene.LiftBall();
    scene.DropBall();
    ASSERT_TRUE(scene.cube->IsCracking());
    scene.world.Step(30);
    EXPECT_NEAR(scene.Alpha(), 0, 1e-5f);
    EXPECT_TRUE(scene.collider->IsEnabled());
    scene.world.Step();
    EXPECT_FALSE(scene.collider->IsEnabled()) << "3.1 s after the new touch";
}

TEST(CrackingCubeTest, RestoringACrackedCubeMakesItSolidAndOpaqueAgain) {
    CubeScene scene(1, 0.6f);
    scene.DropBall();
    // A one-second cube needs 10 fade steps and one more for the collider, so 15 steps are well
    // past the end.
    scene.world.Step(15);
    ASSERT_FALSE(scene.collider->IsEnabled());
    scene.cube->RestoreCube();
    EXPECT_TRUE(scene.collider->IsEnabled());
    // Back to the 0.6 it started with, not to fully opaque.
    EXPECT_FLOAT_EQ(scene.Alpha(), 0.6f);
    const Color color = scene.cube->myMaterial->GetColor(Material::BASE_COLOR);
    EXPECT_FLOAT_EQ(color.r, 0.9f) << "only the alpha comes back, the colour is kept";
}

TEST(CrackingCubeTest, TouchingAgainWhileFadingStartsNothingNew) {
    CubeScene scene;
    scene.DropBall();
    const double touched = scene.world.GameTime();
    scene.world.Step(10);
    scene.LiftBall();
    scene.DropBall();
    // Makes sure the second drop comes over a second after the first touch. Had it restarted the
    // fade, at most 19 of 30 steps would have run by the 3.0 s mark, leaving an alpha of about
    // 0.37 instead of zero.
    ASSERT_GT(scene.world.GameTime(), touched + 1);
    // Still on the schedule of the first touch: the collider goes 3.1 s after it.
    while (scene.world.GameTime() < touched + 3.0 - 1e-4) scene.world.Step();
    EXPECT_NEAR(scene.Alpha(), 0, 1e-5f) << "the fade of the first touch ran out";
    EXPECT_TRUE(scene.collider->IsEnabled());
    scene.world.Step();
    EXPECT_FALSE(scene.collider->IsEnabled());
}

TEST(CrackingCubeTest, OnlyABallCracksIt) {
    // The crate has the same collider and body as the ball and lacks only the Ball component, so
    // that component is what decides.
    CubeScene scene(3, 1, false);
    scene.DropBall();
    EXPECT_FALSE(scene.cube->IsCracking());
    // With the 20 steps that DropBall used up, this makes 60 steps, nearly twice the 31 that a
    // full crack takes.
    scene.world.Step(40);
    EXPECT_TRUE(scene.collider->IsEnabled());
    EXPECT_FLOAT_EQ(scene.Alpha(), 1);
}

TEST(CrackingCubeTest, ACubeWithoutRendererStillCracksAndRestores) {
    TestWorld world{FRAME, FRAME};
    world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
    SceneObject& object = world.Spawn("Bare");
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    CrackingCube& cube = object.AddComponent<CrackingCube>();
    // Switched off by hand to stand for a cracked cube. RestoreCube has to bring the collider back
    // even though there is no renderer whose alpha it could reset.
    collider.SetEnabled(false);
    cube.RestoreCube();
    EXPECT_TRUE(collider.IsEnabled());
}

}  // namespace
}  // namespace ballpoint
