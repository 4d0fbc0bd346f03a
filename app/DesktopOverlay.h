#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/WindowInput.h"

namespace ballpoint {

class DesktopEmulatorBackend;
class Engine;
class RenderModule;
class SceneObject;
class TextLabel;

// The desktop player's help on the screen, over every scene: the key map (F1 shows and hides it;
// shown by itself the first time the game runs), and a strip along the bottom with the scene's
// goal, the active hand, the hand mode and the drawing aid, and a short message when a press or a
// key does nothing (no paint, the ball running, a key the game does not use). Drawn by a camera
// of its own, far below every scene and beyond the scene cameras' reach.
class DesktopOverlay final : public Component {
public:
    // Settings key: 1 once the key map was shown at a start.
    static constexpr const char* HELP_SEEN = "desktop_help_seen";
    static constexpr float MESSAGE_SECONDS = 3.0f;

    // Builds the overlay on an object kept across scene loads; the emulator and the render module
    // must outlive it.
    static DesktopOverlay& Install(DesktopEmulatorBackend& emulator, RenderModule& render);

    bool HelpShown() const;
    const std::string& Goal() const { return _goal; }
    const std::string& Message() const { return _message; }
    // The text of the strip's second line.
    std::string StatusLine() const;

    // What the goal line says in this scene and this state of its level.
    static std::string GoalFor(const std::string& sceneName);

protected:
    void OnEveryFrame() override;

private:
    void Build();
    void Layout(float aspect);
    void Say(std::string message);
    void NoticePresses(const WindowInput& window);

    DesktopEmulatorBackend* _emulator = nullptr;
    RenderModule* _render = nullptr;
    Ref<SceneObject> _help;
    Ref<SceneObject> _strip;
    Ref<TextLabel> _goalText;
    Ref<TextLabel> _statusText;
    Ref<TextLabel> _messageText;
    std::string _goal;
    std::string _message;
    float _messageLeft = 0;
    float _laidOutAspect = 0;
    WindowInput _previous;
    bool _trackedHands = false;
};

}  // namespace ballpoint
