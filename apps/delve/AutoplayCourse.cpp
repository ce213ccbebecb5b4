/*
 * Turns the objects of a placed level into rectangles in track coordinates, so that steering can
 * compare them with the crowd. The constructor collects and sorts gates, hazards and free stickmen
 * once, using SpanOf and Locate to project them onto the spline. The query methods then filter
 * those lists by the current state of the scene objects, while the spans stay as they were
 * measured. The pointers they return point into this object's lists and are valid only while it
 * exists.
 */
#include "AutoplayCourse.h"

#include <algorithm>
#include <limits>

#include "game/crowd/CrowdGate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/splines/Spline.h"
#include "game/crowd/Stickman.h"

namespace {

// Half the width of a stickman standing on the track.
constexpr float kStickmanHalfWidth = 0.35f;

}  // namespace

// Division drops the remainder, so 7 divided by 2 gives 3, and an argument below 1 leaves the
// count alone, which rules out dividing by zero. Subtraction is not limited: 3 less 5 gives -2.
int GateArithmetic::Apply(int count) const {
    if (operation == "AddStickmen") {
        return count + argument;
    }
    if (operation == "SubtractStickmen") {
        return count - argument;
    }
    if (operation == "MultiplyStickmen") {
        return count * argument;
    }
    if (operation == "DivideStickmen" && argument >= 1) {
        return count / argument;
    }
    return count;
}

std::string GateArithmetic::Label() const {
    const std::string number = std::to_string(argument);
    if (operation == "AddStickmen") {
        return "+" + number;
    }
    if (operation == "SubtractStickmen") {
        return "-" + number;
    }
    if (operation == "MultiplyStickmen") {
        return "x" + number;
    }
    if (operation == "DivideStickmen") {
        return "\u00f7" + number;
    }
    // An operation not listed above is shown by its raw name, so the log tells which wiring was
    // not understood.
    return operation + " " + number;
}

// For a range of 0 to 2 and a span from 1 to 5 the overlap is 1, so the share is 0.5. Ranges that
// miss the span give a negative overlap, which the clamp turns into 0. An empty or reversed range
// returns 0 before the division.
float CourseSpan::AcrossShare(float low, float high) const {
    if (high <= low) {
        return 0.0f;
    }
    const float overlap = std::min(high, acrossMax) - std::max(low, acrossMin);
    return std::clamp(overlap / (high - low), 0.0f, 1.0f);
}

// The track is kept by reference and must outlive the course.
AutoplayCourse::AutoplayCourse(engine::GameObject& level, const engine::Spline& track)
    : track_(track) {
    const int trapLayer = engine::LayerMask::NameToLayer("Trap");
    const int fireLayer = engine::LayerMask::NameToLayer("Fire");
    for (CrowdGate* gate : level.GetComponentsInChildren<CrowdGate>()) {
        CourseGate entry;
        entry.gate = engine::Ref<CrowdGate>(gate);
        entry.span = SpanOf(gate->gameObject());
        for (const engine::Callbacks::Entry& call : gate->onCrowdEnter.entries()) {
            // Only calls with a whole-number argument can be read as arithmetic. If several
            // qualify, the last one is kept; if none does, Apply leaves the count unchanged.
            if (call.operation != nullptr && std::holds_alternative<int>(call.argument)) {
                entry.arithmetic = {call.operation->name, std::get<int>(call.argument)};
            }
        }
        gates_.push_back(std::move(entry));
    }
    for (engine::BoxCollider* box : level.GetComponentsInChildren<engine::BoxCollider>()) {
        const int layer = box->gameObject().layer();
        // Trigger boxes on these layers are not counted as obstacles.
        if (!box->isTrigger() && (layer == trapLayer || layer == fireLayer)) {
            hazards_.push_back(
                {engine::Ref<engine::GameObject>(&box->gameObject()), SpanOf(box->gameObject())});
        }
    }
    for (Stickman* stickman : level.GetComponentsInChildren<Stickman>()) {
        // Those already parented when the course is built are never listed.
        if (stickman->isParented) {
            continue;
        }
        const engine::Vector2 at = Locate(stickman->transform().position());
        stickmen_.push_back({engine::Ref<Stickman>(stickman),
                             {at.x - kStickmanHalfWidth, at.x + kStickmanHalfWidth,
                              at.y - kStickmanHalfWidth, at.y + kStickmanHalfWidth}});
    }
    const auto byAlong = [](const auto& a, const auto& b) {
        return a.span.alongMin < b.span.alongMin;
    };
    // The order is by near edge, the smallest distance along the track, and the filtered lists
    // keep it.
    std::sort(gates_.begin(), gates_.end(), byAlong);
    std::sort(hazards_.begin(), hazards_.end(), byAlong);
    std::sort(stickmen_.begin(), stickmen_.end(), byAlong);
}

engine::Vector2 AutoplayCourse::Locate(engine::Vector3 world) const {
    const engine::SplineSample sample = track_.Project(world);
    // The offset from the nearest track point is measured along the track's right direction: a
    // point 1.5 m to the right at distance 12 gives (12, 1.5), and one to the left a negative
    // second value.
    return {sample.distance, glm::dot(world - sample.position, sample.right)};
}

CourseSpan AutoplayCourse::SpanOf(const engine::GameObject& object) const {
    // The limits start inside out, so the first corner sets all four of them.
    CourseSpan span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    const auto* box = object.GetComponent<engine::BoxCollider>();
    const engine::Vector3 centre = box != nullptr ? box->center() : engine::Vector3(0.0f);
    // Without a box collider the object counts as one local unit wide and long around its origin.
    const engine::Vector3 half = box != nullptr ? box->size() * 0.5f : engine::Vector3(0.5f);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            // The corners are transformed before they are projected, so rotation and scale are
            // included. A box of size 4 by 2 in x and z gives local corners at 2 and 1 either side
            // of its centre.
            const engine::Vector2 at = Locate(
                object.transform().TransformPoint(centre + engine::Vector3(x, 0.0f, z) * half));
            span.alongMin = std::min(span.alongMin, at.x);
            span.alongMax = std::max(span.alongMax, at.x);
            span.acrossMin = std::min(span.acrossMin, at.y);
            span.acrossMax = std::max(span.acrossMax, at.y);
        }
    }
    return span;
}

std::vector<const CourseGate*> AutoplayCourse::GatesAhead() const {
    std::vector<const CourseGate*> ahead;
    for (const CourseGate& gate : gates_) {
        // Decided by the gate's own passed state, not by comparing positions; a destroyed gate is
        // skipped.
        if (gate.gate && !gate.gate->passed()) {
            ahead.push_back(&gate);
        }
    }
    return ahead;
}

std::vector<const CourseHazard*> AutoplayCourse::Hazards() const {
    std::vector<const CourseHazard*> live;
    for (const CourseHazard& hazard : hazards_) {
        // A hazard that has been switched off drops out and returns if it is switched on again.
        if (hazard.object && hazard.object->activeInHierarchy()) {
            live.push_back(&hazard);
        }
    }
    return live;
}

std::vector<const CourseStickman*> AutoplayCourse::FreeStickmenAhead() const {
    std::vector<const CourseStickman*> waiting;
    for (const CourseStickman& free : stickmen_) {
        // Checked anew on each call because stickmen join during the run. Position is not
        // compared, so one the crowd has run past stays listed while it remains free and active.
        if (free.stickman && !free.stickman->isParented && !free.stickman->addedToGrid &&
            free.stickman->gameObject().activeInHierarchy()) {
            waiting.push_back(&free);
        }
    }
    return waiting;
}
