// The generator's setup, its layout passes and its settings table.
#include "rocks/RockGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AnimationCurveField.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "rocks/Extensions.h"
#include "rocks/RockBaker.h"
#include "rocks/RockBinary.h"

namespace engine {

// The generator's per-piece flags: a list of true and false, copied element by element.
template <>
struct FieldTraits<std::vector<bool>> {
    // Replaces the whole list, so its length afterwards is that of the JSON array. The length is
    // not checked against the piece count here; RockGenerator::Pieces does that before a pass
    // indexes the flags.
    static void Decode(const nlohmann::json& value, std::vector<bool>& out,
                       DecodeContext& context) {
        if (!value.is_array()) {
            context.Fail("an array of true and false", value);
        }
        out.assign(value.size(), false);
        for (std::size_t i = 0; i < value.size(); ++i) {
            DecodePath path(context, i);
            // std::vector<bool> packs its elements and cannot give out a bool&, so each flag is
            // decoded into a local and then stored.
            bool flag = false;
            FieldTraits<bool>::Decode(value[i], flag, context);
            out[i] = flag;
        }
    }
    // Flags refer to no objects, so a clone needs nothing remapped and the context goes unused.
    static void Copy(const std::vector<bool>& source, std::vector<bool>& destination,
                     const CloneContext&) {
        destination = source;
    }
};

}  // namespace engine

namespace RockTools {

using engine::GameObject;
using engine::Vector3;

namespace {

// Clamps t, so the result stays between a and b even where a pass hands in a product or curve
// value above 1: Lerp(1, 4, 1.5) is 4.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Also works with a above b, which UpdateScales uses to get 1 at distance zero: InverseLerp(1.25,
// 0, 0.625) is 0.5. Equal ends give 0 instead of a division by zero.
float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

// Below this length a piece's position has no direction to keep.
constexpr float kNoDirection = 0.00001f;

// The collider's hull is the mesh's: its distinct positions (a separated mesh repeats each corner
// once per triangle using it).
std::vector<Vector3> HullPoints(const engine::Mesh& mesh) {
    // std::unique removes only neighbours, so the points are sorted first. Equality is exact: a
    // separated cube of 12 triangles goes from 36 corners to 8 points, while positions that differ
    // in the last bit both stay.
    std::vector<Vector3> points(mesh.vertices().begin(), mesh.vertices().end());
    const auto less = [](const Vector3& a, const Vector3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    };
    std::sort(points.begin(), points.end(), less);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Scales need no call of their own here, since UpdatePositions ends by running UpdateScales.
void RefreshPositions(RockGenerator& generator) {
    // Positions decide which pieces lie far enough out for a random tilt.
    generator.UpdatePositions();
    generator.UpdateRotations();
}

void RefreshScalesAndRotations(RockGenerator& generator) {
    // The shifted centre moves both the scale profile and the tilted rim.
    generator.UpdateScales();
    generator.UpdateRotations();
}

void RefreshScales(RockGenerator& generator) {
    generator.UpdateScales();
}

void RefreshRotations(RockGenerator& generator) {
    generator.UpdateRotations();
}

void RefreshDensities(RockGenerator& generator) {
    generator.UpdateDensities();
}

void RefreshRadius(RockGenerator& generator) {
    generator.UpdateRadius();
}

}  // namespace

// Each setting points at either an int or a float member and the other pointer is null, so the
// kind must be checked before one is followed.
float RockGeneratorSetting::Get(const RockGenerator& generator) const {
    return wholeNumber() ? static_cast<float>(generator.*wholeField) : generator.*floatField;
}

// NaN is handled apart because std::clamp would return it unchanged: every comparison with NaN is
// false.
float RockGeneratorSetting::Clamped(float value) const {
    return std::isnan(value) ? min : std::clamp(value, min, max);
}

// Only writes the field. The layout does not follow until the setting's refresh function has run.
// A whole-number field is rounded after clamping, halves away from zero, so 12.5 is stored as 13.
void RockGeneratorSetting::Set(RockGenerator& generator, float value) const {
    const float clamped = Clamped(value);
    if (wholeNumber()) {
        generator.*wholeField = static_cast<int>(std::lround(clamped));
    } else {
        generator.*floatField = clamped;
    }
}

std::span<const RockGeneratorSetting> RockGenerator::Settings() {
    using G = RockGenerator;
    // Built once and kept for the rest of the program, so spans and pointers into it stay valid.
    // Each row ends with the function that reruns just the passes reading its field; a pass that
    // starts to read another slider needs that slider's refresh extended. The array size must be
    // raised along with a new row.
    static const std::array<RockGeneratorSetting, 12> settings = {{
        {"density", "Distribution", "", COUNT_MIN, COUNT_MAX, &G::density, nullptr,
         RefreshDensities},
        {"radius", "", "", 1.0f, 5.0f, nullptr, &G::radius, RefreshRadius},
        {"asymmetry", "", "", -1.0f, 1.0f, nullptr, &G::asymmetry, RefreshScalesAndRotations},
        {"wave", "", "", 0.0f, 1.0f, nullptr, &G::wave, RefreshScales},
        {"decentralize", "", "", 0.0f, 1.0f, nullptr, &G::decentralize, RefreshPositions},
        {"scaleLocal", "Scale", "", 0.0f, 2.0f, nullptr, &G::scaleLocal, RefreshScales},
        {"tallness", "", "Increase Height of the Rocks", 0.0f, 1.0f, nullptr, &G::tallness,
         RefreshScales},
        {"flatness", "", "", 0.0f, 1.0f, nullptr, &G::flatness, RefreshScales},
        {"wideness", "", "", 0.0f, 1.0f, nullptr, &G::wideness, RefreshScales},
        {"rotation", "Rotation", "", ROTATION_MIN, ROTATION_MAX, nullptr, &G::rotation,
         RefreshRotations},
        {"rotationLocal", "", "", 0.0f, 359.0f, nullptr, &G::rotationLocal, RefreshRotations},
        {"rotationRnd", "", "", 0.0f, 1.0f, nullptr, &G::rotationRnd, RefreshRotations},
    }};
    return settings;
}

// Matches the exact name and returns null for an unknown one, so callers must check the result.
const RockGeneratorSetting* RockGenerator::FindSetting(std::string_view name) {
    for (const RockGeneratorSetting& setting : Settings()) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

// The passes read the sliders within their ranges, so that a value from content or code outside
// a slider's range (a radius of 0 would divide by zero) reads as the nearest end of it.
float RockGenerator::Bounded(float RockGenerator::*field) const {
    // Finds the row by comparing member pointers; the density row has a null floatField and so
    // never matches a real field. The field itself is not corrected, only the value read, and a
    // field without a row comes back as it is.
    for (const RockGeneratorSetting& setting : Settings()) {
        if (setting.floatField == field) {
            return setting.Clamped(this->*field);
        }
    }
    return this->*field;
}

int RockGenerator::BoundedDensity() const {
    return std::clamp(density, COUNT_MIN, COUNT_MAX);
}

// The curve climbs from 0 at 0 to 1 at 1. UpdateScales reads it at 1 - t for size, so by default a
// piece at the centre gets the full base scale and one a whole radius away gets none.
engine::AnimationCurve RockGenerator::DefaultScaleByDistance() {
    return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
}

void RockGenerator::Setup() {
    // On a first Setup both references are empty and the loop does nothing. On a later one the old
    // root and ground are also detached, so they no longer count among the generator's children.
    for (const engine::Ref<GameObject>& previous : {root, ground}) {
        if (GameObject* object = previous.Get()) {
            Extensions::ClearChildrenEditor(object->transform());
            object->scene().Destroy(*object);
            object->transform().SetParent(nullptr);
        }
    }
    engine::Scene& scene = gameObject().scene();
    GameObject& newRoot = scene.CreateGameObject("root", &transform());
    newRoot.transform().SetLocalPosition(Vector3(0.0f));
    root = engine::Ref<GameObject>(&newRoot);

    // The standard ground plane: ten units square, facing up.
    GameObject& plane = scene.CreateGameObject("Plane", &transform());
    plane.transform().SetLocalPosition(Vector3(0.0f));
    engine::MeshFilter& planeMesh = plane.AddComponent<engine::MeshFilter>();
    planeMesh.primitive.shape = engine::PrimitiveShape::Plane;
    planeMesh.primitive.size = Vector3(10.0f, 1.0f, 10.0f);
    engine::MeshRenderer& planeRenderer = plane.AddComponent<engine::MeshRenderer>();
    ground = engine::Ref<GameObject>(&plane);
    // Must be set before Randomize, whose last step gives this material to every piece. Running
    // Setup again replaces a material chosen in the meantime.
    material = engine::Ref<engine::Material>(planeRenderer.sharedMaterial());

    Randomize();
}

// Leaves the root without pieces and the lists empty, a state in which Pieces refuses every layout
// pass until Prepare has filled them again.
void RockGenerator::Clear() {
    GameObject* rootObject = root.Get();
    if (rootObject == nullptr) {
        engine::Log::Error("RockGenerator '{}': Clear needs its root; run Setup first", name());
        return;
    }
    Extensions::ClearChildrenEditor(rootObject->transform());
    for (std::vector<float>* list : {&distances, &randomDs, &randomThetas, &randomScales}) {
        *list = {};
        list->reserve(kPieceCount);
    }
    randomRotations = {};
    randomRotations.reserve(kPieceCount);
    for (std::vector<bool>* list : {&activeByDensity, &activeByScale}) {
        *list = {};
        list->reserve(kPieceCount);
    }
}

void RockGenerator::Randomize() {
    if (root.Get() == nullptr) {
        engine::Log::Error("RockGenerator '{}': Randomize needs its root; run Setup first", name());
        return;
    }
    // The order matters: Prepare makes the pieces and their random draws, UpdatePositions places
    // and scales them, UpdateRotations measures from those positions, and UpdateDensities then
    // hides the pieces beyond the density.
    Prepare();
    UpdatePositions();
    UpdateRotations();
    UpdateDensities();
    UpdateMaterials();
}

// Fills the per-piece lists in step with the children, so index i means the same piece in all of
// them. The draws are stored, not applied, which lets a slider change lay out the same cluster
// again instead of a new one.
void RockGenerator::Prepare() {
    Clear();
    GameObject& rootObject = *root.Get();
    engine::Scene& scene = rootObject.scene();
    engine::Random& random = engine::Random::Instance();
    for (int i = 0; i < kPieceCount; ++i) {
        // The number is padded to three digits, so piece 7 is "Rock-007".
        GameObject& piece = scene.CreateGameObject(fmt::format("Rock-{:03}", i));
        piece.AddComponent<engine::MeshRenderer>();
        engine::MeshFilter& holder = piece.AddComponent<engine::MeshFilter>();
        // Null when the library gives no mesh. The piece is still made, without a shape, so that
        // the child count and list lengths match what Pieces demands.
        const std::shared_ptr<engine::Mesh> mesh = RockBinary::GetRandomMesh();
        holder.SetSharedMesh(mesh);
        engine::MeshCollider& collider = piece.AddComponent<engine::MeshCollider>();
        if (mesh) {
            collider.SetPoints(HullPoints(*mesh));
        }
        piece.transform().SetPosition(rootObject.transform().position());
        piece.transform().SetParent(&rootObject.transform());

        distances.push_back(0.0f);
        // The random calls follow a fixed order for each piece, after the mesh choice. Adding,
        // removing or reordering one changes the cluster that a given random state produces.
        randomDs.push_back(random.value());
        randomThetas.push_back(random.value());
        randomScales.push_back(random.Range(-1.0f, 1.0f));
        const float x = random.value();
        const float y = random.value();
        const float z = random.value();
        randomRotations.push_back({x, y, z});
        activeByDensity.push_back(true);
        activeByScale.push_back(true);
    }
}

// The common gate of the layout passes: they index the lists without further checks, so the lists
// must have kPieceCount entries and the root exactly that many children. The lists are reflected
// fields and may arrive with another length. An empty result means the error is already logged.
std::vector<GameObject*> RockGenerator::Pieces(const char* operation) const {
    const GameObject* rootObject = root.Get();
    const auto pieces = static_cast<std::size_t>(kPieceCount);
    const bool listsMatch = distances.size() == pieces && randomDs.size() == pieces &&
                            randomThetas.size() == pieces && randomScales.size() == pieces &&
                            randomRotations.size() == pieces && activeByDensity.size() == pieces &&
                            activeByScale.size() == pieces;
    if (rootObject == nullptr || !listsMatch ||
        rootObject->transform().childCount() != kPieceCount) {
        engine::Log::Error(
            "RockGenerator '{}': {} needs the {} pieces that Randomize makes under its root; "
            "run Setup or Randomize first",
            name(), operation, kPieceCount);
        return {};
    }
    std::vector<GameObject*> found;
    // Child order is creation order, which is what ties child i to entry i of the lists.
    // Reordering the children would give pieces each other's draws.
    for (engine::Transform* child : rootObject->transform().children()) {
        found.push_back(&child->gameObject());
    }
    return found;
}

// The two flags are kept apart so that one pass can change its own without losing the other's:
// raising the density does not bring back a piece that is too small.
void RockGenerator::ApplyActivity(const std::vector<GameObject*>& pieces) const {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->SetActive(activeByScale[i] && activeByDensity[i]);
    }
}

void RockGenerator::UpdatePositions() {
    const std::vector<GameObject*> pieces = Pieces("UpdatePositions");
    if (pieces.empty()) {
        return;
    }
    const float spread = Lerp(0.66f, 0.25f, Bounded(&RockGenerator::decentralize));
    const float clusterRadius = Bounded(&RockGenerator::radius);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The draw is raised to a power below 1, which pushes pieces outward, more so as
        // decentralize grows. A draw of 0.25 gives about 0.40 with exponent 0.66 and about 0.71
        // with 0.25; at radius 5 that is 2.0 or 3.5 units from the centre.
        const float d = std::pow(randomDs[i], spread);
        const float angle = 2.0f * std::numbers::pi_v<float> * randomThetas[i];
        pieces[i]->transform().SetLocalPosition(
            {d * clusterRadius * std::cos(angle), 0.0f, d * clusterRadius * std::sin(angle)});
        // Kept as a fraction of the radius, so UpdateRadius can move the piece without repeating
        // the power.
        distances[i] = d;
    }
    // Scale depends on where a piece stands, so it is refreshed here. Rotation does too, but is
    // left to the caller, as in RefreshPositions and Randomize.
    UpdateScales();
}

void RockGenerator::UpdateScales() {
    const std::vector<GameObject*> pieces = Pieces("UpdateScales");
    if (pieces.empty()) {
        return;
    }
    const float clusterRadius = Bounded(&RockGenerator::radius);
    const Vector3 centre(Bounded(&RockGenerator::asymmetry) * clusterRadius, 0.0f, 0.0f);
    // The x position of a raised band across the cluster: wave 0 puts it at +radius, 0.5 through
    // the middle and 1 at -radius.
    const float ridge = Lerp(clusterRadius, -clusterRadius, Bounded(&RockGenerator::wave));
    const float baseScale = Bounded(&RockGenerator::scaleLocal);
    const float tall = Bounded(&RockGenerator::tallness);
    const float flat = Bounded(&RockGenerator::flatness);
    const float wide = Bounded(&RockGenerator::wideness);
    float largest = 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Transform& piece = pieces[i]->transform();
        const Vector3 p = piece.localPosition();
        // Distance from the shifted centre in radii. It can exceed 1: with asymmetry 1, a piece on
        // the opposite rim has t = 2, and the curve is then read outside 0 to 1.
        const float t = glm::length(p - centre) / clusterRadius;
        const float b = scaleByDistance.Evaluate(1.0f - t);
        const float c = scaleByDistance.Evaluate(t);
        float bump = 0.0f;
        if (t > 0.3f) {
            // Full strength on the ridge line, fading to nothing a quarter radius away. At radius
            // 5 that is 1.25 units, so a piece 0.625 off the line gets half, 2 * c. Pieces near
            // the centre are left out, as they are already the largest.
            bump = c * 4.0f * InverseLerp(0.25f * clusterRadius, 0.0f, std::abs(p.x - ridge));
        }
        const float s = b * baseScale + b * baseScale * bump;
        const float width = s * Lerp(1.0f, 4.0f, c * wide);
        // Tallness acts most near the centre (through b) and flatness most at the rim (through c).
        // With the default curve and sliders, a central piece has b = 1, c = 0 and s = 2, so
        // height is 2.2 and its y scale 4.4. The lower limit of 0.1 keeps strong flatness from
        // turning the height negative and mirroring the piece.
        const float height =
            std::clamp(Lerp(1.0f, 3.0f, b * tall) - Lerp(0.0f, 3.0f, c * flat), 0.1f, 4.0f);
        // Measured against the largest s of the pass before, because largestScale is replaced only
        // after the loop. The comparison is strict, so a piece scaled to nothing is hidden.
        activeByScale[i] = s > largestScale * MIN_SCALE_VISIBLE;
        largest = std::max(largest, s);
        // A piece is hidden before it is shrunk (to nothing, perhaps) and shown after it is
        // grown, so the physics world never holds a collider squashed flat.
        const bool active = activeByScale[i] && activeByDensity[i];
        if (!active) {
            pieces[i]->SetActive(false);
        }
        piece.SetLocalScale({width, s * height, width});
        pieces[i]->SetActive(active);
    }
    largestScale = largest;
}

void RockGenerator::UpdateRotations() {
    const std::vector<GameObject*> pieces = Pieces("UpdateRotations");
    if (pieces.empty()) {
        return;
    }
    const float clusterRadius = Bounded(&RockGenerator::radius);
    const Vector3 centre(Bounded(&RockGenerator::asymmetry) * clusterRadius, 0.0f, 0.0f);
    const float tilt = Bounded(&RockGenerator::rotation);
    const float randomTilt = Bounded(&RockGenerator::rotationRnd);
    const float spin = Bounded(&RockGenerator::rotationLocal);
    // The root exists here, since Pieces returned a non-empty list.
    const Vector3 rootAngles = root.Get()->transform().eulerAngles();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Transform& piece = pieces[i]->transform();
        Vector3 angles(0.0f, 0.0f, tilt);
        if (randomTilt > 0.0f) {
            const float t = glm::length(piece.localPosition() - centre) / clusterRadius;
            // Only pieces more than half a radius from the shifted centre get a random tilt, and
            // it grows with distance: at t = 0.8 and rotationRnd 0.1, k is 28.8 degrees, so a draw
            // of 0.5 turns that axis by 14.4.
            if (t > 0.5f) {
                const float k = t * randomTilt * 360.0f;
                angles = {k * randomRotations[i].x, k * randomRotations[i].y,
                          tilt + k * randomRotations[i].z};
            }
        }
        // Sets the orientation from scratch before the spin is added, so running the pass again
        // does not build up rotation.
        piece.SetEulerAngles(rootAngles + angles);
        piece.Rotate({0.0f, spin, 0.0f});
    }
}

// Moves each piece along its present direction: with a distance of 0.4, going from radius 5 to 3
// takes it from 2.0 to 1.2 units out. Scales and rotations need no refresh, because the passes
// measure position, centre and ridge in proportion to the radius, so their results stay the same.
void RockGenerator::UpdateRadius() {
    const std::vector<GameObject*> pieces = Pieces("UpdateRadius");
    const float clusterRadius = Bounded(&RockGenerator::radius);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Transform& piece = pieces[i]->transform();
        const Vector3 p = piece.localPosition();
        const float length = glm::length(p);
        const Vector3 direction = length > kNoDirection ? p / length : Vector3(0.0f);
        piece.SetLocalPosition(direction * (distances[i] * clusterRadius));
    }
}

void RockGenerator::UpdateDensities() {
    const std::vector<GameObject*> pieces = Pieces("UpdateDensities");
    const int count = BoundedDensity();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Shows the first pieces by index rather than a random choice, so lowering the density and
        // raising it again brings back the same ones. A density of 120 keeps indices 0 to 119.
        activeByDensity[i] = static_cast<int>(i) < count;
    }
    ApplyActivity(pieces);
}

void RockGenerator::UpdateMaterials() {
    GameObject* rootObject = root.Get();
    if (rootObject == nullptr) {
        engine::Log::Error("RockGenerator '{}': UpdateMaterials needs its root; run Setup first",
                           name());
        return;
    }
    for (engine::MeshRenderer* renderer :
         rootObject->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetSharedMaterial(material.Get());
    }
}

RockGenerator::BakeJob RockGenerator::Bake(const std::string& path) {
    GameObject* rootObject = root.Get();
    if (rootObject == nullptr) {
        engine::Log::Error("RockGenerator '{}': Bake needs its root; run Setup first", name());
        return {};
    }
    // Every call makes a new object, outside the root, so that it neither counts as a piece nor
    // gets combined into a later bake. The finished mesh takes its name from this object.
    GameObject& baked = gameObject().scene().CreateGameObject("Baked-Rock");
    engine::MeshFilter& holder = baked.AddComponent<engine::MeshFilter>();
    engine::MeshRenderer& renderer = baked.AddComponent<engine::MeshRenderer>();
    if (rootObject->transform().childCount() > 0) {
        if (const auto* first = rootObject->transform()
                                    .GetChild(0)
                                    ->gameObject()
                                    .GetComponent<engine::MeshRenderer>()) {
            renderer.SetSharedMaterial(first->sharedMaterial());
        }
    }
    // Corners closer than 0.1 units are welded. The call returns before the bake is finished, so
    // the holder in the returned job has no baked mesh yet; the routine handle stands for the work
    // still running.
    const engine::RoutineHandle routine = RockBaker::Bake(rootObject, &holder, path, 0.1f, true);
    return {engine::Ref<engine::MeshFilter>(&holder), routine};
}

// The random draws, flags and object references are reflected next to the sliders, so the layout
// passes can go on working on an existing cluster instead of drawing a new one. A slider's name
// here matches its row in Settings.
void RockGenerator::Reflect(engine::TypeBuilder<RockGenerator>& type) {
    type.Field("material", &RockGenerator::material)
        .Field("density", &RockGenerator::density, 120)
        .Field("radius", &RockGenerator::radius, 5.0f)
        .Field("asymmetry", &RockGenerator::asymmetry, 0.0f)
        .Field("wave", &RockGenerator::wave, 0.0f)
        .Field("decentralize", &RockGenerator::decentralize, 0.5f)
        .Field("scaleLocal", &RockGenerator::scaleLocal, 2.0f)
        .Field("scaleByDistance", &RockGenerator::scaleByDistance, DefaultScaleByDistance())
        .Field("tallness", &RockGenerator::tallness, 0.6f)
        .Field("flatness", &RockGenerator::flatness, 0.0f)
        .Field("wideness", &RockGenerator::wideness, 0.0f)
        .Field("rotation", &RockGenerator::rotation, 0.0f)
        .Field("rotationLocal", &RockGenerator::rotationLocal, 0.0f)
        .Field("rotationRnd", &RockGenerator::rotationRnd, 0.1f)
        .Field("distances", &RockGenerator::distances)
        .Field("randomDs", &RockGenerator::randomDs)
        .Field("randomThetas", &RockGenerator::randomThetas)
        .Field("randomScales", &RockGenerator::randomScales)
        .Field("randomRotations", &RockGenerator::randomRotations)
        .Field("activeByDensity", &RockGenerator::activeByDensity)
        .Field("activeByScale", &RockGenerator::activeByScale)
        .Field("largestScale", &RockGenerator::largestScale, 2.0f)
        .Field("root", &RockGenerator::root)
        .Field("ground", &RockGenerator::ground);
}

}  // namespace RockTools
