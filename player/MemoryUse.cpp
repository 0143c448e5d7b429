#include "MemoryUse.h"

#include <cstdlib> // tells __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnLargeBlocksToSystem(int threshold) {
#if defined(__GLIBC__)
    // Setting it also turns off the threshold's own adjustment.
    mallopt(M_MMAP_THRESHOLD, threshold);
#else
    (void)threshold;
#endif
}
