// The trigger volume at the end of the track. The first stickman through it clears the track of
// stickmen the crowd never picked up; every stickman through it is sent onto the merge grid.
#pragma once

#include "core/SmartScript.h"
#include "engine/scene/Reflection.h"

class MergeGrid;
class Stickman;

class RunnerFinish : public Velk::Core::SmartScript {
    DELVE_TYPE(RunnerFinish)
public:
    engine::Ref<MergeGrid> _mergeGrid;
    bool alreadyCalled = false;

    void AddToGrid(Stickman& stickman);
    // Destroys every active stickman that is neither on the grid nor in the crowd.
    void DestroyAllUselessStickmen();

    static void Reflect(engine::TypeBuilder<RunnerFinish>& type);
};
