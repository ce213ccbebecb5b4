// The framework's button: turns the UI's pointer callbacks over its graphics into events that code
// subscribes to and designers wire up (code subscribers are called first, then the wired
// callbacks). While not interactive it raises nothing and its graphics are dimmed to
// _disabledAlpha. A click fires on a completed click (press and release on the button), or on the
// press itself in click-on-down mode.
#pragma once

#include "engine/scene/Callbacks.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace Velk::UI {

class VelkButton : public engine::UiBehaviour,
                   public engine::IPointerClickHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
    DELVE_TYPE(VelkButton)
public:
    float _disabledAlpha = 0.7f;
    bool _clickIsPointerDown = false;
    // Only tells the authoring tool to show the wired pointer events; the game ignores it.
    bool needShowAdvancedProperties = false;
    bool _isInteractive = true;

    // The designer-wired halves of the events, content names "Clicked", "PointerDown", ...
    engine::Callbacks clickedCallbacks;
    engine::Callbacks pointerDownCallbacks;
    engine::Callbacks pointerUpCallbacks;
    engine::Callbacks mouseEnterCallbacks;
    engine::Callbacks mouseExitCallbacks;

    static void Reflect(engine::TypeBuilder<VelkButton>& type) {
        using B = VelkButton;
        type.Field("_disabledAlpha", &B::_disabledAlpha, 0.7f)
            .Field("_clickIsPointerDown", &B::_clickIsPointerDown, false)
            .Field("needShowAdvancedProperties", &B::needShowAdvancedProperties, false)
            .Field("_isInteractive", &B::_isInteractive, true)
            .Field("Clicked", &B::clickedCallbacks)
            .Field("PointerDown", &B::pointerDownCallbacks)
            .Field("PointerUp", &B::pointerUpCallbacks)
            .Field("MouseEnter", &B::mouseEnterCallbacks)
            .Field("MouseExit", &B::mouseExitCallbacks)
            .Operation("SetPointerDownAsClick", &B::SetPointerDownAsClick)
            .Operation("SetIsInteractive", &B::SetIsInteractive);
    }

    engine::Event<>& Clicked() { return clicked_; }
    engine::Event<>& PointerDown() { return pointerDown_; }
    engine::Event<>& PointerUp() { return pointerUp_; }
    engine::Event<>& MouseEnter() { return mouseEnter_; }
    engine::Event<>& MouseExit() { return mouseExit_; }

    bool IsInteractive() const { return _isInteractive; }
    // A change dims (or restores) the alpha of every graphic in the button's active hierarchy at
    // once; setting the current value again does nothing.
    void SetIsInteractive(bool value);
    float DisabledAlpha() const { return _disabledAlpha; }
    void SetPointerDownAsClick() { _clickIsPointerDown = true; }

    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

protected:
    // A button that content loads non-interactive shows dimmed from the start. Subclasses that
    // replace Awake call this one.
    void Awake() override;

private:
    void ApplyAlpha(float alpha);
    void Raise(const engine::Event<>& event, const engine::Callbacks& callbacks) const;

    engine::Event<> clicked_;
    engine::Event<> pointerDown_;
    engine::Event<> pointerUp_;
    engine::Event<> mouseEnter_;
    engine::Event<> mouseExit_;
};

}  // namespace Velk::UI
