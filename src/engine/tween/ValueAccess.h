// A getter/setter pair for a tween of a plain value, kept by value in the tween's pool slot. The
// functions are the caller's: captures beyond std::function's small buffer allocate once, when
// the tween is made.
#pragma once

#include <functional>
#include <variant>

#include "engine/tween/TweenValue.h"

namespace engine::detail {

template <TweenableValue T>
struct ValueAccessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

using ValueAccess =
    std::variant<std::monostate, ValueAccessor<float>, ValueAccessor<int>, ValueAccessor<Vector2>,
                 ValueAccessor<Vector3>, ValueAccessor<Vector4>, ValueAccessor<Color>,
                 ValueAccessor<Quaternion>>;

// Both throw std::bad_function_call when the caller passed an empty getter or setter; the tween
// engine turns that (like any exception of the caller's functions) into a logged kill.
TweenValue ReadValue(const ValueAccess& access);
void WriteValue(const ValueAccess& access, const TweenValue& value);

}  // namespace engine::detail
