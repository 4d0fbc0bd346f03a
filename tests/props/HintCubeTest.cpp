/*
 * Tests a trigger volume that deactivates its object when one particular cube enters it, and whose
 * material pulses between two colours. HintScene sets up the volume with a cube on either side and
 * glides one of them in, by velocity or kinematically. The pulse test steps the world to chosen
 * moments after the enable and compares the material's colour with a clamped cosine. The pulse
 * runs on real time, so setting the time scale to zero must not stop it.
 */
#include "props/HintCube.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// 0.025 s a frame, so 40 steps make a second and the sampled moments below fall on whole frames.
constexpr float FRAME = 1.0f / 40.0f;
// The two colours differ in alpha as well as in red and green, so a blend that left the alpha out
// would be noticed.
const Color BASE{0.2f, 0.4f, 1.0f, 0.3f};
const Color FLASH{1.0f, 1.0f, 1.0f, 0.6f};
const Vector3 HINT_AT{0, 1, 0};

// A hint volume and two cubes beside it: the one it asks for and another.
struct HintScene {
    HintScene() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        // Half a unit away on each side, well outside the 0.1 wide volume, so entering happens
        // only through MoveIn.
        required = &Cube("Required", {0.5f, 1, 0});
        other = &Cube("Other", {-0.5f, 1, 0});
        SceneObject& object = world.Spawn("Hint");
        object.GetTransform().SetPosition(HINT_AT);
        BoxCollider& volume = object.AddComponent<BoxCollider>();
        volume.SetSize({0.1f, 0.1f, 0.1f});
        volume.SetTrigger(true);
        hint = &object.AddComponent<HintCube>();
        // The test keeps the same material the hint writes to, which is how Shown can read the
        // pulse without a renderer.
        hint->cubeMaterial = material;
        hint->baseColor = BASE;
        hint->flashColor = FLASH;
        hint->requiredCube = required;
    }

    BoxCollider& Cube(const char* name, Vector3 at) {
        SceneObject& object = world.Spawn(name);
        object.GetTransform().SetPosition(at);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize({0.04f, 0.04f, 0.04f});
        RigidBody& body = object.AddComponent<RigidBody>();
        // Without gravity a dynamic cube stays at the hint's height and moves only by the velocity
        // that MoveIn gives it.
        body.SetUseGravity(false);
        return box;
    }

    // Glides the cube into the middle of the hint over half a second.
    void MoveIn(BoxCollider& cube, bool kinematic) {
        RigidBody& body = *cube.GetComponent<RigidBody>();
        body.SetKinematic(kinematic);
        const Vector3 from = cube.GetTransform().Position();
        for (int i = 1; i <= 20; ++i) {
            // Targets are measured from the starting point, not from the last position, so small
            // errors do not add up. From x = 0.5 the tenth target is 0.25 and the twentieth is the
            // hint's centre.
            const Vector3 at = from + (HINT_AT - from) * (static_cast<float>(i) / 20.0f);
            if (kinematic) {
                body.MovePosition(at);
            } else {
                // The velocity that covers the remaining distance in one frame: a step of 0.025 in
                // 0.025 s gives a speed of 1. Recomputing it each time corrects any drift.
                body.SetVelocity((at - body.Position()) / FRAME);
            }
            world.Step();
        }
    }

    Color Shown() const { return material->GetColor(Material::COLOR); }

    TestWorld world{FRAME, FRAME};
    std::shared_ptr<Material> material = std::make_shared<Material>("Hint", ShaderKind::UnlitTransparent);
    BoxCollider* required = nullptr;
    BoxCollider* other = nullptr;
    HintCube* hint = nullptr;
};

struct EnterRow {
    const char* name;
    bool required;
    bool kinematic;
    bool hidden;
};
void PrintTo(const EnterRow& row, std::ostream* out) { *out << row.name; }

class HintEntering : public testing::TestWithParam<EnterRow> {};

TEST_P(HintEntering, OnlyItsRequiredCubePutsItAway) {
    const EnterRow& row = GetParam();
    HintScene scene;
    scene.MoveIn(row.required ? *scene.required : *scene.other, row.kinematic);
    // Looks at the object's own active flag, as the hint is put away by deactivating the whole
    // object and not just the component.
    EXPECT_EQ(!scene.hint->Owner().ActiveSelf(), row.hidden);
}

// Values are in the order required, kinematic, hidden. Hidden follows required in each row,
// whichever way the cube is moved.
INSTANTIATE_TEST_SUITE_P(Rows, HintEntering,
                         testing::Values(EnterRow{"RequiredCubeCarried", true, false, true},
                                         EnterRow{"RequiredCubeMovedKinematically", true, true, true},
                                         EnterRow{"AnotherCube", false, false, false},
                                         EnterRow{"AnotherCubeMovedKinematically", false, true, false}),
                         RowName{});

// s = cos(2π t) since the hint was enabled, clamped to 0..1: the flash colour at every whole
// second, the base colour from a quarter to three quarters of every second.
TEST(HintCubeTest, PulsesOncePerSecondOfRealTimeSinceEnabled) {
    HintScene scene;
    scene.world.Step(7);  // the pulse starts from the enable, not from start-up
    // Switching off and on again restarts the pulse, so startTime must equal the present moment
    // and not the 0.175 s earlier start.
    scene.hint->SetEnabled(false);
    scene.hint->SetEnabled(true);
    const float enabledAt = scene.hint->startTime;
    EXPECT_FLOAT_EQ(enabledAt, Time::RealTimeSinceStartup());
    // Steps until the given time after the enable, so calls must come in rising order. The 1e-4
    // margin keeps float rounding from adding an extra frame.
    auto shownAt = [&](float since) {
        while (Time::RealTimeSinceStartup() < enabledAt + since - 1e-4f) scene.world.Step();
        return scene.Shown();
    };
    EXPECT_TRUE(Color::Approximately(shownAt(0.025f), Color::Lerp(BASE, FLASH, std::cos(0.05f * Mathf::PI)), 1e-3f));
    // An eighth of a second is an eighth of a turn: the cosine is about 0.707, so red stands at
    // 0.2 + 0.8 × 0.707, or about 0.77.
    EXPECT_TRUE(Color::Approximately(shownAt(0.125f), Color::Lerp(BASE, FLASH, std::cos(0.25f * Mathf::PI)), 1e-3f));
    EXPECT_TRUE(Color::Approximately(shownAt(0.25f), BASE, 1e-3f));
    // The cosine is -1 here; unclamped, the blend would run past the base colour, away from the
    // flash.
    EXPECT_TRUE(Color::Approximately(shownAt(0.5f), BASE, 1e-3f)) << "clamped: no colour beyond the base";
    EXPECT_TRUE(Color::Approximately(shownAt(0.75f), BASE, 1e-3f));
    EXPECT_TRUE(Color::Approximately(shownAt(1.0f), FLASH, 1e-3f));
    // 2.875 s is an eighth before the third whole second, and the cosine is symmetric, so the
    // colour matches the one at 0.125 s.
    EXPECT_TRUE(Color::Approximately(shownAt(2.875f), Color::Lerp(BASE, FLASH, std::cos(0.25f * Mathf::PI)), 1e-3f));

    // Paused game time does not hold the pulse.
    Time::SetTimeScale(0);
    // The last sample was a blend, so reaching the plain base colour at 3.5 s shows that the pulse
    // moved on while game time stood still.
    const Color paused = shownAt(3.5f);
    // The time scale is static, so it is put back before the checks and does not leak into later
    // tests.
    Time::SetTimeScale(1);
    EXPECT_TRUE(Color::Approximately(paused, BASE, 1e-3f));
    EXPECT_TRUE(Color::Approximately(shownAt(4.0f), FLASH, 1e-3f));
}

}  // namespace
}  // namespace ballpoint
