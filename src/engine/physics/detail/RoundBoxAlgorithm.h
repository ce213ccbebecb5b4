// Contacts between a round shape (a capsule or a sphere) and a box, found exactly. A round shape
// is a core grown by its radius: a capsule's core is a segment, a sphere's a single point. The
// points of the core nearest to the box (a capsule's two ends and the nearest point between
// them; a sphere's centre) each give a contact when they come within the contact threshold.
// Bullet would use its general convex algorithm here, which costs many times more; the limbs,
// heads and hands of ragdolls lying on a floor are exactly these pairs.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::physics_detail {

class RoundBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    RoundBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                      bool boxFirst);
    ~RoundBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* first,
                          const btCollisionObjectWrapper* second, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered with the dispatcher for (capsule, box) and (sphere, box), and swapped for
    // (box, capsule) and (box, sphere).
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
            const btCollisionObjectWrapper* second) override;
    };

private:
    btPersistentManifold* manifold_;
    bool boxFirst_;
};

}  // namespace engine::physics_detail
