/*
 * Answers lookups by object id and reads members of class instances. Find, FindClass and Contains
 * all go through RangeOf, which searches the sorted id ranges; the range found names an entry of
 * objects_ and, for a record kept in a run, also the piece of that array's elements holding it.
 * Follow and FollowClass do the same starting from a reference value. A ClassRef then reads either
 * stored values or bytes decoded on the spot, so callers need not know which.
 */
#include "engine/serialization/nrbf/ObjectGraph.h"

#include <algorithm>
#include <stdexcept>

namespace engine::nrbf {

const Value* ClassObject::Member(std::string_view name) const {
    const std::optional<std::size_t> index = layout->IndexOf(name);
    return index ? &values[*index] : nullptr;
}

// Exactly one of object_ and run_ is set, by the constructor used. `member` is not checked, so it
// must be below the layout's member count.
Value ClassRef::At(std::size_t member) const {
    return object_ ? object_->values[member] : run_->Member(index_, member);
}

std::optional<Value> ClassRef::Member(std::string_view name) const {
    const std::optional<std::size_t> index = layout().IndexOf(name);
    if (!index) {
        return std::nullopt;
    }
    return At(*index);
}

const IdRange* ObjectGraph::RangeOf(ObjectId id) const {
    if (ids_.empty() || id < ids_.front().low) {
        return nullptr;
    }
    // The last range starting at or below `id`, found without a branch to mispredict per step.
    const IdRange* range = ids_.data();
    // With ranges starting at 1, 5 and 9 and id 6, the first step moves to 5, the second stays
    // because 9 is above 6, and `high` then decides whether 6 falls in a gap.
    for (std::size_t count = ids_.size(); count > 1;) {
        const std::size_t half = count / 2;
        range = range[half].low <= id ? range + half : range;
        count -= half;
    }
    return id <= range->high ? range : nullptr;
}

const Object* ObjectGraph::Find(ObjectId id) const {
    const IdRange* range = RangeOf(id);
    // For a record of a run, range->object is the array around it, which must not be returned
    // under the record's id.
    return range == nullptr || range->run != IdRange::kNoRun ? nullptr : &objects_[range->object];
}

const Object* ObjectGraph::Follow(const Value& value) const {
    return value.IsReference() ? Find(value.reference) : nullptr;
}

std::optional<ClassRef> ObjectGraph::FindClass(ObjectId id) const {
    const IdRange* range = RangeOf(id);
    if (range == nullptr) {
        return std::nullopt;
    }
    const Object& object = objects_[range->object];
    if (range->run != IdRange::kNoRun) {
        const auto& run =
            std::get<RecordRun>(std::get<ArrayObject>(object).elements.piece(range->run));
        // Subtracting in 64 bits keeps distant ids from overflowing. With firstId -10 and idStep
        // -1, id -12 gives -2 / -1, record 2.
        const auto index =
            static_cast<std::size_t>((static_cast<std::int64_t>(id) - run.firstId) / run.idStep);
        return ClassRef(run, index);
    }
    if (const auto* instance = std::get_if<ClassObject>(&object)) {
        return ClassRef(*instance);
    }
    return std::nullopt;
}

std::optional<ClassRef> ObjectGraph::FollowClass(const Value& value) const {
    return value.IsReference() ? FindClass(value.reference) : std::nullopt;
}

bool ObjectGraph::Contains(ObjectId id) const {
    return RangeOf(id) != nullptr;
}

const std::string& ObjectGraph::DecimalText(const Value& value) const {
    // The type is checked first because for other primitives `bits` is the value itself, not an
    // index into decimals_.
    if (!value.IsPrimitive(PrimitiveType::Decimal) || value.bits >= decimals_.size()) {
        throw std::invalid_argument("not a decimal value of this graph");
    }
    return decimals_[value.bits];
}

}  // namespace engine::nrbf
