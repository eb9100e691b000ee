/*
 * Turns the screen's inspection into one batch in two steps. planInspectionSave checks the input,
 * reads the stored header and lines, and builds the statements, each with an expected row count;
 * runInspectionSave then executes them as a batch, or returns the plan's early result. Plans that
 * stop early carry their outcome and messages in plan.early, with ready false. Deletion uses the
 * same plan-then-run split. Statements are built through the shared gSqlArr, so plans must be
 * built one at a time.
 */
#include "inspectionsave.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/errorlog.h"
#include "db/sqltext.h"
#include "quality/inspectionjudge.h"

#include <QSet>

namespace vel::quality {

namespace {

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kSaveFailed = QStringLiteral("저장 실패");

// Builds an unready plan whose early result runInspectionSave returns unchanged.
InspectionSavePlan earlyPlan(InspectionSaveOutcome outcome, QStringList messages = {})
{
    InspectionSavePlan p;
    p.early.outcome = outcome;
    p.early.messages = std::move(messages);
    return p;
}

InspectionSavePlan failedPlan() { return earlyPlan(InspectionSaveOutcome::SaveFailed, {kSaveFailed}); }

const QString kLines = QStringLiteral("Q_CHOJUNGJONGTEST_RESULT_SUB");

// A measurement as the screen heads it: the three shown ones by their
// article, the hidden ones by their column.
QString measurementCaption(int n)
{
    // n runs from 1 to 9: 1 gives 초물, 3 gives 종물 and 4 gives x4.
    static const QStringList shown{QStringLiteral("초물"), QStringLiteral("중물"), QStringLiteral("종물")};
    return n <= 3 ? shown.at(n - 1) : measurementColumn(n);
}

bool anyMeasurement(const QList<LineValues> &rows)
{
    // A value of only spaces does not count as a measurement.
    for (const LineValues &line : rows)
        for (const QString &x : line.x)
            if (!x.trimmed().isEmpty())
                return true;
    return false;
}

// The first entry of the grid its column cannot hold, named by its item and
// column; empty when all fit.
QString entryProblem(const QList<LineValues> &rows)
{
    // Every row is checked in full: the nine measurements, the check and the remark, each against
    // its column in the result-line table.
    vel::db::EntryCheck check;
    for (const LineValues &line : rows) {
        const QString item = line.itemName + QLatin1Char(' ');
        for (int n = 1; n <= 9; ++n)
            check.text(item + measurementCaption(n), line.x.at(size_t(n - 1)), kLines, measurementColumn(n));
        check.text(item + kCheckColumn, line.check, kLines, QStringLiteral("process_check"));
        check.text(item + QStringLiteral("비고"), line.remark, kLines, QStringLiteral("contents_sub"));
    }
    return check.message();
}

void queue(const QString &statement, QList<int> &expected, int rows)
{
    vel::db::queueStatement(statement);
    expected.append(rows);
}

// The item lines stored for the product, shift and work order, read through
// the shared record set. False when the query failed (reported by then).
bool readStoredLines(const QString &sql, ConRef con, const QString &location, QSet<QString> &lines)
{
    // gfExists returns false both when there are no rows and when the query fails; the record
    // set's open state tells the two apart, and the set is closed only when it is open.
    const bool found = gfExists(sql, con, false, location);
    if (!gRs || gRs->State() != vel::db::Recordset::adStateOpen)
        return false;
    if (found)
        for (; !gRs->eof(); gRs->MoveNext())
            lines.insert(gRs->value(0).toString());
    gRs->Close();
    return true;
}

} // namespace

QString noMeasurementMessage() { return QStringLiteral("측정값을 하나 이상 입력한 후 등록하십시오."); }

InspectionSavePlan planInspectionSave(const InspectionInput &in, ConRef con, const QString &location)
{
    if (in.rows.isEmpty())
        return earlyPlan(InspectionSaveOutcome::NoRows);
    // Nothing measured would be judged a pass with the whole sample passed.
    if (!anyMeasurement(in.rows))
        return earlyPlan(InspectionSaveOutcome::Refused, {noMeasurementMessage()});
    // A refused plan carries the message naming the item and column whose entry does not fit.
    if (const QString problem = entryProblem(in.rows); !problem.isEmpty())
        return earlyPlan(InspectionSaveOutcome::Refused, {problem});

    // The quantity must read as a number, because it is written to the header and split into the
    // pass and fail counts.
    const auto quantity = vel::readNumber(in.lblipha_su);
    if (!quantity) {
        vel::db::logProblem(location,
                            QStringLiteral("inspected quantity \"%1\" is not a number: nothing saved "
                                           "(product \"%2\", work order \"%3\")")
                                .arg(in.lblipha_su, in.lblproduct_code, in.lbl_seq));
        return failedPlan();
    }

    // The shift flag is derived once and used in every key below.
    const int shift = shiftFlag(in.lbljuya);
    const QVariant count = gfGetValue(sqlHeaderCount(in.lblproduct_code, shift, in.lbl_seq), con, location);
    bool counted = false;
    // A count that does not convert means the query failed; zero means there is no header yet.
    const qlonglong headers = count.toLongLong(&counted);
    if (!counted)
        return failedPlan(); // the query failed (reported)

    InspectionSavePlan plan;
    plan.input = in;
    plan.headerStored = headers != 0;
    QSet<QString> storedLines;
    // An invalid inspection date falls back to today, both for the new number and for the header.
    const QDate inspectionDate = in.dtptest_date.isValid() ? in.dtptest_date : vel::now().date();
    if (plan.headerStored) {
        const RowValues header = gfGetRow(sqlStoredHeader(in.lblproduct_code, shift, in.lbl_seq), con, location);
        plan.recordNumber = header[0].toString();
        plan.storedStandard = header[1].toString();
        if (header.size() < 3 || plan.recordNumber.isEmpty())
            return failedPlan(); // the query failed, or the header went meanwhile
        // The stored line ids decide, for each row below, between an update and an insert.
        if (!readStoredLines(sqlStoredLines(in.lblproduct_code, shift, in.lbl_seq), con, location, storedLines))
            return failedPlan();
    } else {
        // A new header keeps the number shown on the screen; only when that is empty is a new
        // number drawn for the inspection date.
        plan.recordNumber = in.lbl_jaju_num;
        if (plan.recordNumber.isEmpty())
            plan.recordNumber = gfGetValue(sqlNewInspectionNumber(inspectionDate), con, location).toString();
        if (plan.recordNumber.isEmpty())
            return failedPlan();
    }

    const QDateTime now = vel::now();
    const QString quantityText = vel::numberText(*quantity);
    HeaderValues h;
    h.workOrder = in.lbl_seq;
    h.productCode = in.lblproduct_code;
    h.standard = in.lbltest_num;
    h.shift = shift;
    // The options become 1/0 flags. With quantity 12 and a pass, passCount is 12 and failCount 0;
    // with a fail it is the reverse.
    h.checkFlag = in.optCheck ? QStringLiteral("1") : QStringLiteral("0");
    h.result = in.optPass ? QStringLiteral("1") : QStringLiteral("0");
    h.quantity = quantityText;
    h.inspector = in.lblemployee_no;
    h.inspectionDate = inspectionDate.toString(QStringLiteral("yyyy-MM-dd"));
    h.passCount = in.optPass ? quantityText : QStringLiteral("0");
    h.failCount = in.optPass ? QStringLiteral("0") : quantityText;
    h.recordNumber = plan.recordNumber;
    h.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    h.now = now.time().toString(QStringLiteral("HHmmss"));
    h.user = gUserID;

    // Statements are queued into the shared gSqlArr, which starts from a single empty entry; its
    // last entry is removed before the list is copied into the plan.
    gSqlArr = QStringList{QString()};
    for (qsizetype i = 0; i < in.rows.size(); ++i) {
        const LineValues &line = in.rows.at(i);
        // For a stored header: one header update, then for each row an update of its stored line
        // or an insert of a new one, each expecting one row.
        if (plan.headerStored) {
            if (i == 0)
                queue(sqlHeaderUpdate(h), plan.expectedRows, 1);
            if (storedLines.contains(line.itemLine))
                queue(sqlLineUpdate(h, line), plan.expectedRows, 1);
            else
                queue(sqlLineInsert(h, line), plan.expectedRows, 1);
        } else {
            // For a new header, three rows give five statements (header insert, header touch and
            // three line inserts), each expecting one row.
            if (i == 0) {
                queue(sqlHeaderInsert(h), plan.expectedRows, 1);
                // Another terminal may have saved the first header since it
                // was counted: then this batch finds two and is refused whole.
                queue(sqlTouchHeaders(h.productCode, h.shift, h.workOrder), plan.expectedRows, 1);
            }
            queue(sqlLineInsert(h, line), plan.expectedRows, 1);
        }
    }
    gSqlArr.removeLast();
    plan.statements = gSqlArr;
    plan.ready = true;
    return plan;
}

InspectionSaveResult runInspectionSave(const InspectionSavePlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;
    InspectionSaveResult r;
    // The batch is run with each statement's expected row count. When a stored header was to be
    // updated, the log names its stored standard beside the screen's.
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows)) {
        if (plan.headerStored) {
            const InspectionInput &in = plan.input;
            vel::db::logProblem(location,
                                QStringLiteral("not saved: the header of product \"%1\", shift %2, work "
                                               "order \"%3\" holds standard \"%4\", the screen standard "
                                               "\"%5\"")
                                    .arg(in.lblproduct_code)
                                    .arg(shiftFlag(in.lbljuya))
                                    .arg(in.lbl_seq, plan.storedStandard, in.lbltest_num));
        }
        r.outcome = InspectionSaveOutcome::SaveFailed;
        r.messages = {kSaveFailed};
        return r;
    }
    r.outcome = InspectionSaveOutcome::Saved;
    r.messages = {kSaved};
    return r;
}

InspectionDeletePlan planInspectionDelete(const InspectionInput &in)
{
    InspectionDeletePlan plan;
    // Without a standard number nothing is planned, and runInspectionDelete returns false.
    if (in.lbltest_num.isEmpty())
        return plan;
    const int shift = shiftFlag(in.lbljuya);
    gSqlArr = QStringList{QString()};
    // Header and lines are deleted in one batch, keyed by standard, product, shift and work order.
    vel::db::queueStatement(sqlDeleteHeader(in.lbltest_num, in.lblproduct_code, shift, in.lbl_seq));
    vel::db::queueStatement(sqlDeleteLines(in.lbltest_num, in.lblproduct_code, shift, in.lbl_seq));
    gSqlArr.removeLast();
    plan.statements = gSqlArr;
    plan.ready = true;
    return plan;
}

bool runInspectionDelete(const InspectionDeletePlan &plan, ConRef con, const QString &location)
{
    // An unready plan never reaches the database.
    return plan.ready && gfExecuteBatch(plan.statements, con, location);
}

} // namespace vel::quality
