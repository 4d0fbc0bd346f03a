#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"

namespace ballpoint {

class Engine;
class Scene;

// Fills a new scene with its objects. Builders are scenes made in code; a source reads them from
// content files. Either returns an error that names what is wrong to stop the load.
using SceneBuilder = std::function<void(Scene&)>;
using SceneSource = std::function<Result<void>(const std::string& name, Scene& scene)>;

// A scene loading in the background. Progress reaches 0.9 once the scene is ready, and stays there
// while activation is held back; activation replaces the loaded scenes at the end of a frame, after
// which Progress is 1 and IsDone true.
class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    const std::string& SceneName() const { return _sceneName; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

private:
    friend class SceneManager;
    std::string _sceneName;
    float _progress = 0;
    bool _allowActivation = true;
    bool _done = false;
    bool _failed = false;
    std::unique_ptr<Scene> _prepared;
};

// The build list and the loaded scenes. Loading replaces every loaded scene except the objects kept
// across loads, which live in a scene of their own.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& BuildList() const { return _buildList; }
    bool IsInBuild(const std::string& name) const;
    void RegisterBuilder(std::string name, SceneBuilder builder);
    // Used for scenes that have no builder.
    void SetSource(SceneSource source) { _source = std::move(source); }

    // Replaces the loaded scenes at the end of this frame; the last request of a frame wins.
    // An unknown scene is refused with an error line and returns false.
    bool Load(const std::string& name);
    // Replaces the loaded scenes now. For start-up and tools; not while a frame runs hooks.
    Result<void> LoadNow(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadAsync(const std::string& name);

    Scene* ActiveScene() const { return _active; }
    std::string ActiveSceneName() const;
    // Loaded scenes, the kept-objects scene last.
    std::vector<Scene*> LoadedScenes() const;
    Scene& KeptScene() { return *_kept; }
    // Where new scene objects go: the scene a load is building, else the active scene.
    Scene& SceneForNewObjects();

    // Raised after every load, once the new scene's objects ran their creation hooks.
    Event<SceneManager, const Scene&>& SceneLoaded() { return _sceneLoaded; }

    // Phase 8 of the frame.
    void CarryOutPendingLoads();
    // Destroys every scene, kept objects included (engine shutdown).
    void UnloadAll();

private:
    Result<std::unique_ptr<Scene>> Build(const std::string& name);
    void Replace(std::unique_ptr<Scene> scene);
    void DestroyObjectsOf(Scene& scene);

    Engine& _engine;
    std::vector<std::string> _buildList;
    std::map<std::string, SceneBuilder> _builders;
    SceneSource _source;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    Scene* _underConstruction = nullptr;
    std::optional<std::string> _pendingLoad;
    std::vector<std::shared_ptr<AsyncSceneLoad>> _asyncLoads;
    Event<SceneManager, const Scene&> _sceneLoaded;
};

}  // namespace ballpoint
