#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

TEST(LogTest, CapturesTextsExactlyWithTheirLevels) {
    LogCapture capture;
    Log::Info("Player out of bounds; Returning to initial position.");
    Log::Warning("second");
    Log::Error("third");
    const auto lines = capture.Lines();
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
    Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_THAT(capture.Texts(), ElementsAre("kept"));
}

TEST(LogTest, FileSinkAppendsOneLinePerMessage) {
    const auto folder = std::filesystem::temp_directory_path() / ("ballpoint-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto path = folder / "state" / "ballpoint.log";
    LogSink* sink = Log::AddSink(std::make_unique<FileLogSink>(path));
    Log::Warning("to the file");
    Log::Info("and again");
    Log::RemoveSink(sink);
    Log::Info("not in the file");
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("[warning] to the file", "[info] and again"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ballpoint
