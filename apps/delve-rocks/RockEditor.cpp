/*
 * Three pieces of state drive the session: the pending bake, the last baked mesh and the flag that
 * picks whether the pieces or the baked object is shown. Start makes the generator; until then the
 * commands that need it return without effect. Bake starts a pending bake, Update polls it once
 * per frame and keeps the finished mesh, and Export writes that mesh. Changing a setting or the
 * seed drops the mesh, and while a bake is pending the commands that would alter the cluster do
 * nothing.
 */
#include "RockEditor.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "FileIo.h"
#include "ObjFile.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"

namespace rocktool {
namespace {

constexpr float kDegreesPerPixel = 0.4f;
constexpr float kZoomPerStep = 0.9f;

}  // namespace

// desc_ is declared first in the class, so it is already filled when the other members are
// initialised from it. Declaring it after them would make them read an object not yet constructed.
RockEditor::RockEditor(RockEditorDesc desc)
    : desc_(std::move(desc)),
      seed_(desc_.seed),
      objFile_(desc_.objFile.string()),
      settingsFile_(desc_.settingsFile.string()) {}

// The active scene is dereferenced here, so a scene must be loaded before this is called.
void RockEditor::Start() {
    generator_ =
        &CreateGenerator(*engine::SceneManager::Instance().activeScene(), seed_, desc_.settings);
    Report(fmt::format("seed {}: move the sliders, then Bake and Export", seed_));
}

void RockEditor::Update(float viewportLeft) {
    if (bake_) {
        if (std::shared_ptr<engine::Mesh> mesh = bake_->Result()) {
            baked_ = std::move(mesh);
            bake_.reset();
            showBaked_ = true;
            Report(fmt::format("baked {} triangles; Export writes them to {}",
                               baked_->triangleCount(), objFile_));
        } else if (bake_->Failed()) {
            bake_.reset();
            Report("the bake failed (the console's log says why)", true);
        }
        // Baking leaves the pieces a hair smaller; settling puts every scale back exactly.
        if (!bake_ && generator_.Get() != nullptr) {
            SettleLayout(*generator_.Get());
        }
        // Comes after bake_ is cleared, because visibility depends on it: a finished bake shows
        // the baked object and hides the pieces, a failed one does the reverse.
        UpdateVisibility();
    }
    engine::Camera* camera = engine::Camera::main();
    RockTools::RockGenerator* generator = generator_.Get();
    if (camera == nullptr || generator == nullptr) {
        return;
    }
    // With viewportLeft at 0.25 the view starts a quarter of the way across and takes the
    // remaining 0.75 of the width.
    camera->viewportRect = {viewportLeft, 0.0f, 1.0f - viewportLeft, 1.0f};
    // The disc of the cluster and the height its tallest pieces reach.
    const float radius = std::clamp(generator->radius, 1.0f, 5.0f);
    // A cluster of radius 2 is framed as a sphere of radius 2.8 centred 0.4 up. The clamp means a
    // radius of 8 is framed like one of 5.
    FrameSphere(*camera, Framing{{0.0f, radius * 0.2f, 0.0f}, radius * 1.15f + 0.5f}, view_);
}

void RockEditor::SettingChanged(const RockTools::RockGeneratorSetting& setting, float value) {
    RockTools::RockGenerator* generator = generator_.Get();
    if (generator == nullptr || bake_) {
        return;
    }
    // The value is set before the refresh so that the layout pass works from it; ClusterChanged
    // then drops a mesh that no longer matches.
    setting.Set(*generator, value);
    setting.Refresh(*generator);
    ClusterChanged();
}

void RockEditor::SettingReleased() {
    if (RockTools::RockGenerator* generator = generator_.Get(); generator != nullptr && !bake_) {
        SettleLayout(*generator);
    }
}

void RockEditor::SetSeed(std::uint32_t seed) {
    RockTools::RockGenerator* generator = generator_.Get();
    if (generator == nullptr || bake_) {
        return;
    }
    // Stored only past the guard, so a refused call leaves seed_ matching the pieces on the stage
    // and the command line that SaveSettings reports.
    seed_ = seed;
    Reseed(*generator, seed_);
    ClusterChanged();
    Report(fmt::format("seed {}", seed_));
}

// Starts a bake and returns; Update collects the result in a later frame. A call during a bake is
// ignored.
void RockEditor::Bake() {
    RockTools::RockGenerator* generator = generator_.Get();
    if (generator == nullptr || bake_) {
        return;
    }
    // The holder of the previous bake stays in the scene, hidden, until this point; removing it
    // keeps old rocks from piling up.
    if (engine::GameObject* previous = bakedObject_.Get()) {
        previous->scene().Destroy(*previous);
    }
    // The bake reads the pieces and their colliders: they must be in the scene, not hidden.
    showBaked_ = false;
    // With the mesh dropped, Export refuses and ShowBaked(true) has no effect until the new bake
    // is done.
    baked_ = nullptr;
    UpdateVisibility();
    bake_.emplace(*generator);
    bakedObject_ = bake_->target();
    // The second update is needed because bakedObject_ now refers to the new holder and bake_ is
    // set, which makes that holder active.
    UpdateVisibility();
    Report("baking...");
}

void RockEditor::ShowBaked(bool show) {
    // Asking for the baked rock when there is none leaves the pieces visible.
    showBaked_ = show && baked_ != nullptr;
    UpdateVisibility();
}

void RockEditor::Export() {
    if (baked_ == nullptr) {
        Report("nothing to export: bake the rock first", true);
        return;
    }
    try {
        WriteObjFile(objFile_, *baked_);
        Report(fmt::format("wrote {} ({} triangles)", objFile_, baked_->triangleCount()));
    } catch (const std::exception& error) {
        Report(error.what(), true);
    }
}

void RockEditor::SaveSettings() {
    RockTools::RockGenerator* generator = generator_.Get();
    if (generator == nullptr) {
        return;
    }
    try {
        WriteFileAtomically(settingsFile_, FormatGeneratorSettings(CurrentSettings(*generator)));
        Report(fmt::format("wrote {}; {}", settingsFile_, GenerateCommandLine()));
    } catch (const std::exception& error) {
        Report(error.what(), true);
    }
}

void RockEditor::LoadSettings() {
    RockTools::RockGenerator* generator = generator_.Get();
    if (generator == nullptr || bake_) {
        return;
    }
    try {
        // The file is read in full before the generator is touched, so an unreadable one leaves
        // the cluster and its baked mesh as they were.
        const std::vector<SettingValue> values = ReadGeneratorSettingsFile(settingsFile_);
        ApplySettings(*generator, values);
        SettleLayout(*generator);
        ClusterChanged();
        Report(fmt::format("read {} settings from {}", values.size(), settingsFile_));
    } catch (const std::exception& error) {
        Report(error.what(), true);
    }
}

// A drag of 100 pixels turns the view 40 degrees. Yaw may grow without limit, while pitch stops at
// -10 and 89: from 30, a drag of 200 pixels would give 110 and ends at 89.
void RockEditor::Orbit(float dx, float dy) {
    view_.yaw += dx * kDegreesPerPixel;
    view_.pitch = std::clamp(view_.pitch + dy * kDegreesPerPixel, -10.0f, 89.0f);
}

// Steps multiply rather than add, so two steps give a factor of 0.81 and two steps back undo them,
// unless a limit was hit in between.
void RockEditor::Zoom(float steps) {
    view_.zoom = std::clamp(view_.zoom * std::pow(kZoomPerStep, steps), 0.2f, 5.0f);
}

void RockEditor::Report(std::string message, bool error) {
    if (error) {
        // Logged before the move below, which leaves `message` without its text.
        engine::Log::Error("rock editor: {}", message);
    }
    status_ = std::move(message);
    statusIsError_ = error;
}

void RockEditor::ClusterChanged() {
    baked_ = nullptr;
    showBaked_ = false;
    UpdateVisibility();
}

// Shows either the pieces or the baked object, except during a bake, when both are active. Call it
// after a change to showBaked_, bake_ or bakedObject_, since nothing else applies them to the
// scene.
void RockEditor::UpdateVisibility() {
    if (RockTools::RockGenerator* generator = generator_.Get()) {
        if (engine::GameObject* root = generator->root.Get()) {
            root->SetActive(!showBaked_);
        }
    }
    if (engine::GameObject* baked = bakedObject_.Get()) {
        // While it bakes the holder runs the bake's routine, so it stays active (and empty).
        baked->SetActive(showBaked_ || bake_.has_value());
    }
}

std::string RockEditor::GenerateCommandLine() const {
    return fmt::format("the same rock headless: delve-rocks generate --settings {} --seed {} -o {}",
                       settingsFile_, seed_, objFile_);
}

}  // namespace rocktool
