/*
 * Cuts a state's dynamic type name after its last "::", so Velk::Core::PauseState becomes
 * PauseState; a name without a separator is returned whole.
 */
#include "core/GameState.h"

#include "engine/scene/FieldTraits.h"

namespace Velk::Core {

std::string GameState::ToString() const {
    const std::string full = engine::ReferenceTypeName(typeid(*this));
    const std::size_t separator = full.rfind("::");
    return separator == std::string::npos ? full : full.substr(separator + 2);
}

}  // namespace Velk::Core
