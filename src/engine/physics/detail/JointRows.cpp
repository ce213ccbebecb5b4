// The joints' solver rows, set up with Bullet's arithmetic in Bullet's order, so the solver sees
// exactly the rows it would have built itself. What is spared: a cone-twist joint works out its
// swing and twist once per step instead of twice (Bullet's count of its rows needs them, and so do
// the rows), and each row's inverse inertia times its axis is worked out once instead of twice.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/detail/RowSolvers.h"

namespace engine::physics_detail {
namespace {

// The most rows a cone-twist joint writes: three for its anchor, two for its swing, one for its
// twist.
constexpr int kConeTwistRowsAtMost = 6;

bool IsConeTwist(const btTypedConstraint& joint) {
    return joint.getConstraintType() == CONETWIST_CONSTRAINT_TYPE;
}

// How many rows the cone-twist joint wrote, from the limits its rows found it against (the count
// Bullet's own row count gives).
int ConeTwistRowsWritten(btConeTwistConstraint& joint) {
    int rows = 3;
    if (joint.getSolveSwingLimit()) {
        ++rows;
        // Two spans both under the threshold hold the swing in two directions, which takes a
        // second row. With the twist limit as well that makes 3 + 2 + 1 = 6, the most there can
        // be.
        if (joint.getSwingSpan1() < joint.getFixThresh() &&
            joint.getSwingSpan2() < joint.getFixThresh()) {
            ++rows;
        }
    }
    if (joint.getSolveTwistLimit()) {
        ++rows;
    }
    return rows;
}

// Bullet's write-back adds each row's force to these sums, so they must start the step at zero.
void ClearFeedback(btTypedConstraint& joint) {
    if (btJointFeedback* feedback = joint.getJointFeedback()) {
        feedback->m_appliedForceBodyA.setZero();
        feedback->m_appliedTorqueBodyA.setZero();
        feedback->m_appliedForceBodyB.setZero();
        feedback->m_appliedTorqueBodyB.setZero();
    }
}

// A solver body with no rigid body behind it, such as the fixed one that static objects share,
// counts as having no external impulse.
btVector3 ForceImpulseOf(const btSolverBody& body) {
    return body.m_originalBody != nullptr ? body.m_externalForceImpulse : btVector3(0, 0, 0);
}

btVector3 TorqueImpulseOf(const btSolverBody& body) {
    return body.m_originalBody != nullptr ? body.m_externalTorqueImpulse : btVector3(0, 0, 0);
}

}  // namespace

// Works in three passes: prepare the joints, reserve rows, write them. The pool gets its full size
// before the first row is written, because ConvertJoint hands out pointers into it that a later
// growth could leave dangling.
void Solver::convertJoints(btTypedConstraint** joints, int jointCount,
                           const btContactSolverInfo& info) {
    for (int i = 0; i < jointCount; ++i) {
        joints[i]->buildJacobian();
        joints[i]->internalSetAppliedImpulse(0.0f);
    }
    m_tmpConstraintSizesPool.resizeNoInitialize(jointCount);
    int reservedRows = 0;
    for (int i = 0; i < jointCount; ++i) {
        btTypedConstraint& joint = *joints[i];
        btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
        ClearFeedback(joint);
        // With no rows, a disabled joint is skipped by the last pass and asks for no solver
        // bodies.
        if (!joint.isEnabled()) {
            size.m_numConstraintRows = 0;
            size.nub = 0;
        } else if (IsConeTwist(joint)) {
            size.m_numConstraintRows = kConeTwistRowsAtMost;  // counted once written
            size.nub = 0;
        } else {
            joint.getInfo1(&size);
        }
        reservedRows += size.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(reservedRows);
    int row = 0;
    for (int i = 0; i < jointCount; ++i) {
        btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
        if (size.m_numConstraintRows == 0) {
            continue;
        }
        btTypedConstraint& joint = *joints[i];
        // Both bodies are fetched before ConvertJoint takes references into their pool, since
        // fetching one may add to it.
        const int bodyA = getOrInitSolverBody(joint.getRigidBodyA(), info.m_timeStep);
        const int bodyB = getOrInitSolverBody(joint.getRigidBodyB(), info.m_timeStep);
        size.m_numConstraintRows = ConvertJoint(&m_tmpSolverNonContactConstraintPool[row], joint,
                                                size.m_numConstraintRows, bodyA, bodyB, info);
        // Rows are packed by what was written, not by what was reserved. If a cone-twist joint
        // writes four of its six rows, the next joint starts right after the fourth and clears the
        // leftovers before using them.
        row += size.m_numConstraintRows;
    }
    // Cuts off the unused reserve, so the solver doesn't run over rows that no joint filled.
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(row);
}

// Gives each reserved row its defaults, lets the joint write axes, errors and limits through
// pointers into the first row, then works out masses and right-hand sides for the rows written.
// Returns their number, which can differ from `reserved` only for a cone-twist joint.
int Solver::ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint, int reserved,
                         int bodyA, int bodyB, const btContactSolverInfo& info) {
    const btRigidBody& a = joint.getRigidBodyA();
    const btRigidBody& b = joint.getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyB];
    const int iterations = joint.getOverrideNumSolverIterations() > 0
                               ? joint.getOverrideNumSolverIterations()
                               : info.m_numIterations;
    m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
    for (int j = 0; j < reserved; ++j) {
        btSolverConstraint& fresh = rows[j];
        // resizeNoInitialize leaves old bytes in the rows, and getInfo2 need not write every
        // field. Limits start unbounded, so a row whose joint sets none can push either way
        // without a cap.
        std::memset(static_cast<void*>(&fresh), 0, sizeof(btSolverConstraint));
        fresh.m_lowerLimit = -SIMD_INFINITY;
        fresh.m_upperLimit = SIMD_INFINITY;
        fresh.m_solverBodyIdA = bodyA;
        fresh.m_solverBodyIdB = bodyB;
        fresh.m_overrideNumSolverIterations = iterations;
    }

    btTypedConstraint::btConstraintInfo2 request;
    request.fps = 1.0f / info.m_timeStep;
    request.erp = info.m_erp;
    request.m_J1linearAxis = rows->m_contactNormal1.m_floats;
    request.m_J1angularAxis = rows->m_relpos1CrossNormal.m_floats;
    request.m_J2linearAxis = rows->m_contactNormal2.m_floats;
    request.m_J2angularAxis = rows->m_relpos2CrossNormal.m_floats;
    static_assert(sizeof(btSolverConstraint) % sizeof(btScalar) == 0);
    // getInfo2 goes from row to row in scalars, not bytes; the assertion keeps this division
    // exact, so each step lands on the same field of the next row.
    request.rowskip = static_cast<int>(sizeof(btSolverConstraint) / sizeof(btScalar));
    // m_rhs first holds the joint's position error; the last loop reads it as that and then puts
    // the final right-hand side in its place.
    request.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    request.m_damping = info.m_damping;
    request.cfm = &rows->m_cfm;
    request.m_lowerLimit = &rows->m_lowerLimit;
    request.m_upperLimit = &rows->m_upperLimit;
    request.m_numIterations = info.m_numIterations;
    joint.getInfo2(&request);
    // Counted after getInfo2, where the cone-twist joint finds which limits it is against; before
    // it, the flags would still be from an earlier step.
    const int written = IsConeTwist(joint)
                            ? ConeTwistRowsWritten(static_cast<btConeTwistConstraint&>(joint))
                            : reserved;

    const btScalar breaking = joint.getBreakingImpulseThreshold();
    const btVector3 forceA = ForceImpulseOf(solverA);
    const btVector3 torqueA = TorqueImpulseOf(solverA);
    const btVector3 forceB = ForceImpulseOf(solverB);
    const btVector3 torqueB = TorqueImpulseOf(solverB);
    // The external impulse is already a change of velocity, so it adds directly. The rows then
    // work against the speed the body is about to have, forces included.
    const btVector3 velocityA = a.getLinearVelocity() + forceA;
    const btVector3 spinA = a.getAngularVelocity() + torqueA;
    const btVector3 velocityB = b.getLinearVelocity() + forceB;
    const btVector3 spinB = b.getAngularVelocity() + torqueB;
    for (int j = 0; j < written; ++j) {
        btSolverConstraint& c = rows[j];
        // Caps both ways what the row may apply: unbounded limits and a threshold of 10 become -10
        // and 10.
        if (c.m_upperLimit >= breaking) {
            c.m_upperLimit = breaking;
        }
        if (c.m_lowerLimit <= -breaking) {
            c.m_lowerLimit = -breaking;
        }
        c.m_originalContactPoint = &joint;
        // The turn is kept apart from the angular factor: the factor masks the spin the row
        // applies, but the sum below uses the unmasked turn.
        const btVector3 turnA = a.getInvInertiaTensorWorld() * c.m_relpos1CrossNormal;
        const btVector3 turnB = b.getInvInertiaTensorWorld() * c.m_relpos2CrossNormal;
        c.m_angularComponentA = turnA * a.getAngularFactor();
        c.m_angularComponentB = turnB * b.getAngularFactor();
        const btVector3 pushA = c.m_contactNormal1 * a.getInvMass();
        const btVector3 pushB = c.m_contactNormal2 * b.getInvMass();
        // The sum is the relative speed that one unit of impulse gives along the row. Inverse
        // masses 1 and 0.25, unit linear axes and no angular part give 1.25, hence an inverse of
        // 0.8.
        btScalar sum = pushA.dot(c.m_contactNormal1);
        sum += turnA.dot(c.m_relpos1CrossNormal);
        sum += pushB.dot(c.m_contactNormal2);
        sum += turnB.dot(c.m_relpos2CrossNormal);
        // When neither body can respond the sum is zero; the row then gets a zero right-hand side
        // instead of a division by zero.
        c.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1.0f / sum : 0.0f;

        const btScalar alongA =
            c.m_contactNormal1.dot(velocityA) + c.m_relpos1CrossNormal.dot(spinA);
        const btScalar alongB =
            c.m_contactNormal2.dot(velocityB) + c.m_relpos2CrossNormal.dot(spinB);
        const btScalar relativeVelocity = alongA + alongB;
        // The wanted speed is zero. With damping 1, relative velocity 0.5 and an inverse of 0.8,
        // the velocity part is -0.4; a position error of 2 adds 1.6, so m_rhs ends as 1.2.
        const btScalar velocityError = 0.0f - relativeVelocity * request.m_damping;
        const btScalar positionImpulse = c.m_rhs * c.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
        c.m_rhs = positionImpulse + velocityImpulse;
        c.m_appliedImpulse = 0.0f;
    }
    return written;
}

}  // namespace engine::physics_detail
