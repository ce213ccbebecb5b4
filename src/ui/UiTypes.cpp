#include "ui/UiTypes.h"

namespace Velk::UI {

void RegisterTypes(engine::TypeRegistry&) {}

}  // namespace Velk::UI
