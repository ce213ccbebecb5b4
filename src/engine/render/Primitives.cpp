#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Collects loose triangles, each wound so that its face normal points along the given outward
// direction, and turns them into a flat-shaded mesh.
class TriangleSoup {
public:
    void Add(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
            std::swap(b, c);
        }
        corners_.insert(corners_.end(), {a, b, c});
    }
    // The face's own centroid as the outward hint: right for convex shapes about the origin.
    void AddConvex(Vector3 a, Vector3 b, Vector3 c) { Add(a, b, c, (a + b + c) / 3.0f); }

    Mesh Build() const {
        Mesh mesh;
        mesh.SetVertices(corners_);
        std::vector<std::uint32_t> indices(corners_.size());
        for (std::size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<std::uint32_t>(i);
        }
        mesh.SetTriangles(std::span<const std::uint32_t>(indices));
        mesh.RecalculateNormals();  // no vertex is shared, so these are the face normals
        return mesh;
    }

private:
    std::vector<Vector3> corners_;
};

struct ProfilePoint {
    float y;
    float radius;
};

// A surface of revolution about Y through profile points from top to bottom. Bands whose two
// rims coincide are skipped; a rim of radius zero closes the band with single triangles.
Mesh Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    TriangleSoup soup;
    auto at = [segments](const ProfilePoint& p, int j) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % segments) /
                            static_cast<float>(segments);
        return Vector3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& top = profile[i];
        const ProfilePoint& bottom = profile[i + 1];
        if (top.y == bottom.y && top.radius == bottom.radius) {
            continue;
        }
        for (int j = 0; j < segments; ++j) {
            const Vector3 a = at(top, j);
            const Vector3 b = at(top, j + 1);
            const Vector3 c = at(bottom, j);
            const Vector3 d = at(bottom, j + 1);
            if (top.radius > 0.0f) {
                soup.AddConvex(a, b, d);
            }
            if (bottom.radius > 0.0f) {
                soup.AddConvex(a, d, c);
            }
        }
    }
    return soup.Build();
}

float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}

// The rings+1 points of a quarter circle of `radius` around height `centreY` on the upper (sign 1)
// or lower (sign -1) side, from the pole to the equator or the other way round.
void AppendCap(std::vector<ProfilePoint>& profile, float centreY, float radius, int rings,
               float sign, bool towardsEquator) {
    for (int k = 0; k <= rings; ++k) {
        const int step = towardsEquator ? k : rings - k;
        const float angle =
            0.5f * std::numbers::pi_v<float> * static_cast<float>(step) / static_cast<float>(rings);
        // The equator exactly, so that the two halves of a capsule without a middle meet.
        const bool equator = step == rings;
        profile.push_back({centreY + (equator ? 0.0f : sign * radius * std::cos(angle)),
                           equator ? radius : radius * std::sin(angle)});
    }
}

}  // namespace

Mesh MakeBox(Vector3 size) {
    const Vector3 h = glm::max(size, Vector3(0.0f)) * 0.5f;
    TriangleSoup soup;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            Vector3 normal(0.0f);
            normal[axis] = sign;
            auto corner = [&](float su, float sv) {
                Vector3 p(0.0f);
                p[axis] = sign * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            soup.Add(corner(-1, -1), corner(1, -1), corner(1, 1), normal);
            soup.Add(corner(-1, -1), corner(1, 1), corner(-1, 1), normal);
        }
    }
    return soup.Build();
}

Mesh MakeSphere(float radius, int segments, int rings) {
    radius = NonNegative(radius);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle =
            std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back(
            {radius * std::cos(angle), i == 0 || i == rings ? 0.0f : radius * std::sin(angle)});
    }
    return Revolve(profile, std::max(segments, 3));
}

Mesh MakeCapsule(float radius, float height, int segments, int capRings) {
    radius = NonNegative(radius);
    capRings = std::max(capRings, 1);
    const float halfCylinder = std::max(NonNegative(height) * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    AppendCap(profile, halfCylinder, radius, capRings, 1.0f, true);
    AppendCap(profile, -halfCylinder, radius, capRings, -1.0f, false);
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    return Revolve(profile, std::max(segments, 3));
}

Mesh MakeCylinder(float radius, float height, int segments) {
    radius = NonNegative(radius);
    const float h = NonNegative(height) * 0.5f;
    return Revolve({{h, 0.0f}, {h, radius}, {-h, radius}, {-h, 0.0f}}, std::max(segments, 3));
}

Mesh MakePlane(Vector2 size, int subdivisions) {
    const Vector2 extent = glm::max(size, Vector2(0.0f));
    const int n = std::max(subdivisions, 1);
    auto at = [&](int i, int j) {
        return Vector3(extent.x * (static_cast<float>(i) / static_cast<float>(n) - 0.5f), 0.0f,
                       extent.y * (static_cast<float>(j) / static_cast<float>(n) - 0.5f));
    };
    TriangleSoup soup;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            soup.Add(at(i, j), at(i + 1, j), at(i + 1, j + 1), kUp);
            soup.Add(at(i, j), at(i + 1, j + 1), at(i, j + 1), kUp);
        }
    }
    return soup.Build();
}

bool EnumFromName(std::string_view name, PrimitiveShape& out) {
    static constexpr std::pair<std::string_view, PrimitiveShape> kNames[] = {
        {"None", PrimitiveShape::None},       {"Box", PrimitiveShape::Box},
        {"Cube", PrimitiveShape::Box},        {"Sphere", PrimitiveShape::Sphere},
        {"Capsule", PrimitiveShape::Capsule}, {"Cylinder", PrimitiveShape::Cylinder},
        {"Plane", PrimitiveShape::Plane},
    };
    for (const auto& [known, shape] : kNames) {
        if (known == name) {
            out = shape;
            return true;
        }
    }
    return false;
}

void PrimitiveDesc::Reflect(TypeBuilder<PrimitiveDesc>& type) {
    type.Field("shape", &PrimitiveDesc::shape)
        .Field("size", &PrimitiveDesc::size)
        .Field("radius", &PrimitiveDesc::radius)
        .Field("height", &PrimitiveDesc::height)
        .Field("segments", &PrimitiveDesc::segments)
        .Field("rings", &PrimitiveDesc::rings);
}

Mesh MakePrimitive(const PrimitiveDesc& desc) {
    const PrimitiveDesc d = CoarserPrimitive(desc, 0);
    switch (d.shape) {
        case PrimitiveShape::Box:
            return MakeBox(d.size);
        case PrimitiveShape::Sphere:
            return MakeSphere(d.radius, d.segments, d.rings);
        case PrimitiveShape::Capsule:
            return MakeCapsule(d.radius, d.height, d.segments, d.rings);
        case PrimitiveShape::Cylinder:
            return MakeCylinder(d.radius, d.height, d.segments);
        case PrimitiveShape::Plane:
            return MakePlane({d.size.x, d.size.z}, d.rings);
        case PrimitiveShape::None:
            break;
    }
    return {};
}

PrimitiveDesc CoarserPrimitive(const PrimitiveDesc& desc, int level) {
    level = std::clamp(level, 0, kPrimitiveDetailLevels - 1);
    auto orDefault = [](int value, int fallback) { return value > 0 ? value : fallback; };
    // A count at this level, never below `fewest` (unless the full count already is).
    auto coarser = [level](int count, int fewest) {
        const int scaled = (count * (kPrimitiveDetailLevels - level) + kPrimitiveDetailLevels / 2) /
                           kPrimitiveDetailLevels;
        return std::clamp(scaled, std::min(fewest, count), count);
    };
    PrimitiveDesc d = desc;
    switch (d.shape) {
        case PrimitiveShape::Sphere:
            // Four segments and two rings make an octahedron, the roundest body of so few faces.
            d.segments = coarser(orDefault(d.segments, 12), 4);
            d.rings = coarser(orDefault(d.rings, 8), 2);
            break;
        case PrimitiveShape::Capsule:
            d.segments = coarser(orDefault(d.segments, 12), 3);
            d.rings = coarser(orDefault(d.rings, 3), 1);
            break;
        case PrimitiveShape::Cylinder:
            d.segments = coarser(orDefault(d.segments, 12), 3);
            break;
        case PrimitiveShape::Plane:
            d.rings = orDefault(d.rings, 10);
            break;
        case PrimitiveShape::Box:
        case PrimitiveShape::None:
            break;
    }
    return d;
}

float PrimitiveFacetDepth(const PrimitiveDesc& desc) {
    const PrimitiveDesc d = CoarserPrimitive(desc, 0);
    const float radius = NonNegative(d.radius);
    // How far the middle of a chord over `angle` of a circle lies inside it.
    auto sagitta = [radius](float angle) { return radius * (1.0f - std::cos(angle * 0.5f)); };
    constexpr float kPi = std::numbers::pi_v<float>;
    // A face spans a step around the axis and one along it; its middle lies deeper by both.
    const float around = sagitta(2.0f * kPi / static_cast<float>(std::max(d.segments, 3)));
    switch (d.shape) {
        case PrimitiveShape::Sphere:
            return around + sagitta(kPi / static_cast<float>(std::max(d.rings, 2)));
        case PrimitiveShape::Capsule:
            return around + sagitta(0.5f * kPi / static_cast<float>(std::max(d.rings, 1)));
        case PrimitiveShape::Cylinder:
            return around;
        case PrimitiveShape::Box:
        case PrimitiveShape::Plane:
        case PrimitiveShape::None:
            break;
    }
    return 0.0f;
}

int DetailLevelFor(std::span<const float> extraDepths, float pixelsPerUnit, float pixelError) {
    int level = 0;
    while (level < static_cast<int>(extraDepths.size()) &&
           extraDepths[static_cast<std::size_t>(level)] * pixelsPerUnit <= pixelError) {
        ++level;
    }
    return level;
}

}  // namespace engine
