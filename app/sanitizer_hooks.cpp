// Sanitizer build only: keeps the leak checker to this program's own leaks. The GL driver's
// one-time allocations are not ours to fix; suppressing them needs the driver's module names,
// which Mesa takes away when it unloads its driver with the last context, so it is pinned here.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct PinGlDriver {
  PinGlDriver() {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    }
  }
} pinGlDriver;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libLLVM\nleak:libgallium\n"
         "leak:libX11.so\nleak:libdbus\n";
}
#endif
