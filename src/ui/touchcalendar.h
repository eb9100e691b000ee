#pragma once
// The calendar a date box pops up, made for a finger: Korean month and day
// names whatever the machine's language (the kiosk session often has none),
// the house type, and day cells no smaller than a finger's hit area.

class QDateEdit;

namespace vel::ui {

// Gives `edit` the touch calendar as its pop-up (and turns the pop-up on).
void useTouchCalendar(QDateEdit *edit);

} // namespace vel::ui
