/*
 * Keeps the newest log lines in a ring of fixed size. The Log calls Append, which strips colour
 * markup, picks one colour and frame number for the whole message and pushes it line by line. Push
 * overwrites the oldest slot once the ring is full; line() and Text() read from first_ onwards, so
 * index 0 is the oldest line.
 */
#include "engine/services/ConsoleLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <iterator>

namespace engine {

// At least one slot keeps the modulo by ring_.size() defined. sink_ is declared last, so the sink
// is registered only when the members Append uses exist.
ConsoleLog::ConsoleLog(std::size_t capacity, FrameSource frameSource)
    : ring_(std::max<std::size_t>(capacity, 1)),
      frameSource_(std::move(frameSource)),
      sink_(Log::AddSink(
          [this](LogLevel level, std::string_view message) { Append(level, message); })) {}

// The sink captures `this`, so it must be gone before the members are.
ConsoleLog::~ConsoleLog() {
    Log::RemoveSink(sink_);
}

void ConsoleLog::Append(LogLevel level, std::string_view message) {
    const StyledText styled = ParseColourMarkup(message);
    const ConsoleColour colour = styled.colour.value_or(LevelColour(level));
    const std::int64_t frame = frameSource_ ? frameSource_() : -1;
    std::string_view rest = styled.text;
    // "a\n\nb\n" gives "a", a blank line and "b"; an empty message still gives one blank line.
    while (true) {
        const std::size_t end = rest.find('\n');
        Push(level, rest.substr(0, end), colour, frame);
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
        if (rest.empty()) {
            break;  // a trailing newline ends the message rather than adding a blank line
        }
    }
}

void ConsoleLog::Push(LogLevel level, std::string_view text, ConsoleColour colour,
                      std::int64_t frame) {
    // In a full ring of 3 with first_ 0, the slot is 3 % 3 = 0, the oldest line. first_ then moves
    // to 1, and the new line is read as index 2.
    const std::size_t slot = (first_ + count_) % ring_.size();
    ConsoleLogLine& line = ring_[slot];
    line.level = level;
    line.text.assign(text);
    line.colour = colour;
    line.frame = frame;
    if (count_ < ring_.size()) {
        ++count_;
    } else {
        first_ = (first_ + 1) % ring_.size();
        ++dropped_;
    }
}

void ConsoleLog::Clear() {
    for (ConsoleLogLine& line : ring_) {
        line = {};
    }
    first_ = 0;
    count_ = 0;
    dropped_ = 0;
}

const ConsoleLogLine& ConsoleLog::line(std::size_t index) const {
    assert(index < count_);
    return ring_[(first_ + index) % ring_.size()];
}

std::string ConsoleLog::Text(const ConsoleFilter& filter) const {
    std::string all;
    for (std::size_t i = 0; i < count_; ++i) {
        const ConsoleLogLine& entry = line(i);
        if (filter.Matches(entry)) {
            fmt::format_to(std::back_inserter(all), "[{}] {}{}\n", entry.frame,
                           entry.level == LogLevel::Error ? "error: " : "", entry.text);
        }
    }
    return all;
}

}  // namespace engine
