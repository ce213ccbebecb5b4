/*
 * Checks dragging an object over a surface with the mouse, in a small physics scene seen from
 * above. The fixture places the camera, floor, glass and crate, and the tests script the pointer
 * in screen pixels computed from floor points. A test starts the drag by calling OnClickDown
 * itself; after that the component follows the pointer frame by frame until it sees the button up.
 * The pointer must therefore already be down, in a stepped frame, when the drag starts.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "utilities/DragByMouseOnSurface.h"
#include "utilities/InputWorld.h"

namespace Velk {
namespace {

using engine::InputScript;
using engine::Vector2;
using engine::Vector3;
using Testing::InputWorld;

constexpr int kFloorLayer = 0;
constexpr int kGlassLayer = 4;

// A camera straight above a 10 x 10 floor, a pane of glass (another layer) over the floor's
// right half, and a crate with a body that is dragged over the floor.
class DragByMouseOnSurfaceTest : public ::testing::Test {
protected:
    DragByMouseOnSurfaceTest() {
        engine::GameObject& eye = world_.scene().CreateGameObject("Camera");
        eye.transform().SetPosition({0, 20, 0});
        // Pitched by 90 degrees, the camera looks straight down at the floor.
        eye.transform().SetEulerAngles({90, 0, 0});
        eye.AddComponent<engine::Camera>().isMainCamera = true;

        engine::GameObject& floor = world_.scene().CreateGameObject("Floor");
        floor.SetLayer(kFloorLayer);
        floor.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
        // The box is 1 high, so its centre at -0.5 puts the top face at y 0, the height that Over
        // uses.
        floor.transform().SetPosition({0, -0.5f, 0});

        engine::GameObject& glass = world_.scene().CreateGameObject("Glass");
        glass.SetLayer(kGlassLayer);
        glass.AddComponent<engine::BoxCollider>().SetSize({5, 0.1f, 10});
        // Being 5 wide around x 2.5, the pane covers x 0..5, and at height 3 it lies between the
        // camera and the floor.
        glass.transform().SetPosition({2.5f, 3, 0});

        engine::GameObject& crate = world_.scene().CreateGameObject("Crate");
        crate.transform().SetPosition({0, 0.5f, -3});
        body_ = &crate.AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity doesn't move the crate between the checks.
        body_->SetIsKinematic(true);
        drag_ = &crate.AddComponent<DragByMouseOnSurface>();
        // Only the floor counts as a surface; with the glass layer included, a ray on the right
        // half would stop at the pane.
        drag_->_surface = engine::LayerMask::Of(kFloorLayer);
        drag_->_offset = {0, 0.5f, 0};
        drag_->_originalRotation = {0, 45, 0};
        world_.Step();
    }

    // Screen pixels over a floor point (the camera sees 540 x 960 pixels).
    static Vector2 Over(float x, float z) {
        // Relies on the camera being marked as main in the constructor.
        const engine::Camera& camera = *engine::Camera::main();
        const Vector3 screen = camera.WorldToScreenPoint({x, 0, z});
        return {screen.x, screen.y};
    }
    Vector3 Crate() const { return drag_->transform().position(); }

    InputWorld world_;
    engine::Rigidbody* body_ = nullptr;
    DragByMouseOnSurface* drag_ = nullptr;
};

TEST_F(DragByMouseOnSurfaceTest, FollowsThePointerOnTheSurfaceUntilTheRelease) {
    const std::int64_t f = world_.NextFrame();
    world_.Script(InputScript()
                      .PressMouse(f, Over(-2, -2))
                      .MoveMouse(f + 2, Over(3, 1))
                      .MoveMouse(f + 3, Over(9, 9))  // beyond the floor
                      .ReleaseMouse(f + 5, Over(0, 0)));
    // Runs frame f, which brings the press, before the drag is started.
    world_.Step();
    drag_->OnClickDown();
    EXPECT_TRUE(drag_->IsDragging());
    EXPECT_EQ(body_->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_NEAR(drag_->transform().eulerAngles().y, 45.0f, 1e-3f);

    // Frame f + 1: the crate is at the floor point under the pointer plus the offset, so its y is
    // 0 + 0.5.
    world_.Step();
    EXPECT_NEAR(Crate().x, -2.0f, 1e-2f);
    EXPECT_NEAR(Crate().y, 0.5f, 1e-2f);
    EXPECT_NEAR(Crate().z, -2.0f, 1e-2f);
    world_.Step();
    EXPECT_NEAR(Crate().x, 3.0f, 1e-2f) << "through the glass, which is not a surface";
    EXPECT_NEAR(Crate().z, 1.0f, 1e-2f);
    // The floor ends at 5 on both axes, so the ray towards (9, 9) hits nothing.
    world_.Step();
    EXPECT_NEAR(Crate().x, 3.0f, 1e-2f) << "a ray that misses the surface keeps it still";
    EXPECT_NEAR(Crate().z, 1.0f, 1e-2f);

    // Runs f + 4 and f + 5, the latter with the release. The crate stays at x 3 although the
    // pointer was let go over (0, 0), so the last position isn't followed.
    world_.Step(2);
    EXPECT_FALSE(drag_->IsDragging()) << "released off the crate";
    EXPECT_EQ(body_->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_NEAR(Crate().x, 3.0f, 1e-2f);
}

TEST_F(DragByMouseOnSurfaceTest, StartsNoDragWhileTheDraggingIsOff) {
    drag_->canDrag = false;
    world_.Script(InputScript().PressMouse(world_.NextFrame(), Over(2, 2)));
    world_.Step();
    drag_->OnClickDown();
    world_.Step(2);
    EXPECT_FALSE(drag_->IsDragging());
    // The exact starting position, since nothing may have written to the transform.
    EXPECT_EQ(Crate(), Vector3(0, 0.5f, -3));
}

TEST_F(DragByMouseOnSurfaceTest, ADragStartedWithoutThePointerDownEndsAtOnce) {
    drag_->OnClickDown();
    // The first frame finds the button up and ends the drag, which also gives the body its
    // constraints back.
    world_.Step();
    EXPECT_FALSE(drag_->IsDragging());
    EXPECT_EQ(body_->constraints(), engine::RigidbodyConstraints::None);
}

}  // namespace
}  // namespace Velk
