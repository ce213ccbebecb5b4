#include "game/phases/PhasesTypes.h"

void RegisterPhasesTypes(engine::TypeRegistry&) {}
