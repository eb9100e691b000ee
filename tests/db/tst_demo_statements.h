#pragma once
// The work-order screen's statements for the tests that run them on the demo
// database directly and through the SQL console: the screen's own builders,
// and two T-SQL forms the terminal does not send (a separate number query
// and an insert under a number computed beforehand), written out the way the
// screens build their texts (a line feed before every line).

#include "screens/workorder/workorderstatements.h"

#include <QString>
#include <QStringList>

namespace vel::test::stmt {

inline QString lines(const QStringList &l)
{
    QString s;
    for (const QString &line : l)
        s += QLatin1Char('\n') + line;
    return s;
}

// Open work orders, optionally narrowed by job-order number.
inline QString workOrderList(const QString &today, const QString &search = QString())
{
    return vel::screens::workorder::sqlWorkOrderList(today, search);
}

// Steps of a work order with their status text.
inline QString stepList(const QString &workOrder) { return vel::screens::workorder::sqlSteps(workOrder); }

// The record of a running step, as the open-running-step button asks for it.
inline QString latestRecord(const QString &step) { return vel::screens::workorder::sqlRunningRecord(step); }

// Job start: the step's existing record.
inline QString existingRecord(const QString &step) { return vel::screens::workorder::sqlExistingRecord(step); }

// Not sent: the day's next record number as a query of its own (the job
// start computes it inside its insert).
inline QString nextRecordNumber(const QString &yyyymmdd)
{
    return lines({
        QStringLiteral("SELECT "),
        QStringLiteral("    CASE WHEN MAX(OP_SEQ_Sub) IS NULL THEN '%1'+'001' ELSE  LEFT(max(OP_SEQ_SUB),8) + "
                       "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ_SUB),3) + 1 AS VARCHAR(12)),3) END")
            .arg(yyyymmdd),
        QStringLiteral("From"),
        QStringLiteral("    P_SANGSAN_MASTER"),
        QStringLiteral("WHERE"),
        QStringLiteral("    LEFT(OP_SEQ_SUB,8) = '%1'").arg(yyyymmdd),
    });
}

struct JobStart {
    QString workOrder, step, record, process, product, target, produced, today, startTime, instructionDate, workers,
        worker, nowHhmmss, user;
};

// Not sent: the production record under a number computed beforehand (the
// job start's insert computes the number itself).
inline QString insertRecord(const JobStart &j)
{
    QStringList l = {QStringLiteral("Insert Into  P_SANGSAN_MASTER"), QStringLiteral("(")};
    for (const char *c : {"Prod_no",      "Seq",         "Seq_Sub",   "Op_Seq",      "Op_Seq_sub", "Process_Code",
                          "Product_Code", "JisiQty",     "Qty",       "Bad_Qty",     "Sdate",      "Edate",
                          "Stime",        "Etime",       "Min",       "Pause_check", "JISI_DATE",  "jakup_Date",
                          "employee_Su",  "employee_No", "Last_date", "Last_time"})
        l.append(QStringLiteral("    %1,").arg(QLatin1String(c)));
    l.append(QStringLiteral("    User_id )"));
    l.append(QStringLiteral(" Values "));
    const QStringList v = {j.workOrder,
                           j.workOrder,
                           j.step,
                           j.record,
                           j.record,
                           j.process,
                           j.product,
                           j.target,
                           j.produced,
                           QStringLiteral("0"),
                           j.today,
                           QString(),
                           j.startTime,
                           QString(),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           j.instructionDate,
                           j.today,
                           j.workers,
                           j.worker,
                           j.today,
                           j.nowHhmmss,
                           j.user};
    for (int i = 0; i < v.size(); ++i) {
        const QString lead = i == 0 ? QStringLiteral("    ('") : QStringLiteral("    '");
        const QString tail = i == v.size() - 1 ? QStringLiteral("')") : QStringLiteral("',");
        l.append(lead + v.at(i) + tail);
    }
    return lines(l);
}

// Job start: the step in progress (only a step neither in progress nor
// finished), and its work order.
inline QString stepInProgress(const QString &step) { return vel::screens::workorder::sqlStepInProgress(step); }

inline QString orderInProgress(const QString &workOrder)
{
    return vel::screens::workorder::sqlWorkOrderInProgress(workOrder);
}

} // namespace vel::test::stmt
