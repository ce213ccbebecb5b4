/*
 * Checks callbacks when they are wired from code and calls them later. Add looks the operation up
 * on the target's type and compares argument kinds, so a mismatch throws before anything is
 * stored; Invoke then runs the entries without checking kinds again.
 */
#include "engine/scene/Callbacks.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/scene/Reflection.h"

namespace engine {

std::string_view ToString(CallbackArgumentKind kind) {
    switch (kind) {
        case CallbackArgumentKind::None:
            return "no argument";
        case CallbackArgumentKind::Int:
            return "int";
        case CallbackArgumentKind::Float:
            return "float";
        case CallbackArgumentKind::Bool:
            return "bool";
        case CallbackArgumentKind::String:
            return "string";
        case CallbackArgumentKind::Object:
            return "object";
    }
    return "unknown";
}

CallbackArgumentKind KindOf(const CallbackArgument& argument) {
    // Relies on the enum and the variant listing their alternatives in the same order: a float has
    // index 2, which is Float. Change both together.
    return static_cast<CallbackArgumentKind>(argument.index());
}

void Callbacks::Invoke() const {
    // A callback may rewire this list (or destroy its owner's data): work on a copy.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
        // Looked up just before each call, since an earlier callback may have destroyed this
        // target.
        if (Component* target = entry.target.Get(); target != nullptr && entry.operation) {
            entry.operation->invoke(*target, entry.argument);
        }
    }
}

void Callbacks::Add(Component& target, std::string_view operation, CallbackArgument argument) {
    const OperationInfo* info = target.type().FindOperation(operation);
    if (info == nullptr) {
        throw std::invalid_argument(
            fmt::format("{} has no operation '{}'", target.type().name(), operation));
    }
    // Kinds must match exactly; an int is not converted for a float operation.
    if (info->argument != KindOf(argument)) {
        throw std::invalid_argument(fmt::format("{}.{} takes {}, not {}", target.type().name(),
                                                operation, ToString(info->argument),
                                                ToString(KindOf(argument))));
    }
    // Keeps a pointer to the type's OperationInfo, which must outlive the entry.
    entries_.push_back({Ref<Component>(&target), info, std::move(argument)});
}

}  // namespace engine
