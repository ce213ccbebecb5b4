// Where particles are born and which way they fly, in the emitter's own frame (its +Z is the
// shape's axis, so the object's rotation orients the shape). A record of the ParticleSystem.
#pragma once

#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace engine {

class Random;

// Sphere: inside the ball, flying outwards from its centre. Hemisphere: the half of it along +Z.
// Cone: on a disc of `radius` across +Z, flying out within `angle` degrees of +Z (tilted more the
// further from the centre they start). Box: inside a box of `boxSize` centred on the object,
// flying along +Z.
enum class EmitterShape { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3 };
bool EnumFromName(std::string_view name, EmitterShape& out);

struct ParticleSpawn {
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct ParticleShape {
    EmitterShape shapeType = EmitterShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // degrees, for the cone; clamped to 0..89
    Vector3 boxSize{1.0f};

    // `scale` stretches the shape (not the directions): the object's world scale.
    ParticleSpawn Sample(Vector3 scale, Random& random) const;

    static void Reflect(TypeBuilder<ParticleShape>& type) {
        type.Field("shapeType", &ParticleShape::shapeType)
            .Field("radius", &ParticleShape::radius)
            .Field("angle", &ParticleShape::angle)
            .Field("boxSize", &ParticleShape::boxSize);
    }
};

}  // namespace engine
