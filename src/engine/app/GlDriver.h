// Keeps Mesa's GL driver in the process once a window has loaded it. Mesa unloads the driver
// with the last GL context, and the few allocations it never frees then belong to no module, so
// the leak checker of sanitizer builds cannot match them against the suppressions it is given
// (tests/lsan.supp) and fails the run. The window calls it once its GL context exists; it loads
// nothing itself.
#pragma once

namespace engine {

void KeepGlDriverLoaded();

}  // namespace engine
