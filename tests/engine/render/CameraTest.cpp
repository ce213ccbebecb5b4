/*
 * Checks how a camera converts between world, viewport and screen coordinates, and which camera
 * counts as the main one. The parameterised tests load a moved and turned camera through several
 * lenses and compare its conversions with one another and with its matrices. A round trip alone
 * would also pass if both directions shared one mistake, so the later tests put a camera at the
 * origin and compare with positions worked out by hand. The screen needs its size before any
 * conversion, because pixel positions and the width of the view follow from it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// The viewport holds x, y, width and height as fractions of the screen: {0.5, 0.25, 0.5, 0.5} on
// 800 by 600 is a rectangle of 400 by 300 pixels starting at (400, 150).
struct Lens {
    const char* name;
    bool orthographic;
    int screenWidth;
    int screenHeight;
    Vector4 viewport;
};

class CameraTest : public ::testing::TestWithParam<Lens> {
protected:
    // Placed off the origin and turned about all three axes, so that a dropped translation or a
    // swapped axis shows. Doubled braces are literal ones to fmt, which writes the bool as true or
    // false, as JSON wants.
    Camera& Load(const Lens& lens) {
        screen_.SetSize(lens.screenWidth, lens.screenHeight);
        Scene& scene = engine_.LoadText(fmt::format(
            R"({{"objects": [{{"name": "Eye", "position": [3, 4, -5], "rotation": [20, 35, 5],
                "components": [{{"type": "Camera", "fields": {{"orthographic": {},
                "fieldOfView": 50, "orthographicSize": 4, "nearClipPlane": 0.5,
                "viewportRect": [{}, {}, {}, {}], "isMainCamera": true}}}}]}}]}})",
            lens.orthographic, lens.viewport.x, lens.viewport.y, lens.viewport.z, lens.viewport.w));
        return *scene.FindObjectOfType<Camera>();
    }

    Screen screen_;
    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterRenderTypes};
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_P(CameraTest, ScreenPointsRoundTripThroughTheWorldAtCornersAndCentre) {
    Camera& camera = Load(GetParam());
    const PixelRect rect = camera.pixelRect();
    for (const Vector2 at : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1),
                             Vector2(0.5f, 0.5f), Vector2(0.2f, 0.9f)}) {
        for (const float depth : {0.5f, 3.0f, 40.0f}) {
            // Pixels count from the corner of the whole screen, hence the rectangle's own offset;
            // z is the distance in front of the camera, and 0.5 is the near plane.
            const Vector3 screen{rect.x + at.x * rect.width, rect.y + at.y * rect.height, depth};
            const Vector3 world = camera.ScreenToWorldPoint(screen);
            ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f);
            // The ray through the screen point passes through that world point.
            const Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const Vector3 toPoint = world - ray.origin;
            // With a unit direction this is the distance along the ray to the spot nearest the
            // point, so the two agree only if the point lies on the ray.
            const float along = glm::dot(toPoint, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 1e-3f);
        }
    }
}

TEST_P(CameraTest, ScreenMathAgreesWithTheMatricesTheRendererDrawsWith) {
    Camera& camera = Load(GetParam());
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (const Vector3 world : {Vector3(3, 4, 5), Vector3(-2, 1, 8), Vector3(10, -3, 30)}) {
        const Vector4 clip = viewProjection * Vector4(world, 1.0f);
        const Vector3 viewport = camera.WorldToViewportPoint(world);
        // Clip space runs from -1 to 1 after the division by w, the viewport from 0 to 1: a
        // viewport x of 0.75 is 0.5 in clip space.
        EXPECT_NEAR(clip.x / clip.w, viewport.x * 2.0f - 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, viewport.y * 2.0f - 1.0f, 1e-4f);
        // Depth is the distance along the camera's forward axis.
        EXPECT_NEAR(viewport.z,
                    glm::dot(world - camera.transform().position(), camera.transform().forward()),
                    1e-4f);
    }
}

TEST_P(CameraTest, ViewportRaysStartOnTheNearPlane) {
    Camera& camera = Load(GetParam());
    const Ray ray = camera.ViewportPointToRay({0.25f, 0.75f, 0.0f});
    // Measured along the forward axis, not along the ray, which slants in perspective and has a
    // longer way to the same plane.
    EXPECT_NEAR(glm::dot(ray.origin - camera.transform().position(), camera.transform().forward()),
                camera.nearClipPlane, 1e-4f);
    if (camera.orthographic) {
        ExpectNear(ray.direction, camera.transform().forward(), 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lenses, CameraTest,
    ::testing::Values(
        Lens{"perspective_portrait", false, 540, 960, {0, 0, 1, 1}},
        Lens{"perspective_landscape", false, 1280, 720, {0, 0, 1, 1}},
        Lens{"perspective_square_viewport_part", false, 800, 600, {0.5f, 0.25f, 0.5f, 0.5f}},
        Lens{"orthographic_portrait", true, 540, 960, {0, 0, 1, 1}},
        Lens{"orthographic_landscape", true, 1920, 1080, {0.1f, 0, 0.8f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class KnownPointsTest : public ::testing::Test {
protected:
    // No position or rotation is given, so the camera sits at the origin looking along +Z, and the
    // default viewport fills the 800 by 400 screen.
    Camera& Load(bool orthographic) {
        screen_.SetSize(800, 400);
        Scene& scene = engine_.LoadText(fmt::format(
            R"({{"objects": [{{"name": "Eye", "components": [{{"type": "Camera",
                "fields": {{"orthographic": {}, "fieldOfView": 90, "orthographicSize": 2}}}}]}}]}})",
            orthographic));
        return *scene.FindObjectOfType<Camera>();
    }

    Screen screen_;
    testing::TestEngine engine_{testing::TestEngine::DefaultContentRoot(), RegisterRenderTypes};
};

TEST_F(KnownPointsTest, PerspectivePointsLandWhereTheFieldOfViewSays) {
    // At the origin looking along +Z with a 90 degree vertical view and a 2:1 screen, the view at
    // distance 10 spans y from -10 to 10 and x from -20 to 20.
    Camera& camera = Load(false);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {400, 200, 10}, 1e-3f);
    ExpectNear(camera.WorldToScreenPoint({0, 10, 10}), {400, 400, 10}, 1e-3f);
    ExpectNear(camera.WorldToScreenPoint({-20, -10, 10}), {0, 0, 10}, 1e-3f);
    // At distance 20 the view reaches 40 to each side, so x = 10 is a quarter of the way from the
    // centre to the edge: 400 + 100 = 500.
    ExpectNear(camera.WorldToScreenPoint({10, 0, 20}), {500, 200, 20}, 1e-3f);
    ExpectNear(camera.ScreenPointToRay({800, 200, 0}).direction, glm::normalize(Vector3(2, 0, 1)),
               1e-5f);
}

TEST_F(KnownPointsTest, OrthographicPointsIgnoreDistance) {
    Camera& camera = Load(true);
    // The orthographic size is half the height: 2 up and, on a 2:1 screen, 4 across, so (4, 2) is
    // the upper right corner at every distance.
    ExpectNear(camera.WorldToScreenPoint({4, 2, 3}), {800, 400, 3}, 1e-3f);
    ExpectNear(camera.WorldToScreenPoint({4, 2, 300}), {800, 400, 300}, 1e-3f);
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 7}), {-4, -2, 7}, 1e-4f);
}

TEST_F(KnownPointsTest, TheMainCameraIsTheFirstEnabledOneMarkedMain) {
    Scene& scene = engine_.LoadText(R"({"objects": [
        {"name": "Effects", "components": [{"type": "Camera"}]},
        {"name": "Game", "components": [{"type": "Camera", "fields": {"isMainCamera": true}}]}]})");
    Camera* game = scene.Find("Game")->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), game);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    game->gameObject().SetActive(false);
    // The other camera is still enabled but not marked, and it does not step in: callers get null.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace engine
