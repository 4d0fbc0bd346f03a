/*
 * Registers the level settings as an asset type and binds each field to the name it has in
 * authored data.
 */
#include "flow/LevelData.h"

#include "engine/content/FieldLimits.h"
#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const AssetRegistration<LevelData> REGISTRATION("LevelData");
}  // namespace

void LevelData::Describe(Describer<LevelData>& describer) {
    // LevelManager clamps slider results between each minimum and maximum and divides by
    // initialPaintingCapacity, so the data must keep minimum at or below maximum and the capacity
    // above zero.
    describer.Field("sceneName", &LevelData::sceneName)
        .Field("level", &LevelData::level)
        .Field("startingBallPosition", &LevelData::startingBallPosition, &FieldLimits::Position)
        .Field("startingBallEuler", &LevelData::startingBallEuler)
        .Field("minDrawWidth", &LevelData::minDrawWidth)
        .Field("maxDrawWidth", &LevelData::maxDrawWidth)
        .Field("minBallSpeed", &LevelData::minBallSpeed, &FieldLimits::Speed)
        .Field("maxBallSpeed", &LevelData::maxBallSpeed, &FieldLimits::Speed)
        .Field("initialPaintingCapacity", &LevelData::initialPaintingCapacity, &FieldLimits::Paint)
        .Field("hasAchievement", &LevelData::hasAchievement)
        .Field("hasLeaderboard", &LevelData::hasLeaderboard);
}

}  // namespace ballpoint
