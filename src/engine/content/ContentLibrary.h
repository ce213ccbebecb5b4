// The game's content on disk, rooted at one folder:
//   build.json              {"scenes": [names in build order]}
//   layers.json             {"layers": {"Trap": 8, ...}} (optional; adds to the built-in layers)
//   scenes/<Name>.json      scenes
//   templates/<Name>.json   templates (one object with its children)
//   settings/<Name>.json    assets: {"type": ClassName, "fields": {...}}; settings by class name
//   Resources/<Name>.bytes  raw bytes
// Templates and assets are loaded once and owned here until the library dies; scenes are built
// fresh for every load and handed to the SceneManager.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Service.h"
#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class ContentLibrary : public Service<ContentLibrary>, public SceneSource {
public:
    static constexpr const char* kServiceName = "ContentLibrary";

    // Reads build.json and layers.json when present; throws ContentError when they are malformed.
    ContentLibrary(std::filesystem::path root, const TypeRegistry& types);
    ~ContentLibrary() override;

    const std::filesystem::path& root() const { return root_; }
    // Tells libraries apart over the life of the process (tests make many, one after another).
    std::uint64_t serial() const { return serial_; }

    std::vector<std::string> SceneNames() const override { return sceneNames_; }
    std::unique_ptr<Scene> BuildScene(std::string_view name, int buildIndex) override;
    // Builds a dormant scene from scene text; `file` names it in errors.
    std::unique_ptr<Scene> BuildSceneFromText(std::string_view text, const std::string& file,
                                              std::string name, int buildIndex);

    // The root of a template; `usedBy` names the place that asked for it, for error messages.
    GameObject& LoadTemplate(std::string_view name, std::string_view usedBy = {});
    // The same for a reference to the template (not a copy of it): a template still being read
    // may be referred to, for example by a spawner inside one of its own parts.
    GameObject& TemplateForReference(std::string_view name, std::string_view usedBy = {});
    Asset& LoadAsset(std::string_view name);
    // The settings asset stored under its class name (content/settings/<T>.json).
    template <class T>
    T& LoadSettings();
    // content/Resources/<name>.bytes, or nothing when it is missing (or unreadable, logged).
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name) const;

    // Layer index for a name, or -1. Built-in: Default 0, TransparentFX 1, Ignore Raycast 2,
    // Water 4, UI 5; content adds its own in layers.json.
    int LayerFromName(std::string_view name) const;
    std::string LayerName(int layer) const;

private:
    std::string ReadText(const std::filesystem::path& file) const;
    std::filesystem::path PathOf(std::string_view folder, std::string_view name,
                                 std::string_view extension) const;
    std::string Label(const std::filesystem::path& file) const;
    void ReadBuildList();
    void ReadLayers();

    std::filesystem::path root_;
    std::uint64_t serial_;
    const TypeRegistry& types_;
    std::vector<std::string> sceneNames_;
    std::map<std::string, int, std::less<>> layers_;
    // Each template lives in a dormant scene of its own, so a failed load leaves nothing behind.
    std::map<std::string, std::unique_ptr<Scene>, std::less<>> templates_;
    std::map<std::string, Scene*, std::less<>> templatesBeingRead_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

template <class T>
T& ContentLibrary::LoadSettings() {
    Asset& asset = LoadAsset(T::kTypeName);
    T* settings = dynamic_cast<T*>(&asset);
    if (settings == nullptr) {
        throw ContentError(Label(PathOf("settings", T::kTypeName, ".json")), "/type",
                           std::string("expected the type ") + T::kTypeName);
    }
    return *settings;
}

}  // namespace engine
