// Ready-made tweens a designer can keep in a record and play on any transform: a move, a uniform
// scale and a rotation, each with its duration, ease and relative flag.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Utilities {

class AnimationSettingsBase {
public:
    virtual ~AnimationSettingsBase() = default;
    // Starts the tween on `target` and returns it.
    virtual engine::Tween Play(engine::Transform& target) const = 0;
};

class Move : public AnimationSettingsBase {
    DELVE_TYPE(Move)
public:
    engine::Vector3 to{0.0f};
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = true;

    static void Reflect(engine::TypeBuilder<Move>& type) {
        type.Field("to", &Move::to)
            .Field("duration", &Move::duration, 1.0f)
            .Field("ease", &Move::ease, engine::Ease::Linear)
            .Field("isRelative", &Move::isRelative, true);
    }
    engine::Tween Play(engine::Transform& target) const override;
};

class Scale : public AnimationSettingsBase {
    DELVE_TYPE(Scale)
public:
    float to = 1.0f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = false;

    static void Reflect(engine::TypeBuilder<Scale>& type) {
        type.Field("to", &Scale::to, 1.0f)
            .Field("duration", &Scale::duration, 1.0f)
            .Field("ease", &Scale::ease, engine::Ease::Linear)
            .Field("isRelative", &Scale::isRelative, false);
    }
    engine::Tween Play(engine::Transform& target) const override;
};

class Rotation : public AnimationSettingsBase {
    DELVE_TYPE(Rotation)
public:
    engine::Vector3 to{0.0f};  // Euler degrees
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = false;
    bool isLocal = false;

    static void Reflect(engine::TypeBuilder<Rotation>& type) {
        type.Field("to", &Rotation::to)
            .Field("duration", &Rotation::duration, 1.0f)
            .Field("ease", &Rotation::ease, engine::Ease::Linear)
            .Field("isRelative", &Rotation::isRelative, false)
            .Field("isLocal", &Rotation::isLocal, false);
    }
    engine::Tween Play(engine::Transform& target) const override;
};

}  // namespace Utilities
