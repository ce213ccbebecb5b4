// The interface a component inherits, next to engine::Component, to hear about triggers and
// contacts of the colliders on its object (and, when its object holds a Rigidbody, of every
// collider of that body). Only active and enabled components are called; `other` is alive for
// the length of the call.
#pragma once

namespace engine {

class Collider;
struct Collision;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
