/*
 * Builds a small UI tree in a private scene: a canvas, a safe-area rectangle, the button and the
 * bars drawn on it. The constructor creates parents before children, ties the click to the
 * console's toggle and then activates the finished scene. The destructor drops that subscription
 * before it unloads the scene.
 */
#include "engine/app/ConsoleButton.h"

#include <limits>

#include "engine/services/DevConsole.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/SafeArea.h"

namespace engine {

namespace {

RectTransform& AddRect(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 anchoredPosition, Vector2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
}

}  // namespace

ConsoleButton::ConsoleButton(DevConsole& console) : scene_("Console button", -1) {
    GameObject& root = scene_.CreateGameObject("Console Button Canvas");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    // Half width, half height: a wide desktop window does not blow the button up.
    canvas.matchWidthOrHeight = 0.5f;
    // The highest int, so no other canvas can have a greater order.
    canvas.sortOrder = std::numeric_limits<int>::max();

    GameObject& safe = scene_.CreateGameObject("Safe Area", &root.transform());
    AddRect(safe, Vector2{0.0f}, Vector2{1.0f}, Vector2{0.5f}, Vector2{0.0f}, Vector2{0.0f});
    safe.AddComponent<SafeArea>();

    GameObject& buttonObject = scene_.CreateGameObject("Console Button", &safe.transform());
    // Anchors and pivot share the top-right corner, so the negative offset moves the button
    // inwards by the margin on both axes.
    rect_ = &AddRect(buttonObject, Vector2{1.0f}, Vector2{1.0f}, Vector2{1.0f},
                     Vector2{-kMargin, -kMargin}, Vector2{kSize});
    RoundedImage& background = buttonObject.AddComponent<RoundedImage>();
    background.color = Color{0.08f, 0.1f, 0.14f, 0.45f};
    background.SetRoundness(kSize * 0.28f);
    button_ = &buttonObject.AddComponent<Button>();

    // Three short bars: the "≡" of a menu, drawn as shapes so that it looks the same in any font.
    constexpr float kBarLength = kSize * 0.5f;
    // For a button of 88 units the bars are 44 long and 7.04 thick; their centres lie 14.96 apart,
    // which leaves 7.92 clear between neighbours.
    constexpr float kBarThickness = kSize * 0.08f;
    constexpr float kBarGap = kSize * 0.17f;
    for (int bar = -1; bar <= 1; ++bar) {
        GameObject& barObject = scene_.CreateGameObject("Bar", &buttonObject.transform());
        AddRect(barObject, Vector2{0.5f}, Vector2{0.5f}, Vector2{0.5f},
                Vector2{0.0f, static_cast<float>(bar) * kBarGap}, {kBarLength, kBarThickness});
        RoundedImage& image = barObject.AddComponent<RoundedImage>();
        image.color = Color{1.0f, 1.0f, 1.0f, 0.9f};
        // The bars lie over the button and must not take the pointer in its place.
        image.raycastTarget = false;
        image.SetRoundness(kBarThickness * 0.5f);
    }

    // The handler keeps a reference to the console, so the console must outlive this object.
    clicked_ = button_->Clicked().Subscribe([&console] { console.Toggle(); });
    scene_.Activate();
}

ConsoleButton::~ConsoleButton() {
    clicked_.Reset();
    scene_.Unload();
}

}  // namespace engine
