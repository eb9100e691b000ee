#pragma once
// A row of touch buttons filled from a query, as the process and machine
// buttons of the list screens are: each row's first field is a button's tag
// (the code), its second the caption (the name), in order. A row without a
// code gets no button; rows beyond the last button get none either. The
// buttons left over are hidden and put back to `plain`, so a hidden button is
// never shown as selected. The shared record set is closed afterwards.

#include <QColor>
#include <QList>
#include <QString>

namespace vel::ui {

class TouchButton;

enum class FilledColour {
    Keep,  // a filled button keeps its colour (a selection survives a refresh)
    Plain, // every filled button starts plain
};

// Runs `sql` on the shared connection (errors reported with `location`) and
// fills `buttons`; gives how many were filled.
int fillButtonsFromQuery(const QList<TouchButton *> &buttons, const QString &sql, const QString &location,
                         const QColor &plain, FilledColour filled = FilledColour::Keep);

// Hides every button of `buttons` from `from` on and puts it back to `plain`.
void hideButtonsFrom(const QList<TouchButton *> &buttons, int from, const QColor &plain);

} // namespace vel::ui
