/*
 * Converts points between world, viewport and pixel space, builds view and projection matrices,
 * and keeps the list of enabled cameras. Pixel conversions go through viewport space, and they
 * share pixelRect for the drawn area and HalfHeight for the lens. World and viewport conversions
 * work from the transform and lens directly rather than through the matrices, so a change to the
 * lens has to be made in both places.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Screen.h"
#include "engine/render/ActiveList.h"

namespace engine {

namespace {

using Cameras = ActiveList<Camera>;

// Half the view's height at one unit of distance (perspective) or in world units (orthographic).
float HalfHeight(const Camera& camera, float distance) {
    if (camera.orthographic) {
        return camera.orthographicSize;
    }
    // A view of 60 degrees at distance 10 gives tan(30°) * 10, about 5.77. A negative distance
    // gives a negative result.
    return std::tan(glm::radians(camera.fieldOfView) * 0.5f) * distance;
}

}  // namespace

// Names must match exactly, including case. For an unknown name `out` keeps its value.
bool EnumFromName(std::string_view name, CameraClearFlags& out) {
    static constexpr std::pair<std::string_view, CameraClearFlags> kNames[] = {
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing},
    };
    for (const auto& [known, flags] : kNames) {
        if (known == name) {
            out = flags;
            return true;
        }
    }
    return false;
}

Camera* Camera::main() {
    for (Camera* camera : Cameras::All()) {
        if (camera->isMainCamera) {
            return camera;
        }
    }
    return nullptr;
}

std::span<Camera* const> Camera::allCameras() {
    return Cameras::All();
}

Camera::~Camera() {
    // Does nothing after a normal disable, as the slot is then -1. Otherwise the list would keep a
    // pointer to a freed camera.
    ActiveList<Camera>::Remove(listSlot_, &Camera::listSlot_);
}

void Camera::OnEnable() {
    Cameras::Add(*this, listSlot_);
}

void Camera::OnDisable() {
    Cameras::Remove(listSlot_, &Camera::listSlot_);
}

PixelRect Camera::pixelRect() const {
    float width = static_cast<float>(Screen::kDefaultWidth);
    float height = static_cast<float>(Screen::kDefaultHeight);
    // A target texture decides the size first, then the screen service; the default size serves
    // when neither exists.
    if (const RenderTexture* texture = targetTexture.Get()) {
        width = static_cast<float>(texture->width());
        height = static_cast<float>(texture->height());
    } else if (Screen::HasInstance()) {
        width = static_cast<float>(Screen::Instance().width());
        height = static_cast<float>(Screen::Instance().height());
    }
    // A rectangle reaching past the target is cut at its edge: x 0.5 and width 1 on a target 800
    // wide start at 400 and are 400 wide.
    const Vector4 r = glm::clamp(viewportRect, Vector4(0.0f), Vector4(1.0f));
    return {r.x * width, r.y * height, std::min(r.z, 1.0f - r.x) * width,
            std::min(r.w, 1.0f - r.y) * height};
}

float Camera::aspect() const {
    const PixelRect rect = pixelRect();
    // An area without height gives 1, which avoids a division by zero here and in the projection.
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The object's scale is left out, so a scaled parent does not stretch the view.
    const Matrix4x4 cameraToWorld = TRS(transform().position(), transform().rotation(), Vector3(1));
    // The game looks along +Z; GL's eye space looks along -Z.
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float distance = local.z;
    // Behind the camera the distance is negative in perspective, and so are both half sizes, which
    // mirrors x and y. Callers have to check z before using such a point.
    const float halfHeight = HalfHeight(*this, orthographic ? 1.0f : distance);
    // In perspective a point level with the camera has no projection; it is reported at the centre
    // instead of dividing by zero.
    if (halfHeight == 0.0f) {
        return {0.5f, 0.5f, distance};
    }
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Undoes WorldToViewportPoint, with z as the distance along the forward axis. In perspective z
    // = 0 gives the camera's own position for any x and y.
    const float halfHeight = HalfHeight(*this, viewport.z);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * halfHeight * aspect(),
                        (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const PixelRect rect = pixelRect();
    // An area with no width or height maps to the middle on that axis.
    return {rect.width > 0.0f ? (screen.x - rect.x) / rect.width : 0.5f,
            rect.height > 0.0f ? (screen.y - rect.y) / rect.height : 0.5f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const PixelRect rect = pixelRect();
    return {rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel, so they share the forward axis. In perspective they fan out
    // from the camera, and the direction runs from its position through the point on the near
    // plane.
    const Vector3 direction =
        orthographic ? transform().forward() : glm::normalize(onNear - transform().position());
    return {onNear, direction};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    // The defaults given here repeat the members' initial values in Camera.h, so a change to one
    // belongs in both.
    type.Field("orthographic", &Camera::orthographic, false)
        .Field("fieldOfView", &Camera::fieldOfView, 60.0f)
        .Field("orthographicSize", &Camera::orthographicSize, 5.0f)
        .Field("nearClipPlane", &Camera::nearClipPlane, 0.3f)
        .Field("farClipPlane", &Camera::farClipPlane, 1000.0f)
        .Field("clearFlags", &Camera::clearFlags, CameraClearFlags::Skybox)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth, 0.0f)
        .Field("viewportRect", &Camera::viewportRect)
        .Field("cullingMask", &Camera::cullingMask, -1)
        .Field("depthTexture", &Camera::depthTexture, false)
        .Field("isMainCamera", &Camera::isMainCamera, false)
        .Field("targetTexture", &Camera::targetTexture);
}

}  // namespace engine
