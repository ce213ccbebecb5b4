// The UI's frame: a screen of 500 elements (images, rounded buttons with labels, texts, in nested
// groups) laid out and turned into the draw list, with nothing changed and with one number label
// changing every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// 20 panels, each a group with a background and 4 rows of a plain image, a rounded button with a
// label, a text and an icon: 20 x (2 + 4 x 6) = 520 UI objects, 500 of them drawn.
class UiScreen {
public:
    static constexpr int kPanels = 20;
    static constexpr int kRows = 4;

    UiScreen() {
        scene_.Activate();
        GameObject& root = scene_.CreateGameObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            // The anchor's height steps down by 0.05 a panel, from 1.0 for panel 0 to 0.05 for
            // panel 19, so the panels spread over the whole height of the canvas.
            RectTransform& panel = Element("Panel", root, {0.5f, 1.0f - 0.05f * p}, {1000, 90});
            panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.9f;
            panel.gameObject().AddComponent<Image>();
            // A second group nested in the panel's, its alpha left alone, so every element of the
            // rows sits beneath two groups.
            RectTransform& rows = Element("Rows", panel.gameObject(), {0.5f, 0.5f}, {980, 80});
            rows.gameObject().AddComponent<CanvasGroup>();
            for (int r = 0; r < kRows; ++r) {
                // Gives 0.125, 0.375, 0.625 and 0.875 for r from 0 to 3, the centres of four equal
                // parts of the group's width.
                const float x = 0.125f + 0.25f * r;
                Element("Image", rows.gameObject(), {x, 0.5f}, {40, 40})
                    .gameObject()
                    .AddComponent<Image>();
                RectTransform& button = Element("Button", rows.gameObject(), {x, 0.5f}, {200, 70});
                button.gameObject().AddComponent<RoundedImage>().SetRoundness(16);
                button.gameObject().AddComponent<Button>();
                Text& label = Element("Label", button.gameObject(), {0.5f, 0.5f}, {180, 60})
                                  .gameObject()
                                  .AddComponent<Text>();
                label.fontSize = 28;
                label.alignment = TextAnchor::MiddleCenter;
                // The number runs from 100 to 179 without repeats, so no two button labels share a
                // text, while the "Level" texts below recur in every panel.
                label.SetText("Buy " + std::to_string(100 + p * kRows + r));
                Text& text = Element("Text", rows.gameObject(), {x, 0.2f}, {200, 30})
                                 .gameObject()
                                 .AddComponent<Text>();
                text.fontSize = 20;
                text.SetText("Level " + std::to_string(r + 1));
                Element("Icon", rows.gameObject(), {x + 0.1f, 0.8f}, {24, 24})
                    .gameObject()
                    .AddComponent<Image>()
                    .sprite = "coin";
                // It gets a RectTransform and nothing to draw, so it adds to the layout alone.
                Element("Spacer", rows.gameObject(), {x, 0.5f}, {10, 10});
                // Overwritten on every pass, so it ends up at the label of the last row in the
                // last panel, "Buy 179".
                counter_ = &label;
            }
        }
    }

    UiSystem& ui() { return ui_; }
    Text& counter() { return *counter_; }

private:
    // Both anchors get the same point, a fraction of the parent's rect, so the element is placed
    // by that point and does not stretch between two.
    RectTransform& Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 size) {
        GameObject& object = scene_.CreateGameObject(name, &parent.transform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        return rect;
    }

    Time time_;
    Screen screen_;
    // Takes the screen and the time, so both must stay declared above it. The scene comes after
    // and is therefore destroyed first, while the UI still exists.
    UiSystem ui_{screen_, time_};
    Scene scene_{"Bench", 0};
    Text* counter_ = nullptr;
};

void BM_UiFrame500Elements(benchmark::State& state) {
    UiScreen screen;
    // One build ahead of the loop keeps the first frame's work out of the timing.
    screen.ui().BuildDrawList();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.ui().BuildDrawList().vertices().data());
    }
    const UiDrawList& list = screen.ui().drawList();
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UiFrame500Elements)->Unit(benchmark::kMicrosecond);

void BM_UiFrame500ElementsWithACountingLabel(benchmark::State& state) {
    UiScreen screen;
    screen.ui().BuildDrawList();
    int money = 0;
    for (auto _ : state) {
        // Each iteration sets a text that differs from the one before, "1 $", then "2 $", so no
        // frame finds the label unchanged. Making the string is part of the measured time.
        screen.counter().SetText(std::to_string(++money) + " $");
        benchmark::DoNotOptimize(screen.ui().BuildDrawList().vertices().data());
    }
}
BENCHMARK(BM_UiFrame500ElementsWithACountingLabel)->Unit(benchmark::kMicrosecond);

void BM_UiPointerQuery500Elements(benchmark::State& state) {
    UiScreen screen;
    screen.ui().Layout();
    float x = 0.0f;
    for (auto _ : state) {
        // Moves the pointer 7 units a query: 7, 14 and so on up to 546, the first value above 540,
        // then back to 0. The queries thus cycle through 79 positions along one horizontal line.
        x = x > 540.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(screen.ui().RaycastUi({x, 480.0f}));
    }
}
BENCHMARK(BM_UiPointerQuery500Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
