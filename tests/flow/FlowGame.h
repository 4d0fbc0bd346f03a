#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FingertipHand.h"

namespace ballpoint {

class Ball;
class BlockedThingsManager;
class BoxCollider;
class CrackingCube;
class DrawAndGrabManager;
class FinishPlatform;
class HoverButton;
class JoystickControl;
class LevelData;
class LevelDataHolder;
class LevelFinishPanel;
class LevelManager;
class MenuUI;
class PhysicsModule;
class RigidBody;
class ScreenFader;
class ServicesModule;
class Slider;
class TextLabel;

// What a level scene of FlowGame holds, by weak reference.
struct LevelTable {
    Ref<LevelManager> level;
    Ref<SceneObject> ballObject;
    Ref<Ball> ball;
    Ref<RigidBody> ballBody;
    Ref<JoystickControl> joystick;
    Ref<Slider> drawSizeSlider;
    Ref<Slider> ballSpeedSlider;
    Ref<TextLabel> drawSizeText;
    Ref<TextLabel> ballSpeedText;
    Ref<TextLabel> paintText;
    Ref<TextLabel> startText;
    Ref<TextLabel> levelText;
    Ref<Transform> paintParent;
    Ref<SceneObject> paint;
    Ref<DrawAndGrabManager> drawing;
    Ref<BlockedThingsManager> blocked;
    Ref<HoverButton> startButton;
    Ref<HoverButton> resetLevelButton;
    Ref<HoverButton> resetBallButton;
    Ref<LevelFinishPanel> panel;
    Ref<SceneObject> panelObject;
    Ref<TextLabel> scoreText;
    Ref<HoverButton> nextButton;
    Ref<HoverButton> restartButton;
    Ref<SceneObject> tableControls;  // hidden while the result panel shows
    Ref<FinishPlatform> platform;
    Ref<BoxCollider> finishArea;
};

// A game for flow tests, built in code: a catalogue of levels 0..n-1 and free mode, and scenes
// "Boot", "Menu", "Level<n>" and "Freemode". Every scene carries a rig with a fader and a copy of
// the catalogue holder and of the platform-services holder (the first ones made persistent); level scenes and free mode a table, a
// ball at its start above a floor, a finish platform at +x, and the result panel (inactive).
// Its buttons are push buttons apart from each other, pressed with a Fingertip. Physics runs one
// step per frame.
class FlowGame {
public:
    static constexpr float FRAME = 1.0f / 72.0f;

    explicit FlowGame(int levelCount = 3, float frameTime = FRAME);
    ~FlowGame();

    TestWorld& World() { return _world; }
    void Step(int frames = 1) { _world.Step(frames); }
    void StepSeconds(double seconds) { _world.StepSeconds(seconds); }

    const std::vector<std::shared_ptr<LevelData>>& Levels() const { return _levels; }
    const std::shared_ptr<LevelData>& FreeMode() const { return _freeMode; }

    // Loads at once (outside a frame) and runs one frame, so first-active hooks have run.
    void Load(const std::string& sceneName);
    std::string ActiveScene() const;
    // Scene names in the order they finished loading.
    const std::vector<std::string>& LoadedNames() const { return _loadedNames; }

    // The table of the level scene loaded last.
    LevelTable& Table() { return _table; }
    // The player's right fingertip in the scene loaded last; it goes with the scene.
    FingertipHand Fingertip();
    MenuUI* Menu() const;
    ScreenFader* Fader() const;
    LevelDataHolder* Catalogue() const;
    ServicesModule& Services() { return *_services; }

private:
    void BuildRig();
    void BuildCatalogue();
    void BuildPlatform();
    void BuildLevel();
    void BuildMenu();

    TestWorld _world;
    PhysicsModule* _physics = nullptr;
    ServicesModule* _services = nullptr;
    std::vector<std::shared_ptr<LevelData>> _levels;
    std::shared_ptr<LevelData> _freeMode;
    std::vector<std::string> _loadedNames;
    Subscription _loaded;
    LevelTable _table;
};

// A cube that has cracked, out of the way in the active scene: its collider stays off until it is
// restored.
CrackingCube& CrackedCube();
bool Restored(const CrackingCube& cube);

}  // namespace ballpoint
