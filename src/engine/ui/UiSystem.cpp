/*
 * Flattens the object trees under the active root canvases into items_, a back-to-front list of
 * graphics with their inherited alpha, clip and raycast flag. Drawing emits that list from the
 * front, while pointer hits search it from the back, so what is drawn last is hit first. Pointer
 * queries reuse the list within a frame; BuildDrawList replaces it. The scratch buffers parts_ and
 * geometry_ are members so that their storage is reused.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Alpha sits in the top byte and the other three bytes pass through. Adding 0.5 rounds to nearest:
// 255 * 0.5 gives 127.5, stored as 128. The factor must lie in 0 to 1, since a larger result might
// not fit the byte.
std::uint32_t ScaleAlpha(std::uint32_t color, float factor) {
    const auto alpha = static_cast<float>(color >> 24) * factor;
    return (color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha + 0.5f) << 24);
}

// A NaN fails the comparison and comes out as 0.
float Clamp01(float value) {
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

}  // namespace

UiSystem::UiSystem(const Screen& screen, const Time& time, UiSystemDesc desc)
    : screen_(screen),
      time_(time),
      font_(Font::Load(desc.fontPath)),
      atlas_(desc.atlasSize),
      events_(std::make_unique<UiEventSystem>(*this)) {}

UiSystem::~UiSystem() {
    DetachInput();
}

void UiSystem::AttachInput(Input& input) {
    DetachInput();
    input_ = &input;
    input.SetPointerRouter(events_.get());
}

void UiSystem::DetachInput() {
    // Another router may have been plugged in since AttachInput; only our own is taken out.
    if (input_ != nullptr && input_->pointerRouter() == events_.get()) {
        input_->SetPointerRouter(nullptr);
    }
    input_ = nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.emplace_back(canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& each) {
        return !each.IsValid() || each.Get() == &canvas;
    });
}

void UiSystem::LayoutIfStale() {
    if (laidOutFrame_ != time_.frameCount()) {
        Layout();
    }
}

void UiSystem::Layout() {
    items_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& each) { return !each.IsValid(); });
    std::vector<Canvas*> order;
    for (const Ref<Canvas>& each : canvases_) {
        Canvas* canvas = each.Get();
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            order.push_back(canvas);
        }
    }
    // Stable, so canvases with equal sortOrder keep the order they were enabled in, and the later
    // one is drawn on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Vector2 screenSize{static_cast<float>(screen_.width()),
                             static_cast<float>(screen_.height())};
    for (Canvas* canvas : order) {
        canvas->FitToScreen(screenSize);
        VisitState state;
        state.pixelsPerUnit = canvas->scaleFactor();
        Visit(canvas->gameObject(), state, nullptr, canvas->rect(), canvas);
    }
    laidOutFrame_ = time_.frameCount();
}

// The state comes by value, so what an object changes in it reaches its descendants but not its
// siblings. Only a root canvas is visited with a non-null rootCanvas; a nested one is walked like
// any other object.
void UiSystem::Visit(GameObject& object, VisitState state, const Transform* parentTransform,
                     const UiRect& parentRect, const Canvas* rootCanvas) {
    if (!object.activeInHierarchy() || object.IsDestroying()) {
        return;
    }
    // parts_ works as a stack: this object's entries start at base and are popped before the
    // children are visited, so one buffer serves the whole recursion.
    const std::size_t base = parts_.size();
    for (const auto& component : object.components()) {
        if (auto* part = dynamic_cast<UiBehaviour*>(component.get())) {
            parts_.push_back(part);
        }
    }
    RectTransform* rect = nullptr;
    bool masks = false;
    bool drivers = false;
    bool graphics = false;
    for (std::size_t i = base; i < parts_.size(); ++i) {
        UiBehaviour* part = parts_[i];
        switch (part->uiRole()) {
            case UiRole::Rect:
                rect = rect != nullptr ? rect : static_cast<RectTransform*>(part);
                break;
            case UiRole::Group:
                if (part->isActiveAndEnabled()) {
                    const auto& group = static_cast<const CanvasGroup&>(*part);
                    // Drops the inherited alpha and raycast setting, but not the clip. Under a
                    // parent at 0.5, a group at 0.5 yields 0.25, or 0.5 if it ignores its parents.
                    if (group.ignoreParentGroups) {
                        state.alpha = 1.0f;
                        state.blocksRaycasts = true;
                    }
                    state.alpha *= Clamp01(group.alpha);
                    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
                }
                break;
            case UiRole::Mask:
                masks = masks || part->isActiveAndEnabled();
                break;
            case UiRole::LayoutDriver:
                drivers = true;
                break;
            case UiRole::Graphic:
                graphics = true;
                break;
            case UiRole::Canvas:
            case UiRole::Other:
                break;
        }
    }
    // FitToScreen has already dealt with the root canvas, so only rects below it are laid out
    // against their parent. Drivers run before Layout so that it sees whatever they set on the
    // rect.
    if (rect != nullptr && rootCanvas == nullptr) {
        if (drivers) {
            UiLayoutContext context;
            context.parentTransform = parentTransform;
            context.parentRect = parentRect;
            context.screenSize = {static_cast<float>(screen_.width()),
                                  static_cast<float>(screen_.height())};
            context.safeArea = screen_.safeArea();
            for (std::size_t i = base; i < parts_.size(); ++i) {
                if (parts_[i]->uiRole() == UiRole::LayoutDriver &&
                    parts_[i]->isActiveAndEnabled()) {
                    parts_[i]->DriveLayout(*rect, context);
                }
            }
        }
        rect->Layout(parentRect);
    }
    if (graphics && rect != nullptr) {
        for (std::size_t i = base; i < parts_.size(); ++i) {
            if (parts_[i]->uiRole() == UiRole::Graphic && parts_[i]->isActiveAndEnabled()) {
                auto* graphic = static_cast<Graphic*>(parts_[i]);
                // Queued before the children are visited, so a parent is drawn beneath them and
                // hit-tested after them.
                items_.push_back({graphic, graphic->Handle(), state.alpha, state.pixelsPerUnit,
                                  state.blocksRaycasts && graphic->raycastTarget, state.clipped,
                                  state.clip});
            }
        }
    }
    parts_.resize(base);
    // Applied once this object's graphics are queued, so a mask clips its descendants and not its
    // own graphics. Nested masks narrow the clip to their overlap.
    if (masks && rect != nullptr) {
        const UiRect bounds = rect->ScreenBounds();
        state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
        state.clipped = true;
    }
    const UiRect ownRect = rootCanvas != nullptr ? rootCanvas->rect()
                           : rect != nullptr     ? rect->rect()
                                                 : UiRect{};
    for (const Transform* child : object.transform().children()) {
        Visit(child->gameObject(), state, &object.transform(), ownRect, nullptr);
    }
}

Graphic* UiSystem::RaycastUi(Vector2 screenPoint) {
    LayoutIfStale();
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        // The list can outlast a graphic destroyed since the layout, so the handle is resolved
        // before the pointer is dereferenced. The graphic's own flags are then read again because
        // they may have changed too.
        if (!item->raycastable || Object::Resolve(item->handle) != item->graphic) {
            continue;
        }
        Graphic& graphic = *item->graphic;
        if (!graphic.isActiveAndEnabled() || !graphic.raycastTarget ||
            (item->clipped && !item->clip.Contains(screenPoint))) {
            continue;
        }
        const RectTransform* rect = graphic.rectTransform();
        if (rect != nullptr && graphic.HitTest(rect->ScreenToLocal(screenPoint))) {
            return &graphic;
        }
    }
    return nullptr;
}

const UiDrawList& UiSystem::BuildDrawList() {
    // A full atlas is emptied part way through; the frame is then drawn again with the glyphs
    // packed afresh, so no text shows another's letters.
    for (int pass = 0; pass < 2; ++pass) {
        // LayoutIfStale would not do here: it would miss changes made after a pointer query in the
        // same frame.
        Layout();
        const std::uint32_t generation = atlas_.generation();
        drawList_.Clear();
        // Emit runs Populate while items_ is being iterated, so a Populate must not call Layout,
        // which clears that list.
        for (const DrawItem& item : items_) {
            Emit(item);
        }
        if (atlas_.generation() == generation) {
            break;
        }
    }
    return drawList_;
}

void UiSystem::Emit(const DrawItem& item) {
    // Fully transparent graphics are not drawn, yet they stay in items_ and can still be hit.
    if (item.alpha <= 0.0f) {
        return;
    }
    Graphic& graphic = *item.graphic;
    geometry_.Clear();
    UiPopulateContext context{*this, item.pixelsPerUnit};
    // A graphic that throws is logged and left out, and the rest of the UI is still drawn.
    try {
        graphic.Populate(geometry_, context);
    } catch (const std::exception& error) {
        Log::Error("{} on {} could not be drawn: {}", graphic.type().name(), graphic.name(),
                   error.what());
        return;
    }
    if (geometry_.empty()) {
        return;
    }
    const Matrix4x4& toScreen = graphic.transform().localToWorldMatrix();
    for (UiVertex& vertex : geometry_.vertices()) {
        vertex.position = Vector2(toScreen * Vector4(vertex.position, 0.0f, 1.0f));
        if (item.alpha < 1.0f) {
            vertex.color = ScaleAlpha(vertex.color, item.alpha);
        }
    }
    drawList_.Append(graphic.texture(*this), item.clipped ? &item.clip : nullptr,
                     geometry_.vertices().data(), geometry_.vertices().size(),
                     geometry_.indices().data(), geometry_.indices().size());
}

}  // namespace engine
