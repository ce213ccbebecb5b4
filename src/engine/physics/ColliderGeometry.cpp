/*
 * Measures volumes and nearest points for shapes whose scale is already applied. Both methods
 * branch on the kind and read only the fields that kind uses; nearest points are worked out
 * relative to the centre and shifted back.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float ColliderGeometry::Volume() const {
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (kind) {
        case Kind::Box:
            return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case Kind::Capsule: {
            // Height includes both caps, so radius 0.5 and height 2 leave a cylinder of 1 and a
            // volume of about 1.31. A height below twice the radius leaves none, which gives a
            // sphere's volume.
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            return kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
        }
        case Kind::ConvexHull: {
            if (points.empty()) {
                return 0.0f;
            }
            // Starting from a real point keeps the bounds tight even when the hull lies far from
            // the origin.
            Vector3 low = points.front();
            Vector3 high = points.front();
            for (const Vector3& p : points) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            const Vector3 size = high - low;
            return size.x * size.y * size.z;
        }
    }
    return 0.0f;
}

Vector3 ColliderGeometry::ClosestPoint(Vector3 point) const {
    const Vector3 local = point - center;
    switch (kind) {
        case Kind::Box:
            return center + glm::clamp(local, -halfExtents, halfExtents);
        case Kind::Sphere: {
            const float length = glm::length(local);
            // Returning early for inside points also avoids dividing by zero at the exact centre.
            return length <= radius ? point : center + local * (radius / length);
        }
        case Kind::Capsule: {
            // A capsule is all points within the radius of a segment, so the point is clamped to
            // that segment first and then treated as for a sphere. Radius 0.5 and height 2 give a
            // segment from -0.5 to 0.5.
            const float halfSegment = std::max(0.0f, height * 0.5f - radius);
            Vector3 onSegment(0.0f);
            onSegment[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
            const Vector3 away = local - onSegment;
            const float length = glm::length(away);
            return length <= radius ? point : center + onSegment + away * (radius / length);
        }
        case Kind::ConvexHull:
            // Hulls get the point back unchanged; Collider::ClosestPoint sends them to a separate
            // hull function.
            break;
    }
    return point;
}

}  // namespace engine
