// The decoded form of one stream: every object (class instance, array, string) by id, each
// member or element a null, a primitive or a reference to another object by id. Objects never
// hold each other directly, so cycles and forward references need no special care; the graph
// owns everything and dies as one value.
//
// Most objects are kept one by one. Value records written inline in an array, one after another,
// of one class whose members are all fixed-size primitives (the vectors and colours of a mesh)
// are kept as one RecordRun: their member bytes as stored, record after record, and their ids as
// one range. Both kinds of class instance are read through ClassRef. Arrays of fixed-size
// primitives likewise keep their elements as stored (PrimitiveBlock). Those bytes live in one
// block the graph owns: an array copied out of the graph must not outlive it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/serialization/nrbf/ClassLayout.h"
#include "engine/serialization/nrbf/ElementList.h"
#include "engine/serialization/nrbf/Grammar.h"
#include "engine/serialization/nrbf/IdRanges.h"
#include "engine/serialization/nrbf/StoredBytes.h"
#include "engine/serialization/nrbf/Value.h"

namespace engine::nrbf {

struct ClassObject {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values;  // in layout member order

    // The value of the member called `name`, or nullptr if the class has none.
    const Value* Member(std::string_view name) const;
};

struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;  // empty unless the shape has offsets
    TypeInfo elementType;
    ElementList elements;  // row-major for rectangular arrays
};

struct StringObject {
    std::string text;  // as stored: UTF-8
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

// A class instance wherever the graph keeps it: as an object of its own or as one record of a
// run. Valid while the graph lives.
class ClassRef {
public:
    explicit ClassRef(const ClassObject& object) : object_(&object) {}
    ClassRef(const RecordRun& run, std::size_t index) : run_(&run), index_(index) {}

    const ClassLayout& layout() const { return object_ ? *object_->layout : *run_->layout; }
    // The value of member number `member` (in layout order).
    Value At(std::size_t member) const;
    // The value of the member called `name`, or nothing if the class has none.
    std::optional<Value> Member(std::string_view name) const;

private:
    const ClassObject* object_ = nullptr;
    const RecordRun* run_ = nullptr;
    std::size_t index_ = 0;
};

class ObjectGraph {
public:
    ObjectId rootId() const { return rootId_; }
    // The object kept on its own under `id`, or nullptr: also for the records of a run, which
    // only FindClass finds.
    const Object* Find(ObjectId id) const;
    const Object* Root() const { return Find(rootId_); }
    // The object a reference value points to, or nullptr for anything else (as Find).
    const Object* Follow(const Value& value) const;
    // The class instance with `id`, kept on its own or in a run; nothing for another object.
    std::optional<ClassRef> FindClass(ObjectId id) const;
    std::optional<ClassRef> FollowClass(const Value& value) const;
    // Whether any object, on its own or in a run, has `id`.
    bool Contains(ObjectId id) const;
    const std::string& DecimalText(const Value& value) const;
    // Every object with an id, the records of runs included.
    std::size_t size() const { return size_; }
    // Every id in use, as disjoint ranges in id order.
    std::span<const IdRange> idRanges() const { return ids_; }
    // The objects kept on their own, in the order they were read.
    const std::deque<Object>& objects() const { return objects_; }

private:
    friend class Decoder;

    // The range holding `id`, or nullptr.
    const IdRange* RangeOf(ObjectId id) const;

    ObjectId rootId_ = 0;
    // A deque, so the objects never move and growing never takes one block for all of them.
    std::deque<Object> objects_;
    std::vector<IdRange> ids_;  // by id
    StoredBytes stored_;        // what the runs and primitive blocks among the elements keep
    std::size_t size_ = 0;
    std::vector<std::string> decimals_;
};

}  // namespace engine::nrbf
