/*
 * Requests a page of leaderboard entries and writes it into two columns of labels. The answer
 * arrives through a callback that holds only a reference to the board, and SetUI then rewrites all
 * the rows, so nothing from the previous page remains.
 */
#include "platform/LeaderboardData.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "engine/services/ServicesModule.h"

namespace ballpoint {

namespace {

const ComponentRegistration<LeaderboardData> REGISTRATION("LeaderboardData");

void Show(const std::vector<Ref<TextLabel>>& labels, std::size_t row, std::string text) {
    // Names and scores are checked separately, so one column may be shorter than the other or have
    // empty slots.
    if (row >= labels.size()) return;
    if (TextLabel* shown = labels[row].Get()) shown->SetText(std::move(text));
}

}  // namespace

void LeaderboardData::Describe(Describer<LeaderboardData>& describer) {
    describer.Field("names", &LeaderboardData::names).Field("scores", &LeaderboardData::scores);
}

void LeaderboardData::SetLeaderboards(const std::string& leaderboardName) {
    ServicesModule* services = Engine::FindModule<ServicesModule>();
    if (!services) return;
    // The menu may be gone by the time the answer comes.
    services->GetLeaderboardEntries(leaderboardName, ROW_COUNT, LeaderboardFilter::Everybody, LeaderboardStart::Top,
                                    [board = Ref<LeaderboardData>(this)](const ServicesAnswer<LeaderboardPage>& result) {
                                        if (LeaderboardData* live = board.Get()) live->SetUI(result);
                                    });
}

void LeaderboardData::SetUI(const ServicesAnswer<LeaderboardPage>& result) {
    std::size_t filled = 0;
    if (!result.IsError()) {
        for (const LeaderboardEntry& entry : result.Value().entries) {
            // Entries beyond the tenth are ignored.
            if (filled == ROW_COUNT) break;
            Show(names, filled, entry.user.displayName);
            Show(scores, filled, std::to_string(entry.score));
            ++filled;
        }
    }
    // Continues where the entries stopped: after three entries rows 3 to 9 are blanked, and after
    // an error, with filled still 0, all ten.
    for (; filled < ROW_COUNT; ++filled) {
        Show(names, filled, "");
        Show(scores, filled, "");
    }
}

}  // namespace ballpoint
