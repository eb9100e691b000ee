#pragma once
// The touch guard of every window of the terminal: a touch that reaches a
// screen or dialog within kTouchGuardMs of its appearing, or of a window of
// the terminal going away over it, is dropped whole (press, moves and
// release), so the second tap of a double tap on a button that opens or
// closes a window does not land on what is then under the finger (a double
// tap on "작업시작" would otherwise open the run screen's "작업 인원" keypad,
// and one on a sheet's "등록" that closes the sheet would touch the run
// screen's "종료" beneath).
//
// It watches the windows themselves, where the panel's touches and the
// mouse arrive from the window system (touch events, and the mouse events
// Qt makes of them), for every top-level widget window, the system boxes
// included. Events sent straight to a widget (QTest's widget clicks, a
// button's click()) do not pass a window and are not guarded.

namespace vel::ui {

inline constexpr int kTouchGuardMs = 300;

// Installs the guard on the application (once; later calls do nothing).
void installTouchGuard();

// The guard's time in milliseconds (kTouchGuardMs unless changed); 0 turns
// it off.
int touchGuardMs();
void setTouchGuardMs(int ms);

// Touches dropped since the program started (for tests and the log).
int droppedTouches();

} // namespace vel::ui
