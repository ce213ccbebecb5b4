#include "engine/physics/detail/RowSolvers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// Bullet's vectors are not 16-byte aligned on this platform.
__m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// x + y + z; the fourth lane is not part of the vector.
btScalar Sum3(__m128 v) {
    const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// Adds to x, y and z, leaving the fourth lane as it was.
void AddTo(btVector3& target, __m128 amount) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    _mm_storeu_ps(target.m_floats, _mm_add_ps(Load(target), _mm_and_ps(amount, xyz)));
}

// The change of the row's relative velocity since the iterations began, along the row.
btScalar RelativeChange(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const __m128 first =
        _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)),
                   _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)));
    const __m128 second =
        _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)),
                   _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
    return Sum3(_mm_add_ps(first, second));
}

void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular,
                  btScalar impulse) {
    if (body.m_originalBody == nullptr) {
        return;  // a static body takes no impulse
    }
    const __m128 amount = _mm_set1_ps(impulse);
    AddTo(body.m_deltaLinearVelocity,
          _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), amount),
                     Load(body.m_linearFactor)));
    AddTo(body.m_deltaAngularVelocity,
          _mm_mul_ps(Load(angular), _mm_mul_ps(amount, Load(body.m_angularFactor))));
}

btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, btScalar impulse) {
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
    return impulse * (1.0f / c.m_jacDiagABInv);
}

// A row whose accumulated impulse stays between its lower and upper limit (joints, friction).
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar impulse =
        c.m_rhs - c.m_appliedImpulse * c.m_cfm - RelativeChange(a, b, c) * c.m_jacDiagABInv;
    const btScalar sum = c.m_appliedImpulse + impulse;
    if (sum < c.m_lowerLimit) {
        impulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (sum > c.m_upperLimit) {
        impulse = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, impulse);
}

// A row that only pushes (contacts): its accumulated impulse stays above its lower limit.
btScalar SolvePushRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar impulse =
        c.m_rhs - c.m_appliedImpulse * c.m_cfm - RelativeChange(a, b, c) * c.m_jacDiagABInv;
    const btScalar sum = c.m_appliedImpulse + impulse;
    if (sum < c.m_lowerLimit) {
        impulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, impulse);
}

}  // namespace
#endif

btScalar Solver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                              btPersistentManifold** manifolds, int manifoldCount,
                                              btTypedConstraint** joints, int jointCount,
                                              const btContactSolverInfo& info,
                                              btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info, debugDrawer);
#if defined(__SSE2__)
    setConstraintRowSolverGeneric(&SolveRow);
    setConstraintRowSolverLowerLimit(&SolvePushRow);
#endif
    return result;
}

}  // namespace engine::physics_detail
