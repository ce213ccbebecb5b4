// Bullet's dispatcher and dynamics world as the physics adapter runs them.
// - Pairs with a trigger skip Bullet's contact algorithms: the world measures those overlaps
//   itself (WorldTriggers.cpp), which is all a trigger needs.
// - Capsules and spheres meet boxes through an exact algorithm of our own (RoundBoxAlgorithm).
// - A pair whose bounding boxes no longer meet is not handed to its contact algorithm.
// - Islands (the groups of bodies solved, and put to sleep, together) are made of bodies that
//   touch or are jointed, not of every pair whose bounding boxes overlap, so that the separate
//   heaps of a crowd fall asleep on their own; each island's joints are found in one pass over
//   the joints sorted by island, where Bullet searches all of them for every island.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/detail/RoundBoxAlgorithm.h"

namespace engine::physics_detail {

struct WorldState;

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration& configuration, WorldState& state);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    WorldState& state_;
    btManifoldArray manifolds_;  // of a pair whose contacts are cleared
    RoundBoxAlgorithm::CreateFunc roundBox_;
    RoundBoxAlgorithm::CreateFunc boxRound_;
};

class TouchingIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(Dispatcher& dispatcher, btBroadphaseInterface& broadphase,
                  btConstraintSolver& solver, btCollisionConfiguration& configuration);
    ~DynamicsWorld() override;

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    // No body is swept ahead of its motion (continuous collision is never set up), so Bullet's
    // per-body prediction for it is skipped.
    void createPredictiveContacts(btScalar seconds) override;
    // Damping and the predicted pose for the awake bodies only: Bullet also works them out for
    // every sleeping body, which does not move.
    void predictUnconstraintMotion(btScalar seconds) override;

private:
    class IslandSolver;
    std::unique_ptr<IslandSolver> islands_;  // kept between steps with its lists
};

}  // namespace engine::physics_detail
