// The headless test engine (its AnimationSystem poses the rigs) with the animation types
// registered, reading the small clips and controllers of tests/engine/anim/content (or
// the game's own content). Frames are 0.02 s.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "support/TestEngine.h"

namespace engine::testing {

// Takes animation events by the names the test clips and the stickman's clips send.
class EventCounter : public Component {
    DELVE_TYPE(EventCounter)
public:
    int marks = 0;
    int lastMark = 0;
    int footsteps = 0;
    int hits = 0;

    void Mark(int value) {
        ++marks;
        lastMark = value;
    }
    void Footstep() { ++footsteps; }
    void HitResource() { ++hits; }

    static void Reflect(TypeBuilder<EventCounter>& type) {
        type.Operation("Mark", &EventCounter::Mark)
            .Operation("Footstep", &EventCounter::Footstep)
            .Operation("HitResource", &EventCounter::HitResource);
    }
};

inline std::filesystem::path AnimTestContent() {
    return DELVE_ANIM_TEST_CONTENT;
}

class AnimTestEngine : public ::testing::Test {
protected:
    // `moreTypes` adds what other content needs (the game's stickman: its look and its ragdoll).
    explicit AnimTestEngine(std::filesystem::path content = AnimTestContent(),
                            std::function<void(TypeRegistry&)> moreTypes = {})
        : engine_(std::move(content), [moreTypes](TypeRegistry& types) {
              RegisterAnimTypes(types);
              types.Register<EventCounter>();
              if (moreTypes) {
                  moreTypes(types);
              }
          }) {}

    // A scene with one object "Rig" holding an Animator of `controller` (and an EventCounter),
    // with the child "Bone" (which has the child "Tip") unless `withBones` is false.
    Animator& LoadRig(const std::string& controller = "TestController", bool withBones = true) {
        const std::string bones =
            withBones ? R"(, "children": [ { "name": "Bone", "children": [ { "name": "Tip" } ] } ])"
                      : "";
        engine_.LoadText(R"({"objects": [ { "name": "Rig", "components": [
            { "type": "Animator", "fields": { "controller": { "asset": ")" +
                         controller + R"(" } } }, { "type": "EventCounter" } ])" + bones + "} ]}");
        GameObject& rig = *engine_.scene().GetRootGameObjects().front();
        return *rig.GetComponent<Animator>();
    }

    void Step(int frames = 1) { engine_.Step(frames); }
    Transform& BoneOf(Component& owner) { return *owner.transform().Find("Bone"); }

    TestEngine engine_;
};

}  // namespace engine::testing
