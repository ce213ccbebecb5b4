# The phases of a level: the phase controller and level selection, the merge grid with buying,
# dragging and merging, and the merge tutorial.
set(delve_game_phases_sources
    phases/DragController.cpp
    phases/FingerCursor.cpp
    phases/GridCell.cpp
    phases/GridCellPointerRelay.cpp
    phases/LevelSelector.cpp
    phases/MainMenu.cpp
    phases/MergeGrid.cpp
    phases/MergeTutorial.cpp
    phases/PhasesTypes.cpp
    phases/PurchaseButton.cpp
    phases/StateManager.cpp)
