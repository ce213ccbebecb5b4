/*
 * Hands the UI's concrete controls and its settings asset to the type registry, one call per type.
 * A new control needs its header included here and its own line in RegisterTypes.
 */
#include "ui/UiTypes.h"

#include "ui/CanvasChild.h"
#include "ui/Dot.h"
#include "ui/FPSLabel.h"
#include "ui/LevelLabel.h"
#include "ui/LevelRewardLabel.h"
#include "ui/MoneyLabel.h"
#include "ui/RandomPhraseLabel.h"
#include "ui/SafeZoneOffsetY.h"
#include "ui/SpriteButton.h"
#include "ui/Tutorial.h"
#include "ui/UISettings.h"
#include "ui/VelkButton.h"
#include "ui/Window.h"

namespace Velk::UI {

// LabelBase, FillBarBase and DotView are absent because their pure virtual methods keep them from
// being created; a label such as FPSLabel brings in LabelBase's fields through the Base call in
// its Reflect.
void RegisterTypes(engine::TypeRegistry& types) {
    types.Register<VelkButton>();
    types.Register<SpriteButton>();
    types.Register<Tutorial>();
    types.Register<Window>();
    types.Register<UISettings>();
    types.Register<Dot>();
    types.Register<SafeZoneOffsetY>();
    types.Register<CanvasChild>();
    types.Register<MoneyLabel>();
    types.Register<LevelRewardLabel>();
    types.Register<LevelLabel>();
    types.Register<FPSLabel>();
    types.Register<RandomPhraseLabel>();
}

}  // namespace Velk::UI
