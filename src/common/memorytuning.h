#pragma once

namespace vel {

// Tunes the C allocator for a process that runs for weeks. A full-screen
// window repaints through 8 MB images; glibc would move blocks of that size
// from their own mappings into the heap after the first was freed, and the
// small allocations that settle between them keep the heap from shrinking
// again. With a fixed threshold, blocks of 1 MB and more always get a mapping
// of their own and go back to the system when freed.
void tuneMemoryForLongRuns();

} // namespace vel
