/*
 * Builds the engine's parts in dependency order, attaches the services to the scene manager and
 * takes it all down in reverse. Scenes come from a source that serves the content library's scenes
 * and one inline text, so both kinds load through the same manager.
 */
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace engine::testing {

// Serves the content's scenes, plus one scene named "inline" whose text a test sets.
class TestEngine::InlineSource final : public SceneSource {
public:
    explicit InlineSource(ContentLibrary& content) : content_(content) {}

    std::vector<std::string> SceneNames() const override {
        std::vector<std::string> names = content_.SceneNames();
        names.emplace_back("inline");
        return names;
    }
    std::unique_ptr<Scene> BuildScene(std::string_view name, int buildIndex) override {
        if (name == "inline") {
            return content_.BuildSceneFromText(text, "inline scene", "inline", buildIndex);
        }
        return content_.BuildScene(name, buildIndex);
    }

    // Read when the scene is built, so it must be set before "inline" is loaded; it stays until
    // replaced.
    std::string text;

private:
    ContentLibrary& content_;
};

TestEngine::TestEngine(std::filesystem::path contentRoot,
                       std::function<void(TypeRegistry&)> registerTypes) {
    // Types are registered before the content library receives the registry and before a scene can
    // be loaded.
    if (registerTypes) {
        registerTypes(types_);
    }
    content_ = std::make_unique<ContentLibrary>(std::move(contentRoot), types_);
    inline_ = std::make_unique<InlineSource>(*content_);
    scenes_ = std::make_unique<SceneManager>(*inline_, time_);
    tweens_.Attach(*scenes_);
    physics_.Attach(*scenes_);
    animation_.Attach(*scenes_);
    navigation_.Attach(*scenes_);
    audio_.Attach(*scenes_, time_);
}

// The services are declared before the scene manager and so would outlive it; detaching them first
// ends their link while the manager still exists.
TestEngine::~TestEngine() {
    audio_.Detach();
    navigation_.Detach();
    animation_.Detach();
    physics_.Detach();
    tweens_.Detach();
    scenes_.reset();
    inline_.reset();
    content_.reset();
}

std::filesystem::path TestEngine::DefaultContentRoot() {
    return std::filesystem::path(DELVE_TEST_FIXTURES) / "content";
}

Scene& TestEngine::Load(std::string_view sceneName) {
    // A failed expectation does not stop the test, so the active scene is returned even then.
    EXPECT_TRUE(scenes_->LoadSceneNow(sceneName)) << "scene " << sceneName << " did not load";
    return ActiveScene();
}

bool TestEngine::TryLoadText(std::string_view sceneText) {
    inline_->text = std::string(sceneText);
    return TryLoad("inline");
}

Scene& TestEngine::LoadText(std::string_view sceneText) {
    inline_->text = std::string(sceneText);
    return Load("inline");
}

void TestEngine::Step(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) {
        scenes_->RunFrame(seconds);
    }
}

}  // namespace engine::testing
