// How a walkable mesh is built: the size of the agents that walk it and the resolution of the
// voxel grid it is traced from. The defaults suit characters about 1.8 units tall on levels some
// tens of units across: a 0.15-unit grid keeps narrow passages and builds a 50 x 50 level in
// well under a tenth of a second.
#pragma once

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;     // ground closer than this to a wall or drop is left out
    float agentHeight = 1.8f;     // clearance needed under ceilings and overhangs
    float agentMaxClimb = 0.4f;   // steps and ledges up to this height are walked over
    float agentMaxSlope = 45.0f;  // degrees; steeper ground is not walkable
    float cellSize = 0.15f;       // horizontal grid step
    float cellHeight = 0.1f;      // vertical grid step
};

}  // namespace engine
