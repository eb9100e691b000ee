/*
 * Asks the keypad for the job's number of workers, accepts only a whole number from 0 to
 * kMaxWorkers, puts it on the label and writes it into the record.
 */
#include "workercount.h"

#include "runscreensql.h"

#include "db/dbhelpers.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"

#include <QLabel>

namespace vel::screens::run {

void askWorkerCount(QWidget *screen, QLabel *label, const QString &record, const QString &location)
{
    const QString entry = frmKey2::ask(screen, QStringLiteral("작업 인원"), label);
    // An empty entry is taken as a cancel: nothing is shown, checked or written.
    if (entry.isEmpty())
        return;
    const auto workers = keypadWholeNumber(entry, kMaxWorkers);
    if (!workers) {
        frm_MSG_001::showMessage(QStringLiteral("작업 인원은 0부터 %1까지 입력할 수 있습니다.").arg(kMaxWorkers),
                                 screen);
        return;
    }
    label->setText(QString::number(*workers));
    if (!gfExecute(sqlWorkerCount(*workers, record), gCon, location))
        frm_MSG_001::showMessage(QStringLiteral("저장 실패"), screen);
}

} // namespace vel::screens::run
