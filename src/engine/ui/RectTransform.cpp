/*
 * Keeps the anchored position and the Transform's local position in step and works out the rect
 * from the parent's. Until the first Layout or DriveAsCanvas sets `placed_`, the stored anchored
 * position counts; after that it is read back from the Transform, so direct moves of the Transform
 * show up in it. The corner and screen queries combine the rect of the last layout with the
 * Transform as it is now.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

void RectTransform::Awake() {
    wokenLocalPosition_ = transform().localPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    if (!placed_) {
        return anchoredPosition_;
    }
    return Vector2(transform().localPosition()) - anchorReference_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchoredPosition_ = position;
    const Vector3 local = transform().localPosition();
    // Before the first layout there is no reference to add, so the Transform is left for Layout to
    // place.
    if (placed_) {
        transform().SetLocalPosition({anchorReference_ + position, local.z});
    } else {
        // The anchored position is what counts at the first layout, not where the object was.
        wokenLocalPosition_ = local;
    }
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    // Taken before `sizeDelta` changes, because offsetMin() depends on it. The pivot then shifts
    // by its share so that offsetMax stays: with size 100, pivot 0.5 and position 0, raising the
    // lower offset by 10 gives size 90 and position 5, and the upper offset is 50 both times.
    const Vector2 change = offset - offsetMin();
    sizeDelta -= change;
    SetAnchoredPosition(anchoredPosition() + change * (Vector2{1.0f} - pivot));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta += change;
    // Growth at the upper corner moves the pivot by the fraction `pivot` of the change, which
    // leaves offsetMin as it was.
    SetAnchoredPosition(anchoredPosition() + change * pivot);
}

void RectTransform::Layout(const UiRect& parentRect) {
    const Vector2 parentSize = parentRect.size();
    // With anchors 0 and 1 and a sizeDelta of -20, a parent 300 wide gives 280; with equal anchors
    // the parent's size drops out and sizeDelta is the size.
    const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const Vector2 reference =
        parentRect.min() + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    const Vector3 local = transform().localPosition();
    const Transform* parent = transform().parent();
    if (!placed_) {
        // A Transform moved since Awake or the last SetAnchoredPosition wins over the stored
        // anchored position.
        const bool movedByCode = Vector2(local) != Vector2(wokenLocalPosition_);
        const Vector2 place = movedByCode ? Vector2(local) : reference + anchoredPosition_;
        if (place != Vector2(local)) {
            transform().SetLocalPosition({place, local.z});
        }
        placed_ = true;
    } else if (parent != laidOutParent_) {
        // Reparenting kept the world placement; the anchored position follows from it.
    } else if (reference != anchorReference_) {
        // The parent changed size: the anchored position stays, the object moves.
        transform().SetLocalPosition({Vector2(local) + reference - anchorReference_, local.z});
    }
    // Stored only now, because the branches above compare with the values of the previous layout.
    laidOutParent_ = parent;
    anchorReference_ = reference;
    // Kept current so that a copy of this object starts where the original is.
    anchoredPosition_ = Vector2(transform().localPosition()) - reference;
    // The pivot is the rect's origin: a width of 200 with pivot 0.25 runs from -50 to 150.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::DriveAsCanvas(Vector2 size) {
    anchorMin = anchorMax = pivot = Vector2{0.5f};
    sizeDelta = size;
    // Taking the current place as the reference makes the anchored position zero without moving
    // the Transform.
    anchorReference_ = Vector2(transform().localPosition());
    anchoredPosition_ = Vector2{0.0f};
    laidOutParent_ = transform().parent();
    placed_ = true;
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Transform& t = transform();
    return {t.TransformPoint({rect_.x, rect_.y, 0.0f}),
            t.TransformPoint({rect_.x, rect_.yMax(), 0.0f}),
            t.TransformPoint({rect_.xMax(), rect_.yMax(), 0.0f}),
            t.TransformPoint({rect_.xMax(), rect_.y, 0.0f})};
}

UiRect RectTransform::ScreenBounds() const {
    const std::array<Vector3, 4> corners = GetWorldCorners();
    Vector2 low{corners[0]};
    Vector2 high{corners[0]};
    // All four corners are compared, since under rotation any of them can be the lowest or
    // highest.
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return UiRect::FromMinMax(low, high);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    return Vector2(transform().InverseTransformPoint({screenPoint, 0.0f}));
}

}  // namespace engine
