// Designer-wired events: a list of (target component, operation, argument) set up in content and
// resolved when the scene loads against the operations each component type registered. Invoking
// calls every entry whose target is still alive, in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Component;

enum class CallbackArgumentKind { None, Int, Float, Bool, String, Object };

using CallbackArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

std::string_view ToString(CallbackArgumentKind kind);

// One operation a type offers to designer-wired callbacks.
struct OperationInfo {
    std::string name;
    CallbackArgumentKind argument = CallbackArgumentKind::None;
    // For Object arguments: the parameter's type name and whether an object can be passed as it.
    std::string objectArgumentType;
    std::function<bool(Object*)> acceptsObject;
    std::function<void(Object&, const CallbackArgument&)> invoke;
};

class Callbacks {
public:
    struct Entry {
        Ref<Component> target;
        const OperationInfo* operation = nullptr;
        CallbackArgument argument;
    };

    // Calls each entry whose target is alive; the list may change while it runs (the entries
    // present at the start are called).
    void Invoke() const;

    // Wires an entry from code, checked as content is: the operation must exist on the target's
    // type and take the argument given. Throws std::invalid_argument otherwise.
    void Add(Component& target, std::string_view operation, CallbackArgument argument = {});
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    void Clear() { entries_.clear(); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

CallbackArgumentKind KindOf(const CallbackArgument& argument);

}  // namespace engine
