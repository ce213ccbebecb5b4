// The level designer's rock cluster: 150 pieces under a child "root" of the generator's object,
// each a copy of a random rock library mesh, spread over a disc, scaled by their distance from
// the centre, tilted, spun and thinned out by the settings below; Bake turns the active pieces
// into one mesh. The scene owns the pieces; the generator only references them. An authoring
// component: tools call its operations, the game's run-time paths never do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Reflection.h"

namespace RockTools {

class RockGenerator;

// One slider of the generator's settings panel, for tools that build the panel or a command line
// from the list: the field's name as content spells it, the heading that starts at it (empty when
// none does), its hint (empty when none), its range (the passes read values outside it as the
// nearest end), and the layout pass that shows a change of it without new random numbers.
struct RockGeneratorSetting {
    std::string_view name;
    std::string_view heading;
    std::string_view hint;
    float min;
    float max;
    // Exactly one of the two is set: density is a whole number, the others are floats.
    int RockGenerator::*wholeField;
    float RockGenerator::*floatField;
    void (*refresh)(RockGenerator& generator);

    bool wholeNumber() const { return wholeField != nullptr; }
    float Get(const RockGenerator& generator) const;
    // `value` within [min, max]; not-a-number gives min.
    float Clamped(float value) const;
    // Stores `value` clamped to [min, max] (whole numbers rounded to the nearest); runs no pass.
    void Set(RockGenerator& generator, float value) const;
    void Refresh(RockGenerator& generator) const { refresh(generator); }
};

class RockGenerator : public engine::Component {
    DELVE_TYPE(RockGenerator)

public:
    // Settings. `material` and the `scaleByDistance` curve are not sliders: every other setting
    // is listed in Settings().
    engine::Ref<engine::Material> material;
    int density = 120;
    float radius = 5.0f;
    float asymmetry = 0.0f;
    float wave = 0.0f;
    float decentralize = 0.5f;
    float scaleLocal = 2.0f;
    engine::AnimationCurve scaleByDistance = DefaultScaleByDistance();
    float tallness = 0.6f;
    float flatness = 0.0f;
    float wideness = 0.0f;
    float rotation = 0.0f;
    float rotationLocal = 0.0f;
    float rotationRnd = 0.1f;

    // Per-piece state, one entry per piece (index = sibling index under `root`), hidden from the
    // panel. Only Randomize draws new random numbers; every other pass reads them.
    std::vector<float> distances;
    std::vector<float> randomDs;
    std::vector<float> randomThetas;
    std::vector<float> randomScales;  // drawn and kept, read by no pass
    std::vector<engine::Vector3> randomRotations;
    std::vector<bool> activeByDensity;
    std::vector<bool> activeByScale;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> ground;  // the plane Setup made

    // Scale profile of a new generator: 0 at the centre rising to 1 at the rim, steepening.
    static engine::AnimationCurve DefaultScaleByDistance();
    // The sliders in panel order, with the headings "Distribution", "Scale" and "Rotation".
    static std::span<const RockGeneratorSetting> Settings();
    // The setting of that name, or null.
    static const RockGeneratorSetting* FindSetting(std::string_view name);

    // What a tool runs when it adds the generator to an object or resets it: a fresh child
    // "root", a ground "Plane" (whose renderer's material becomes `material`), then Randomize.
    // A root and plane made by an earlier Setup are destroyed first, pieces and all.
    void Setup();

    // Every operation below logs an error and does nothing when the generator has no root or
    // its pieces no longer match the per-piece lists (set up again, or Randomize, to repair).
    // Destroys every piece (they leave `root` at once and are freed at the end of the frame)
    // and empties the per-piece lists. Needs only a root.
    void Clear();
    // New pieces and random numbers, then every layout pass. Needs only a root.
    void Randomize();
    void UpdatePositions();  // places the pieces on the disc, then UpdateScales
    void UpdateRotations();
    void UpdateScales();  // also decides visibility by scale
    void UpdateRadius();  // re-spreads for a new radius, keeping directions, scales, rotations
    void UpdateDensities();
    void UpdateMaterials();

    struct BakeJob {
        // The holder on the new "Baked-Rock" object; it gets the mesh when the routine ends.
        engine::Ref<engine::MeshFilter> target;
        // Null when the bake could not start (logged).
        engine::RoutineHandle routine;
    };
    // Creates "Baked-Rock" at the world origin and starts RockBaker::Bake of `root` into it
    // (weld precision 0.1, optimised). `path` is handed to the baker, which stores nothing.
    BakeJob Bake(const std::string& path);

    // The largest piece scale found by the last scale pass (2 before the first).
    float largestScaleFound() const { return largestScale; }

    static constexpr int kPieceCount = 150;
    static void Reflect(engine::TypeBuilder<RockGenerator>& type);

private:
    static constexpr int COUNT_MIN = 1;
    static constexpr int COUNT_MAX = kPieceCount;
    static constexpr float ROTATION_MIN = -45.0f;
    static constexpr float ROTATION_MAX = 45.0f;
    static constexpr float MIN_SCALE_VISIBLE = 0.01f;

    float Bounded(float RockGenerator::*field) const;
    int BoundedDensity() const;
    void Prepare();
    // The pieces in sibling order when they match the per-piece lists; else logged and empty.
    std::vector<engine::GameObject*> Pieces(const char* operation) const;
    void ApplyActivity(const std::vector<engine::GameObject*>& pieces) const;

    float largestScale = 2.0f;
};

}  // namespace RockTools
