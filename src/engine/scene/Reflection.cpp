/*
 * Creates objects from their type descriptions, finds and walks their fields through the base
 * chain, and looks types up by name. Object pointers travel as void*, so each step to a base
 * passes them through that type's conversion function before a field of the base touches them.
 * Descriptions are compared by address, which works because TypeInfoOf builds one per type.
 */
#include "engine/scene/Reflection.h"

#include <stdexcept>

namespace engine {

std::unique_ptr<Object> TypeInfo::Create() const {
    if (!create_) {
        throw std::logic_error("type " + name_ + " cannot be created (abstract or not an object)");
    }
    std::unique_ptr<Object> object = create_();
    // Cast turns the Object pointer into one to the concrete type, which is what the field code
    // casts its void* back to; the two addresses can differ under multiple inheritance.
    ForEachField(Cast(*object),
                 [](const FieldInfo& field, void* owner) { field.ApplyDefault(owner); });
    return object;
}

bool TypeInfo::IsSameOrDerivedFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// The most derived field wins when a base has one of the same name. The owner pointer moves up
// with each step, so after a failed search it points at the root base, not at what the caller
// passed in.
const FieldInfo* TypeInfo::FindField(std::string_view name, void*& owner) const {
    for (const auto& field : fields_) {
        if (field->name() == name) {
            return field.get();
        }
    }
    if (base_ != nullptr) {
        owner = toBase_(owner);
        return base_->FindField(name, owner);
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
        for (const OperationInfo& operation : t->operations_) {
            if (operation.name == name) {
                return &operation;
            }
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(void* owner,
                            const std::function<void(const FieldInfo&, void*)>& visit) const {
    if (base_ != nullptr) {
        base_->ForEachField(toBase_(owner), visit);
    }
    for (const auto& field : fields_) {
        visit(*field, owner);
    }
}

void TypeInfo::ForEachField(const void* owner,
                            const std::function<void(const FieldInfo&, const void*)>& visit) const {
    if (base_ != nullptr) {
        base_->ForEachField(toBaseConst_(owner), visit);
    }
    for (const auto& field : fields_) {
        visit(*field, owner);
    }
}

void TypeInfo::ForEachFieldPair(
    const void* source, void* destination,
    const std::function<void(const FieldInfo&, const void*, void*)>& visit) const {
    if (base_ != nullptr) {
        base_->ForEachFieldPair(toBaseConst_(source), toBase_(destination), visit);
    }
    for (const auto& field : fields_) {
        visit(*field, source, destination);
    }
}

// Lists derived fields before base ones, the reverse of ForEachField, and repeats a name that both
// declare.
std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> names;
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
        for (const auto& field : t->fields_) {
            names.push_back(field->name());
        }
    }
    return names;
}

void TypeRegistry::Add(const TypeInfo& type) {
    const auto [it, inserted] = byName_.emplace(type.name(), &type);
    // Adding the same type twice changes nothing; only a different type under a taken name throws,
    // and the first entry stays.
    if (!inserted && it->second != &type) {
        throw std::logic_error("two types registered under one name: " + type.name());
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace engine
