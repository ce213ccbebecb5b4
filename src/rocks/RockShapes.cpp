// Each rock: the points of a once-subdivided icosahedron, some of its edge midpoints left out,
// pushed in and out by seeded value noise, turned and squashed by the rock's own hash, and
// wrapped in their convex hull. Convex, because the baker tests buried corners against convex
// colliders built from the same mesh: a dent would lie inside the piece's own collider. Only
// integer hashing, + - * / and sqrt are used (no trigonometry or pow, whose last bits differ
// between maths libraries), so a seed gives the same bytes everywhere.
#include "rocks/RockShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rocks/ConvexHull.h"

namespace RockTools {

using engine::nrbf::Color4;
using engine::nrbf::Float3;
using engine::nrbf::SerializedMesh;

namespace {

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A stream of hashed numbers for one rock.
class RockDice {
public:
    explicit RockDice(std::uint32_t key) : state_(Mix(key)) {}

    std::uint32_t Next() {
        state_ += 0x9e3779b9u;
        return Mix(state_);
    }
    // In [0, 1): the top 24 bits, so every value is exact in a float.
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }
    double Range(double min, double max) { return min + (max - min) * Unit(); }

private:
    std::uint32_t state_;
};

// The 12 corners of an icosahedron, then the 30 midpoints of its edges, all on the unit sphere.
std::vector<glm::dvec3> SubdividedIcosahedron() {
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<glm::dvec3> points = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                                      {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                                      {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
    const std::size_t corners = points.size();
    const double edge = glm::length(points[0] - points[1]);
    for (std::size_t i = 0; i < corners; ++i) {
        for (std::size_t j = i + 1; j < corners; ++j) {
            if (std::abs(glm::length(points[i] - points[j]) - edge) < 1e-9) {
                points.push_back((points[i] + points[j]) * 0.5);
            }
        }
    }
    for (glm::dvec3& point : points) {
        point = glm::normalize(point);
    }
    return points;
}

constexpr std::size_t kIcosahedronCorners = 12;

// Smoothly interpolated hashed values on the integer lattice, in [0, 1].
double ValueNoise(glm::dvec3 p, std::uint32_t key) {
    const glm::dvec3 cell = glm::floor(p);
    const glm::dvec3 f = p - cell;
    const glm::dvec3 w = f * f * (3.0 - 2.0 * f);
    const auto lattice = [&](int dx, int dy, int dz) {
        const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(cell.x) + dx);
        const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(cell.y) + dy);
        const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(cell.z) + dz);
        const std::uint32_t h = Mix(key ^ Mix(x ^ Mix(y ^ Mix(z))));
        return static_cast<double>(h >> 8) / 16777215.0;
    };
    const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    const double x00 = lerp(lattice(0, 0, 0), lattice(1, 0, 0), w.x);
    const double x10 = lerp(lattice(0, 1, 0), lattice(1, 1, 0), w.x);
    const double x01 = lerp(lattice(0, 0, 1), lattice(1, 0, 1), w.x);
    const double x11 = lerp(lattice(0, 1, 1), lattice(1, 1, 1), w.x);
    return lerp(lerp(x00, x10, w.y), lerp(x01, x11, w.y), w.z);
}

// A rotation from four hashed numbers: a random unit quaternion, as a matrix.
glm::dmat3 RandomTurn(RockDice& dice) {
    glm::dvec4 q{dice.Range(-1, 1), dice.Range(-1, 1), dice.Range(-1, 1), dice.Range(-1, 1)};
    const double length = glm::length(q);
    q = length > 1e-6 ? q / length : glm::dvec4(0, 0, 0, 1);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return glm::dmat3(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y));
}

struct Tone {
    double r, g, b;
};

// Greys, browns, slates and a sandstone.
constexpr std::array<Tone, 10> kRockTones = {{{0.50, 0.50, 0.49},
                                              {0.62, 0.61, 0.59},
                                              {0.38, 0.38, 0.39},
                                              {0.47, 0.38, 0.29},
                                              {0.57, 0.46, 0.35},
                                              {0.40, 0.32, 0.25},
                                              {0.35, 0.40, 0.46},
                                              {0.29, 0.33, 0.38},
                                              {0.44, 0.47, 0.50},
                                              {0.66, 0.57, 0.45}}};

float Channel(double value) {
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

std::vector<glm::dvec3> RockPoints(RockDice& dice, std::uint32_t noiseKey) {
    static const std::vector<glm::dvec3> sphere = SubdividedIcosahedron();
    const double keepMidpoint = dice.Range(0.45, 0.9);
    const double bumpiness = dice.Range(0.12, 0.32);
    const double frequency = dice.Range(1.1, 2.4);
    const glm::dvec3 noiseOffset{dice.Range(0, 64), dice.Range(0, 64), dice.Range(0, 64)};
    const glm::dmat3 turn = RandomTurn(dice);
    // Wider than tall, so the rocks sit like stones and not like balls; about one unit across.
    const glm::dvec3 squash{dice.Range(0.42, 0.62), dice.Range(0.26, 0.46), dice.Range(0.42, 0.62)};

    std::vector<glm::dvec3> points;
    for (std::size_t i = 0; i < sphere.size(); ++i) {
        const bool corner = i < kIcosahedronCorners;
        const bool kept = dice.Unit() < keepMidpoint;
        if (!corner && !kept) {
            continue;
        }
        const glm::dvec3 jitter{dice.Range(-0.12, 0.12), dice.Range(-0.12, 0.12),
                                dice.Range(-0.12, 0.12)};
        const glm::dvec3 direction = glm::normalize(sphere[i] + jitter);
        const double noise = ValueNoise(direction * frequency + noiseOffset, noiseKey);
        const double radius = 1.0 + bumpiness * (2.0 * noise - 1.0);
        points.push_back((turn * (direction * radius)) * squash);
    }
    return points;
}

void AddCorner(SerializedMesh& mesh, glm::dvec3 position, glm::dvec3 normal, Color4 color) {
    mesh.triangles.push_back(static_cast<std::int32_t>(mesh.vertices.size()));
    mesh.vertices.push_back({static_cast<float>(position.x), static_cast<float>(position.y),
                             static_cast<float>(position.z)});
    mesh.normals.push_back(
        {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)});
    mesh.colors.push_back(color);
}

SerializedMesh MakeRock(std::uint32_t seed, int index) {
    RockDice dice(seed ^ Mix(static_cast<std::uint32_t>(index) + 0x5bd1e995u));
    const std::uint32_t noiseKey = dice.Next();
    const std::vector<glm::dvec3> points = RockPoints(dice, noiseKey);
    const std::vector<HullTriangle> hull = ConvexHullTriangles(points);

    const Tone& tone = kRockTones[dice.Next() % kRockTones.size()];
    const double brightness = dice.Range(0.9, 1.1);
    const Tone base{tone.r * brightness + dice.Range(-0.03, 0.03),
                    tone.g * brightness + dice.Range(-0.03, 0.03),
                    tone.b * brightness + dice.Range(-0.03, 0.03)};

    SerializedMesh mesh;
    for (const auto& [a, b, c] : hull) {
        const glm::dvec3 normal =
            glm::normalize(glm::cross(points[b] - points[a], points[c] - points[a]));
        // Faces turned to the sky catch more light than the ones under the overhangs.
        const double shade = dice.Range(0.9, 1.06) * (0.86 + 0.14 * (0.5 + 0.5 * normal.y));
        const Color4 color{Channel(base.r * shade), Channel(base.g * shade),
                           Channel(base.b * shade), 1.0f};
        for (const std::uint32_t corner : {a, b, c}) {
            AddCorner(mesh, points[corner], normal, color);
        }
    }
    return mesh;
}

}  // namespace

std::vector<SerializedMesh> MakeRockLibraryMeshes(int count, std::uint32_t seed) {
    std::vector<SerializedMesh> rocks;
    for (int i = 0; i < count; ++i) {
        rocks.push_back(MakeRock(seed, i));
    }
    return rocks;
}

}  // namespace RockTools
