/*
 * Keeps each object's pose local to its parent and works out the world pose only when someone asks
 * for it. The local setters store a value and call MarkDirty, which spreads down the children; the
 * world getters call UpdateWorld, which climbs to the parents and refreshes what is dirty. World
 * setters convert into the parent's space and end in the local setters, so all of them share the
 * same dirty handling. SetParent and Detach keep the parent link and the child list, or the
 * scene's root list, in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A value written again as it is (a bone a clip holds still, a body at rest) leaves the world
// poses below it valid. Compared bit for bit, so that even a zero's sign is kept as written.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    if (SameBits(position, localPosition_)) {
        return;
    }
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Normalized before the comparison, so a scaled copy of the current rotation can count as
    // unchanged, and UpdateWorld can rely on a unit quaternion.
    const Quaternion normalized = glm::normalize(rotation);
    if (SameBits(normalized, localRotation_)) {
        return;
    }
    localRotation_ = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (SameBits(scale, localScale_)) {
        return;
    }
    localScale_ = scale;
    MarkDirty();
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// The length of a matrix column gives the scale on that axis but loses its sign, so a mirrored
// axis is restored from the object's own local scale: a root with local x scale -2 yields 2 * -1 =
// -2.
Vector3 Transform::lossyScale() const {
    const Matrix4x4& m = localToWorldMatrix();
    const auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    return {glm::length(Vector3(m[0])) * sign(localScale_.x),
            glm::length(Vector3(m[1])) * sign(localScale_.y),
            glm::length(Vector3(m[2])) * sign(localScale_.z)};
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

// World rotation is parent rotation times local rotation, so the parent's inverse on the left
// leaves the local part.
void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - position();
    // The limit is on the squared distance: a point within about 1e-6 units gives no usable
    // direction and leaves the rotation as it is.
    if (glm::dot(direction, direction) > 1e-12f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

// A local offset is turned by the rotation but not scaled, so (0, 0, 1) on an object scaled by 2
// still moves it one world unit.
void Transform::Translate(Vector3 offset, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool inWorldSpace) {
    const Quaternion delta = Euler(eulerDegrees);
    // The side of the product picks the axes: delta on the left turns about the world's, on the
    // right about the object's own.
    if (inWorldSpace) {
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::TransformDirection(Vector3 localDirection) const {
    return rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return *top;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes one name off the path and recurses with the rest: "a/b" looks for "a" here, then "b" below
// it. Only the first child with a matching name is followed.
Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() == first) {
            return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t Transform::SiblingCount() const {
    return parent_ ? parent_->children_.size() : gameObject_.scene().RootCount();
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return gameObject_.scene().RootIndex(gameObject_);
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        gameObject_.scene().SetRootIndex(gameObject_, index);
        return;
    }
    auto& siblings = parent_->children_;
    // Removed before clamping, so the index refers to the list without this transform. Among 4
    // siblings 3 remain, index 3 appends, and 9 is clamped to 3.
    std::erase(siblings, this);
    const auto clamped =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("cannot parent '{}' under its own child '{}'", gameObject_.name(),
                   newParent->gameObject().name());
        return;
    }
    if (newParent != nullptr && &newParent->gameObject().scene() != &gameObject_.scene()) {
        Log::Error("cannot parent '{}' under '{}' of another scene", gameObject_.name(),
                   newParent->gameObject().name());
        return;
    }
    // The world pose must be read before Detach, while the old parent still takes part in it.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    Detach();
    parent_ = newParent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        gameObject_.scene().AddRoot(gameObject_);
    }
    if (worldPositionStays) {
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // A parent squashed flat on an axis cannot be divided out; keep the scale as it is.
            if (std::abs(parentScale[axis]) > 1e-6f) {
                // Divides the new parent's scale out: a world scale of 6 under a parent scaled by
                // 2 becomes a local 3.
                localScale_[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        // The scale was written directly, and SetPosition and SetRotation return early on
        // unchanged values, so neither can be relied on to mark the pose dirty.
        MarkDirty();
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    } else {
        MarkDirty();
    }
    gameObject_.OnParentChanged();
}

// Leaves the transform in neither a child list nor the root list; SetParent puts it into one right
// after.
void Transform::Detach() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        gameObject_.scene().RemoveRoot(gameObject_);
    }
}

void Transform::MarkDirty() {
    // A clean transform never has a dirty ancestor, so stopping at a dirty one is safe.
    if (dirty_) {
        return;
    }
    dirty_ = true;
    if (!hasCleanChild_) {
        return;
    }
    hasCleanChild_ = false;
    for (Transform* child : children_) {
        child->MarkDirty();
    }
}

// Asking the parent for its matrix refreshes all dirty ancestors first, which keeps the rule
// MarkDirty relies on. The rotation is kept apart from the matrix because the matrix has scale
// mixed in.
void Transform::UpdateWorld() const {
    if (!dirty_) {
        return;
    }
    const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        // Tells the parent that its next MarkDirty has to visit its children again; without it
        // this pose would go stale unnoticed.
        parent_->hasCleanChild_ = true;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

}  // namespace engine
