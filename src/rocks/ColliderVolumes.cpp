/*
 * Turns a set of colliders into world-space volumes once, then tests points against them. The
 * constructor gives each collider a padded axis-aligned box, and a convex hull also gets the face
 * planes that ConvexHullTriangles yields. Contains goes through the volumes in order, using the
 * box as a first filter, then the planes or RockBaker::CollisionCheck, and stops at the first hit.
 * The boxes and planes are snapshots, so a collider that moves after construction needs a new
 * ColliderVolumes.
 */
#include "rocks/ColliderVolumes.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Transform.h"
#include "rocks/ConvexHull.h"
#include "rocks/RockBaker.h"

namespace RockTools {

using engine::ColliderGeometry;
using engine::Vector3;

namespace {

// How far outside a collider a point may lie and still count as on it: sqrt of the baker's
// squared tolerance, a little widened so the box test never rejects a point the query accepts.
constexpr float kOnSurface = 1.1e-5f;

bool Within(Vector3 point, Vector3 min, Vector3 max) {
    return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
           point.y <= max.y && point.z <= max.z;
}

// Radius of a sphere around the shape's centre that holds it in any rotation, so the caller needs
// no rotated extents: half extents (1, 2, 2) give 3. A capsule shorter than its diameter falls
// back to its radius. Convex hulls never get here, as the constructor boxes them point by point.
float BoundingRadius(const ColliderGeometry& geometry) {
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box:
            return glm::length(geometry.halfExtents);
        case ColliderGeometry::Kind::Sphere:
            return geometry.radius;
        case ColliderGeometry::Kind::Capsule:
            return std::max(geometry.height * 0.5f, geometry.radius);
        case ColliderGeometry::Kind::ConvexHull:
            break;
    }
    return 0.0f;
}

}  // namespace

ColliderVolumes::ColliderVolumes(std::span<engine::Collider* const> colliders) {
    for (engine::Collider* collider : colliders) {
        const ColliderGeometry geometry = collider->WorldGeometry();
        const engine::Transform& transform = collider->transform();
        const Vector3 origin = transform.position();
        const engine::Quaternion rotation = transform.rotation();
        const Vector3 margin(kOnSurface);
        if (geometry.kind != ColliderGeometry::Kind::ConvexHull) {
            const Vector3 centre = origin + rotation * geometry.center;
            const Vector3 reach = Vector3(BoundingRadius(geometry)) + margin;
            volumes_.push_back({collider, centre - reach, centre + reach, {}});
            continue;
        }
        if (geometry.points.empty()) {
            continue;
        }
        std::vector<glm::dvec3> corners;
        corners.reserve(geometry.points.size());
        Volume volume{collider,
                      Vector3(std::numeric_limits<float>::max()),
                      Vector3(std::numeric_limits<float>::lowest()),
                      {}};
        for (const Vector3& point : geometry.points) {
            const Vector3 world = origin + rotation * (geometry.center + point);
            corners.emplace_back(world);
            volume.min = glm::min(volume.min, world);
            volume.max = glm::max(volume.max, world);
        }
        std::vector<HullTriangle> faces;
        try {
            faces = ConvexHullTriangles(corners, 1e-12);
        } catch (const std::invalid_argument&) {
            // Leaving before push_back drops the collider altogether, so Contains never sees a
            // hull without planes.
            continue;  // flat: nothing lies inside it
        }
        for (const auto& [a, b, c] : faces) {
            const glm::dvec3 normal =
                glm::normalize(glm::cross(corners[b] - corners[a], corners[c] - corners[a]));
            volume.planes.emplace_back(normal, glm::dot(normal, corners[a]));
        }
        volume.min -= margin;
        volume.max += margin;
        volumes_.push_back(std::move(volume));
    }
}

bool ColliderVolumes::Contains(Vector3 worldPoint) const {
    const glm::dvec3 point(worldPoint);
    for (const Volume& volume : volumes_) {
        if (!Within(worldPoint, volume.min, volume.max)) {
            continue;
        }
        // A stored hull has at least four planes, so an empty list marks a box, sphere or capsule.
        if (volume.planes.empty()) {
            engine::Collider* const one[] = {volume.collider};
            if (RockBaker::CollisionCheck(one, worldPoint)) {
                return true;
            }
            continue;
        }
        // The largest signed plane distance decides: negative or zero means behind every face.
        // Starting at -1 only cuts off deep values, which doesn't change the answer.
        double outside = -1.0;
        for (const glm::dvec4& plane : volume.planes) {
            outside = std::max(outside, glm::dot(glm::dvec3(plane), point) - plane.w);
        }
        if (outside <= 0.0) {
            return true;
        }
        // Near an edge or corner the distance can exceed every plane's; let the query decide.
        if (outside <= kOnSurface) {
            // For an axis-aligned cube, a point 9e-6 beyond two faces at once reads 9e-6 here, yet
            // lies about 1.27e-5 from the edge.
            engine::Collider* const one[] = {volume.collider};
            if (RockBaker::CollisionCheck(one, worldPoint)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace RockTools
