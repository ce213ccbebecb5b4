// The engine's log: information and error lines written to stderr (coloured on a terminal) and to
// any number of sinks, such as the developer console or a test's LogCapture.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = std::uint64_t;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    // Headless tests and benchmarks turn the stderr copy off; sinks still receive every line.
    static void SetStderrEnabled(bool enabled);
};

// Records every line logged while it lives; tests assert on what the code under test reported.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    std::size_t ErrorCount() const;
    std::string Joined() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::SinkId sink_;
};

}  // namespace engine
