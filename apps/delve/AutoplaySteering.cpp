#include "AutoplaySteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The start of the row the crowd meets next: the first piece it has not fully passed.
float NextRowStart(const AutoplayCourse& course, const CrowdOnTrack& crowd) {
    float start = std::numeric_limits<float>::max();
    // A gate stays in the way until the last row is past it, opened or not: the gate beside the
    // one the crowd opened still counts for every row that runs by it.
    for (const CourseGate& gate : course.gates()) {
        if (gate.span.alongMax > crowd.back) {
            start = std::min(start, gate.span.alongMin);
        }
    }
    for (const CourseHazard* hazard : course.Hazards()) {
        if (hazard->span.alongMax > crowd.back) {
            start = std::min(start, hazard->span.alongMin);
        }
    }
    for (const CourseStickman* free : course.FreeStickmenAhead()) {
        if (free->span.alongMax > crowd.front) {
            start = std::min(start, free->span.alongMin);
        }
    }
    return start;
}

}  // namespace

float AutoplaySteering::Score(const AutoplayCourse& course, const CrowdOnTrack& crowd,
                              float across) {
    const float rowStart = NextRowStart(course, crowd);
    const float rowEnd = rowStart + kRowDepth;
    const float low = across + crowd.widthMin - kBodyRadius;
    const float high = across + crowd.widthMax + kBodyRadius;
    float count = static_cast<float>(crowd.count);
    // Of two gates met at once the worse one is assumed.
    int afterGates = std::numeric_limits<int>::max();
    for (const CourseGate* gate : course.GatesAhead()) {
        if (gate->span.alongMax > crowd.back && gate->span.alongMin < rowEnd &&
            gate->span.OverlapsAcross(low - kHazardMargin, high + kHazardMargin)) {
            afterGates = std::min(afterGates, gate->arithmetic.Apply(crowd.count));
        }
    }
    if (afterGates != std::numeric_limits<int>::max()) {
        count = static_cast<float>(afterGates);
    }
    for (const CourseHazard* hazard : course.Hazards()) {
        if (hazard->span.alongMax > crowd.back && hazard->span.alongMin < rowEnd) {
            CourseSpan room = hazard->span;
            room.acrossMin -= kHazardMargin;
            room.acrossMax += kHazardMargin;
            count -= count * room.AcrossShare(low, high) * 1.5f;
        }
    }
    for (const CourseStickman* free : course.FreeStickmenAhead()) {
        if (free->span.alongMax > crowd.front && free->span.alongMin < rowEnd &&
            free->span.OverlapsAcross(low, high)) {
            count += 1.0f;
        }
    }
    return count;
}

float AutoplaySteering::ChooseAcross(const AutoplayCourse& course, const CrowdOnTrack& crowd) {
    if (crowd.reachMax <= crowd.reachMin) {
        return crowd.reachMin;
    }
    float best = crowd.across;
    float bestScore = std::numeric_limits<float>::lowest();
    for (float candidate = crowd.reachMin; candidate <= crowd.reachMax + 1e-3f;
         candidate += kCandidateStep) {
        // A little less for every metre of steering, so that equal choices keep the crowd still.
        const float score =
            Score(course, crowd, candidate) - 0.01f * std::abs(candidate - crowd.across);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}
