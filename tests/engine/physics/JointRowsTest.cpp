// The solver sets up the joints' rows itself: one solve of bent cone-twist and hinge joints (their
// limits reached or not, on a second body or on the world, enabled or not) leaves every velocity
// and joint impulse exactly as Bullet's own setup does, given the same row steps.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/detail/RowSolvers.h"

namespace engine::physics_detail {
namespace {

constexpr btScalar kStep = 0.02f;
constexpr int kChainLength = 5;

// Bullet's solver with its own joint setup, solving its rows with the given steps.
class BulletSetup final : public btSequentialImpulseConstraintSolver {
public:
    BulletSetup(btSingleConstraintRowSolver generic, btSingleConstraintRowSolver lowerLimit)
        : generic_(generic), lowerLimit_(lowerLimit) {}

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                          btPersistentManifold** manifolds, int manifoldCount,
                                          btTypedConstraint** joints, int jointCount,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override {
        const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info, debugDrawer);
        setConstraintRowSolverGeneric(generic_);
        setConstraintRowSolverLowerLimit(lowerLimit_);
        return result;
    }

private:
    btSingleConstraintRowSolver generic_;
    btSingleConstraintRowSolver lowerLimit_;
};

struct Limits {
    int swingLimited = 0;
    int swingFixed = 0;  // both swing spans below the joint's threshold: two swing rows
    int twistLimited = 0;
    int hingeLimited = 0;
};

// A chain of bodies bent at random, each joined to the one before by a cone twist or a hinge,
// the first held to the world. Built the same way from the same seed every time.
class Chain {
public:
    explicit Chain(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<btScalar> unit(-1.0f, 1.0f);
        const auto vector = [&](btScalar scale) {
            return btVector3(unit(random), unit(random), unit(random)) * scale;
        };
        const auto turn = [&](btScalar most) {
            btVector3 axis = vector(1.0f);
            if (axis.length2() < 1e-4f) {
                axis = btVector3(0, 1, 0);
            }
            return btQuaternion(axis.normalized(), unit(random) * most);
        };
        btQuaternion rotation = turn(SIMD_PI);
        btVector3 position(0, 2, 0);
        for (int i = 0; i < kChainLength; ++i) {
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.1f, 0.25f, 0.1f)));
            const btScalar mass = 0.5f + 1.5f * (unit(random) + 1.0f);
            btVector3 inertia;
            shapes_.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo made(mass, nullptr, shapes_.back().get(),
                                                          inertia);
            made.m_startWorldTransform = btTransform(rotation, position);
            bodies_.push_back(std::make_unique<btRigidBody>(made));
            btRigidBody& body = *bodies_.back();
            body.setLinearVelocity(vector(3.0f));
            body.setAngularVelocity(vector(6.0f));
            body.applyCentralForce(btVector3(0, -9.81f * mass, 0));
            body.applyTorque(vector(0.5f));
            if (i % 3 == 2) {
                body.setAngularFactor(btVector3(1, 0.5f, 1));
            }
            objects_.push_back(&body);
            // The next body hangs below this one's end, turned by up to 100 degrees.
            rotation = turn(1.75f) * rotation;
            position += quatRotate(rotation, btVector3(0, -0.5f, 0));
        }
        const btTransform end(btQuaternion::getIdentity(), btVector3(0, -0.25f, 0));
        const btTransform start(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0));
        auto hinge = std::make_unique<btHingeConstraint>(*bodies_[0], start);
        hinge->setLimit(-0.5f, 0.5f);
        joints_.push_back(std::move(hinge));
        for (int i = 1; i < kChainLength; ++i) {
            btRigidBody& parent = *bodies_[i - 1];
            btRigidBody& child = *bodies_[i];
            // The parent's lower end held to the child's upper end: the bodies' turn bends the
            // joint, and their ends lie a little apart.
            const btTransform& inParent = end;
            const btTransform& inChild = start;
            if (i % 2 == 1) {
                auto cone =
                    std::make_unique<btConeTwistConstraint>(parent, child, inParent, inChild);
                // Some joints with spans so small that the swing is held by two rows.
                const btScalar span = (seed + i) % 4 == 0 ? 0.03f : 0.3f + 0.4f * unit(random);
                cone->setLimit(span, span * 0.7f, 0.35f);
                joints_.push_back(std::move(cone));
            } else {
                auto bent = std::make_unique<btHingeConstraint>(parent, child, inParent, inChild);
                bent->setLimit(-0.4f, 0.2f);
                joints_.push_back(std::move(bent));
            }
        }
        if (seed % 5 == 0) {
            joints_[1]->setEnabled(false);
        }
        for (auto& joint : joints_) {
            pointers_.push_back(joint.get());
        }
    }

    void Solve(btSequentialImpulseConstraintSolver& solver) {
        btContactSolverInfo info;
        info.m_timeStep = kStep;
        info.m_numIterations = 6;
        info.m_splitImpulse = 1;
        solver.solveGroup(objects_.data(), static_cast<int>(objects_.size()), nullptr, 0,
                          pointers_.data(), static_cast<int>(pointers_.size()), info, nullptr,
                          nullptr);
    }

    void Count(Limits& limits) const {
        for (const auto& joint : joints_) {
            if (!joint->isEnabled()) {
                continue;
            }
            if (auto* cone = dynamic_cast<btConeTwistConstraint*>(joint.get())) {
                limits.swingLimited += cone->getSolveSwingLimit();
                limits.swingFixed += cone->getSolveSwingLimit() &&
                                     cone->getSwingSpan1() < cone->getFixThresh() &&
                                     cone->getSwingSpan2() < cone->getFixThresh();
                limits.twistLimited += cone->getSolveTwistLimit();
            } else if (static_cast<btHingeConstraint&>(*joint).getSolveLimit() != 0) {
                ++limits.hingeLimited;
            }
        }
    }

    const btRigidBody& body(int i) const { return *bodies_[static_cast<std::size_t>(i)]; }
    const btTypedConstraint& joint(int i) const { return *joints_[static_cast<std::size_t>(i)]; }
    int jointCount() const { return static_cast<int>(joints_.size()); }

private:
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    std::vector<btCollisionObject*> objects_;
    std::vector<btTypedConstraint*> pointers_;
};

void ExpectSame(const btVector3& ours, const btVector3& bullets, const char* what, unsigned seed,
                int index) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(ours[axis], bullets[axis])
            << what << " " << index << " axis " << axis << " (seed " << seed << ")";
    }
}

TEST(JointRowsTest, SolvesExactlyAsBulletsOwnSetup) {
    Solver ours;
    Limits limits;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Chain mine(seed);
        mine.Solve(ours);
        BulletSetup reference(ours.getActiveConstraintRowSolverGeneric(),
                              ours.getActiveConstraintRowSolverLowerLimit());
        Chain theirs(seed);
        theirs.Solve(reference);
        mine.Count(limits);
        for (int i = 0; i < kChainLength; ++i) {
            ExpectSame(mine.body(i).getLinearVelocity(), theirs.body(i).getLinearVelocity(),
                       "velocity of body", seed, i);
            ExpectSame(mine.body(i).getAngularVelocity(), theirs.body(i).getAngularVelocity(),
                       "spin of body", seed, i);
        }
        for (int i = 0; i < mine.jointCount(); ++i) {
            EXPECT_EQ(mine.joint(i).getAppliedImpulse(), theirs.joint(i).getAppliedImpulse())
                << "joint " << i << " (seed " << seed << ")";
        }
    }
    // The chains reach every kind of limit row.
    EXPECT_GT(limits.swingLimited, limits.swingFixed);
    EXPECT_GT(limits.swingFixed, 0);
    EXPECT_GT(limits.twistLimited, 0);
    EXPECT_GT(limits.hingeLimited, 0);
}

}  // namespace
}  // namespace engine::physics_detail
