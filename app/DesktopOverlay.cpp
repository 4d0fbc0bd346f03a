/*
 * Lays a help panel and a three-line status strip over the desktop view, drawn by a camera that
 * sits with them far from the scenes. Install creates the object, hands it the emulator and the
 * render module, and then builds the panels. From then on each frame compares the window input
 * with the previous frame's to notice presses, fits the panels to the window's shape and rewrites
 * the lines that changed. The short message is shared state: key presses, refused drawing and hand
 * mode changes all write it, and a timer clears it.
 */
#include "app/DesktopOverlay.h"

#include <cmath>

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "flow/LevelManager.h"

namespace ballpoint {

namespace {

// Far below every scene: scene cameras do not see this deep, and this camera sees only the overlay.
const Vector3 PLACE{0, -5000, 0};
// Used by the camera and by Layout's edge calculation, which only agree while both read this
// value.
constexpr float FIELD_OF_VIEW = 60.0f;
// The overlay's plane is one metre before its camera; its units are millimetres.
constexpr float UNIT = 0.001f;
constexpr float MARGIN = 15.0f;
constexpr float HELP_WIDTH = 700.0f;
constexpr float HELP_HEIGHT = 780.0f;
constexpr float STRIP_HEIGHT = 96.0f;
// A path of the system, not of the game: where the font does not load, the key list keeps the
// label's own font.
constexpr const char* MONOSPACE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const Color PANEL{0.05f, 0.05f, 0.08f, 0.72f};
const Color TEXT{0.95f, 0.95f, 0.95f, 1};
const Color GOAL{0.55f, 0.95f, 0.6f, 1};
const Color MESSAGE{1.0f, 0.85f, 0.3f, 1};

// Reuses a RectTransform that is already there, so Layout can call this again to resize the strip.
RectTransform& SizedRect(SceneObject& object, Vector2 size, Vector2 pivot) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetPivot(pivot);
    return *rect;
}

// The scale of UNIT lets sizes below the panel be given in millimetres while the panel's own
// position stays in metres.
SceneObject& Panel(const char* name, Transform& parent, Vector2 size, Vector2 pivot) {
    SceneObject& panel = SceneObject::Create(name, &parent);
    panel.GetTransform().SetLocalScale({UNIT, UNIT, UNIT});
    SizedRect(panel, size, pivot);
    panel.AddComponent<Canvas>().sortingOrder = 100;
    panel.AddComponent<Image>().color = PANEL;
    return panel;
}

// The offset runs from the panel's top-left corner to the label's, so a negative y goes down.
TextLabel& Label(const char* name, SceneObject& panel, Vector2 offset, Vector2 size, float fontSize, Color color) {
    SceneObject& object = SceneObject::Create(name, &panel.GetTransform());
    RectTransform& rect = SizedRect(object, size, {0, 1});
    // From the panel's top-left corner.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetAnchoredPosition(offset);
    TextLabel& label = object.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    label.wordWrapping = true;
    return label;
}

// Called every frame for each line of the strip; equal text is skipped so that an unchanged label
// is left alone.
void SetText(TextLabel* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

// Replaces the first line of the key map's text with a heading of its own. If there were no line
// break, find would give npos, npos + 1 wraps to 0, and the whole text would be kept.
std::string HelpText() {
    return "Keys (F1 hides this)\n\n" + DesktopKeyMap::HelpText().substr(DesktopKeyMap::HelpText().find('\n') + 1) +
           "\nPush buttons with the fingertip: point at one, roll the wheel forward until it clicks.";
}

std::string SceneName() {
    const auto scenes = Engine::Current().Scenes().LoadedScenes();
    return scenes.empty() ? std::string() : scenes.front()->Name();
}

const char* RefusalText(DrawAndGrabManager::Refusal refusal) {
    switch (refusal) {
        case DrawAndGrabManager::Refusal::NoPaint: return "No paint left: RESET clears the drawing and refills it.";
        case DrawAndGrabManager::Refusal::BallRunning: return "The ball is running: STOP it to draw again.";
        case DrawAndGrabManager::Refusal::LevelFinished: return "The level is finished: NEXT or RESTART on the panel.";
        case DrawAndGrabManager::Refusal::NoLevel: return "Nothing to draw on here: push the buttons with the fingertip.";
        case DrawAndGrabManager::Refusal::None: break;
    }
    return "";
}

// The two key enums are matched through their names, so a desktop key counts only if KeyFromName
// knows the name DesktopKeyName gives it.
bool IsEmulatorKey(Key key) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        if (KeyFromName(DesktopKeyName(static_cast<DesktopKey>(k))) == key) return true;
    }
    return false;
}

}  // namespace

DesktopOverlay& DesktopOverlay::Install(DesktopEmulatorBackend& emulator, RenderModule& render) {
    SceneObject& root = SceneObject::Create("Desktop Overlay");
    root.GetTransform().SetPosition(PLACE);
    root.KeepAcrossSceneLoads();
    DesktopOverlay& overlay = root.AddComponent<DesktopOverlay>();
    // Both pointers have to be set before Build, which already asks the emulator for its hand
    // mode.
    overlay._emulator = &emulator;
    overlay._render = &render;
    overlay.Build();
    return overlay;
}

void DesktopOverlay::Build() {
    Transform& root = GetTransform();
    Camera& camera = Owner().AddComponent<Camera>();
    camera.clearMode = CameraClearMode::DepthOnly;
    camera.depth = 100;
    camera.fieldOfView = FIELD_OF_VIEW;
    // The near and far planes enclose the panels, which lie one metre away, and little else.
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 5;

    SceneObject& help = Panel("Help", root, {HELP_WIDTH, HELP_HEIGHT}, {0, 1});
    TextLabel& helpText = Label("Keys", help, {MARGIN, -MARGIN}, {HELP_WIDTH - 2 * MARGIN, HELP_HEIGHT - 2 * MARGIN},
                                14, TEXT);
    if (auto mono = Font::Load(MONOSPACE_FONT)) helpText.SetFont(std::move(mono).Value());
    helpText.SetText(HelpText());
    _help = &help;

    // The width of 1000 only lasts until the first Layout, which sets the real one.
    SceneObject& strip = Panel("Status", root, {1000, STRIP_HEIGHT}, {0.5f, 0});
    _strip = &strip;
    // Offsets and heights stack without overlap: the lines end 38, 64 and 90 units down, inside
    // the strip's 96.
    _goalText = &Label("Goal", strip, {MARGIN, -8}, {1000 - 2 * MARGIN, 30}, 22, GOAL);
    _statusText = &Label("Status", strip, {MARGIN, -38}, {1000 - 2 * MARGIN, 26}, 18, TEXT);
    _messageText = &Label("Message", strip, {MARGIN, -64}, {1000 - 2 * MARGIN, 26}, 18, MESSAGE);

    // Read before the flag is written below, so the key list opens by itself on the first start
    // and stays hidden on later ones until asked for.
    const bool firstStart = Settings::GetInt(HELP_SEEN) == 0;
    help.SetActive(firstStart);
    Settings::SetInt(HELP_SEEN, 1);
    // Starting from the current mode keeps the first frame from announcing a change that did not
    // happen.
    _trackedHands = _emulator->UsesTrackedHands();
}

bool DesktopOverlay::HelpShown() const {
    const SceneObject* help = _help.Get();
    return help && help->ActiveSelf();
}

// Works only when the aspect changes. The stored aspect starts at 0, which no real window has, so
// the first call does the layout.
void DesktopOverlay::Layout(float aspect) {
    if (aspect == _laidOutAspect) return;
    _laidOutAspect = aspect;
    // Half the visible height at one metre, in overlay units: tan(30°) / 0.001 is about 577, and
    // at 16:9 the half width is about 1026.
    const float halfHeight = std::tan(FIELD_OF_VIEW * 0.5f * Mathf::DEG2RAD) / UNIT;
    const float halfWidth = halfHeight * aspect;
    if (SceneObject* help = _help.Get()) {
        // The position is worked out in units and then scaled to metres, so the depth 1 / UNIT
        // becomes one metre. At 16:9 the top-left corner lands near (-1.011, 0.562, 1).
        help->GetTransform().SetLocalPosition(Vector3{-halfWidth + MARGIN, halfHeight - MARGIN, 1 / UNIT} * UNIT);
    }
    if (SceneObject* strip = _strip.Get()) {
        const float width = 2 * halfWidth - 2 * MARGIN;
        SizedRect(*strip, {width, STRIP_HEIGHT}, {0.5f, 0});
        for (TextLabel* label : {_goalText.Get(), _statusText.Get(), _messageText.Get()}) {
            if (!label) continue;
            // Label gives each text a RectTransform, so the pointer is not tested. Only the width
            // changes; each line keeps its height.
            RectTransform& rect = *label->Owner().GetComponent<RectTransform>();
            rect.SetSizeDelta({width - 2 * MARGIN, rect.SizeDelta().y});
        }
        strip->GetTransform().SetLocalPosition(Vector3{0, -halfHeight + MARGIN, 1 / UNIT} * UNIT);
    }
}

// The order of the tests matters: scenes with a fixed line come first, then the waiting tutorial,
// then scenes without a level manager, and last the state of the level.
std::string DesktopOverlay::GoalFor(const std::string& sceneName) {
    if (sceneName == "Boot") return "The menu opens in a few seconds.";
    if (sceneName == "Menu") return "Push START (or a level) with the fingertip: point at it, roll the wheel forward through it.";
    if (sceneName == "Freemode") return "Free mode: paint as you like (hold the left button and move).";
    const LevelManager* level = LevelManager::Instance();
    // The tutorial's board says what to do; the line only points at it until the ball runs.
    if (sceneName == "Level0" && !(level && (level->levelStarted || level->levelCompleted))) {
        return "Tutorial: follow the board beside the table and push its NEXT with the fingertip (point at it, roll the "
               "wheel forward through it).";
    }
    if (!level) return sceneName;
    // Cuts off the five letters of "Level", so "Level3" becomes "Level 3". A scene that has a
    // level manager therefore needs a name at least that long.
    const std::string name = sceneName == "Level0" ? "Tutorial" : "Level " + sceneName.substr(5);
    // Tested before levelStarted, so a level with both flags set reads as finished.
    if (level->levelCompleted) return name + " finished! Push NEXT on the panel for the next level.";
    if (level->levelStarted) {
        return name + ": grab the joystick's red knob (right button) and lean it to steer; STOP to draw again.";
    }
    return name + ": draw a path from the ball to the finish (hold the left button), then push START.";
}

std::string DesktopOverlay::StatusLine() const {
    // Indexed by the drawing aid's enum value, so the order here has to follow that enum.
    static constexpr const char* AIDS[] = {"off", "level plane", "facing plane"};
    std::string line = _emulator->ActiveHand() == Handedness::Left ? "Left hand" : "Right hand";
    line += _emulator->UsesTrackedHands() ? " · tracked hands (H: controllers)" : " · controllers (H: tracked hands)";
    line += " · drawing aid (F): ";
    line += AIDS[static_cast<int>(_emulator->DrawingAid())];
    line += " · Tab: other hand · F1: keys";
    return line;
}

// A new message replaces the one showing and restarts its time. When several things happen in one
// frame, the last one said stays.
void DesktopOverlay::Say(std::string message) {
    _message = std::move(message);
    _messageLeft = MESSAGE_SECONDS;
}

// A press is a key held now but not in the stored input, so holding a key down reports once.
void DesktopOverlay::NoticePresses(const WindowInput& window) {
    const auto wentDown = [&](Key key) { return window.IsHeld(key) && !_previous.IsHeld(key); };
    if (wentDown(KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(DesktopAction::ToggleHelp))))) {
        if (SceneObject* help = _help.Get()) help->SetActive(!help->ActiveSelf());
    }
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (!wentDown(key) || IsEmulatorKey(key) || key == Key::RightShift) continue;
        Say(std::string(KeyName(key)) + " does nothing here; F1 lists the keys.");
    }
    if (window.IsHeld(MouseButton::Left) && !_previous.IsHeld(MouseButton::Left)) {
        // Asked once, at the press, so a button kept down does not repeat the message.
        if (const auto refusal = DrawAndGrabManager::WhyNotDrawing(); refusal != DrawAndGrabManager::Refusal::None) {
            Say(RefusalText(refusal));
        }
    }
    // Watches the mode itself rather than a key, so a change is announced however it came about.
    if (_emulator->UsesTrackedHands() != _trackedHands) {
        _trackedHands = _emulator->UsesTrackedHands();
        Say(_trackedHands
                ? "Tracked hands: the left button pinches to grab, or to draw once PINCH reads DRAW; right: a fist."
                : "Controllers: the left button is the trigger, the right button the grip.");
    }
    // Has to come last: stored any earlier, the input would equal itself and no press would be
    // seen.
    _previous = window;
}

void DesktopOverlay::OnEveryFrame() {
    const WindowInput& window = _render->Input();
    if (window.focused) NoticePresses(window);
    const int width = _render->Width(), height = _render->Height();
    // A window of zero height would divide by zero, so it is laid out as 16:9.
    Layout(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f);

    _goal = GoalFor(SceneName());
    if (_messageLeft > 0) {
        // Unscaled time lets the message run out even when game time is slowed or stopped.
        _messageLeft -= Time::UnscaledDeltaTime();
        if (_messageLeft <= 0) _message.clear();
    }
    SetText(_goalText.Get(), _goal);
    SetText(_statusText.Get(), StatusLine());
    SetText(_messageText.Get(), _message);
}

}  // namespace ballpoint
