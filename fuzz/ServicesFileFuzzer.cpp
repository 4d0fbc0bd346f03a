// Feeds arbitrary bytes to the services backend as its database file: it opens (moving a bad file
// aside) or says why in one line; an opened one answers reads and takes a write.
#include "engine/services/ServicesDatabase.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ballpoint::FuzzFolder folder("services");
    ballpoint::KeepLogOffStandardError();
    folder.Write(ballpoint::ServicesDatabase::FILE_NAME, data, size);
    auto database = ballpoint::ServicesDatabase::OpenInFolder(folder.Path());
    if (!database) {
        ballpoint::RequireOneLine(database.ErrorMessage());
        return 0;
    }
    auto& opened = *database.Value();
    const auto check = [](const auto& result) {
        if (!result) ballpoint::RequireOneLine(result.ErrorMessage());
    };
    const auto definitions = opened.LoadDefinitions();
    check(definitions);
    const auto user = opened.LocalUser("Fuzz");
    check(user);
    const std::uint64_t id = user ? user->id : 1;
    check(opened.Achievements(id));
    // One board is enough: every board is read by the same statements.
    if (definitions && !definitions->Leaderboards().empty()) {
        const std::string& board = definitions->Leaderboards().front();
        check(opened.ReadEntries(board, id, 10, ballpoint::LeaderboardFilter::Everybody, ballpoint::LeaderboardStart::Top));
        check(opened.ReadEntries(board, id, 3, ballpoint::LeaderboardFilter::Friends, ballpoint::LeaderboardStart::AroundUser));
    }
    check(opened.WriteEntry("Level1", id, 100, "", false, 0));
    check(opened.Unlock(id, {"Level1", ballpoint::AchievementKind::Simple, 1}, 0));
    return 0;
}
