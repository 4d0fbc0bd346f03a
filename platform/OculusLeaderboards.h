#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ballpoint {

// Leaderboards by name for game code, reached as OculusPlatform::Instance()->leaderboards.
class OculusLeaderboards final : public Component {
public:
    // Writes the score without extra data and without forcing: the services keep the user's best.
    // The answer, an error included, is not looked at.
    void SubmitScore(const std::string& leaderboardName, int score);
};

}  // namespace ballpoint
