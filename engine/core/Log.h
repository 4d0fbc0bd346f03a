#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ballpoint {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where log lines go. Sinks are owned by the log once added.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// The engine log. Texts are kept exactly as given; the level is a separate field, so a test can
// compare a line with the text a behaviour promises. Sinks that print escape control characters.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns the sink so the caller may keep a borrowed pointer to it until RemoveSink.
    static LogSink* AddSink(std::unique_ptr<LogSink> sink);
    static void RemoveSink(LogSink* sink);
    // Lines below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);

    // The standard-error sink is present from start-up; the executable may take it away.
    static void RemoveStandardErrorSink();
    static void RestoreStandardErrorSink();

    // $XDG_STATE_HOME/ballpoint (else ~/.local/state/ballpoint), where the log file lives.
    static std::filesystem::path DefaultStateFolder();
};

// Control characters as escapes (a newline as \n, others as \xNN), so that a text from outside
// can never start a line of its own in a log or a message.
std::string EscapeControlCharacters(std::string_view text);

// Appends lines to a file, each with its UTC time and level in front, after a separator line
// that starts the run. A file past maxBytes is moved to "<name>.1" (older ones to ".2", ...,
// keeping `keptFiles`) before it is written further. A file that cannot be opened is said once
// on standard error and the sink drops its lines.
class FileLogSink final : public LogSink {
public:
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 1 << 20;
    static constexpr int DEFAULT_KEPT_FILES = 3;

    explicit FileLogSink(const std::filesystem::path& path, std::uintmax_t maxBytes = DEFAULT_MAX_BYTES,
                         int keptFiles = DEFAULT_KEPT_FILES);
    ~FileLogSink() override;
    bool IsOpen() const;
    void Write(const LogLine& line) override;

private:
    struct File;
    void Open();
    void RotateIfFull();
    void Append(const std::string& text);

    std::unique_ptr<File> _file;
};

// Keeps every line in memory, for tests; removes itself from the log when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    class Sink;
    Sink* _sink;
};

}  // namespace ballpoint
