#include "engine/physics/detail/Simulation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

bool IsTrigger(const btCollisionObject& object) {
    return object.getUserIndex() == kColliderObject && !object.hasContactResponse();
}

// The island a joint is solved in: that of its first body unless that body is not simulated.
int IslandOf(const btTypedConstraint& joint) {
    const int first = joint.getRigidBodyA().getIslandTag();
    return first >= 0 ? first : joint.getRigidBodyB().getIslandTag();
}

struct IslandOrder {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return IslandOf(*a) < IslandOf(*b);
    }
    bool operator()(const btTypedConstraint* joint, int island) const {
        return IslandOf(*joint) < island;
    }
    bool operator()(int island, const btTypedConstraint* joint) const {
        return island < IslandOf(*joint);
    }
};

// Hands each box the tree meets to the pair cache, paired with one entry.
struct PairWith final : btDbvt::ICollide {
    PairWith(btOverlappingPairCache& cache, btBroadphaseProxy& entry)
        : cache(cache), entry(entry) {}

    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        if (other != &entry) {
            cache.addOverlappingPair(&entry, other);
            ++found;
        }
    }

    btOverlappingPairCache& cache;
    btBroadphaseProxy& entry;
    int found = 0;
};

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

}  // namespace

Broadphase::Broadphase() {
    m_deferedcollide = true;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto& entry = *static_cast<btDbvtProxy*>(proxy);
    const bool wasFixed = entry.stage == STAGECOUNT;
    const btDbvtVolume room = entry.leaf->volume;
    if (!wasFixed &&
        static_cast<const btCollisionObject*>(entry.m_clientObject)->isKinematicObject()) {
        const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        if (!room.Contain(box) && Intersect(room, box)) {
            MoveAhead(entry, box, aabbMin - entry.m_aabbMin);
        }
    }
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (wasFixed || !SameVolume(room, entry.leaf->volume)) {
        ++updated_;
    }
}

void Broadphase::MoveAhead(btDbvtProxy& entry, const btDbvtVolume& box, const btVector3& moved) {
    btDbvtVolume room = box;
    room.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    room.SignedExpand(moved * kStepsAhead);
    m_sets[DYNAMIC_SET].update(entry.leaf, room);
    m_needcleanup = true;
    if (!m_deferedcollide) {
        PairWith pair(*m_paircache, entry);
        for (btDbvt& tree : m_sets) {
            tree.collideTV(tree.m_root, entry.leaf->volume, pair);
        }
        m_newpairs += pair.found;
    }
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    std::erase(repairs_, proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // The boxes are where the step put them now.
    for (btBroadphaseProxy* proxy : repairs_) {
        auto& entry = *static_cast<btDbvtProxy*>(proxy);
        PairWith pair(*m_paircache, entry);
        for (btDbvt& tree : m_sets) {
            tree.collideTV(tree.m_root, entry.leaf->volume, pair);
        }
    }
    repairs_.clear();
    m_deferedcollide = 2 * updated_ > m_sets[0].m_leaves;
    updated_ = 0;
}

void Broadphase::Repair(btBroadphaseProxy* proxy) {
    if (std::find(repairs_.begin(), repairs_.end(), proxy) == repairs_.end()) {
        repairs_.push_back(proxy);
    }
}

Dispatcher::Dispatcher(btCollisionConfiguration& configuration, WorldState& state)
    : btCollisionDispatcher(&configuration), state_(state) {
    setNearCallback(&Dispatcher::NearCallback);
    boxRound_.m_swapped = true;
    for (const int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
        registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &roundBox_);
        registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &boxRound_);
    }
}

void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool boxesMeet =
        TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                             pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax);
    if (IsTrigger(a) || IsTrigger(b)) {
        // Each box is grown by Bullet's contact threshold, more than the gap a trigger overlap
        // counts from: shapes whose boxes do not meet are not close enough to overlap.
        if (boxesMeet) {
            static_cast<Dispatcher&>(dispatcher).state_.MeasureTriggerPair(a, b);
        }
        return;
    }
    auto& self = static_cast<Dispatcher&>(dispatcher);
    if (!boxesMeet) {
        // The broadphase keeps a pair for a while after its boxes part (it looks for those a few
        // at a time). Boxes grown by 2 cm that do not meet hold shapes too far apart for the
        // contacts Bullet keeps (but between two bodies of some metres across): their contacts
        // go, and the contact algorithm is spared.
        if (pair.m_algorithm != nullptr) {
            self.manifolds_.resize(0);
            pair.m_algorithm->getAllContactManifolds(self.manifolds_);
            for (int i = 0; i < self.manifolds_.size(); ++i) {
                self.manifolds_[i]->clearManifold();
            }
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void TouchingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject& object = *objects[i];
        if (!object.isStaticOrKinematicObject()) {
            object.setIslandTag(index++);
        }
        object.setCompanionId(-1);
        object.setHitFraction(1.0f);
    }
    initUnionFind(index);
    // Contact points appear a little before bodies touch, so a body about to land on a sleeping
    // heap joins (and wakes) it in the step it arrives.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        if (manifold.getNumContacts() > 0 && a.mergesSimulationIslands() &&
            b.mergesSimulationIslands()) {
            getUnionFind().unite(a.getIslandTag(), b.getIslandTag());
        }
    }
}

// Hands the awake islands to the solver, several small ones at a time as Bullet does. The joints
// are sorted by island, so each island's joints are found by a binary search.
class DynamicsWorld::IslandSolver final : public btSimulationIslandManager::IslandCallback {
public:
    explicit IslandSolver(DynamicsWorld& world) : world_(world) {}

    void Begin(btContactSolverInfo& info) { info_ = &info; }

    void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                       int manifoldCount, int islandId) override {
        const btAlignedObjectArray<btTypedConstraint*>& joints = world_.m_sortedConstraints;
        btTypedConstraint* const* begin = joints.size() > 0 ? &joints[0] : nullptr;
        btTypedConstraint* const* end = begin + joints.size();
        const auto [first, last] = std::equal_range(begin, end, islandId, IslandOrder{});
        bodies_.insert(bodies_.end(), bodies, bodies + bodyCount);
        manifolds_.insert(manifolds_.end(), manifolds, manifolds + manifoldCount);
        joints_.insert(joints_.end(), first, last);
        if (static_cast<int>(manifolds_.size() + joints_.size()) >
            info_->m_minimumSolverBatchSize) {
            Flush();
        }
    }

    // Solves what is waiting.
    void Flush() {
        if (!bodies_.empty()) {
            Solve(bodies_.data(), static_cast<int>(bodies_.size()), manifolds_.data(),
                  static_cast<int>(manifolds_.size()), joints_.data(),
                  static_cast<int>(joints_.size()));
        }
        bodies_.clear();
        manifolds_.clear();
        joints_.clear();
    }

private:
    void Solve(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
               int manifoldCount, btTypedConstraint* const* joints, int jointCount) {
        world_.m_constraintSolver->solveGroup(bodies, bodyCount, manifolds, manifoldCount,
                                              const_cast<btTypedConstraint**>(joints), jointCount,
                                              *info_, world_.m_debugDrawer, world_.getDispatcher());
    }

    DynamicsWorld& world_;
    btContactSolverInfo* info_ = nullptr;
    std::vector<btCollisionObject*> bodies_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<btTypedConstraint*> joints_;
};

DynamicsWorld::DynamicsWorld(Dispatcher& dispatcher, btBroadphaseInterface& broadphase,
                             btConstraintSolver& solver, btCollisionConfiguration& configuration)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration),
      islands_(std::make_unique<IslandSolver>(*this)) {
    // The base made its own island manager; it frees whichever it holds the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(TouchingIslands), 16)) TouchingIslands();
}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::createPredictiveContacts(btScalar) {
    releasePredictiveContacts();
}

void DynamicsWorld::predictUnconstraintMotion(btScalar seconds) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isStaticOrKinematicObject() && body.isActive()) {
            body.applyDamping(seconds);
            body.predictIntegratedTransform(seconds, body.getInterpolationWorldTransform());
        }
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    m_sortedConstraints.copyFromArray(m_constraints);
    if (m_sortedConstraints.size() > 0) {
        std::sort(&m_sortedConstraints[0], &m_sortedConstraints[0] + m_sortedConstraints.size(),
                  IslandOrder{});
    }
    islands_->Begin(info);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, islands_.get());
    islands_->Flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace engine::physics_detail
