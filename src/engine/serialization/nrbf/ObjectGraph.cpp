#include "engine/serialization/nrbf/ObjectGraph.h"

#include <bit>
#include <stdexcept>

namespace engine::nrbf {

float Value::AsSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double Value::AsDouble() const {
    return std::bit_cast<double>(bits);
}

std::int64_t Value::AsSigned() const {
    return static_cast<std::int64_t>(bits);
}

const Value* ClassObject::Member(std::string_view name) const {
    for (std::size_t i = 0; i < layout->members.size(); ++i) {
        if (layout->members[i].name == name) {
            return &values[i];
        }
    }
    return nullptr;
}

const Object* ObjectGraph::Find(ObjectId id) const {
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : &found->second;
}

const Object* ObjectGraph::Follow(const Value& value) const {
    return value.IsReference() ? Find(value.reference) : nullptr;
}

const std::string& ObjectGraph::DecimalText(const Value& value) const {
    if (!value.IsPrimitive(PrimitiveType::Decimal) || value.bits >= decimals_.size()) {
        throw std::invalid_argument("not a decimal value of this graph");
    }
    return decimals_[value.bits];
}

}  // namespace engine::nrbf
