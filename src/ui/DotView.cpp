/*
 * Collects the dots on enabling, subscribes to the count and draws its present value; later
 * changes reach Redraw through the subscription until OnDisable resets it.
 */
#include "ui/DotView.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace Velk::UI {

// The dots must be collected before the first Redraw, which works on _dots alone.
void DotView::OnEnable() {
    _dots.clear();
    for (Dot* dot : GetComponentsInChildren<Dot>()) {
        _dots.emplace_back(dot);
    }
    Core::TrackableValue<int>* count = Trackable();
    if (count == nullptr) {
        engine::Log::Error("DotView '{}' has no count to show", gameObject().name());
        return;
    }
    _countSubscription = count->Changed().Subscribe([this](int value) { Redraw(value); });
    Redraw(count->Value());
}

void DotView::OnDisable() {
    _countSubscription.Reset();
}

void DotView::Redraw(int count) {
    const int dotCount = static_cast<int>(_dots.size());
    if (count > dotCount) {
        engine::Log::Error("DotView '{}' has {} dots and cannot show {}", gameObject().name(),
                           dotCount, count);
    }
    // All dots are emptied before the first ones are filled: with 5 dots and a count of 3, five
    // are emptied, then 0 to 2 are filled. Dots that no longer exist are skipped but keep their
    // place in the row.
    for (const engine::Ref<Dot>& dot : _dots) {
        if (Dot* alive = dot.Get()) {
            alive->SetIsFilled(false);
        }
    }
    for (int i = 0; i < count && i < dotCount; ++i) {
        if (Dot* alive = _dots[static_cast<std::size_t>(i)].Get()) {
            alive->SetIsFilled(true);
        }
    }
}

}  // namespace Velk::UI
