/*
 * Reports a failed fuzz check on stderr, then aborts the process.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace dazur::fuzz {

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace dazur::fuzz
