// The stickman levels as they ship in content/: one template per level with its own level record
// and body colour, each level merging into the next and growing stronger, and the effects the
// gameplay settings give a stickman.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CrowdScene.h"
#include "core/GameplaySettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneApi.h"
#include "game/crowd/PopUpText.h"
#include "game/crowd/Stickman.h"

namespace Velk::Testing {
namespace {

// Template names Stickman_1 to Stickman_5 and record names Miner_1 to Miner_5 are built by
// counting up to this. The last one is also expected to have no merge result, so a new level means
// raising it.
constexpr int kLevels = 5;

class StickmanLevelsTest : public CrowdScene {
protected:
    StickmanLevelsTest() { Load(R"({"objects": []})"); }

    static std::string Level(int level) { return "Stickman_" + std::to_string(level); }
    // Reads the component on the loaded template itself, without making a copy in the scene.
    const Stickman& UnitOf(const std::string& templateName) {
        return *engine_.content().LoadTemplate(templateName).GetComponent<Stickman>();
    }
    // The cast is to a reference, so an asset of another type throws std::bad_cast and fails the
    // test instead of yielding a null to compare with.
    const Miner& Record(int level) {
        return dynamic_cast<const Miner&>(
            engine_.content().LoadAsset("Miner_" + std::to_string(level)));
    }
};

// Records are compared by address: a template must refer to the very asset that loading by name
// returns, not to one with equal values. The merge chain is followed the same way, so level 1's
// result has to carry Miner_2.
TEST_F(StickmanLevelsTest, EachLevelHasItsRecordAndMergesIntoTheNext) {
    EXPECT_EQ(UnitOf("Stickman").miner.Get(), &Record(1)) << "the plain stickman is of level 1";
    for (int level = 1; level <= kLevels; ++level) {
        const Miner& record = Record(level);
        EXPECT_EQ(UnitOf(Level(level)).miner.Get(), &record) << level;
        // Leaving the loop here also keeps Record(level + 1) from asking for a sixth record.
        if (level == kLevels) {
            EXPECT_FALSE(record.mergeResult) << "the highest level merges into nothing";
            continue;
        }
        ASSERT_TRUE(record.mergeResult) << level;
        EXPECT_EQ(record.mergeResult->GetComponent<Stickman>()->miner.Get(), &Record(level + 1));
        const Miner& next = Record(level + 1);
        // The comparisons are strict, so two neighbouring levels with an equal value fail as well.
        EXPECT_GT(next.damage, record.damage) << level;
        EXPECT_GT(next.stamina, record.stamina) << level;
        EXPECT_GT(next.unitScale, record.unitScale) << level;
        EXPECT_GT(next.movementSpeed, record.movementSpeed) << level;
        EXPECT_GT(next.stoppingDistance, record.stoppingDistance) << level;
    }
}

TEST_F(StickmanLevelsTest, EachLevelWearsItsOwnColourOnEveryBodyPart) {
    std::set<std::string> colours;
    for (int level = 1; level <= kLevels; ++level) {
        engine::GameObject& unit =
            engine::Instantiate(engine_.content().LoadTemplate(Level(level)));
        // Equal colours collapse into one entry of the set. A size of exactly 1 therefore shows
        // both that the parts agree and that at least one part was found.
        std::set<std::string> own;
        for (engine::MeshRenderer* part : unit.GetComponentsInChildren<engine::MeshRenderer>()) {
            // The pickaxe is a tool in the hand and not part of the body, so its colours would
            // break the count of one.
            if (part->gameObject().name() == "PickaxeHandle" ||
                part->gameObject().name() == "PickaxeHead") {
                continue;
            }
            const engine::Color c = part->drawnMaterial().GetColor("_Color");
            // Two decimals decide what counts as the same colour: 0.501 and 0.504 both become
            // "0.50". Alpha is left out.
            own.insert(fmt::format("{:.2f} {:.2f} {:.2f}", c.r, c.g, c.b));
        }
        ASSERT_EQ(own.size(), 1u) << Level(level);
        colours.insert(*own.begin());
    }
    // Two levels sharing a colour would leave fewer entries than levels.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kLevels));
}

TEST_F(StickmanLevelsTest, TheSettingsGiveAStickmanItsPopUpDustAndSounds) {
    const auto& settings = engine_.content().LoadSettings<Core::GameplaySettings>();
    ASSERT_TRUE(settings.popUpFX);
    const PopUpText* popUp = settings.popUpFX->GetComponent<PopUpText>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->_label);
    ASSERT_TRUE(settings.footstepFX);
    const auto* dust = settings.footstepFX->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    // The two settings belong together: a burst that does not loop comes to a stop, and stopping
    // is what destroys the object. A looping one would stay in the scene after its footstep.
    EXPECT_EQ(dust->main.stopAction, engine::ParticleStopAction::Destroy);
    EXPECT_FALSE(dust->main.looping);
    EXPECT_FALSE(settings.stickmanPickUpSounds.empty());
    EXPECT_FALSE(settings.stickmanJumpSounds.empty());
    for (const auto& clip : settings.stickmanPickUpSounds) {
        EXPECT_GT(clip->length(), 0.0f);
    }
}

}  // namespace
}  // namespace Velk::Testing
