/*
 * The first call makes the scene; later calls return the same one.
 */
#include "engine/content/StagingScene.h"

#include "engine/core/Scene.h"

namespace ballpoint {

Scene& StagingScene() {
    static Scene staging("Staging");
    return staging;
}

}  // namespace ballpoint
