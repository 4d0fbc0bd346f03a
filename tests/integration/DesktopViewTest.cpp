/*
 * Checks what a player sees in the real scenes: the view each scene opens on, how the result panel
 * is placed, and the cues drawn for the right fingertip. The first two tests run on the desktop
 * emulator and judge positions by projecting them through the main camera; the last one uses
 * simulated devices and a hand put at exact points. The static current level is cleared before
 * each session is built, and frames are stepped after loading before anything is measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopStartView.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "rig/PlayerVR.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/support/game/FingertipHand.h"
#include "ui/FingertipCues.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// The same ratio as DesktopPlayer's 1280 by 720.
constexpr float ASPECT = 16.0f / 9.0f;

// Gives the first match in the order of FindAll, or null when no object has the name.
const SceneObject* FindByName(const std::string& name) {
    for (const Transform* transform : FindAll<Transform>()) {
        if (transform->Owner().Name() == name) return &transform->Owner();
    }
    return nullptr;
}

// A point behind the camera can still project to x and y between 0 and 1, so z must be positive as
// well. The margin is 5% on each side: a point at x 0.03 is on the screen but fails. Only the
// point itself is tested, not the extent of an object around it.
bool InView(const Camera& camera, Vector3 world) {
    const Vector3 viewport = camera.WorldToViewportPoint(world, ASPECT);
    return viewport.z > 0 && viewport.x > 0.05f && viewport.x < 0.95f && viewport.y > 0.05f && viewport.y < 0.95f;
}

// Each scene opens on what the player is to use: the menu's panel, the level's table and course.
TEST(DesktopViewTest, EachSceneStartsLookingAtItsTableOrPanel) {
    struct Row {
        const char* scene;
        std::vector<const char*> inView;  // names of objects that must be on the screen
    };
    const Row rows[] = {{"Menu", {"StartButton", "LevelModeButton"}},
                        {"Level1", {"Ball", "StartButton", "FinishPlatform", "ResetLevelButton"}}};
    for (const Row& row : rows) {
        // currentLevel is static, so it would otherwise carry over from the row or test before.
        LevelManager::currentLevel.reset();
        DesktopSession desktop;
        LevelSession& session = desktop.session;
        ASSERT_TRUE(session.Load(row.scene));
        session.World().Step(2);
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr) << row.scene;
        const DesktopStartView* view = FindFirst<DesktopStartView>();
        ASSERT_NE(view, nullptr) << row.scene << " says where the view starts";
        // The start view's own position is the point to look at, so it must project to the middle
        // of the screen, (0.5, 0.5).
        const Vector3 centre = camera->WorldToViewportPoint(view->GetTransform().Position(), ASPECT);
        EXPECT_NEAR(centre.x, 0.5f, 1e-3f) << row.scene;
        EXPECT_NEAR(centre.y, 0.5f, 1e-3f) << row.scene;
        for (const char* name : row.inView) {
            const SceneObject* object = FindByName(name);
            ASSERT_NE(object, nullptr) << row.scene << ": " << name;
            EXPECT_TRUE(InView(*camera, object->GetTransform().Position())) << row.scene << ": " << name << " is off the screen";
        }
    }
}

// The result panel comes up where the player looks, turned to the player.
TEST(DesktopViewTest, TheResultPanelFacesThePlayer) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    LevelSession& session = desktop.session;
    ASSERT_TRUE(session.Load("Level1"));
    session.World().Step(2);
    const LevelFinishPanel* panel = LevelManager::Instance()->finishPanel.Get();
    ASSERT_NE(panel, nullptr);
    const Camera* camera = Camera::Main();
    const Vector3 place = panel->GetTransform().Position();
    EXPECT_TRUE(InView(*camera, place));
    const Vector3 toPanel = (place - camera->GetTransform().Position()).Normalized();
    // Forward runs from the player through the panel when its face is turned to the head, hence a
    // positive dot product. The limit of 0.95 allows about 18 degrees of error.
    EXPECT_GT(Vector3::Dot(panel->GetTransform().Forward(), toPanel), 0.95f) << "its face is turned to the head";
}

// With the right fingertip placed by hand: a line drops to what is below, and the button the
// fingertip is on lights up.
TEST(DesktopViewTest, TheFingertipDropsALineAndLightsUpWhatItTouches) {
    LevelManager::currentLevel.reset();
    auto backend = std::make_unique<SimulatedBackend>();
    // Taken before the move below, which leaves the pointer empty. The session then owns the
    // backend, so the reference is good for as long as the session lives.
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load("Level1"));
    sim.AddHeadset();
    FingertipHand finger(session.World(), *PlayerVR::Instance(), ControllerHand::Right);
    // Steps after each move, so that the cues are read for the new place and not for the last one.
    const auto tipAt = [&](Vector3 tip) {
        finger.MoveTo(tip);
        session.World().Step(2);
    };
    const FingertipCues* cues = FindFirst<FingertipCues>();
    ASSERT_NE(cues, nullptr) << "the rig carries the cues";
    const HoverButton* start = LevelManager::Instance()->startLevelBtn.Get();
    ASSERT_NE(start, nullptr);
    const Vector3 button = start->GetTransform().Position();

    const Vector3 above = button + Vector3{0, 0.1f, 0};
    tipAt(above);
    EXPECT_EQ(cues->Touched(1), nullptr) << "above the button, nothing is touched";
    const LineRenderer* drop = cues->DropLine(1);
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->IsEnabled());
    ASSERT_EQ(drop->PositionCount(), 2);
    EXPECT_TRUE(Vector3::Approximately(drop->GetPosition(0), above, 1e-4f));
    EXPECT_NEAR(drop->GetPosition(1).x, above.x, 1e-4f) << "straight down";
    // Looser than the checks on x and on the start, because the line ends on a surface while
    // button.y is the height of the button's origin.
    EXPECT_NEAR(drop->GetPosition(1).y, button.y, 0.03f) << "to the table under the button";
    tipAt(button);
    const Renderer* touched = cues->Touched(1);
    ASSERT_NE(touched, nullptr);
    // The renderer that lights up sits on a part under the button, so it is matched by ancestry
    // and not by identity.
    EXPECT_TRUE(touched->Owner().GetTransform().IsChildOf(start->GetTransform())) << "the button's cap lights up";
    tipAt(Vector3{-3, 1.2f, -3});
    EXPECT_EQ(cues->Touched(1), nullptr) << "in the air";
    EXPECT_FALSE(drop->IsEnabled()) << "nothing below";
}

}  // namespace
}  // namespace ballpoint
