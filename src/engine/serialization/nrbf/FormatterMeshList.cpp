#include "engine/serialization/nrbf/FormatterMeshList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/serialization/nrbf/ByteReader.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/Grammar.h"
#include "engine/serialization/nrbf/MeshRecordNames.h"

namespace engine::nrbf {
namespace {

// Thrown wherever the stream leaves the one layout read here; the general path takes over.
struct Declined {};

void Expect(bool holds) {
    if (!holds) {
        throw Declined{};
    }
}

struct ValueClass {
    std::string_view name;
    std::span<const std::string_view> members;  // all floats
    ElementKind kind;
};

constexpr ValueClass kVectorClass{kVector3Class, kVectorMembers, ElementKind::Vectors};
constexpr ValueClass kColorValueClass{kColorClass, kColorMembers, ElementKind::Colors};

struct ArrayRead {
    ObjectId id;
    std::optional<ElementKind> kind;  // none for an empty array
    std::size_t number;               // the sink's, for a non-empty one
};

// The element of sorted `items` with `id`, or nullptr; `hint` is where the last search ended,
// which is where the next one usually finds its item, since ids mostly come in the stream's order.
template <typename Item>
const Item* FindById(const std::vector<Item>& items, ObjectId id, std::size_t& hint) {
    auto found = items.begin() + static_cast<std::ptrdiff_t>(std::min(hint, items.size()));
    if (found == items.end() || found->id != id) {
        found =
            std::lower_bound(items.begin(), items.end(), id,
                             [](const Item& item, ObjectId wanted) { return item.id < wanted; });
        if (found == items.end() || found->id != id) {
            return nullptr;
        }
    }
    hint = static_cast<std::size_t>(found - items.begin()) + 1;
    return &*found;
}

template <typename Item>
void SortById(std::vector<Item>& items) {
    const auto byId = [](const Item& a, const Item& b) { return a.id < b.id; };
    if (!std::is_sorted(items.begin(), items.end(), byId)) {
        std::sort(items.begin(), items.end(), byId);
    }
}

struct MeshRead {
    ObjectId id;
    std::array<ObjectId, 4> arrays;  // 0 for a null member
};

// Ids from `low` to `high`, each taken by one object.
struct IdSpan {
    ObjectId low;
    ObjectId high;
};

// Copies the members of the `count` ClassWithId records at `records`, `MemberBytes` of them in
// each, to `out`, and returns the id of the last record; throws Declined unless every record
// reuses `layout` and carries the id after the one before, counting on from `firstId` by `step`.
template <std::size_t MemberBytes>
std::int64_t CopyRecordMembers(const std::uint8_t* records, std::size_t count, ObjectId layout,
                               std::int64_t firstId, std::int64_t step, std::byte* out) {
    // A record's kind byte, id and the three low bytes of its layout id are compared as one
    // word, the layout's high byte on its own; any difference leaves its mark.
    const auto layoutBits = static_cast<std::uint32_t>(layout);
    const std::uint64_t fixedBits = static_cast<std::uint64_t>(RecordKind::ClassWithId) |
                                    std::uint64_t{layoutBits & 0xffffffu} << 40;
    const auto layoutHigh = static_cast<std::uint8_t>(layoutBits >> 24);
    constexpr std::size_t kRecordSize = kClassWithIdHeadSize + MemberBytes;
    // The id sits in bytes 1 to 4 of the word, so the next record's word is one step of 256 on.
    // Only ids passing 0 carry into the layout bytes; those the caller refuses anyway.
    std::uint64_t expected = fixedBits | std::uint64_t{static_cast<std::uint32_t>(firstId)} << 8;
    const std::uint64_t stepBits = static_cast<std::uint64_t>(step) << 8;
    bool stray = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the head compared byte for byte (bytes 0 to 8 count), the members
    // copied as one block. Twelve members' bytes are copied with four of the next record's, which
    // the next copy overwrites, so the last such record is left to the plain loop below.
    const std::size_t blockCount =
        MemberBytes == 16 ? count : count - std::min<std::size_t>(count, 1);
    __m128i want = _mm_set_epi64x(layoutHigh, static_cast<std::int64_t>(expected));
    const __m128i wantStep = _mm_set_epi64x(0, static_cast<std::int64_t>(stepBits));
    __m128i same = _mm_set1_epi8(-1);
    const auto copyRecord = [&](const std::uint8_t* record, std::byte* to, __m128i wanted) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(to),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + kClassWithIdHeadSize)));
        return _mm_cmpeq_epi8(head, wanted);
    };
    // Two records a round, each with its own expected head, so the rounds overlap.
    const __m128i wantTwoSteps = _mm_add_epi64(wantStep, wantStep);
    __m128i wantNext = _mm_add_epi64(want, wantStep);
    want = _mm_add_epi64(wantNext, wantStep);
    __m128i sameNext = same;
    for (; i + 2 <= blockCount; i += 2, records += 2 * kRecordSize, out += 2 * MemberBytes) {
        sameNext = _mm_and_si128(sameNext, copyRecord(records, out, wantNext));
        same = _mm_and_si128(same, copyRecord(records + kRecordSize, out + MemberBytes, want));
        wantNext = _mm_add_epi64(wantNext, wantTwoSteps);
        want = _mm_add_epi64(want, wantTwoSteps);
    }
    want = _mm_sub_epi64(wantNext, wantStep);
    same = _mm_and_si128(same, sameNext);
    for (; i < blockCount; ++i, records += kRecordSize, out += MemberBytes) {
        want = _mm_add_epi64(want, wantStep);
        same = _mm_and_si128(same, copyRecord(records, out, want));
    }
    stray = (_mm_movemask_epi8(same) & 0x1ff) != 0x1ff;
    expected = static_cast<std::uint64_t>(_mm_cvtsi128_si64(want));
#endif
    std::uint64_t strayBits = 0;
    for (; i < count; ++i, records += kRecordSize, out += MemberBytes) {
        expected += stepBits;
        std::uint64_t head;
        std::memcpy(&head, records, sizeof(head));
        strayBits |= (head ^ expected) | static_cast<std::uint64_t>(records[8] ^ layoutHigh);
        std::memcpy(out, records + kClassWithIdHeadSize, MemberBytes);
    }
    const std::int64_t id = firstId + step * static_cast<std::int64_t>(count);
    Expect(!stray && strayBits == 0);
    return id;
}

class LayoutReader {
public:
    LayoutReader(std::span<const std::uint8_t> bytes, MeshArraySink& sink)
        : in_(bytes),
          sink_(sink),
          nullBudget_(kBaseNullElements + kNullElementsPerByte * bytes.size()) {}

    // Throws Declined or DecodeError.
    FormatterMeshList Read();

private:
    void Kind(RecordKind kind) { Expect(in_.U8("") == static_cast<std::uint8_t>(kind)); }
    void Byte(std::uint8_t value) { Expect(in_.U8("") == value); }
    void Int(std::int32_t value) { Expect(in_.I32("") == value); }
    void Name(std::string_view name) { Expect(in_.LengthPrefixedView("") == name); }
    ObjectId Id() {
        const ObjectId id = in_.I32("");
        Expect(id != 0);
        ids_.push_back({id, id});
        return id;
    }
    // The class name and library of a member or element typed as a class: not checked, as the
    // general path does not check them.
    void SkipClassTypeInfo() {
        in_.LengthPrefixedView("");
        in_.I32("");
    }

    void ReadHeaderAndList(std::int32_t& version);
    void ReadItems(std::int32_t& capacity);
    // The arrays of every mesh of the list, once every record is read.
    std::vector<std::array<std::size_t, 4>> ListedArrays();
    void ReadMesh(ObjectId id);
    void ReadMeshLayout();
    void ReadRecordArray();
    void ReadIntegerArray();
    // The first value record of an array: a class record the first time, then records reusing it.
    const ValueClass& ReadFirstValue(ObjectId& id);
    void CheckIds();
    bool IsObject(ObjectId id) const;

    ByteReader in_;
    MeshArraySink& sink_;
    std::size_t arraysAdded_ = 0;
    std::size_t nullBudget_;
    std::int32_t libraryId_ = 0;
    ObjectId itemsId_ = 0;
    std::int32_t size_ = 0;
    std::vector<ObjectId> items_;
    std::optional<ObjectId> meshLayout_;
    std::optional<ObjectId> vectorLayout_;
    std::optional<ObjectId> colorLayout_;
    std::vector<MeshRead> meshRecords_;
    std::vector<ArrayRead> arrays_;
    std::vector<IdSpan> ids_;        // the objects'; after CheckIds, every id
    std::vector<IdSpan> recordIds_;  // those of each array's value records
};

FormatterMeshList LayoutReader::Read() {
    FormatterMeshList list;
    ReadHeaderAndList(list.version);
    ReadItems(list.capacity);
    for (;;) {
        const std::uint8_t kind = in_.U8("");
        switch (static_cast<RecordKind>(kind)) {
            case RecordKind::MessageEnd:
                break;
            case RecordKind::ClassWithMembersAndTypes:
                ReadMeshLayout();
                continue;
            case RecordKind::ClassWithId: {
                const ObjectId id = Id();
                Expect(meshLayout_.has_value());
                Int(*meshLayout_);
                ReadMesh(id);
                continue;
            }
            case RecordKind::BinaryArray:
                ReadRecordArray();
                continue;
            case RecordKind::ArraySinglePrimitive:
                ReadIntegerArray();
                continue;
            default:
                throw Declined{};
        }
        break;
    }
    CheckIds();
    list.meshes = ListedArrays();
    return list;
}

std::vector<std::array<std::size_t, 4>> LayoutReader::ListedArrays() {
    SortById(arrays_);
    SortById(meshRecords_);
    // Every reference must lead to an object, as decoding demands of the whole graph; those of
    // listed meshes to arrays of the member's kind.
    std::vector<std::array<const ArrayRead*, 4>> found(meshRecords_.size());
    std::size_t hint = 0;
    for (std::size_t mesh = 0; mesh < meshRecords_.size(); ++mesh) {
        for (std::size_t member = 0; member < 4; ++member) {
            const ObjectId id = meshRecords_[mesh].arrays[member];
            if (id != 0) {
                found[mesh][member] = FindById(arrays_, id, hint);
                Expect(found[mesh][member] != nullptr || IsObject(id));
            }
        }
    }
    std::vector<std::array<std::size_t, 4>> listed;
    listed.reserve(items_.size());
    hint = 0;
    for (const ObjectId item : items_) {
        const MeshRead* record = FindById(meshRecords_, item, hint);
        Expect(record != nullptr);
        const auto& arrays = found[static_cast<std::size_t>(record - meshRecords_.data())];
        std::array<std::size_t, 4>& numbers = listed.emplace_back();
        for (std::size_t member = 0; member < 4; ++member) {
            numbers[member] = FormatterMeshList::kNoElements;
            if (record->arrays[member] == 0) {
                continue;
            }
            const ArrayRead* array = arrays[member];
            Expect(array != nullptr);
            // An empty array of any kind reads as no elements.
            if (array->kind) {
                const auto wanted = static_cast<MeshArray>(member);
                Expect(*array->kind == (wanted == MeshArray::Triangles ? ElementKind::Integers
                                        : wanted == MeshArray::Colors  ? ElementKind::Colors
                                                                       : ElementKind::Vectors));
                numbers[member] = array->number;
            }
        }
    }
    return listed;
}

void LayoutReader::ReadHeaderAndList(std::int32_t& version) {
    Kind(RecordKind::SerializedStreamHeader);
    const ObjectId root = in_.I32("");
    in_.I32("");
    Int(1);
    Int(0);
    Kind(RecordKind::BinaryLibrary);
    libraryId_ = in_.I32("");
    in_.LengthPrefixedView("");

    Kind(RecordKind::SystemClassWithMembersAndTypes);
    Expect(Id() == root);
    Expect(in_.LengthPrefixedView("").starts_with(kListClassPrefix));
    Int(3);
    Name("_items");
    Name("_size");
    Name("_version");
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    SkipClassTypeInfo();
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    Kind(RecordKind::MemberReference);
    itemsId_ = in_.I32("");
    size_ = in_.I32("");
    version = in_.I32("");
}

void LayoutReader::ReadItems(std::int32_t& capacity) {
    Kind(RecordKind::BinaryArray);
    Expect(Id() == itemsId_);
    Byte(static_cast<std::uint8_t>(ArrayShape::Single));
    Int(1);
    capacity = in_.Count("");
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    SkipClassTypeInfo();
    Expect(size_ >= 0 && size_ <= capacity);
    // Each listed item is a reference of five bytes.
    in_.Need(static_cast<std::size_t>(size_) * 5, "");
    items_.reserve(static_cast<std::size_t>(size_));
    for (std::int32_t i = 0; i < size_; ++i) {
        Kind(RecordKind::MemberReference);
        items_.push_back(in_.I32(""));
    }
    // The rest of the items are nulls, one by one or in runs, within the decoder's budget.
    std::size_t missing = static_cast<std::size_t>(capacity - size_);
    std::size_t nullElements = 0;
    while (missing > 0) {
        const std::uint8_t kind = in_.U8("");
        std::size_t count = 1;
        if (kind == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256)) {
            count = in_.U8("");
        } else if (kind == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple)) {
            count = static_cast<std::size_t>(in_.Count(""));
        } else {
            Expect(kind == static_cast<std::uint8_t>(RecordKind::ObjectNull));
        }
        Expect(count > 0 && count <= missing);
        if (count > 1) {
            nullElements += count;
            Expect(nullElements <= nullBudget_);
        }
        missing -= count;
    }
}

void LayoutReader::ReadMeshLayout() {
    Expect(!meshLayout_);
    const ObjectId id = Id();
    Name(kMeshClass);
    Int(4);
    for (const std::string_view member : kMeshMembers) {
        Name(member);
    }
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    Byte(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    SkipClassTypeInfo();
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    SkipClassTypeInfo();
    SkipClassTypeInfo();
    Int(libraryId_);
    meshLayout_ = id;
    ReadMesh(id);
}

void LayoutReader::ReadMesh(ObjectId id) {
    MeshRead& mesh = meshRecords_.emplace_back(MeshRead{id, {}});
    for (ObjectId& array : mesh.arrays) {
        const std::uint8_t kind = in_.U8("");
        if (kind == static_cast<std::uint8_t>(RecordKind::ObjectNull)) {
            continue;
        }
        Expect(kind == static_cast<std::uint8_t>(RecordKind::MemberReference));
        array = in_.I32("");
        Expect(array != 0);
    }
}

const ValueClass& LayoutReader::ReadFirstValue(ObjectId& id) {
    const std::uint8_t kind = in_.U8("");
    if (kind == static_cast<std::uint8_t>(RecordKind::ClassWithId)) {
        id = in_.I32("");
        const ObjectId layout = in_.I32("");
        if (vectorLayout_ == layout) {
            return kVectorClass;
        }
        Expect(colorLayout_ == layout);
        return kColorValueClass;
    }
    Expect(kind == static_cast<std::uint8_t>(RecordKind::ClassWithMembersAndTypes));
    id = in_.I32("");
    const std::string_view name = in_.LengthPrefixedView("");
    const bool vector = name == kVectorClass.name;
    Expect(vector || name == kColorValueClass.name);
    const ValueClass& shape = vector ? kVectorClass : kColorValueClass;
    std::optional<ObjectId>& layout = vector ? vectorLayout_ : colorLayout_;
    Expect(!layout);
    Int(static_cast<std::int32_t>(shape.members.size()));
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
        Name(shape.members[i]);
    }
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
        Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    }
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
        Byte(static_cast<std::uint8_t>(PrimitiveType::Single));
    }
    Int(libraryId_);
    layout = id;
    return shape;
}

void LayoutReader::ReadRecordArray() {
    const ObjectId id = Id();
    Byte(static_cast<std::uint8_t>(ArrayShape::Single));
    Int(1);
    const auto count = static_cast<std::size_t>(in_.Count(""));
    Byte(static_cast<std::uint8_t>(BinaryType::Class));
    SkipClassTypeInfo();
    if (count == 0) {
        arrays_.push_back({id, std::nullopt, 0});
        return;
    }
    ObjectId firstId = 0;
    const ValueClass& shape = ReadFirstValue(firstId);
    const std::size_t memberBytes = shape.members.size() * sizeof(float);
    const std::size_t recordSize = kClassWithIdHeadSize + memberBytes;
    in_.Need(memberBytes + (count - 1) * recordSize, "");
    const ObjectId layout = *(shape.kind == ElementKind::Vectors ? vectorLayout_ : colorLayout_);
    const std::span<std::byte> room = sink_.Add(shape.kind, count);
    if (room.size() != count * memberBytes) {
        throw std::logic_error("a mesh array sink handed out room of the wrong size");
    }
    std::byte* out = room.data();
    std::memcpy(out, in_.Rest().data(), memberBytes);
    out += memberBytes;
    const std::uint8_t* records = in_.Rest().data() + memberBytes;
    // The records after the first count their ids on by one, up or down.
    const std::int64_t step = count > 1 && static_cast<std::int64_t>(StoredInt32(records + 1)) ==
                                               static_cast<std::int64_t>(firstId) + 1
                                  ? 1
                                  : -1;
    const std::int64_t lastId =
        memberBytes == 12 ? CopyRecordMembers<12>(records, count - 1, layout, firstId, step, out)
                          : CopyRecordMembers<16>(records, count - 1, layout, firstId, step, out);
    // Ids must stay within 32 bits and never reach 0.
    Expect(lastId >= std::numeric_limits<std::int32_t>::min() &&
           lastId <= std::numeric_limits<std::int32_t>::max() &&
           (std::min<std::int64_t>(firstId, lastId) > 0 ||
            std::max<std::int64_t>(firstId, lastId) < 0));
    recordIds_.push_back({static_cast<ObjectId>(std::min<std::int64_t>(firstId, lastId)),
                          static_cast<ObjectId>(std::max<std::int64_t>(firstId, lastId))});
    in_.Skip(memberBytes + (count - 1) * recordSize);
    arrays_.push_back({id, shape.kind, arraysAdded_++});
}

void LayoutReader::ReadIntegerArray() {
    const ObjectId id = Id();
    const auto count = static_cast<std::size_t>(in_.Count(""));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    const std::span<const std::uint8_t> stored = in_.Take(count * sizeof(std::int32_t), "");
    if (count == 0) {
        arrays_.push_back({id, std::nullopt, 0});
        return;
    }
    const std::span<std::byte> room = sink_.Add(ElementKind::Integers, count);
    if (room.size() != stored.size()) {
        throw std::logic_error("a mesh array sink handed out room of the wrong size");
    }
    std::memcpy(room.data(), stored.data(), stored.size());
    arrays_.push_back({id, ElementKind::Integers, arraysAdded_++});
}

void LayoutReader::CheckIds() {
    // Formatters hand out ids upwards to objects and downwards to value records, so the value
    // records' ids, turned round, and then the objects' usually come in order already.
    std::vector<IdSpan> ids(recordIds_.rbegin(), recordIds_.rend());
    ids.insert(ids.end(), ids_.begin(), ids_.end());
    const auto byLow = [](const IdSpan& a, const IdSpan& b) { return a.low < b.low; };
    if (!std::is_sorted(ids.begin(), ids.end(), byLow)) {
        std::sort(ids.begin(), ids.end(), byLow);
    }
    ids_ = std::move(ids);
    for (std::size_t i = 1; i < ids_.size(); ++i) {
        Expect(ids_[i].low > ids_[i - 1].high);
    }
}

bool LayoutReader::IsObject(ObjectId id) const {
    const auto after =
        std::upper_bound(ids_.begin(), ids_.end(), id,
                         [](ObjectId wanted, const IdSpan& span) { return wanted < span.low; });
    return after != ids_.begin() && id <= std::prev(after)->high;
}

}  // namespace

std::optional<FormatterMeshList> ReadFormatterMeshList(std::span<const std::uint8_t> bytes,
                                                       MeshArraySink& sink) {
    try {
        return LayoutReader(bytes, sink).Read();
    } catch (const Declined&) {
        return std::nullopt;
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace engine::nrbf
