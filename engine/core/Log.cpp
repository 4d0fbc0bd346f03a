#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ballpoint {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

class StandardErrorSink final : public LogSink {
public:
    void Write(const LogLine& line) override {
        std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), line.text.c_str());
    }
};

struct LogState {
    std::mutex mutex;
    std::vector<std::unique_ptr<LogSink>> sinks;
    LogSink* standardError = nullptr;
    LogLevel minimum = LogLevel::Info;

    LogState() {
        auto sink = std::make_unique<StandardErrorSink>();
        standardError = sink.get();
        sinks.push_back(std::move(sink));
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.minimum) return;
    const LogLine line{level, std::string(text)};
    for (auto& sink : state.sinks) sink->Write(line);
}

LogSink* Log::AddSink(std::unique_ptr<LogSink> sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
    return state.sinks.back().get();
}

void Log::RemoveSink(LogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (sink == state.standardError) state.standardError = nullptr;
    std::erase_if(state.sinks, [sink](const auto& owned) { return owned.get() == sink; });
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

void Log::RemoveStandardErrorSink() {
    LogSink* sink = nullptr;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        sink = state.standardError;
    }
    if (sink) RemoveSink(sink);
}

void Log::RestoreStandardErrorSink() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.standardError) return;
    auto sink = std::make_unique<StandardErrorSink>();
    state.standardError = sink.get();
    state.sinks.push_back(std::move(sink));
}

std::filesystem::path Log::DefaultStateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
        return std::filesystem::path(state) / "ballpoint";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "ballpoint";
}

struct FileLogSink::File {
    std::ofstream stream;
};

FileLogSink::FileLogSink(const std::filesystem::path& path) : _file(std::make_unique<File>()) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    _file->stream.open(path, std::ios::app);
}

FileLogSink::~FileLogSink() = default;

bool FileLogSink::IsOpen() const { return _file->stream.is_open(); }

void FileLogSink::Write(const LogLine& line) {
    if (!_file->stream.is_open()) return;
    _file->stream << '[' << LevelName(line.level) << "] " << line.text << '\n';
    _file->stream.flush();
}

class LogCapture::Sink final : public LogSink {
public:
    void Write(const LogLine& line) override {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() {
    auto sink = std::make_unique<Sink>();
    _sink = sink.get();
    Log::AddSink(std::move(sink));
}

LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_sink->mutex);
    return _sink->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : Lines()) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    const auto lines = Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [text](const LogLine& line) { return line.text == text; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_sink->mutex);
    _sink->lines.clear();
}

}  // namespace ballpoint
