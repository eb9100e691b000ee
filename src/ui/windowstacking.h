#pragma once
// The stacking of the terminal's windows where nothing else keeps it. The
// panel's kiosk session has no window manager: a window the X server maps
// again (a kept notice shown a second time, a screen shown anew) stays at the
// place in the stacking order it had, under whatever was mapped since, and
// the stays-on-top hint of the dialogs means nothing. A notice would come up
// under the full screen that asked for it, and every touch then lands on a
// window that the modal notice blocks.
//
// So every window that shows is raised, and then the modal dialogs that are
// up are raised again in the order they were shown, and the on-screen
// keyboard above all: whatever shows, the dialog that waits for an answer
// stays in front, with the keyboard that types into it. With a window manager
// the same requests are only what it does anyway.

namespace vel::ui {

// Installs the keeper on the application (once; later calls do nothing).
void installWindowStacking();

} // namespace vel::ui
