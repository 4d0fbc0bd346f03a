/*
 * Checks each request against the configured names and the current state, then passes it to the
 * database and turns the result into an answer. Start must run first, since it opens the storage,
 * and Initialize must then succeed before the other requests are let through. The local user found
 * by Start is the one whose progress and scores are read and written. Database failures during a
 * request come back as storage errors, while a failed Start makes requests answer as unreachable.
 */
#include "engine/services/ServicesBackend.h"

#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/services/ServicesDatabase.h"

namespace ballpoint {

namespace {

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

ServicesError StorageError(const std::string& message) { return {ServicesErrorCode::Storage, message}; }

// Used only when the database has no local user yet. An empty USER variable counts as missing and
// falls through to "Player".
std::string NewUserName(const ServicesOptions& options) {
    if (!options.localUserName.empty()) return options.localUserName;
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

}  // namespace

ServicesBackend::ServicesBackend(ServicesDefinitions definitions, ServicesOptions options)
    : _definitions(std::move(definitions)), _options(std::move(options)) {}

// Defined here because the header only declares ServicesDatabase, and the unique_ptr needs the
// complete type to delete it.
ServicesBackend::~ServicesBackend() = default;

// Each step runs only if the one before it worked, and the results stay in scope down to the last
// branch. _database is set only there, so a failure at any step closes what was opened and leaves
// it null, which Refusal reads as unreachable.
void ServicesBackend::Start() {
    auto opened = _options.dataFolder.empty() ? ServicesDatabase::InMemory()
                                              : ServicesDatabase::OpenInFolder(_options.dataFolder);
    if (!opened) {
        _storageProblem = opened.ErrorMessage();
    } else if (Result<void> stored = opened.Value()->StoreDefinitions(_definitions); !stored) {
        _storageProblem = stored.ErrorMessage();
    } else if (Result<ServicesUser> user = opened.Value()->LocalUser(NewUserName(_options)); !user) {
        _storageProblem = user.ErrorMessage();
    } else {
        _localUser = user.Value();
        _database = std::move(opened).Value();
        return;
    }
    Log::Error(_storageProblem + "; the platform services will not answer");
}

// Storage is checked first: without it, initialising could not help, so the caller gets the real
// cause. The same holds before Start has run, when there is no database yet.
std::optional<ServicesError> ServicesBackend::Refusal() const {
    if (!_database) return ServicesError{ServicesErrorCode::Unreachable, _storageProblem};
    if (!_initialized) return ServicesError{ServicesErrorCode::NotInitialized, "the platform services are not initialised"};
    return std::nullopt;
}

// Returns null exactly when error is set, which lets the callers dereference error without a
// further test. The pointer leads into _definitions and stays owned by it.
const AchievementDefinition* ServicesBackend::FindAchievement(std::string_view name,
                                                              std::optional<ServicesError>& error) const {
    error = Refusal();
    if (error) return nullptr;
    const AchievementDefinition* definition = _definitions.FindAchievement(name);
    if (!definition) error = ServicesError{ServicesErrorCode::UnknownName, "no achievement is named " + Quoted(name)};
    return definition;
}

ServicesAnswer<ServicesDone> ServicesBackend::Initialize(std::string_view applicationId) {
    // Checks the database directly, because Refusal would also turn this request away for not
    // being initialised.
    if (!_database) return ServicesError{ServicesErrorCode::Unreachable, _storageProblem};
    // The empty identifier is refused on its own, so definitions without one cannot be matched by
    // an empty request.
    if (applicationId.empty() || applicationId != _definitions.MobileApplicationId()) {
        return ServicesError{ServicesErrorCode::InvalidArgument, "unknown application identifier " + Quoted(applicationId)};
    }
    _initialized = true;
    return ServicesDone{};
}

ServicesAnswer<ServicesUser> ServicesBackend::GetLoggedInUser() {
    if (auto refused = Refusal()) return *refused;
    return _localUser;
}

ServicesAnswer<AchievementUpdate> ServicesBackend::UnlockAchievement(std::string_view name) {
    std::optional<ServicesError> error;
    const AchievementDefinition* definition = FindAchievement(name, error);
    if (!definition) return *error;
    Result<AchievementUpdate> update = _database->Unlock(_localUser.id, *definition, Now());
    if (!update) return StorageError(update.ErrorMessage());
    return update.Value();
}

ServicesAnswer<AchievementUpdate> ServicesBackend::AddAchievementCount(std::string_view name, std::uint64_t count) {
    std::optional<ServicesError> error;
    const AchievementDefinition* definition = FindAchievement(name, error);
    if (!definition) return *error;
    // The target has a meaning only for counting achievements, so a count on a simple one is
    // turned away before it reaches the database.
    if (definition->kind != AchievementKind::Count) {
        return ServicesError{ServicesErrorCode::InvalidArgument, "the achievement " + Quoted(name) + " does not count"};
    }
    Result<AchievementUpdate> update = _database->AddCount(_localUser.id, *definition, count, Now());
    if (!update) return StorageError(update.ErrorMessage());
    return update.Value();
}

ServicesAnswer<std::vector<AchievementState>> ServicesBackend::GetAchievements() {
    if (auto refused = Refusal()) return *refused;
    Result<std::vector<AchievementState>> states = _database->Achievements(_localUser.id);
    if (!states) return StorageError(states.ErrorMessage());
    return std::move(states).Value();
}

ServicesAnswer<bool> ServicesBackend::WriteLeaderboardEntry(std::string_view name, std::int64_t score,
                                                            std::string_view extraData, bool forceUpdate) {
    if (auto refused = Refusal()) return *refused;
    // The entries table has no link to the defined leaderboards, so this test is what keeps scores
    // for unknown names out of it.
    if (!_definitions.HasLeaderboard(name)) {
        return ServicesError{ServicesErrorCode::UnknownName, "no leaderboard is named " + Quoted(name)};
    }
    Result<bool> updated = _database->WriteEntry(name, _localUser.id, score, extraData, forceUpdate, Now());
    if (!updated) return StorageError(updated.ErrorMessage());
    // False is a normal answer here: the earlier entry was kept.
    return updated.Value();
}

ServicesAnswer<LeaderboardPage> ServicesBackend::GetLeaderboardEntries(std::string_view name, int count,
                                                                       LeaderboardFilter filter,
                                                                       LeaderboardStart start) {
    if (auto refused = Refusal()) return *refused;
    if (!_definitions.HasLeaderboard(name)) {
        return ServicesError{ServicesErrorCode::UnknownName, "no leaderboard is named " + Quoted(name)};
    }
    // SQLite takes a negative LIMIT as no limit at all, and the centring in ReadEntries also
    // counts on a positive value.
    if (count <= 0) {
        return ServicesError{ServicesErrorCode::InvalidArgument, "a leaderboard read needs a count above 0"};
    }
    Result<LeaderboardPage> page = _database->ReadEntries(name, _localUser.id, count, filter, start);
    if (!page) return StorageError(page.ErrorMessage());
    return std::move(page).Value();
}

}  // namespace ballpoint
