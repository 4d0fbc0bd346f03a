/*
 * Records contact and trigger callbacks as text lines in a vector owned by the test, so that
 * several journals can share one timeline. The callbacks store what they were given first, then
 * add the line, then run a waiting action, so an action can read the stored values.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace ballpoint {

// Writes every contact callback it gets as "<label>.<Hook>:<other object's name>", keeps the last
// collision, and can run an action from inside the next callback of a kind.
class ContactJournal : public Component {
public:
    ContactJournal(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    // Holds one action at a time: a second call replaces a waiting one, and the action runs once,
    // at the next matching hook.
    void OnHook(std::string hook, std::function<void(const std::string& other)> action) {
        _actionHook = std::move(hook);
        _action = std::move(action);
    }

    Collision lastCollision;
    // Stays -1 until a collision arrives, and returns to -1 when the other object no longer
    // exists.
    int otherLayer = -1;
    Collider* lastTriggerOther = nullptr;

protected:
    void OnCollisionStart(const Collision& collision) override { Collided("CollisionStart", collision); }
    void OnCollisionContinue(const Collision& collision) override { Collided("CollisionContinue", collision); }
    void OnCollisionEnd(const Collision& collision) override { Collided("CollisionEnd", collision); }
    void OnTriggerEnter(Collider& other) override { Triggered("TriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { Triggered("TriggerExit", other); }

private:
    void Collided(const std::string& hook, const Collision& collision) {
        lastCollision = collision;
        SceneObject* other = collision.OtherObject();
        otherLayer = other ? other->Layer() : -1;
        Note(hook, other ? other->Name() : "(gone)");
    }
    void Triggered(const std::string& hook, Collider& other) {
        lastTriggerOther = &other;
        Note(hook, other.Owner().Name());
    }
    void Note(const std::string& hook, const std::string& other) {
        _journal.push_back(_label + "." + hook + ":" + other);
        if (_action && hook == _actionHook) {
            // The action is moved to a local and cleared before the call. It can then destroy this
            // component or set a new hook without destroying the function that is running.
            auto action = std::move(_action);
            _action = nullptr;
            action(other);
        }
    }

    std::vector<std::string>& _journal;
    std::string _label;
    std::string _actionHook;
    std::function<void(const std::string&)> _action;
};

}  // namespace ballpoint
