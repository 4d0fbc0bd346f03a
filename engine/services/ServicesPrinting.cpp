/*
 * Prints leaderboards and achievements from an existing services database as aligned text. Both
 * functions open the database, look up the local user, read the rows, measure the widest value and
 * then write the table. Failures that end a function go to the error stream before anything is
 * written to the output, so a failed call leaves no half table.
 */
#include "engine/services/ServicesPrinting.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/ServicesDatabase.h"

namespace ballpoint {

namespace {

constexpr int TOP_COUNT = 10;

std::string Quoted(std::string_view text) { return "\"" + EscapeControlCharacters(text) + "\""; }

// Takes whole seconds since 1970, so 0 gives "1970-01-01 00:00:00 UTC". That form has 23
// characters for four-digit years and fits the buffer with its end mark.
std::string UtcTime(std::int64_t secondsSinceEpoch) {
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    // gmtime_r fills this local struct, where gmtime would use storage shared by the whole
    // process.
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    // The separator depends on the text so far, so the first name gets none: "A" and "B" give "A,
    // B".
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

}  // namespace

int PrintLeaderboard(const std::filesystem::path& dataFolder, std::string_view name, std::ostream& out,
                     std::ostream& errors) {
    auto database = ServicesDatabase::OpenExisting(dataFolder);
    if (!database) {
        errors << EscapeControlCharacters(database.ErrorMessage()) << "\n";
        return 1;
    }
    Result<ServicesDefinitions> definitions = database.Value()->LoadDefinitions();
    if (!definitions) {
        errors << EscapeControlCharacters(definitions.ErrorMessage()) << "\n";
        return 1;
    }
    // Checked before reading, so a mistyped name gets the list of valid ones instead of looking
    // like an empty board.
    if (!definitions->HasLeaderboard(name)) {
        errors << "There is no leaderboard named " << Quoted(name)
            << "; the leaderboards are: " << JoinedNames(definitions->Leaderboards()) << "\n";
        return 1;
    }
    Result<std::optional<ServicesUser>> viewer = database.Value()->FindLocalUser();
    // A missing user and a failed lookup both give id 0, and the listing goes on, since it asks
    // for everybody's entries from the top.
    const std::uint64_t viewerId = viewer && viewer.Value() ? viewer.Value()->id : 0;
    Result<LeaderboardPage> page =
        database.Value()->ReadEntries(name, viewerId, TOP_COUNT, LeaderboardFilter::Everybody, LeaderboardStart::Top);
    if (!page) {
        errors << EscapeControlCharacters(page.ErrorMessage()) << "\n";
        return 1;
    }
    // An empty board is a normal result, so the status is 0.
    if (page->entries.empty()) {
        out << "Leaderboard " << Quoted(name) << " has no entries yet\n";
        return 0;
    }
    out << "Leaderboard " << Quoted(name) << ", top " << page->entries.size() << " of " << page->totalCount << "\n";
    // Starts at the length of the "Score" heading and grows with the longest number, sign
    // included: -12345 makes it 6.
    std::size_t scoreWidth = 5;
    for (const LeaderboardEntry& entry : page->entries) {
        scoreWidth = std::max(scoreWidth, std::to_string(entry.score).size());
    }
    // setw holds for the next item only, so each column sets it again.
    out << std::setw(4) << "Rank" << "  " << std::setw(static_cast<int>(scoreWidth)) << "Score" << "  Player\n";
    for (const LeaderboardEntry& entry : page->entries) {
        out << std::setw(4) << entry.rank << "  " << std::setw(static_cast<int>(scoreWidth)) << entry.score << "  "
            << EscapeControlCharacters(entry.user.displayName) << "\n";
    }
    return 0;
}

int PrintAchievements(const std::filesystem::path& dataFolder, std::ostream& out, std::ostream& errors) {
    auto database = ServicesDatabase::OpenExisting(dataFolder);
    if (!database) {
        errors << EscapeControlCharacters(database.ErrorMessage()) << "\n";
        return 1;
    }
    Result<std::optional<ServicesUser>> user = database.Value()->FindLocalUser();
    if (!user) {
        errors << EscapeControlCharacters(user.ErrorMessage()) << "\n";
        return 1;
    }
    // Here a failed lookup has already returned, so 0 means that no local user exists yet; the
    // achievements are still listed.
    const std::uint64_t userId = user.Value() ? user.Value()->id : 0;
    Result<std::vector<AchievementState>> states = database.Value()->Achievements(userId);
    if (!states) {
        errors << EscapeControlCharacters(states.ErrorMessage()) << "\n";
        return 1;
    }
    if (user.Value()) {
        out << "Achievements of " << EscapeControlCharacters(user.Value()->displayName) << " (user " << user.Value()->id << ")\n";
    } else {
        out << "Achievements (nobody has played yet)\n";
    }
    std::size_t nameWidth = 4;
    for (const AchievementState& state : states.Value()) nameWidth = std::max(nameWidth, state.definition.name.size());
    for (const AchievementState& state : states.Value()) {
        // std::left stays in force on the stream, unlike setw, so std::right is put back after the
        // name.
        out << "  " << std::left << std::setw(static_cast<int>(nameWidth)) << EscapeControlCharacters(state.definition.name) << std::right << "  "
            << (state.unlocked ? "unlocked " + UtcTime(state.unlockTime) : std::string("locked"));
        if (state.definition.kind == AchievementKind::Count) {
            out << " (" << state.count << " of " << state.definition.target << ")";
        }
        out << "\n";
    }
    if (states->empty()) out << "  none are defined\n";
    return 0;
}

}  // namespace ballpoint
