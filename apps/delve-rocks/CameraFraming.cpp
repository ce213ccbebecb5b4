/*
 * Works out where a perspective camera must stand so that points or a sphere fill its picture.
 * Both entry points reduce their subject to a centre, a distance, and a nearest and farthest
 * depth, all measured without zoom. They hand these to one shared step that applies the zoom and
 * writes the camera's pose and clip planes. The camera's field of view and aspect are read first
 * and never changed, so they must be set before framing.
 */
#include "CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bounds.h"
#include "engine/scene/Transform.h"

namespace rocktool {
namespace {

// A little room around what is framed, so that nothing touches the picture's edge.
constexpr float kMargin = 1.12f;

struct Lens {
    float tanHalfVertical;
    float tanHalfHorizontal;
};

// The aspect multiplies the tangent, not the angle, because picture width grows with the tangent
// of the half angle.
Lens LensOf(const engine::Camera& camera) {
    const float tanHalfVertical = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return {tanHalfVertical, tanHalfVertical * camera.aspect()};
}

// The depths come in for the unzoomed distance and are shifted here by however far the zoom moves
// the camera. For distance 2.24, depths 1.24 to 3.24 and zoom 2, the camera stands at 4.48, near
// is (1.24 + 2.24) / 2 = 1.74 and far is 5.48 * 1.5 = 8.22.
void Place(engine::Camera& camera, engine::Vector3 center, float distance, float nearest,
           float farthest, const OrbitView& view) {
    const engine::Quaternion rotation = engine::Euler({view.pitch, view.yaw, 0.0f});
    const float zoomed = distance * std::max(view.zoom, 0.05f);
    const float pulledBack = zoomed - distance;
    camera.transform().SetPositionAndRotation(center - rotation * engine::kForward * zoomed,
                                              rotation);
    // Zooming in makes `pulledBack` negative and can put the nearest depth behind the camera, so
    // the near plane has a floor of 0.01.
    camera.nearClipPlane = std::max((nearest + pulledBack) * 0.5f, 0.01f);
    camera.farClipPlane = std::max(farthest + pulledBack, camera.nearClipPlane * 2.0f) * 1.5f;
}

}  // namespace

void FramePoints(engine::Camera& camera, std::span<const engine::Vector3> points,
                 const OrbitView& view) {
    const engine::Quaternion rotation = engine::Euler({view.pitch, view.yaw, 0.0f});
    const engine::Vector3 right = rotation * engine::kRight;
    const engine::Vector3 up = rotation * engine::kUp;
    const engine::Vector3 forward = rotation * engine::kForward;
    const Lens lens = LensOf(camera);
    engine::Vector3 center = engine::Bounds::Enclosing(points).center;
    float distance = 0.01f;
    // The box's centre seldom lands in the middle of the picture: a few rounds move it there.
    for (int round = 0; round < 3; ++round) {
        // The camera stands `distance` behind the centre; a point at depth z past the centre and
        // x, y off the axis is in view while |x| <= (distance + z) tan(half width), same for y.
        distance = 0.01f;
        for (const engine::Vector3& point : points) {
            const engine::Vector3 offset = point - center;
            const float z = glm::dot(offset, forward);
            distance = std::max(
                {distance, std::abs(glm::dot(offset, right)) * kMargin / lens.tanHalfHorizontal - z,
                 std::abs(glm::dot(offset, up)) * kMargin / lens.tanHalfVertical - z});
        }
        engine::Vector2 low{1e9f};
        engine::Vector2 high{-1e9f};
        for (const engine::Vector3& point : points) {
            const engine::Vector3 offset = point - center;
            const float depth = distance + glm::dot(offset, forward);
            const engine::Vector2 onScreen{glm::dot(offset, right) / depth,
                                           glm::dot(offset, up) / depth};
            low = glm::min(low, onScreen);
            high = glm::max(high, onScreen);
        }
        if (!points.empty()) {
            const engine::Vector2 middle = (low + high) * 0.5f * distance;
            // The shift runs only along right and up, so it leaves the points' depths along the
            // view direction as they were.
            center += right * middle.x + up * middle.y;
        }
    }
    float nearest = distance;
    float farthest = distance;
    for (const engine::Vector3& point : points) {
        const float depth = distance + glm::dot(point - center, forward);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    Place(camera, center, distance, nearest, farthest, view);
}

void FrameSphere(engine::Camera& camera, const Framing& sphere, const OrbitView& view) {
    const Lens lens = LensOf(camera);
    const float half = std::atan(std::min(lens.tanHalfVertical, lens.tanHalfHorizontal));
    // The view's edge touches the sphere at a tangent, hence sine rather than tangent: radius 1
    // and a 30 degree half angle give 1 / 0.5 * 1.12 = 2.24. The narrower of the two half angles
    // decides.
    const float distance = sphere.radius / std::sin(half) * kMargin;
    Place(camera, sphere.center, distance, distance - sphere.radius, distance + sphere.radius,
          view);
}

}  // namespace rocktool
