// The standard shapes as flat-shaded meshes (every face has vertices of its own with the face
// normal; no colours, no uvs), centred on the origin with Y up. Counts below the minimum are
// raised to it and negative sizes count as zero, so every call returns a usable mesh.
#pragma once

#include <span>
#include <string_view>

#include "engine/render/Mesh.h"
#include "engine/scene/Reflection.h"

namespace engine {

// `size` edge lengths; 12 triangles.
Mesh MakeBox(Vector3 size = Vector3(1.0f));
// `segments` around Y (at least 3), `rings` from pole to pole (at least 2);
// 2 * segments * (rings - 1) triangles.
Mesh MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Along Y, `height` from tip to tip (raised to 2 * radius), `capRings` rings on each half sphere
// (at least 1); 4 * segments * capRings triangles, 2 * segments fewer when height is 2 * radius.
Mesh MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
// Along Y with flat caps; 4 * segments triangles.
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
// In the XZ plane facing +Y, `subdivisions` quads along each side (at least 1);
// 2 * subdivisions^2 triangles.
Mesh MakePlane(Vector2 size = Vector2(10.0f), int subdivisions = 10);

enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Plane };
bool EnumFromName(std::string_view name, PrimitiveShape& out);

// A primitive as content describes it: {"shape": "Capsule", "radius": 0.2, "height": 1}. Zero
// counts take the shape's default (as in the functions above); a plane's size is size.x by size.z.
struct PrimitiveDesc {
    PrimitiveShape shape = PrimitiveShape::None;
    Vector3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int segments = 0;
    int rings = 0;  // sphere: pole to pole; capsule: on each half sphere; plane: subdivisions

    static void Reflect(TypeBuilder<PrimitiveDesc>& type);
    friend bool operator==(const PrimitiveDesc&, const PrimitiveDesc&) = default;
};

// The mesh a description stands for; an empty mesh for PrimitiveShape::None.
Mesh MakePrimitive(const PrimitiveDesc& desc);

// Levels of detail a primitive can be drawn at, from the full one (0) to the coarsest, so that
// what covers few pixels on screen costs few triangles.
constexpr int kPrimitiveDetailLevels = 4;
// The same shape at `level`, with its zero counts replaced by the defaults: level k keeps about
// (kPrimitiveDetailLevels - k) / kPrimitiveDetailLevels of the full segments and rings, down to
// the fewest that still enclose a body (and never more than the full one). Boxes and planes look
// the same with fewer triangles at no level, so they stay as they are; levels outside the range
// are clamped.
PrimitiveDesc CoarserPrimitive(const PrimitiveDesc& desc, int level);
// How deep, at most, the flat faces of the shape's mesh lie inside the smooth shape it stands
// for, in the units of the mesh: zero for boxes and planes.
float PrimitiveFacetDepth(const PrimitiveDesc& desc);
// The coarsest level that looks like the full one within `pixelError` pixels where one unit of
// the mesh covers `pixelsPerUnit` pixels; `extraDepths` holds, for each level from 1 on, how much
// deeper its faces lie than the full level's (growing with the level).
int DetailLevelFor(std::span<const float> extraDepths, float pixelsPerUnit, float pixelError);

}  // namespace engine
