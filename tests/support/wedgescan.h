#pragma once
// A keyboard-wedge barcode scanner: it types the code as key presses into
// whatever window has the keyboard, and ends with Enter.

#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vel::test {

// The code's keys to the widget's window, wherever its focus is, then Enter.
inline void wedgeScan(QWidget *window, const QString &code)
{
    QWindow *w = window->windowHandle();
    for (const QChar c : code)
        QTest::keyClick(w, c.toLatin1());
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace vel::test
