/*
 * Keeps the loaded scenes and replaces them on request. Load and LoadAsync only queue work, which
 * CarryOutPendingLoads performs; LoadNow does it at once. A load first runs Build, which fills a
 * scene not yet marked loaded so that its objects stay inactive, then Replace, which destroys the
 * old scenes, marks the new one loaded and activates its roots. The kept scene is held outside
 * _scenes, so Replace leaves its objects alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ballpoint {

namespace {
constexpr float PROGRESS_READY = 0.9f;
}  // namespace

SceneManager::SceneManager(Engine& engine) : _engine(engine), _kept(std::make_unique<Scene>("KeptAcrossLoads")) {
    // Until the first load, objects go to an unnamed scene, so code and tests can create them at once.
    auto initial = std::make_unique<Scene>("");
    // Objects become active only in a scene marked loaded, so without this flag those created
    // before the first load would run no hooks.
    initial->_loaded = true;
    _active = initial.get();
    _scenes.push_back(std::move(initial));
    _kept->_loaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> sceneNames) { _buildList = std::move(sceneNames); }

bool SceneManager::IsInBuild(const std::string& name) const {
    return std::find(_buildList.begin(), _buildList.end(), name) != _buildList.end();
}

void SceneManager::RegisterBuilder(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Load(const std::string& name) {
    if (!IsInBuild(name)) {
        Log::Error("Scene '" + name + "' is not in the build list.");
        return false;
    }
    _pendingLoad = name;
    return true;
}

Result<void> SceneManager::LoadNow(const std::string& name) {
    if (!IsInBuild(name)) return Error{"Scene '" + name + "' is not in the build list."};
    auto built = Build(name);
    // A failed build returns before Replace, so the current scenes stay as they were.
    if (!built) return Error{built.ErrorMessage()};
    Replace(std::move(built).Value());
    return {};
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadAsync(const std::string& name) {
    auto load = std::make_shared<AsyncSceneLoad>(name);
    if (!IsInBuild(name)) {
        Log::Error("Scene '" + name + "' is not in the build list.");
        // A refused load is returned already done and failed, and is never queued.
        load->_failed = true;
        load->_done = true;
        return load;
    }
    _asyncLoads.push_back(load);
    return load;
}

std::string SceneManager::ActiveSceneName() const { return _active ? _active->Name() : std::string(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : _scenes) loaded.push_back(scene.get());
    loaded.push_back(_kept.get());
    return loaded;
}

Scene& SceneManager::SceneForNewObjects() { return _underConstruction ? *_underConstruction : *_active; }

Result<std::unique_ptr<Scene>> SceneManager::Build(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    // Saved and restored rather than reset to null, so a build started inside another one returns
    // new objects to the outer scene afterwards.
    Scene* previous = _underConstruction;
    _underConstruction = scene.get();
    Result<void> built;
    // A registered builder takes precedence over the source. It returns nothing, so this branch
    // leaves the result a success.
    if (auto builder = _builders.find(name); builder != _builders.end()) {
        builder->second(*scene);
    } else if (_source) {
        built = _source(name, *scene);
    } else {
        built = Error{"Scene '" + name + "' has neither a builder nor a content source."};
    }
    _underConstruction = previous;
    if (!built) {
        DestroyObjectsOf(*scene);
        return Error{built.ErrorMessage()};
    }
    return scene;
}

// Works from the back until the list is empty, which relies on DestroyObjectNow taking the object
// out of _roots.
void SceneManager::DestroyObjectsOf(Scene& scene) {
    while (!scene._roots.empty()) _engine.DestroyObjectNow(*scene._roots.back());
}

void SceneManager::Replace(std::unique_ptr<Scene> scene) {
    for (auto& old : _scenes) DestroyObjectsOf(*old);
    _scenes.clear();
    Scene& loaded = *scene;
    _scenes.push_back(std::move(scene));
    _active = &loaded;
    // Must come before the refresh below, since a root is active only if its scene reports being
    // loaded.
    loaded._loaded = true;
    // Copied first because creation hooks may add or remove roots while the loop runs; the IsAlive
    // test skips those an earlier hook destroyed.
    std::vector<SceneObject*> roots;
    for (const auto& root : loaded._roots) roots.push_back(root.get());
    for (SceneObject* root : roots) {
        if (root->IsAlive()) root->RefreshActiveInHierarchy();
    }
    _sceneLoaded.Raise(loaded);
}

void SceneManager::CarryOutPendingLoads() {
    for (auto& load : _asyncLoads) {
        // A prepared load is not built again while it waits for permission to activate.
        if (load->_prepared || load->_done) continue;
        auto built = Build(load->_sceneName);
        if (!built) {
            Log::Error(built.ErrorMessage());
            load->_failed = true;
            load->_done = true;
            continue;
        }
        load->_prepared = std::move(built).Value();
        load->_progress = PROGRESS_READY;
    }

    if (_pendingLoad) {
        // Emptied before the load runs, so a Load call made by a hook meanwhile is kept for the
        // next round.
        const std::string name = *std::exchange(_pendingLoad, std::nullopt);
        if (auto loaded = LoadNow(name); !loaded) Log::Error(loaded.ErrorMessage());
    } else {
        // Activates at most one load per call, and only when no plain load was pending. If two are
        // ready, the one requested first goes now and replaces the scenes; the other replaces them
        // on a later call.
        auto ready = std::find_if(_asyncLoads.begin(), _asyncLoads.end(),
                                  [](const auto& load) { return load->_prepared && load->_allowActivation; });
        if (ready != _asyncLoads.end()) {
            // Holds its own reference, because hooks run by Replace may call LoadAsync and
            // invalidate the iterator.
            std::shared_ptr<AsyncSceneLoad> load = *ready;
            Replace(std::move(load->_prepared));
            load->_progress = 1;
            load->_done = true;
        }
    }
    std::erase_if(_asyncLoads, [](const auto& load) { return load->_done; });
}

// Destroys the objects, including those of prepared scenes that were never activated. The loaded
// Scene instances themselves stay, so _active remains valid.
void SceneManager::UnloadAll() {
    for (auto& load : _asyncLoads) {
        if (load->_prepared) DestroyObjectsOf(*load->_prepared);
    }
    _asyncLoads.clear();
    for (auto& scene : _scenes) DestroyObjectsOf(*scene);
    DestroyObjectsOf(*_kept);
}

}  // namespace ballpoint
