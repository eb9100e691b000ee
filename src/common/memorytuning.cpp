#include "memorytuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vel {

void tuneMemoryForLongRuns()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace vel
