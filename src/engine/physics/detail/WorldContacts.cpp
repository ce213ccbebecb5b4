// Contact tracking: which collider pairs touch after each step, and the trigger and collision
// callbacks raised when that changes.
#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {
namespace {

// A collider without a body yields an empty ref, so the event's body side resolves to null and
// Tell then looks only at the collider's own object.
Ref<Rigidbody> BodyRefOf(const ColliderRecord& record) {
    return record.body != nullptr ? Ref<Rigidbody>(record.body->rigidbody) : Ref<Rigidbody>();
}

// Packs two component counts into one number: the collider's object in the low 16 bits, the body's
// object above them. With 3 components on the first and 2 on the second the result is 3 + 2 *
// 65536 = 131075, so adding one to either object changes the value that Listens compares.
std::size_t ComponentCount(const ColliderRecord& record) {
    std::size_t count = record.collider->gameObject().components().size();
    if (record.body != nullptr) {
        count += record.body->rigidbody->gameObject().components().size() << 16;
    }
    return count;
}

bool HoldsListener(const GameObject& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& c) { return dynamic_cast<PhysicsListener*>(c.get()); });
}

// Answers from the record's cached flag and scans the components again only when ComponentCount
// differs from the count at the last scan. The scan does a dynamic_cast per component, while this
// is asked for both sides of a pair whenever an event might be queued. A listener on either the
// collider's object or its body's object is enough.
bool Listens(ColliderRecord& record) {
    const std::size_t count = ComponentCount(record);
    if (count != record.listenerCheckedCount) {
        record.listenerCheckedCount = count;
        record.hasListener =
            HoldsListener(record.collider->gameObject()) ||
            (record.body != nullptr && HoldsListener(record.body->rigidbody->gameObject()));
    }
    return record.hasListener;
}

const char* NameOf(ContactEvent::Kind kind) {
    switch (kind) {
        case ContactEvent::Kind::TriggerEnter:
            return "OnTriggerEnter";
        case ContactEvent::Kind::TriggerStay:
            return "OnTriggerStay";
        case ContactEvent::Kind::TriggerExit:
            return "OnTriggerExit";
        case ContactEvent::Kind::CollisionEnter:
            return "OnCollisionEnter";
        case ContactEvent::Kind::CollisionExit:
            return "OnCollisionExit";
    }
    return "";
}

// Trigger kinds pass on only `other`; collision kinds pass on only `collision`, which must already
// be turned to the listener's side by CollisionFor.
void Call(PhysicsListener& listener, ContactEvent::Kind kind, Collider& other,
          const Collision& collision) {
    switch (kind) {
        case ContactEvent::Kind::TriggerEnter:
            listener.OnTriggerEnter(other);
            break;
        case ContactEvent::Kind::TriggerStay:
            listener.OnTriggerStay(other);
            break;
        case ContactEvent::Kind::TriggerExit:
            listener.OnTriggerExit(other);
            break;
        case ContactEvent::Kind::CollisionEnter:
            listener.OnCollisionEnter(collision);
            break;
        case ContactEvent::Kind::CollisionExit:
            listener.OnCollisionExit(collision);
            break;
    }
}

// Tells the listeners on `self`'s object, and on its body's object, about `other`.
void Tell(const Ref<Collider>& self, const Ref<Rigidbody>& selfBody, const Ref<Collider>& other,
          ContactEvent::Kind kind, const Collision& collision) {
    // Events hold refs rather than record pointers, and a callback that ran earlier in the queue
    // may have destroyed this collider; then there is nobody left to tell.
    Collider* own = self.Get();
    if (own == nullptr) {
        return;
    }
    GameObject* objects[2] = {&own->gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, otherwise a listener
    // sitting beside both would be called twice for one event.
    if (Rigidbody* body = selfBody.Get(); body != nullptr && &body->gameObject() != objects[0]) {
        objects[1] = &body->gameObject();
    }
    for (GameObject* object : objects) {
        if (object == nullptr || object->IsDestroying() || !object->activeInHierarchy()) {
            continue;
        }
        // Callbacks may add components; the list is read afresh at every turn.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            auto* listener = dynamic_cast<PhysicsListener*>(component);
            if (listener == nullptr || !component->isActiveAndEnabled()) {
                continue;
            }
            // Resolved again for each listener, because the callback just made may have destroyed
            // the other collider. Once it is gone the remaining listeners are not called.
            Collider* partner = other.Get();
            if (partner == nullptr) {
                return;
            }
            // Each call has its own try, so one throwing listener does not keep the rest from
            // being told. It also keeps the exception from leaving Dispatch with `dispatching`
            // still set, which would make later calls return at once.
            try {
                Call(*listener, kind, *partner, collision);
            } catch (const std::exception& error) {
                Log::Error("exception in {}.{} on '{}': {}", component->type().name(), NameOf(kind),
                           object->name(), error.what());
            } catch (...) {
                Log::Error("unknown exception in {}.{} on '{}'", component->type().name(),
                           NameOf(kind), object->name());
            }
        }
    }
}

// Events are stored as seen from a; for b the velocity and normals are negated and the colliders
// swapped. If a falls at (0, -5, 0) onto a still b, a's listeners get (0, -5, 0) and b's get (0,
// 5, 0). The normal thus points towards the receiver's own collider on both sides.
Collision CollisionFor(const ContactEvent& event, bool asA) {
    Collision collision;
    collision.collider = asA ? event.b : event.a;
    collision.rigidbody = asA ? event.bodyB : event.bodyA;
    collision.relativeVelocity = asA ? event.relativeVelocity : -event.relativeVelocity;
    collision.contacts = event.contacts;
    if (!asA) {
        for (ContactPoint& contact : collision.contacts) {
            contact.normal = -contact.normal;
            std::swap(contact.thisCollider, contact.otherCollider);
        }
    }
    return collision;
}

ContactEvent EventFor(ContactEvent::Kind kind, const ColliderRecord& a, const ColliderRecord& b) {
    ContactEvent event;
    event.kind = kind;
    event.a = Ref<Collider>(a.collider);
    event.b = Ref<Collider>(b.collider);
    event.bodyA = BodyRefOf(a);
    event.bodyB = BodyRefOf(b);
    return event;
}

}  // namespace

// True when the collider's own object, or failing that its body's, is inactive in Bullet. A record
// refiltered for the current step does not count as resting, so its old contacts must be seen
// again to survive. With no object at all the answer is false.
bool WorldState::Resting(const ColliderRecord& record) const {
    const btCollisionObject* object = record.object ? record.object.get()
                                      : record.body ? record.body->body.get()
                                                    : nullptr;
    return object != nullptr && !object->isActive() && record.refilteredForStep != stepCount;
}

// The user index says which record type the user pointer holds, so it has to be checked before the
// cast. For a compound body the child index selects the part, which needs `parts` in the same
// order as the compound's children: index 2 gives parts[2], while -1 or an index past the end
// falls back to the first part.
ColliderRecord* WorldState::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (object == nullptr) {
        return nullptr;
    }
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<ColliderRecord*>(object->getUserPointer());
    }
    if (object->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (body->parts.empty()) {
            return nullptr;
        }
        if (body->compound != nullptr && childIndex >= 0 &&
            childIndex < static_cast<int>(body->parts.size())) {
            return body->parts[static_cast<std::size_t>(childIndex)];
        }
        return body->parts.front();
    }
    return nullptr;
}

// Runs in passes whose order sets the order of callbacks: stamp or begin every pair touched in
// this step, then queue exits, enters and stays. A pair whose stamp is not the current step has
// parted, unless both sides rest. Events are only queued here; Dispatch delivers them.
void WorldState::TrackContacts() {
    std::vector<EnteredContact>& entered = enteredScratch;
    std::vector<std::uint32_t>& staying = stayingScratch;
    entered.clear();
    staying.clear();
    // Safe to call repeatedly for one pair: the first call begins it and records the manifold,
    // later ones find the slot and just renew the stamp. The key goes into both colliders' lists
    // so that CloseContactsOf can find the pair from either side.
    const auto touch = [&](ColliderRecord* a, ColliderRecord* b, const btPersistentManifold* m) {
        const std::uint64_t key = PairKey(a->id, b->id);
        const std::uint32_t slot = contacts.Find(key);
        if (slot != kNoPair) {
            contacts[slot].seenAtStep = stepCount;
            return;
        }
        entered.push_back({contacts.Begin(key, *a, *b, a->trigger || b->trigger, stepCount), m});
        a->pairs.push_back(key);
        b->pairs.push_back(key);
    };
    // Trigger pairs have no manifold, as the near callback keeps them from the contact algorithms.
    // The enter pass reads the manifold only for pairs not marked as trigger.
    for (const auto& [a, b] : touchingTriggers) {
        touch(a, b, nullptr);
    }
    touchingTriggers.clear();
    // Solid contacts count from the moment Bullet tracks a point (a couple of centimetres early),
    // since it starts slowing the bodies down then; that is also when the bodies' approach speed
    // is still there to report.
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // A manifold can outlive its points, for example after the near callback clears it because
        // the boxes parted. Skipping it leaves the pair unstamped, which leads to its exit below.
        if (points == 0) {
            continue;
        }
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        if (!first->isActive() && !second->isActive()) {
            continue;  // Bullet left it as it was: the pair is kept below
        }
        if (!first->getCollisionShape()->isCompound() &&
            !second->getCollisionShape()->isCompound()) {
            // One collider on each side: one pair, touching if any point is.
            ColliderRecord* a = ColliderAt(first, -1);
            ColliderRecord* b = ColliderAt(second, -1);
            if (a != nullptr && b != nullptr && a != b) {
                touch(a, b, manifold);
            }
            continue;
        }
        // Points of one manifold may belong to different parts of a compound, so each is resolved
        // by itself. Four points, two on part 0 and two on part 1, against one floor collider make
        // two pairs.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* a = ColliderAt(first, point.m_index0);
            ColliderRecord* b = ColliderAt(second, point.m_index1);
            if (a != nullptr && b != nullptr && a != b) {
                touch(a, b, manifold);
            }
        }
    }

    // Exits first, in the order the contacts began; stays are gathered on the way.
    for (std::uint32_t slot = contacts.first(); slot != kNoPair;) {
        ContactPair& pair = contacts[slot];
        // Read before the pair can be ended, since End gives up the slot that holds the link.
        const std::uint32_t next = pair.next;
        if (pair.seenAtStep != stepCount && Resting(*pair.a) && Resting(*pair.b)) {
            pair.seenAtStep = stepCount;  // two resting objects touch as they did
        }
        if (pair.seenAtStep == stepCount) {
            // A pair begun in this step gets its enter now and its first stay in the next step at
            // the earliest.
            if (pair.trigger && pair.enteredAtStep != stepCount) {
                staying.push_back(slot);
            }
        } else {
            // The event must be built before End, while the pair still leads to both records. The
            // pair is ended below whether or not anyone listens.
            if (Listens(*pair.a) || Listens(*pair.b)) {
                queued.push_back(EventFor(pair.trigger ? ContactEvent::Kind::TriggerExit
                                                       : ContactEvent::Kind::CollisionExit,
                                          *pair.a, *pair.b));
            }
            std::erase(pair.a->pairs, pair.key);
            std::erase(pair.b->pairs, pair.key);
            contacts.End(slot);
        }
        slot = next;
    }

    for (const EnteredContact& entry : entered) {
        const ContactPair& pair = contacts[entry.slot];
        if (!Listens(*pair.a) && !Listens(*pair.b)) {
            continue;
        }
        if (pair.trigger) {
            queued.push_back(EventFor(ContactEvent::Kind::TriggerEnter, *pair.a, *pair.b));
            continue;
        }
        ContactEvent event = EventFor(ContactEvent::Kind::CollisionEnter, *pair.a, *pair.b);
        // The velocities from before the step are used because the solver has already changed the
        // current ones by now. A collider without a body counts as standing still.
        const Vector3 velocityA = pair.a->body ? pair.a->body->velocityBeforeStep : Vector3(0.0f);
        const Vector3 velocityB = pair.b->body ? pair.b->body->velocityBeforeStep : Vector3(0.0f);
        event.relativeVelocity = velocityA - velocityB;
        const btPersistentManifold& manifold = *entry.manifold;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            ColliderRecord* first = ColliderAt(manifold.getBody0(), point.m_index0);
            ColliderRecord* second = ColliderAt(manifold.getBody1(), point.m_index1);
            // A compound's manifold also carries points of other part pairs; only those of this
            // pair are kept, whichever way round the manifold holds its bodies.
            if (!((first == pair.a && second == pair.b) || (first == pair.b && second == pair.a))) {
                continue;
            }
            // Bullet's normal points from the second body towards the first.
            const Vector3 towardsFirst = ToVector(point.m_normalWorldOnB);
            ContactPoint contact;
            // The midpoint between the two surface points: heights of 0.00 and 0.02 give 0.01.
            contact.point =
                (ToVector(point.getPositionWorldOnA()) + ToVector(point.getPositionWorldOnB())) *
                0.5f;
            // Turned to point towards a, the side from which the event is stored; CollisionFor
            // flips it for b.
            contact.normal = first == pair.a ? towardsFirst : -towardsFirst;
            // Positive while there is still a gap, negative once the shapes overlap.
            contact.separation = point.getDistance();
            contact.thisCollider = event.a;
            contact.otherCollider = event.b;
            event.contacts.push_back(contact);
        }
        queued.push_back(std::move(event));
    }

    // These slots are still valid, as the exit pass ended only pairs that it did not put in this
    // list.
    for (const std::uint32_t slot : staying) {
        const ContactPair& pair = contacts[slot];
        if (Listens(*pair.a) || Listens(*pair.b)) {
            queued.push_back(EventFor(ContactEvent::Kind::TriggerStay, *pair.a, *pair.b));
        }
    }
}

// Ends every pair of a collider outside the normal step pass, telling only the partners. The
// record's keys are taken out first, so the loop has to clean up only the partner's list. While
// the world is closing the pairs are still ended, but no events are queued.
void WorldState::CloseContactsOf(ColliderRecord& record) {
    WakePartnersOf(record);  // what rested on it falls
    const std::vector<std::uint64_t> keys = std::move(record.pairs);
    record.pairs.clear();
    for (const std::uint64_t key : keys) {
        const std::uint32_t slot = contacts.Find(key);
        if (slot == kNoPair) {
            continue;
        }
        const ContactPair& pair = contacts[slot];
        ColliderRecord& other = pair.a == &record ? *pair.b : *pair.a;
        std::erase(other.pairs, key);
        if (!closing && Listens(other)) {
            ContactEvent event = EventFor(
                pair.trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit,
                record, other);
            event.tellA = false;  // the departing side hears nothing
            queued.push_back(std::move(event));
        }
        contacts.End(slot);
    }
    // Delivered only after all pairs are ended, so callbacks find the contact lists consistent. If
    // this was itself reached from a callback, the call returns at once and the outer Dispatch
    // loop delivers the new events.
    Dispatch();
}

void WorldState::Dispatch() {
    // Keeps delivery from nesting: an event raised inside a callback waits its turn behind those
    // already queued.
    if (dispatching || closing) {
        return;
    }
    dispatching = true;
    // The size is read at each turn, so events appended by callbacks are delivered in this same
    // loop.
    for (std::size_t i = 0; i < queued.size(); ++i) {
        // Moved out of the queue rather than referenced, because a callback that queues another
        // event can make the vector reallocate.
        const ContactEvent event = std::move(queued[i]);
        if (event.tellA) {
            Tell(event.a, event.bodyA, event.b, event.kind, CollisionFor(event, true));
        }
        if (event.tellB) {
            Tell(event.b, event.bodyB, event.a, event.kind, CollisionFor(event, false));
        }
    }
    queued.clear();
    dispatching = false;
}

}  // namespace engine::physics_detail
