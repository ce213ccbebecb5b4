/*
 * Sends log lines to stderr and to registered sinks, and lets LogCapture record them through a
 * sink of its own. The sink list, the next id and the stderr switches live in one LogState shared
 * by all of Log's functions. Write prints first, then calls the sinks in the order they were
 * added.
 */
#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    Log::SinkId nextId = 1;
    bool stderrEnabled = true;
    // Asked once, when the state is first used; redirecting stderr later does not change the
    // choice.
    bool colour = isatty(STDERR_FILENO) != 0;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.stderrEnabled) {
        const bool error = level == LogLevel::Error;
        if (state.colour) {
            // A string_view need not end in a null character, so the length goes along as the
            // precision.
            std::fprintf(stderr, "%s%.*s\033[0m\n", error ? "\033[31m" : "\033[36m",
                         static_cast<int>(message.size()), message.data());
        } else {
            std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "",
                         static_cast<int>(message.size()), message.data());
        }
    }
    // A sink may add or remove sinks while it runs: call the ones present now, by copy.
    const std::vector<SinkEntry> sinks = state.sinks;
    for (const SinkEntry& entry : sinks) {
        entry.sink(level, message);
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer sink.
    const SinkId id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

// The sink keeps the address of this object, so a capture must not be copied. lines_ is declared
// before sink_ and therefore exists before a line can arrive.
LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

// Unregisters before lines_ is destroyed, as the sink writes into it.
LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::ErrorCount() const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [](const Line& line) { return line.level == LogLevel::Error; }));
}

std::string LogCapture::Joined() const {
    std::string all;
    for (const Line& line : lines_) {
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace engine
