/*
 * Plays a controller's states on the bones below the object, driven by parameters. Play, CrossFade
 * and the setters first run Prepare, which sets up values_, the bone binding and the default state
 * for the current controller. Each frame Animate applies the parameters to the cursor, advances
 * it, takes at most one transition, sends the passed events and shows the pose. values_ runs
 * parallel to the controller's parameters, and binding slots to its states, so both are valid just
 * for the controller recorded in prepared_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/anim/ClipEvents.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Calls made by hash carry no name, so the message falls back to the id.
std::string Describe(std::string_view name, int id) {
    return name.empty() ? fmt::format("with id {}", id) : fmt::format("'{}'", name);
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Base<PoseDriver>().Field("controller", &Animator::controller);
}

// --- Preparing ----------------------------------------------------------------------------------

void Animator::Awake() {
    // The calls that start states or set parameters prepare too, so they also work before the
    // component wakes.
    Prepare();
}

// Cheap when nothing changed, as it compares handles; a different controller resets the parameters
// to their defaults and starts its default state. Returns false when there is no controller to
// play.
bool Animator::Prepare() {
    const AnimatorController* target = controller.Get();
    if (target == nullptr) {
        // Forgetting the handle means that the same controller, assigned again later, is set up
        // from the start.
        if (prepared_ != ObjectHandle{}) {
            prepared_ = {};
            state_ = -1;
            fader_.Stop();
        }
        return false;
    }
    if (prepared_ == controller.Handle()) {
        return true;
    }
    prepared_ = controller.Handle();
    values_.clear();
    for (const AnimatorParameter& parameter : target->parameters) {
        const float start = parameter.defaultValue;
        // Each value is kept in three forms: a default of 2.7 gives number 2.7, whole 2 and flag
        // true. Setters later write just the form that belongs to the parameter's type.
        values_.push_back({start, static_cast<int>(start), start != 0.0f});
    }
    Bind();
    state_ = -1;
    // Stopped before the default state starts, so nothing fades over from a state of the previous
    // controller.
    fader_.Stop();
    // Without a default state state_ stays -1, and Animate does nothing until a state is asked
    // for.
    if (const int first = target->tables().defaultState; first >= 0) {
        StartState(first, 0.0f, 0.0f);
    }
    return true;
}

void Animator::Bind() {
    std::vector<Ref<AnimationClip>> clips;
    for (const AnimatorState& state : controller->states) {
        // States without a clip are added too, which keeps the slot number equal to the state
        // index. A clip used by two states fills two slots.
        clips.push_back(state.clip);
    }
    binding_.Bind(transform(), clips, Owner());
}

// Looks up the bones again. With an unchanged controller the current state, its time and the
// parameters are kept.
void Animator::Rebind() {
    if (Prepare()) {
        Bind();
    }
}

std::string Animator::Owner() const {
    return fmt::format("Animator on '{}'", name());
}

// Keyed so that a bad parameter used every frame is logged once and does not flood the log.
// insert() tells whether the key was new.
void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) {
        Log::Error("{}", message);
    }
}

// --- States -------------------------------------------------------------------------------------

bool Animator::CheckLayer(int layer, std::string_view operation) const {
    if (layer == 0 || layer == -1) {
        return true;
    }
    Log::Error("{}: {} on layer {}: there is only layer 0 (or -1 for it)", Owner(), operation,
               layer);
    return false;
}

// The common gate of Play and the cross-fades: checks the layer, then the controller, then the
// state. On failure it has already logged the reason and returns -1, so callers just skip.
int Animator::StateFor(StateKey key, int layer, std::string_view operation) {
    if (!CheckLayer(layer, operation)) {
        return -1;
    }
    if (!Prepare()) {
        Log::Error("{}: {} {}: there is no controller", Owner(), operation,
                   Describe(key.name, key.hash));
        return -1;
    }
    const int state = controller->FindState(key.hash);
    if (state < 0) {
        Log::Error("{}: {}: controller '{}' has no state {}", Owner(), operation,
                   controller->name(), Describe(key.name, key.hash));
    }
    return state;
}

// A state speed of 2 with a speed parameter at 0.5 plays at 1. When a parameter sets the time the
// speed must be 0, or Advance would move the time that FollowParameters has just written.
float Animator::StateSpeed(int state) const {
    const AnimatorController::Tables& tables = controller->tables();
    const auto index = static_cast<std::size_t>(state);
    if (tables.timeParameter[index] >= 0) {
        return 0.0f;  // the parameter sets the time
    }
    float stateSpeed = controller->states[index].speed;
    if (const int parameter = tables.speedParameter[index]; parameter >= 0) {
        stateSpeed *= values_[static_cast<std::size_t>(parameter)].number;
    }
    return stateSpeed;
}

ClipCursor Animator::CursorFor(int state, float normalizedTime) const {
    const AnimatorState& definition = controller->states[static_cast<std::size_t>(state)];
    ClipCursor cursor;
    cursor.clip = definition.clip;
    cursor.slot = static_cast<std::size_t>(state);
    cursor.speed = StateSpeed(state);
    const AnimationClip* clip = definition.clip.Get();
    // The state can force looping on or off; StateLoop::Clip leaves the choice to the clip, and a
    // state without one does not loop.
    cursor.loop = definition.loop == StateLoop::Clip ? (clip != nullptr && clip->loop)
                                                     : definition.loop == StateLoop::Loop;
    // Set after the clip, which the cursor's length depends on. A normalized time of 0.25 in a 2 s
    // clip starts at 0.5 s; a negative one starts at 0.
    cursor.time = std::max(normalizedTime, 0.0f) * cursor.length();
    return cursor;
}

// The one place where the current state changes to another, used by direct calls, transitions and
// the default state alike. `state` must be a valid index.
void Animator::StartState(int state, float normalizedTime, float fadeSeconds) {
    // A fade cut short fades on from the pose shown, which must be the one playing.
    if (fader_.fading()) {
        PoseNow();
    }
    state_ = state;
    fader_.CrossFade(CursorFor(state, normalizedTime), fadeSeconds);
    // Asked for before the frame's pass: that pass shows the requested time, unmoved. Asked
    // for during the pass (by an animation event): the pass goes on from there.
    if (!animating_) {
        fresh_ = true;
    }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (const int state = StateFor({StringToHash(stateName), stateName}, layer, "Play");
        state >= 0) {
        StartState(state, normalizedTime, 0.0f);
    }
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (const int state = StateFor({stateNameHash, {}}, layer, "Play"); state >= 0) {
        StartState(state, normalizedTime, 0.0f);
    }
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
    if (const int state = StateFor({StringToHash(stateName), stateName}, layer, "CrossFade");
        state >= 0) {
        // The duration is a share of the state being left, so its length is read before StartState
        // replaces the cursor: 0.25 of a 2 s state fades for 0.5 s.
        StartState(state, normalizedTime, normalizedDuration * fader_.current().length());
    }
}

void Animator::CrossFade(int stateNameHash, float normalizedDuration, int layer,
                         float normalizedTime) {
    if (const int state = StateFor({stateNameHash, {}}, layer, "CrossFade"); state >= 0) {
        StartState(state, normalizedTime, normalizedDuration * fader_.current().length());
    }
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTime) {
    if (const int state =
            StateFor({StringToHash(stateName), stateName}, layer, "CrossFadeInFixedTime");
        state >= 0) {
        // Here the fade is already in seconds, so the length of the state being left does not
        // matter.
        StartState(state, normalizedTime, seconds);
    }
}

void Animator::CrossFadeInFixedTime(int stateNameHash, float seconds, int layer,
                                    float normalizedTime) {
    if (const int state = StateFor({stateNameHash, {}}, layer, "CrossFadeInFixedTime");
        state >= 0) {
        StartState(state, normalizedTime, seconds);
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // This query does not prepare the animator, so before a state has started it returns the
    // default info.
    if (!CheckLayer(layer, "GetCurrentAnimatorStateInfo") || state_ < 0 || !controller) {
        return info;
    }
    const ClipCursor& cursor = fader_.current();
    info.playing = true;
    info.nameHash = StringToHash(controller->states[static_cast<std::size_t>(state_)].name);
    info.normalizedTime = cursor.normalizedTime();
    info.length = cursor.length();
    info.speed = cursor.speed;
    info.loop = cursor.loop;
    return info;
}

// True for fades started by a direct call as well as for those of the controller's transitions.
bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer, "IsInTransition") && fader_.fading();
}

// Asks the controller itself, so the answer does not depend on a state having started.
bool Animator::HasState(int layer, int stateNameHash) const {
    return CheckLayer(layer, "HasState") && controller && controller->FindState(stateNameHash) >= 0;
}

const std::string& Animator::currentStateName() const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::string kNone;
    if (state_ < 0 || !controller) {
        return kNone;
    }
    return controller->states[static_cast<std::size_t>(state_)].name;
}

// --- Parameters ---------------------------------------------------------------------------------

const Animator::ParameterValue* Animator::FindValue(ParameterKey key, AnimatorParameterType type,
                                                    std::string_view operation) const {
    const AnimatorController* target = controller.Get();
    const int index = target != nullptr ? target->FindParameter(key.id) : -1;
    // values_ is filled by Prepare, which the const getters do not run, so the index is checked
    // against its size as well.
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
        ReportOnce(fmt::format("parameter {}", key.id),
                   fmt::format("{}: {}: {} has no parameter {}", Owner(), operation,
                               target != nullptr ? "controller '" + target->name() + "'"
                                                 : std::string("an animator without controller"),
                               Describe(key.name, key.id)));
        return nullptr;
    }
    const AnimatorParameter& parameter = target->parameters[static_cast<std::size_t>(index)];
    if (parameter.type != type) {
        // The operation is part of the key, so SetFloat and GetFloat on the same wrong parameter
        // are each reported once.
        ReportOnce(fmt::format("{} {}", operation, key.id),
                   fmt::format("{}: {}: the parameter '{}' is a {}, not a {}", Owner(), operation,
                               parameter.name, TypeName(parameter.type), TypeName(type)));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

Animator::ParameterValue* Animator::FindValue(ParameterKey key, AnimatorParameterType type,
                                              std::string_view operation) {
    // Prepares before the write; otherwise a value set before waking would have no slot, and a
    // later Prepare would fill in the defaults.
    Prepare();
    // Reuses the const lookup; the cast just gives back the write access this non-const object
    // already has.
    return const_cast<ParameterValue*>(std::as_const(*this).FindValue(key, type, operation));
}

// As with the other setters, an unknown name or a parameter of another type is reported and
// changes nothing.
void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* slot =
            FindValue({StringToHash(name), name}, AnimatorParameterType::Float, "SetFloat")) {
        slot->number = value;
    }
}
void Animator::SetFloat(int id, float value) {
    if (ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Float, "SetFloat")) {
        slot->number = value;
    }
}
float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* slot =
        FindValue({StringToHash(name), name}, AnimatorParameterType::Float, "GetFloat");
    // A failed lookup reads as 0, the same as a real 0, so the log is the way to tell them apart.
    return slot != nullptr ? slot->number : 0.0f;
}
float Animator::GetFloat(int id) const {
    const ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Float, "GetFloat");
    return slot != nullptr ? slot->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* slot =
            FindValue({StringToHash(name), name}, AnimatorParameterType::Int, "SetInteger")) {
        // `number` is not updated, so code that compares an integer parameter must read `whole`,
        // as Holds does.
        slot->whole = value;
    }
}
void Animator::SetInteger(int id, int value) {
    if (ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Int, "SetInteger")) {
        slot->whole = value;
    }
}
int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* slot =
        FindValue({StringToHash(name), name}, AnimatorParameterType::Int, "GetInteger");
    return slot != nullptr ? slot->whole : 0;
}
int Animator::GetInteger(int id) const {
    const ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Int, "GetInteger");
    return slot != nullptr ? slot->whole : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* slot =
            FindValue({StringToHash(name), name}, AnimatorParameterType::Bool, "SetBool")) {
        slot->flag = value;
    }
}
void Animator::SetBool(int id, bool value) {
    if (ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Bool, "SetBool")) {
        slot->flag = value;
    }
}
bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* slot =
        FindValue({StringToHash(name), name}, AnimatorParameterType::Bool, "GetBool");
    return slot != nullptr && slot->flag;
}
bool Animator::GetBool(int id) const {
    const ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Bool, "GetBool");
    return slot != nullptr && slot->flag;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* slot =
            FindValue({StringToHash(name), name}, AnimatorParameterType::Trigger, "SetTrigger")) {
        // Stays set across frames until a transition that tests it is taken or ResetTrigger clears
        // it.
        slot->flag = true;
    }
}
void Animator::SetTrigger(int id) {
    if (ParameterValue* slot = FindValue({id, {}}, AnimatorParameterType::Trigger, "SetTrigger")) {
        slot->flag = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* slot =
            FindValue({StringToHash(name), name}, AnimatorParameterType::Trigger, "ResetTrigger")) {
        slot->flag = false;
    }
}
void Animator::ResetTrigger(int id) {
    if (ParameterValue* slot =
            FindValue({id, {}}, AnimatorParameterType::Trigger, "ResetTrigger")) {
        slot->flag = false;
    }
}

// --- The frame ----------------------------------------------------------------------------------

void Animator::FollowParameters() {
    // Needs a controller and a started state. Working on the cursor by reference lets a parameter
    // change act on the state already playing.
    ClipCursor& cursor = fader_.current();
    cursor.speed = StateSpeed(state_);
    const int driver = controller->tables().timeParameter[static_cast<std::size_t>(state_)];
    if (driver >= 0) {
        // The parameter is a share of the length: 0.5 in a 2 s clip shows the time 1 s.
        cursor.time = values_[static_cast<std::size_t>(driver)].number * cursor.length();
    }
}

// All tests must pass, so a link without tests holds at once. Triggers are read here but not
// cleared, because the link may still not be the one taken.
bool Animator::Holds(const AnimatorController::Link& link) const {
    for (const AnimatorController::Link::Test& test : link.tests) {
        const ParameterValue& value = values_[static_cast<std::size_t>(test.parameter)];
        const bool integer =
            controller->parameters[static_cast<std::size_t>(test.parameter)].type ==
            AnimatorParameterType::Int;
        // SetInteger writes `whole` alone, so `number` would still hold the default for an integer
        // parameter.
        const float number = integer ? static_cast<float>(value.whole) : value.number;
        bool holds = false;
        switch (test.mode) {
            case ConditionMode::If:
                holds = value.flag;
                break;
            case ConditionMode::IfNot:
                holds = !value.flag;
                break;
            case ConditionMode::Greater:
                holds = number > test.threshold;
                break;
            case ConditionMode::Less:
                holds = number < test.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold is cut to a whole number before comparing, so 3.0 matches an
                // integer parameter at 3.
                holds = value.whole == static_cast<int>(test.threshold);
                break;
            case ConditionMode::NotEqual:
                holds = value.whole != static_cast<int>(test.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Links are tried in table order and the first that fits is taken, so their order is their
// priority.
void Animator::TakeTransition() {
    // A fade under way plays out before the next transition is considered.
    if (fader_.fading()) {
        return;
    }
    for (const AnimatorController::Link& link : controller->tables().links) {
        const AnimatorTransition& transition = *link.transition;
        if (link.from != AnimatorController::kAnyIndex && link.from != state_) {
            continue;
        }
        if (link.to == state_ && !transition.canTransitionToSelf) {
            continue;
        }
        // A negative exit time means no waiting. With 0.9 and a 2 s state the link opens at about
        // 1.8 s, the margin letting a time just short of it pass.
        if (transition.exitTime >= 0.0f &&
            fader_.current().normalizedTime() + kAnimationTimeMargin < transition.exitTime) {
            continue;
        }
        if (!Holds(link)) {
            continue;
        }
        // Triggers are used up when their link is taken. One tested by a link that failed stays
        // set for a later frame.
        for (const AnimatorController::Link::Test& test : link.tests) {
            if (controller->parameters[static_cast<std::size_t>(test.parameter)].type ==
                AnimatorParameterType::Trigger) {
                values_[static_cast<std::size_t>(test.parameter)].flag = false;
            }
        }
        // Without a fixed duration the value is a share of the state being left: 0.25 of 2 s fades
        // for 0.5 s.
        const float seconds = transition.fixedDuration
                                  ? transition.duration
                                  : transition.duration * fader_.current().length();
        StartState(link.to, transition.offset, seconds);
        // One transition per pass, so a chain of links that all hold cannot loop within a frame.
        return;
    }
}

// The order matters: parameters act before time moves, transitions see the new time, and the pose
// comes last so that it shows what transitions and event handlers decided.
void Animator::Animate(float seconds) {
    if (!Prepare() || state_ < 0) {
        return;
    }
    animating_ = true;
    const bool advance = !fresh_;
    fresh_ = false;
    FollowParameters();
    passed_.clear();
    if (advance) {
        // A copy, because both Advance and a transition change the current cursor, while events
        // belong to the clip and time span just played.
        const ClipCursor before = fader_.current();
        fader_.Advance(seconds * speed);
        if (const AnimationClip* clip = before.clip.Get();
            clip != nullptr && before.speed != 0.0f) {
            CollectPassedEvents(*clip, before.loop, before.time, fader_.current().time, passed_);
        }
    }
    // Runs before the events are sent, so a handler that calls Play has the last word over a
    // transition taken in the same pass.
    TakeTransition();
    for (const AnimationEvent* event : passed_) {
        SendAnimationEvent(gameObject(), *event, reportedEvents_);
    }
    // A handler may have destroyed this component or cleared its controller, and then there is
    // nothing left to pose.
    if (!IsDestroying() && controller) {
        PoseOrDefer();
    }
    animating_ = false;
}

void Animator::ApplyPose() {
    // Before a state has started, or once the controller is gone, the bones are left as they are.
    if (state_ >= 0 && controller) {
        binding_.Apply(fader_.Evaluate(binding_));
    }
}

// The slot is a state index. The pose is built from the rest pose, and the current state and its
// time are not touched; false means that the state does not exist or has no clip.
bool Animator::ApplyClipPose(std::size_t slot, float time) {
    const AnimatorController* target = controller.Get();
    if (target == nullptr || slot >= target->states.size()) {
        return false;
    }
    const AnimationClip* clip = target->states[slot].clip.Get();
    if (clip == nullptr) {
        return false;
    }
    binding_.SampleFromRest(slot, *clip, time, pose_);
    binding_.Apply(pose_);
    return true;
}

std::optional<PoseDriver::ShownClip> Animator::shownClip() const {
    const ClipCursor& cursor = fader_.current();
    const AnimationClip* clip = cursor.clip.Get();
    // During a fade the pose mixes states, so there is no single clip and time to report.
    if (state_ < 0 || !controller || clip == nullptr || fader_.fading()) {
        return std::nullopt;
    }
    return ShownClip{clip, cursor.slot, cursor.clipTime(), cursor.loop};
}

}  // namespace engine
