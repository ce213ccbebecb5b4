// The developer console's memory of the log: the newest lines the engine's Log wrote, at most
// `capacity` of them (older ones are dropped), each with its level, colour and frame number.
// While it lives it is a sink of the Log; it owns its lines. Main thread only, like the Log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/ConsoleColour.h"
#include "engine/services/ConsoleFilter.h"

namespace engine {

struct ConsoleLogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    ConsoleColour colour;
    std::int64_t frame = -1;  // -1: written while no game clock was running
};

class ConsoleLog {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;
    using FrameSource = std::function<std::int64_t()>;

    // A capacity of 0 is taken as 1. `frameSource` stamps each line; without one lines get -1.
    explicit ConsoleLog(std::size_t capacity = kDefaultCapacity, FrameSource frameSource = {});
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // What the Log's sink calls. A message of several lines becomes several console lines, so
    // every line the console shows has the same height and is filtered on its own.
    void Append(LogLevel level, std::string_view message);
    void Clear();

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return ring_.size(); }
    // Lines dropped to make room since the log began or was last cleared.
    std::uint64_t droppedCount() const { return dropped_; }
    // Oldest first; an index past size() is a programmer error.
    const ConsoleLogLine& line(std::size_t index) const;

    // The lines the filter lets through, oldest first, one per text line, errors marked, in the
    // form a bug report wants: "[frame] text" or "[frame] error: text".
    std::string Text(const ConsoleFilter& filter = {}) const;

private:
    void Push(LogLevel level, std::string_view text, ConsoleColour colour, std::int64_t frame);

    std::vector<ConsoleLogLine> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::uint64_t dropped_ = 0;
    FrameSource frameSource_;
    Log::SinkId sink_;
};

}  // namespace engine
