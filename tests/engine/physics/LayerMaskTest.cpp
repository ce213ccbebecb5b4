// Layer masks by name, and masks written in content as numbers or lists of layer names.
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing {
namespace {

// Checks layer masks both as built in code and as loaded from content. Scanner is a component
// whose single reflected field is a mask, and the fixture registers it so that scene text can name
// it. The table test splices each JSON value into a one-object scene, loads it, and then reads
// either the mask from the component or the error from the log.
class Scanner : public Component {
    DELVE_TYPE(Scanner)
public:
    LayerMask mask = LayerMask::Everything();
    static void Reflect(TypeBuilder<Scanner>& type) { type.Field("mask", &Scanner::mask); }
};

class LayerMaskTest : public PhysicsTestWorld {
protected:
    // The type has to be registered while the engine is being built, before scene text mentions
    // it.
    LayerMaskTest() : PhysicsTestWorld([](TypeRegistry& types) { types.Register<Scanner>(); }) {}
};

TEST_F(LayerMaskTest, NamesResolveThroughTheContentsLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Resource"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Fire");
    EXPECT_EQ(LayerMask::GetMask({"Trap", "Fire"}).value, (1u << 8) | (1u << 9));
    LogCapture logged;
    // An unknown name adds no bit and logs an error, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask({"Trap", "Nowhere"}).value, 1u << 8);
    EXPECT_TRUE(logged.ContainsError("Nowhere"));
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(LayerMask::kIgnoreRaycastLayer));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(0));
}

// The expected value is compared only when the scene loads.
struct MaskCase {
    const char* json;
    bool loads;
    std::uint32_t expected;
};

TEST_F(LayerMaskTest, ContentMaskTable) {
    // Unlike GetMask, content with an unknown layer name fails to load altogether. An empty list
    // is valid and gives an empty mask.
    const MaskCase cases[] = {
        {"5", true, 5u},          {R"(["Trap", "Default"])", true, (1u << 8) | 1u},
        {"[]", true, 0u},         {R"(["Nowhere"])", false, 0u},
        {R"("Trap")", false, 0u}, {"-1", false, 0u},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture logged;
        const std::string scene = std::string(R"({"objects": [{"name": "Eye", "components": [
            {"type": "Scanner", "fields": {"mask": )") +
                                  c.json + "}}]}]}";
        ASSERT_EQ(engine_.TryLoadText(scene), c.loads);
        if (c.loads) {
            EXPECT_EQ(engine_.scene().Find("Eye")->GetComponent<Scanner>()->mask.value, c.expected);
        } else {
            // The error has to give the path to the exact field, counted from zero within the
            // scene text.
            EXPECT_TRUE(logged.ContainsError("/objects/0/components/0/fields/mask"))
                << logged.Joined();
        }
    }
}

}  // namespace
}  // namespace engine::testing
