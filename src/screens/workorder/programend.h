#pragma once
// Ending the program from a screen's exit button: "at once", with no further
// clean-up and no saving. The program's event loop is left; tests install a
// handler of their own so that confirming an exit can be observed without
// ending the test run.

#include <functional>

namespace vel::screens {

// Ends the program (or calls the installed handler).
void endProgram();
// Installs `handler` in place of ending the program; an empty function
// restores the real end.
void setProgramEndHandler(std::function<void()> handler);

} // namespace vel::screens
