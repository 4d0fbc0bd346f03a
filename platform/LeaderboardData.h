#pragma once

#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/LeaderboardPage.h"
#include "engine/services/ServicesAnswer.h"

namespace ballpoint {

class TextLabel;

// The menu's leaderboard board: ten rows of player name and score, row 0 at the top, filled from
// the platform services. Every answer fills the board when it arrives, so an answer for an
// earlier selection that comes after a later one overwrites it.
class LeaderboardData final : public Component {
public:
    static constexpr int ROW_COUNT = 10;

    // Editor-set, one pair per row, ROW_COUNT of each; rows beyond what is authored are skipped.
    std::vector<Ref<TextLabel>> names;
    std::vector<Ref<TextLabel>> scores;

    static void Describe(Describer<LeaderboardData>& describer);

    // Asks for the first ten entries of the leaderboard from the top, everybody's; the answer
    // goes to SetUI. Without services nothing is asked and the rows stay as they are.
    void SetLeaderboards(const std::string& leaderboardName);
    // An error empties every row; otherwise entries fill the rows in the order received and the
    // rows left over are emptied.
    void SetUI(const ServicesAnswer<LeaderboardPage>& result);
};

}  // namespace ballpoint
