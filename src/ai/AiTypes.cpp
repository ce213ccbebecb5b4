#include "ai/AiTypes.h"

namespace Velk {

void RegisterAiTypes(engine::TypeRegistry&) {}

}  // namespace Velk
