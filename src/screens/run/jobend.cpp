/*
 * Ends the production job shown on the run screen. planJobEnd checks the panel's values and turns
 * them into figures. It reads the step's open stints and, for a finished step, the state of its
 * work order. It then builds one batch of statements with the number of rows each must touch.
 * runJobEnd executes that batch and maps the result to an outcome and its messages. The batch is
 * collected in the shared gSqlArr, and stints are read through the shared record set gRs. The
 * batch always starts with sqlTakeJob, then the stint closes, the step end and the record end, and
 * finally the work-order completion when the order finishes.
 */
#include "jobend.h"

#include "completion.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/sqltext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel::screens::run {

using vel::db::SqlText;

namespace {

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kFinal = QStringLiteral("최종작업완료.");
const QString kSaveFailed = QStringLiteral("저장 실패");
const QString kZero = QStringLiteral("생산수량이 0입니다.");
const QString kWrongEnd = QStringLiteral("종료시간이 잘못 입력되었습니다.");

// Every value that the statements below put between quotes goes through this.
QString q(const QString &value) { return gfSqlStr(value); }

// Queues a statement by the array protocol with the rows it must touch.
void queue(const QString &statement, QList<int> &expected, int rows)
{
    // Adds the statement and its expected row count together, so the statement list and the count
    // list stay parallel. lsAddJobEnd queues without this, so planJobEnd appends those two counts
    // itself.
    vel::db::queueStatement(statement);
    expected.append(rows);
}

// Messages are moved into the result; status stays at its default, which runJobEnd sets only after
// a successful batch.
JobEndResult resultOf(JobEndOutcome outcome, QStringList messages = {})
{
    JobEndResult r;
    r.outcome = outcome;
    r.messages = std::move(messages);
    return r;
}

// Builds a plan that carries only its early result. ready is left unset, so runJobEnd returns
// early without executing anything.
JobEndPlan earlyPlan(JobEndOutcome outcome, QStringList messages = {})
{
    JobEndPlan p;
    p.early = resultOf(outcome, std::move(messages));
    return p;
}

JobEndPlan failedPlan() { return earlyPlan(JobEndOutcome::SaveFailed, {kSaveFailed}); }

// The entries of the panel that the end writes, checked against their
// columns before anything is read or sent, named as the panel shows them.
QString entryProblem(const JobEndInput &in)
{
    // An empty message means every entry fits its column; planJobEnd refuses the end on any other
    // text.
    vel::db::EntryCheck check;
    checkRunEntries(check, QStringLiteral("입력"), in.lblOk_Cnt, in.lblJakupsu);
    return check.message();
}

struct OpenStint {
    // idx is the stint row's Idx as read. minutes is counted from the stint's start to the time of
    // the end.
    QString idx;
    qint64 minutes = 0;
};

// Reads the step's open stints through the shared record set (left open by
// gfExists on its first row). False when the query failed or a start cannot
// be read; the query's error has been reported by then.
bool readOpenStints(const QString &step, const QDateTime &now, ConRef con, const QString &location,
                    QList<OpenStint> &stints)
{
    const bool found = gfExists(sqlOpenStints(step), con, false, location);
    // Open after the call means the query ran (possibly without rows).
    if (!gRs || gRs->State() != vel::db::Recordset::adStateOpen)
        return false;
    bool readable = true;
    if (found) {
        // Stops at the first start that cannot be parsed. The stints gathered so far stay in the
        // list, but planJobEnd fails on the false return anyway.
        for (; !gRs->eof(); gRs->MoveNext()) {
            const auto start = dateAndTime(gRs->value(1).toString(), gRs->value(2).toString());
            if (!start) {
                readable = false;
                break;
            }
            stints.append({gRs->value(0).toString(), minuteBoundaries(*start, now)});
        }
    }
    // Closed on both the readable and the unreadable path, once the query has run.
    gRs->Close();
    return readable;
}

} // namespace

// ---- values ------------------------------------------------------------------

qint64 roundHalfEven(double value)
{
    // Rounds half to even by hand. Examples: 2.5 gives floor 2 and diff 0.5, and 2 is even, so 2;
    // 3.5 gives 4; -2.5 gives floor -3, diff 0.5, fmod(-3,2) = -1, so -2.
    const double down = std::floor(value);
    const double diff = value - down;
    double r = down;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0))
        r = down + 1;
    return static_cast<qint64>(r);
}

void checkRunEntries(vel::db::EntryCheck &check, const QString &goodField, const QString &goodText,
                     const QString &workersText)
{
    // Text that is not a number is not checked here. The raw good quantity is checked against the
    // step column, and its rounded value against the record column only when the first check
    // passed.
    if (const auto v = vel::readNumber(goodText)) {
        check.number(goodField, *v, QStringLiteral("B_JAKUPJISI_MASTER_SUB"), QStringLiteral("Qty"));
        if (check.ok())
            check.number(goodField, double(roundHalfEven(*v)), QStringLiteral("P_SANGSAN_MASTER"),
                         QStringLiteral("Qty"));
    }
    if (const auto v = vel::readNumber(workersText)) {
        const QString workers = QStringLiteral("작업 인원");
        check.number(workers, *v, QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("employee_Su"));
        // The column check passes first, then the rounded count must fit 16 bits. For example,
        // 32767.4 rounds to 32767 and passes, while 32767.6 rounds to 32768 and is refused.
        if (check.ok() && std::fabs(std::round(*v)) > std::numeric_limits<qint16>::max())
            check.refuseTooLarge(workers);
    }
}

std::optional<QDateTime> dateAndTime(const QString &date, const QString &time)
{
    // The date must be exactly yyyy-MM-dd after trimming. The time may have seconds and an
    // unpadded hour, and the first format that parses wins.
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    const QString t = time.trimmed();
    static const char *const formats[] = {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss"};
    for (const char *f : formats) {
        const QTime parsed = QTime::fromString(t, QString::fromLatin1(f));
        if (parsed.isValid())
            return QDateTime(d, parsed);
    }
    return std::nullopt;
}

qint64 minuteBoundaries(const QDateTime &from, const QDateTime &to)
{
    // Wall-clock minutes, as the clock shows them: whole days plus the
    // difference of the minutes of the day, seconds dropped.
    const auto minuteOfDay = [](const QTime &t) { return qint64(t.hour()) * 60 + t.minute(); };
    // Seconds never count. For example, 10:00:59 to 10:01:00 is 1 minute, and 23:50:59 to 00:10 on
    // the next day is 1440 + 10 - 1430 = 20.
    return from.date().daysTo(to.date()) * 1440 + minuteOfDay(to.time()) - minuteOfDay(from.time());
}

std::optional<qint64> elapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                     const QDateTime &now)
{
    // Takes the end date as today. For example, a start yesterday at 22:00 with an end time of
    // 01:30 gives 1440 + 90 - 1320 = 210.
    return elapsedMinutes(startDate, startTime, endTime, now, now.date().toString(QStringLiteral("yyyy-MM-dd")));
}

std::optional<qint64> elapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                     const QDateTime &now, const QString &endDate)
{
    const auto start = dateAndTime(startDate, startTime);
    if (!start)
        return std::nullopt;
    // A blank end time means the job runs until now.
    if (endTime.trimmed().isEmpty())
        return minuteBoundaries(*start, now);
    const auto end = dateAndTime(endDate, endTime);
    if (!end)
        return std::nullopt;
    return minuteBoundaries(*start, *end);
}

std::optional<JobEndFigures> jobEndFigures(const JobEndInput &in, const QDateTime &now)
{
    // Any unreadable value among the good quantity, target, workers and elapsed time makes the
    // whole result empty, and planJobEnd reports that as a failed save.
    const auto good = vel::readNumber(in.lblOk_Cnt);
    const auto target = vel::readNumber(in.lblJisi_Cnt);
    const auto workers = vel::readNumber(in.lblJakupsu);
    const auto minutes = elapsedMinutes(in.lblStDate, in.lblStTime, in.lblEdTime, now);
    if (!good || !target || !workers || !minutes)
        return std::nullopt;
    // Whole numbers must fit where they go: the record's quantity and a
    // 16-bit number of workers.
    constexpr double kLargestQuantity = 1e15;
    if (std::fabs(*good) >= kLargestQuantity)
        return std::nullopt;
    // The clamp keeps the rounding's conversion to qint64 within range before the 16-bit check.
    const qint64 wholeWorkers = roundHalfEven(std::clamp(*workers, -1e6, 1e6));
    if (wholeWorkers < std::numeric_limits<qint16>::min() || wholeWorkers > std::numeric_limits<qint16>::max())
        return std::nullopt;

    JobEndFigures f;
    f.good = *good;
    f.wholeGood = roundHalfEven(*good);
    f.workers = static_cast<qint16>(wholeWorkers);
    f.minutes = *minutes;
    f.nowHM = now.time().toString(QStringLiteral("HH:mm"));
    // The end time is the panel's value when one is entered, otherwise the current HH:mm.
    f.endTime = in.lblEdTime.trimmed().isEmpty() ? f.nowHM : in.lblEdTime;
    // "1" when the target is not reached, else "3". For example, target 100 with good 80 gives
    // "1"; good 100 or 120 gives "3".
    f.status = *target > *good ? QStringLiteral("1") : QStringLiteral("3");
    f.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    f.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    return f;
}

// ---- statements ----------------------------------------------------------------

QString sqlCloseStint(const QString &idx, const QString &step, const QString &today, const QString &nowHM,
                      qint64 minutes)
{
    SqlText s;
    s.add(QStringLiteral(" UPDATE P_SU"));
    s.add(QStringLiteral(" SET"));
    s.add(QStringLiteral("    Edate = '") + q(today) + QStringLiteral("',"));
    s.add(QStringLiteral("    ETime = '") + q(nowHM) + QStringLiteral("',"));
    // The minutes come from readOpenStints at the time the plan was made, not from the moment the
    // batch runs.
    s.add(QStringLiteral("    TotalTime = '") + QString::number(minutes) + QStringLiteral("'"));
    s.add(QStringLiteral(" FROM P_SANGSAN_USER P_SU"));
    s.add(QStringLiteral(" WHERE P_SU.idx='") + q(idx) + QStringLiteral("' AND P_SU.Seq_sub = '") + q(step)
          + QStringLiteral("'"));
    // A stint ended meanwhile (by its worker's own end) keeps its end.
    s.add(QStringLiteral("    AND ISNULL(P_SU.Edate,'') = ''"));
    return s;
}

QString sqlStepEnd(const QString &step, double good, const QString &status, const QString &today)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM "));
    s.add(QStringLiteral("SET"));
    // The step keeps the good quantity as entered, fractions included; the record gets the rounded
    // wholeGood.
    s.add(QStringLiteral("    Qty = ") + vel::numberText(good) + QStringLiteral(","));
    // Only a finished step ("3") gets an end date.
    if (status == QLatin1String("3"))
        s.add(QStringLiteral("    end_date = '") + q(today) + QStringLiteral("',"));
    s.add(QStringLiteral("    end_yn = '") + q(status) + QStringLiteral("'"));
    s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB P_SM"));
    s.add(QStringLiteral("Where P_SM.Seq_SUB = '") + q(step) + QStringLiteral("'"));
    return s;
}

QString sqlRecordEnd(const RecordEndValues &v)
{
    const QString today = q(v.today);
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM"));
    s.add(QStringLiteral("SET"));
    // Rounded half to even, the same value that checkRunEntries checked against
    // P_SANGSAN_MASTER.Qty.
    s.add(QStringLiteral("    Qty=") + QString::number(v.wholeGood) + QStringLiteral(","));
    s.add(QStringLiteral("    Bad_Qty=0,"));
    s.add(QStringLiteral("    EDATE='") + today + QStringLiteral("',"));
    s.add(QStringLiteral("    jakup_Date='") + today + QStringLiteral("',"));
    s.add(QStringLiteral("    ETIME='") + q(v.endTime) + QStringLiteral("',"));
    // A job ended short of its target is stored with a pause starting now and its pause mark set.
    if (v.status == QLatin1String("1")) {
        s.add(QStringLiteral("    Pause_Stime= GETDate(),"));
        s.add(QStringLiteral("    Pause_check='1',"));
    }
    s.add(QStringLiteral("    MIN='") + QString::number(v.minutes) + QStringLiteral("',"));
    s.add(QStringLiteral("    EMPLOYEE_SU ='") + QString::number(v.workers) + QStringLiteral("',"));
    s.add(QStringLiteral("    employee_no ='") + q(v.employeeNo) + QStringLiteral("',"));
    s.add(QStringLiteral("    Last_date='") + today + QStringLiteral("',"));
    s.add(QStringLiteral("    Last_time='") + q(v.changeTime) + QStringLiteral("',"));
    s.add(QStringLiteral("    User_id='") + q(v.user) + QStringLiteral("'"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    P_SM.Op_seq_sub='") + q(v.record) + QStringLiteral("'"));
    return s;
}

void lsAddJobEnd(const QString &step, double good, const RecordEndValues &record)
{
    // The step end is queued before the record end; planJobEnd adds one expected row for each.
    vel::db::queueStatement(sqlStepEnd(step, good, record.status, record.today));
    vel::db::queueStatement(sqlRecordEnd(record));
}

QString sqlOpenStints(const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("    P_SU.Idx,"));
    s.add(QStringLiteral("    P_SU.SDate,"));
    s.add(QStringLiteral("    P_SU.Stime"));
    s.add(QStringLiteral("FROM P_SANGSAN_USER P_SU"));
    s.add(QStringLiteral("WHERE P_SU.Seq_sub = '") + q(step) + QStringLiteral("'"));
    // Only stints without an end date are read, in Idx order, which is also the order their closes
    // are queued.
    s.add(QStringLiteral("    AND ISNULL(P_SU.EDate,'') = ''"));
    s.add(QStringLiteral("Order By P_SU.Idx"));
    return s;
}

QString sqlOrderState(const QString &order, const QString &step)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    // Column 0 is the header's end_yn, and column 1 counts the order's other steps not yet at "3".
    // planJobEnd reads them by these positions.
    s.add(QStringLiteral("    ISNULL(B_JM.end_yn,'') AS end_yn,"));
    s.add(QStringLiteral("    (SELECT COUNT(*)"));
    s.add(QStringLiteral("       FROM B_JAKUPJISI_MASTER_SUB B_JS"));
    s.add(QStringLiteral("      WHERE B_JS.Seq = B_JM.Seq"));
    s.add(QStringLiteral("        AND B_JS.SEQ_SUB <> '") + q(step) + QStringLiteral("'"));
    s.add(QStringLiteral("        AND ISNULL(B_JS.end_yn,'') <> '3') AS open_steps"));
    s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER B_JM"));
    s.add(QStringLiteral("WHERE B_JM.Seq = '") + q(order) + QStringLiteral("'"));
    return s;
}

QString sqlTakeJob(const QString &order, const QString &step, const QString &record, OrderCheck check)
{
    const QString o = q(order);
    const QString st = q(step);
    // Every job end of a work order updates its header row first, so two
    // terminals ending steps of one order queue up here instead of crossing.
    SqlText s;
    s.add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral("SET"));
    s.add(QStringLiteral("    end_yn = end_yn"));
    s.add(QStringLiteral("WHERE Seq = '") + o + QStringLiteral("'"));
    // The header row is touched only while the step is at "2" and the record belongs to that step.
    // planJobEnd expects exactly one row from this statement.
    s.add(QStringLiteral("    AND EXISTS (SELECT 1"));
    s.add(QStringLiteral("          FROM B_JAKUPJISI_MASTER_SUB B_JS"));
    s.add(QStringLiteral("          JOIN P_SANGSAN_MASTER P_SM ON P_SM.Seq_Sub = B_JS.SEQ_SUB"));
    s.add(QStringLiteral("         WHERE B_JS.SEQ_SUB = '") + st + QStringLiteral("'"));
    s.add(QStringLiteral("           AND B_JS.Seq = '") + o + QStringLiteral("'"));
    s.add(QStringLiteral("           AND B_JS.end_yn = '2'"));
    s.add(QStringLiteral("           AND P_SM.Op_seq_sub = '") + q(record) + QStringLiteral("')"));
    // Opens the subquery on the order's other steps but leaves it unclosed. Each case adds the
    // last condition along with the closing parentheses it needs.
    const auto otherStepsOpen = [&](const QString &head) {
        s.add(head + QStringLiteral("EXISTS (SELECT 1"));
        s.add(QStringLiteral("          FROM B_JAKUPJISI_MASTER_SUB B_JO"));
        s.add(QStringLiteral("         WHERE B_JO.Seq = '") + o + QStringLiteral("'"));
        s.add(QStringLiteral("           AND B_JO.SEQ_SUB <> '") + st + QStringLiteral("'"));
    };
    switch (check) {
    case OrderCheck::None: break;
    // Repeats at execution time what sqlOrderState saw: the header is not yet "3" and no other
    // step is still open.
    case OrderCheck::Finishes:
        s.add(QStringLiteral("    AND ISNULL(end_yn,'') <> '3'"));
        otherStepsOpen(QStringLiteral("    AND NOT "));
        s.add(QStringLiteral("           AND ISNULL(B_JO.end_yn,'') <> '3')"));
        break;
    case OrderCheck::StaysOpen:
        // The counterpart of Finishes: the header is already "3", or some other step is still
        // open. The two closing parentheses end EXISTS and the OR group.
        otherStepsOpen(QStringLiteral("    AND (ISNULL(end_yn,'') = '3' OR "));
        s.add(QStringLiteral("           AND ISNULL(B_JO.end_yn,'') <> '3'))"));
        break;
    }
    return s;
}

// ---- the job end -----------------------------------------------------------------

JobEndPlan planJobEnd(const JobEndInput &in, ConRef con, const QString &location)
{
    // No job is loaded only when all four of these labels are empty; a single filled label goes on
    // to the checks.
    if (in.lblJakupdate.isEmpty() && in.lbljuya.isEmpty() && in.lblOp_seq_sub.isEmpty() && in.lblProduct_name.isEmpty())
        return earlyPlan(JobEndOutcome::NoJob);

    // The quantity tested here is the shown achieved count, not the keypad entry in lblOk_Cnt.
    const auto recorded = vel::readNumber(in.lblJakup_Cnt);
    if (!recorded)
        return failedPlan();
    if (*recorded == 0)
        return earlyPlan(JobEndOutcome::ZeroQuantity, {kZero});

    // The entries are checked before the clock is read or any query runs.
    if (const QString problem = entryProblem(in); !problem.isEmpty())
        return earlyPlan(JobEndOutcome::Refused, {problem});

    const QDateTime now = vel::now();
    const auto figures = jobEndFigures(in, now);
    if (!figures)
        return failedPlan();
    // An end before the start (same date) would store negative minutes. A
    // job past midnight counts from its start date to today and stays
    // positive.
    if (figures->minutes < 0)
        return earlyPlan(JobEndOutcome::WrongEndTime, {kWrongEnd});

    QList<OpenStint> stints;
    if (!readOpenStints(in.lblSeq_Sub, now, con, location, stints))
        return failedPlan();

    // Does this end finish the work order? Only a finished step can.
    OrderCheck check = OrderCheck::None;
    std::optional<double> demand;
    if (figures->status == QLatin1String("3")) {
        // sqlOrderState is run only when the step finishes.
        const RowValues row = gfGetRow(sqlOrderState(in.lbl_jakupjisi_num, in.lblSeq_Sub), con, location);
        if (row.size() < 2)
            return failedPlan(); // the query failed (reported), or the order has no header
        bool counted = false;
        const qlonglong openSteps = row[1].toLongLong(&counted);
        if (!counted)
            return failedPlan();
        const bool headerDone = row[0].toString() == QLatin1String("3");
        // Other steps still open, or a header already at "3", keeps the order open. A finish needs
        // no open step and a header not at "3".
        check = openSteps == 0 && !headerDone ? OrderCheck::Finishes : OrderCheck::StaysOpen;
        if (check == OrderCheck::Finishes) {
            // A negative quantity would turn "-{quantity}" into a comment mark.
            demand = vel::readNumber(in.lblDemand_Su);
            if (!demand || *demand < 0)
                return failedPlan();
        }
    }

    JobEndPlan plan;
    plan.ready = true;
    plan.status = figures->status;
    plan.completes = check == OrderCheck::Finishes;

    // Seeded with one empty entry before queueing. The trailing entry is removed before the list
    // becomes the plan's statements.
    gSqlArr = QStringList{QString()};
    // Queued first, with check naming the order state that this end relies on.
    queue(sqlTakeJob(in.lbl_jakupjisi_num, in.lblSeq_Sub, in.lblOp_seq_sub, check), plan.expectedRows, 1);
    for (const OpenStint &stint : stints) {
        // -1 is the expected count passed for each stint close.
        queue(sqlCloseStint(stint.idx, in.lblSeq_Sub, figures->today, figures->nowHM, stint.minutes), plan.expectedRows,
              -1);
    }

    RecordEndValues record;
    record.record = in.lblOp_seq_sub;
    record.wholeGood = figures->wholeGood;
    record.today = figures->today;
    record.endTime = figures->endTime;
    record.status = figures->status;
    record.minutes = figures->minutes;
    record.workers = figures->workers;
    record.employeeNo = in.lblemployee_no;
    record.changeTime = figures->changeTime;
    record.user = gUserID;
    lsAddJobEnd(in.lblSeq_Sub, figures->good, record);
    // One expected row for the step end and one for the record end queued just above.
    plan.expectedRows << 1 << 1;

    if (plan.completes) {
        CompletionValues c;
        c.product = in.lblProduct_code;
        c.order = in.lbl_jakupjisi_num;
        c.record = in.lblOp_seq_sub;
        c.quantity = vel::numberText(*demand);
        c.today = figures->today;
        c.time = figures->changeTime;
        c.user = gUserID;
        lsAddCompletion(c);
        // The completion's counts follow in the same order as its statements.
        plan.expectedRows << completionExpectedRows();
    }

    gSqlArr.removeLast();
    plan.statements = gSqlArr;
    return plan;
}

JobEndResult runJobEnd(const JobEndPlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;
    // Nothing counts as saved unless the whole batch, with its row counts, succeeds.
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows))
        return resultOf(JobEndOutcome::SaveFailed, {kSaveFailed});
    // A completed order shows the final-completion message after the saved message.
    JobEndResult r = plan.completes ? resultOf(JobEndOutcome::Completed, {kSaved, kFinal})
                                    : resultOf(JobEndOutcome::Ended, {kSaved});
    r.status = plan.status;
    return r;
}

JobEndResult lsJobEnd(const JobEndInput &in, ConRef con, const QString &location)
{
    // Plans and runs the end on the same connection and location.
    return runJobEnd(planJobEnd(in, con, location), con, location);
}

} // namespace vel::screens::run
