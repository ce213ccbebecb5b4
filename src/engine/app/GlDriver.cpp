#include "engine/app/GlDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace engine {

void KeepGlDriverLoaded() {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // Only pins what is loaded already; the handle is kept on purpose.
        dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace engine
