#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Describer.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// The authored settings of one level (a data asset under content/data/levels/). Shared by
// reference: the catalogue, LevelManager::currentLevel and every field that names the same file
// hold the very same object, so "is this the free-mode data" is an identity test.
class LevelData : public Asset {
public:
    // Name of the level's scene; also the settings key of its completion flag and the name of its
    // achievement and leaderboard.
    std::string sceneName;
    // Equal to the entry's index in the catalogue; 0 is the tutorial.
    std::int32_t level = 0;
    // The ball's local position and Euler angles (degrees) whenever it is reset.
    Vector3 startingBallPosition;
    Vector3 startingBallEuler;
    // Bounds of the draw-size slider, metres.
    float minDrawWidth = 0;
    float maxDrawWidth = 0;
    // Bounds of the ball's force factor.
    float minBallSpeed = 0;
    float maxBallSpeed = 0;
    // Paint units available when the level starts or is reset.
    float initialPaintingCapacity = 0;
    bool hasAchievement = false;
    bool hasLeaderboard = false;

    static void Describe(Describer<LevelData>& describer);
};

}  // namespace ballpoint
