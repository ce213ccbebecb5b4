// A headless engine with a physics world attached, and helpers that build small scenes in code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace engine::testing {

// The layer the physics tests give their traps.
constexpr int kTrap = 8;

// Base fixture for the physics tests. GoogleTest builds a new one for each test, so every test
// starts with its own engine and an empty scene. The helpers return references to objects that the
// scene creates, so tests can go on adjusting them.
class PhysicsTestWorld : public ::testing::Test {
protected:
    // The physics types are registered first and the test's own types after them, all before the
    // empty scene is loaded.
    explicit PhysicsTestWorld(std::function<void(TypeRegistry&)> registerMore = {})
        : engine_(TestEngine::DefaultContentRoot(), [registerMore](TypeRegistry& types) {
              RegisterPhysicsTypes(types);
              // The default argument is an empty function, and calling one would throw.
              if (registerMore) {
                  registerMore(types);
              }
          }) {
        engine_.LoadText(R"({"objects": []})");
    }

    Scene& scene() { return engine_.scene(); }
    void Step(int frames = 1) { engine_.Step(frames); }

    GameObject& Spawn(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject& object = scene().CreateGameObject(name, parent);
        object.transform().SetPosition(position);
        return object;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = Spawn(name, position);
        // The object is placed before its collider is added, so the collider starts out where it
        // belongs.
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Sphere(const std::string& name, Vector3 position, float radius) {
        GameObject& object = Spawn(name, position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    // A floor whose top is at y = 0.
    BoxCollider& Floor() { return Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(40, 1, 40)); }
    // Puts the body on the collider's own object, so it can wrap a call to Box or Sphere.
    Rigidbody& Body(Collider& collider, float mass = 1.0f, bool gravity = true) {
        auto& body = collider.gameObject().AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(gravity);
        return body;
    }

    TestEngine engine_;
    // Must stay declared after the engine, because members are initialised in declaration order
    // and this one reads from it.
    PhysicsWorld& physics_ = engine_.physics();
};

}  // namespace engine::testing
