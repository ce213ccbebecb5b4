#include "core/loading/LoadingTypes.h"

namespace Velk::Core {

void RegisterLoadingTypes(engine::TypeRegistry&) {}

}  // namespace Velk::Core
