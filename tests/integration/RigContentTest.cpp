/*
 * Loads shipped scenes with a simulated headset and checks, by stepping the world, when the rig
 * may move and when the view is covered. Each test builds a RigScene, which connects the headset
 * before loading, and must see `loaded` true before it relies on the rig. The tests then step
 * engine time, as the fader's level changes over frames, and move the head by writing a new device
 * position through the raw backend pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "flow/LevelManager.h"
#include "rig/HeadCollisionFade.h"
#include "rig/LocomotionManager.h"
#include "rig/PlayerGravity.h"
#include "rig/PlayerRotation.h"
#include "rig/PlayerTeleport.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "rig/ZarvPlayerController.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

// The shipped rig in a shipped scene, with a headset worn at 1.5 m.
struct RigScene {
    explicit RigScene(const std::string& scene) {
        // The current level is static and outlives a test, so it is cleared before loading;
        // otherwise a level left by an earlier test could carry into this scene.
        LevelManager::currentLevel.reset();
        auto owned = std::make_unique<SimulatedBackend>();
        // Taken before the move empties `owned`. The session receives the ownership, so this
        // pointer is for use only while the session lives.
        backend = owned.get();
        session = std::make_unique<LevelSession>(std::move(owned));
        headset = backend->AddHeadset("Oculus Quest", "Oculus");
        backend->Device(headset).Set(XRUsage::DevicePosition, Vector3{0, 1.5f, 0});
        loaded = session->Load(scene);
        player = FindFirst<ZarvPlayerController>();
    }
    std::unique_ptr<LevelSession> session;
    SimulatedBackend* backend = nullptr;
    std::uint32_t headset = 0;
    bool loaded = false;
    ZarvPlayerController* player = nullptr;
};

struct SceneRow {
    const char* scene;
    bool locomotion;  // gravity, turning and the choice of teleport or walking
    // GoogleTest finds this by argument-dependent lookup and prints the scene name for a failing
    // row instead of the struct's raw bytes.
    friend void PrintTo(const SceneRow& row, std::ostream* out) { *out << row.scene; }
};

class RigInScenes : public ::testing::TestWithParam<SceneRow> {};

// The rig stands still at the table in the menu and the levels, and gets about only in free mode.
TEST_P(RigInScenes, MovesAboutOnlyInFreeMode) {
    const SceneRow& row = GetParam();
    RigScene rig(row.scene);
    ASSERT_TRUE(rig.loaded);
    ASSERT_NE(rig.player, nullptr);
    rig.session->World().StepSeconds(1.5);
    const SceneObject& root = rig.player->Owner();
    EXPECT_EQ(root.GetComponent<PlayerGravity>()->GravityEnabled, row.locomotion);
    EXPECT_EQ(root.GetComponent<PlayerRotation>()->AllowInput, row.locomotion);
    EXPECT_EQ(root.GetComponent<PlayerTeleport>()->IsEnabled(), row.locomotion) << "teleporting is the first choice";
    EXPECT_FALSE(root.GetComponent<SmoothLocomotion>()->IsEnabled());
    ASSERT_NE(root.GetComponent<LocomotionManager>(), nullptr);
    EXPECT_EQ(root.GetComponent<LocomotionManager>()->SelectedLocomotion(),
              row.locomotion ? LocomotionType::Teleport : LocomotionType::None);
    EXPECT_NEAR(rig.player->CenterEyeAnchor->Position().y, 1.5f, 0.002f) << "the view is where the headset is";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RigInScenes,
                         ::testing::Values(SceneRow{"Menu", false}, SceneRow{"Level1", false}, SceneRow{"Freemode", true}),
                         [](const ::testing::TestParamInfo<SceneRow>& row) { return std::string(row.param.scene); });

TEST(RigContentTest, FreeModeStartsCoveredAndClearsAfterASecond) {
    RigScene rig("Freemode");
    ASSERT_TRUE(rig.loaded);
    ScreenFader* fader = PlayerVR::Instance()->fader.Get();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->fadeObject->GetTransform().Parent(), rig.player->CenterEyeAnchor.Get()) << "on the head camera";
    rig.session->World().Step();
    EXPECT_EQ(fader->CurrentLevel(), 1);
    rig.session->World().StepSeconds(0.9);
    EXPECT_EQ(fader->CurrentLevel(), 1);
    // This brings the total to about 1.2 seconds. The cover must therefore still be full at 0.9
    // and gone by 1.2, which pins the clearing between the two.
    rig.session->World().StepSeconds(0.3);
    EXPECT_EQ(fader->CurrentLevel(), 0);
}

TEST(RigContentTest, PushingTheHeadIntoScenerySlowlyCoversTheView) {
    RigScene rig("Freemode");
    ASSERT_TRUE(rig.loaded);
    // Lets the opening cover clear first, so that any level above 0 later comes from the beam.
    rig.session->World().StepSeconds(1.5);
    ScreenFader* fader = PlayerVR::Instance()->fader.Get();
    ASSERT_EQ(fader->CurrentLevel(), 0);
    // A low beam just over the capsule: the capsule walks under it, the head does not.
    SceneObject& beam = rig.session->World().Spawn("Beam");
    beam.GetTransform().SetPosition({0, 1.6f, 1.2f});
    // Unscaled, the box spans y 1.55 to 1.65 and z 0.7 to 1.7. The headset stays at y 1.5, passing
    // 5 cm under it.
    beam.AddComponent<BoxCollider>().SetSize({2, 0.1f, 1});
    // Walks the head forward 5 cm a frame to z 1.0. It comes level with the beam's near edge at i
    // = 14, where 0.05 * 14 = 0.7.
    for (int i = 1; i <= 20; ++i) {
        rig.backend->Device(rig.headset).Set(XRUsage::DevicePosition, Vector3{0, 1.5f, 0.05f * static_cast<float>(i)});
        rig.session->World().Step();
    }
    rig.session->World().StepSeconds(0.5);
    // The band asks for a cover that is well under way after half a second but not yet complete.
    EXPECT_GE(fader->CurrentLevel(), 0.5f);
    EXPECT_LE(fader->CurrentLevel(), 0.95f);
    rig.backend->Device(rig.headset).Set(XRUsage::DevicePosition, Vector3{0, 1.5f, 0});
    rig.session->World().StepSeconds(2);
    EXPECT_EQ(fader->CurrentLevel(), 0);
}

}  // namespace
}  // namespace ballpoint
