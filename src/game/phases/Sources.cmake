# The phases of a level: the phase controller and level selection, the merge grid with buying,
# dragging and merging, and the merge tutorial.
set(delve_game_phases_sources
    phases/PhasesTypes.cpp)
