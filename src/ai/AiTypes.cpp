/*
 * Adds Health and HealthBar to the type registry the caller passes in.
 */
#include "ai/AiTypes.h"

#include "ai/Health.h"
#include "ai/HealthBar.h"

namespace Velk {

void RegisterAiTypes(engine::TypeRegistry& types) {
    types.Register<Gameplay::Health>();
    types.Register<Gameplay::HealthBar>();
}

}  // namespace Velk
