#include "app/FontWarmUp.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace dazur {

FontWarmUp::FontWarmUp() {
#if defined(__linux__)
  // Qt's platform plugin brings fontconfig in with it; looking the call up keeps us from linking
  // the library ourselves. FcInit is safe beside another thread's: the first configuration made
  // becomes the process's, and Qt finds it ready instead of reading dozens of files itself.
  using Init = int (*)();
  if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) reader_ = std::thread(init);
#endif
}

FontWarmUp::~FontWarmUp() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace dazur
