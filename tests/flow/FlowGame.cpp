/*
 * Builds the scenes of a small game in code, so that flow tests can run the menu, the levels and
 * free mode through simulated frames. The constructor sets up the engine modules, resets static
 * state, creates the level data and registers a builder for each scene name; nothing is built
 * until a scene loads. Builders share the same level data, and BuildLevel also refills _table,
 * through which tests reach the objects of a level. Each builder wires its components by assigning
 * their fields, which must be done before Load steps the first frame.
 */
#include "tests/flow/FlowGame.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/ServicesModule.h"
#include "flow/Ball.h"
#include "flow/FinishPlatform.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "ui/MenuUI.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusLeaderboards.h"
#include "platform/OculusPlatform.h"
#include "props/BlockedThingsManager.h"
#include "props/CrackingCube.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "tests/support/game/PushButton.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

// The ball starts with its centre at y = 0.2 above a floor whose top is at y = 0, so this radius
// leaves a gap of 0.15 beneath it.
constexpr float BALL_RADIUS = 0.05f;

// Returns the component and not its new object, which suits parts that need no position or other
// setup of their own.
template <class T>
T& Child(const std::string& name, Transform& parent) {
    return SceneObject::Create(name, &parent).AddComponent<T>();
}

TextLabel& Label(const std::string& name, Transform& parent) { return Child<TextLabel>(name, parent); }

// Apart from each other, so that a fingertip presses one at a time.
HoverButton& Button(const std::string& name, Transform& parent, Vector3 position) {
    // The position is local to the parent, so buttons under different parents may use the same
    // offsets.
    SceneObject& object = SceneObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    return AddPushButton(object);
}

// Has no parent, so the position is in world space, and gets no rigid body. The collider is
// returned so that a caller can turn it into a trigger or add components through its owner.
BoxCollider& StaticBox(const std::string& name, Vector3 position, Vector3 size) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

}  // namespace

// Giving the world the same value twice makes the physics step as long as the frame, which is what
// yields one physics step per frame.
FlowGame::FlowGame(int levelCount, float frameTime) : _world(frameTime, frameTime) {
    // The engine takes ownership of the module. The plain pointer kept here is good only as long
    // as _world.
    _physics = &_world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
    ServicesOptions options;
    // No delay, so tests need not step extra time just to wait for a service to answer.
    options.answerDelay = 0;
    options.localUserName = "Ada";
    _services = &_world.GetEngine().AddModule(std::make_unique<ServicesModule>(ServicesDefinitions{}, options));
    // These are static and outlive a single game, so values from an earlier test in the same
    // process would otherwise leak into this one.
    OculusPlatform::ResetRunState();
    LevelManager::currentLevel.reset();
    DrawAndGrabManager::currentColor = Color::White();

    for (int n = 0; n < levelCount; ++n) {
        auto data = std::make_shared<LevelData>();
        data->sceneName = "Level" + std::to_string(n);
        data->level = n;
        // BuildLevel places the ball at this same position; change both together.
        data->startingBallPosition = {0, 0.2f, 0};
        data->startingBallEuler = {0, 90, 0};
        data->minDrawWidth = 0.01f;
        data->maxDrawWidth = 0.05f;
        data->minBallSpeed = 0.2f;
        data->maxBallSpeed = 1.0f;
        data->initialPaintingCapacity = 100;
        // Odd levels have an achievement and even ones do not: with three levels only level 1 has
        // one. Tests thus find both kinds in one catalogue.
        data->hasAchievement = n % 2 == 1;
        data->hasLeaderboard = true;
        _levels.push_back(std::move(data));
    }
    _freeMode = std::make_shared<LevelData>();
    _freeMode->sceneName = "Freemode";
    // Lies outside the catalogue's numbers, which run from 0 to levelCount - 1.
    _freeMode->level = -1;
    _freeMode->initialPaintingCapacity = 500;
    _freeMode->minDrawWidth = 0.01f;
    _freeMode->maxDrawWidth = 0.05f;

    SceneManager& scenes = _world.GetEngine().Scenes();
    std::vector<std::string> buildList = {"Boot", "Menu", "Freemode"};
    // With three levels the list is Boot, Menu, Freemode, Level0, Level1, Level2.
    for (const auto& level : _levels) buildList.push_back(level->sceneName);
    scenes.SetBuildList(buildList);
    // The builders capture this and run at load time, so the FlowGame must stay at one address
    // while its world can load scenes.
    scenes.RegisterBuilder("Boot", [this](Scene&) {
        BuildRig();
        BuildCatalogue();
    });
    scenes.RegisterBuilder("Menu", [this](Scene&) {
        BuildRig();
        BuildCatalogue();
        BuildMenu();
    });
    // Free mode and the numbered levels are built alike and differ only in scene name. The
    // platform services object is made here and not by the builders for Boot and Menu.
    for (const std::string& name : buildList) {
        if (name == "Boot" || name == "Menu") continue;
        scenes.RegisterBuilder(name, [this](Scene&) {
            BuildRig();
            BuildCatalogue();
            BuildPlatform();
            BuildLevel();
        });
    }
    // The subscription is a member so that it lasts as long as the game. It is declared after
    // _loadedNames and therefore destroyed before the list its callback writes to.
    _loaded = scenes.SceneLoaded().Subscribe([this](const Scene& scene) { _loadedNames.push_back(scene.Name()); });
}

// Runs before the members are destroyed, so the static state is cleared while the world still
// exists.
FlowGame::~FlowGame() {
    LevelManager::currentLevel.reset();
    OculusPlatform::ResetRunState();
}

void FlowGame::Load(const std::string& sceneName) {
    // The result is not passed on; a test learns where it is from ActiveScene() or from the
    // scene's objects.
    const Result<void> loaded = _world.GetEngine().Scenes().LoadNow(sceneName);
    (void)loaded;
    _world.Step();
    // No game state announces the loads here, so nothing would clear the new cover: clear it.
    if (ScreenFader* fader = Fader(); fader && fader->canvasGroup) fader->canvasGroup->alpha = 0;
}

std::string FlowGame::ActiveScene() const {
    // The engine is reached through a non-const world, hence the cast; only the scene's name is
    // read.
    return const_cast<TestWorld&>(_world).GetEngine().Scenes().ActiveSceneName();
}

// Needs a loaded scene with a rig, because the player instance is dereferenced without a check.
FingertipHand FlowGame::Fingertip() { return FingertipHand(_world, *PlayerVR::Instance(), ControllerHand::Right); }

MenuUI* FlowGame::Menu() const { return FindFirst<MenuUI>(); }

// Null when there is no player yet or when its fader is gone, so callers have to check.
ScreenFader* FlowGame::Fader() const {
    PlayerVR* player = PlayerVR::Instance();
    return player ? player->fader.Get() : nullptr;
}

LevelDataHolder* FlowGame::Catalogue() const { return LevelDataHolder::Instance(); }

void FlowGame::BuildRig() {
    SceneObject& rig = SceneObject::Create("Rig");
    PlayerVR& player = rig.AddComponent<PlayerVR>();
    SceneObject& head = SceneObject::Create("Head", &rig.GetTransform());
    head.GetTransform().SetLocalPosition({0, 1.6f, -0.5f});
    player.mainCamera = &head.GetTransform();
    // A child of the head, so the cover moves with the view.
    player.fader = &Child<ScreenFader>("Fader", head.GetTransform());
}

// The holder gets shared pointers to the game's own data. Copies in different scenes therefore
// hold the same entries, and tests can compare pointers with Levels() and FreeMode().
void FlowGame::BuildCatalogue() {
    LevelDataHolder& holder = SceneObject::Create("LevelDataHolder").AddComponent<LevelDataHolder>();
    holder.allLevelData = _levels;
    holder.freeModeData = _freeMode;
}

void FlowGame::BuildPlatform() {
    SceneObject& object = SceneObject::Create("OculusPlatform");
    OculusPlatform& platform = object.AddComponent<OculusPlatform>();
    // Both helpers sit on the platform's own object, so they live exactly as long as it does.
    platform.achievements = &object.AddComponent<OculusAchievements>();
    platform.leaderboards = &object.AddComponent<OculusLeaderboards>();
    platform.debugMode = false;
}

// Each button is a child of the panel it belongs to, so switching a panel off takes its buttons
// with it.
void FlowGame::BuildMenu() {
    SceneObject& menuObject = SceneObject::Create("MenuUI");
    MenuUI& menu = menuObject.AddComponent<MenuUI>();
    Transform& root = menuObject.GetTransform();
    SceneObject& mainPanel = SceneObject::Create("MainPanel", &root);
    menu.mainPanel = &mainPanel;
    menu.levelModePanel = &SceneObject::Create("LevelModePanel", &root);
    menu.startButton = &Button("Start", mainPanel.GetTransform(), {-0.1f, 0, 0});
    menu.tutorialButton = &Button("Tutorial", mainPanel.GetTransform(), {0.1f, 0, 0});
    menu.levelModeStartButton = &Button("StartLevel", menu.levelModePanel->GetTransform(), {0, -0.1f, 0});
}

void FlowGame::BuildLevel() {
    // Drops the references to the previous level first, so no entry can point into a scene that
    // has been left.
    _table = LevelTable{};
    LevelTable& t = _table;

    // The floor spans x from -0.5 to 0.5 and the platform from 1.5 to 2.5, both with their top at
    // y = 0. That leaves a gap 1 m wide between them.
    StaticBox("Floor", {0, -0.5f, 0}, {1, 1, 1});
    BoxCollider& platformBox = StaticBox("FinishPlatform", {2, -0.5f, 0}, {1, 1, 1});
    t.platform = &platformBox.Owner().AddComponent<FinishPlatform>();
    // Rests on the platform, from y = 0 to y = 0.5. As a trigger it reports the ball without
    // blocking it.
    BoxCollider& area = StaticBox("FinishArea", {2, 0.25f, 0}, {1, 0.5f, 1});
    area.SetTrigger(true);
    t.finishArea = &area;
    t.platform->finishTrigger = &area;

    SceneObject& table = SceneObject::Create("Table");
    table.GetTransform().SetPosition({0, 0.8f, -1});
    Transform& tableTransform = table.GetTransform();
    // Groups what the result panel hides, so one object can be switched off for all of it. The
    // blocked things, the paint and the drawing manager hang directly from the table and stay
    // active.
    SceneObject& controls = SceneObject::Create("Controls", &tableTransform);
    t.tableControls = &controls;
    Transform& controlsTransform = controls.GetTransform();

    t.joystick = &Child<JoystickControl>("Joystick", controlsTransform);
    t.drawSizeSlider = &Child<Slider>("DrawSizeSlider", controlsTransform);
    t.ballSpeedSlider = &Child<Slider>("BallSpeedSlider", controlsTransform);
    t.drawSizeText = &Label("DrawSizeText", controlsTransform);
    t.ballSpeedText = &Label("BallSpeedText", controlsTransform);
    t.paintText = &Label("PaintText", controlsTransform);
    t.startText = &Label("StartText", controlsTransform);
    t.levelText = &Label("LevelText", controlsTransform);
    t.startButton = &Button("StartButton", controlsTransform, {0.1f, 0.01f, 0});
    t.resetLevelButton = &Button("ResetLevelButton", controlsTransform, {0, 0.01f, 0});
    t.resetBallButton = &Button("ResetBallButton", controlsTransform, {-0.1f, 0.01f, 0});
    t.blocked = &Child<BlockedThingsManager>("BlockedThings", tableTransform);
    SceneObject& paintParent = SceneObject::Create("PaintParent", &tableTransform);
    t.paintParent = &paintParent.GetTransform();
    t.paint = &SceneObject::Create("Paint", &paintParent.GetTransform());
    t.paint->AddComponent<MeshRenderer>();

    DrawAndGrabManager& drawing = Child<DrawAndGrabManager>("DrawAndGrabManager", tableTransform);
    drawing.table = &tableTransform;
    t.drawing = &drawing;

    SceneObject& ballObject = SceneObject::Create("Ball");
    ballObject.SetLayer(Layers::BALL);
    ballObject.GetTransform().SetPosition({0, 0.2f, 0});
    ballObject.AddComponent<SphereCollider>().SetRadius(BALL_RADIUS);
    RigidBody& body = ballObject.AddComponent<RigidBody>();
    // Kinematic, so the ball hangs at its start and does not fall as soon as physics steps.
    body.SetKinematic(true);
    Ball& ball = ballObject.AddComponent<Ball>();
    ball.joystick = t.joystick;
    t.ballObject = &ballObject;
    t.ball = &ball;
    t.ballBody = &body;

    SceneObject& panelObject = SceneObject::Create("FinishPanel");
    panelObject.GetTransform().SetPosition({0, 1.2f, -0.6f});
    // Switched off before the panel component is added, so its first-active hooks wait until the
    // panel is shown. By then the fields set below are in place.
    panelObject.SetActive(false);
    LevelFinishPanel& panel = panelObject.AddComponent<LevelFinishPanel>();
    t.panelObject = &panelObject;
    t.panel = &panel;
    t.scoreText = &Label("ScoreText", panelObject.GetTransform());
    t.nextButton = &Button("NextButton", panelObject.GetTransform(), {0.1f, 0, 0});
    t.restartButton = &Button("RestartButton", panelObject.GetTransform(), {-0.1f, 0, 0});
    panel.scoreText = t.scoreText;
    panel.nextLevelButton = t.nextButton;
    panel.restartButton = t.restartButton;
    panel.toDisableOnLevelFinish = {t.tableControls};

    // Comes last because it refers to objects from all the steps above.
    SceneObject& levelObject = SceneObject::Create("LevelManager");
    LevelManager& level = levelObject.AddComponent<LevelManager>();
    level.ball = &ballObject;
    level.drawManager = &drawing;
    level.blockedThings = t.blocked;
    level.drawSizeSlider = t.drawSizeSlider;
    level.ballSpeedSlider = t.ballSpeedSlider;
    level.drawSizeText = t.drawSizeText;
    level.ballSpeedText = t.ballSpeedText;
    level.paintingCapacityText = t.paintText;
    level.paintParent = t.paintParent;
    level.paint = t.paint;
    level.finishPanel = &panel;
    level.resetLevelBtn = t.resetLevelButton;
    level.resetBallBtn = t.resetBallButton;
    level.startLevelBtn = t.startButton;
    level.levelStartText = t.startText;
    level.levelText = t.levelText;
    t.level = &level;
}

// The disabled collider is what stands for the cracked state here, and Restored reads the same
// flag. At x = -5 the cube is clear of the floor, the platform and the ball's start.
CrackingCube& CrackedCube() {
    SceneObject& object = SceneObject::Create("Cube");
    object.GetTransform().SetPosition({-5, 0, 0});
    object.AddComponent<BoxCollider>().SetEnabled(false);
    return object.AddComponent<CrackingCube>();
}

// Expects a cube that has a BoxCollider, as those from CrackedCube do; the lookup is not checked.
bool Restored(const CrackingCube& cube) { return cube.GetComponent<BoxCollider>()->IsEnabled(); }

}  // namespace ballpoint
