#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/VolumeSlider.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"
#include "flow/Ball.h"
#include "flow/DecimalText.h"
#include "flow/LevelManager.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "rig/PlayerVR.h"
#include "ui/MenuUI.h"
#include "ui/PauseUI.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

// Where the right controller starts: in front of the player, above the table's near edge.
constexpr Vector3 RIGHT_HAND_REST{0.3f, 1.0f, 0.05f};
// How far above a control the hand comes down from.
constexpr Vector3 ABOVE{0, 0.1f, 0};

// A scene as the executable loads it, played with the right controller: its grabber (at the hand
// anchor's origin) is put where the test wants it, and the grip squeezed or opened.
class ControlsSession {
public:
    explicit ControlsSession(const std::string& scene = "Level1") {
        LevelManager::currentLevel.reset();
        auto owned = std::make_unique<SimulatedBackend>();
        _backend = owned.get();
        _session = std::make_unique<LevelSession>(std::move(owned));
        _right = ConnectScriptedDevices(*_backend, SCRIPTED_LEFT_HAND_AWAY);
        Right().Set(XRUsage::DevicePosition, RIGHT_HAND_REST);
        loaded = _session->Load(scene);
        if (!loaded) return;
        World().Step(3);
        level = LevelManager::Instance();
        for (Grabber* grabber : FindAll<Grabber>()) {
            if (grabber->HandSide == ControllerHand::Right && grabber->IsActiveAndEnabled()) hand = grabber;
        }
        joystick = FindFirst<JoystickControl>();
        if (!hand) return;
        // From the controller to its grabber, as the rig places them.
        _at = hand->GetTransform().Position();
        _handOffset = _at - RIGHT_HAND_REST;
    }

    TestWorld& World() { return _session->World(); }
    XRDeviceState& Right() { return _backend->Device(_right); }

    // The grabber straight there in `frames` frames.
    void MoveHandTo(Vector3 to, int frames) {
        const Vector3 from = _at;
        for (int i = 1; i <= frames; ++i) {
            PutHand(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            World().Step();
        }
    }
    void Grip(float value) {
        Right().Set(XRUsage::Grip, value);
        World().Step();
    }

    bool loaded = false;
    LevelManager* level = nullptr;
    Grabber* hand = nullptr;
    JoystickControl* joystick = nullptr;

private:
    void PutHand(Vector3 at) {
        _at = at;
        Right().Set(XRUsage::DevicePosition, at - _handOffset);
    }

    std::unique_ptr<LevelSession> _session;
    SimulatedBackend* _backend = nullptr;
    std::uint32_t _right = 0;
    Vector3 _handOffset;
    Vector3 _at;
};

// The hand comes down on the ball-speed knob, closes, slides it along the track to the right and
// then past its left end, and lets go: the value and the level's ball speed follow the knob.
TEST(TableControlsTest, TheHandSlidesTheBallSpeedKnob) {
    ControlsSession t;
    ASSERT_TRUE(t.loaded);
    ASSERT_NE(t.hand, nullptr);
    Slider* slider = t.level->ballSpeedSlider.Get();
    ASSERT_NE(slider, nullptr);
    Ball* ball = t.level->GetBall();
    EXPECT_EQ(slider->SlidePercentage(), 50) << "the knob starts in the middle";
    EXPECT_FLOAT_EQ(ball->ballSpeed, 1);

    Transform& knob = slider->GetTransform();
    const Vector3 start = knob.Position();
    const Vector3 along = knob.Parent()->Right();
    t.MoveHandTo(start + ABOVE, 30);
    t.MoveHandTo(start, 20);
    t.Grip(1);
    Grabbable* grabbable = slider->GetComponent<Grabbable>();
    ASSERT_TRUE(grabbable->BeingHeld);
    EXPECT_EQ(t.hand->HeldGrabbable.Get(), grabbable);

    // Three quarters of the way to the right end, with the hand drifting up a little.
    t.MoveHandTo(start + along * 0.045f + Vector3{0, 0.01f, 0}, 36);
    t.World().StepSeconds(0.5);
    EXPECT_NEAR(Vector3::Dot(knob.Position() - start, along), 0.045f, 0.003f);
    EXPECT_NEAR(knob.Position().y, start.y, 0.001f) << "the knob stays on its track";
    EXPECT_NEAR(slider->SlidePercentage(), 88, 3);
    EXPECT_NEAR(ball->ballSpeed, slider->SlidePercentage() / 100 * 2, 0.0001f);
    EXPECT_EQ(t.level->ballSpeedText->Text(), SevenDigits(ball->ballSpeed * 10));

    // Past the left end: the knob stops there and the speed is the level's least.
    t.MoveHandTo(start - along * 0.1f, 36);
    t.World().StepSeconds(1.0);
    EXPECT_EQ(slider->SlidePercentage(), 0);
    EXPECT_FLOAT_EQ(ball->ballSpeed, 0.5f);

    // Back to about a quarter, let go, and the value stays.
    t.MoveHandTo(start - along * 0.03f, 36);
    t.World().StepSeconds(0.5);
    const float kept = slider->SlidePercentage();
    EXPECT_NEAR(kept, 25, 3);
    t.Grip(0);
    EXPECT_FALSE(grabbable->BeingHeld);
    t.MoveHandTo(start + ABOVE, 20);
    t.World().StepSeconds(1.0);
    EXPECT_EQ(slider->SlidePercentage(), kept);
}

int Sign(float value) { return value > 0.05f ? 1 : value < -0.05f ? -1 : 0; }

// START, then the hand takes the lever's top and leans it away from the player (world +z), then to
// the right (world +x): the vector says so, and the ball is pushed that way.
TEST(TableControlsTest, TheHandLeansTheJoystickAndTheBallGoesThatWay) {
    ControlsSession t;
    ASSERT_TRUE(t.loaded);
    ASSERT_NE(t.hand, nullptr);
    ASSERT_NE(t.joystick, nullptr);
    ASSERT_EQ(t.level->GetBall()->joystick.Get(), t.joystick) << "the ball listens to the table's stick";
    EXPECT_EQ(t.joystick->LeverVector, Vector2::Zero());
    std::vector<Vector2> reported;
    t.joystick->onJoystickVectorChange.AddListener([&reported](Vector2 vector) { reported.push_back(vector); });

    t.level->ToggleStart();
    t.World().StepSeconds(1.0);
    ASSERT_TRUE(t.level->levelStarted);
    RigidBody* ball = t.level->ball->GetComponent<RigidBody>();
    ASSERT_FALSE(ball->IsKinematic());
    EXPECT_LT(ball->Velocity().Magnitude(), 0.01f) << "resting on its platform";
    const Vector3 top = t.joystick->GetTransform().TransformPoint({0, 0, 0.075f});
    t.MoveHandTo(top + ABOVE, 30);
    t.MoveHandTo(top, 20);
    t.Grip(1);
    ASSERT_TRUE(t.joystick->GetComponent<Grabbable>()->BeingHeld);
    reported.clear();

    // The ball is pushed while the lean changes; it may roll off its platform and be put back later.
    struct Lean {
        const char* name;
        Vector3 by;
        int x, y;
        Vector3 worldWay;
    };
    for (const Lean& lean : {Lean{"away", {0, 0, 0.03f}, 0, 1, {0, 0, 1}}, Lean{"right", {0.03f, 0, 0}, 1, 0, {1, 0, 0}}}) {
        SCOPED_TRACE(lean.name);
        const Vector3 before = ball->Velocity();
        float pushed = 0;
        for (int frame = 1; frame <= 18; ++frame) {
            t.MoveHandTo(top + lean.by * (static_cast<float>(frame) / 18.0f), 1);
            pushed = std::max(pushed, Vector3::Dot(ball->Velocity() - before, lean.worldWay));
        }
        EXPECT_GT(pushed, 0.1f) << "the ball went the way the lever leans";
        t.World().StepSeconds(0.5);
        EXPECT_EQ(Sign(t.joystick->LeverVector.x), lean.x) << t.joystick->LeverVector.x;
        EXPECT_EQ(Sign(t.joystick->LeverVector.y), lean.y) << t.joystick->LeverVector.y;
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), t.joystick->LeverVector);
        t.MoveHandTo(top, 18);
        t.World().StepSeconds(0.5);
    }

    t.Grip(0);
    t.MoveHandTo(top + ABOVE, 20);
    t.World().StepSeconds(1.0);
    EXPECT_EQ(t.joystick->LeverVector, Vector2::Zero()) << "let go, the stick springs back to the centre";
}

struct VolumeRow {
    const char* name;
    const char* scene;
    bool music;  // else the sounds
};

class VolumeKnobs : public ::testing::TestWithParam<VolumeRow> {};

// The settings panel of the menu, and the pause panel's (which is put before the head when it
// opens): the hand comes to the knob from the player's side, slides it along its track and lets go;
// the volume follows, and the knob's place is stored.
TEST_P(VolumeKnobs, TheHandSlidesAVolumeKnob) {
    const VolumeRow& row = GetParam();
    ControlsSession t(row.scene);
    ASSERT_TRUE(t.loaded);
    ASSERT_NE(t.hand, nullptr);
    if (MenuUI* menu = FindFirst<MenuUI>()) {
        menu->OpenSettingsPanel();
    } else {
        PauseUI* pause = FindFirst<PauseUI>();
        ASSERT_NE(pause, nullptr);
        pause->Show();
        pause->Settings();
    }
    t.World().Step(2);
    Slider* slider = row.music ? static_cast<Slider*>(FindFirst<MusicSlider>()) : FindFirst<SoundsSlider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsActiveAndEnabled());
    EXPECT_EQ(slider->SlidePercentage(), row.music ? 67 : 25) << "the knob where a fresh install puts it";

    Transform& knob = slider->GetTransform();
    const Vector3 start = knob.Position();
    const Vector3 along = knob.Parent()->Right();
    const Vector3 towardsPlayer = (PlayerVR::Instance()->mainCamera->Position() - start).Normalized() * 0.1f;
    t.MoveHandTo(start + towardsPlayer, 40);
    t.MoveHandTo(start, 20);
    t.Grip(1);
    ASSERT_TRUE(slider->GetComponent<Grabbable>()->BeingHeld);
    t.MoveHandTo(start + along * 0.06f, 36);
    t.World().StepSeconds(0.5);
    t.Grip(0);
    t.MoveHandTo(start + towardsPlayer, 20);

    const float percentage = slider->SlidePercentage();
    EXPECT_NEAR(percentage, (row.music ? 67 : 25) + 20, 2);
    const float volume = row.music ? AudioManager::musicVolume : AudioManager::soundsVolume;
    EXPECT_FLOAT_EQ(volume, percentage / 100 * (row.music ? AudioManager::maxMusicVolume : 1.0f));
    // Stored at the last change of the percentage, so within a percent of the travel.
    EXPECT_NEAR(Settings::GetFloat(row.music ? MusicSlider::MUSIC_SLIDER_X : SoundsSlider::SOUND_SLIDER_X),
                knob.LocalPosition().x, 0.003f);
    EXPECT_NEAR(knob.LocalPosition().y, 0, 0.001f) << "on its track";
    EXPECT_NEAR(knob.LocalPosition().z, 0, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Panels, VolumeKnobs,
                         ::testing::Values(VolumeRow{"MenuMusic", "Menu", true}, VolumeRow{"PauseSounds", "Level1", false}),
                         RowName{});

}  // namespace
}  // namespace ballpoint
