// What the editor window does, apart from drawing its panel: owns the editing session around one
// rock generator on the stage (its seed, the bake in progress and the last baked mesh, the file
// paths, the camera's orbit and the status line) and carries out the panel's commands. The scene
// owns the generator and the baked object; the editor refers to them and never throws: every
// failure ends up in the status line (and the log).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CameraFraming.h"
#include "GeneratorSettings.h"
#include "GeneratorStage.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Ref.h"
#include "rocks/RockGenerator.h"

namespace rocktool {

struct RockEditorDesc {
    std::uint32_t seed = 1;
    std::vector<SettingValue> settings;
    std::filesystem::path objFile = "rock.obj";
    std::filesystem::path settingsFile = "rock-settings.json";
};

class RockEditor {
public:
    explicit RockEditor(RockEditorDesc desc);

    // Puts the generator on the active scene's stage; the panel works once this ran.
    void Start();
    // Once per frame: follows the bake and places the camera over `viewportLeft` (the part of the
    // window left of the view that the panel covers, 0 to 1).
    void Update(float viewportLeft);

    RockTools::RockGenerator* generator() const { return generator_.Get(); }

    // A slider moved: the setting's own layout pass shows the change at once; once the slider is
    // let go the layout is settled, so the cluster is the one `generate` makes from the same
    // seed and settings.
    void SettingChanged(const RockTools::RockGeneratorSetting& setting, float value);
    void SettingReleased();

    std::uint32_t seed() const { return seed_; }
    void SetSeed(std::uint32_t seed);  // new pieces from that seed

    void Bake();
    bool baking() const { return bake_.has_value(); }
    // The last bake, while no setting or seed has changed since; else null.
    const std::shared_ptr<engine::Mesh>& bakedMesh() const { return baked_; }
    bool showingBaked() const { return showBaked_; }
    void ShowBaked(bool show);

    std::string& objFile() { return objFile_; }
    std::string& settingsFile() { return settingsFile_; }
    void Export();
    void SaveSettings();
    void LoadSettings();

    // Mouse drags turn the camera about the cluster, the wheel zooms.
    void Orbit(float dx, float dy);
    void Zoom(float steps);

    const std::string& status() const { return status_; }
    bool statusIsError() const { return statusIsError_; }

private:
    void Report(std::string message, bool error = false);
    void ClusterChanged();
    void UpdateVisibility();
    // The command that makes the same rock headless.
    std::string GenerateCommandLine() const;

    RockEditorDesc desc_;
    engine::Ref<RockTools::RockGenerator> generator_;
    std::uint32_t seed_;
    std::optional<PendingBake> bake_;
    std::shared_ptr<engine::Mesh> baked_;
    engine::Ref<engine::GameObject> bakedObject_;
    bool showBaked_ = false;
    std::string objFile_;
    std::string settingsFile_;
    OrbitView view_{35.0f, 30.0f, 1.0f};
    std::string status_;
    bool statusIsError_ = false;
};

}  // namespace rocktool
