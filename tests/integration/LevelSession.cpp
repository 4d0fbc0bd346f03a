/*
 * Builds a running game for tests from a TestWorld and the engine's modules, and notes each scene
 * load with its game time. The engine owns the modules; _xr and _services only point at them and
 * are valid as long as _world lives. Content or service definitions that fail to load are logged
 * and the session carries on, so trouble shows in the log or in a failed Load.
 */
#include "tests/integration/LevelSession.h"

#include <cstdlib>

#include "engine/content/ContentModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

// Defined here so that the header gets by with a forward declaration; the destructor has to stay
// in this file, where the type is complete.
struct SessionSubscription {
    Subscription loaded;
};

// Without the variable, tests have to run from the directory that holds content.
std::filesystem::path LevelSession::SourceDir() {
    const char* source = std::getenv("BALLPOINT_SOURCE_DIR");
    return source ? std::filesystem::path(source) : std::filesystem::current_path();
}

LevelSession::LevelSession(std::unique_ptr<XRBackend> backend)
    : _world(std::make_unique<TestWorld>(FRAME_TIME, FRAME_TIME)), _subscription(std::make_unique<SessionSubscription>()) {
    Engine& engine = _world->GetEngine();
    engine.AddModule(std::make_unique<PhysicsModule>());
    if (auto render = RenderModule::Create(RenderSettings{})) engine.AddModule(std::move(render).Value());
    auto definitions = ServicesDefinitions::LoadFile(ContentDir() / "platform" / "services.json");
    if (!definitions) Log::Error(definitions.ErrorMessage());
    ServicesOptions services;
    services.answerDelay = 0;
    _services = &engine.AddModule(
        std::make_unique<ServicesModule>(definitions ? std::move(definitions).Value() : ServicesDefinitions{}, services));
    _xr = &engine.AddModule(std::make_unique<XRModule>(std::move(backend)));
    if (auto content = ContentModule::Install(engine, ContentDir()); !content) Log::Error(content.ErrorMessage());
    // The handler captures this, which holds because a session can be neither copied nor moved.
    _subscription->loaded = engine.Scenes().SceneLoaded().Subscribe(
        [this](const Scene& scene) { _loads.push_back({scene.Name(), _world->GameTime()}); });
}

LevelSession::~LevelSession() {
    // Dropped while the engine it subscribed to still exists.
    _subscription.reset();
    _world.reset();
}

bool LevelSession::Load(const std::string& sceneName) {
    auto loaded = _world->GetEngine().Scenes().LoadNow(sceneName);
    if (!loaded) Log::Error(loaded.ErrorMessage());
    return static_cast<bool>(loaded);
}

// The callbacks write into the local record by reference, so they have to run before this returns,
// within the two steps at the end. An error leaves the board empty or the achievement unset.
LevelSession::LevelRecord LevelSession::RecordOf(const std::string& level) {
    LevelRecord record;
    _services->GetLeaderboardEntries(level, 10, LeaderboardFilter::Everybody, LeaderboardStart::Top,
                                     [&](const ServicesAnswer<LeaderboardPage>& answer) {
                                         if (!answer.IsError()) record.board = answer.Value().entries;
                                     });
    _services->GetAchievements([&](const ServicesAnswer<std::vector<AchievementState>>& answer) {
        if (answer.IsError()) return;
        for (const AchievementState& state : answer.Value()) {
            if (state.definition.name == level) record.achievement = state;
        }
    });
    _world->Step(2);
    return record;
}

}  // namespace ballpoint
