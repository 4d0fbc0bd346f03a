#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/services/AchievementState.h"
#include "engine/services/AchievementUpdate.h"
#include "engine/services/LeaderboardFilter.h"
#include "engine/services/LeaderboardPage.h"
#include "engine/services/LeaderboardStart.h"
#include "engine/services/ServicesDefinitions.h"
#include "engine/services/ServicesUser.h"

struct sqlite3;

namespace ballpoint {

// The built-in services backend's file: users and friends, the local user, the definitions last
// served, achievements and leaderboard entries. Used from one thread at a time.
//
// Every change is one transaction in a write-ahead log with synchronous=NORMAL: a killed process
// loses nothing that was committed and never leaves a damaged file (the reasoning is the same as
// for the settings store). Another process may read while the game writes; a lock held elsewhere
// is waited for up to BUSY_TIMEOUT_MS.
//
// Names and values always reach the file through bound parameters.
class ServicesDatabase {
public:
    static constexpr const char* FILE_NAME = "services.db";
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    // Creates the folder and the file when missing. A file that is not this game's services
    // database (damaged, or another program's by its application id or layout) is never written
    // into: it is moved aside beside it, with one warning naming both paths, and a new one starts.
    static Result<std::unique_ptr<ServicesDatabase>> OpenInFolder(const std::filesystem::path& folder);
    // Only a file that exists: looking never creates one, and a file that is not ours is an Error.
    static Result<std::unique_ptr<ServicesDatabase>> OpenExisting(const std::filesystem::path& folder);
    static Result<std::unique_ptr<ServicesDatabase>> InMemory();

    ~ServicesDatabase();
    ServicesDatabase(const ServicesDatabase&) = delete;
    ServicesDatabase& operator=(const ServicesDatabase&) = delete;

    // The local user, created the first time with a random id and this display name.
    Result<ServicesUser> LocalUser(std::string_view displayNameWhenNew);
    // The local user, if one was ever created.
    Result<std::optional<ServicesUser>> FindLocalUser();
    // Adds a user, or renames one that exists.
    Result<void> AddUser(const ServicesUser& user);
    Result<void> AddFriend(std::uint64_t userId, std::uint64_t friendId);

    // Replaces the stored definitions, so that looking without playing knows them.
    Result<void> StoreDefinitions(const ServicesDefinitions& definitions);
    // The definitions last stored (empty ones when never stored).
    Result<ServicesDefinitions> LoadDefinitions();

    // Marks the achievement unlocked, keeping the first unlock time.
    Result<AchievementUpdate> Unlock(std::uint64_t userId, const AchievementDefinition& definition, std::int64_t now);
    // Adds to the count (saturating); reaching the target unlocks.
    Result<AchievementUpdate> AddCount(std::uint64_t userId, const AchievementDefinition& definition,
                                       std::uint64_t count, std::int64_t now);
    // Every stored definition with the user's state, in authored order.
    Result<std::vector<AchievementState>> Achievements(std::uint64_t userId);

    // Writes the user's entry; without forceUpdate a score not above the kept one changes
    // nothing. True when the entry changed. Equal scores rank by who reached them first.
    Result<bool> WriteEntry(std::string_view leaderboard, std::uint64_t userId, std::int64_t score,
                            std::string_view extraData, bool forceUpdate, std::int64_t now);
    // At most `count` (> 0) rows in rank order, from the top or centred on the viewer.
    Result<LeaderboardPage> ReadEntries(std::string_view leaderboard, std::uint64_t viewerId, int count,
                                        LeaderboardFilter filter, LeaderboardStart start);

private:
    ServicesDatabase(sqlite3* database, std::string description);

    // With `unusable`, the file is checked to be ours and sound before anything is written, and
    // `unusable` tells whether a failure means its bytes are no use to us.
    static Result<std::unique_ptr<ServicesDatabase>> Open(const std::string& location, int flags,
                                                          const std::string& description, bool* unusable);
    Result<void> CheckOwnFile(bool& unusable);
    Result<void> PrepareSchema();
    Result<void> Execute(std::string_view sql);
    Result<std::optional<AchievementState>> ReadAchievement(std::uint64_t userId, const AchievementDefinition& definition);
    Result<void> StoreAchievement(std::uint64_t userId, const AchievementState& state);
    Error Failure(const std::string& what, const std::string& reason) const;

    sqlite3* _database;
    std::string _description;  // names the file in every error
};

}  // namespace ballpoint
