#pragma once

#include "engine/core/EngineModule.h"
#include "engine/tween/TweenManager.h"

namespace ballpoint {

// Plays the engine's tweens once a frame, after the every-frame hooks and routines. Its manager
// is TweenManager::Current() from construction until destruction, when the previous current
// manager comes back; so modules must be destroyed in reverse order of creation.
class TweenModule final : public EngineModule {
public:
    TweenModule();
    ~TweenModule() override;
    TweenModule(const TweenModule&) = delete;
    TweenModule& operator=(const TweenModule&) = delete;

    TweenManager& Manager() { return _manager; }

    void AdvanceAfterFrame(Engine& engine, float deltaTime, float unscaledDeltaTime) override;

private:
    TweenManager _manager;
    TweenManager* _previous;
};

}  // namespace ballpoint
