// Every virtual-camera component as content writes it, copies of it, and content mistakes.
#include <gtest/gtest.h>

#include "VcamTesting.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/LookAtBody.h"
#include "engine/vcam/NoiseBody.h"

namespace engine {
namespace {

using vcamtesting::MainCamera;
using vcamtesting::SceneOf;

// The helper returns the whole Main object, so the text joined to it starts with a comma to
// continue the list of objects. Values checked here differ from the defaults checked further down,
// so a field that failed to load would show up. The blend styles come both as a name and as a
// number, since content may use either.
const std::string kEverything = SceneOf(MainCamera(R"(
        "defaultBlend": {"style": "Linear", "seconds": 1.5},
        "customBlends": [{"from": "Run", "to": "Merge", "style": "Cut", "seconds": 0},
                         {"from": "*", "to": "Mine", "style": 2, "seconds": 3}],
        "ignoreTimeScale": true)") + R"(,
    {"name": "Crowd", "id": 10}, {"name": "Leader", "id": 11},
    {"name": "Run", "id": 12, "components": [
        {"type": "VirtualCamera", "fields": {"priority": 3, "follow": {"ref": 10},
            "lookAt": {"ref": 11}, "fieldOfView": 40, "orthographicSize": 7}},
        {"type": "FramingBody", "fields": {"cameraDistance": 12, "trackedObjectOffset": [0, 1, 2],
            "screenX": 0.4, "screenY": 0.6, "damping": [0.1, 0.2, 0.3]}},
        {"type": "LookAtBody", "fields": {"offset": [1, 2, 3], "damping": 0.5}},
        {"type": "NoiseBody", "fields": {"amplitudeGain": 2, "frequencyGain": 3,
            "positionAmplitude": [0.1, 0.2, 0.3], "rotationAmplitude": [4, 5, 6],
            "frequency": 7, "seed": 9}},
        {"type": "ImpulseListener", "fields": {"gain": 0.5}}]},
    {"name": "Blast", "components": [{"type": "ImpulseSource", "fields": {
        "defaultVelocity": [1, 2, 3], "duration": 0.25, "frequency": 6}}]})");

class VcamContentTest : public vcamtesting::VcamTest {};

// Called for the loaded object and again for its copy. Crowd and leader are passed in so that the
// references can be compared by address: the copy must point at the very same transforms.
void ExpectEverythingSet(GameObject& run, Transform& crowd, Transform& leader) {
    const auto& camera = *run.GetComponent<VirtualCamera>();
    EXPECT_EQ(camera.Priority(), 3);
    EXPECT_EQ(camera.Follow(), &crowd);
    EXPECT_EQ(camera.LookAt(), &leader);
    EXPECT_EQ(camera.FieldOfView(), 40.0f);
    EXPECT_EQ(camera.OrthographicSize(), 7.0f);

    const auto& framing = *run.GetComponent<FramingBody>();
    EXPECT_EQ(framing.CameraDistance(), 12.0f);
    EXPECT_EQ(framing.TrackedObjectOffset(), Vector3(0, 1, 2));
    // Content writes screenX and screenY as two fields, while the component hands them out as one
    // vector.
    EXPECT_EQ(framing.ScreenPosition(), Vector2(0.4f, 0.6f));
    EXPECT_EQ(framing.Damping(), Vector3(0.1f, 0.2f, 0.3f));

    const auto& lookAt = *run.GetComponent<LookAtBody>();
    EXPECT_EQ(lookAt.Offset(), Vector3(1, 2, 3));
    EXPECT_EQ(lookAt.Damping(), 0.5f);

    const auto& noise = *run.GetComponent<NoiseBody>();
    EXPECT_EQ(noise.AmplitudeGain(), 2.0f);
    EXPECT_EQ(noise.FrequencyGain(), 3.0f);
    EXPECT_EQ(noise.PositionAmplitude(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(noise.RotationAmplitude(), Vector3(4, 5, 6));
    EXPECT_EQ(noise.Frequency(), 7.0f);
    EXPECT_EQ(noise.Seed(), 9);

    EXPECT_EQ(run.GetComponent<ImpulseListener>()->Gain(), 0.5f);
}

TEST_F(VcamContentTest, EveryComponentAndFieldLoadsFromASceneAndCopies) {
    Scene& scene = Load(kEverything);
    Transform& crowd = scene.Find("Crowd")->transform();
    Transform& leader = scene.Find("Leader")->transform();
    GameObject& run = *scene.Find("Run");
    ExpectEverythingSet(run, crowd, leader);

    EXPECT_EQ(brain_->DefaultBlend().style, BlendStyle::Linear);
    EXPECT_EQ(brain_->DefaultBlend().seconds, 1.5f);
    // An assertion that ends the test, because the lines below index both entries and a shorter
    // list would be read out of range.
    ASSERT_EQ(brain_->CustomBlends().size(), 2u);
    EXPECT_EQ(brain_->CustomBlends()[0].from, "Run");
    EXPECT_EQ(brain_->CustomBlends()[0].to, "Merge");
    EXPECT_EQ(brain_->CustomBlends()[0].style, BlendStyle::Cut);
    EXPECT_EQ(brain_->CustomBlends()[1].from, "*");
    // Content gives this style as the number 2, which must mean the same as the name Linear.
    EXPECT_EQ(brain_->CustomBlends()[1].style, BlendStyle::Linear);
    EXPECT_EQ(brain_->CustomBlends()[1].seconds, 3.0f);
    EXPECT_TRUE(brain_->IgnoresTimeScale());

    const auto& source = *scene.Find("Blast")->GetComponent<ImpulseSource>();
    EXPECT_EQ(source.DefaultVelocity(), Vector3(1, 2, 3));
    EXPECT_EQ(source.Duration(), 0.25f);
    EXPECT_EQ(source.Frequency(), 6.0f);

    // Only Run is copied. Its follow and look-at targets lie outside it, so the copy keeps
    // pointing at the originals instead of getting targets of its own.
    GameObject& copy = Instantiate(run);
    ExpectEverythingSet(copy, crowd, leader);
}

TEST_F(VcamContentTest, LeftOutFieldsKeepTheirDefaults) {
    // The main camera is given no brain fields here, so the blend settings checked at the end are
    // the brain's own defaults.
    Scene& scene = Load(SceneOf(MainCamera() + R"(,
        {"name": "Cam", "components": [{"type": "VirtualCamera"}, {"type": "FramingBody"},
            {"type": "LookAtBody"}, {"type": "NoiseBody"}, {"type": "ImpulseListener"}]},
        {"name": "Blast", "components": [{"type": "ImpulseSource"}]})"));
    GameObject& cam = *scene.Find("Cam");
    // Other tests lean on these defaults: a priority of 20 outranks this 10 in the shake tests,
    // and the framing tests count on the distance of 10 and the damping of 1.
    EXPECT_EQ(cam.GetComponent<VirtualCamera>()->Priority(), 10);
    EXPECT_EQ(cam.GetComponent<VirtualCamera>()->Follow(), nullptr);
    EXPECT_EQ(cam.GetComponent<VirtualCamera>()->FieldOfView(), 60.0f);
    EXPECT_EQ(cam.GetComponent<FramingBody>()->CameraDistance(), 10.0f);
    EXPECT_EQ(cam.GetComponent<FramingBody>()->ScreenPosition(), Vector2(0.5f));
    EXPECT_EQ(cam.GetComponent<FramingBody>()->Damping(), Vector3(1.0f));
    // Unlike framing, which is damped by default, aiming is rigid unless content asks for damping.
    EXPECT_EQ(cam.GetComponent<LookAtBody>()->Damping(), 0.0f);
    EXPECT_EQ(cam.GetComponent<NoiseBody>()->AmplitudeGain(), 1.0f);
    EXPECT_EQ(cam.GetComponent<NoiseBody>()->FrequencyGain(), 1.0f);
    EXPECT_EQ(cam.GetComponent<ImpulseListener>()->Gain(), 1.0f);
    EXPECT_EQ(scene.Find("Blast")->GetComponent<ImpulseSource>()->DefaultVelocity(),
              Vector3(0, -1, 0));
    EXPECT_EQ(brain_->DefaultBlend().style, BlendStyle::EaseInOut);
    EXPECT_EQ(brain_->DefaultBlend().seconds, 2.0f);
    EXPECT_TRUE(brain_->CustomBlends().empty());
    EXPECT_FALSE(brain_->IgnoresTimeScale());
}

TEST_F(VcamContentTest, MistakesFailTheLoadAndSayWhere) {
    const struct {
        const char* what;
        // Held as a string, not a pointer as in the other tables, because SceneOf returns a
        // temporary whose text would be gone before the loop reads it.
        std::string scene;
        // Text the logged error must contain. Paths count components from 0, so the brain, second
        // in the Main object, is /components/1. The misspelt field is expected to bring up the
        // real name, cameraDistance.
        const char* mentions;
    } rows[] = {
        {"unknown blend style", SceneOf(MainCamera(R"("defaultBlend": {"style": "Smooth"})")),
         "/components/1/fields/defaultBlend/style"},
        {"priority with a fraction", SceneOf(R"({"name": "Cam", "components": [
             {"type": "VirtualCamera", "fields": {"priority": 1.5}}]})"),
         "/components/0/fields/priority"},
        {"follow pointing nowhere", SceneOf(R"({"name": "Cam", "components": [
             {"type": "VirtualCamera", "fields": {"follow": {"ref": 99}}}]})"),
         "99"},
        {"misspelt field", SceneOf(R"({"name": "Cam", "components": [
             {"type": "FramingBody", "fields": {"distance": 3}}]})"),
         "cameraDistance"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new capture for each row, made before the load, so an error logged for an earlier row
        // cannot satisfy this one.
        LogCapture log;
        // The fixture's Load looks up Main after loading, and most of these scenes have none, so
        // the engine is called directly and a refusal comes back as false.
        EXPECT_FALSE(engine_.TryLoadText(row.scene));
        EXPECT_TRUE(log.ContainsError(row.mentions)) << log.Joined();
    }
}

TEST_F(VcamContentTest, DesignerCallbacksReachThePriorityAndTheImpulse) {
    Scene& scene = Load(kEverything);
    VirtualCamera& run = *scene.Find("Run")->GetComponent<VirtualCamera>();
    const OperationInfo* setPriority = run.type().FindOperation("SetPriority");
    // Operations are found by name at run time, so a renamed or unregistered one shows up here as
    // null; the test ends before it would be called.
    ASSERT_NE(setPriority, nullptr);
    setPriority->invoke(run, CallbackArgument(42));
    // The content set this priority to 3, so 42 can only come from the invoked operation.
    EXPECT_EQ(run.Priority(), 42);

    auto& source = *scene.Find("Blast")->GetComponent<ImpulseSource>();
    const OperationInfo* generate = source.type().FindOperation("GenerateImpulseWithForce");
    ASSERT_NE(generate, nullptr);
    engine_.Step();
    generate->invoke(source, CallbackArgument(2.0f));
    // No frame is stepped after the call, so the impulse must reach the listener on Run, a
    // different object from Blast, during the call itself and not at the next frame.
    EXPECT_EQ(scene.Find("Run")->GetComponent<ImpulseListener>()->PendingCount(), 1u);
}

}  // namespace
}  // namespace engine
