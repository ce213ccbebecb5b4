// Where the autoplay steers the crowd across the track. It looks at the next thing the crowd
// will run into (a row of gates, a trap or fire, free stickmen) and scores every reachable offset
// by the stickmen that would be left: the gate whose arithmetic leaves the most, clear of traps
// and fire, over free stickmen when nothing else is near; ties go to the smallest move.
#pragma once

#include "AutoplayCourse.h"

// The crowd as it stands on the track, in track coordinates.
struct CrowdOnTrack {
    float front = 0.0f;  // along the track, of its first and last rows
    float back = 0.0f;
    float across = 0.0f;  // of the crowd parent
    // Offsets of the outermost stickmen from the crowd parent.
    float widthMin = 0.0f;
    float widthMax = 0.0f;
    // The offsets the crowd parent can be steered to.
    float reachMin = 0.0f;
    float reachMax = 0.0f;
    int count = 0;
};

class AutoplaySteering {
public:
    // Gates, traps and free stickmen that start within this distance of the first one ahead are
    // taken as one row: the crowd cannot change sides between them.
    static constexpr float kRowDepth = 4.0f;
    // Traps and gates the crowd must miss are given this much room on each side.
    static constexpr float kHazardMargin = 0.4f;
    // A stickman's body reaches this far beyond its centre.
    static constexpr float kBodyRadius = 0.45f;
    static constexpr float kCandidateStep = 0.25f;

    // The offset to steer the crowd parent to.
    static float ChooseAcross(const AutoplayCourse& course, const CrowdOnTrack& crowd);
    // The stickmen left after the row ahead with the crowd parent at `across`.
    static float Score(const AutoplayCourse& course, const CrowdOnTrack& crowd, float across);
};
