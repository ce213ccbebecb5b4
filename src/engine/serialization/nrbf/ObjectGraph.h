// The decoded form of one stream: every object (class instance, array, string) by id, each
// member or element a null, a primitive or a reference to another object by id. Objects never
// hold each other directly, so cycles and forward references need no special care; the graph
// owns everything and dies as one value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/serialization/nrbf/Grammar.h"

namespace engine::nrbf {

using ObjectId = std::int32_t;

// One member or array element. Primitives keep their bits, widened to 64 (signed integers
// sign-extended, floats bit for bit, Char as its code point); a Decimal's `bits` index its text,
// which the graph keeps (DecimalText).
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    ObjectId reference = 0;
    std::uint64_t bits = 0;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsReference() const { return kind == Kind::Reference; }
    bool IsPrimitive(PrimitiveType wanted) const {
        return kind == Kind::Primitive && type == wanted;
    }
    float AsSingle() const;
    double AsDouble() const;
    std::int64_t AsSigned() const;
    std::uint64_t AsUnsigned() const { return bits; }
    bool AsBoolean() const { return bits != 0; }
};

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

// A class's name and members, shared by every instance that reuses it.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for the platform's own classes
    bool hasMemberTypes = false;
    std::vector<MemberInfo> members;
};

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
    std::vector<Value> elements;  // row-major for rectangular arrays
};

struct StringObject {
    std::string text;  // as stored: UTF-8
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

class ObjectGraph {
public:
    ObjectId rootId() const { return rootId_; }
    // The object with `id`, or nullptr.
    const Object* Find(ObjectId id) const;
    const Object* Root() const { return Find(rootId_); }
    // The object a reference value points to, or nullptr for anything else.
    const Object* Follow(const Value& value) const;
    const std::string& DecimalText(const Value& value) const;
    std::size_t size() const { return objects_.size(); }
    const std::unordered_map<ObjectId, Object>& objects() const { return objects_; }

private:
    friend class Decoder;

    ObjectId rootId_ = 0;
    std::unordered_map<ObjectId, Object> objects_;
    std::vector<std::string> decimals_;
};

}  // namespace engine::nrbf
