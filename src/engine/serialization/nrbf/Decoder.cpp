/*
 * Turns a serialized object stream into an ObjectGraph in one forward pass. Run reads the header,
 * then either a record between objects or, while the stack holds unfinished objects, the next slot
 * of the top one. Object records are added to the graph before their contents are read, and a
 * nested object is stored in its parent as a reference by id. Primitive arrays and runs of alike
 * class records skip the slot-by-slot path and are copied as blocks. References are checked only
 * after the end record, since they may point forward.
 */
#include "engine/serialization/nrbf/Decoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf/ByteReader.h"
#include "engine/serialization/nrbf/DecodeError.h"

namespace engine::nrbf {
namespace {

// ReadBinaryArray checks the rank against this before it reads any length, so the lengths of one
// array take at most 128 bytes.
constexpr std::int32_t kMaxArrayRank = 32;

// The fewest bytes one value of `type` takes, to bound an element count by the bytes left.
std::size_t MinimumSize(PrimitiveType type) {
    // A type without a fixed size counts as one byte, so an array that claims 1,000 such values
    // needs at least 1,000 bytes left.
    return std::max<std::size_t>(FixedSize(type), 1);
}

// Copies the members of the up to `most` ClassWithId records at `records` (all of them there,
// each `kClassWithIdHeadSize + stride` bytes) to `out`, as long as each reuses `metadataId` and has
// the id after the one before, counting from `firstId` in steps of `step`; returns how many. `out`
// has room for `most` records' members. `Stride` is `stride` when not 0, so the records of the mesh
// file (three or four floats) get loops of their own size.
template <std::size_t Stride>
std::size_t CopyRecordsOf(const std::uint8_t* records, std::size_t most, std::size_t stride,
                          ObjectId metadataId, ObjectId firstId, std::int32_t step,
                          std::uint8_t* out) {
    if constexpr (Stride != 0) {
        // Makes the stride a compile-time constant in this instantiation, so the copy below has a
        // fixed size.
        stride = Stride;
    }
    const std::size_t recordSize = kClassWithIdHeadSize + stride;
    std::size_t count = 0;
    // Wider than a stored id, so stepping past the 32-bit limits cannot overflow; the result then
    // equals no stored id and the loop ends.
    std::int64_t id = firstId;
    for (const std::uint8_t* record = records; count < most;
         ++count, record += recordSize, out += stride, id += step) {
        // Byte 0 is the record kind, bytes 1 to 4 the object id, bytes 5 to 8 the metadata id.
        // Counting down from 20, records with ids 20, 19 and 17 give a count of 2.
        if (record[0] != static_cast<std::uint8_t>(RecordKind::ClassWithId) ||
            StoredInt32(record + 1) != id || StoredInt32(record + 5) != metadataId) {
            break;
        }
        // Records of a class without members have nothing to copy (and `out` may be null).
        if (stride != 0) {
            std::memcpy(out, record + kClassWithIdHeadSize, stride);
        }
    }
    return count;
}

// The cases differ only in the copy loop they pick; a stride without a case of its own takes the
// general loop.
std::size_t CopyRecords(const std::uint8_t* records, std::size_t most, ObjectId metadataId,
                        const RecordRun& run, std::uint8_t* out) {
    switch (run.stride) {
        case 12:
            return CopyRecordsOf<12>(records, most, run.stride, metadataId, run.firstId, run.idStep,
                                     out);
        case 16:
            return CopyRecordsOf<16>(records, most, run.stride, metadataId, run.firstId, run.idStep,
                                     out);
        default:
            return CopyRecordsOf<0>(records, most, run.stride, metadataId, run.firstId, run.idStep,
                                    out);
    }
}

// Tells the records that define an object with an id from those that refer to one, stand for a
// null or a bare value, or frame the stream. Run and ReadValueRecord both use it to refuse a
// record in the wrong place.
bool IsObjectRecord(std::uint8_t kind) {
    switch (static_cast<RecordKind>(kind)) {
        case RecordKind::ClassWithId:
        case RecordKind::SystemClassWithMembers:
        case RecordKind::ClassWithMembers:
        case RecordKind::SystemClassWithMembersAndTypes:
        case RecordKind::ClassWithMembersAndTypes:
        case RecordKind::BinaryObjectString:
        case RecordKind::BinaryArray:
        case RecordKind::ArraySinglePrimitive:
        case RecordKind::ArraySingleObject:
        case RecordKind::ArraySingleString:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Reads records without recursion: an object whose members or elements are still to be read is
// a frame on an explicit stack, and the next slot of the top frame is always read next.
class Decoder {
public:
    // A run of nulls takes at most five bytes but can claim up to 2,147,483,647 elements, so the
    // total is held to a budget that grows with the size of the stream.
    Decoder(std::span<const std::uint8_t> bytes, DecodeOptions options)
        : in_(bytes),
          options_(options),
          nullBudget_(kBaseNullElements + kNullElementsPerByte * bytes.size()) {}

    ObjectGraph Run();

private:
    // An object still being filled: `next` is the member or element to read now, `end` is one past
    // the last. The record kind is kept so that errors can name the right record.
    struct Frame {
        std::size_t object;  // in graph_.objects_
        std::uint8_t recordKind;
        std::size_t next;
        std::size_t end;
    };
    // The result of one value record; left at its defaults it stands for a single null.
    struct Slot {
        Value value;
        std::size_t count = 1;  // more than one for a run of nulls
    };
    // A reference to check once the stream has ended; the offset is that of its record, for the
    // error.
    struct PendingReference {
        ObjectId id;
        std::size_t offset;
    };

    std::uint8_t ReadRecordKind();
    void ReadHeader();
    void ReadLibrary(std::size_t start);
    ObjectId ReadObjectRecord(std::uint8_t kind, std::size_t start);
    ObjectId ReadClassWithId(std::size_t start);
    ObjectId ReadClass(std::uint8_t kind, std::size_t start);
    ObjectId ReadBinaryArray(std::size_t start);
    ObjectId ReadSingleArray(std::uint8_t kind, std::size_t start);
    TypeInfo ReadTypeInfo(BinaryType kind);
    BinaryType ReadBinaryType();
    PrimitiveType ReadPrimitiveType();
    // A primitive type that values can have (not Null or String).
    PrimitiveType ReadValueType();
    Value ReadPrimitive(PrimitiveType type);
    std::uint64_t ReadChar();
    Slot ReadValueRecord(bool inArray);
    void FillNextSlot();
    void FillPrimitiveElements(Frame& frame, ArrayObject& array);
    // Reads the value records that come next among the elements of `array` as one run, if they
    // are ClassWithId records that the general path would read to the same graph without fault;
    // returns how many it read (none: the general path reads the next element).
    std::size_t ReadRecordRun(Frame& frame, ArrayObject& array);
    // The room left in the graph's one block for elements kept as stored (StoredBytes), at least
    // `needed` bytes. All such bytes are bytes read from here on, so the block is as large as
    // the bytes left when it is first needed.
    std::span<std::uint8_t> StoreRoom(std::size_t needed);
    // Returns the object's index in graph_.objects_.
    std::size_t AddObject(ObjectId id, Object object, std::size_t start);
    void Push(std::size_t object, std::uint8_t kind, std::size_t slots);
    void ResolveReferences() const;

    ByteReader in_;
    DecodeOptions options_;
    ObjectGraph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record defined the class. Shared ownership lets
    // instances in the graph keep a layout after the decoder is gone.
    std::unordered_map<ObjectId, std::shared_ptr<const ClassLayout>> layouts_;
    // The ids taken so far, single or as the range of a run; a second claim on an id is refused.
    IdRanges ids_;
    std::vector<Frame> stack_;
    std::vector<PendingReference> references_;
    // Counts over the whole stream, not per array, so many small runs use up the same budget as
    // one large run.
    std::size_t nullElements_ = 0;
    std::size_t nullBudget_;
    std::size_t rootOffset_ = 0;
};

// Moves the graph out at the end, so a decoder serves for one stream. Reading stops at the end
// record, and bytes after it are not looked at.
ObjectGraph Decoder::Run() {
    ReadHeader();
    for (;;) {
        // Contents of an open object come before anything else, so the records below are reached
        // only between complete objects.
        if (!stack_.empty()) {
            FillNextSlot();
            continue;
        }
        const std::size_t start = in_.offset();
        const std::uint8_t kind = ReadRecordKind();
        if (kind == static_cast<std::uint8_t>(RecordKind::MessageEnd)) {
            break;
        }
        if (kind == static_cast<std::uint8_t>(RecordKind::BinaryLibrary)) {
            ReadLibrary(start);
        } else if (IsObjectRecord(kind)) {
            ReadObjectRecord(kind, start);
        } else {
            in_.FailAt(start, "this record cannot stand on its own between objects");
        }
    }
    // The graph must have its ids before ResolveReferences asks it which objects exist.
    graph_.ids_ = ids_.Sorted();
    ResolveReferences();
    return std::move(graph_);
}

std::uint8_t Decoder::ReadRecordKind() {
    // Replaces the previous record's name, so a stream that ends here is not reported as a fault
    // of the record before.
    in_.SetRecordKind("unread");
    const std::size_t start = in_.offset();
    const std::uint8_t kind = in_.U8("the record kind");
    in_.SetRecordKind(RecordKindName(kind));
    if (kind > static_cast<std::uint8_t>(RecordKind::ArraySingleString)) {
        in_.FailAt(start, fmt::format("record kind {} is not one this decoder knows", kind));
    }
    return kind;
}

void Decoder::ReadHeader() {
    const std::size_t start = in_.offset();
    if (ReadRecordKind() != static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader)) {
        in_.FailAt(start, "the stream does not start with its header record");
    }
    // Kept because a missing root shows only at the end, and the error should point back at this
    // field.
    rootOffset_ = in_.offset();
    graph_.rootId_ = in_.I32("the root id");
    in_.I32("the header id");
    const std::size_t versionOffset = in_.offset();
    const std::int32_t major = in_.I32("the major version");
    const std::int32_t minor = in_.I32("the minor version");
    if (major != 1 || minor != 0) {
        in_.FailAt(versionOffset, fmt::format("format version {}.{} is not 1.0", major, minor));
    }
}

void Decoder::ReadLibrary(std::size_t start) {
    const std::int32_t id = in_.I32("the library id");
    std::string name = in_.LengthPrefixed("the library name");
    if (!libraries_.emplace(id, std::move(name)).second) {
        in_.FailAt(start, fmt::format("library id {} is defined twice", id));
    }
}

// Returns the new object's id, which ReadValueRecord stores as a reference in the parent. Callers
// have checked the kind with IsObjectRecord, so the default case gets just the four kinds that
// define a class.
ObjectId Decoder::ReadObjectRecord(std::uint8_t kind, std::size_t start) {
    switch (static_cast<RecordKind>(kind)) {
        case RecordKind::ClassWithId:
            return ReadClassWithId(start);
        case RecordKind::BinaryObjectString: {
            const ObjectId id = in_.I32("the object id");
            AddObject(id, StringObject{in_.LengthPrefixed("the string")}, start);
            return id;
        }
        case RecordKind::BinaryArray:
            return ReadBinaryArray(start);
        case RecordKind::ArraySinglePrimitive:
        case RecordKind::ArraySingleObject:
        case RecordKind::ArraySingleString:
            return ReadSingleArray(kind, start);
        default:
            return ReadClass(kind, start);
    }
}

// Reuses a layout defined earlier in the stream, so the record holds only its ids and the member
// values. The object is added first and its values are filled in later, through the frame pushed
// here.
ObjectId Decoder::ReadClassWithId(std::size_t start) {
    const ObjectId id = in_.I32("the object id");
    const std::size_t metadataOffset = in_.offset();
    const ObjectId metadataId = in_.I32("the metadata id");
    const auto layout = layouts_.find(metadataId);
    if (layout == layouts_.end()) {
        in_.FailAt(metadataOffset,
                   fmt::format("reuses the members of object {}, which is no class read so far",
                               metadataId));
    }
    ClassObject instance{layout->second, {}};
    // Every member takes at least a byte, so this holds the record's values without trusting a
    // member count that many records reuse.
    instance.values.reserve(std::min(layout->second->members.size(), in_.left()));
    const std::size_t object = AddObject(id, std::move(instance), start);
    Push(object, static_cast<std::uint8_t>(RecordKind::ClassWithId),
         layout->second->members.size());
    return id;
}

// Reads a class definition together with its first instance. The order is fixed: id, class name,
// member names, then the types and the library id if the record kind has them. The member values
// follow and are read through the pushed frame.
ObjectId Decoder::ReadClass(std::uint8_t kind, std::size_t start) {
    const auto record = static_cast<RecordKind>(kind);
    const bool hasTypes = record == RecordKind::SystemClassWithMembersAndTypes ||
                          record == RecordKind::ClassWithMembersAndTypes;
    const bool hasLibrary =
        record == RecordKind::ClassWithMembers || record == RecordKind::ClassWithMembersAndTypes;

    auto layout = std::make_shared<ClassLayout>();
    const ObjectId id = in_.I32("the object id");
    layout->name = in_.LengthPrefixed("the class name");
    layout->hasMemberTypes = hasTypes;
    const std::int32_t count = in_.Count("the member count");
    // Every member name takes at least its length byte.
    in_.Need(static_cast<std::size_t>(count), "the member names");
    layout->members.resize(static_cast<std::size_t>(count));
    for (MemberInfo& member : layout->members) {
        member.name = in_.LengthPrefixed("a member name");
    }
    if (hasTypes) {
        in_.Need(static_cast<std::size_t>(count), "the member types");
        // All the type kinds come first, then the details of those that need any. For a float, a
        // string and a library class that is three kind bytes, then a primitive type, nothing, and
        // a class name with a library id.
        for (MemberInfo& member : layout->members) {
            member.type.kind = ReadBinaryType();
        }
        for (MemberInfo& member : layout->members) {
            member.type = ReadTypeInfo(member.type.kind);
        }
    }
    if (hasLibrary) {
        const std::size_t libraryOffset = in_.offset();
        const std::int32_t libraryId = in_.I32("the library id");
        const auto library = libraries_.find(libraryId);
        if (library == libraries_.end()) {
            in_.FailAt(libraryOffset, fmt::format("library {} was never defined", libraryId));
        }
        layout->library = library->second;
    }
    // Registered before the member values are read, so an object nested in this one can already
    // reuse the layout. If the id was taken before, AddObject below fails the decoding.
    layouts_[id] = layout;
    ClassObject instance{layout, {}};
    instance.values.reserve(layout->members.size());
    Push(AddObject(id, std::move(instance), start), kind, layout->members.size());
    return id;
}

ObjectId Decoder::ReadBinaryArray(std::size_t start) {
    ArrayObject array;
    const ObjectId id = in_.I32("the object id");
    const std::size_t shapeOffset = in_.offset();
    const std::uint8_t shape = in_.U8("the array shape");
    if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
        in_.FailAt(shapeOffset, fmt::format("array shape {} is not one this decoder knows", shape));
    }
    array.shape = static_cast<ArrayShape>(shape);
    const std::size_t rankOffset = in_.offset();
    const std::int32_t rank = in_.I32("the array rank");
    const bool oneDimensional =
        array.shape == ArrayShape::Single || array.shape == ArrayShape::SingleOffset ||
        array.shape == ArrayShape::Jagged || array.shape == ArrayShape::JaggedOffset;
    if (rank < 1 || rank > kMaxArrayRank || (oneDimensional && rank != 1)) {
        in_.FailAt(rankOffset, fmt::format("array rank {} does not fit its shape", rank));
    }
    in_.Need(4 * static_cast<std::size_t>(rank), "the array lengths");
    // The product is checked after each factor, so it is at most 2^31 - 1 before the next
    // multiplication and fits 64 bits after it. Lengths of 65,536 and 65,536 give 4,294,967,296
    // and are refused; a zero length makes the array empty.
    std::int64_t elements = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
        const std::int32_t length = in_.Count("an array length");
        elements *= length;
        if (elements > std::numeric_limits<std::int32_t>::max()) {
            in_.Fail("the array has more elements than an array can hold");
        }
        array.lengths.push_back(length);
    }
    // Lower bounds may be negative, so they are read as plain integers, not with Count.
    if (array.shape == ArrayShape::SingleOffset || array.shape == ArrayShape::JaggedOffset ||
        array.shape == ArrayShape::RectangularOffset) {
        in_.Need(4 * static_cast<std::size_t>(rank), "the array lower bounds");
        for (std::int32_t i = 0; i < rank; ++i) {
            array.lowerBounds.push_back(in_.I32("an array lower bound"));
        }
    }
    array.elementType = ReadTypeInfo(ReadBinaryType());
    const auto count = static_cast<std::size_t>(elements);
    // Only primitive elements can be checked against the bytes left. Other arrays may be filled by
    // runs of nulls, which take far fewer bytes than they have elements.
    if (array.elementType.kind == BinaryType::Primitive) {
        in_.Need(count * MinimumSize(array.elementType.primitive), "the array elements");
    }
    Push(AddObject(id, std::move(array), start), static_cast<std::uint8_t>(RecordKind::BinaryArray),
         count);
    return id;
}

// Handles the one-dimensional array records, where the record kind itself gives the element type;
// only the primitive form stores a type byte, after the length.
ObjectId Decoder::ReadSingleArray(std::uint8_t kind, std::size_t start) {
    ArrayObject array;
    const ObjectId id = in_.I32("the object id");
    const std::int32_t length = in_.Count("the array length");
    array.lengths.push_back(length);
    const auto count = static_cast<std::size_t>(length);
    switch (static_cast<RecordKind>(kind)) {
        case RecordKind::ArraySinglePrimitive:
            array.elementType.kind = BinaryType::Primitive;
            array.elementType.primitive = ReadValueType();
            in_.Need(count * MinimumSize(array.elementType.primitive), "the array elements");
            break;
        case RecordKind::ArraySingleString:
            array.elementType.kind = BinaryType::String;
            break;
        default:
            array.elementType.kind = BinaryType::Object;
            break;
    }
    Push(AddObject(id, std::move(array), start), kind, count);
    return id;
}

BinaryType Decoder::ReadBinaryType() {
    const std::size_t start = in_.offset();
    const std::uint8_t kind = in_.U8("a member type");
    if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        in_.FailAt(start, fmt::format("member type {} is not one this decoder knows", kind));
    }
    return static_cast<BinaryType>(kind);
}

// Reads the details that follow a type kind; kinds without any consume nothing. The library id is
// stored as read and not looked up here.
TypeInfo Decoder::ReadTypeInfo(BinaryType kind) {
    TypeInfo info;
    info.kind = kind;
    switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            info.primitive = ReadValueType();
            break;
        case BinaryType::SystemClass:
            info.className = in_.LengthPrefixed("a class name");
            break;
        case BinaryType::Class:
            info.className = in_.LengthPrefixed("a class name");
            info.libraryId = in_.I32("the library id");
            break;
        default:
            break;
    }
    return info;
}

PrimitiveType Decoder::ReadPrimitiveType() {
    const std::size_t start = in_.offset();
    const std::uint8_t type = in_.U8("a primitive type");
    // Refuses 0, 4 and everything above String, so the cast below yields only codes this decoder
    // accepts.
    if (type == 0 || type == 4 || type > static_cast<std::uint8_t>(PrimitiveType::String)) {
        in_.FailAt(start, fmt::format("primitive type {} is not one this decoder knows", type));
    }
    return static_cast<PrimitiveType>(type);
}

PrimitiveType Decoder::ReadValueType() {
    const std::size_t start = in_.offset();
    const PrimitiveType type = ReadPrimitiveType();
    if (type == PrimitiveType::Null || type == PrimitiveType::String) {
        in_.FailAt(start,
                   fmt::format("{} is no type for a primitive value", PrimitiveTypeName(type)));
    }
    return type;
}

Value Decoder::ReadPrimitive(PrimitiveType type) {
    Value value;
    value.kind = Value::Kind::Primitive;
    value.type = type;
    switch (type) {
        case PrimitiveType::Char:
            value.bits = ReadChar();
            return value;
        case PrimitiveType::Decimal:
            // The text goes into the graph's decimal list and the value holds its index there, so
            // the first decimal of a stream gets 0.
            value.bits = graph_.decimals_.size();
            graph_.decimals_.push_back(in_.LengthPrefixed("a decimal"));
            return value;
        case PrimitiveType::Null:
        case PrimitiveType::String:
            // Types read from the stream have passed ReadValueType and do not get here; Fail does
            // not return, so nothing falls through to the default case.
            in_.Fail(fmt::format("{} is no type for a primitive value", PrimitiveTypeName(type)));
        default:
            return Value::FromStored(type,
                                     in_.Take(FixedSize(type), PrimitiveTypeName(type)).data());
    }
}

// Decodes one UTF-8 character to its code point. The lead byte gives the number of bytes that
// follow and the top bits, and each further byte adds six: 0xE2 0x82 0xAC goes 2, then 2 * 64 + 2
// = 130, then 130 * 64 + 44 = 8364. Bytes below 0x80 stand for themselves.
std::uint64_t Decoder::ReadChar() {
    const std::size_t start = in_.offset();
    const std::uint8_t lead = in_.U8("a character");
    std::size_t more = 0;
    std::uint64_t codePoint = lead;
    if (lead >= 0xf0 && lead < 0xf8) {
        more = 3;
        codePoint = lead & 0x07u;
    } else if (lead >= 0xe0 && lead < 0xf0) {
        more = 2;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xc0 && lead < 0xe0) {
        more = 1;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0x80) {
        in_.FailAt(start, "a character does not start with a valid UTF-8 byte");
    }
    for (std::size_t i = 0; i < more; ++i) {
        const std::uint8_t next = in_.U8("a character");
        if ((next & 0xc0u) != 0x80u) {
            in_.FailAt(start, "a character is not valid UTF-8");
        }
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    return codePoint;
}

// Reads the record that fills one member or element, or several elements for a run of nulls. It
// loops because library definitions may stand before the value; they are taken in and fill no
// slot.
Decoder::Slot Decoder::ReadValueRecord(bool inArray) {
    for (;;) {
        const std::size_t start = in_.offset();
        const std::uint8_t kind = ReadRecordKind();
        Slot slot;
        switch (static_cast<RecordKind>(kind)) {
            case RecordKind::BinaryLibrary:
                ReadLibrary(start);
                continue;
            case RecordKind::MemberPrimitiveTyped:
                slot.value = ReadPrimitive(ReadValueType());
                return slot;
            case RecordKind::MemberReference:
                slot.value.kind = Value::Kind::Reference;
                slot.value.reference = in_.I32("the referenced id");
                // The object may be defined further on, so the check waits for ResolveReferences.
                references_.push_back({slot.value.reference, start});
                return slot;
            case RecordKind::ObjectNull:
                return slot;
            case RecordKind::ObjectNullMultiple256:
            case RecordKind::ObjectNullMultiple: {
                if (!inArray) {
                    in_.FailAt(start, "a run of nulls can only stand among array elements");
                }
                const std::size_t countOffset = in_.offset();
                slot.count = kind == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256)
                                 ? in_.U8("the null count")
                                 : static_cast<std::size_t>(in_.Count("the null count"));
                // An accepted run therefore fills at least one element.
                if (slot.count == 0) {
                    in_.FailAt(countOffset, "a run of nulls is empty");
                }
                return slot;
            }
            default:
                if (!IsObjectRecord(kind)) {
                    in_.FailAt(start, "this record cannot stand for a member or an element");
                }
                slot.value.kind = Value::Kind::Reference;
                // Adds the nested object and may push a frame for it, but does not read its
                // contents; later FillNextSlot calls do that before the parent continues, so depth
                // costs stack_ entries and not call stack.
                slot.value.reference = ReadObjectRecord(kind, start);
                return slot;
        }
    }
}

void Decoder::FillNextSlot() {
    // Pushing a frame can reallocate the stack, which invalidates `frame` but not this index.
    const std::size_t depth = stack_.size() - 1;
    Frame& frame = stack_.back();
    if (frame.next == frame.end) {
        stack_.pop_back();
        return;
    }
    // Reading a nested object left its own record name behind; this puts back the owner's for
    // errors in values stored inline.
    in_.SetRecordKind(RecordKindName(frame.recordKind));
    // Objects never move (the graph keeps them in a deque), so this stays valid while records
    // read below add more.
    Object& object = graph_.objects_[frame.object];
    if (auto* instance = std::get_if<ClassObject>(&object)) {
        // Advanced before the value is read, since `frame` must not be touched once a nested
        // record has been pushed.
        const MemberInfo& member = instance->layout->members[frame.next++];
        // A typed primitive is stored bare, without a record kind in front. Members of any other
        // type, and all members of a class recorded without types, come as value records.
        if (instance->layout->hasMemberTypes && member.type.kind == BinaryType::Primitive) {
            instance->values.push_back(ReadPrimitive(member.type.primitive));
        } else {
            // `frame` may be gone once a nested record is pushed; `instance` stays.
            instance->values.push_back(ReadValueRecord(false).value);
        }
        return;
    }
    auto& array = std::get<ArrayObject>(object);
    if (array.elementType.kind == BinaryType::Primitive) {
        FillPrimitiveElements(frame, array);
        return;
    }
    if (options_.recordRuns && ReadRecordRun(frame, array) > 0) {
        return;
    }
    const std::size_t before = frame.next;
    const std::size_t missing = frame.end - before;
    const std::size_t recordOffset = in_.offset();
    // `frame` may be gone once a nested record is pushed; its place on the stack stays.
    const Slot slot = ReadValueRecord(true);
    // With 5 elements missing, a run of 3 nulls leaves 2 to read; an ordinary value moves on by
    // one.
    stack_[depth].next = before + slot.count;
    if (slot.count > missing) {
        in_.FailAt(recordOffset, fmt::format("a run of {} nulls overruns the array, which has {} "
                                             "elements still to come",
                                             slot.count, missing));
    }
    // Single values are not counted, as each takes at least a byte of the stream.
    if (slot.count > 1) {
        nullElements_ += slot.count;
        if (nullElements_ > nullBudget_) {
            in_.FailAt(recordOffset,
                       fmt::format("runs of nulls add more than the {} elements a stream of this "
                                   "size may hold",
                                   nullBudget_));
        }
    }
    array.elements.Append(slot.value, slot.count);
}

// Consumes all the elements that are left in one call. Types of fixed size are copied as one
// block; the others are read value by value, because their lengths are known only once they are
// read.
void Decoder::FillPrimitiveElements(Frame& frame, ArrayObject& array) {
    const PrimitiveType type = array.elementType.primitive;
    const std::size_t missing = frame.end - frame.next;
    if (FixedSize(type) != 0) {
        const std::size_t size = missing * FixedSize(type);
        in_.Need(size, "the array elements");
        // Must come before Take: the block is sized by the bytes left at its first use, and after
        // Take these elements would no longer be counted.
        const std::span<std::uint8_t> room = StoreRoom(size);
        const auto read = in_.Take(size, "the array elements");
        std::copy(read.begin(), read.end(), room.begin());
        const std::span<const std::uint8_t> stored = graph_.stored_.Keep(size);
        array.elements.Append(PrimitiveBlock{type, stored});
        frame.next = frame.end;
        return;
    }
    for (; frame.next < frame.end; ++frame.next) {
        array.elements.Append(ReadPrimitive(type), 1);
    }
}

std::size_t Decoder::ReadRecordRun(Frame& frame, ArrayObject& array) {
    const std::span<const std::uint8_t> rest = in_.Rest();
    // Only peeks at the bytes. Nothing is consumed until the run is settled, so returning 0 leaves
    // the general path at the same record.
    if (rest.size() < kClassWithIdHeadSize ||
        rest[0] != static_cast<std::uint8_t>(RecordKind::ClassWithId)) {
        return 0;
    }
    const ObjectId metadataId = StoredInt32(&rest[5]);
    const auto layout = layouts_.find(metadataId);
    // An unknown layout, or members nested too deep, is left to the general path, which raises the
    // error with its proper offset.
    if (layout == layouts_.end() || !RecordRun::Holds(*layout->second) ||
        (!layout->second->members.empty() && stack_.size() >= kMaxNestingDepth)) {
        return 0;
    }
    const ObjectId firstId = StoredInt32(&rest[1]);
    std::size_t missing = frame.end - frame.next;
    RecordRun run(layout->second, firstId, -1);
    const std::size_t recordSize = kClassWithIdHeadSize + run.stride;
    // The formatter counts ids down; a run that counts up is read as well.
    if (rest.size() >= 2 * recordSize && rest[recordSize] == rest[0] &&
        StoredInt32(&rest[recordSize + 1]) == static_cast<std::int64_t>(firstId) + 1) {
        run.idStep = 1;
    }
    // Whole records only: with 21 bytes per record and 100 bytes left, at most 4 are considered.
    missing = std::min(missing, rest.size() / recordSize);
    const std::size_t free = ids_.FreeIds(firstId, run.idStep, missing);
    // The first id cannot be used, and the general path reports why.
    if (free == 0) {
        return 0;
    }
    // Copied straight into the graph's block for stored bytes, which has room for the members of
    // every record left in the stream; only those of the records taken are kept.
    const std::size_t count =
        CopyRecords(rest.data(), free, metadataId, run, StoreRoom(free * run.stride).data());
    // Keeps just the bytes of the records that matched; the rest of the room stays free for later
    // use.
    run.bytes = graph_.stored_.Keep(count * run.stride);
    run.count = count;
    in_.Skip(count * recordSize);
    frame.next += count;
    // The first record supplied the id and metadata id being compared, so at least one record
    // matched and `count - 1` is valid. Read before the run is moved into the array. Ten records
    // counting down from 50 end at 41, and the range claimed is 41 to 50.
    const ObjectId lastId = run.IdOf(count - 1);
    const std::size_t object = frame.object;
    const std::size_t piece = array.elements.Append(std::move(run));
    // FreeIds made sure no id of the run is taken.
    if (!ids_.Claim({std::min(firstId, lastId), std::max(firstId, lastId), object, piece})) {
        throw std::logic_error("a run of records took ids already taken");
    }
    // Records of a run count as objects of the graph although none of them gets an entry in
    // objects_.
    graph_.size_ += count;
    return count;
}

std::span<std::uint8_t> Decoder::StoreRoom(std::size_t needed) {
    if (graph_.stored_.empty()) {
        graph_.stored_ = StoredBytes(in_.left());
    }
    const std::span<std::uint8_t> room = graph_.stored_.Room();
    // Stored bytes are copies of stream bytes read after the block was made, so they cannot
    // outgrow it. A failure here means that the decoder broke this rule, not that the stream is
    // bad, hence no DecodeError.
    if (room.size() < needed) {
        throw std::logic_error("stored element bytes beyond the bytes left to read");
    }
    return room;
}

// Gives the object its place in the graph and claims its id, as a range of one that belongs to no
// run. Id 0 and an id already taken, by a single object or within a run, are errors.
std::size_t Decoder::AddObject(ObjectId id, Object object, std::size_t start) {
    if (id == 0) {
        in_.FailAt(start, "an object has id 0");
    }
    const std::size_t index = graph_.objects_.size();
    if (!ids_.Claim({id, id, index, IdRange::kNoRun})) {
        in_.FailAt(start, fmt::format("object id {} is defined twice", id));
    }
    ++graph_.size_;
    graph_.objects_.push_back(std::move(object));
    return index;
}

// Opens an object for filling. One without slots is complete already, gets no frame and does not
// count as a level.
void Decoder::Push(std::size_t object, std::uint8_t kind, std::size_t slots) {
    if (slots == 0) {
        return;
    }
    // A parent's frame stays until its nested objects are done, so a linked list whose nodes each
    // contain the next one inline takes a frame per node.
    if (stack_.size() >= kMaxNestingDepth) {
        in_.Fail(fmt::format("records nest deeper than {} levels", kMaxNestingDepth));
    }
    stack_.push_back({object, kind, 0, slots});
}

// Reports the first unresolved reference in stream order, and the root only after them. The errors
// are built here with the saved offsets, because the reader by now stands at the end record and
// would name that.
void Decoder::ResolveReferences() const {
    for (const PendingReference& reference : references_) {
        if (!graph_.Contains(reference.id)) {
            throw DecodeError(
                reference.offset, "MemberReference",
                fmt::format("refers to object {}, which the stream never defines", reference.id));
        }
    }
    if (!graph_.Contains(graph_.rootId_)) {
        throw DecodeError(rootOffset_, "SerializedStreamHeader",
                          fmt::format("the root object {} is never defined", graph_.rootId_));
    }
}

// Returns a complete graph or throws at the first fault; a partly read graph is never handed out.
ObjectGraph Decode(std::span<const std::uint8_t> bytes, DecodeOptions options) {
    return Decoder(bytes, options).Run();
}

}  // namespace engine::nrbf
