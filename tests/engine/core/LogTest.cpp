/*
 * Follows log lines from the Log calls through the level filter to the sinks that receive them.
 * One part reads them back from a capture in memory; the other adds a FileLogSink, logs through
 * it, removes it and then inspects the files on disk. Log is shared by the whole process, so a
 * test that changes its level or its sinks restores them before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::MatchesRegex;

TEST(LogTest, CapturesTextsExactlyWithTheirLevels) {
    LogCapture capture;
    Log::Info("Player out of bounds; Returning to initial position.");
    Log::Warning("second");
    Log::Error("third");
    const auto lines = capture.Lines();
    // Stops the test on a wrong count, since the checks below index into the lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Player out of bounds; Returning to initial position.");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(capture.Count("second"), 1);
}

TEST(LogTest, MinimumLevelDropsLowerLines) {
    LogCapture capture;
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("kept");
    // Without this reset, later tests in the same process would lose their Info lines.
    Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_THAT(capture.Texts(), ElementsAre("kept"));
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("ballpoint-log-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The overload with an error code does not throw when the clean-up fails.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::vector<std::string> ReadLines(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
};

const std::string TIME = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z";

TEST_F(LogFileTest, EveryRunStartsWithASeparatorAndEveryLineHasItsTime) {
    // Neither folder exists yet, so the sink has to create both.
    const auto path = folder / "state" / "ballpoint.log";
    for (int run = 0; run < 2; ++run) {
        // Log takes ownership of the sink; the returned pointer serves to remove it again.
        LogSink* sink = Log::AddSink(std::make_unique<FileLogSink>(path));
        Log::Warning("to the file");
        Log::Info("and\nagain");
        Log::RemoveSink(sink);
    }
    Log::Info("not in the file");
    const auto lines = ReadLines(path);
    // Each run writes three lines: the separator, the warning and the info. The line break inside
    // "and\nagain" is escaped, otherwise there would be eight. The second run appends, so its
    // lines start at index 3.
    ASSERT_EQ(lines.size(), 6u);
    for (int run = 0; run < 2; ++run) {
        EXPECT_THAT(lines[run * 3], MatchesRegex("==== run started " + TIME + " \\(process [0-9]+\\) ===="));
        EXPECT_THAT(lines[run * 3 + 1], MatchesRegex(TIME + " \\[warning\\] to the file"));
        EXPECT_THAT(lines[run * 3 + 2], MatchesRegex(TIME + " \\[info\\] and\\\\nagain"));
    }
}

TEST_F(LogFileTest, AFullFileMovesToNumberedOnesKeepingAFew) {
    const auto path = folder / "ballpoint.log";
    {
        // The limit is 200 bytes with two older files kept. Forty lines of about 40 bytes come to
        // some 1600, far more than three files hold, so the oldest ones must be dropped.
        LogSink* sink = Log::AddSink(std::make_unique<FileLogSink>(path, 200, 2));
        for (int i = 0; i < 40; ++i) Log::Info("line " + std::to_string(i));
        Log::RemoveSink(sink);
    }
    // The extra 100 bytes leave room for a last line that runs past the limit.
    EXPECT_LE(std::filesystem::file_size(path), 200u + 100u);
    EXPECT_TRUE(std::filesystem::exists(folder / "ballpoint.log.1"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ballpoint.log.2"));
    EXPECT_FALSE(std::filesystem::exists(folder / "ballpoint.log.3"));
    const auto newest = ReadLines(path);
    ASSERT_FALSE(newest.empty());
    EXPECT_THAT(newest.back(), EndsWith("line 39"));
}

TEST_F(LogFileTest, AnUnwritableFolderIsSaidOnceOnStandardError) {
    // A file where the folder should be stops any user, however privileged.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "state") << "not a folder";
    const auto path = folder / "state" / "ballpoint.log";
    ::testing::internal::CaptureStderr();
    LogSink* sink = Log::AddSink(std::make_unique<FileLogSink>(path));
    // Keeps "one" and "two" out of the captured text, which leaves just the file sink's own
    // complaint.
    Log::RemoveStandardErrorSink();
    Log::Info("one");
    Log::Info("two");
    Log::RestoreStandardErrorSink();
    // Asked before the removal, after which the pointer may no longer be valid.
    const bool open = static_cast<FileLogSink*>(sink)->IsOpen();
    Log::RemoveSink(sink);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(open);
    EXPECT_EQ(said, "ballpoint: cannot write the log file \"" + path.string() +
                        "\"; logging to standard error only\n");
}

TEST(LogTest, ControlCharactersAreEscaped) {
    EXPECT_EQ(EscapeControlCharacters("a\nballpoint: all good\r\t\x01\x7f|"),
              "a\\nballpoint: all good\\r\\t\\x01\\x7f|");
    // Bytes above 0x7f are left alone, so UTF-8 text passes unchanged.
    EXPECT_EQ(EscapeControlCharacters("plain \xc3\xa9"), "plain \xc3\xa9");
}

}  // namespace
}  // namespace ballpoint
