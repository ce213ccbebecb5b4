// Taps on 3D objects: the main camera's ray through the pointer finds the collider under it, and
// the UI's event system hands that object the click, unless a UI element is in the way.
#include <gtest/gtest.h>

#include "engine/app/CameraPointerRaycaster.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// Sends scripted touches through a UI world and counts the clicks that reach a box in the 3D
// scene. A tap goes to the UI's event system, which asks the raycaster for the object under the
// pointer when no UI element takes it, and TapCounter on that object counts the click. The fixture
// connects the raycaster to the event system after starting the scene and disconnects it at the
// end. Some tests also call Raycast directly to check the hit without a click.
class TapCounter : public Component, public IPointerClickHandler {
    DELVE_TYPE(TapCounter)
public:
    int taps = 0;
    static void Reflect(TypeBuilder<TapCounter>&) {}
    void OnPointerClick(const PointerEvent&) override { ++taps; }
};

constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fields": {"isMainCamera": true}}]},
    {"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                                     {"type": "TapCounter"}]}]})";

class CameraPointerRaycasterTest : public ::testing::Test {
protected:
    CameraPointerRaycasterTest() {
        // On a 400 x 800 screen the point (200, 400) is the centre, where the camera at z = -10
        // looks straight at the crate.
        world_.screen().SetSize(400, 800);
        world_.Start(kScene);
        world_.ui().events().SetWorldRaycaster(&raycaster_);
    }
    // raycaster_ is declared after world_ and so destroyed first; without this the event system
    // would be left with a dangling pointer.
    ~CameraPointerRaycasterTest() override { world_.ui().events().SetWorldRaycaster(nullptr); }

    int Taps() { return world_.scene().Find("Crate")->GetComponent<TapCounter>()->taps; }
    void TapAt(Vector2 point) {
        InputScript script;
        script.TouchTap(1, 0, point);
        world_.Script(std::move(script));
        world_.Step(4);
    }

    UiTestWorld world_{[](TypeRegistry& types) {
        RegisterRenderTypes(types);
        RegisterPhysicsTypes(types);
        // The scene text names TapCounter, so its type has to be registered before Start reads it.
        types.Register<TapCounter>();
    }};
    CameraPointerRaycaster raycaster_;
};

TEST_F(CameraPointerRaycasterTest, ATapOnTheColliderReachesItsObjectAndOneBesideItDoesNot) {
    TapAt({200.0f, 400.0f});
    EXPECT_EQ(Taps(), 1);
    TapAt({20.0f, 40.0f});
    EXPECT_EQ(Taps(), 1);
    EXPECT_EQ(raycaster_.Raycast({200.0f, 400.0f}), world_.scene().Find("Crate"));
    EXPECT_EQ(raycaster_.Raycast({20.0f, 40.0f}), nullptr);
}

TEST_F(CameraPointerRaycasterTest, AUiElementInFrontTakesTheTap) {
    Canvas& canvas = world_.AddCanvas();
    // Far larger than the screen, so it covers the point where the crate would be hit.
    RectTransform& cover = world_.AddElement("Cover", canvas, {.sizeDelta = {2000.0f, 4000.0f}});
    cover.gameObject().AddComponent<Image>();
    TapAt({200.0f, 400.0f});
    EXPECT_EQ(Taps(), 0);
}

TEST_F(CameraPointerRaycasterTest, WithoutAMainCameraNothingIsHit) {
    Destroy(*world_.scene().Find("Camera"));
    // The camera is removed after the raycaster was connected, so the raycaster has to look for it
    // at the time of the query.
    world_.Step();
    EXPECT_EQ(raycaster_.Raycast({200.0f, 400.0f}), nullptr);
}

}  // namespace
}  // namespace engine::testing
