#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace ballpoint {

// Writes every lifecycle hook it receives to a shared journal as "<label>.<Hook>", and can run an
// action from inside a chosen hook, to test what components may do from their hooks.
class HookRecorder : public Component {
public:
    HookRecorder(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    // Runs `action` (once) the next time `hook` is received.
    void OnHook(std::string hook, std::function<void()> action) {
        _actionHook = std::move(hook);
        _action = std::move(action);
    }

protected:
    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnFirstActive() override { Note("FirstActive"); }
    void OnEveryFrame() override { Note("EveryFrame"); }
    void OnAfterEveryFrame() override { Note("AfterEveryFrame"); }
    void OnPhysicsStep() override { Note("PhysicsStep"); }
    void OnDestroyed() override { Note("Destroyed"); }
    void OnApplicationQuit() override { Note("ApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "FocusGained" : "FocusLost"); }

private:
    void Note(const std::string& hook) {
        _journal.push_back(_label + "." + hook);
        if (_action && hook == _actionHook) {
            auto action = std::move(_action);
            _action = nullptr;
            action();
        }
    }

    std::vector<std::string>& _journal;
    std::string _label;
    std::string _actionHook;
    std::function<void()> _action;
};

}  // namespace ballpoint
