/*
 * Works out where each member of a packed record lies and decodes it on demand. Holds is the
 * precondition for the rest: offsets are sums of fixed member sizes, so a member without one would
 * shift everything after it.
 */
#include "engine/serialization/nrbf/RecordRun.h"

namespace engine::nrbf {

bool RecordRun::Holds(const ClassLayout& layout) {
    if (!layout.hasMemberTypes) {
        return false;
    }
    for (const MemberInfo& member : layout.members) {
        if (member.type.kind != BinaryType::Primitive || FixedSize(member.type.primitive) == 0) {
            return false;
        }
    }
    return true;
}

RecordRun::RecordRun(std::shared_ptr<const ClassLayout> layout, ObjectId firstId,
                     std::int32_t idStep)
    : layout(std::move(layout)), firstId(firstId), idStep(idStep) {
    // `this->` matters: the parameter of the same name has been moved from and is null here.
    stride = OffsetOf(this->layout->members.size());
}

// Members are packed without padding: after an Int32 and a Double, member 2 starts at 12. Passing
// the member count gives the whole record's size.
std::size_t RecordRun::OffsetOf(std::size_t member) const {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < member; ++i) {
        offset += FixedSize(layout->members[i].type.primitive);
    }
    return offset;
}

Value RecordRun::Member(std::size_t index, std::size_t member) const {
    return Value::FromStored(layout->members[member].type.primitive,
                             Record(index) + OffsetOf(member));
}

}  // namespace engine::nrbf
