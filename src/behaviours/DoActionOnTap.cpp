/*
 * Invokes the action inside the touch loop, so two touches beginning in the same frame invoke it
 * twice.
 */
#include "behaviours/DoActionOnTap.h"

#include "engine/input/Input.h"

namespace Velk {

void DoActionOnTap::Update() {
    const engine::Input& input = engine::Input::Instance();
    for (int i = 0; i < input.touchCount(); ++i) {
        if (input.GetTouch(i).phase == engine::TouchPhase::Began) {
            action.Invoke();
        }
    }
}

}  // namespace Velk
