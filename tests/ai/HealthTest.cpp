// Hit points in a running scene: damage, healing and their refusals, the three ways to die, the
// kill helpers, and the bar that shows the points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/Health.h"
#include "ai/HealthBar.h"
#include "ai/HealthSugar.h"
#include "core/GameError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/GameWorld.h"
#include "game/crowd/CrowdContent.h"
#include "game/crowd/RagdollOperations.h"

namespace Velk::Testing {
namespace {

using Gameplay::Health;
using Utilities::HealthSugar;

// A target with hit points and a visible body, a spark effect for its hits and a marker that
// its immediate death leaves behind, a ragdoll stickman, and a bar over the target.
constexpr const char* kScene = R"({"objects": [
  {"name": "Attacker", "id": 1, "position": [0, 1, 3]},
  {"name": "Target", "id": 2, "components": [
     {"type": "MeshFilter", "fields": {"primitive": {"shape": "Box", "size": [1, 1, 1]}}},
     {"type": "MeshRenderer"},
     {"type": "Health", "id": 3, "fields": {"_maxPoints": 100, "_hitEffect": {"ref": 10},
                                          "_deathEffect": {"ref": 11}}}]},
  {"name": "Spark", "id": 10, "active": false},
  {"name": "Unjointed", "position": [0, 0, -3],
   "components": [{"type": "Health", "fields": {"_maxPoints": 10, "_isRagdollDeath": true}}]},
  {"name": "Remains", "id": 11, "active": false},
  {"name": "Figure", "children": [{"template": "Stickman", "id": 20}]},
  {"name": "Bystander", "position": [-3, 0, 0], "children": [{"template": "Stickman"}]},
  {"template": "Stickman", "name": "Ragdoll", "position": [3, 0, 0]},
  {"template": "Stickman", "name": "RagdollAndGrey", "position": [5, 0, 0],
   "overrides": [{"component": "Health", "fields": {"_isGrayOnDie": true}}]},
  {"template": "Stickman", "name": "Grey", "position": [7, 0, 0],
   "overrides": [{"component": "Health", "fields": {"_isRagdollDeath": false, "_isGrayOnDie": true}}]},
  {"template": "Stickman", "name": "Plain", "position": [9, 0, 0],
   "overrides": [{"component": "Health", "fields": {"_isRagdollDeath": false}}]},
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "Bar", "components": [
        {"type": "RectTransform"},
        {"type": "Slider"},
        {"type": "HealthBar", "fields": {
           "targetHealth": {"ref": 3}, "fill": {"ref": 30},
           "gradient": {"colorKeys": [[0, "#FF0000"], [1, "#00FF00"]], "alphaKeys": [[0, 1]]}}}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
                                                     {"type": "Image", "id": 30}]}]}]}
]})";

// Fixture shared by all the suites below. Googletest builds a new one for each test, so every test
// starts from a freshly loaded scene with an empty event list.
class HealthTest : public ::testing::Test {
protected:
    HealthTest() {
        world_.LoadText(kScene);
        // The first step comes before the subscriptions, so whatever happens while the scene
        // starts up does not reach events_.
        world_.Step();
        health_ = world_.Object("Target").GetComponent<Health>();
        // The three handlers write into one list, which lets tests check the order across
        // different events and not just their number.
        health_->PointsChanged.Subscribe(this, [this] { events_.push_back("PointsChanged"); });
        health_->Damaged.Subscribe(this, [this] { events_.push_back("Damaged"); });
        health_->Died.Subscribe(this, [this] { events_.push_back("Died"); });
    }
    engine::Ref<engine::GameObject> Attacker() { return world_.Object("Attacker"); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), name));
    }
    // Copies spawned of an effect object.
    int Copies(std::string_view name) {
        // The name is compared whole: "Spark" matches only "Spark(Clone)", so the inactive
        // original in the scene is not counted.
        const std::string copy = std::string(name) + "(Clone)";
        int copies = 0;
        for (const auto& object : world_.scene().allObjects()) {
            // Adds 1 or 0 per object; copies already on their way out are left out.
            copies += object->name() == copy && !object->IsDestroying();
        }
        return copies;
    }

    GameWorld world_{CrowdContent()};
    // Points into the scene and does not own the component. It must not be used once a step has
    // removed the target; tests that go that far hold a Ref instead.
    Health* health_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(HealthTest, StartsFullAndTakesDamageUntilItDiesOnce) {
    EXPECT_EQ(health_->CurrentPoints(), 100.0f);
    EXPECT_EQ(health_->MaxPoints(), 100.0f);
    health_->ApplyDamage(Attacker(), 30.0f);
    EXPECT_EQ(health_->CurrentPoints(), 70.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"PointsChanged", "Damaged"}));
    EXPECT_EQ(health_->LastAttacker(), &world_.Object("Attacker"));
    EXPECT_EQ(Copies("Spark"), 1) << "a hit shows the hit effect";

    health_->ApplyDamage(Attacker(), 80.0f);
    // Points are not cut off at zero: 70 - 80 leaves -10.
    EXPECT_EQ(health_->CurrentPoints(), -10.0f);
    // The list still holds the first hit's two entries. The fatal hit adds PointsChanged and Died,
    // but no Damaged.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"PointsChanged", "Damaged", "PointsChanged", "Died"}));
    EXPECT_EQ(Copies("Remains"), 1) << "an immediate death shows the death effect";
    EXPECT_TRUE(health_->gameObject().IsDestroying());
    // No step has run since the death, so the object is only marked for destruction and health_
    // can still be called.
    health_->ApplyDamage(Attacker(), 5.0f);
    EXPECT_EQ(events_.size(), 4u) << "the dead take no damage";
    EXPECT_EQ(Copies("Remains"), 1) << "death runs once";
}

// Damage is dealt first from the full 100 points, then the heal is applied; expected is what
// should remain after both.
struct HealCase {
    float damage;
    float heal;
    float expected;
};

class HealthHealTest : public HealthTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealthHealTest, HealsUpToTheMaximum) {
    health_->ApplyDamage(Attacker(), GetParam().damage);
    // Drops the events of the preparing hit, so that the list below holds only what Heal raised.
    events_.clear();
    health_->Heal(GetParam().heal);
    EXPECT_EQ(health_->CurrentPoints(), GetParam().expected);
    EXPECT_EQ(events_, std::vector<std::string>{"PointsChanged"});
}

INSTANTIATE_TEST_SUITE_P(Heals, HealthHealTest,
                         ::testing::Values(HealCase{30.0f, 20.0f, 90.0f},
                                           HealCase{30.0f, 50.0f, 100.0f},
                                           HealCase{1.0f, 0.5f, 99.5f}));

// One call that must be refused. The lambdas below capture nothing, so they convert to the plain
// function pointer, and name becomes the suffix of the test's name.
struct RefusalCase {
    const char* name;
    void (*call)(Health&, engine::Ref<engine::GameObject>);
    const char* message;
};

class HealthRefusalTest : public HealthTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HealthRefusalTest, RefusesWhatIsNotPositiveAndChangesNothing) {
    try {
        GetParam().call(*health_, Attacker());
        // Reached only when the call did not throw. The failure is recorded inside the try block,
        // and the checks after it still run.
        ADD_FAILURE() << "accepted";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // A refusal has to come before any change: neither the points nor the maximum may move, and no
    // event may be raised.
    EXPECT_EQ(health_->CurrentPoints(), 100.0f);
    EXPECT_EQ(health_->MaxPoints(), 100.0f);
    EXPECT_TRUE(events_.empty());
}

// The messages are compared in full, so rewording one in Health means changing it here. The
// negative maximum asks for a refill as well, so a check made too late would also show in the
// current points.
INSTANTIATE_TEST_SUITE_P(
    Refusals, HealthRefusalTest,
    ::testing::Values(RefusalCase{"ZeroDamage", [](Health& h, auto a) { h.ApplyDamage(a, 0.0f); },
                                  "Damage points should be positive!"},
                      RefusalCase{"NegativeDamage",
                                  [](Health& h, auto a) { h.ApplyDamage(a, -5.0f); },
                                  "Damage points should be positive!"},
                      RefusalCase{"ZeroHeal", [](Health& h, auto) { h.Heal(0.0f); },
                                  "Heal points should be positive!"},
                      RefusalCase{"NegativeMaximum",
                                  [](Health& h, auto) { h.SetMaxPoints(-1.0f, true); },
                                  "Max points should be positive!"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(HealthTest, ANewMaximumRefillsOnlyWhenAsked) {
    health_->SetMaxPoints(150.0f);
    EXPECT_EQ(health_->MaxPoints(), 150.0f);
    EXPECT_EQ(health_->CurrentPoints(), 100.0f);
    // Raising the maximum alone leaves the points at 100 and is silent; only the refill to 200
    // below raises PointsChanged.
    EXPECT_TRUE(events_.empty());
    health_->SetMaxPoints(200.0f, true);
    EXPECT_EQ(health_->CurrentPoints(), 200.0f);
    EXPECT_EQ(events_, std::vector<std::string>{"PointsChanged"});
}

// Stickmen whose health dies in each combination of styles.
struct DeathCase {
    const char* name;  // the stickman of the scene
    enum class Style { Ragdoll, Grey, Immediate } style;
};

class HealthDeathTest : public HealthTest, public ::testing::WithParamInterface<DeathCase> {};

// The ragdoll style comes before the grey one: RagdollAndGrey has both flags set and is expected
// to fall and keep its colour. With neither style the object goes at once.
TEST_P(HealthDeathTest, DiesInTheFirstStyleThatApplies) {
    engine::GameObject& victim = world_.Object(GetParam().name);
    // Serves as the liveness check: it turns false once the object is gone, when the plain
    // reference victim may no longer be used.
    const engine::Ref<engine::GameObject> alive(victim);
    Health& health = *victim.GetComponent<Health>();
    const auto* ragdoll = victim.GetComponentInChildren<RagdollOperations>();
    auto& head = *victim.transform()
                      .Find("Hips/Torso/Head/HeadMesh")
                      ->gameObject()
                      .GetComponent<engine::MeshRenderer>();
    // Taken as a copy before the damage, so the ragdoll case can show that the head was not
    // recoloured.
    const engine::Color before = head.drawnMaterial().GetColor("_Color");
    health.ApplyDamage(Attacker(), 100.0f);
    switch (GetParam().style) {
        case DeathCase::Style::Ragdoll:
            world_.StepSeconds(0.2f);
            for (const auto& body : ragdoll->rbs()) {
                EXPECT_FALSE(body->isKinematic()) << body->name();
            }
            // With the 0.2 s above this makes 4.2 s, well past the 3 s by which the grey corpse
            // below has vanished.
            world_.StepSeconds(4.0f);
            EXPECT_TRUE(alive) << "a ragdoll stays in the scene";
            EXPECT_EQ(head.drawnMaterial().GetColor("_Color"), before);
            break;
        case DeathCase::Style::Grey: {
            // The waits add up: the colour is checked at 0.7 s, the corpse must still exist at 2.4
            // s and must be gone at 3.0 s. Changing the death's timing in Health means adjusting
            // these steps together.
            world_.StepSeconds(0.7f);
            const engine::Color grey = head.drawnMaterial().GetColor("_Color");
            EXPECT_NEAR(grey.r, 0.35f, 1e-3f);
            EXPECT_NEAR(grey.b, 0.38f, 1e-3f);
            // Bodies that are still kinematic show that the ragdoll was not switched on. This has
            // to be checked before the corpse disappears, because ragdoll is a plain pointer into
            // it.
            for (const auto& body : ragdoll->rbs()) {
                EXPECT_TRUE(body->isKinematic()) << body->name() << " fell as a ragdoll";
            }
            world_.StepSeconds(1.7f);
            EXPECT_TRUE(alive) << "the corpse lies for its lifetime";
            world_.StepSeconds(0.6f);
            EXPECT_FALSE(alive) << "the corpse shrinks away";
            break;
        }
        case DeathCase::Style::Immediate:
            // The mark is set within ApplyDamage itself, before any step; the object leaves the
            // scene during the next one.
            EXPECT_TRUE(victim.IsDestroying());
            world_.Step();
            EXPECT_FALSE(alive);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, HealthDeathTest,
                         ::testing::Values(DeathCase{"Ragdoll", DeathCase::Style::Ragdoll},
                                           DeathCase{"RagdollAndGrey", DeathCase::Style::Ragdoll},
                                           DeathCase{"Grey", DeathCase::Style::Grey},
                                           DeathCase{"Plain", DeathCase::Style::Immediate}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                             // The name serves twice, as the object to look up in the scene and as
                             // the test suffix, so it may contain only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

TEST_F(HealthTest, ARagdollDeathWithoutARagdollIsReportedAndDiesAtOnce) {
    engine::GameObject& unjointed = world_.Object("Unjointed");
    // Must exist before the damage is dealt, since the error is logged during that call.
    engine::LogCapture log;
    // The object has exactly 10 points, so this hit brings it to zero, which already counts as
    // death.
    unjointed.GetComponent<Health>()->ApplyDamage(Attacker(), 10.0f);
    EXPECT_TRUE(
        log.ContainsError("Health on 'Unjointed' dies as a ragdoll but has no RagdollOperations"));
    EXPECT_TRUE(unjointed.IsDestroying());
}

TEST_F(HealthTest, KillSelfWithoutHealthDestroysAfterTheDelay) {
    const engine::Ref<engine::GameObject> floor(world_.Object("Floor"));
    HealthSugar::KillSelf(*floor, 0.5f);
    // Checks on both sides of the 0.5 s delay: still there at 0.4 s, gone at 0.6 s.
    world_.StepSeconds(0.4f);
    EXPECT_TRUE(floor);
    world_.StepSeconds(0.2f);
    EXPECT_FALSE(floor);
}

TEST_F(HealthTest, KillSelfDealsTheFullPointsAfterTheDelay) {
    // Moves the full points away from the scene's 100, so the kill is tested against a changed
    // maximum. The refill raises an event, which the next line clears.
    health_->SetMaxPoints(50.0f, true);
    events_.clear();
    // The target is destroyed before the last checks, so its survival is asked of this Ref and not
    // through health_.
    const engine::Ref<engine::GameObject> target(health_->gameObject());
    HealthSugar::KillSelf(*target, 0.3f);
    world_.StepSeconds(0.2f);
    EXPECT_TRUE(events_.empty());
    world_.StepSeconds(0.2f);
    // One PointsChanged followed by Died means a single fatal hit. Together with the death effect
    // below it shows that the kill went through Health and did not simply destroy the object.
    EXPECT_EQ(events_, (std::vector<std::string>{"PointsChanged", "Died"}));
    EXPECT_FALSE(target);
    EXPECT_EQ(Copies("Remains"), 1);
}

TEST_F(HealthTest, KillSearchesTheHierarchyOnlyWhenAsked) {
    // Down to the children ...
    engine::GameObject& figure = world_.Object("Figure");
    Health& inside = *figure.GetComponentInChildren<Health>();
    // The last argument turns the search on. Figure has no Health of its own, so the one on its
    // stickman child has to be found and credited to the attacker.
    HealthSugar::Kill(figure, Attacker(), 0.0f, true);
    world_.Step(2);
    EXPECT_FALSE(inside.IsAlive());
    EXPECT_EQ(inside.LastAttacker(), &world_.Object("Attacker"));
    EXPECT_FALSE(figure.IsDestroying()) << "its ragdoll death keeps it";
    // ... then up to the parents ...
    Health& above = *world_.Object("Ragdoll").GetComponent<Health>();
    // Starts from the Hips child, so the Health to be killed sits on an ancestor, the stickman's
    // root.
    HealthSugar::Kill(world_.Object("Ragdoll").transform().Find("Hips")->gameObject(), Attacker(),
                      0.0f, true);
    world_.Step(2);
    EXPECT_FALSE(above.IsAlive());
    // ... and without the search an object with no points of its own is destroyed.
    engine::GameObject& bystander = world_.Object("Bystander");
    const engine::Ref<engine::GameObject> gone(bystander);
    // The child stickman does have Health, but by default it is not searched for, so Bystander is
    // destroyed directly, without a delay.
    HealthSugar::Kill(bystander, Attacker());
    world_.Step();
    EXPECT_FALSE(gone);
}

TEST_F(HealthTest, TheBarFollowsThePointsAndTheirMaximum) {
    const engine::Slider& slider = *world_.Object("Bar").GetComponent<engine::Slider>();
    const engine::Image& fill = *world_.Object("Fill").GetComponent<engine::Image>();
    EXPECT_EQ(slider.maxValue(), 100.0f);
    EXPECT_EQ(slider.value(), 100.0f);
    // Full points sit at the gradient's end, key 1, which is pure green.
    EXPECT_EQ(fill.color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    health_->ApplyDamage(Attacker(), 30.0f);
    EXPECT_EQ(slider.value(), 70.0f);
    // 70 of 100 is 0.7 along the gradient from red to green, leaving 0.3 red and 0.7 green.
    EXPECT_NEAR(fill.color.r, 0.3f, 1e-4f);
    EXPECT_NEAR(fill.color.g, 0.7f, 1e-4f);
    // A maximum raised above the bar's old one shows the refilled points in full.
    health_->SetMaxPoints(200.0f, true);
    EXPECT_EQ(slider.maxValue(), 200.0f);
    EXPECT_EQ(slider.value(), 200.0f);
    engine::GameObject& bar = world_.Object("Bar");
    bar.SetActive(false);
    // The points drop from 200 to 150 here while the slider keeps its old value.
    health_->ApplyDamage(Attacker(), 50.0f);
    EXPECT_EQ(slider.value(), 200.0f) << "an inactive bar does not listen";
    bar.SetActive(true);
    health_->ApplyDamage(Attacker(), 50.0f);
    // 150 - 50 = 100: the bar listens again and shows the actual points, including the hit it
    // missed while inactive.
    EXPECT_EQ(slider.value(), 100.0f);
}

}  // namespace
}  // namespace Velk::Testing
