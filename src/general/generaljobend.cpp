/*
 * Turns a snapshot of the run screen's labels and component rows into one ordered batch of SQL
 * statements and runs it. planGeneralJobEnd first checks that a job is loaded and reads every
 * label. It returns an early result with its message on the first failure, before it builds any
 * statement. It then asks the database whether the record's work order has step rows, and builds
 * each statement paired with the row count it must touch. runGeneralJobEnd passes both lists to
 * gfExecuteBatchRows, and lsGeneralJobEnd chains the two halves on one connection and location.
 */
#include "generaljobend.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/sqltext.h"
#include "screens/run/completion.h"
#include "screens/run/jobend.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel::general {

using vel::db::SqlText;
namespace run = vel::screens::run;

namespace {

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kSaveFailed = QStringLiteral("저장 실패");
const QString kZero = QStringLiteral("생산수량이 0입니다.");
const QString kWrongEnd = QStringLiteral("종료시간이 잘못 입력되었습니다.");

// Quantities at or beyond this are no quantity a statement may carry.
constexpr double kLargestQuantity = 1e15;

// Every text spliced into a statement goes through gfSqlStr, and the builders below wrap the
// result in single quotes.
QString q(const QString &value) { return gfSqlStr(value); }

// Messages default to none, which is what NoJob carries.
GeneralEndResult resultOf(GeneralEndOutcome outcome, QStringList messages = {})
{
    GeneralEndResult r;
    r.outcome = outcome;
    r.messages = std::move(messages);
    return r;
}

GeneralEndPlan earlyPlan(GeneralEndOutcome outcome, QStringList messages = {})
{
    GeneralEndPlan p;
    p.early = resultOf(outcome, std::move(messages));
    return p;
}

// Any value that cannot be read ends here with the single "저장 실패" notice and no statements.
GeneralEndPlan failedPlan() { return earlyPlan(GeneralEndOutcome::SaveFailed, {kSaveFailed}); }

// A quantity label: a number, not negative (a negative one would turn the
// ledger's "-{quantity}" into a comment mark), within range.
std::optional<double> quantityOf(const QString &text, bool emptyIsZero = false)
{
    // Only the bad quantity passes emptyIsZero, so an empty 불량 label counts as 0 while an empty
    // good quantity fails.
    if (emptyIsZero && text.trimmed().isEmpty())
        return 0.0;
    const auto v = vel::readNumber(text);
    // Examples: "12.5" gives 12.5, "-3" gives nothing, and "abc" gives nothing.
    if (!v || *v < 0 || *v >= kLargestQuantity)
        return std::nullopt;
    return v;
}

// A label read as a whole number (halves to even).
std::optional<qint64> wholeOf(const QString &text)
{
    const auto v = vel::readNumber(text);
    // Unlike quantityOf this accepts negatives, and the bound keeps the rounded value well inside
    // qint64. Examples: "2.5" gives 2, "3.5" gives 4.
    if (!v || std::fabs(*v) >= kLargestQuantity)
        return std::nullopt;
    return run::roundHalfEven(*v);
}

// The entries of the screen that the end writes, checked against their
// columns before anything is read or sent, named as the screen shows them.
// A label that is no number is left to the reads below (nothing is written).
QString entryProblem(const GeneralEndInput &in)
{
    vel::db::EntryCheck check;
    // The good quantity and the worker count are checked by the run screen's shared rule, under
    // the captions the screen shows.
    run::checkRunEntries(check, QStringLiteral("양품 수량"), in.lblOk_Cnt, in.lblJakupsu);
    if (const auto v = vel::readNumber(in.lblBad_Cnt))
        check.number(QStringLiteral("불량 수량"), *v, QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("Bad_Qty"));
    // Each take is checked after its sign is dropped and it is rounded down, so "12.7" is checked
    // as 12 against culgo_su.
    for (const LotRow &row : in.components)
        if (const auto v = vel::readNumber(row.take))
            check.number(row.name + QStringLiteral(" 투입수량"), std::floor(std::fabs(*v)),
                         QStringLiteral("S_PRODUCT_STORE"), QStringLiteral("culgo_su"));
    return check.message();
}

// The record's work order: its Seq, and how many step rows carry that Seq
// as their step number (none: a single-table job).
QString sqlRecordKind(const QString &record)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("    ISNULL(P_SM.Seq,'') AS seq,"));
    // The subquery's count is the second column, which planGeneralJobEnd reads as kind[1].
    s.add(QStringLiteral(
        "    (SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB B_JS WHERE B_JS.SEQ_SUB = P_SM.Seq) AS steps"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE P_SM.Op_seq_sub='") + q(record) + QStringLiteral("'"));
    return s;
}

// The record's lot number; it also takes the job: only while the record is
// not ended, belongs to `step` and its step (or single-table job) is still
// in progress, so it touches one row or none.
QString sqlTakeWithLot(const QString &record, const QString &lot, const QString &step, bool singleTable)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM"));
    s.add(QStringLiteral("SET"));
    s.add(QStringLiteral("    lot_no ='") + q(lot) + QStringLiteral("'"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    P_SM.Op_seq_sub='") + q(record) + QStringLiteral("'"));
    // The record must still belong to the screen's step number, so a record now filed under
    // another step matches no row.
    s.add(QStringLiteral("    AND P_SM.Seq = '") + q(step) + QStringLiteral("'"));
    s.add(QStringLiteral("    AND ISNULL(P_SM.EDATE,'') = ''"));
    // A single-table job checks its status on the header, whose SEQ is the record's Seq; otherwise
    // the step row whose SEQ_SUB is that Seq is checked.
    if (singleTable)
        s.add(QStringLiteral("    AND EXISTS (SELECT 1 FROM B_JAKUPJISI_MASTER B_JM WHERE B_JM.SEQ = P_SM.Seq AND "
                             "B_JM.END_YN = '2')"));
    else
        s.add(QStringLiteral("    AND EXISTS (SELECT 1 FROM B_JAKUPJISI_MASTER_SUB B_JS WHERE B_JS.SEQ_SUB = P_SM.Seq "
                             "AND B_JS.END_YN = '2')"));
    return s;
}

// The step's (or the header's) quantity and status; the good quantity adds
// to what the earlier records of the step brought.
QString sqlQuantityAndStatus(bool header, const QString &key, double good, const QString &status, const QString &today)
{
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM "));
    s.add(QStringLiteral("SET"));
    // The quantity is added to the stored one (NULL counts 0): if earlier records brought 40 and
    // this one brings 25 good, Qty becomes 65.
    s.add(QStringLiteral("    Qty = ISNULL(P_SM.Qty,0) + ") + vel::numberText(good) + QStringLiteral(","));
    // Only a finished status '3' stamps end_date; a status of '1' leaves any stored end date as it
    // is.
    if (status == QLatin1String("3"))
        s.add(QStringLiteral("    end_date = '") + q(today) + QStringLiteral("',"));
    s.add(QStringLiteral("    end_yn = '") + q(status) + QStringLiteral("'"));
    // The same alias P_SM names the header keyed by seq or the step row keyed by Seq_SUB, so one
    // SET list serves both tables.
    if (header) {
        s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER P_SM"));
        s.add(QStringLiteral("Where P_SM.seq = '") + q(key) + QStringLiteral("'"));
    } else {
        s.add(QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB P_SM"));
        s.add(QStringLiteral("Where P_SM.Seq_SUB = '") + q(key) + QStringLiteral("'"));
    }
    return s;
}

// The values the production record's end writes, already read and rounded; workers has already
// been checked to fit qint16.
struct RecordValues {
    QString record;
    qint64 good = 0;
    qint64 bad = 0;
    QString today;
    QString nowHM;
    qint64 minutes = 0;
    qint16 workers = 0;
    QString employeeNo;
    QString changeTime;
};

QString sqlRecordEnd(const RecordValues &v)
{
    const QString today = q(v.today);
    SqlText s;
    s.add(QStringLiteral("UPDATE P_SM"));
    s.add(QStringLiteral("SET"));
    // Unlike the step's Qty, the record's quantities replace what is stored rather than add to it.
    s.add(QStringLiteral("    Qty=") + QString::number(v.good) + QStringLiteral(","));
    s.add(QStringLiteral("    Bad_Qty=") + QString::number(v.bad) + QStringLiteral(","));
    s.add(QStringLiteral("    EDATE='") + today + QStringLiteral("',"));
    // ETIME takes the "HH:mm" text, while Last_time takes the "HHmmss" change time of the same
    // instant.
    s.add(QStringLiteral("    ETIME='") + q(v.nowHM) + QStringLiteral("',"));
    s.add(QStringLiteral("    MIN='") + QString::number(v.minutes) + QStringLiteral("',"));
    s.add(QStringLiteral("    EMPLOYEE_SU ='") + QString::number(v.workers) + QStringLiteral("',"));
    s.add(QStringLiteral("    employee_no ='") + q(v.employeeNo) + QStringLiteral("',"));
    s.add(QStringLiteral("    Last_date='") + today + QStringLiteral("',"));
    s.add(QStringLiteral("    Last_time='") + q(v.changeTime) + QStringLiteral("',"));
    s.add(QStringLiteral("    User_id='") + q(gUserID) + QStringLiteral("'"));
    s.add(QStringLiteral("FROM P_SANGSAN_MASTER P_SM"));
    s.add(QStringLiteral("WHERE"));
    s.add(QStringLiteral("    P_SM.Op_seq_sub='") + q(v.record) + QStringLiteral("'"));
    return s;
}

QString sqlLotHistory(const QString &record, const QString &product, const QString &component, const QString &lot,
                      const QString &componentLot, const QString &process, const QString &equipment,
                      const QString &today)
{
    SqlText s;
    s.add(QStringLiteral("INSERT INTO S_LOT_HISTORY"));
    s.add(QStringLiteral("(ipgo_no_sub"));
    s.add(QStringLiteral(",ipgo_product_code"));
    s.add(QStringLiteral(",culgo_no_sub"));
    s.add(QStringLiteral(",culgo_product_code"));
    s.add(QStringLiteral(",lot_no"));
    s.add(QStringLiteral(",culgo_lot_no"));
    s.add(QStringLiteral(",process_code"));
    s.add(QStringLiteral(",equipment_code"));
    s.add(QStringLiteral(",reg_date)"));
    s.add(QStringLiteral("Values"));
    s.add(QStringLiteral("('") + q(record) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(product) + QStringLiteral("'"));
    // culgo_no_sub is written as an empty text.
    s.add(QStringLiteral(",''"));
    s.add(QStringLiteral(",'") + q(component) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(lot) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(componentLot) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(process) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(equipment) + QStringLiteral("'"));
    s.add(QStringLiteral(",'") + q(today) + QStringLiteral("')"));
    return s;
}

// The batch under construction with the rows each statement must touch.
struct Batch {
    // Statements and expected row counts are appended together, so an index in one list matches
    // the same index in the other.
    QStringList statements;
    QList<int> rows;
    void add(const QString &statement, int expected)
    {
        statements << statement;
        rows << expected;
    }
};

} // namespace

// ---- values ----------------------------------------------------------------

QString outputLotNo(const QString &step, const QString &process)
{
    // Example: step "AB123456XY" with process "P10" gives left(8) "AB123456", then right(6)
    // "123456", so the lot is "123456/P10". A short step "ABC" with no process gives "ABC/Empty".
    return step.left(8).right(6) + QLatin1Char('/') + (process.isEmpty() ? QStringLiteral("Empty") : process);
}

std::optional<qint64> takenQuantity(const QString &take)
{
    if (take.trimmed().isEmpty())
        return 0;
    const auto v = vel::readNumber(take);
    if (!v || std::fabs(*v) >= kLargestQuantity)
        return std::nullopt;
    // The value is floored before the sign is dropped: "2.5" gives 2 and "-2.5" gives 3.
    return static_cast<qint64>(std::fabs(std::floor(*v)));
}

std::optional<qint64> generalElapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                            const QDateTime &now)
{
    // The start date is passed twice: once as the start and once as the date on which a given end
    // time counts.
    return run::elapsedMinutes(startDate, startTime, endTime, now, startDate);
}

// ---- the job end -------------------------------------------------------------

GeneralEndPlan planGeneralJobEnd(const GeneralEndInput &in, ConRef con, const QString &location)
{
    // Only all four empty means no job; a single filled label lets the end go on.
    if (in.lblJakupdate.isEmpty() && in.lbl_juya.isEmpty() && in.lblOp_seq_sub.isEmpty()
        && in.lblProduct_name.isEmpty())
        return earlyPlan(GeneralEndOutcome::NoJob);

    // The produced quantity is only tested for being a number and for zero, and it is never
    // written.
    const auto produced = vel::readNumber(in.lblJakup_Cnt);
    if (!produced)
        return failedPlan();
    if (*produced == 0)
        return earlyPlan(GeneralEndOutcome::ZeroQuantity, {kZero});
    // Oversized entries are refused before any other value or the database is read.
    if (const QString problem = entryProblem(in); !problem.isEmpty())
        return earlyPlan(GeneralEndOutcome::Refused, {problem});

    // The time is read once, so today's date, the change time, the end time and the minutes all
    // come from one instant.
    const QDateTime now = vel::now();
    const auto good = quantityOf(in.lblOk_Cnt);
    const auto bad = quantityOf(in.lblBad_Cnt, true);
    const auto toProduce = vel::readNumber(in.lblJisi_Cnt);
    const auto workers = wholeOf(in.lblJakupsu);
    const auto minutes = generalElapsedMinutes(in.lblStDate, in.lblStTime, in.lblEdTime, now);
    if (!good || !bad || !toProduce || !workers || !minutes)
        return failedPlan();
    // The record stores workers as qint16, so for example 40000 fails here instead of being
    // truncated by the cast below.
    if (*workers < std::numeric_limits<qint16>::min() || *workers > std::numeric_limits<qint16>::max())
        return failedPlan();
    // An end time before the start on the start date would store negative
    // minutes.
    if (*minutes < 0)
        return earlyPlan(GeneralEndOutcome::WrongEndTime, {kWrongEnd});

    // Every component's take is parsed before anything else is built, and takes keeps grid order
    // so takes.at(i) pairs with components.at(i).
    QList<qint64> takes;
    for (const LotRow &row : in.components) {
        const auto take = takenQuantity(row.take);
        if (!take)
            return failedPlan();
        takes << *take;
    }

    // This is the only read before the batch; fewer than two columns means the query failed or no
    // record matched.
    const RowValues kind = gfGetRow(sqlRecordKind(in.lblOp_seq_sub), con, location);
    if (kind.size() < 2)
        return failedPlan(); // the query failed (reported), or the record is gone
    bool counted = false;
    const qlonglong stepRows = kind[1].toLongLong(&counted);
    if (!counted)
        return failedPlan();
    // Zero step rows carrying the record's Seq means the job lives only in the header table.
    const bool singleTable = stepRows == 0;

    bool lastStep = false;
    if (!singleTable) {
        const auto lastNo = wholeOf(in.lblLast_No);
        const auto sun = wholeOf(in.lblJakup_Sun);
        if (!lastNo || !sun)
            return failedPlan();
        // Example: lblLast_No "5" and lblJakup_Sun "4" give 5 == 4 + 1, so this is the last step.
        // For a single-table job lastStep stays false and is never read.
        lastStep = *lastNo == *sun + 1;
    }

    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString changeTime = now.time().toString(QStringLiteral("HHmmss"));
    const QString process = in.lblWC_code.isEmpty() ? QStringLiteral("Empty") : in.lblWC_code;
    const QString lot = outputLotNo(in.lbl_jakupjisi_num, in.lblWC_code);
    // The good quantity is rounded half to even, so 10.5 is written as 10 into the ledgers and the
    // record.
    const qint64 wholeGood = run::roundHalfEven(*good);
    // Example: 100 to produce with 60 good gives '1'; 60 to produce with 60 good, or with 70,
    // gives '3'.
    const QString status = *toProduce > *good ? QStringLiteral("1") : QStringLiteral("3");

    // These shared values feed every work-in-process and finished-product statement; each
    // component row copies them and overrides the product, quantity and lot.
    run::CompletionValues output;
    output.product = in.lblProduct_code;
    output.order = in.lblProd_No;
    output.record = in.lblOp_seq_sub;
    output.quantity = QString::number(wholeGood);
    output.today = today;
    output.time = changeTime;
    output.user = gUserID;
    output.lot = lot;

    Batch b;
    // The lot update goes first and expects exactly one row. An expected count of -1, as on the
    // shift statements, accepts any number of rows.
    b.add(sqlTakeWithLot(in.lblOp_seq_sub, lot, in.lbl_jakupjisi_num, singleTable), 1);
    b.add(run::sqlWipShiftUp(output), -1);
    b.add(run::sqlWipAddition(output), 1);
    for (qsizetype i = 0; i < in.components.size(); ++i) {
        const LotRow &row = in.components.at(i);
        // The copy keeps the record, order, dates, user and the output's other fields; only the
        // component's own product, quantity and lot change.
        run::CompletionValues taken = output;
        taken.product = row.component;
        taken.quantity = QString::number(takes.at(i));
        taken.lot = row.lotNo;
        b.add(run::sqlWipConsumedShift(taken), -1);
        b.add(run::sqlWipConsumption(taken), 1);
        b.add(sqlLotHistory(in.lblOp_seq_sub, in.lblProduct_code, row.component, lot, row.lotNo, process,
                            in.lvEquipment_code, today),
              1);
    }
    // Only the exact text "완" adds the finished-product postings; any other caption skips all
    // five.
    if (in.lblWan_Yn == QStringLiteral("완")) {
        b.add(run::sqlWipShiftDown(output), -1);
        b.add(run::sqlWipRemoval(output), 1);
        b.add(run::sqlProductReceipt(output), 1);
        b.add(run::sqlProductShiftUp(output), -1);
        b.add(run::sqlProductAddition(output), 1);
    }
    // For a single-table job, lbl_jakupjisi_num holds the header's SEQ; otherwise it keys the step
    // row, and the last step also updates the header keyed by the work-order number.
    if (singleTable) {
        b.add(sqlQuantityAndStatus(true, in.lbl_jakupjisi_num, *good, status, today), 1);
    } else {
        b.add(sqlQuantityAndStatus(false, in.lbl_jakupjisi_num, *good, status, today), 1);
        if (lastStep)
            b.add(sqlQuantityAndStatus(true, in.lblProd_No, *good, status, today), 1);
    }
    RecordValues record;
    record.record = in.lblOp_seq_sub;
    record.good = wholeGood;
    record.bad = run::roundHalfEven(*bad);
    record.today = today;
    record.nowHM = now.time().toString(QStringLiteral("HH:mm"));
    record.minutes = *minutes;
    record.workers = static_cast<qint16>(*workers);
    record.employeeNo = in.lblemployee_no;
    record.changeTime = changeTime;
    // The production record's end is the last statement, after every ledger and status row.
    b.add(sqlRecordEnd(record), 1);

    GeneralEndPlan plan;
    // Only a plan that gets this far is ready; every earlier return leaves ready false and carries
    // its result in early.
    plan.ready = true;
    plan.lot = lot;
    plan.status = status;
    plan.singleTable = singleTable;
    plan.statements = b.statements;
    plan.expectedRows = b.rows;
    return plan;
}

GeneralEndResult runGeneralJobEnd(const GeneralEndPlan &plan, ConRef con, const QString &location)
{
    // A plan that is not ready returns its early result without using the connection.
    if (!plan.ready)
        return plan.early;
    // On failure the result carries no lot and no status, so the screen keeps its labels.
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows))
        return resultOf(GeneralEndOutcome::SaveFailed, {kSaveFailed});
    GeneralEndResult r = resultOf(GeneralEndOutcome::Ended, {kSaved});
    r.lot = plan.lot;
    r.status = plan.status;
    return r;
}

GeneralEndResult lsGeneralJobEnd(const GeneralEndInput &in, ConRef con, const QString &location)
{
    // Both halves use the same connection and location, so the record-kind read and the batch go
    // to the same database.
    return runGeneralJobEnd(planGeneralJobEnd(in, con, location), con, location);
}

} // namespace vel::general
