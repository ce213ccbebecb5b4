// A headless engine with a screen, input and UI for UI tests: an empty live scene to build
// elements in from code (or a scene from JSON), frames stepped at the fixed length, and pointer
// input scripted by frame. The first frame is 1.
#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputStage.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/TestEngine.h"

namespace engine::testing {

struct ElementDesc {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
};

class UiTestWorld {
public:
    explicit UiTestWorld(std::function<void(TypeRegistry&)> moreTypes = {})
        : engine_(TestEngine::DefaultContentRoot(), [moreTypes](TypeRegistry& types) {
              RegisterUiTypes(types);
              if (moreTypes) {
                  moreTypes(types);
              }
          }) {
        ui_.AttachInput(input_);
    }

    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    UiSystem& ui() { return ui_; }
    TestEngine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }

    // An empty live scene to build in.
    Scene& StartEmpty() { return engine_.LoadText(R"({"objects": []})"); }
    Scene& Start(std::string_view sceneText) { return engine_.LoadText(sceneText); }
    // Frames from now on take their pointer input from `script` (frames count from 1).
    void Script(InputScript script) {
        stage_ = SubscribeInputStage(engine_.scenes(), input_, engine_.time(), std::move(script));
    }
    void Step(int frames = 1) { engine_.Step(frames); }

    Canvas& AddCanvas(std::string name = "Canvas", int sortOrder = 0) {
        GameObject& object = scene().CreateGameObject(std::move(name));
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }

    RectTransform& AddElement(std::string name, Component& parent, const ElementDesc& desc = {}) {
        GameObject& object = scene().CreateGameObject(std::move(name), &parent.transform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = desc.anchorMin;
        rect.anchorMax = desc.anchorMax;
        rect.pivot = desc.pivot;
        rect.sizeDelta = desc.sizeDelta;
        rect.SetAnchoredPosition(desc.anchoredPosition);
        return rect;
    }

private:
    Screen screen_;
    Input input_;
    TestEngine engine_;
    UiSystem ui_{screen_, engine_.time()};
    Subscription stage_;
};

}  // namespace engine::testing
