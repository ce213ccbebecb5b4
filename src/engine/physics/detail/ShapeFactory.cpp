// Bullet shapes for collider geometry, and the closest-point measure of convex hulls.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {
namespace {

// Bullet's hulls grow by their margin; a small one keeps them close to the points given.
constexpr btScalar kHullMargin = 0.005f;
constexpr float kSmallest = 1e-4f;

// Points this much thinner than they are long (all in one plane, or along one line) make a
// hull with no inside. The measure is relative to the points' own extent, so that a pebble of a
// few centimetres is as solid as a boulder, and a millimetre-thick sheet a metre wide still is
// one; the float error of points worked out by code lies well below it.
constexpr float kFlatness = 1e-4f;

Vector3 FarthestFrom(const std::vector<Vector3>& points, Vector3 from) {
    Vector3 farthest = from;
    float best = 0.0f;
    for (const Vector3& p : points) {
        if (const float distance = glm::length(p - from); distance > best) {
            best = distance;
            farthest = p;
        }
    }
    return farthest;
}

bool SpansVolume(const std::vector<Vector3>& points) {
    if (points.size() < 4) {
        return false;
    }
    // The ends of a span at least half the longest one: the point farthest from any point, and
    // the point farthest from that.
    const Vector3 start = FarthestFrom(points, points[0]);
    const Vector3 span = FarthestFrom(points, start) - start;
    const float extent = glm::length(span);
    if (!(extent > 0.0f)) {
        return false;  // all in one place
    }
    const float tolerance = kFlatness * extent;
    Vector3 offLine = start;
    float offLineDistance = 0.0f;
    for (const Vector3& p : points) {
        if (const float distance = glm::length(glm::cross(span, p - start)) / extent;
            distance > offLineDistance) {
            offLineDistance = distance;
            offLine = p;
        }
    }
    if (!(offLineDistance > tolerance)) {
        return false;  // along one line
    }
    const Vector3 normal = glm::normalize(glm::cross(span, offLine - start));
    return std::any_of(points.begin(), points.end(), [&](const Vector3& p) {
        return std::abs(glm::dot(normal, p - start)) > tolerance;
    });
}

std::unique_ptr<btConvexHullShape> BuildHull(const std::vector<Vector3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : points) {
        hull->addPoint(ToBullet(p), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ColliderGeometry& geometry) {
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box:
            return std::make_unique<btBoxShape>(
                ToBullet(glm::max(geometry.halfExtents, Vector3(kSmallest))));
        case ColliderGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(geometry.radius, kSmallest));
        case ColliderGeometry::Kind::Capsule: {
            const float radius = std::max(geometry.radius, kSmallest);
            const float cylinder = std::max(0.0f, geometry.height - 2.0f * radius);
            switch (geometry.axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(radius, cylinder);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                default:
                    return std::make_unique<btCapsuleShape>(radius, cylinder);
            }
        }
        case ColliderGeometry::Kind::ConvexHull:
            if (!SpansVolume(geometry.points)) {
                return nullptr;
            }
            return BuildHull(geometry.points);
    }
    return nullptr;
}

Vector3 ClosestPointOnHull(const ColliderGeometry& geometry, Vector3 point) {
    if (!SpansVolume(geometry.points)) {
        return point;
    }
    const std::unique_ptr<btConvexHullShape> hull = BuildHull(geometry.points);
    hull->setMargin(0.0f);
    btSphereShape probe(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(hull.get(), &probe, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformB.setIdentity();
    input.m_transformB.setOrigin(ToBullet(point - geometry.center));
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 0.0f) {
        return point;  // inside the hull
    }
    // The collector reports the point on the probe and the normal towards the hull's side.
    const btVector3 onHull = result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance;
    return geometry.center + ToVector(onHull);
}

std::vector<const Transform*> AncestorsOf(const Transform& transform) {
    std::vector<const Transform*> chain;
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
        chain.push_back(t);
    }
    return chain;
}

bool AncestorsUnchanged(const Transform& transform, const std::vector<const Transform*>& chain) {
    const Transform* t = transform.parent();
    for (const Transform* expected : chain) {
        if (t != expected) {
            return false;
        }
        t = t->parent();
    }
    return t == nullptr;
}

}  // namespace engine::physics_detail
