/*
 * Keeps one process-wide busy flag and mirrors it onto Qt's override cursor, only when the flag
 * changes and a GUI application exists.
 */
#include "busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vel {
namespace {
bool busyState = false;
}

void setHourglass(bool busy)
{
    if (busy == busyState)
        return;
    busyState = busy;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool isHourglass() { return busyState; }

} // namespace vel
