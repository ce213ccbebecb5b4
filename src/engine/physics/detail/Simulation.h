// Bullet's dispatcher and dynamics world as the physics adapter runs them.
// - Pairs with a trigger skip Bullet's contact algorithms: the world measures those overlaps
//   itself (WorldTriggers.cpp), which is all a trigger needs.
// - Capsules and spheres meet boxes through an exact algorithm of our own (RoundBoxAlgorithm).
// - A pair whose bounding boxes no longer meet is not handed to its contact algorithm, nor
//   measured as a trigger overlap.
// - Islands (the groups of bodies solved, and put to sleep, together) are made of bodies that
//   touch or are jointed, not of every pair whose bounding boxes overlap, so that the separate
//   heaps of a crowd fall asleep on their own; each island's joints are found in one pass over
//   the joints sorted by island, where Bullet searches all of them for every island.
// - The broadphase finds pairs in whichever of Bullet's two ways costs less for how much moves.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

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

// Bullet's tree broadphase either finds the pairs of every moving box tree against tree once per
// step, or only those of a box that left the room it was given, at once and on its own. The first
// pays for every moving box each step, the second for each box that left its room: a step uses
// the second while at most half of the moving boxes left their room in the step before (a crowd
// walking a few centimetres a step, ragdolls coming to rest), else the first. A kinematic box
// that leaves its room gets a room stretched along its last move, so that one moved steadily
// by code (a crowd's runners) leaves it every few steps rather than every step.
class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    // Has the next step pair the entry with every box it overlaps: the pair filter's answer for
    // it changed (its kind, shape or joints), and a box that stays in its room is not looked at
    // again otherwise.
    void Repair(btBroadphaseProxy* proxy);

private:
    // How many of its last moves a kinematic box's new room reaches ahead. Longer rooms are
    // left less often but meet more boxes, each a pair to look at every step.
    static constexpr btScalar kStepsAhead = 4.0f;

    // Puts the entry into a room around its box that reaches `moved` × kStepsAhead further, and
    // pairs it with what that room meets when the step does not pair every moving box itself.
    void MoveAhead(btDbvtProxy& entry, const btDbvtVolume& box, const btVector3& moved);

    int updated_ = 0;  // boxes that left their room in this step
    std::vector<btBroadphaseProxy*> repairs_;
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
