/*
 * Draws the settings panel with ImGui and turns mouse input outside it into camera moves. Events
 * arrive through Feed between frames, while Draw builds and renders a whole ImGui frame. The panel
 * keeps no copy of the settings: each frame reads them from the generator and reports edits to the
 * editor, which also supplies the status text and the baking state that greys out controls. ImGui
 * works on one global current context, so methods that query it first select the panel's own.
 */
#include "EditorPanel.h"

#include <SDL.h>
#include <imgui.h>

#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/services/ConsoleBackend.h"

namespace rocktool {
namespace {

// A field's name as the panel shows it: "scaleLocal" reads "Scale Local".
std::string Label(std::string_view name) {
    std::string label;
    for (const char c : name) {
        if (label.empty()) {
            label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            // A space goes before each later capital, so a run of capitals is split into single
            // letters.
            if (std::isupper(static_cast<unsigned char>(c))) {
                label += ' ';
            }
            label += c;
        }
    }
    return label;
}

// Edits a path in place; ImGui works on a fixed buffer.
void PathField(const char* label, std::string& path) {
    // `copy` adds no terminator; the zeroed buffer and the byte held back supply it. A path over
    // 1023 bytes is shown cut, and `path` takes the cut text only if the user edits the field.
    std::array<char, 1024> buffer{};
    path.copy(buffer.data(), buffer.size() - 1);
    if (ImGui::InputText(label, buffer.data(), buffer.size())) {
        path = buffer.data();
    }
}

}  // namespace

EditorPanel::EditorPanel(RockEditor& editor, SDL_Window* window, void* glContext)
    : editor_(editor), context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    // The editor keeps no files of its own: window layout stays in memory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    // A destructor does not run for an object whose constructor threw, so the context has to be
    // freed here before the error goes on.
    try {
        backend_ = std::make_unique<engine::ConsoleBackend>(context_, window, glContext);
    } catch (...) {
        ImGui::DestroyContext(context_);
        throw;
    }
}

EditorPanel::~EditorPanel() {
    // The backend was built on the context, so it must go first; as a plain member it would be
    // destroyed only after this body, with the context already gone.
    backend_.reset();
    ImGui::DestroyContext(context_);
}

bool EditorPanel::Feed(const SDL_Event& event) {
    backend_->Feed(event);
    ImGui::SetCurrentContext(context_);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A drag belongs to the view only if the button went down outside the panel. Once
            // started, it keeps turning the camera even when the pointer crosses the panel, until
            // a button is released.
            dragging_ = !io.WantCaptureMouse;
            return io.WantCaptureMouse;
        case SDL_MOUSEBUTTONUP:
            dragging_ = false;
            return io.WantCaptureMouse;
        case SDL_MOUSEMOTION:
            if (dragging_) {
                editor_.Orbit(static_cast<float>(event.motion.xrel),
                              static_cast<float>(event.motion.yrel));
            }
            return io.WantCaptureMouse;
        case SDL_MOUSEWHEEL:
            if (!io.WantCaptureMouse) {
                editor_.Zoom(static_cast<float>(event.wheel.y));
            }
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

float EditorPanel::CoveredWidth() const {
    ImGui::SetCurrentContext(context_);
    const float width = ImGui::GetIO().DisplaySize.x;
    // At a width of 1280 this gives 380 / 1280, about 0.3. A window no wider than the panel
    // reports 0, rather than leaving no width for the view.
    return width > kWidth ? kWidth / width : 0.0f;
}

void EditorPanel::Draw() {
    backend_->NewFrame();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(kWidth, viewport->WorkSize.y));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("Rock Generator", nullptr, kFlags)) {
        // The generator is fetched anew each frame and may be null, in which case a message
        // replaces the controls.
        if (RockTools::RockGenerator* generator = editor_.generator()) {
            DrawSettings(*generator);
            DrawActions();
        } else {
            ImGui::TextWrapped("The generator is not on the stage (the log says why).");
        }
    }
    // ImGui requires End after Begin even when Begin returns false, so this stays outside the
    // `if`.
    ImGui::End();
    backend_->Render();
}

void EditorPanel::DrawSettings(RockTools::RockGenerator& generator) {
    // A negative width leaves that many pixels free at the right edge, here for the labels.
    ImGui::PushItemWidth(-130.0f);
    // The settings and the seed stay fixed while a bake is running.
    ImGui::BeginDisabled(editor_.baking());
    for (const RockTools::RockGeneratorSetting& setting : RockTools::RockGenerator::Settings()) {
        if (!setting.heading.empty()) {
            ImGui::Spacing();
            // The heading is a view that need not end in a zero byte, so its end is passed
            // explicitly; the tooltip below gives its length for the same reason.
            ImGui::TextUnformatted(setting.heading.data(),
                                   setting.heading.data() + setting.heading.size());
            ImGui::Separator();
        }
        const std::string label = Label(setting.name);
        bool changed = false;
        float value = setting.Get(generator);
        if (setting.wholeNumber()) {
            int whole = static_cast<int>(value);
            changed = ImGui::SliderInt(label.c_str(), &whole, static_cast<int>(setting.min),
                                       static_cast<int>(setting.max));
            value = static_cast<float>(whole);
        } else {
            changed = ImGui::SliderFloat(label.c_str(), &value, setting.min, setting.max, "%.3f");
        }
        // The hover test and the release test below both ask about the last item submitted, so no
        // other widget may come between them and the slider.
        if (!setting.hint.empty() && ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%.*s", static_cast<int>(setting.hint.size()), setting.hint.data());
        }
        // This fires on each frame in which the value moves during a drag, whereas the release
        // below fires once when the edit ends. The editor can thus treat the two differently.
        if (changed) {
            editor_.SettingChanged(setting, value);
        }
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            editor_.SettingReleased();
        }
    }

    ImGui::Spacing();
    ImGui::TextUnformatted("Pieces");
    ImGui::Separator();
    // ImGui edits a signed int, so seeds above 2147483647 show as negative numbers; the cast back
    // restores the same seed.
    int seed = static_cast<int>(editor_.seed());
    if (ImGui::InputInt("Seed", &seed, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
        editor_.SetSeed(static_cast<std::uint32_t>(seed));
    }
    if (ImGui::Button("Randomize")) {
        // Steps to the next seed instead of drawing a random one, so seed 7 becomes 8 and a rock
        // can be found again.
        editor_.SetSeed(editor_.seed() + 1);
    }
    ImGui::EndDisabled();
    ImGui::PopItemWidth();
}

void EditorPanel::DrawActions() {
    ImGui::Spacing();
    ImGui::TextUnformatted("Bake and export");
    ImGui::Separator();
    ImGui::BeginDisabled(editor_.baking());
    if (ImGui::Button("Bake")) {
        editor_.Bake();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    bool showBaked = editor_.showingBaked();
    // The checkbox and Export both need a baked mesh and stay grey until there is one.
    ImGui::BeginDisabled(editor_.bakedMesh() == nullptr);
    if (ImGui::Checkbox("Show baked rock", &showBaked)) {
        editor_.ShowBaked(showBaked);
    }
    ImGui::EndDisabled();
    PathField("OBJ file", editor_.objFile());
    ImGui::BeginDisabled(editor_.bakedMesh() == nullptr);
    if (ImGui::Button("Export")) {
        editor_.Export();
    }
    ImGui::EndDisabled();

    ImGui::Spacing();
    PathField("Settings file", editor_.settingsFile());
    if (ImGui::Button("Save settings")) {
        editor_.SaveSettings();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(editor_.baking());
    if (ImGui::Button("Load settings")) {
        editor_.LoadSettings();
    }
    ImGui::EndDisabled();

    ImGui::Spacing();
    ImGui::Separator();
    if (editor_.statusIsError()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
    }
    // The text goes through "%s" so that a percent sign in a path or message is not read as a
    // format code.
    ImGui::TextWrapped("%s", editor_.status().c_str());
    if (editor_.statusIsError()) {
        ImGui::PopStyleColor();
    }
    ImGui::Spacing();
    ImGui::TextDisabled("Drag in the view to turn it, scroll to zoom.");
}

}  // namespace rocktool
