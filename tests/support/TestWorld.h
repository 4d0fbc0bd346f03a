#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

class SettingsStore;

// A running engine for one test: simulated clock (0.1 s frames unless told otherwise), in-memory
// settings, tweens, and a capture of the log.
class TestWorld {
public:
    static constexpr float DEFAULT_FRAME_TIME = 0.1f;

    explicit TestWorld(float frameTime = DEFAULT_FRAME_TIME, float fixedDeltaTime = DEFAULT_FRAME_TIME);
    ~TestWorld();

    Engine& GetEngine() { return *_engine; }
    SettingsStore& Settings();
    LogCapture& Log() { return _log; }

    SceneObject& Spawn(std::string name = "Object", Transform* parent = nullptr);
    template <class T, class... Args>
    T& SpawnWith(std::string name, Args&&... args) {
        return Spawn(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }

    void Step(int frames = 1) { _engine->RunFrames(frames); }
    // Runs frames until at least this much game time has passed.
    void StepSeconds(double seconds);
    double GameTime() const { return _engine->Time().gameTime; }
    std::int64_t Frame() const { return _engine->Time().frameCount; }

private:
    LogCapture _log;
    std::unique_ptr<Engine> _engine;
};

}  // namespace ballpoint
