#include "jobend.h"

#include "completion.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/errorlog.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel::screens::run {

namespace {

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kFinal = QStringLiteral("최종작업완료.");
const QString kSaveFailed = QStringLiteral("저장 실패");
const QString kZero = QStringLiteral("생산수량이 0입니다.");

void begin() { gSql.clear(); }

void add(const QString &line)
{
    gSql += QChar(10);
    gSql += line;
}

QString q(const QString &value) { return gfSqlStr(value); }

// Statement array protocol: the statement in gSql goes into the last
// element and the array grows by one.
void queue(QList<int> &expected, int rows)
{
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
    gSql.clear();
    expected.append(rows);
}

JobEndResult resultOf(JobEndOutcome outcome, QStringList messages = {})
{
    JobEndResult r;
    r.outcome = outcome;
    r.messages = std::move(messages);
    return r;
}

JobEndPlan earlyPlan(JobEndOutcome outcome, QStringList messages = {})
{
    JobEndPlan p;
    p.early = resultOf(outcome, std::move(messages));
    return p;
}

JobEndPlan failedPlan() { return earlyPlan(JobEndOutcome::SaveFailed, {kSaveFailed}); }

struct OpenStint {
    QString idx;
    qint64 minutes = 0;
};

// Reads the step's open stints through the shared record set (left open by
// gfExists on its first row). False when the query failed or a start cannot
// be read; the query's error has been reported by then.
bool readOpenStints(const QString &step, const QDateTime &now, ConRef con, const QString &location,
                    QList<OpenStint> &stints)
{
    sqlOpenStints(step);
    const bool found = gfExists(gSql, con, false, location);
    // Open after the call means the query ran (possibly without rows).
    if (!gRs || gRs->State() != vel::db::Recordset::adStateOpen)
        return false;
    bool readable = true;
    if (found) {
        for (; !gRs->eof(); gRs->MoveNext()) {
            const auto start = dateAndTime(gRs->value(1).toString(), gRs->value(2).toString());
            if (!start) {
                readable = false;
                break;
            }
            stints.append({gRs->value(0).toString(), minuteBoundaries(*start, now)});
        }
    }
    gRs->Close();
    return readable;
}

} // namespace

// ---- values ------------------------------------------------------------------

std::optional<double> labelNumber(const QString &caption)
{
    const QString text = caption.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Plain digits only: "1,200" is not read as 1200.
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double value = plain.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint64 roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double diff = value - down;
    double r = down;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0))
        r = down + 1;
    return static_cast<qint64>(r);
}

std::optional<QDateTime> dateAndTime(const QString &date, const QString &time)
{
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
    return from.date().daysTo(to.date()) * 1440 + minuteOfDay(to.time()) - minuteOfDay(from.time());
}

std::optional<qint64> elapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                     const QDateTime &now)
{
    const auto start = dateAndTime(startDate, startTime);
    if (!start)
        return std::nullopt;
    if (endTime.trimmed().isEmpty())
        return minuteBoundaries(*start, now);
    const auto end = dateAndTime(now.date().toString(QStringLiteral("yyyy-MM-dd")), endTime);
    if (!end)
        return std::nullopt;
    return minuteBoundaries(*start, *end);
}

std::optional<JobEndFigures> jobEndFigures(const JobEndInput &in, const QDateTime &now)
{
    const auto good = labelNumber(in.lblOk_Cnt);
    const auto target = labelNumber(in.lblJisi_Cnt);
    const auto workers = labelNumber(in.lblJakupsu);
    const auto minutes = elapsedMinutes(in.lblStDate, in.lblStTime, in.lblEdTime, now);
    if (!good || !target || !workers || !minutes)
        return std::nullopt;
    // Whole numbers must fit where they go: the record's quantity and a
    // 16-bit number of workers.
    constexpr double kLargestQuantity = 1e15;
    if (std::fabs(*good) >= kLargestQuantity)
        return std::nullopt;
    const qint64 wholeWorkers = roundHalfEven(std::clamp(*workers, -1e6, 1e6));
    if (wholeWorkers < std::numeric_limits<qint16>::min() || wholeWorkers > std::numeric_limits<qint16>::max())
        return std::nullopt;

    JobEndFigures f;
    f.good = *good;
    f.wholeGood = roundHalfEven(*good);
    f.workers = static_cast<qint16>(wholeWorkers);
    f.minutes = *minutes;
    f.nowHM = now.time().toString(QStringLiteral("HH:mm"));
    f.endTime = in.lblEdTime.trimmed().isEmpty() ? f.nowHM : in.lblEdTime;
    f.status = *target > *good ? QStringLiteral("1") : QStringLiteral("3");
    f.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    f.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    return f;
}

// ---- statements ----------------------------------------------------------------

void sqlCloseStint(const QString &idx, const QString &step, const QString &today, const QString &nowHM,
                   qint64 minutes)
{
    begin();
    add(QStringLiteral(" UPDATE P_SU"));
    add(QStringLiteral(" SET"));
    add(QStringLiteral("    Edate = '") + q(today) + QStringLiteral("',"));
    add(QStringLiteral("    ETime = '") + q(nowHM) + QStringLiteral("',"));
    add(QStringLiteral("    TotalTime = '") + QString::number(minutes) + QStringLiteral("'"));
    add(QStringLiteral(" FROM P_SANGSAN_USER P_SU"));
    add(QStringLiteral(" WHERE P_SU.idx='") + q(idx) + QStringLiteral("' AND P_SU.Seq_sub = '") + q(step)
        + QStringLiteral("'"));
    // A stint ended meanwhile (by its worker's own end) keeps its end.
    add(QStringLiteral("    AND ISNULL(P_SU.Edate,'') = ''"));
}

void sqlStepEnd(const QString &step, double good, const QString &status, const QString &today)
{
    begin();
    add(QStringLiteral("UPDATE P_SM "));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    Qty = ") + quantityText(good) + QStringLiteral(","));
    if (status == QLatin1String("3"))
        add(QStringLiteral("    end_date = '") + q(today) + QStringLiteral("',"));
    add(QStringLiteral("    end_yn = '") + q(status) + QStringLiteral("'"));
    add(QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB P_SM"));
    add(QStringLiteral("Where P_SM.Seq_SUB = '") + q(step) + QStringLiteral("'"));
}

void sqlRecordEnd(const RecordEndValues &v)
{
    const QString today = q(v.today);
    begin();
    add(QStringLiteral("UPDATE P_SM"));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    Qty=") + QString::number(v.wholeGood) + QStringLiteral(","));
    add(QStringLiteral("    Bad_Qty=0,"));
    add(QStringLiteral("    EDATE='") + today + QStringLiteral("',"));
    add(QStringLiteral("    jakup_Date='") + today + QStringLiteral("',"));
    add(QStringLiteral("    ETIME='") + q(v.endTime) + QStringLiteral("',"));
    if (v.status == QLatin1String("1")) {
        add(QStringLiteral("    Pause_Stime= GETDate(),"));
        add(QStringLiteral("    Pause_check='1',"));
    }
    add(QStringLiteral("    MIN='") + QString::number(v.minutes) + QStringLiteral("',"));
    add(QStringLiteral("    EMPLOYEE_SU ='") + QString::number(v.workers) + QStringLiteral("',"));
    add(QStringLiteral("    employee_no ='") + q(v.employeeNo) + QStringLiteral("',"));
    add(QStringLiteral("    Last_date='") + today + QStringLiteral("',"));
    add(QStringLiteral("    Last_time='") + q(v.changeTime) + QStringLiteral("',"));
    add(QStringLiteral("    User_id='") + q(v.user) + QStringLiteral("'"));
    add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    add(QStringLiteral("WHERE"));
    add(QStringLiteral("    P_SM.Op_seq_sub='") + q(v.record) + QStringLiteral("'"));
}

void lsAddJobEnd(const QString &step, double good, const RecordEndValues &record)
{
    sqlStepEnd(step, good, record.status, record.today);
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
    sqlRecordEnd(record);
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
    gSql.clear();
}

void sqlOpenStints(const QString &step)
{
    begin();
    add(QStringLiteral("SELECT"));
    add(QStringLiteral("    P_SU.Idx,"));
    add(QStringLiteral("    P_SU.SDate,"));
    add(QStringLiteral("    P_SU.Stime"));
    add(QStringLiteral("FROM P_SANGSAN_USER P_SU"));
    add(QStringLiteral("WHERE P_SU.Seq_sub = '") + q(step) + QStringLiteral("'"));
    add(QStringLiteral("    AND ISNULL(P_SU.EDate,'') = ''"));
    add(QStringLiteral("Order By P_SU.Idx"));
}

void sqlOrderState(const QString &order, const QString &step)
{
    begin();
    add(QStringLiteral("SELECT"));
    add(QStringLiteral("    ISNULL(B_JM.end_yn,'') AS end_yn,"));
    add(QStringLiteral("    (SELECT COUNT(*)"));
    add(QStringLiteral("       FROM B_JAKUPJISI_MASTER_SUB B_JS"));
    add(QStringLiteral("      WHERE B_JS.Seq = B_JM.Seq"));
    add(QStringLiteral("        AND B_JS.SEQ_SUB <> '") + q(step) + QStringLiteral("'"));
    add(QStringLiteral("        AND ISNULL(B_JS.end_yn,'') <> '3') AS open_steps"));
    add(QStringLiteral("FROM B_JAKUPJISI_MASTER B_JM"));
    add(QStringLiteral("WHERE B_JM.Seq = '") + q(order) + QStringLiteral("'"));
}

void sqlTakeJob(const QString &order, const QString &step, const QString &record, OrderCheck check)
{
    const QString o = q(order);
    const QString s = q(step);
    // Every job end of a work order updates its header row first, so two
    // terminals ending steps of one order queue up here instead of crossing.
    begin();
    add(QStringLiteral("UPDATE B_JAKUPJISI_MASTER"));
    add(QStringLiteral("SET"));
    add(QStringLiteral("    end_yn = end_yn"));
    add(QStringLiteral("WHERE Seq = '") + o + QStringLiteral("'"));
    add(QStringLiteral("    AND EXISTS (SELECT 1"));
    add(QStringLiteral("          FROM B_JAKUPJISI_MASTER_SUB B_JS"));
    add(QStringLiteral("          JOIN P_SANGSAN_MASTER P_SM ON P_SM.Seq_Sub = B_JS.SEQ_SUB"));
    add(QStringLiteral("         WHERE B_JS.SEQ_SUB = '") + s + QStringLiteral("'"));
    add(QStringLiteral("           AND B_JS.Seq = '") + o + QStringLiteral("'"));
    add(QStringLiteral("           AND B_JS.end_yn = '2'"));
    add(QStringLiteral("           AND P_SM.Op_seq_sub = '") + q(record) + QStringLiteral("')"));
    const auto otherStepsOpen = [&](const QString &head) {
        add(head + QStringLiteral("EXISTS (SELECT 1"));
        add(QStringLiteral("          FROM B_JAKUPJISI_MASTER_SUB B_JO"));
        add(QStringLiteral("         WHERE B_JO.Seq = '") + o + QStringLiteral("'"));
        add(QStringLiteral("           AND B_JO.SEQ_SUB <> '") + s + QStringLiteral("'"));
    };
    switch (check) {
    case OrderCheck::None:
        break;
    case OrderCheck::Finishes:
        add(QStringLiteral("    AND ISNULL(end_yn,'') <> '3'"));
        otherStepsOpen(QStringLiteral("    AND NOT "));
        add(QStringLiteral("           AND ISNULL(B_JO.end_yn,'') <> '3')"));
        break;
    case OrderCheck::StaysOpen:
        otherStepsOpen(QStringLiteral("    AND (ISNULL(end_yn,'') = '3' OR "));
        add(QStringLiteral("           AND ISNULL(B_JO.end_yn,'') <> '3'))"));
        break;
    }
}

// ---- the job end -----------------------------------------------------------------

JobEndPlan planJobEnd(const JobEndInput &in, ConRef con, const QString &location)
{
    if (in.lblJakupdate.isEmpty() && in.lbljuya.isEmpty() && in.lblOp_seq_sub.isEmpty()
        && in.lblProduct_name.isEmpty())
        return earlyPlan(JobEndOutcome::NoJob);

    const auto recorded = labelNumber(in.lblJakup_Cnt);
    if (!recorded)
        return failedPlan();
    if (*recorded == 0)
        return earlyPlan(JobEndOutcome::ZeroQuantity, {kZero});

    const QDateTime now = vel::now();
    const auto figures = jobEndFigures(in, now);
    if (!figures)
        return failedPlan();

    QList<OpenStint> stints;
    if (!readOpenStints(in.lblSeq_Sub, now, con, location, stints))
        return failedPlan();

    // Does this end finish the work order? Only a finished step can.
    OrderCheck check = OrderCheck::None;
    std::optional<double> demand;
    if (figures->status == QLatin1String("3")) {
        sqlOrderState(in.lbl_jakupjisi_num, in.lblSeq_Sub);
        const RowValues row = gfGetRow(gSql, con, location);
        if (row.size() < 2)
            return failedPlan();   // the query failed (reported), or the order has no header
        bool counted = false;
        const qlonglong openSteps = row[1].toLongLong(&counted);
        if (!counted)
            return failedPlan();
        const bool headerDone = row[0].toString() == QLatin1String("3");
        check = openSteps == 0 && !headerDone ? OrderCheck::Finishes : OrderCheck::StaysOpen;
        if (check == OrderCheck::Finishes) {
            // A negative quantity would turn "-{quantity}" into a comment mark.
            demand = labelNumber(in.lblDemand_Su);
            if (!demand || *demand < 0)
                return failedPlan();
        }
    }

    JobEndPlan plan;
    plan.ready = true;
    plan.status = figures->status;
    plan.completes = check == OrderCheck::Finishes;

    gSqlArr = QStringList{QString()};
    sqlTakeJob(in.lbl_jakupjisi_num, in.lblSeq_Sub, in.lblOp_seq_sub, check);
    queue(plan.expectedRows, 1);
    for (const OpenStint &stint : stints) {
        sqlCloseStint(stint.idx, in.lblSeq_Sub, figures->today, figures->nowHM, stint.minutes);
        queue(plan.expectedRows, -1);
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
    plan.expectedRows << 1 << 1;

    if (plan.completes) {
        CompletionValues c;
        c.product = in.lblProduct_code;
        c.order = in.lbl_jakupjisi_num;
        c.record = in.lblOp_seq_sub;
        c.quantity = quantityText(*demand);
        c.today = figures->today;
        c.time = figures->changeTime;
        c.user = gUserID;
        lsAddCompletion(c);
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
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows))
        return resultOf(JobEndOutcome::SaveFailed, {kSaveFailed});
    JobEndResult r = plan.completes ? resultOf(JobEndOutcome::Completed, {kSaved, kFinal})
                                    : resultOf(JobEndOutcome::Ended, {kSaved});
    r.status = plan.status;
    return r;
}

JobEndResult lsJobEnd(const JobEndInput &in, ConRef con, const QString &location)
{
    return runJobEnd(planJobEnd(in, con, location), con, location);
}

} // namespace vel::screens::run
