// Bullet's sequential impulse solver with its innermost step (one constraint row against its two
// bodies) in SSE: Bullet as Debian builds it has only its plain version, and a busy step spends a
// good fifth of its time there. Same arithmetic, four lanes at a time; where SSE2 is missing the
// solver keeps its own rows.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

class Solver final : public btSequentialImpulseConstraintSolver {
protected:
    // Bullet chooses its rows again whenever it sets a group up: ours are put back after it.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                          btPersistentManifold** manifolds, int manifoldCount,
                                          btTypedConstraint** joints, int jointCount,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
};

}  // namespace engine::physics_detail
