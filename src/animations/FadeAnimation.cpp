/*
 * Builds one alpha tween per graphic found under the target. CreateTween gathers the graphics and
 * returns the first one's fade to the base class, which pauses, shapes and plays it; the rest are
 * set up here. All of them share one drawn end value and duration.
 */
#include "animations/FadeAnimation.h"

#include <fmt/format.h>

#include "animations/AvoidChildrenFade.h"
#include "core/GameError.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace Velk::Animations {

engine::Tween FadeAnimation::CreateTween() {
    std::vector<engine::Graphic*> graphics;
    for (engine::Graphic* graphic :
         Target().gameObject().GetComponentsInChildren<engine::Graphic>()) {
        engine::GameObject& owner = graphic->gameObject();
        // The marker is ignored on this component's own object, so a fade can still animate an
        // object that its ancestors' fades skip.
        if (&owner == &gameObject() || owner.GetComponent<AvoidChildrenFade>() == nullptr) {
            graphics.push_back(graphic);
        }
    }
    if (graphics.empty()) {
        throw GameError(fmt::format(
            "FadeAnimation on '{}': there is neither a UI graphic nor a sprite renderer to fade",
            gameObject().name()));
    }
    const engine::Tween result = Fade(*graphics.front());
    // The others play the same fade on their own; the base only shapes the first one.
    for (std::size_t i = 1; i < graphics.size(); ++i) {
        // The base applies relative mode and ease only to the tween it gets back, so both are
        // repeated here to keep the fades alike.
        const engine::Tween fade = Fade(*graphics[i]).SetRelative(_isRelative);
        if (_ease == engine::Ease::Custom) {
            fade.SetEase(curve);
        } else {
            fade.SetEase(_ease);
        }
    }
    return result;
}

engine::Tween FadeAnimation::Fade(engine::Graphic& graphic) {
    float end = CalculatedTo();
    // A fade-in swaps the ends: with alpha 1 and CalculatedTo 0, the graphic drops to 0 at once
    // and the tween runs back up to 1.
    if (_isFrom) {
        end = graphic.color.a;
        graphic.SetAlpha(CalculatedTo());
    }
    const engine::Ref<engine::Graphic> faded(&graphic);
    return engine::Tweens::Instance()
        .To([faded] { return faded ? faded->color.a : 0.0f; },
            [faded](float alpha) {
                if (engine::Graphic* g = faded.Get()) {
                    g->SetAlpha(alpha);
                }
            },
            end, CalculatedDuration())
        .SetTarget(graphic);
}

}  // namespace Velk::Animations
