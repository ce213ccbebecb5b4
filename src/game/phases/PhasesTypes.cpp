/*
 * Hands the phase components to the engine's type registry in one pass; the list is explicit, so a
 * new component needs both an include and a Register line here before content can use it.
 */
#include "game/phases/PhasesTypes.h"

#include "game/phases/DragController.h"
#include "game/phases/FingerCursor.h"
#include "game/phases/GridCell.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/MainMenu.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/MergeTutorial.h"
#include "game/phases/PurchaseButton.h"
#include "game/phases/StateManager.h"

void RegisterPhasesTypes(engine::TypeRegistry& types) {
    types.Register<StateManager>();
    types.Register<LevelSelector>();
    types.Register<MainMenu>();
    types.Register<MergeGrid>();
    types.Register<GridCell>();
    types.Register<PurchaseButton>();
    types.Register<DragController>();
    types.Register<MergeTutorial>();
    types.Register<FingerCursor>();
}
