/*
 * Turns an animator controller's content into index tables that can be followed without comparing
 * names. The enum lookups and Reflect methods describe how the content is spelled, and Build
 * resolves states, parameters and transitions to positions in their vectors. The first call to
 * tables(), directly or through FindState or FindParameter, runs Build and keeps the result, so
 * the content has to be complete by then. Mistakes are logged during that build and the faulty
 * entry is left out or replaced by a fallback, so what remains stays usable.
 */
#include "engine/anim/AnimatorController.h"

#include <array>
#include <utility>

#include "engine/anim/NameHash.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Compares the text exactly, case included. On no match it returns false and leaves `out` as it
// was, so a caller's default survives an unknown name.
template <class E, std::size_t N>
bool FromNames(std::string_view name, E& out,
               const std::array<std::pair<std::string_view, E>, N>& names) {
    for (const auto& [text, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

bool IsBoolean(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// Decides which tests a parameter type allows. Ordering works on floats and ints, but equality is
// limited to ints, since a computed float rarely hits a threshold exactly. A mode outside the enum
// fits nothing.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return IsBoolean(type);
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return !IsBoolean(type);
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

bool EnumFromName(std::string_view name, StateLoop& out) {
    static constexpr std::array<std::pair<std::string_view, StateLoop>, 3> kNames{
        {{"Clip", StateLoop::Clip}, {"Loop", StateLoop::Loop}, {"Once", StateLoop::Once}}};
    return FromNames(name, out, kNames);
}

bool EnumFromName(std::string_view name, AnimatorParameterType& out) {
    static constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> kNames{
        {{"Float", AnimatorParameterType::Float},
         {"Int", AnimatorParameterType::Int},
         {"Bool", AnimatorParameterType::Bool},
         {"Trigger", AnimatorParameterType::Trigger}}};
    return FromNames(name, out, kNames);
}

bool EnumFromName(std::string_view name, ConditionMode& out) {
    static constexpr std::array<std::pair<std::string_view, ConditionMode>, 6> kNames{
        {{"If", ConditionMode::If},
         {"IfNot", ConditionMode::IfNot},
         {"Greater", ConditionMode::Greater},
         {"Less", ConditionMode::Less},
         {"Equals", ConditionMode::Equals},
         {"NotEqual", ConditionMode::NotEqual}}};
    return FromNames(name, out, kNames);
}

// The values passed with the fields repeat the member initialisers in the header; change both
// together.
void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed, 1.0f)
        .Field("loop", &AnimatorState::loop, StateLoop::Clip)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("timeParameter", &AnimatorState::timeParameter);
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
    // The content key is "default", a C++ keyword, hence the different member name.
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type, AnimatorParameterType::Float)
        .Field("default", &AnimatorParameter::defaultValue, 0.0f);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode, ConditionMode::If)
        .Field("threshold", &AnimatorCondition::threshold, 0.0f);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime, -1.0f)
        .Field("duration", &AnimatorTransition::duration, 0.1f)
        .Field("fixedDuration", &AnimatorTransition::fixedDuration, true)
        .Field("offset", &AnimatorTransition::offset, 0.0f)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf, false);
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
    type.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("parameters", &AnimatorController::parameters)
        .Field("transitions", &AnimatorController::transitions);
}

// Fills the mutable cache from a const method. Later edits to states, parameters or transitions
// are not picked up, as nothing here clears built_. The flag is set only after Build returns, so a
// build that throws is tried again on the next call.
const AnimatorController::Tables& AnimatorController::tables() const {
    if (!built_) {
        tables_ = Build();
        built_ = true;
    }
    return tables_;
}

// Returns the state's position in `states`, or -1 for an unknown hash. Where a name occurs twice,
// it is the first position.
int AnimatorController::FindState(int nameHash) const {
    const auto& byHash = tables().stateByHash;
    const auto it = byHash.find(nameHash);
    return it == byHash.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(int nameHash) const {
    const auto& byHash = tables().parameterByHash;
    const auto it = byHash.find(nameHash);
    return it == byHash.end() ? -1 : it->second;
}

// The order of the steps matters: speed and time parameters need parameterByHash, while the
// default state and the transitions need stateByHash, so both maps are filled first.
AnimatorController::Tables AnimatorController::Build() const {
    Tables built;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& state = states[i];
        // emplace keeps the entry already there, so the first of two equal names wins. The second
        // state still keeps its position: with Idle, Run, Idle the map holds Idle 0 and Run 1, and
        // `states` still counts three.
        if (!built.stateByHash.emplace(StringToHash(state.name), static_cast<int>(i)).second) {
            Log::Error(
                "animator controller '{}': the state name '{}' is used twice; the second "
                "is ignored",
                name(), state.name);
        }
        // Only reported: a state without a clip can still be found and be the target of
        // transitions.
        if (!state.clip) {
            Log::Error("animator controller '{}': state '{}' has no clip", name(), state.name);
        }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!built.parameterByHash.emplace(StringToHash(parameters[i].name), static_cast<int>(i))
                 .second) {
            Log::Error(
                "animator controller '{}': the parameter name '{}' is used twice; the "
                "second is ignored",
                name(), parameters[i].name);
        }
    }
    // Gives the parameter's position, or -1 both for an empty name, which is normal and silent,
    // and for an unknown or non-float one, which is logged. Either way the state itself is kept.
    const auto floatParameter = [&](const AnimatorState& state, const std::string& parameter) {
        if (parameter.empty()) {
            return -1;
        }
        const auto it = built.parameterByHash.find(StringToHash(parameter));
        if (it == built.parameterByHash.end() ||
            parameters[static_cast<std::size_t>(it->second)].type != AnimatorParameterType::Float) {
            Log::Error(
                "animator controller '{}': state '{}' uses '{}', which is no float "
                "parameter; it is ignored",
                name(), state.name, parameter);
            return -1;
        }
        return it->second;
    };
    // Adds one entry per state, duplicates included, so both vectors can be indexed by state
    // position.
    for (const AnimatorState& state : states) {
        built.speedParameter.push_back(floatParameter(state, state.speedParameter));
        built.timeParameter.push_back(floatParameter(state, state.timeParameter));
    }

    // Without states the default stays -1. Otherwise position 0 is set first and replaced only if
    // the named state is found, so a misspelt name falls back to the first state.
    if (!states.empty()) {
        built.defaultState = 0;
        if (!defaultState.empty()) {
            const auto it = built.stateByHash.find(StringToHash(defaultState));
            if (it == built.stateByHash.end()) {
                Log::Error(
                    "animator controller '{}': the default state '{}' does not exist; '{}' "
                    "plays first instead",
                    name(), defaultState, states.front().name);
            } else {
                built.defaultState = it->second;
            }
        }
    }

    // Links keep the order of `transitions`, but a rejected one leaves no gap, so a link's
    // position can differ from the number shown in the log.
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& transition = transitions[i];
        const auto problem = [&](const std::string& what) {
            Log::Error("animator controller '{}': transition {} ({} -> {}) {}; it is ignored",
                       name(), i, transition.from, transition.to, what);
        };
        Link link;
        // Points into the `transitions` vector, so that vector must not be resized or reassigned
        // once the tables are built.
        link.transition = &transition;
        // Tested before the lookup, so "*" means any state even if a state carries that name.
        if (transition.from == kAnyState) {
            link.from = kAnyIndex;
        } else if (const auto it = built.stateByHash.find(StringToHash(transition.from));
                   it != built.stateByHash.end()) {
            link.from = it->second;
        } else {
            problem("starts from an unknown state");
            continue;
        }
        if (const auto it = built.stateByHash.find(StringToHash(transition.to));
            it != built.stateByHash.end()) {
            link.to = it->second;
        } else {
            problem("leads to an unknown state");
            continue;
        }
        // An exit time alone is enough: 0.9 without conditions is kept, while the default of -1
        // without conditions is dropped.
        if (transition.conditions.empty() && transition.exitTime < 0.0f) {
            problem("has neither conditions nor an exit time, so it would be taken every frame");
            continue;
        }
        // The breaks below leave only the inner loop, so this flag carries the verdict out. One
        // bad condition discards the whole transition; dropping just that test would let it be
        // taken more readily than its content says.
        bool usable = true;
        for (const AnimatorCondition& condition : transition.conditions) {
            const auto it = built.parameterByHash.find(StringToHash(condition.parameter));
            if (it == built.parameterByHash.end()) {
                problem("tests the unknown parameter '" + condition.parameter + "'");
                usable = false;
                break;
            }
            if (!ModeFits(condition.mode, parameters[static_cast<std::size_t>(it->second)].type)) {
                problem("tests '" + condition.parameter + "' in a way its type does not allow");
                usable = false;
                break;
            }
            // Copies the mode and threshold next to the resolved position, so testing a link needs
            // no name lookup.
            link.tests.push_back({it->second, condition.mode, condition.threshold});
        }
        if (usable) {
            built.links.push_back(std::move(link));
        }
    }
    return built;
}

}  // namespace engine
