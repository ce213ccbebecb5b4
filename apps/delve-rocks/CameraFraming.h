// Places the tool's camera so that a group of points is seen whole, from a direction given as
// turns about the world's up axis and down from the horizon: close enough that the points just
// fit the picture (a mesh's preview), or at the distance where a sphere fits it (the editor's
// view of the cluster, which should not jump as pieces come and go), times a zoom.
#pragma once

#include <span>

#include "engine/render/Camera.h"

namespace rocktool {

// The sphere the camera keeps in view.
struct Framing {
    engine::Vector3 center{0.0f};
    float radius = 1.0f;
};

struct OrbitView {
    float yaw = 35.0f;    // degrees about the world's up axis; 0 looks along +Z
    float pitch = 30.0f;  // degrees down from the horizon
    float zoom = 1.0f;    // 1 just frames the sphere; larger steps back
};

// Each sets the camera's position, rotation and clip planes. The camera looks at the centre of the
// points' box; no points frame the origin.
void FramePoints(engine::Camera& camera, std::span<const engine::Vector3> points,
                 const OrbitView& view);
void FrameSphere(engine::Camera& camera, const Framing& sphere, const OrbitView& view);

}  // namespace rocktool
