#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"

namespace ballpoint {

template <class C>
class Describer;

// While the application or the headset has lost focus (input or VR focus lost, headset taken
// off, application paused), the game is paused (outside the menu), the player's hands are hidden
// and without colliders, and nothing is heard. When focus comes back the hands and the sound
// return and the pause panel is brought in front of the head; the game stays paused until the
// player resumes.
//
// Persistent single instance; a second copy destroys its own scene object at creation.
class ApplicationFocusManager : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::Persistent();
    static ApplicationFocusManager* Instance() { return SingleInstance<ApplicationFocusManager>::Get(RULE); }

    void OnFocusLost();
    void OnFocusAquired();

    static void Describe(Describer<ApplicationFocusManager>& describer);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnApplicationPause(bool paused) override;

private:
    bool _duplicate = false;
    std::vector<Subscription> _focusSubscriptions;
};

}  // namespace ballpoint
