// What an Animator plays, as content (content/settings/<Name>.json, type AnimatorController):
// named states, each a clip with a speed; the parameters game code sets; and the transitions
// between states that those parameters trigger. Owned by the ContentLibrary and shared by every
// Animator that uses it; the lookup tables are built on first use and report content mistakes
// (unknown states or parameters in transitions) once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

enum class StateLoop : std::int32_t {
    Clip = 0,  // as the clip says
    Loop = 1,
    Once = 2,
};
bool EnumFromName(std::string_view name, StateLoop& out);

enum class AnimatorParameterType : std::int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
bool EnumFromName(std::string_view name, AnimatorParameterType& out);

// If / IfNot test a bool or trigger; the others compare a number with the threshold.
enum class ConditionMode : std::int32_t {
    If = 0,
    IfNot = 1,
    Greater = 2,
    Less = 3,
    Equals = 4,
    NotEqual = 5,
};
bool EnumFromName(std::string_view name, ConditionMode& out);

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    StateLoop loop = StateLoop::Clip;
    // A float parameter multiplying the speed; none when empty.
    std::string speedParameter;
    // A float parameter that sets the normalized time instead of the clock; none when empty.
    std::string timeParameter;

    static void Reflect(TypeBuilder<AnimatorState>& type);
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value (bools and triggers: not 0 means set).
    float defaultValue = 0.0f;

    static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    static void Reflect(TypeBuilder<AnimatorCondition>& type);
};

// Taken when every condition holds and, with an exit time, once the state has played that far
// (normalized, finished loops included). `from` "*" means from any state. The triggers a
// transition tests are used up when it is taken.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // below 0: none
    float duration = 0.1f;
    bool fixedDuration = true;  // duration in seconds, else in lengths of the state left
    float offset = 0.0f;        // normalized time the next state starts at
    bool canTransitionToSelf = false;

    static void Reflect(TypeBuilder<AnimatorTransition>& type);
};

class AnimatorController : public Asset {
    DELVE_TYPE(AnimatorController)
public:
    static constexpr std::string_view kAnyState = "*";

    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    static void Reflect(TypeBuilder<AnimatorController>& type);

    // Transitions with names resolved; `from` is kAnyIndex for any state.
    struct Link {
        int from = 0;
        int to = 0;
        const AnimatorTransition* transition = nullptr;
        struct Test {
            int parameter = 0;
            ConditionMode mode = ConditionMode::If;
            float threshold = 0.0f;
        };
        std::vector<Test> tests;
    };
    struct Tables {
        std::unordered_map<int, int> stateByHash;
        std::unordered_map<int, int> parameterByHash;
        std::vector<int> speedParameter;  // per state, -1 for none
        std::vector<int> timeParameter;
        std::vector<Link> links;
        int defaultState = -1;
    };
    static constexpr int kAnyIndex = -1;

    const Tables& tables() const;
    int FindState(int nameHash) const;
    int FindParameter(int nameHash) const;

private:
    Tables Build() const;

    mutable bool built_ = false;
    mutable Tables tables_;
};

}  // namespace engine
