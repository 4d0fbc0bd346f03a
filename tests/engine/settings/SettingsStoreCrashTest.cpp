#include "engine/settings/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/settings/OpenStore.h"
#include "tests/engine/settings/TemporaryFolder.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace ballpoint {
namespace {

// Every flush moves all keys of all three types to the next generation; the values encode
// (generation, key) so a value that was never written cannot pass for one.
constexpr int KEYS_PER_TYPE = 1000;
constexpr int MAX_GENERATIONS = 10000;

std::string IntKey(int index) { return "int/" + std::to_string(index); }
std::string FloatKey(int index) { return "float/" + std::to_string(index); }
std::string TextKey(int index) { return "text/" + std::to_string(index); }
int IntValue(int generation, int index) { return generation * KEYS_PER_TYPE + index; }
// Below 2^24, so exact as a float.
float FloatValue(int generation, int index) { return static_cast<float>(IntValue(generation, index)); }
std::string TextValue(int generation, int index) {
    return "generation " + std::to_string(generation) + " key " + std::to_string(index);
}

// Runs in the child; never returns into the test framework.
[[noreturn]] void WriteGenerations(const std::filesystem::path& folder, int readyPipe) {
    Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenInFolder(folder);
    if (!store) _exit(2);
    for (int generation = 0; generation < MAX_GENERATIONS; ++generation) {
        for (int index = 0; index < KEYS_PER_TYPE; ++index) {
            store.Value()->SetInt(IntKey(index), IntValue(generation, index));
            store.Value()->SetFloat(FloatKey(index), FloatValue(generation, index));
            store.Value()->SetString(TextKey(index), TextValue(generation, index));
        }
        if (!store.Value()->Flush()) _exit(3);
        // The first two flushes are confirmed, so the parent can make sure a kill comes after a
        // later flush however slow this machine is.
        if (generation <= 1) {
            const char started = 1;
            if (write(readyPipe, &started, 1) != 1) _exit(4);
        }
    }
    _exit(0);
}

// Describes the first key that is missing or not of the generation of "int/0"; empty if none.
std::string FirstInconsistency(const SettingsStore& store, int& generation) {
    if (!store.HasKey(IntKey(0))) return "int/0 is missing";
    generation = store.GetInt(IntKey(0)) / KEYS_PER_TYPE;
    for (int index = 0; index < KEYS_PER_TYPE; ++index) {
        if (store.GetInt(IntKey(index), -1) != IntValue(generation, index)) return IntKey(index);
        if (store.GetFloat(FloatKey(index), -1.0f) != FloatValue(generation, index)) return FloatKey(index);
        if (store.GetString(TextKey(index)) != TextValue(generation, index)) return TextKey(index);
    }
    return {};
}

// A process killed at any moment while flushing leaves a file that opens as it is and holds
// exactly the last whole flush. The same file is crashed again and again.
TEST(SettingsStoreCrash, KilledWhileFlushingLeavesTheLastWholeFlush) {
    const TemporaryFolder folder;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int maxDelays[] = {5, 20, 50, 100, 200, 400};
    int latestGeneration = 0;

    for (const int maxDelay : maxDelays) {
        const int delay = std::uniform_int_distribution<int>(0, maxDelay)(random);
        SCOPED_TRACE("kill after " + std::to_string(delay) + " ms");
        KilledChild child([&folder](int readyPipe) { WriteGenerations(folder.Path(), readyPipe); });
        ASSERT_TRUE(child.Started());
        const bool lastRun = maxDelay == maxDelays[std::size(maxDelays) - 1];
        bool confirmed = true;
        for (int flushes = 0; flushes < (lastRun ? 2 : 1) && confirmed; ++flushes) {
            char started = 0;
            confirmed = child.ReadReport(&started, 1);
        }
        if (confirmed) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const bool killed = child.Kill();
        ASSERT_TRUE(confirmed) << "the writer did not start";
        ASSERT_TRUE(killed) << "the writer ended before it was killed";

        const LogCapture log;
        const auto store = OpenStore(folder.Path());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        int generation = -1;
        EXPECT_EQ(FirstInconsistency(*store, generation), "") << "in generation " << generation;
        latestGeneration = std::max(latestGeneration, generation);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("settings.db.unreadable"));
    }
    EXPECT_GT(latestGeneration, 0) << "no kill came after the first flush";
}

}  // namespace
}  // namespace ballpoint
