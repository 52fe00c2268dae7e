#include "gl_fixture.h"

#include <dlfcn.h>

namespace engine::render::testing {

void KeepGlDriverLoaded() {
  // Mesa unloads its driver when the last context goes; what it leaks then has no module
  // name left to suppress by. Pinning the libraries keeps their names in the leak reports.
  for (const char* library :
       {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
}

}  // namespace engine::render::testing

// LeakSanitizer (in the sanitizer build) asks for this: the GL driver's own one-time
// allocations are not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  // SDL's X11 driver starts D-Bus (for the screen saver and input methods), which keeps its own.
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libLLVM\nleak:libgallium\n"
         "leak:libdbus-1.so\n";
}
