/*
 * Stickmen hand themselves in through AddToGrid, and `alreadyCalled` limits its clearing of the
 * track to the first arrival.
 */
#include "game/crowd/RunnerFinish.h"

#include "game/crowd/Stickman.h"
#include "game/phases/MergeGrid.h"

void RunnerFinish::Reflect(engine::TypeBuilder<RunnerFinish>& type) {
    type.Base<Velk::Core::SmartScript>()
        .Field("_mergeGrid", &RunnerFinish::_mergeGrid)
        .Operation("DestroyAllUselessStickmen", &RunnerFinish::DestroyAllUselessStickmen);
}

void RunnerFinish::AddToGrid(Stickman& stickman) {
    // The sweep spares stickmen by their flags, so the caller sets `addedToGrid` beforehand;
    // otherwise a stickman outside the crowd would be destroyed by its own arrival.
    if (!alreadyCalled) {
        DestroyAllUselessStickmen();
    }
    // An assigned grid takes precedence over the shared instance.
    MergeGrid* grid = _mergeGrid ? _mergeGrid.Get() : MergeGrid::instance.Get();
    if (grid != nullptr) {
        grid->AddToGrid(stickman);
    }
    alreadyCalled = true;
}

void RunnerFinish::DestroyAllUselessStickmen() {
    for (Stickman* stickman : engine::FindObjectsOfType<Stickman>()) {
        if (!stickman->addedToGrid && !stickman->isParented) {
            engine::Destroy(stickman->gameObject());
        }
    }
}
