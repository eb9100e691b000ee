#pragma once
// Latin-only input for code and password boxes: the box takes no input
// method, so typing gives letters and digits and never composes Korean
// syllables, even when the operator's keyboard is in Korean mode.

class QWidget;

// Switches `box` to Latin-only input. Stays in force when the box later turns
// read-only and back, or changes its echo mode (both re-enable input methods
// in Qt's own boxes).
void gsImeOff(QWidget *box);

namespace vel::ui {
// True when gsImeOff is in force on `box`.
bool isImeOff(const QWidget *box);
} // namespace vel::ui
