#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AchievementState.h"
#include "engine/services/AchievementUpdate.h"
#include "engine/services/LeaderboardFilter.h"
#include "engine/services/LeaderboardPage.h"
#include "engine/services/LeaderboardStart.h"
#include "engine/services/ServicesAnswer.h"
#include "engine/services/ServicesDefinitions.h"
#include "engine/services/ServicesOptions.h"
#include "engine/services/ServicesUser.h"

namespace ballpoint {

class ServicesDatabase;

// The rules of the built-in services, carried out synchronously on the thread that owns it (the
// services worker). Knows which achievements and leaderboards exist; answers an error for any
// other name, and for every request but initialisation until initialisation succeeded with the
// configured platform identifier.
class ServicesBackend {
public:
    ServicesBackend(ServicesDefinitions definitions, ServicesOptions options);
    ~ServicesBackend();
    ServicesBackend(const ServicesBackend&) = delete;
    ServicesBackend& operator=(const ServicesBackend&) = delete;

    // Opens the database, stores the definitions and finds (or creates) the local user. A failure
    // is logged once; the backend then answers every request as unreachable.
    void Start();
    bool HasStorage() const { return _database != nullptr; }

    ServicesAnswer<ServicesDone> Initialize(std::string_view applicationId);
    ServicesAnswer<ServicesUser> GetLoggedInUser();
    ServicesAnswer<AchievementUpdate> UnlockAchievement(std::string_view name);
    ServicesAnswer<AchievementUpdate> AddAchievementCount(std::string_view name, std::uint64_t count);
    ServicesAnswer<std::vector<AchievementState>> GetAchievements();
    // The answer says whether the kept entry changed.
    ServicesAnswer<bool> WriteLeaderboardEntry(std::string_view name, std::int64_t score, std::string_view extraData,
                                               bool forceUpdate);
    ServicesAnswer<LeaderboardPage> GetLeaderboardEntries(std::string_view name, int count, LeaderboardFilter filter,
                                                          LeaderboardStart start);

private:
    // An error when the request may not go ahead yet.
    std::optional<ServicesError> Refusal() const;
    const AchievementDefinition* FindAchievement(std::string_view name, std::optional<ServicesError>& error) const;

    ServicesDefinitions _definitions;
    ServicesOptions _options;
    std::unique_ptr<ServicesDatabase> _database;
    std::string _storageProblem;
    ServicesUser _localUser;
    bool _initialized = false;
};

}  // namespace ballpoint
