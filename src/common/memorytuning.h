#pragma once

namespace vel {

// Tunes memory for a process that runs for weeks; call once the application
// object exists, before the first window shows.
//  - A full-screen window repaints through 8 MB images; glibc would move
//    blocks of that size from their own mappings into the heap after the
//    first was freed, and the small allocations that settle between them keep
//    the heap from shrinking again. With a fixed threshold, blocks of 1 MB and
//    more always get a mapping of their own and go back to the system when
//    freed.
//  - The style keeps pictures of pieces it drew (grid header sections among
//    them) named by their size and state; sizes follow the data, so over
//    weeks the pictures fill Qt's whole default pixmap cache (10 MB, their
//    names not counted). 2 MB holds what one screen shows.
void tuneMemoryForLongRuns();

} // namespace vel
