// A component that writes every pointer call it gets to a journal ("Name.Down", ...), so tests
// can read which element got what, in which order.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::testing {

// Implements all eight handler interfaces, so one probe shows the order between different kinds of
// call. A test compares whole entries or looks at the part before or after the dot, so the form of
// an entry is part of what the tests rely on.
class PointerProbe : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    DELVE_TYPE(PointerProbe)
public:
    // Not owned. Probes may share one journal, which keeps their calls in a single order, and it
    // must exist for as long as calls can arrive. While it is null, calls are dropped.
    std::vector<std::string>* journal = nullptr;

    void OnPointerEnter(const PointerEvent&) override { Write("Enter"); }
    void OnPointerExit(const PointerEvent&) override { Write("Exit"); }
    void OnPointerDown(const PointerEvent&) override { Write("Down"); }
    void OnPointerUp(const PointerEvent&) override { Write("Up"); }
    void OnPointerClick(const PointerEvent&) override { Write("Click"); }
    void OnBeginDrag(const PointerEvent&) override { Write("BeginDrag"); }
    void OnDrag(const PointerEvent&) override { Write("Drag"); }
    void OnEndDrag(const PointerEvent&) override { Write("EndDrag"); }

private:
    // The name is read when the call arrives, so renaming an object changes later entries only.
    void Write(const char* what) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + what);
        }
    }
};

}  // namespace engine::testing
