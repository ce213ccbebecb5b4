// Every level template of the gameplay settings, copied into a scene as the level selector copies
// it: each variant is a whole run (a track with its road, the crowd with its pool and run camera,
// gates of the four kinds wired to that variant's own crowd, traps, fire, free stickmen and the
// finish), and all variants wait inactive until one is chosen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/crowd/CrowdGate.h"
#include "core/GameplaySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneApi.h"
#include "engine/splines/Spline.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameWorld.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/RunnerFinish.h"

namespace {

// Instantiates each level of the gameplay settings into an empty scene and walks from the copy
// down to its variants, checking each one as a closed unit. References are compared with objects
// of the same variant or copy, which catches one still pointing at the template or at a sibling.
// The variants are inactive, so the searches through their children pass true to include inactive
// objects. Gate operations are gathered per level: its variants together need all four kinds,
// while a single variant may lack some.
constexpr const char* kEmptyScene = R"({"objects": []})";

// Counts box colliders, not objects: an object with two boxes counts twice, and one on the layer
// without a box is not counted.
int CountOnLayer(const engine::GameObject& root, const char* layer) {
    int count = 0;
    for (const engine::BoxCollider* box : root.GetComponentsInChildren<engine::BoxCollider>(true)) {
        count += box->gameObject().layer() == engine::LayerMask::NameToLayer(layer) ? 1 : 0;
    }
    return count;
}

// One world serves the whole test, so the copies of all levels pile up in the same scene. Checks
// therefore start from the copy or variant in hand and not from a search of the scene.
class LevelTemplateTest : public ::testing::Test {
protected:
    LevelTemplateTest() { world_.LoadText(kEmptyScene); }

    Velk::Testing::GameWorld world_;
};

TEST_F(LevelTemplateTest, EveryVariantIsAWholeRunWiredToItsOwnCrowd) {
    const auto& levels =
        world_.engine().content().LoadSettings<Velk::Core::GameplaySettings>().levels;
    // Asserted first because the loop would pass without checking anything on an empty list.
    ASSERT_GE(levels.size(), 3u);
    for (const auto& level : levels) {
        ASSERT_TRUE(level);
        engine::GameObject& copy = engine::Instantiate(*level);
        // Both traces add the level and variant names to any failure inside their scope, which
        // would otherwise not tell which copy was wrong.
        SCOPED_TRACE(copy.name());
        ASSERT_GE(copy.transform().childCount(), 2) << "variants to choose from";
        std::set<std::string> operations;
        for (engine::Transform* child : copy.transform().children()) {
            const engine::GameObject& variant = child->gameObject();
            SCOPED_TRACE(variant.name());
            EXPECT_FALSE(variant.activeSelf()) << "variants wait for the level selector";

            const auto movements = variant.GetComponentsInChildren<CrowdMovement>(true);
            ASSERT_EQ(movements.size(), 1u);
            const CrowdMovement& movement = *movements[0];
            ASSERT_TRUE(movement._spline);
            // If copying left the spline reference on the template, its root would differ from the
            // copy's root.
            EXPECT_EQ(&movement._spline->gameObject().transform().root(), &copy.transform().root());
            EXPECT_GT(movement._spline->Length(), 80.0f);
            EXPECT_EQ(
                movement.gameObject().GetComponentsInChildren<engine::VirtualCamera>(true).size(),
                1u)
                << "the run camera rides with the crowd";

            const auto generators = variant.GetComponentsInChildren<CrowdGenerator>(true);
            ASSERT_EQ(generators.size(), 1u);
            const CrowdGenerator& crowd = *generators[0];
            EXPECT_EQ(crowd._stickmanAmount, 20);
            int active = 0;
            // The list holds the running members and the inactive pool alike; the active flag
            // tells them apart.
            for (const engine::Ref<Stickman>& member : crowd.allStickmen) {
                ASSERT_TRUE(member);
                // Direct parenthood is the rule that marks a crowd member, and the count of free
                // stickmen further down relies on it.
                EXPECT_EQ(member->transform().parent(), &crowd.transform());
                active += member->gameObject().activeSelf() ? 1 : 0;
            }
            EXPECT_EQ(active, 20) << "the hand-placed crowd matches its count";
            // With 20 active, at least 20 wait in the pool, just enough for an x2 gate to turn the
            // starting 20 into 40.
            EXPECT_GE(crowd.allStickmen.size(), 40u) << "room for the gates to add";

            const auto gates = variant.GetComponentsInChildren<CrowdGate>(true);
            EXPECT_GE(gates.size(), 4u);
            for (const CrowdGate* gate : gates) {
                // Asserted before the first entry is read; a second entry would also apply another
                // change for one passage.
                ASSERT_EQ(gate->onCrowdEnter.size(), 1u) << gate->gameObject().name();
                const engine::Callbacks::Entry& call = gate->onCrowdEnter.entries()[0];
                // Compared by address, so a gate that would change the crowd of another variant
                // fails here.
                EXPECT_EQ(call.target.Get(), &crowd) << gate->gameObject().name();
                ASSERT_NE(call.operation, nullptr);
                // Must come before std::get, which throws when the variant holds another type.
                ASSERT_TRUE(std::holds_alternative<int>(call.argument));
                // Zero would empty the crowd on a multiply gate and has no result on a divide
                // gate; a negative number would turn adding into subtracting.
                EXPECT_GE(std::get<int>(call.argument), 1);
                operations.insert(call.operation->name);
                const auto* trigger = gate->gameObject().GetComponent<engine::BoxCollider>();
                ASSERT_NE(trigger, nullptr);
                EXPECT_TRUE(trigger->isTrigger());
            }
            EXPECT_GE(CountOnLayer(variant, "Trap"), 1);
            EXPECT_GE(CountOnLayer(variant, "Fire"), 1);
            for (const engine::BoxCollider* box :
                 variant.GetComponentsInChildren<engine::BoxCollider>(true)) {
                if (box->gameObject().layer() == engine::LayerMask::NameToLayer("Fire")) {
                    EXPECT_NE(
                        box->gameObject().GetComponentInChildren<engine::ParticleSystem>(true),
                        nullptr)
                        << "fire burns visibly";
                }
            }
            const auto finishes = variant.GetComponentsInChildren<RunnerFinish>(true);
            ASSERT_EQ(finishes.size(), 1u);
            const auto* finishTrigger =
                finishes[0]->gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(finishTrigger, nullptr);
            // A trigger reports the crowd's arrival and lets it through, where a solid box would
            // block the track.
            EXPECT_TRUE(finishTrigger->isTrigger());
            int free = 0;
            for (const Stickman* stickman : variant.GetComponentsInChildren<Stickman>(true)) {
                // A stickman whose parent is not the crowd counts as free, however deep in the
                // variant it stands.
                free += stickman->transform().parent() != &crowd.transform() ? 1 : 0;
            }
            EXPECT_GE(free, 3) << "free stickmen wait on the track";
        }
        // Equality works both ways: a missing kind fails, and so does an operation outside these
        // four. Repeated kinds collapse in the set.
        EXPECT_EQ(operations, (std::set<std::string>{"AddStickmen", "SubtractStickmen",
                                                     "MultiplyStickmen", "DivideStickmen"}))
            << "gates of all four kinds";
    }
}

}  // namespace
