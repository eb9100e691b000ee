#include "jobstart.h"

#include "workorderstatements.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/sqltext.h"

#include <QDate>

namespace vel::screens::workorder {

namespace {

const QString kNoOrder = QStringLiteral("작업지시가 없습니다.");
const QString kDone = QStringLiteral("이미 완료된 작업입니다.");
const QString kRunning = QStringLiteral("이미 진행중 작업입니다.");

JobStartPlan earlyPlan(JobStartOutcome outcome, const QStringList &messages = {})
{
    JobStartPlan plan;
    plan.early.outcome = outcome;
    plan.early.messages = messages;
    return plan;
}

// A grid value as a quantity; an unreadable value counts as 0, as an empty
// cell does.
double quantityOf(const QString &text) { return vel::readNumber(text).value_or(0.0); }

QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString recordDateDigits(const QString &date)
{
    const QString t = date.trimmed();
    for (const char *format : {"yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd", "yyyy.MM.dd"}) {
        const QDate d = QDate::fromString(t.left(int(qstrlen(format))), QString::fromLatin1(format));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyyMMdd"));
    }
    return QString();
}

JobStartPlan planJobStart(const JobStartInput &in, ConRef con, const QString &location)
{
    if (!in.hasOrders || !in.hasStep)
        return earlyPlan(JobStartOutcome::Refused, {kNoOrder});
    if (in.status == QStringLiteral("완료"))
        return earlyPlan(JobStartOutcome::Refused, {kDone});
    if (in.status == QStringLiteral("진행중"))
        return earlyPlan(JobStartOutcome::Refused, {kRunning});

    // A step that already has a record (a job ended short of its target)
    // takes it up again: only its status changes.
    const QVariant existing = gfGetValue(sqlExistingRecord(in.step), con, location);
    if (!existing.isValid())
        return earlyPlan(JobStartOutcome::QueryFailed); // reported; that is not "no record"

    JobStartPlan plan;
    plan.ready = true;
    plan.step = in.step;
    plan.produced = quantityOf(in.produced);
    plan.record = existing.toString();
    plan.resumes = !plan.record.isEmpty();
    if (plan.resumes) {
        plan.statements << sqlStepInProgress(in.step);
        plan.expectedRows << 1;
        return plan;
    }

    const QDateTime now = vel::now();
    StartValues v;
    v.workOrder = in.workOrder;
    v.instructionDate = in.instructionDate;
    v.step = in.step;
    v.processCode = in.processCode;
    v.productCode = in.productCode;
    v.workerCode = in.workerCode;
    v.target = quantityOf(in.target);
    v.produced = plan.produced;
    v.workers = workersOf(in.workers);
    v.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    v.dayDigits = now.date().toString(QStringLiteral("yyyyMMdd"));
    v.startTime = now.time().toString(QStringLiteral("HH:mm"));
    v.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    v.userId = gUserID;
    // The insert none when the day's numbers are used up, the step update
    // none when another terminal took the step first.
    plan.statements << sqlInsertRecord(v) << sqlStepInProgress(v.step) << sqlWorkOrderInProgress(v.workOrder);
    plan.expectedRows << 1 << 1 << 1;
    return plan;
}

JobStartPlan planOrderRecord(const QString &workOrder, ConRef con, const QString &location)
{
    OrderRecordValues v;
    v.workOrder = workOrder;
    const bool found = gfExists(sqlOrderRecordSource(workOrder), con, false, location);
    if (found) {
        v.prodNo = textOf(gRs->value(0));
        v.processCode = textOf(gRs->value(1));
        v.productCode = textOf(gRs->value(2));
        v.orderQty = gRs->value(3).toDouble();
        v.instructionDate = textOf(gRs->value(4));
        v.workerCode = textOf(gRs->value(5));
        v.workers = qint16(gRs->value(6).toInt());
        v.equipmentCode = textOf(gRs->value(7));
    }
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
    // Without its work order the record would be written with empty keys.
    if (!found)
        return earlyPlan(JobStartOutcome::QueryFailed);

    const QDateTime now = vel::now();
    v.workDate = v.instructionDate;
    v.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    // Numbered in the work order's date; an order without a readable date
    // numbers under today's, so the number keeps its eight date digits.
    v.dayDigits = recordDateDigits(v.instructionDate);
    if (v.dayDigits.isEmpty())
        v.dayDigits = now.date().toString(QStringLiteral("yyyyMMdd"));
    v.startTime = now.time().toString(QStringLiteral("HH:mm"));
    v.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    v.userId = gUserID;

    JobStartPlan plan;
    plan.ready = true;
    plan.statements << sqlInsertOrderRecord(v) << sqlOrderRunning(workOrder);
    plan.expectedRows << 1 << 1;
    return plan;
}

JobStartResult runJobStart(const JobStartPlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;

    JobStartResult r;
    r.produced = plan.produced;
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows)) {
        r.outcome = JobStartOutcome::SaveFailed;
        if (plan.step.isEmpty())
            return r;
        // Refused because the step moved on elsewhere? Then say so, as the
        // checks would have, rather than "save failed".
        const QString status = gfGetValue(sqlStepStatus(plan.step), con, location).toString();
        if (status == QLatin1String("2") || status == QLatin1String("3")) {
            r.outcome = JobStartOutcome::Taken;
            r.messages << (status == QLatin1String("3") ? kDone : kRunning);
        }
        return r;
    }

    r.outcome = JobStartOutcome::Started;
    r.record = plan.record;
    if (!plan.step.isEmpty() && r.record.isEmpty()) {
        // The record made by this start is the step's only one.
        r.record = gfGetValue(sqlExistingRecord(plan.step), con, location).toString();
    }
    return r;
}

JobStartResult lsJobStart(const JobStartInput &in, ConRef con, const QString &location)
{
    return runJobStart(planJobStart(in, con, location), con, location);
}

} // namespace vel::screens::workorder
