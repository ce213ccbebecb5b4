/*
 * Carries values between a caller's typed getter or setter and the common TweenValue, by visiting
 * whichever accessor the variant holds. With no accessor set, a read gives a default TweenValue
 * and a write does nothing.
 */
#include "engine/tween/ValueAccess.h"

namespace engine::detail {

TweenValue ReadValue(const ValueAccess& access) {
    return std::visit(
        [](const auto& accessor) -> TweenValue {
            using Accessor = std::decay_t<decltype(accessor)>;
            if constexpr (std::is_same_v<Accessor, std::monostate>) {
                return TweenValue{};
            } else {
                using T = decltype(accessor.get());
                // T is the getter's return type, which selects the same traits that WriteValue
                // unpacks with.
                return TweenValueTraits<T>::Pack(accessor.get());
            }
        },
        access);
}

void WriteValue(const ValueAccess& access, const TweenValue& value) {
    std::visit(
        [&value](const auto& accessor) {
            using Accessor = std::decay_t<decltype(accessor)>;
            if constexpr (!std::is_same_v<Accessor, std::monostate>) {
                using T = decltype(accessor.get());
                accessor.set(TweenValueTraits<T>::Unpack(value));
            }
        },
        access);
}

}  // namespace engine::detail
