// The developer console's "Log" tab: the filter bar, the clear and copy buttons and the coloured
// lines of a ConsoleLog, which follow the newest line unless the user scrolled up. Draws into the
// current ImGui frame; the DevConsole owns one and keeps its filter between frames.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/services/ConsoleFilter.h"

namespace engine {

class ConsoleLog;

class ConsoleLogView {
public:
    void Draw(ConsoleLog& log);

    ConsoleFilter& filter() { return filter_; }

private:
    void DrawToolbar(ConsoleLog& log);
    void DrawLines(const ConsoleLog& log);

    ConsoleFilter filter_;
    std::vector<std::size_t> shown_;  // indices of the lines the filter lets through, this frame
};

}  // namespace engine
