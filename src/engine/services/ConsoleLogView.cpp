/*
 * Draws the log as a toolbar above a scrolling list. Draw first collects the indices of matching
 * lines in shown_, which the toolbar counts and the list draws from. A filter changed in the
 * toolbar therefore affects the list from the next frame on. The indices hold only while the log
 * stays as it was: a line appended to a full ring in between would shift them all by one.
 */
#include "engine/services/ConsoleLogView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "engine/services/ConsoleLog.h"

namespace engine {
namespace {

ImVec4 ToImGui(const ConsoleColour& colour) {
    return {colour.r, colour.g, colour.b, colour.a};
}

}  // namespace

void ConsoleLogView::Draw(ConsoleLog& log) {
    shown_.clear();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (filter_.Matches(log.line(i))) {
            shown_.push_back(i);
        }
    }
    DrawToolbar(log);
    ImGui::Separator();
    DrawLines(log);
}

void ConsoleLogView::DrawToolbar(ConsoleLog& log) {
    if (ImGui::Button("Clear")) {
        log.Clear();
        shown_.clear();  // the indices taken this frame point at lines that are gone
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy")) {
        // Filters the log afresh rather than using shown_, which would be empty if Clear had just
        // been pressed, as would the log.
        ImGui::SetClipboardText(log.Text(filter_).c_str());
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("Copies the lines the filter shows");
    }
    for (const LogLevel level : kConsoleLevels) {
        ImGui::SameLine();
        // Checkbox needs a bool to write to, so it gets a copy, stored back only on a change.
        bool shown = filter_.Shows(level);
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(LevelColour(level)));
        if (ImGui::Checkbox(std::string(LevelName(level)).c_str(), &shown)) {
            filter_.SetShows(level, shown);
        }
        ImGui::PopStyleColor();
    }
    ImGui::SameLine();
    // A negative width stretches the field to the right edge of the window.
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter", &filter_.text());
    if (!filter_.ShowsEverything()) {
        ImGui::TextDisabled("%zu of %zu lines shown", shown_.size(), log.size());
    }
    if (log.droppedCount() > 0) {
        ImGui::TextDisabled("the newest %zu lines; %llu older ones were dropped", log.size(),
                            static_cast<unsigned long long>(log.droppedCount()));
    }
}

void ConsoleLogView::DrawLines(const ConsoleLog& log) {
    ImGui::BeginChild("##lines", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    // Last frame's bottom: being there means the user has not scrolled up, so keep following.
    const bool followNewest = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    // Submits only the rows in view, which relies on every row having the same height; shown_
    // gives it random access to the matching lines.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown_.size()));
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const ConsoleLogLine& line = log.line(shown_[static_cast<std::size_t>(row)]);
            ImGui::TextDisabled("%6lld", static_cast<long long>(line.frame));
            ImGui::SameLine();
            ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(line.colour));
            // Takes the text as it is, so a '%' in a log line is not read as a format.
            ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
            ImGui::PopStyleColor();
        }
    }
    if (followNewest) {
        // The cursor now stands below the last row, so aligning it with the bottom brings the
        // newest line into view.
        ImGui::SetScrollHereY(1.0f);
    }
    // ImGui requires EndChild whatever BeginChild returned.
    ImGui::EndChild();
}

}  // namespace engine
