/*
 * Builds an engine on a simulated clock with tweens and in-memory settings, and lets a test spawn
 * objects and run frames.
 */
#include "tests/support/TestWorld.h"

#include "engine/settings/SettingsModule.h"
#include "engine/tween/TweenModule.h"

namespace ballpoint {

namespace {

EngineSettings SimulatedSettings(float frameTime, float fixedDeltaTime) {
    EngineSettings settings;
    settings.clock = ClockMode::Simulated;
    settings.frameTime = frameTime;
    settings.fixedDeltaTime = fixedDeltaTime;
    return settings;
}

}  // namespace

TestWorld::TestWorld(float frameTime, float fixedDeltaTime)
    : _engine(std::make_unique<Engine>(SimulatedSettings(frameTime, fixedDeltaTime))) {
    _engine->AddModule(std::make_unique<TweenModule>());
    _engine->AddModule(std::make_unique<SettingsModule>(SettingsStore::InMemory()));
}

TestWorld::~TestWorld() = default;

SettingsStore& TestWorld::Settings() { return Engine::FindModule<SettingsModule>()->Store(); }

SceneObject& TestWorld::Spawn(std::string name, Transform* parent) { return SceneObject::Create(std::move(name), parent); }

void TestWorld::StepSeconds(double seconds) {
    // The microsecond of slack keeps rounding from costing an extra frame: 0.3 s at 0.1 s a frame
    // ends after three frames even when their sum lands just under 0.3.
    const double end = GameTime() + seconds - 1e-6;
    while (GameTime() < end) _engine->RunFrame();
}

}  // namespace ballpoint
