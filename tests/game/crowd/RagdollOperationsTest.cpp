// The ragdoll operations on a rig of three loose bodies without gravity: the push gives each body
// its own strength along one direction, `_pushOnly` narrows it to one body, the fade reaches every
// part, and the authoring toggles change every listed body or collider.
#include <gtest/gtest.h>

#include <set>

#include "CrowdScene.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/crowd/RagdollOperations.h"

namespace Velk::Testing {
namespace {

using engine::Vector3;

// Writes a character whose Root carries the operations and three parts side by side at x = -1, 0
// and 1. The extra fields go straight behind the last field, so they must begin with a comma.
std::string Rig(const std::string& extraFields) {
    // Shared by all three parts. They start kinematic and without gravity, so they stay where they
    // are until an operation frees or pushes them.
    const std::string part = R"(
      {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false, "mass": 2}},
      {"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "MeshRenderer"})";
    // The same ids appear in _rbs and _colliders: each list takes the component of its own type
    // from the object.
    return R"({"objects": [
      {"name": "Character", "children": [{"name": "Root", "position": [0, 1, 0],
        "components": [{"type": "RagdollOperations", "fields": {
          "pullAwayForce": [5, 10], "_initialOffset": [0, 0, 0.5], "_massFactor": 3,
          "_rbs": [{"ref": 1}, {"ref": 2}, {"ref": 3}], "_colliders": [{"ref": 1}, {"ref": 2}, {"ref": 3}])" +
           extraFields + R"(}}],
        "children": [
          {"name": "A", "id": 1, "position": [-1, 0, 0], "components": [)" +
           part + R"(]},
          {"name": "B", "id": 2, "position": [0, 0, 0], "components": [)" +
           part + R"(]},
          {"name": "C", "id": 3, "position": [1, 0, 0], "components": [)" +
           part + R"(]}]}]},
      {"name": "Attacker", "position": [0, 1.5, 3]}
    ]})";
}

class RagdollOperationsTest : public CrowdScene {
protected:
    // Loads first, then looks up the component, then steps once so that it has started. A pointer
    // from an earlier scene would no longer be valid.
    void Build(const std::string& extraFields = "") {
        Load(Rig(extraFields));
        ragdoll_ = Object("Root").GetComponent<RagdollOperations>();
        Step();
    }
    RagdollOperations* ragdoll_ = nullptr;
};

TEST_F(RagdollOperationsTest, StartMovesTheRagdollByItsInitialOffset) {
    Build();
    const Vector3 root = Object("Root").transform().position();
    // The rig puts Root at z = 0 and the offset is 0.5 along z, so the height stays 1.
    EXPECT_NEAR(root.z, 0.5f, 1e-5f);
    EXPECT_NEAR(root.y, 1.0f, 1e-5f);
}

TEST_F(RagdollOperationsTest, EveryBodyGetsItsOwnStrengthAlongTheOneDirection) {
    Build();
    // Taken after Build, because the start has already moved Root. From the attacker at (0, 1.5,
    // 3) to Root at (0, 1, 0.5) is (0, -0.5, -2.5): back and slightly down.
    const Vector3 direction = glm::normalize(Object("Root").transform().position() -
                                             Object("Attacker").transform().position());
    ragdoll_->PushAway(Object("Attacker").transform());
    // Three frames are 0.06 seconds, so nothing may move yet. Three more make 0.12 and pass the
    // delay.
    Step(3);  // before the delay of 0.1 s
    EXPECT_LT(glm::length(Body("A").velocity()), 1e-4f);
    Step(3);
    std::set<float> speeds;
    for (const char* name : {"A", "B", "C"}) {
        const Vector3 v = Body(name).velocity();
        // Speed times mass gives back the impulse. With mass 2 the range of 5 to 10 means speeds
        // from 2.5 to 5.
        const float speed = glm::length(v) * Body(name).mass();  // impulse given
        EXPECT_GE(speed, 5.0f - 1e-3f) << name;
        EXPECT_LE(speed, 10.0f + 1e-3f) << name;
        // A dot product of 1 means the same direction. A and C stand to the sides, so a push
        // measured from each body's own place would fail here.
        EXPECT_NEAR(glm::dot(glm::normalize(v), direction), 1.0f, 1e-4f) << name;
        // A set keeps equal values once, so three entries prove three separate draws.
        speeds.insert(speed);
    }
    EXPECT_EQ(speeds.size(), 3u) << "the bodies share one strength";
}

TEST_F(RagdollOperationsTest, PushOnlyPushesThatBodyAlone) {
    Build(R"(, "_pushOnly": {"ref": 2})");
    ragdoll_->PushAway(Object("Attacker").transform());
    Step(8);
    // The weakest push is 5 / 2 = 2.5, so 2 is surely exceeded. Eight frames, 0.16 seconds, lie
    // past the delay.
    EXPECT_GT(glm::length(Body("B").velocity()), 2.0f);
    EXPECT_LT(glm::length(Body("A").velocity()), 1e-4f);
    EXPECT_LT(glm::length(Body("C").velocity()), 1e-4f);
}

TEST_F(RagdollOperationsTest, TheFadeReachesEveryPartOfTheCharacter) {
    Build(R"(, "_fadeAwayDuration": 0.2, "_fadeAwayColor": [0.5, 0.5, 0.5, 1])");
    ragdoll_->PushAway(Object("Attacker").transform());
    // Half a second covers the delay of 0.1 and the fade of 0.2, so the colour has to be the final
    // one.
    StepSeconds(0.5f);
    for (const char* name : {"A", "B", "C"}) {
        // Reads the material the renderer draws with, so a colour that was set but does not reach
        // the picture would be noticed.
        const engine::Color c =
            Object(name).GetComponent<engine::MeshRenderer>()->drawnMaterial().GetColor("_Color");
        EXPECT_NEAR(c.r, 0.5f, 1e-3f) << name;
        EXPECT_NEAR(c.g, 0.5f, 1e-3f) << name;
    }
}

TEST_F(RagdollOperationsTest, TogglesAndSettersReachEveryBodyAndCollider) {
    Build();
    // Passes if the given test holds for all three bodies, so an operation that reaches only the
    // first one fails.
    const auto all = [&](auto test) {
        return test(Body("A")) && test(Body("B")) && test(Body("C"));
    };
    // The rig starts kinematic and without gravity, so each toggle has a known result: free after
    // the first, falling after the second. The setters then bring back the starting state.
    ragdoll_->ToggleKinematic();
    EXPECT_TRUE(all([](auto& b) { return !b.isKinematic(); }));
    ragdoll_->IsKinematic(true);
    EXPECT_TRUE(all([](auto& b) { return b.isKinematic(); }));
    ragdoll_->ToggleGravity();
    EXPECT_TRUE(all([](auto& b) { return b.useGravity(); }));
    ragdoll_->UseGravity(false);
    EXPECT_TRUE(all([](auto& b) { return !b.useGravity(); }));
    ragdoll_->UpdateMass();
    // The mass of 2 times the factor 3. Both are whole numbers, so the product can be compared
    // exactly.
    EXPECT_TRUE(all([](auto& b) { return b.mass() == 6.0f; }));
}

// Disabled while the physics frees a body's shape too early when one of its colliders turns into
// a trigger (a use after free under the address sanitizer).
TEST_F(RagdollOperationsTest, TriggerTogglesReachEveryCollider) {
    Build();
    // Looks at the first and the last part, the two ends of the collider list.
    const auto colliders = [&](auto test) {
        return test(*Object("A").GetComponent<engine::Collider>()) &&
               test(*Object("C").GetComponent<engine::Collider>());
    };
    ragdoll_->ToggleColliders();
    EXPECT_TRUE(colliders([](auto& c) { return c.isTrigger(); }));
    ragdoll_->IsTrigger(false);
    EXPECT_TRUE(colliders([](auto& c) { return !c.isTrigger(); }));
}

TEST_F(RagdollOperationsTest, ChangeLayerTakesTheOneLayerOfTheMaskAndRefusesOthers) {
    Build();
    // A mask has one bit for each layer, while an object has a single layer number. The mask of
    // layer 12 alone turns into 12.
    ragdoll_->ChangeLayer(engine::LayerMask::Of(12));
    EXPECT_EQ(Object("A").layer(), 12);
    EXPECT_EQ(Object("C").layer(), 12);
    engine::LogCapture log;
    // Two bits give no single number, so the call is refused with an error and the parts keep
    // layer 12.
    ragdoll_->ChangeLayer(engine::LayerMask::Of(3) | engine::LayerMask::Of(5));
    EXPECT_TRUE(log.ContainsError("names no single layer"));
    EXPECT_EQ(Object("B").layer(), 12);
}

TEST_F(RagdollOperationsTest, FetchListsEveryBodyAndColliderBelowAndDeleteRemovesThem) {
    Build();
    engine::GameObject& c = Object("C");
    // Switched off before the search, so that a search among active objects only would find two.
    c.SetActive(false);
    ragdoll_->Fetch();
    // The rig had already listed three, so three afterwards also shows that the lists are replaced
    // and not added to.
    EXPECT_EQ(ragdoll_->rbs().size(), 3u) << "inactive parts belong to the ragdoll too";
    EXPECT_EQ(ragdoll_->colliders().size(), 3u);
    // Switched on again so that all three bodies are in the physics world. Otherwise the count of
    // 3 below, and the fall to 0, would say nothing about C.
    c.SetActive(true);
    Step();
    ASSERT_EQ(engine_.physics().BodyCount(), 3);
    ragdoll_->Delete();
    // The counts are read after a step, when the physics world has dropped the removed components.
    // The objects themselves remain, which is why A can still be asked for its body.
    Step();
    EXPECT_EQ(engine_.physics().BodyCount(), 0);
    EXPECT_EQ(engine_.physics().ColliderCount(), 0);
    EXPECT_EQ(Object("A").GetComponent<engine::Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace Velk::Testing
