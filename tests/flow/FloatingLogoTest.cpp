/*
 * Steps a simulated game through the boot scene and reads the logo's state between steps, covering
 * its timing, its wait for the menu and how it follows the head. RegisterBoot puts a builder under
 * the name "Boot", which FlowGame's constructor has also registered, so it has to run after the
 * game is made and before Load. Load runs that builder, which fills the BootScene the test then
 * reads.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/CanvasGroup.h"
#include "flow/FloatingLogoController.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "tests/flow/FlowGame.h"

namespace ballpoint {
namespace {

// The refs are empty until the scene is built. The builder keeps the address of this object, so it
// must stay alive for as long as "Boot" may be loaded.
struct BootScene {
    Ref<FloatingLogoController> logo;
    Ref<CanvasGroup> group;
    Ref<ScreenFader> fader;
    Ref<Transform> head;
};

// A boot scene with a rig and the logo, its canvas group one level below the holder.
void RegisterBoot(FlowGame& game, BootScene& boot, float mainInterval) {
    // The interval is captured by value because the builder runs later, in Load, when this
    // function's parameter is gone.
    game.World().GetEngine().Scenes().RegisterBuilder("Boot", [&boot, mainInterval](Scene&) {
        SceneObject& rig = SceneObject::Create("Rig");
        PlayerVR& player = rig.AddComponent<PlayerVR>();
        SceneObject& head = SceneObject::Create("Head", &rig.GetTransform());
        // With the head at x = 0 and z = 0, the logo's expected place is simply eye height plus
        // the offset set below: (0, 1.6, 2).
        head.GetTransform().SetLocalPosition({0, 1.6f, 0});
        player.mainCamera = &head.GetTransform();
        player.fader = &SceneObject::Create("Fader", &head.GetTransform()).AddComponent<ScreenFader>();
        boot.head = &head.GetTransform();
        boot.fader = player.fader;

        SceneObject& logoObject = SceneObject::Create("Logo");
        SceneObject& holder = SceneObject::Create("Holder", &logoObject.GetTransform());
        boot.group = &SceneObject::Create("Canvas", &holder.GetTransform()).AddComponent<CanvasGroup>();
        FloatingLogoController& logo = logoObject.AddComponent<FloatingLogoController>();
        logo.canvasHolder = &holder.GetTransform();
        logo._mainInterval = mainInterval;
        logo._offsetPos = {0, 0, 2};
        boot.logo = &logo;
    });
}

// Checks points on both sides of each change. With an interval of 3 the samples fall at 0.9, 1.1,
// 3.1, 6.9 and 7.2 s, and the menu must be active only at the last.
TEST(FloatingLogoTest, MenuActivatesOnlyAfterTheLogoWasShownAndFadedOut) {
    struct Case {
        float mainInterval;
    };
    for (const Case& c : {Case{3}, Case{0.5f}, Case{0}}) {
        SCOPED_TRACE(c.mainInterval);
        FlowGame game(3, 0.05f);
        BootScene boot;
        RegisterBoot(game, boot, c.mainInterval);
        game.Load("Boot");
        EXPECT_EQ(boot.group->Alpha(), 0);

        game.StepSeconds(0.9);
        EXPECT_EQ(boot.fader->TargetLevel(), 0);
        game.StepSeconds(0.2);
        EXPECT_EQ(boot.fader->TargetLevel(), 1) << "the fader covers the view at 1 s";
        EXPECT_EQ(boot.logo->TargetTransform(), boot.head.Get());

        game.StepSeconds(2.0);  // 3.1 s: faded in
        // With no interval the logo may already progress at 3.1 s; with 0.5 or 3 it is still being
        // held.
        EXPECT_EQ(boot.logo->CanProgress(), c.mainInterval < 0.1f);
        // Once progress is allowed the fade-out may have begun, so full alpha is expected only
        // while the logo is held.
        if (!boot.logo->CanProgress()) {
            EXPECT_NEAR(boot.group->Alpha(), 1, 1e-4);
        }

        game.StepSeconds(c.mainInterval + 0.8);  // 3.9 s + interval: fading out, still the boot scene
        EXPECT_EQ(game.ActiveScene(), "Boot");
        EXPECT_TRUE(boot.logo->CanProgress());
        EXPECT_LT(boot.group->Alpha(), 1);

        game.StepSeconds(0.3);
        EXPECT_EQ(game.ActiveScene(), "Menu");
    }
}

TEST(FloatingLogoTest, AMenuThatNeverGetsReadyIsNeverActivated) {
    FlowGame game(3, 0.05f);
    BootScene boot;
    RegisterBoot(game, boot, 0.5f);
    // Leaves "Menu" out of the build list while its builder stays registered, so the menu cannot
    // be loaded. This has to come before the boot scene starts.
    game.World().GetEngine().Scenes().SetBuildList({"Boot"});
    game.Load("Boot");
    game.World().Log().Clear();
    game.StepSeconds(10);
    // Permission to progress is not enough by itself: long after the 0.5 s interval the scene is
    // unchanged and the logo has not faded.
    EXPECT_TRUE(boot.logo->CanProgress());
    EXPECT_EQ(game.ActiveScene(), "Boot");
    EXPECT_NEAR(boot.group->Alpha(), 1, 1e-4) << "the logo waits, shown";
}

TEST(FloatingLogoTest, TheLogoFloatsInFrontOfTheHeadAndFollowsIt) {
    FlowGame game(3, 0.05f);
    BootScene boot;
    RegisterBoot(game, boot, 30);  // long enough to stay in the boot scene
    game.Load("Boot");
    game.StepSeconds(1.1);
    Transform& holder = *boot.logo->canvasHolder;
    EXPECT_EQ(holder.Parent(), nullptr) << "detached from its parent";
    EXPECT_NEAR(holder.Position().z, 2, 1e-3);
    EXPECT_NEAR(holder.Position().y, 1.6f, 1e-3);

    // Moves the head 1 m sideways. The bounds after half a second are loose, so they rule out both
    // standing still and jumping without fixing the smoothing curve.
    boot.head->SetLocalPosition({1, 1.6f, 0});
    game.StepSeconds(0.5);
    const float halfway = holder.Position().x;
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f) << "smoothed, not snapped";
    // The test ends 9.6 s after loading, well inside the 30 s interval, so the logo has not begun
    // to leave.
    game.StepSeconds(8);
    EXPECT_NEAR(holder.Position().x, 1, 0.01f);
}

}  // namespace
}  // namespace ballpoint
