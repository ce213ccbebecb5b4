/*
 * Adds VelkSwipes and DragByMouseOnSurface to the registry the caller passes in; nothing is kept
 * here.
 */
#include "utilities/UtilitiesTypes.h"

#include "utilities/DragByMouseOnSurface.h"
#include "utilities/VelkSwipes.h"

namespace Velk::Utilities {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Register<VelkSwipes>();
    types.Register<DragByMouseOnSurface>();
}

}  // namespace Velk::Utilities
