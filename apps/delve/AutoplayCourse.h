// What the autoplay knows of the track ahead: every gate, trap, fire and group of free stickmen of
// the placed level, as a span along the track (metres from its start) and across it (metres right
// of its centre line), read from the scene's own objects: the gates' wired arithmetic, the
// obstacles' layers and colliders. Holds Refs, so a piece that is destroyed drops out.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class CrowdGate;
class Stickman;

namespace engine {
class Spline;
}

// A gate's effect on the crowd count, as its wiring says.
struct GateArithmetic {
    std::string
        operation;  // "AddStickmen", "SubtractStickmen", "MultiplyStickmen", "DivideStickmen"
    int argument = 0;

    // The count after the gate; a gate the autoplay cannot read leaves it unchanged.
    int Apply(int count) const;
    // "+10", "-5", "x2", "÷2".
    std::string Label() const;
};

struct CourseSpan {
    float alongMin = 0.0f;
    float alongMax = 0.0f;
    float acrossMin = 0.0f;
    float acrossMax = 0.0f;

    bool OverlapsAcross(float low, float high) const { return low < acrossMax && high > acrossMin; }
    // The share of [low, high] that lies inside the span across the track.
    float AcrossShare(float low, float high) const;
};

struct CourseGate {
    engine::Ref<CrowdGate> gate;
    GateArithmetic arithmetic;
    CourseSpan span;
};

// A trap or a fire: whatever runs into it dies.
struct CourseHazard {
    engine::Ref<engine::GameObject> object;
    CourseSpan span;
};

struct CourseStickman {
    engine::Ref<Stickman> stickman;
    CourseSpan span;
};

class AutoplayCourse {
public:
    // Reads the pieces under `level` along `track`.
    AutoplayCourse(engine::GameObject& level, const engine::Spline& track);

    // Every gate, in the order they stand along the track.
    const std::vector<CourseGate>& gates() const { return gates_; }
    // Gates the crowd has not opened yet.
    std::vector<const CourseGate*> GatesAhead() const;
    std::vector<const CourseHazard*> Hazards() const;
    // Free stickmen still waiting on the track.
    std::vector<const CourseStickman*> FreeStickmenAhead() const;
    std::size_t gateCount() const { return gates_.size(); }
    std::size_t hazardCount() const { return hazards_.size(); }

    // A world point in track coordinates: (along, across).
    engine::Vector2 Locate(engine::Vector3 world) const;

private:
    CourseSpan SpanOf(const engine::GameObject& object) const;

    const engine::Spline& track_;
    std::vector<CourseGate> gates_;
    std::vector<CourseHazard> hazards_;
    std::vector<CourseStickman> stickmen_;
};
