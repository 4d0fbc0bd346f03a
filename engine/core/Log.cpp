/*
 * Passes each log line to a list of owned sinks: standard error, a file that rotates by size, or
 * an in-memory capture. One process-wide state holds the sinks and the minimum level, and one
 * mutex guards both. Lines reach the sinks with their text unescaped, and the sinks that print
 * escape it themselves. Sinks run while that mutex is held, so a sink's Write must not call back
 * into the log.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
        std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), EscapeControlCharacters(line.text).c_str());
    }
};

// 2026-01-31T12:00:00.250Z
std::string UtcTimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The count since the epoch modulo 1000 leaves the part within the current second, which
    // strftime has no way to print.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    // The returned length, 19 for this format, excludes the terminator, so the milliseconds are
    // written over it and continue the same string.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

struct LogState {
    std::mutex mutex;
    std::vector<std::unique_ptr<LogSink>> sinks;
    // Borrowed from sinks, and null while that sink is taken away; RestoreStandardErrorSink tests
    // it to avoid adding a second one.
    LogSink* standardError = nullptr;
    LogLevel minimum = LogLevel::Info;

    LogState() {
        auto sink = std::make_unique<StandardErrorSink>();
        standardError = sink.get();
        sinks.push_back(std::move(sink));
    }
};

// Built on the first call, so logging also works during the construction of other static objects.
// The language guarantees a single initialisation even when threads race here.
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
    // The erase below destroys the sink, so the borrowed pointer must be cleared with it or a
    // later restore would take the sink for present.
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
        // The lock has to end with this block, because RemoveSink locks the same mutex and
        // std::mutex is not recursive.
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
    // A variable that is set but empty counts as unset. With no usable HOME either, the folder is
    // relative to the working directory.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
        return std::filesystem::path(state) / "ballpoint";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "ballpoint";
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the < 0x20 test; the
        // cast lets UTF-8 text through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Holds a backslash, an x, two hex digits and the terminator: byte 0x1b becomes \x1b.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

struct FileLogSink::File {
    std::filesystem::path path;
    std::uintmax_t maxBytes = 0;
    int keptFiles = 0;
    std::ofstream stream;
    std::uintmax_t size = 0;
};

FileLogSink::FileLogSink(const std::filesystem::path& path, std::uintmax_t maxBytes, int keptFiles)
    : _file(std::make_unique<File>()) {
    _file->path = path;
    _file->maxBytes = maxBytes;
    // At least one older file is kept, so rotation has a ".1" to move the full file to.
    _file->keptFiles = std::max(keptFiles, 1);
    Open();
    if (!IsOpen()) {
        std::fprintf(stderr, "ballpoint: cannot write the log file \"%s\"; logging to standard error only\n",
                     EscapeControlCharacters(path.string()).c_str());
        return;
    }
    Append("==== run started " + UtcTimeStamp() + " (process " + std::to_string(::getpid()) + ") ====\n");
}

FileLogSink::~FileLogSink() = default;

bool FileLogSink::IsOpen() const { return _file->stream.is_open(); }

void FileLogSink::Open() {
    std::error_code error;
    std::filesystem::create_directories(_file->path.parent_path(), error);
    _file->stream.open(_file->path, std::ios::app | std::ios::binary);
    // The file is opened for appending, so what earlier runs left in it counts towards the limit.
    // This call also replaces any error left by create_directories.
    const auto size = std::filesystem::file_size(_file->path, error);
    _file->size = error ? 0 : size;
    RotateIfFull();
}

void FileLogSink::RotateIfFull() {
    if (!_file->stream.is_open() || _file->size < _file->maxBytes) return;
    _file->stream.close();
    std::error_code ignored;
    const auto numbered = [this](int n) {
        std::filesystem::path older = _file->path;
        older += "." + std::to_string(n);
        return older;
    };
    // With keptFiles at 3, ".3" is deleted, ".2" becomes ".3", ".1" becomes ".2" and the current
    // file becomes ".1". Working from the highest number down keeps a rename from overwriting a
    // file that has not moved yet. Numbers that do not exist yet only set the ignored error.
    std::filesystem::remove(numbered(_file->keptFiles), ignored);
    for (int n = _file->keptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
    std::filesystem::rename(_file->path, numbered(1), ignored);
    _file->stream.open(_file->path, std::ios::trunc | std::ios::binary);
    _file->size = 0;
}

void FileLogSink::Append(const std::string& text) {
    _file->stream << text;
    // Flushing after every line hands it to the operating system, so it survives a crash of the
    // process.
    _file->stream.flush();
    _file->size += text.size();
}

void FileLogSink::Write(const LogLine& line) {
    if (!_file->stream.is_open()) return;
    // The size is tested before the line is added, so a file can exceed maxBytes by its last line.
    RotateIfFull();
    // Rotation closes and reopens the stream, and the reopening can fail.
    if (!_file->stream.is_open()) return;
    Append(UtcTimeStamp() + " [" + LevelName(line.level) + "] " + EscapeControlCharacters(line.text) + "\n");
}

class LogCapture::Sink final : public LogSink {
public:
    void Write(const LogLine& line) override {
        // Readers do not take the log's mutex, so the lines need one of their own.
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

// RemoveSink waits for the log's mutex, so no write to the sink is still running when it is
// destroyed.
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

// Matches a line's whole text, not a part of it.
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
