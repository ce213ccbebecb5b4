// Bullet's sequential impulse solver with its innermost step (one constraint row against its two
// bodies) in SSE: Bullet as Debian builds it has only its plain version, and a busy step spends a
// good fifth of its time there. Same arithmetic, four lanes at a time; where SSE2 is missing the
// solver keeps its own rows. The joints' rows are set up as Bullet sets them up, with less work
// (JointRows.cpp).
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
    // The same rows as Bullet's, in the same order. Bullet asks a cone-twist joint how many rows it
    // needs, which works out its swing and twist, and then for the rows, which works them out
    // again: here its rows are written first and counted from what it worked out.
    void convertJoints(btTypedConstraint** joints, int jointCount,
                       const btContactSolverInfo& info) override;

private:
    // Sets up the joint's rows (room for `reserved` of them) and returns how many it has.
    int ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint, int reserved, int bodyA,
                     int bodyB, const btContactSolverInfo& info);
};

}  // namespace engine::physics_detail
