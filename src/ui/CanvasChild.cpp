/*
 * Reparents the object once, in Start, to the canvas the scene lookup returns; without one it logs
 * an error and leaves the parent unchanged.
 */
#include "ui/CanvasChild.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace Velk::UI {

void CanvasChild::Start() {
    engine::Canvas* canvas = engine::FindObjectOfType<engine::Canvas>();
    if (canvas == nullptr) {
        engine::Log::Error("CanvasChild '{}' found no canvas in the scene", name());
        return;
    }
    transform().SetParent(&canvas->transform(), true);
}

}  // namespace Velk::UI
