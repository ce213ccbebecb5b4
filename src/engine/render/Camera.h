// A view of the scene: where from (its transform; it looks along its +Z), the lens (perspective
// or orthographic) and what it draws into (the screen, or a render texture). The screen-space
// math works without any GL context: pixel coordinates have the origin at the bottom-left with
// y up and take their size from the Screen service (or the target texture), so gameplay running
// headless projects and casts exactly as in a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Reflection.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
bool EnumFromName(std::string_view name, CameraClearFlags& out);

// A rectangle in pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Camera : public Component {
    DELVE_TYPE(Camera)

public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;                            // cameras draw from the lowest depth up
    Vector4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as parts of the target
    int cullingMask = -1;                          // layers drawn, one bit per layer
    bool depthTexture = false;                     // keep the depth of each frame in a texture
    bool isMainCamera = false;
    Ref<RenderTexture> targetTexture;

    // The first enabled camera marked as main, or null.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::span<Camera* const> allCameras();

    // The part of the target this camera draws on, and its width over its height.
    PixelRect pixelRect() const;
    float aspect() const;

    // GL conventions (eye space looks down -Z, clip depth -1..1).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen points are (x, y) in pixels and z in world units along the camera's forward axis
    // from the camera; viewport points the same with x and y from 0 to 1 over pixelRect.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The GL depth texture of the last frame when depthTexture is on (0 before, and headless).
    std::uint32_t depthTextureHandle() const { return depthTextureHandle_; }

    // Leaves the list of enabled ones even when freed without being disabled first.
    ~Camera() override;

    static void Reflect(TypeBuilder<Camera>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;

    std::ptrdiff_t listSlot_ = -1;
    std::uint32_t depthTextureHandle_ = 0;
};

}  // namespace engine
