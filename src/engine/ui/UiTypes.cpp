/*
 * Hands the UI component classes to the registry the caller passes in, one Register call per type,
 * and keeps no state of its own. A new component that content should be able to name needs its
 * header included and its own line in the list.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.Register<RectTransform>();
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<RectMask>();
    types.Register<Graphic>();
    types.Register<Image>();
    types.Register<RoundedImage>();
    types.Register<RawImage>();
    types.Register<Text>();
    types.Register<Button>();
    types.Register<Slider>();
    types.Register<SafeArea>();
    types.Register<Shine>();
}

}  // namespace engine
