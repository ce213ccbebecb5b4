// What a tween acts on, held weakly: the tween dies with it. An object that is being destroyed this
// frame already counts as gone, so a tween never touches an object on its way out.
#pragma once

#include <cstdint>

#include "engine/scene/Object.h"

namespace engine {

class TweenTarget {
public:
    TweenTarget() = default;
    explicit TweenTarget(const Object& object);

    bool IsSet() const { return kind_ != Kind::None; }
    // True for an unset target: a tween without a target lives until it ends or is killed.
    bool IsAlive() const;
    bool Is(const Object& object) const { return IsSet() && handle_ == object.Handle(); }

private:
    enum class Kind : std::uint8_t { None, GameObject, Transform, Component, Other };

    ObjectHandle handle_{};
    Kind kind_ = Kind::None;
};

}  // namespace engine
