/*
 * Decides and carries out a job start for both editions of the general work-order screens, and
 * cancels a job that has not started. planGeneralStart runs the read-only checks in a fixed order.
 * At the first refusal or failed read it returns a plan whose `early` result is final. Otherwise
 * it fills the production-record values from one clock reading and lists the write statements,
 * each expected to touch one row. runGeneralStart executes that batch; on failure it reads the row
 * and machine status again to tell a lost race from a plain save failure, and on success it reads
 * back the record number.
 */
#include "generaljobstart.h"

#include "generalstatements.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/sqltext.h"
#include "screens/workorder/workorderstatements.h"

namespace vel::general {

namespace wo = vel::screens::workorder;

namespace {

const QString kNoProcess = QStringLiteral("공정을 먼저 선택하십시오.");
const QString kNoOrder = QStringLiteral("작업지시가 없습니다.");
const QString kRunning = QStringLiteral("이미 진행중인 작업입니다.");
const QString kDone = QStringLiteral("이미 완료된 작업입니다.");
const QString kNoMachine = QStringLiteral("설비를 선택해주십시오.");
const QString kMachineBusy = QStringLiteral("이미 가동중인 설비입니다.");
const QString kEarlierOpen = QStringLiteral("이전 공정작업이 완료되지 않았습니다.") + QStringLiteral("\r\n")
    + QStringLiteral("이전 공정을 마무리 하세요.");

const QString kNotStarted = QStringLiteral("미완료");
const QString kCancelled = QStringLiteral("작업취소가 완료되었습니다.");
const QString kCannotCancel = QStringLiteral("이미 진행,완료 된 품번입니다.");
const QString kCancelFailed = QStringLiteral("취소 실패");

// Builds a plan that is not ready, so runGeneralStart returns `early` as it is. QueryFailed
// carries no messages because the error handler has already reported the failure.
GeneralStartPlan earlyPlan(JobStartOutcome outcome, const QStringList &messages = {})
{
    GeneralStartPlan plan;
    plan.early.outcome = outcome;
    plan.early.messages = messages;
    return plan;
}

// Text that readNumber cannot parse, an empty cell included, counts as zero.
double quantityOf(const QString &text) { return vel::readNumber(text).value_or(0.0); }

// Steps and Jobs keep their machine and status state in different statements, so each edition asks
// its own; statusSql below is split the same way.
QString machineBusySql(const GeneralStartInput &in)
{
    return in.edition == Edition::Steps ? sqlStepMachineBusy(in.equipmentCode) : sqlJobMachineBusy(in.equipmentCode);
}

QString statusSql(const GeneralStartInput &in)
{
    return in.edition == Edition::Steps ? wo::sqlStepStatus(in.job) : sqlJobStatus(in.workOrder, in.job);
}

} // namespace

GeneralStartPlan planGeneralStart(const GeneralStartInput &in, ConRef con, const QString &location)
{
    // The screen-side checks come first, in a fixed order: process, row, row status, machine. Only
    // the first failing one is reported, and no database read happens until all of them pass.
    if (!in.processSelected)
        return earlyPlan(JobStartOutcome::Refused, {kNoProcess});
    if (!in.hasRow)
        return earlyPlan(JobStartOutcome::Refused, {kNoOrder});
    if (in.status == QStringLiteral("진행중"))
        return earlyPlan(JobStartOutcome::Refused, {kRunning});
    if (in.status == QStringLiteral("완료"))
        return earlyPlan(JobStartOutcome::Refused, {kDone});
    if (!in.machineSelected)
        return earlyPlan(JobStartOutcome::Refused, {kNoMachine});

    // A failed read is reported by the error handler; it is not "free".
    const QVariant busy = gfGetValue(machineBusySql(in), con, location);
    if (!busy.isValid())
        return earlyPlan(JobStartOutcome::QueryFailed);
    // Only the value "2" counts as busy; any other valid value, empty included, lets the start go
    // on.
    if (busy.toString() == QLatin1String("2"))
        return earlyPlan(JobStartOutcome::Refused, {kMachineBusy});
    if (in.edition == Edition::Steps) {
        const QVariant earlier = gfGetValue(sqlEarlierStepOpen(in.workOrder, in.sequence), con, location);
        if (!earlier.isValid())
            return earlyPlan(JobStartOutcome::QueryFailed);
        // Any non-empty answer means an earlier step of the same work order is still open. This
        // check is made only for Steps.
        if (!earlier.toString().isEmpty())
            return earlyPlan(JobStartOutcome::Refused, {kEarlierOpen});
    }

    // One clock reading feeds every date and time field, so the record's day, day digits and times
    // cannot fall on different sides of midnight.
    const QDateTime now = vel::now();
    wo::OrderRecordValues v;
    v.prodNo = in.workOrder;
    v.workOrder = in.job; // the record's Seq
    v.processCode = in.processCode;
    v.equipmentCode = in.equipmentCode;
    v.productCode = in.productCode;
    v.orderQty = quantityOf(in.orderQty);
    v.instructionDate = in.instructionDate;
    v.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    v.workDate = v.today;
    v.workers = wo::workersOf(in.workers);
    v.workerCode = in.workerCode;
    v.dayDigits = now.date().toString(QStringLiteral("yyyyMMdd"));
    v.startTime = now.time().toString(QStringLiteral("HH:mm"));
    v.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    v.userId = gUserID;

    GeneralStartPlan plan;
    plan.ready = true;
    plan.input = in;
    // The insert touches no row when the day's numbers are used up, the
    // status update none when the row or its machine was taken first.
    plan.statements << wo::sqlInsertOrderRecord(v);
    if (in.edition == Edition::Steps)
        plan.statements << sqlStepStarted(in.job, in.equipmentCode) << wo::sqlWorkOrderInProgress(in.workOrder);
    else
        plan.statements << sqlJobStarted(in.workOrder, in.job, in.equipmentCode);
    // One expected row per statement, which makes two for Jobs and three for Steps. A count of
    // zero on any statement fails the whole batch.
    for (qsizetype i = 0; i < plan.statements.size(); ++i)
        plan.expectedRows << 1;
    return plan;
}

JobStartResult runGeneralStart(const GeneralStartPlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;

    const GeneralStartInput &in = plan.input;
    JobStartResult r;
    // The produced quantity is reported whatever the outcome.
    r.produced = quantityOf(in.produced);
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows)) {
        r.outcome = JobStartOutcome::SaveFailed;
        // Refused because the row or its machine was taken elsewhere? Then
        // say so as the checks would have, rather than "save failed".
        const QString status = gfGetValue(statusSql(in), con, location).toString();
        // Status "3" maps to the done message and "2" to the running one. Anything else falls
        // through to the machine check, and when the machine is not busy either, the outcome stays
        // SaveFailed with no message.
        if (status == QLatin1String("2") || status == QLatin1String("3")) {
            r.outcome = JobStartOutcome::Taken;
            r.messages << (status == QLatin1String("3") ? kDone : kRunning);
        } else if (gfGetValue(machineBusySql(in), con, location).toString() == QLatin1String("2")) {
            r.outcome = JobStartOutcome::Taken;
            r.messages << kMachineBusy;
        }
        return r;
    }

    r.outcome = JobStartOutcome::Started;
    // The number the insert computed: the row's latest record is this one.
    r.record = gfGetValue(sqlRunningRecord(in.job), con, location).toString();
    return r;
}

JobStartResult lsGeneralStart(const GeneralStartInput &in, ConRef con, const QString &location)
{
    return runGeneralStart(planGeneralStart(in, con, location), con, location);
}

CancelResult lsCancelJob(const CancelInput &in, ConRef con, const QString &location)
{
    CancelResult r;
    // A missing row and any status other than the not-started text give the same refusal, and
    // nothing is written.
    if (!in.hasRow || in.status != kNotStarted) {
        r.outcome = CancelOutcome::Refused;
        r.message = kCannotCancel;
        return r;
    }
    // The cancel is one statement expected to touch one row; any other count or an error gives
    // Failed.
    if (gfExecuteBatchChk({sqlCancelJob(in.workOrder, in.job)}, con, location, 1)) {
        r.outcome = CancelOutcome::Cancelled;
        r.message = kCancelled;
    } else {
        r.outcome = CancelOutcome::Failed;
        r.message = kCancelFailed;
    }
    return r;
}

} // namespace vel::general
