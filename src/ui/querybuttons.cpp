/*
 * Fills touch buttons in order from the rows of a query, the first field as tag and the second as
 * caption, then hides every button left over through hideButtonsFrom.
 */
#include "querybuttons.h"

#include "touchbutton.h"

#include "db/dbhelpers.h"

namespace vel::ui {

namespace {
// A null field reads as an empty string, so a null code is skipped like an empty one.
QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
} // namespace

int fillButtonsFromQuery(const QList<TouchButton *> &buttons, const QString &sql, const QString &location,
                         const QColor &plain, FilledColour filled)
{
    int count = 0;
    if (gfExists(sql, gCon, false, location)) {
        for (; !gRs->eof() && count < buttons.size(); gRs->MoveNext()) {
            const QString code = textOf(gRs->value(0));
            // Skipping does not advance count, so the next row with a code takes this button.
            if (code.isEmpty())
                continue;
            TouchButton *b = buttons.at(count++);
            b->setCaption(textOf(gRs->value(1)));
            b->setTag(code);
            if (filled == FilledColour::Plain)
                b->setBackColor(plain);
            b->show();
        }
    }
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
    hideButtonsFrom(buttons, count, plain);
    return count;
}

void hideButtonsFrom(const QList<TouchButton *> &buttons, int from, const QColor &plain)
{
    for (int i = from; i < buttons.size(); ++i) {
        buttons.at(i)->hide();
        buttons.at(i)->setBackColor(plain);
    }
}

} // namespace vel::ui
