#pragma once
// The on-screen keyboard for free-text boxes (the job-order search, the
// worker pickers' name and number fields, and every later one): Qt Virtual
// Keyboard with a Korean layout (Hangul composition) and an English one,
// shown when such a box is touched, Enter acting as the box's own Enter and
// ending the entry of a one-line box (the keyboard goes). The English layout
// is behind the language list of the keyboard's function list (a long press
// of its "," key). Boxes switched to Latin-only input (gsImeOff) and the
// numeric keypads' read-only displays get no keyboard. When the keyboard
// would cover the box being typed into, the dialog holding the box moves up
// until the dialog (or, when it is too tall, the box) shows above it, and
// back when the keyboard goes. The keyboard types into modal dialogs too:
// it belongs to the dialog in front.

class QWindow;

namespace vel::ui {

// Selects the keyboard as the program's input method. Must run before the
// QApplication is made (Qt picks its input method then); an input method
// already chosen through QT_IM_MODULE is kept.
void prepareOnScreenKeyboard();

// Sets up the keyboard once the application stands: Korean and English
// layouts, a keyboard window that never takes the focus from the box, and
// the box kept in sight. Does nothing when the keyboard is not the program's
// input method. Idempotent.
void installOnScreenKeyboard();

// The keyboard's window once it was made (null before the first text box
// took the focus, or without the keyboard).
QWindow *onScreenKeyboardWindow();
// Whether `window` is the keyboard's (also while it is being shown the first
// time, before the keyboard has taken it as its own).
bool isOnScreenKeyboardWindow(const QWindow *window);

// Brings the keyboard up for the box that has the focus now, where no touch
// on the box itself asked for it: a grid's cell editor opened by a touch on
// its cell. Does nothing without the keyboard.
void showOnScreenKeyboard();

} // namespace vel::ui
