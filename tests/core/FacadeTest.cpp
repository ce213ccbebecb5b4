// The service facade, find-or-create, settings assets and the lookup bases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/CommonGameplayFacade.h"
#include "core/ComponentExtensions.h"
#include "core/GameProgressionDatabase.h"
#include "core/LazySugar.h"
#include "core/SmartScriptAlloc.h"

namespace Velk::Core::testing {
namespace {

// Checks how code finds shared services and components: through the facade's static getters,
// through the plain and caching script lookups, and through the cached component helpers. A test
// builds a CoreTestScene from small JSON scenes, loads one, calls a lookup and compares the result
// with the object fetched by name. Lookups remember their results, so the order of calls matters:
// a test changes the scene or a settings file before or after the first request to show whether
// the stored answer is used. Probe is the script that searches and Target is what it looks for,
// and both must be registered before a scene names them.
class Probe : public SmartScriptAlloc {
    DELVE_TYPE(Probe)
public:
    static void Reflect(engine::TypeBuilder<Probe>& type) { type.Base<SmartScriptAlloc>(); }
};

class Target : public engine::Component {
    DELVE_TYPE(Target)
};

// Has one unrelated root, so the root count is 1 unless a lookup creates something.
constexpr const char* kEmpty = R"({"objects": [{"name": "Nothing"}]})";
constexpr const char* kWithDatabase = R"({"objects": [
    {"name": "Db", "components": [{"type": "GameProgressionDatabase"}]}]})";
constexpr const char* kTwoMachines = R"({"objects": [
    {"name": "First", "components": [{"type": "GameStateMachine"}]},
    {"name": "Second", "components": [{"type": "GameStateMachine"}]}]})";
// Seeker has no Target of its own, while its parent and its child have one each. A search on
// itself therefore misses, the parent and child searches give two different components, and a
// scene-wide search gives 2.
constexpr const char* kLookups = R"({"objects": [
    {"name": "Parent", "components": [{"type": "Target"}],
     "children": [{"name": "Seeker", "components": [{"type": "Probe"}],
                   "children": [{"name": "Kid", "components": [{"type": "Target"}]}]}]}]})";

// The first flag is the state machine's optimized mode, kept off here. The second allows missing
// services to be created at runtime.
CoreContent Scenes(bool lazyCreation = true) {
    return CoreContent{false, lazyCreation,
                       {{"Empty", kEmpty},
                        {"WithDatabase", kWithDatabase},
                        {"TwoMachines", kTwoMachines},
                        {"Lookups", kLookups}}};
}

void RegisterProbes(engine::TypeRegistry& types) {
    types.Register<Probe>();
    types.Register<Target>();
}

TEST(FacadeTest, CreatesAMissingStateMachineOnceAndCachesIt) {
    CoreTestScene scene(Scenes());
    scene.engine().Load("Empty");
    // The scene holds no machine, so this call has to create one. The second call below must give
    // the same pointer, and the count of 1 shows that it did not create another.
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->gameObject().name(), "GameStateMachine [created at runtime]");
    EXPECT_EQ(CommonGameplayFacade::_stateMachine(), machine);
    EXPECT_EQ(scene.engine().scene().FindObjectsOfType<GameStateMachine>().size(), 1u);
}

TEST(FacadeTest, CreatesNothingWhenRuntimeCreationIsOff) {
    CoreTestScene scene(Scenes(false));
    scene.engine().Load("Empty");
    EXPECT_EQ(CommonGameplayFacade::_stateMachine(), nullptr);
    EXPECT_EQ(scene.engine().scene().RootCount(), 1);
}

TEST(FacadeTest, DuplicatesAreReportedOnceAndTheFirstIsUsed) {
    CoreTestScene scene(Scenes());
    scene.engine().Load("TwoMachines");
    // Capturing starts after the load, so the error counted below comes from the lookups. The
    // second lookup must not report the duplicates again, which keeps the count at 1.
    engine::LogCapture log;
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine();
    EXPECT_EQ(machine, scene.Object("First").GetComponent<GameStateMachine>());
    CommonGameplayFacade::_stateMachine();
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_TRUE(log.ContainsError("There are more than 1 LazyCreating objects! Please, find the "
                                  "duplicates and remove them."));
}

// The cached service must be dropped when its scene goes. The new pointer is compared with the
// component in the new scene, not with the old pointer, because a new object may be given the same
// address.
TEST(FacadeTest, NeverHandsOutAServiceOfAnUnloadedScene) {
    CoreTestScene scene(Scenes());
    scene.engine().Load("WithDatabase");
    GameProgressionDatabase* first = CommonGameplayFacade::_db();
    ASSERT_NE(first, nullptr);
    // A Ref can be asked whether its object still exists, which the raw pointer cannot tell.
    engine::Ref<GameProgressionDatabase> old = first;
    scene.engine().scenes().LoadScene("WithDatabase");
    scene.engine().Step();
    EXPECT_FALSE(old.IsValid());
    GameProgressionDatabase* second = CommonGameplayFacade::_db();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, scene.Object("Db").GetComponent<GameProgressionDatabase>());

    // Runtime creation is on in this test, yet the database getter gives null where the state
    // machine getter would create an object. Callers must handle null when a scene has no
    // database.
    scene.engine().Load("Empty");
    EXPECT_EQ(CommonGameplayFacade::_db(), nullptr) << "found first in scene, never created";
}

TEST(FacadeTest, SettingsAssetsLoadByClassNameOrReportTheirFile) {
    CoreTestScene scene(Scenes());
    // No scene has been loaded at this point, so settings must be available without one.
    ASSERT_NE(CommonGameplayFacade::_coreData(), nullptr);
    EXPECT_FALSE(CommonGameplayFacade::_coreData()->stateMachineOptimizedMode);
    EXPECT_EQ(CommonGameplayFacade::_coreData()->safeZoneOffset, -90) << "reflected default";

    // Written before the first request for these settings, so that the request meets the bad
    // value. A string stands where a number is expected, and the whole asset is refused: the
    // getter gives null, not an object with defaults.
    scene.folder().Write("content/settings/GameplaySettings.json",
                         R"({"type": "GameplaySettings", "fields": {"initialStickmanPrice": "x"}})");
    engine::LogCapture log;
    EXPECT_EQ(CommonGameplayFacade::_gameData(), nullptr);
    EXPECT_TRUE(log.ContainsError("settings GameplaySettings could not be loaded: "
                                  "content/settings/GameplaySettings.json: "
                                  "/fields/initialStickmanPrice: expected a number"))
        << log.Joined();
    EXPECT_EQ(CommonGameplayFacade::_hapticData(), nullptr);
    EXPECT_TRUE(log.ContainsError("HapticSettings.json: the file is missing"));

    // Asked again, a missing asset is not searched for, nor reported, a second time.
    scene.folder().Write("content/settings/HapticSettings.json",
                         R"({"type": "HapticSettings", "fields": {}})");
    // Drops the errors of the first attempts, so that the zero below speaks for the repeated
    // request alone.
    log.Clear();
    EXPECT_EQ(CommonGameplayFacade::_hapticData(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

class LookupTest : public ::testing::Test {
protected:
    // RegisterProbes is handed to the scene helper because the Lookups scene names Probe and
    // Target. The probe can be fetched once that scene is loaded.
    LookupTest() : scene_(Scenes(), RegisterProbes) {
        scene_.engine().Load("Lookups");
        probe_ = scene_.Object("Seeker").GetComponent<Probe>();
    }
    CoreTestScene scene_;
    Probe* probe_ = nullptr;
};

TEST_F(LookupTest, SmartScriptMissesGiveNullOrTheFixedMessage) {
    // The lookups are templates and so cannot be virtual: the static type decides which version
    // runs. Calling through the base reference picks the plain lookups, where a miss gives null by
    // default, instead of those of SmartScriptAlloc, where it throws.
    const SmartScript& plain = *probe_;
    EXPECT_EQ(plain.Get<Target>(), nullptr);
    EXPECT_EQ(plain.ChildrenGet<Target>(), scene_.Object("Kid").GetComponent<Target>());
    EXPECT_EQ(plain.ParentGet<Target>(), scene_.Object("Parent").GetComponent<Target>());
    EXPECT_EQ(plain.Finds<Target>().size(), 2u);
    try {
        // Passing false means that null is not accepted, so the miss throws a GameError naming the
        // full type and the searching object.
        plain.Get<Target>(false);
        ADD_FAILURE() << "a must-find lookup that misses throws";
    } catch (const GameError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Single NOT found Velk::Core::testing::(anonymous namespace)::Target for "
                  "Seeker!");
    }
    EXPECT_TRUE(plain.Gets<Target>(false).empty()) << "an empty list is not a miss";
}

// Follows one missing Target through the cache. The first miss throws, and with CanBeNull it gives
// null. After a Target is added, a plain Get still gives null and no longer throws, because the
// remembered miss is returned. NoAlloc searches afresh and finds it, but leaves the remembered
// miss in place for the last call.
TEST_F(LookupTest, AllocLookupsSearchOnceUntilToldNotTo) {
    EXPECT_THROW(probe_->Get<Target>(), GameError);
    EXPECT_EQ(probe_->CanBeNull().Get<Target>(), nullptr);
    probe_->gameObject().AddComponent<Target>();
    EXPECT_EQ(probe_->Get<Target>(), nullptr) << "the remembered miss is returned unsearched";
    Target* found = probe_->NoAlloc().Get<Target>();
    EXPECT_EQ(found, probe_->gameObject().GetComponent<Target>());
    EXPECT_EQ(probe_->Get<Target>(), nullptr) << "NoAlloc neither read nor wrote the cache";
}

TEST_F(LookupTest, AllocLookupsForgetNothingButNeverReturnTheDead) {
    Target* kid = probe_->ChildrenGet<Target>();
    ASSERT_NE(kid, nullptr);
    // Destroys the component and leaves its game object. The Step lets the destruction finish
    // before the cache is asked again.
    engine::Destroy(*kid);
    scene_.engine().Step();
    EXPECT_EQ(probe_->CanBeNull().ChildrenGet<Target>(), nullptr);
    // Of the two Targets in the scene, the parent's is left.
    EXPECT_EQ(probe_->Finds<Target>().size(), 1u) << "searched for the first time now";
}

TEST_F(LookupTest, CachedComponentsReportTheirDeath) {
    engine::GameObject& parent = scene_.Object("Parent");
    Target* target = ComponentExtensions::GetComponentCached<Target>(parent);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Target>(parent), target);
    // The component goes but its game object stays, so the cache can still be asked about a live
    // object whose remembered component is dead. The answer must be false with a null result, not
    // the old pointer.
    engine::Destroy(*target);
    scene_.engine().Step();
    Target* after = nullptr;
    EXPECT_FALSE(ComponentExtensions::TryGetComponentCached(parent, after));
    EXPECT_EQ(after, nullptr);
}

}  // namespace
}  // namespace Velk::Core::testing
