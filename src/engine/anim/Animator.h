// Plays a character's states from its AnimatorController: named states started at once or
// cross-faded, the parameters game code sets and the transitions they trigger, and the state
// shown now. One layer, layer 0 (-1 also names it). Poses the bones below its own object; the
// bones are looked up once, on waking, and a bone the clips name but the rig lacks is reported
// then and skipped. A mistake in a call (an unknown state or parameter, another layer) is logged
// with the object's name and changes nothing.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/CrossFader.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/PoseBinding.h"
#include "engine/anim/PoseDriver.h"

namespace engine {

struct AnimatorStateInfo {
    bool playing = false;
    int nameHash = 0;
    // Seconds played over the clip's length; finished loops count, so 2.5 is half-way through
    // the third pass (a state that does not loop holds its last pose from 1 on).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // the clip's length in seconds
    float speed = 0.0f;
    bool loop = false;

    bool IsName(std::string_view name) const { return playing && nameHash == StringToHash(name); }
};

class Animator : public PoseDriver {
    DELVE_TYPE(Animator)
public:
    Ref<AnimatorController> controller;

    static void Reflect(TypeBuilder<Animator>& type);

    static int StringToHash(std::string_view name) { return engine::StringToHash(name); }

    // Starts the state at `normalizedTime` (beyond 1 for a later loop), cancelling any fade.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f);
    // Fades into the state over `normalizedDuration` lengths of the state being left.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = 0,
                   float normalizedTime = 0.0f);
    void CrossFade(int stateNameHash, float normalizedDuration, int layer = 0,
                   float normalizedTime = 0.0f);
    // The same with the fade in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = 0,
                              float normalizedTime = 0.0f);
    void CrossFadeInFixedTime(int stateNameHash, float seconds, int layer = 0,
                              float normalizedTime = 0.0f);

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it is taken (or it is reset).
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // The state playing, or being faded into, on the layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateNameHash) const;
    // Empty when nothing plays.
    const std::string& currentStateName() const;

    // Looks the bones up again (after the rig was rebuilt); their pose now becomes the rest pose.
    void Rebind();

    // Slots are the controller's states.
    std::optional<ShownClip> shownClip() const override;

protected:
    void Awake() override;
    void Animate(float seconds) override;
    void ApplyPose() override;
    bool ApplyClipPose(std::size_t slot, float time) override;

private:
    struct ParameterValue {
        float number = 0.0f;
        int whole = 0;
        bool flag = false;
    };
    // A parameter as game code names it: by name, or by id alone.
    struct ParameterKey {
        int id;
        std::string_view name;
    };
    struct StateKey {
        int hash;
        std::string_view name;
    };

    bool Prepare();
    void Bind();
    bool CheckLayer(int layer, std::string_view operation) const;
    int StateFor(StateKey key, int layer, std::string_view operation);
    void StartState(int state, float normalizedTime, float fadeSeconds);
    ClipCursor CursorFor(int state, float normalizedTime) const;
    float StateSpeed(int state) const;
    void FollowParameters();
    void TakeTransition();
    bool Holds(const AnimatorController::Link& link) const;

    ParameterValue* FindValue(ParameterKey key, AnimatorParameterType type,
                              std::string_view operation);
    const ParameterValue* FindValue(ParameterKey key, AnimatorParameterType type,
                                    std::string_view operation) const;
    void ReportOnce(const std::string& key, const std::string& message) const;
    std::string Owner() const;

    ObjectHandle prepared_{};
    std::vector<ParameterValue> values_;
    int state_ = -1;
    CrossFader fader_;
    PoseBinding binding_;
    std::vector<LocalPose> pose_;
    std::vector<const AnimationEvent*> passed_;
    mutable std::set<std::string, std::less<>> reported_;
    std::set<std::string, std::less<>> reportedEvents_;
    bool fresh_ = false;
    bool animating_ = false;
};

}  // namespace engine
