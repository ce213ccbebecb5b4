// Where Input sends pointer events once a frame's state is settled: the UI's event system, which
// knows its targets. Input only points at the router; whoever owns the router sets it on Input
// and clears it before the router dies.
#pragma once

#include "engine/input/PointerEvent.h"

namespace engine {

class PointerRouter {
public:
    virtual ~PointerRouter() = default;

    virtual bool IsPointerOverUI(int pointerId) const = 0;
    virtual void Route(const PointerEvent& event) = 0;
};

}  // namespace engine
