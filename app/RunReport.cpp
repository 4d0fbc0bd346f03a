/*
 * The constructor subscribes both callbacks and the members hold the subscriptions; each callback
 * flushes its line, so that a reader on a pipe sees it while the run goes on.
 */
#include "app/RunReport.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "flow/LevelManager.h"

namespace ballpoint {

RunReport::RunReport(Engine& engine)
    : _sceneLoaded(engine.Scenes().SceneLoaded().Subscribe([](const Scene& scene) {
          std::printf("scene: %s\n", scene.Name().c_str());
          std::fflush(stdout);
      })),
      _levelFinished(LevelManager::onLevelFinished.Subscribe([](int score) {
          std::printf("score: %d\n", score);
          std::fflush(stdout);
      })) {}

}  // namespace ballpoint
