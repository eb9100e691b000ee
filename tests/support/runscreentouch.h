#pragma once
// The operator's touches on the production-run screen and its dialogs:
// a touch on a label, digits on a keypad or a time dialog, a worker added
// through the added-worker picker.

#include "gridtouch.h"
#include "modaldriver.h"

#include "dialogs/employeepickerform.h"
#include "dialogs/frmkey2.h"
#include "screens/run/frm_s_dayreport_velmorak.h"

#include <QLabel>
#include <QTest>

namespace vel::test {

inline void clickLabel(QLabel *l) { QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center()); }

// The next keypad gets `digits` and is confirmed.
inline void keypad(const QString &digits)
{
    ModalDriver::onNext<frmKey2>([digits](frmKey2 *k) {
        type(k, digits);
        press(k, QStringLiteral("Command13"));
    });
}

// Types a time on a time dialog's ten keys (the colon comes by itself).
inline void typeTime(QWidget *d, const QString &digits)
{
    for (const QChar c : digits)
        press(d, QStringLiteral("cmdNum(%1)").arg(c));
}

// Adds the worker `employeeNo` through the added-worker picker.
inline void addWorker(frm_S_dayReport_Velmorak *run, const QString &employeeNo)
{
    ModalDriver::onNext<frm_S_employee2>([employeeNo](frm_S_employee2 *d) {
        QVERIFY(touchRowWith(d->ss, QStringLiteral("사번"), employeeNo, QStringLiteral("작업자명")));
        press(d, QStringLiteral("cmdSave"));
    });
    QTest::mouseClick(run->btnAddEm, Qt::LeftButton);
    QVERIFY(ModalDriver::finish());
}

} // namespace vel::test
