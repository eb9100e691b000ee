/*
 * Applies the malloc threshold only on glibc builds, then caps the pixmap cache, whose limit is in
 * kilobytes.
 */
#include "memorytuning.h"

#include <QPixmapCache>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vel {

void tuneMemoryForLongRuns()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    QPixmapCache::setCacheLimit(2 * 1024); // kB
}

} // namespace vel
