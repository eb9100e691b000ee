// The terminal's statements, taken from the builders the screens and the
// start-up send them from, run on the demo database through the embedded
// engine: every table and column they name resolves without ambiguity, and
// the column types give the results SQL Server gives (numbers compared as
// numbers, bit flags, server-clock dates, numbering, guards that touch no
// row). A second section holds T-SQL forms the terminal does not send (the
// screens still to come, and forms it no longer sends), written out as
// statement texts. Each row runs on a fresh copy of the demo database.

#include "db/demodata.h"
#include "db/sqliteengine.h"

#include "common/clock.h"
#include "dialogs/downtimesql.h"
#include "dialogs/workerpickersql.h"
#include "quality/inspectionsql.h"
#include "screens/run/completion.h"
#include "screens/run/jobend.h"
#include "screens/run/runscreensql.h"
#include "screens/workorder/workorderstatements.h"
#include "startup/startup.h"
#include "testfolder.h"

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace vel;
using namespace vel::db;
namespace run = vel::screens::run;

namespace {

// A T-SQL form written out: a line feed before every line, as the screens
// build their statements.
QString L(std::initializer_list<const char *> lines)
{
    // Prefixes each line with a line feed, so the text starts with one and has no trailing one; an
    // empty list gives an empty string. The line feed also ends any T-SQL line comment written
    // inside a line, so a `--` note in one line cannot swallow the lines that follow it.
    QString s;
    for (const char *line : lines)
        s += QLatin1Char('\n') + QString::fromUtf8(line);
    return s;
}

// Turns one result value into the text the expected column holds. Rows compare only this text,
// never the raw variant, so values of different types from the engine are compared as SQL Server
// would print them.
QString text(const QVariant &v)
{
    // An invalid variant and a typed null both become the word NULL, so an absent value can never
    // equal an empty expected string.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // A bit column arrives as a bool and prints as 1 or 0, the way a bit prints, not as true or
    // false.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Numeric columns and sums can come back as doubles even when their value is whole, so doubles
    // get their own printing.
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole values print with no decimal part, so 500.0 becomes 500. The 1e15 bound keeps the
        // cast to qint64 in range, and also within the digits a double holds exactly.
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fractional values use up to 15 significant digits, so 228.5 prints as 228.5 and 7.5 as
        // 7.5, with no trailing noise.
        return QString::number(d, 'g', 15);
    }
    // Date-times print with milliseconds. The paused-record row expects this form for its pause
    // start, 09:30:00.000 after the date.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Strings and integers fall through to toString. An empty string stays empty and so compares
    // equal to an empty expected text.
    return v.toString();
}

// The demo's keys at 2026-12-12 09:30 (see demodata.h).
const char *const kO1 = "WO261209-01"; // in progress; step 2 runs (record 20261212003)
// The same order key as a QString, built from kO1. Rows that expect the order key and statements
// that use it cannot drift apart.
const QString kOrder = QString::fromLatin1(kO1);
// The order's second step. A step key is the order key plus a two-digit suffix; the job-start row
// appends -03 the same way for the third step.
const QString kStep = QStringLiteral("WO261209-01-02");
// The record now running on that step. The existing-record and running-record rows expect exactly
// this key, and the worker-count, record-end and completion statements target it.
const QString kRecord = QStringLiteral("20261212003");
// Today in the yyyy-MM-dd form the statements compare with date columns. It matches the date of
// the fixed clock.
const QString kToday = QStringLiteral("2026-12-12");

// The completion of WO261209-01 (product P0001) by its running record, 500 pieces.
run::CompletionValues completion(const QString &product = QStringLiteral("P0001"),
                                 const QString &quantity = QStringLiteral("500"))
{
    // Fills every field the completion builders read, so the nine-statement batch and the single
    // work-in-process addition both get a full set. Only the product and the quantity vary between
    // rows.
    run::CompletionValues v;
    v.product = product;
    v.order = kOrder;
    v.record = kRecord;
    v.quantity = quantity;
    // The order header check expects this day as the order's end date after the batch.
    v.today = kToday;
    // The compact HHmmss form, unlike the HH:mm times that start and end columns take elsewhere in
    // this file.
    v.time = QStringLiteral("093000");
    return v;
}

// What the save of the downtime dialog writes besides the minutes.
dialogs::DowntimeContext downtimeContext()
{
    // The minutes come with each row; this context carries the rest of what the save writes.
    dialogs::DowntimeContext c;
    // The worker count is text in this context, while the start values below take it as a number.
    c.workers = QStringLiteral("2");
    // Same instant as the fixed clock of the test class, so the dialog's stamp and the clock
    // agree.
    c.now = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0));
    return c;
}

// The braces fill DowntimeRow in member order: the recorded flag, the step, the reason code and
// the minutes. The insert row passes false; the update and delete rows pass true.
dialogs::DowntimeRow downtimeRow(bool recorded, const QString &reason, qint64 minutes)
{
    return {recorded, kStep, reason, minutes};
}

// A job start of step `step` of WO261209-01, numbered in `dayDigits`.
screens::workorder::StartValues start(const QString &step)
{
    // Only the step key varies, so this one starter serves any step of the demo order.
    screens::workorder::StartValues v;
    v.workOrder = kOrder;
    v.step = step;
    v.processCode = QStringLiteral("P30");
    v.productCode = QStringLiteral("P0001");
    v.workerCode = QStringLiteral("E2001");
    v.instructionDate = QStringLiteral("2026-12-09");
    // Target and worker count are numbers here, while the downtime context takes its worker count
    // as text.
    v.target = 500;
    v.workers = 2;
    v.today = kToday;
    // The digits the record number is drawn from. Four records already sit under today's digits,
    // so the start takes 005, the fifth number the job-start row expects.
    v.dayDigits = QStringLiteral("20261212");
    // Two forms of the same instant: startTime with a colon for the start column, changeTime as
    // six digits for the last-change stamp.
    v.startTime = QStringLiteral("09:30");
    v.changeTime = QStringLiteral("093000");
    return v;
}

// A further record of WO261209-01, numbered in the order's date.
screens::workorder::OrderRecordValues orderRecord()
{
    // A further record of the same order for the continue question. Its prodNo and workOrder are
    // both the order key.
    screens::workorder::OrderRecordValues v;
    v.prodNo = kOrder;
    v.workOrder = kOrder;
    // Process P10, not the P30 of the job start, so this record belongs to another process of the
    // order.
    v.processCode = QStringLiteral("P10");
    v.productCode = QStringLiteral("P0001");
    v.orderQty = 500;
    v.instructionDate = QStringLiteral("2026-12-09");
    // The work date is today, while the number below is drawn from the order's own date.
    v.workDate = kToday;
    v.workers = 1;
    v.workerCode = QStringLiteral("E2001");
    v.today = kToday;
    // Numbering uses the instruction date's digits, not today's. Three records already sit under
    // them, so the next number ends in 004, and the sub-number appends 001 to make the
    // 14-character key the continue row looks for.
    v.dayDigits = QStringLiteral("20261209");
    v.startTime = QStringLiteral("09:30");
    v.changeTime = QStringLiteral("093000");
    return v;
}

} // namespace

// Runs every row of statement_data on its own copy of one demo database that is built once per
// run. initTestCase builds the template, statement copies it and runs one row, and cleanupTestCase
// removes the files and the clock.
class TestSchemaStatements : public QObject {
    Q_OBJECT

private:
    // Owned by this object: created in initTestCase and deleted in cleanupTestCase, which takes
    // the template and the per-row copy with it.
    test::TestFolder *m_folder = nullptr;
    // Path of the demo database built once. Every row copies it, so no row sees another row's
    // writes.
    QString m_template;
    // The fixed instant the demo's keys are written for. It is installed as the global clock for
    // the whole run.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0))};

private Q_SLOTS:
    void initTestCase()
    {
        // The clock goes in before the demo database is created and stays for every row. Anything
        // that reads it sees the same instant as the demo's keys and as kToday.
        setClock(&m_clock);
        m_folder = new test::TestFolder;
        // The template lives inside the test folder, so it goes away with the folder.
        m_template = m_folder->file(QStringLiteral("template.db"));
        // Filled with a description only when creation fails.
        DbError err;
        // If the demo cannot be built, the test case stops here with the error text, and no row
        // runs without a template.
        QVERIFY2(createDemoDatabase(m_template, err), qPrintable(err.description));
    }

    void cleanupTestCase()
    {
        // Deleting the folder first removes the template and the last row's copy. The clock is
        // reset afterwards, so nothing keeps a pointer to a member clock that ends with this
        // object.
        delete m_folder;
        setClock(nullptr);
    }

    // Each row names statements from the terminal's own builders, or written-out T-SQL texts,
    // together with an optional check query and one expected outcome.
    void statement_data()
    {
        QTest::addColumn<QStringList>("statements"); // run in order; the last one's result is checked
        QTest::addColumn<QString>("check");    // a query run afterwards, or empty: the last statement's own result
        QTest::addColumn<QString>("expected"); // first value as text; "#n": n rows; "~n": n rows affected

        using namespace vel::screens::workorder;
        using namespace vel::dialogs;
        // Wraps a single statement as a one-entry list, so single-statement rows fit the list
        // column.
        const auto one = [](const QString &sql) { return QStringList{sql}; };

        // Start-up: the server-time query.
        QTest::newRow("start-up: server time")
            << one(vel::startup::serverTimeQuery()) << QString() << QStringLiteral("2026-12-12");

        // Work-order screen and job start.
        QTest::newRow("work orders: the list")
            << one(sqlWorkOrderList(kToday, QString())) << QString() << QStringLiteral("#9");
        // The filter text narrows the nine orders of the unfiltered list above to the two that
        // match it.
        QTest::newRow("work orders: the list narrowed")
            << one(sqlWorkOrderList(kToday, QStringLiteral("123"))) << QString() << QStringLiteral("#2");
        // The demo order has four steps. The job-end rows rely on steps 3 and 4 still being open.
        QTest::newRow("work orders: steps of an order") << one(sqlSteps(kOrder)) << QString() << QStringLiteral("#4");
        // The job-start lookup and the running-record lookup below both resolve step 2 to kRecord.
        QTest::newRow("job start: the step's record") << one(sqlExistingRecord(kStep)) << QString() << kRecord;
        QTest::newRow("work orders: the running step's record") << one(sqlRunningRecord(kStep)) << QString() << kRecord;
        // The step's status reads 2. This matches the step-already-running guard further down,
        // which touches no row.
        QTest::newRow("job start: the step's status") << one(sqlStepStatus(kStep)) << QString() << QStringLiteral("2");
        // Four records today: the start takes the fifth number.
        QTest::newRow("job start: record, step and order")
            << QStringList{sqlInsertRecord(start(kOrder + QStringLiteral("-03"))),
                           sqlStepInProgress(kOrder + QStringLiteral("-03")), sqlWorkOrderInProgress(kOrder)}
            << QStringLiteral(
                   "SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO261209-01-03' AND Op_Seq = Op_Seq_sub")
            << QStringLiteral("20261212005");
        // A step in progress already is not taken again.
        QTest::newRow("job start: step already running")
            << one(sqlStepInProgress(kStep)) << QString() << QStringLiteral("~0");

        // Continue question: a further record of the work order, numbered in
        // the order's date (three records on 2026-12-09), its sub-number 14
        // characters.
        QTest::newRow("continue: read the order")
            << one(sqlOrderRecordSource(kOrder)) << QString() << QString::fromLatin1(kO1);
        // Three records exist under the order's date, so the insert numbers the new one 004 and
        // its sub-number appends 001. The check requires both that number and a 14-character
        // sub-number; a wrong length or a wrong base date finds no row and fails with no row.
        QTest::newRow("continue: next number of the order's date")
            << QStringList{sqlInsertOrderRecord(orderRecord())}
            << QStringLiteral(
                   "SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Op_Seq = '20261209004' AND LEN(Op_Seq_sub) = 14")
            << QStringLiteral("20261209004001");
        // Marking the order as running changes exactly its one header row.
        QTest::newRow("continue: order running") << one(sqlOrderRunning(kOrder)) << QString() << QStringLiteral("~1");

        // Run screen.
        QTest::newRow("run screen: load the job")
            << one(run::sqlLoadJob(kRecord, kToday)) << QString() << QString::fromLatin1(kO1);
        // The check adds the pause flag, cast to an integer, to the stored pause time. With 1012
        // passed, the expected 1012 holds when the flag reads 0 and the time 1012; the same time
        // with the flag still at 1 would give 1013.
        QTest::newRow("run screen: close the pause")
            << one(run::sqlPauseResume(1012, QStringLiteral("20261211005")))
            << QStringLiteral("SELECT CAST(Pause_check AS INT) + Pause_time FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = "
                              "'20261211005'")
            << QStringLiteral("1012");
        // Setting the worker count to 3 on the running record changes one row.
        QTest::newRow("run screen: number of workers")
            << one(run::sqlWorkerCount(3, kRecord)) << QString() << QStringLiteral("~1");
        // The demo's step has two stints on its worker list.
        QTest::newRow("run screen: worker list") << one(run::sqlWorkerList(kStep)) << QString() << QStringLiteral("#2");
        // Two stints exist on the step, so the next index is 3. This is the index the add-a-worker
        // row then inserts.
        QTest::newRow("run screen: next stint") << one(run::sqlNextStintIdx(kStep)) << QString() << QStringLiteral("3");
        // Inserting stint 3 on this step makes 3 its highest index. Had the row landed on another
        // step, MAX for this step would still read 2.
        QTest::newRow("run screen: add a worker")
            << one(run::sqlStintInsert(3, kOrder, kStep, QStringLiteral("E2007"), kToday, QStringLiteral("09:31")))
            << QStringLiteral("SELECT MAX(Idx) FROM P_SANGSAN_USER WHERE Seq_sub = 'WO261209-01-02'")
            << QStringLiteral("3");
        // Stint 2 exists on two steps; only the one of this step ends.
        QTest::newRow("run screen: end one worker")
            << one(run::sqlStintEnd(2, kStep, kToday, QStringLiteral("09:40"), 100))
            << QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER WHERE ETime = '09:40'") << QStringLiteral("1");
        // A stint ended already is never written over.
        QTest::newRow("run screen: end a worker twice")
            << QStringList{run::sqlStintEnd(2, kStep, kToday, QStringLiteral("09:40"), 100),
                           run::sqlStintEnd(2, kStep, kToday, QStringLiteral("09:45"), 105)}
            << QString() << QStringLiteral("~0");

        // Job end.
        // Stint 1 ended after 40 minutes; stint 2 is still open.
        QTest::newRow("job end: open stints") << one(run::sqlOpenStints(kStep)) << QString() << QStringLiteral("2");
        // Stint 1 of the step has already ended in the demo, so closing it again matches no row.
        // An end time and total once written are kept.
        QTest::newRow("job end: a stint ended already")
            << one(run::sqlCloseStint(QStringLiteral("1"), kStep, kToday, QStringLiteral("09:40"), 100)) << QString()
            << QStringLiteral("~0");
        // Closing the open stint 2 writes the end time and a total of 100 minutes. The check finds
        // it by step and new end time and reads the total back as passed.
        QTest::newRow("job end: close a stint")
            << one(run::sqlCloseStint(QStringLiteral("2"), kStep, kToday, QStringLiteral("09:40"), 100))
            << QStringLiteral(
                   "SELECT TotalTime FROM P_SANGSAN_USER WHERE Seq_sub = 'WO261209-01-02' AND ETime = '09:40'")
            << QStringLiteral("100");
        // The order's state reads 2 while some of its steps are still open.
        QTest::newRow("job end: order state")
            << one(run::sqlOrderState(kOrder, kStep)) << QString() << QStringLiteral("2");
        // With the running record and the guard that lets the order stay open, the take changes
        // one row.
        QTest::newRow("job end: take the job")
            << one(run::sqlTakeJob(kOrder, kStep, kRecord, run::OrderCheck::StaysOpen)) << QString()
            << QStringLiteral("~1");
        // Steps 3 and 4 are not finished: a guard that expects the order to
        // finish touches no row.
        QTest::newRow("job end: take the job, order not finishing")
            << one(run::sqlTakeJob(kOrder, kStep, kRecord, run::OrderCheck::Finishes)) << QString()
            << QStringLiteral("~0");
        // A record number other than the step's running one makes the same take match nothing, so
        // a screen holding an old record number cannot take the job.
        QTest::newRow("job end: stale record")
            << one(run::sqlTakeJob(kOrder, kStep, QStringLiteral("20261212004"), run::OrderCheck::StaysOpen))
            << QString() << QStringLiteral("~0");
        // Ending the step with 80 good pieces, below the target of 500, stores 80 as the step's
        // quantity.
        QTest::newRow("job end: step ended below target")
            << one(run::sqlStepEnd(kStep, 80, QStringLiteral("1"), kToday))
            << QStringLiteral("SELECT qty FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'WO261209-01-02'")
            << QStringLiteral("80");
        {
            // Ending the record with status 1. The check requires the pause flag set, the minutes
            // written and a pause start built from today and the end time. That start is read back
            // as a date-time and printed by text() with milliseconds.
            run::RecordEndValues r;
            r.record = kRecord;
            r.wholeGood = 80;
            r.today = kToday;
            r.endTime = QStringLiteral("09:30");
            r.status = QStringLiteral("1");
            // The check looks for these 95 minutes in the MIN column, alongside Pause_check = 1.
            r.minutes = 95;
            r.workers = 2;
            r.employeeNo = QStringLiteral("E2001");
            r.changeTime = QStringLiteral("093000");
            QTest::newRow("job end: record paused")
                << one(run::sqlRecordEnd(r))
                << QStringLiteral("SELECT Pause_Stime FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212003' AND "
                                  "Pause_check = 1 AND MIN = 95")
                << QStringLiteral("2026-12-12 09:30:00.000");
        }
        {
            // One completion of 500 pieces of P0001 on the running record. The three rows below
            // run the same batch, each on a fresh copy, and check three different tables.
            const run::CompletionValues v = completion();
            // The nine builders run in the listed order on one copy, and every check reads the
            // state after the last of them.
            const QStringList batch = {
                run::sqlCompletionLot(v),  run::sqlCompletionHeader(v), run::sqlWipShiftUp(v),
                run::sqlWipAddition(v),    run::sqlWipShiftDown(v),     run::sqlWipRemoval(v),
                run::sqlProductReceipt(v), run::sqlProductShiftUp(v),   run::sqlProductAddition(v)};
            // Finished stock of P0001: 200 opening + 200 of today's completion + 500.
            QTest::newRow("completion: postings")
                << batch
                << QStringLiteral("SELECT TOP 1 JEGO_SU FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'P0001' ORDER BY "
                                  "REG_DATE DESC, idx DESC")
                << QStringLiteral("900");
            // The check reads the newest work-in-process ledger row by date and then index. After
            // the batch, P0001's balance there reads 0.
            QTest::newRow("completion: work in process back to its balance")
                << batch
                << QStringLiteral("SELECT TOP 1 JEGO_SU FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = 'P0001' ORDER BY "
                                  "REG_DATE DESC, idx DESC")
                << QStringLiteral("0");
            // The check joins status and end date with a bar so one value covers both: status 3
            // and today's date.
            QTest::newRow("completion: order header finished")
                << batch
                << QStringLiteral("SELECT end_yn + '|' + end_date FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO261209-01'")
                << QStringLiteral("3|2026-12-12");
            // P0002 has no work-in-process ledger rows, so the addition starts from nothing: 0 +
            // 240 gives the 240 read back.
            QTest::newRow("completion: a product without ledger rows")
                << one(run::sqlWipAddition(completion(QStringLiteral("P0002"), QStringLiteral("240"))))
                << QStringLiteral("SELECT JEGO_SU FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = 'P0002'")
                << QStringLiteral("240");
        }

        // Downtime dialog.
        QTest::newRow("downtime: reasons with minutes")
            << one(sqlDowntimeList(kStep, QStringLiteral("P0001"))) << QString() << QStringLiteral("#8");
        // Inserting 15 minutes for reason B01 and then summing the step's minutes gives 30. The
        // step already holds 15 minutes in the demo, and the insert adds a row beside it.
        QTest::newRow("downtime: insert")
            << one(sqlDowntimeInsert(downtimeRow(false, QStringLiteral("B01"), 15), downtimeContext()))
            << QStringLiteral("SELECT SUM(Min) FROM P_BIGADONG WHERE Op_seq_sub = 'WO261209-01-02'")
            << QStringLiteral("30");
        // After the update writes 25 minutes, the first Min the check returns for the step is 25.
        QTest::newRow("downtime: update")
            << one(sqlDowntimeUpdate(downtimeRow(true, QStringLiteral("B02"), 25), downtimeContext()))
            << QStringLiteral("SELECT Min FROM P_BIGADONG WHERE Op_seq_sub = 'WO261209-01-02'") << QStringLiteral("25");
        // Deleting the recorded B02 row of the step removes exactly one row.
        QTest::newRow("downtime: delete")
            << one(sqlDowntimeDelete(downtimeRow(true, QStringLiteral("B02"), 0))) << QString() << QStringLiteral("~1");

        // Worker pickers.
        QTest::newRow("pickers: filtered employees")
            << one(sqlEmployeeSearch(QStringLiteral("민"), QStringLiteral("200"))) << QString() << QStringLiteral("#2");
        // Ten employees of the production department come back from the demo.
        QTest::newRow("pickers: production department")
            << one(sqlProductionEmployees()) << QString() << QStringLiteral("#10");
        // The worker column to set is passed by name, here the second worker's. Setting it to
        // E2004 on the running record changes one row.
        QTest::newRow("pickers: second worker")
            << one(sqlRecordWorker(QStringLiteral("employee_No2"), QStringLiteral("E2004"), kRecord)) << QString()
            << QStringLiteral("~1");

        // ---- T-SQL forms the terminal does not send ----------------------------
        // The screens still to come, and forms the terminal no longer sends,
        // written out as statement texts.

        // The lowest step status of an order (the job end reads the order's
        // state instead).
        QTest::newRow("not sent: lowest step status, finished order") << QStringList{L(
            {"SELECT", "    MIN(end_yn)", "FROM B_JAKUPJISI_MASTER_SUB", "WHERE seq = 'WO261208-06'", "GROUP BY Seq "})}
                                                                      << QString() << QStringLiteral("3");
        // The open order's lowest step status is 1, so some step has not started although step 2
        // runs. The row above gives 3 for an order whose steps have all finished.
        QTest::newRow("not sent: lowest step status, open order") << QStringList{L(
            {"SELECT", "    MIN(end_yn)", "FROM B_JAKUPJISI_MASTER_SUB", "WHERE seq = 'WO261209-01'", "GROUP BY Seq "})}
                                                                  << QString() << QStringLiteral("1");
        // A separate number query over the order's date (the inserts compute
        // the number themselves).
        QTest::newRow("not sent: next number of the order's date")
            << QStringList{L({"SELECT ",
                              "    CASE WHEN MAX(OP_SEQ) IS NULL THEN '20261209'+'001' ELSE  LEFT(max(OP_SEQ),8) + "
                              "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END",
                              "From", "    P_SANGSAN_MASTER", "WHERE", "    OP_SEQ like '20261209%'"})}
            << QString() << QStringLiteral("20261209004");

        // Log-in (lines end in CR LF).
        QTest::newRow("not sent: log-in, member check")
            << QStringList{QStringLiteral("SELECT EMP.idx, emp.emp_power,emp.employee_name \r\nFROM B_EMPLOYEE "
                                          "EMP\r\nWHERE employee_no = \r\n'e2001'\r\nAND pwd = \r\n'1234'\r\n")}
            << QString() << QStringLiteral("3");

        // General-edition work-order screen.
        QTest::newRow("not sent: general work orders, process buttons") << QStringList{L(
            {"SELECT", "    B_ET.process_code as process_code,", "    B_PRO.process_name as process_name", "FROM(",
             "SELECT distinct", "    equipment_code as equipment_code,", "    process_code As process_code",
             "From B_EQUIPMENT_TIME", ") B_ET", "JOIN B_EQUIPMENT B_E ON B_E.equipment_code = B_ET.equipment_code",
             "JOIN B_PROCESS B_PRO ON B_PRO.process_code = B_ET.process_code",
             "GROUP BY B_ET.process_code, B_PRO.process_name"})} << QString()
                                                                        << QStringLiteral("#5");
        // Machines of process P10, taken from the distinct machine and process pairs. Three come
        // back.
        QTest::newRow("not sent: general work orders, machines of a process") << QStringList{
            L({"SELECT", "    B_ET.equipment_code as 설비코드,", "    B_E.equipment_name as 설비명", "FROM(",
               "SELECT distinct", "    equipment_code as equipment_code,", "    process_code As process_code",
               "From B_EQUIPMENT_TIME", ") B_ET", "JOIN B_EQUIPMENT B_E ON B_E.equipment_code = B_ET.equipment_code",
               "JOIN B_PROCESS B_PRO ON B_PRO.process_code = B_ET.process_code", "WHERE 1=1",
               "and B_PRO.process_code = 'P10'"})} << QString() << QStringLiteral("#3");
        // Lists the steps of process P10 that are unfinished or finished today and have a nonzero
        // ordered quantity. The CASE labels only status codes 1 to 3 and leaves other codes NULL.
        // Five steps match in the demo.
        QTest::newRow("not sent: general work orders, step list of a process")
            << QStringList{L({"select",
                              "    B_JAK.Seq_Sub as [작업지시번호],",
                              "    B_JAK.Jakup_Sun as [지시순번],",
                              "    B_PR.process_code As [공정코드],",
                              "    B_PR.process_name As [공정명],",
                              "    B_JAK.equipment_code as [설비코드],",
                              "    B_E.equipment_name As [설비명],",
                              "    '' As [기종코드],",
                              "    B_JM.Model_Code As [기종명],",
                              "    B_JAK.PRODUCT_CODE as [품번코드],",
                              "    B_JAK.PRODUCT_CODE as [도번],",
                              "    B_JM.PRODUCT_NAME as [품명],",
                              "    B_JAK.Jisi_Date as [지시일자],",
                              "    B_JAK.EMPLOYEE_Su as [작업인원],",
                              "    B_JAK.EMPLOYEE_No AS [작업자코드], ",
                              "    ISNULL(B_EM.employee_name,'' ) as [작업자],",
                              "    B_JAK.ORDER_QTY as [지시수량],",
                              "    B_JM.unit_code as [단위],",
                              "    ISNULL(B_JAK.Qty,0) as [양품수량],",
                              "    ISNULL(B_JAK.Wan_Yn, '') As [완제품유무],",
                              "    case when B_JAK.END_YN = '3' then '완료' ",
                              "        when B_JAK.END_YN = '2' then '진행중'",
                              "        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],",
                              "    B_JAK.Seq as [전체작업지시번호],",
                              "    B_JM.Last_No as [Last_No]",
                              "from B_JAKUPJISI_MASTER_SUB B_JAK",
                              "JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq",
                              "left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO",
                              "left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code",
                              "Join B_EQUIPMENT B_E On B_E.equipment_code = B_JAK.equipment_code",
                              "WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '2026-12-12'))",
                              "and b_jak.order_qty <> '0'",
                              "AND B_PR.process_code = 'P10'",
                              " ORDER BY [작업지시번호],[지시순번]"})}
            << QString() << QStringLiteral("#5");
        // Asks for an in-progress step on machine PNT-01. A row whose status reads 2 means the
        // machine is busy.
        QTest::newRow("not sent: general work orders, machine busy") << QStringList{L(
            {"Select end_yn", "From B_JAKUPJISI_MASTER_SUB", "Where equipment_code = 'PNT-01'", "AND end_yn = '2'"})}
                                                                     << QString() << QStringLiteral("2");
        // The step order is a number: '10' is after step 2, not before it.
        QTest::newRow("not sent: general work orders, earlier step open")
            << QStringList{L({"Select Jakup_Sun", "From B_JAKUPJISI_MASTER_SUB", "Where seq = 'WO261209-01'",
                              "AND Jakup_Sun < '10'", "AND end_yn <> '3'"})}
            << QString() << QStringLiteral("2");
        // The new record's sub-number is its record number with 001 appended. The check finds it
        // by that record number and measures 14 characters. The quantities and counts go in as
        // quoted text literals.
        QTest::newRow("not sent: general work orders, insert of a started step")
            << QStringList{L({"Insert Into  P_SANGSAN_MASTER",
                              "(",
                              "    Prod_no,",
                              "    Seq,",
                              "    Op_Seq,",
                              "    Op_Seq_sub,",
                              "    Process_Code,",
                              "    Equipment_Code,",
                              "    Product_Code,",
                              "    JisiQty,",
                              "    Qty,",
                              "    Bad_Qty,",
                              "    Sdate,",
                              "    Edate,",
                              "    Stime,",
                              "    Etime,",
                              "    Min,",
                              "    JISI_DATE,",
                              "    jakup_Date,",
                              "    employee_Su,",
                              "    employee_No,",
                              "    Last_date,",
                              "    Last_time,",
                              "    User_id )",
                              " Values ",
                              "    ('WO261210-02',",
                              "    'WO261210-02-01',",
                              "    '20261212005',",
                              "    '20261212005001',",
                              "    'P10',",
                              "    'INJ-02',",
                              "    'P0002',",
                              "    '1200',",
                              "    '0',",
                              "    '0',",
                              "    '2026-12-12',",
                              "    '',",
                              "    '09:30',",
                              "    '',",
                              "    '0',",
                              "    '2026-12-10',",
                              "    '2026-12-12',",
                              "    '2',",
                              "    'E2003',",
                              "    '2026-12-12',",
                              "    '093000',",
                              "    '')"})}
            << QStringLiteral("SELECT LEN(Op_Seq_sub) FROM P_SANGSAN_MASTER WHERE Op_Seq = '20261212005'")
            << QStringLiteral("14");

        // 22-inch screen and job registration (single-table model).
        QTest::newRow("not sent: machine screen, list of the terminal's machines")
            << QStringList{L({"select",
                              "    B_JAK.PROD_NO as [작업지시번호],",
                              "    B_JAK.SEQ as [지시순번],",
                              "    case when B_JAK.juya_gubun is not null and B_JAK.juya_gubun='1' then '주간' ",
                              "        when B_JAK.juya_gubun is not null and B_JAK.juya_gubun='0' then '야간' ",
                              "        when B_JAK.juya_gubun is  null then '주간' end  as [구분],",
                              "    B_PR.process_code As [공정코드],",
                              "    B_PR.process_name As [공정명],",
                              "    B_JAK.equipment_code as [설비코드],",
                              "    B_E.equipment_name As [설비명],",
                              "    B_C.car_code As [기종코드],",
                              "    B_C.car_name As [기종명],",
                              "    B_JAK.PRODUCT_CODE as [품번코드],",
                              "    B_PM.PUMBUN as [품번],",
                              "    B_PM.PRODUCT_NAME as [품명],",
                              "    B_JAK.Jisi_Date as [지시일자],",
                              "    B_JAK.Nabgi_Date as [완료예정일],",
                              "    B_JAK.EMPLOYEE_Su as [작업인원],",
                              "    B_JAK.EMPLOYEE_No AS [작업자코드], ",
                              "    ISNULL(B_EM.employee_name,'' ) as [작업자],",
                              "    B_JAK.ORDER_QTY as [지시수량],",
                              "    B_PM.unit_code as [단위],",
                              "    ISNULL(B_JAK.Qty,0) as [양품수량],",
                              "    ISNULL(B_JAK.Bad_Qty, 0) As [불량수량],",
                              "    case when B_JAK.END_YN = '3' then '완료' ",
                              "        when B_JAK.END_YN = '2' then '진행중'",
                              "        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부],",
                              "    B_JAK.end_date as [완료일자]",
                              "from B_JAKUPJISI_MASTER B_JAK",
                              "JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code",
                              "LEFT Join B_CAR B_C On B_PM.car_code = B_C.car_code",
                              "left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO",
                              "left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code",
                              "Join B_EQUIPMENT B_E On B_E.equipment_code = B_JAK.equipment_code",
                              "WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' AND B_JAK.end_date < '2026-12-14'))",
                              "and  B_E.ipaddress = '192.168.10.21'",
                              "and b_jak.order_qty <> '0'",
                              " ORDER BY [작업지시번호],[지시순번]"})}
            << QString() << QStringLiteral("#5"); // three orders on INJ-01, two running on PNT-01
        // Cancelling deletes the header whose PROD_NO and SEQ both hold the same key. Exactly one
        // demo row has it.
        QTest::newRow("not sent: machine screen, job cancel") << QStringList{L(
            {" DELETE  FROM B_JAKUPJISI_MASTER", "  WHERE PROD_NO = 'WO261212-10'", "    AND     SEQ = 'WO261212-10'"})}
                                                              << QString() << QStringLiteral("~1");
        // With no job numbered under today's digits, MAX returns NULL and every concatenation with
        // it stays NULL, so the CASE takes its first branch and gives the 001 number. After one
        // registration, the ELSE would take the last three digits 001, add 1 and pad back to 002.
        QTest::newRow("not sent: job registration, first job number of the day")
            << QStringList{L({" select  CASE wHEN left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 "
                              "as varchar(10)),3)",
                              "   IS NULL THEN '20261212001' ELSE left(MAX(prod_no),8) + Right('000' + "
                              "Cast(right(Max(prod_no),3) + 1 as varchar(10)),3) END",
                              " From B_JAKUPJISI_MASTER", " Where PROD_NO like '20261212%'"})}
            << QString() << QStringLiteral("20261212001");
        // The SEQ value '20261212001'+'1' joins two strings, giving the 12-character 202612120011
        // the check reads. Had the plus added numbers, the check would read 20261212002.
        QTest::newRow("not sent: job registration, register a job")
            << QStringList{L({"Insert into B_JAKUPJISI_MASTER",
                              " ( ",
                              "   prod_no,",
                              "   seq,",
                              "   process_code,",
                              "   jisi_date,",
                              "   equipment_code,",
                              "   cproduct_code,",
                              "   product_code,",
                              "   pumbun,",
                              "   palette_code,",
                              "   Plan_Qty,",
                              "   order_qty,",
                              "   end_yn,",
                              "   employee_Su,",
                              "   employee,",
                              "   employee_No,",
                              "   Bom_Code,",
                              "   Juya_Gubun,",
                              "   jisi_time,",
                              "   sunbun,",
                              "   last_date,",
                              "   last_time,",
                              "   user_id)",
                              "Values",
                              "(",
                              "    '20261212001',",
                              "    '20261212001'+'1',",
                              "    'P10',",
                              "    '2026-12-12',",
                              "    'INJ-01',",
                              "    'P0001',",
                              "    'P0001',",
                              "    '86513-HV000',",
                              "    '',",
                              "    '0',",
                              "    '1',",
                              "    '1',",
                              "    '1',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '1',",
                              "    '',",
                              "    '001',",
                              "    '2026-12-12',",
                              "    '093000',",
                              "    ''",
                              ")"})}
            << QStringLiteral("SELECT SEQ FROM B_JAKUPJISI_MASTER WHERE PROD_NO = '20261212001'")
            << QStringLiteral("202612120011");
        // Products set up for P10 on machine INJ-01, joined to their car codes. Two come back.
        QTest::newRow("not sent: job registration, products of a machine")
            << QStringList{L({"SELECT", "    B_CAR.car_code as car_code,", "    B_CAR.car_name as car_name,",
                              "    B_PM.product_code as product_code,", "    B_PM.pumbun as pumbun,",
                              "    B_PM.product_name as product_name", "    FROM B_EQUIPMENT_TIME B_ET",
                              "    JOIN B_PRODUCT_MASTER B_PM on B_PM.product_code = B_ET.product_code",
                              "    JOIN B_CAR B_CAR on B_PM.car_code = B_CAR.car_code",
                              "    WHERE B_ET.process_code = 'P10'", "    AND B_ET.equipment_code = 'INJ-01'"})}
            << QString() << QStringLiteral("#2");

        // General-edition run screen, lots, job end, defects.
        QTest::newRow("not sent: general run screen, machines with a running step") << QStringList{
            L({"select distinct B_JAK.equipment_code as equipment_code, B_eq.equipment_name as equipment_name",
               "from B_JAKUPJISI_MASTER_SUB B_JAK",
               "JOiN B_EQUIPMENT B_eq ON b_eq.equipment_code = B_JAK.equipment_code ", "where 1=1",
               " and ((B_JAK.jisi_date <> '2026-12-12' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '2026-12-12' AND "
               "B_JAK.end_yn = '2')",
               "Order by b_eq.equipment_name"})} << QString() << QStringLiteral("#3");
        // Both branches join P0001's BOM to its components. The first fills the lot columns with
        // zero placeholders; the second left-joins a global temporary lot table for the running
        // record. Three component rows are expected.
        QTest::newRow("not sent: general run screen, components without chosen lots") << QStringList{L(
            {"IF OBJECT_ID(N'TEMPDB..##TEMP_REAL_LOT', N'U') IS NULL",
             "BEGIN",
             "SELECT distinct B_PM.product_code",
             "        ,B_C.car_name",
             "        ,B_PM.type",
             "        ,B_PM.pumbun",
             "        ,B_PM.eono",
             "        ,B_PM.product_name",
             "        ,B_BOM2.usage",
             "        ,'0' AS [LOT NO]",
             "        ,'0' AS [LOT 재고]",
             "        ,'0' AS [투입수량]",
             "        ,B_PM.unit_code AS [단위]",
             "FROM B_BOM B_BOM",
             "JOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code",
             "JOIN B_PRODUCT_MASTER B_PM On B_BOM2.product_code = B_PM.product_code",
             "JOIN B_CAR B_C On B_PM.car_code = B_C.car_code",
             "WHERE B_BOM.product_code = 'P0001'",
             "END",
             "ELSE",
             "BEGIN",
             "SELECT distinct B_PM.product_code",
             "        ,B_C.car_name",
             "        ,B_PM.type",
             "        ,B_PM.pumbun",
             "        ,B_PM.eono",
             "        ,B_PM.product_name",
             "        ,B_BOM2.usage",
             "        ,TRT.lot_no AS [LOT NO]",
             "        ,ISNULL(TRT.lot_su,'0')  AS [LOT 재고]",
             "        ,'' AS [투입수량]",
             "        ,B_PM.unit_code AS [단위]",
             "FROM B_BOM B_BOM",
             "JOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code",
             "JOIN B_PRODUCT_MASTER B_PM On B_BOM2.product_code = B_PM.product_code",
             "JOIN B_CAR B_C On B_PM.car_code = B_C.car_code",
             "LEFT JOIN ##TEMP_REAL_LOT TRT On B_PM.product_code = TRT.product_code AND TRT.op_seq_sub = '20261212003'",
             "WHERE B_BOM.product_code = 'P0001'",
             "END"})} << QString() << QStringLiteral("#3");
        // Sums good and bad quantities over all records of the order. Only the first column, the
        // good total of 500, is compared.
        QTest::newRow("not sent: general run screen, running totals")
            << QStringList{L({"SELECT sum(isnull(qty,0)) as qty, sum(isnull(bad_qty,0)) as bad_qty",
                              "FROM P_sangsan_master P_SM", "WHERE seq = 'WO261209-01'"})}
            << QString() << QStringLiteral("500");
        // Reads the process name of machine PNT-01 through its machine and process rows. The
        // expected text is the name stored in the demo.
        QTest::newRow("not sent: general run screen, title") << QStringList{L(
            {"SELECT B_PR.process_name", "FROM B_EQUIPMENT_time B_EQ",
             "JOIN B_PROCESS B_PR ON B_PR.process_code = B_EQ.process_code", "WHERE B_EQ.equipment_code = 'PNT-01'"})}
                                                             << QString() << QStringLiteral("도장");
        // Advance stock is taken first.
        QTest::newRow("not sent: lots, first lot") << QStringList{L(
            {"SELECT  TOP 1 AA.lot_no,", "        AA.재고", "FROM (",
             "            SELECT  ISNULL(S_PS.lot_no,0) as lot_no ,",
             "                    IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) as [재고],",
             "                    MIN(S_PS.reg_date) As reg_date,", "                    MIN(S_PS.idx) As idx,",
             "                    CASE WHEN S_PS.lot_no LIKE '%선진행재고%' THEN '1'",
             "                    ELSE '2' END AS gubun", "            From S_PRODUCT_STORE S_PS",
             "            WHERE S_PS.product_code = 'M0001'", "            AND S_PS.reg_date <= '2026-12-12'",
             "            GROUP BY S_PS.lot_no",
             "            Having IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) > 0", ") AA",
             "ORDER BY AA.gubun,AA.lot_no"})} << QString()
                                                   << QStringLiteral("선진행재고-261127");
        // The same lot listing as above without TOP 1. Four lots hold positive stock; lots whose
        // name contains the marker sort first through gubun 1, then the rest sort by lot number.
        QTest::newRow("not sent: lots, lots in order") << QStringList{L(
            {"            SELECT  S_PS.lot_no,",
             "                    IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) as [재고],",
             "                    MIN(S_PS.reg_date) As reg_date,", "                    MIN(S_PS.idx) As idx,",
             "                    CASE WHEN S_PS.lot_no LIKE '%선진행재고%' THEN '1'",
             "                    ELSE '2' END AS gubun", "            From S_PRODUCT_STORE S_PS",
             "            WHERE S_PS.product_code = 'M0001'", "            AND S_PS.reg_date <= '2026-12-12'",
             "            GROUP BY S_PS.lot_no",
             "            Having IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) > 0",
             "            ORDER BY gubun, S_PS.lot_no"})}
                                                       << QString() << QStringLiteral("#4");
        // A single insert of one lot-history row; its empty text field is stored as given.
        QTest::newRow("not sent: lots, lot history") << QStringList{L({"INSERT INTO S_LOT_HISTORY",
                                                                       "(ipgo_no_sub",
                                                                       ",ipgo_product_code",
                                                                       ",culgo_no_sub",
                                                                       ",culgo_product_code",
                                                                       ",lot_no",
                                                                       ",culgo_lot_no",
                                                                       ",process_code",
                                                                       ",equipment_code",
                                                                       ",reg_date)",
                                                                       "Values",
                                                                       "('20261212003'",
                                                                       ",'P0001'",
                                                                       ",''",
                                                                       ",'M0001'",
                                                                       ",'61209-/P20'",
                                                                       ",'M0001-261122-01'",
                                                                       ",'P20'",
                                                                       ",'PNT-01'",
                                                                       ",'2026-12-12')"})}
                                                     << QString() << QStringLiteral("~1");
        // Lists the defect kinds of process P10 with any quantities already saved for record 004.
        // The WHERE on the second left join's table keeps only kinds assigned to P10. Six kinds
        // are expected.
        QTest::newRow("not sent: defects, defect kinds of a process") << QStringList{L(
            {"   Select", "    PBAD.idx as [IDX],", "    '20261212004' as [생산실적순번],", "    'P10' As [공정코드],",
             "    'P0003' As [제품코드],", "    BPRO.ProcessBad_code as [공정불량코드],",
             "    BPRO.PROCESSBAD_NAME As [공정불량명],", "    ISNULL(Bad_Qty,0) As[불량수량],",
             "    isnull(PBAD.bigo,'') as [비고]", "  From B_PROCESSBAD BPRO",
             "  LEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code AND PBAD.op_seq_sub= "
             "'20261212004'",
             "LEFT JOIN", "    B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code",
             "where B_PR1.process_code = 'P10'", "ORDER BY BPRO.processbad_name"})}
                                                                      << QString() << QStringLiteral("#6");
        // Four statements in order: insert defect D01 with 4, raise it to 6 with a note, delete
        // D02, then set the record's defect total to 6. The check reads the record's Bad_Qty, so
        // the last UPDATE decides the value, and its UPDATE ... FROM form with an alias must
        // resolve to P_SANGSAN_MASTER.
        QTest::newRow("not sent: defects, save and total")
            << QStringList{L({"INSERT INTO P_BADQTY",
                              "(",
                              "    Prod_No,",
                              "    Seq,",
                              "    Op_seq,",
                              "    Op_seq_sub,",
                              "    ProcessBad_code,",
                              "    Bad_Qty,",
                              "    Process_Code,",
                              "    EquipMent_Code,",
                              "    Bigo,",
                              "    Product_code,",
                              "    Employee_no,",
                              "    Last_Date,",
                              "    Last_Time,",
                              "    User_Id",
                              ")",
                              "Values",
                              "(",
                              "    '',",
                              "    '',",
                              "    '20261212004',",
                              "    '20261212004',",
                              "    'D01',",
                              "     4,",
                              "    'P10',",
                              "    'INJ-03',",
                              "    '',",
                              "    'P0003',",
                              "    '',",
                              "    '2026-12-12',",
                              "    '093000',",
                              "    '')"}),
                           L({"    UPDATE  P_BADQTY", "    SET", "        BAD_QTY = 6,", "        BIGO = '가스',",
                              "        Employee_no = '',", "        User_id = '',", "        last_date = '2026-12-12',",
                              "        last_time = '093000'", "    WHERE op_seq_sub = '20261212004'",
                              "    and processbad_code = 'D01'"}),
                           L({"    DELETE  P_BADQTY", "    WHERE op_seq_sub = '20261212004'",
                              "    and processbad_code = 'D02'"}),
                           L({"UPDATE P_SM", "SET", "    Bad_Qty = 6", "FROM P_SANGSAN_MASTER P_SM", "WHERE",
                              "    P_SM.Op_seq_sub='20261212004'"})}
            << QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212004'")
            << QStringLiteral("6");
        // Lists lots of component M0001 with positive stock, sorted by a lot's first two
        // characters and by whether its third is a digit. The inline -- note ends at the line feed
        // L puts after it, so the rest of the statement still runs. Four lots are expected.
        QTest::newRow("not sent: component lots, lots of a component")
            << QStringList{L({"SELECT",
                              "     A.lot_no      AS [LOT NO],",
                              "     Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0) As [재고],",
                              "     B_MA.product_code as [제품코드],",
                              "     LEFT(A.lot_no,2) as [LOT구분1],",
                              "     ISNUMERIC(SUBSTRING(A.lot_no, 3, 1)) As [LOT구분2]",
                              "FROM B_PRODUCT_MASTER B_MA",
                              "JOIN B_CAR B_CAR ON B_CAR.car_code = B_MA.car_code",
                              "left join   (Select S_PS.product_code As product_code,    --(입출고량",
                              "           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,",
                              "            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su,",
                              "            lot_no                        As lot_no,",
                              "            MAX(reg_date)  As reg_date",
                              "        From S_PRODUCT_STORE S_PS",
                              "        Where reg_date <= '2026-12-12'",
                              "        Group By S_PS.product_code, lot_no) A on A.product_code = B_MA.product_code",
                              "left join M_MATERIAL_IPHA m_mi on m_mi.product_code = B_MA.product_code and m_mi.lot_no "
                              "= a.lot_no        ",
                              "Where 1 = 1 And use_yn = 1",
                              "AND B_MA.product_code = 'M0001'",
                              "AND A.reg_date <= '2026-12-12' AND A.lot_no IS NOT NULL",
                              "AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0",
                              "",
                              "Order By [LOT구분1],[LOT구분2]"})}
            << QString() << QStringLiteral("#4");
        // Picks the lot with the earliest first date and lowest first index among those with
        // stock. MIN(idx) is compared with the text '1000', and it must compare as a number,
        // because as text '999' would sort after '1000'.
        QTest::newRow("not sent: component lots, older lot first") << QStringList{L(
            {"SELECT  TOP 1 lot_no As lot_no", "From S_PRODUCT_STORE S_PS",
             "Where reg_date <= '2026-12-12' and product_code = 'M0001'", "Group By S_PS.product_code, lot_no",
             "Having (cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2)) - cast(Sum(IsNull(S_PS.culgo_su, 0)) as "
             "Numeric(10,2)) = 0 And lot_no Is Null) Or (cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2)) - "
             "cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) > 0)",
             "AND MIN(reg_date) <= '2026-12-10' and MIN(idx) < '1000'", "ORDER BY MIN(reg_date), MIN(idx)"})}
                                                                   << QString() << QStringLiteral("M0001-261122-01");
        // Reads the received quantity of one component lot; 500 pieces were received. The -- note
        // after the B_ABC join ends at its line feed, so the join condition stays on abc alone.
        QTest::newRow("not sent: component lots, barcode") << QStringList{
            L({"        Select", "    Isnull(a.ipgo_su,0)  as [입고수량],", "    B_PM.product_code As [자재코드],",
               "    a.lot_no                As lot_no,", "    Isnull(a.culgo_su,0) as [출고수량]",
               "From B_PRODUCT_MASTER B_PM", "Join B_CAR B_C On B_PM.car_code = B_C.car_code",
               "Join B_ABC B_ABC On B_ABC.abc = B_PM.abc  --And B_ABC.abc_gubun = '자재'",
               "left join   (Select S_PS.product_code As product_code,    --(입출고량",
               "            Sum(isnull(S_PS.ipgo_su,0))   As ipgo_su,",
               "            Sum(isnull(S_PS.culgo_su, 0)) As culgo_su,",
               "            lot_no                        As lot_no", "        From S_PRODUCT_STORE S_PS",
               "        Where reg_date <= '2026-12-12'",
               "        Group By S_PS.product_code, lot_no) A on A.product_code = B_PM.product_code",
               "where A.product_code = 'M0001'", "  and A.lot_no = 'M0001-261122-01'",
               "  and ((Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)  = 0 and  a.lot_no is  null ) or  "
               "Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)  <> 0 )",
               "order by a.lot_no"})} << QString() << QStringLiteral("500");

        // Quality records.
        QTest::newRow("quality: inspection sheet") << one(vel::quality::sqlInspectionList(
            QStringLiteral("P0001"), QStringLiteral("WO261209-01"), 1, QDate(2026, 12, 12)))
                                                   << QString() << QStringLiteral("#4");
        // ISNULL turns a missing path into an empty string, and the expected empty text equals it;
        // a NULL would print as NULL and fail. With no standard row at all, the row fails with no
        // row.
        QTest::newRow("not sent: quality, picture path")
            << QStringList{L({"Select", "    ISNULL(path,'')", "From", "    Q_CHOJUNGJONGTEST_STD", "Where",
                              "    process_test_num = 'QS-P0001'"})}
            << QString() << QString();
        // One inspection header exists for P0001 with the value 1 and the demo order.
        QTest::newRow("quality: headers of the order")
            << one(vel::quality::sqlHeaderCount(QStringLiteral("P0001"), 1, QStringLiteral("WO261209-01"))) << QString()
            << QStringLiteral("1");
        // The next inspection number for the given day ends in 002, so one inspection is already
        // numbered under that day.
        QTest::newRow("quality: next inspection number")
            << one(vel::quality::sqlNewInspectionNumber(QDate(2026, 12, 11))) << QString()
            << QStringLiteral("20261211002");
        // The header gets 5 bad pieces and one line gets NG. The check adds the header's bad count
        // to the number of NG lines, 5 + 1 = 6: numeric addition, although '5' was written as
        // text.
        QTest::newRow("not sent: quality, update header and line")
            << QStringList{L({"UPDATE Q_CHOJUNGJONGTEST_RESULT", "SET ", "       process_test_check = '1',",
                              "       process_test_result = '0',", "       process_test_select = '0',",
                              "       process_test_su = '5',", "       process_tester_id = 'E3002',",
                              "       lot_no = '',", "       bigo = '',", "       process_pass_su = '0',",
                              "       process_bad_su = '5',", "       last_date = '2026-12-12',",
                              "       last_time = '093000',", "       user_id = ''", "WHERE  product_code = 'P0001'",
                              "AND process_juya = '1'", "AND process_test_num = 'QS-P0001'",
                              "AND seq = 'WO261209-01'"}),
                           L({"UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB",
                              "SET ",
                              "       x1 = 'NG',",
                              "       x2 = '412.0',",
                              "       x3 = '412.1',",
                              "       x4 = '',",
                              "       x5 = '',",
                              "       x6 = '',",
                              "       x7 = '',",
                              "       x8 = '',",
                              "       x9 = '',",
                              "       process_check = '',",
                              "       process_test_result_sub = '불합격',",
                              "       contents_sub = '',",
                              "       last_date = '2026-12-12',",
                              "       last_time = '093000',",
                              "       time = '',",
                              "       user_id = ''",
                              "WHERE  product_code = 'P0001'",
                              "and process_juya = '1'",
                              "AND process_test_num_sub = 'QS-P0001-01'",
                              "AND seq = 'WO261209-01'"})}
            << QStringLiteral("SELECT process_bad_su + COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT h JOIN "
                              "Q_CHOJUNGJONGTEST_RESULT_SUB s "
                              "ON s.process_num = h.process_num WHERE s.x1 = 'NG' GROUP BY process_bad_su")
            << QStringLiteral("6");
        // Inserts a header and its first line for P0003 on another order. The check counts exactly
        // one header for that product, the value 1 and that order.
        QTest::newRow("not sent: quality, insert header and line")
            << QStringList{L({"Insert into Q_CHOJUNGJONGTEST_RESULT",
                              "    (prod_no,",
                              "    seq,",
                              "    product_code,",
                              "    process_test_num,",
                              "    process_test_check,",
                              "    process_test_result,",
                              "    process_test_select,",
                              "    process_test_su,",
                              "    process_tester_id,",
                              "    lot_no,",
                              "    process_test_date,",
                              "    process_pass_su,",
                              "    process_bad_su,",
                              "    process_num,",
                              "    process_juya,",
                              "    bigo,",
                              "    last_date,",
                              "    last_time,",
                              "    user_id)",
                              "Values",
                              "    ('',",
                              "    'WO261211-03',",
                              "    'P0003',",
                              "    'QS-P0003',",
                              "    '0',",
                              "    '1',",
                              "    '0',",
                              "    '3',",
                              "    'E3001',",
                              "    '',",
                              "    '2026-12-12',",
                              "    '3',",
                              "    '0',",
                              "    '20261212001',",
                              "    1,",
                              "    '',",
                              "    '2026-12-12',",
                              "    '093000',",
                              "    '')"}),
                           L({"Insert into Q_CHOJUNGJONGTEST_RESULT_SUB",
                              "    (seq,",
                              "    process_test_num,",
                              "    process_test_num_sub,",
                              "    process_test_date,",
                              "    product_code,",
                              "    process_num,",
                              "    x1,",
                              "    x2,",
                              "    x3,",
                              "    x4,",
                              "    x5,",
                              "    x6,",
                              "    x7,",
                              "    x8,",
                              "    x9,",
                              "    process_check,",
                              "    process_test_result_sub,",
                              "    process_juya,",
                              "    contents_sub,",
                              "    last_date,",
                              "    last_time,",
                              "    user_id)",
                              "Values",
                              "    ('WO261211-03',",
                              "    'QS-P0003',",
                              "    'QS-P0003-01',",
                              "    '2026-12-12',",
                              "    'P0003',",
                              "    '20261212001',",
                              "    'OK',",
                              "    'OK',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '',",
                              "    '합격',",
                              "    1,",
                              "    '',",
                              "    '2026-12-12',",
                              "    '093000',",
                              "    '')"})}
            << QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT WHERE product_code = 'P0003' AND "
                              "process_juya = '1' AND seq = 'WO261211-03'")
            << QStringLiteral("1");
        // Deletes the header and the lines of one standard. A total of 0 left in the line table
        // shows that every demo line belonged to it. The two deletes compare process_juya once
        // with '1' and once with 1, and both forms must match.
        QTest::newRow("not sent: quality, delete")
            << QStringList{L({"DELETE Q_CHOJUNGJONGTEST_RESULT", "WHERE process_test_num = 'QS-P0001'",
                              "AND product_code = 'P0001'", "AND process_juya =  '1'", "AND seq = 'WO261209-01'"}),
                           L({"DELETE Q_CHOJUNGJONGTEST_RESULT_sub", "WHERE process_test_num = 'QS-P0001'",
                              "AND product_code = 'P0001'", "AND process_juya = 1", "AND seq = 'WO261209-01'"})}
            << QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB") << QStringLiteral("0");
        // Reads stored mould conditions, using the order key as op_seq_sub. The first column,
        // cylinder1, holds 230.
        QTest::newRow("not sent: mould conditions, stored conditions") << QStringList{L(
            {"SELECT  cylinder1", "        ,sacul1", "        ,speed1", "        ,mm1", "        ,time_s_ju",
             "        ,shot_ju1", "        ,gadong_ya3", "From Q_MOLDTEST_RESULT", "WHERE op_seq_sub = 'WO261209-01'"})}
                                                                       << QString() << QStringLiteral("230");
        // Commas lead the later SET lines. The check needs the new date and 7.5 together, so a
        // decimal written to time_s_ju must compare equal to the literal 7.5.
        QTest::newRow("not sent: mould conditions, update moves the date")
            << QStringList{L({"UPDATE Q_MOLDTEST_RESULT", "SET", "    test_date = '2026-12-12'", "    ,time_s_ju = 7.5",
                              "    , cylinder1 = 232", "    ,shot_ju1 = 130", "WHERE op_seq_sub = 'WO261209-01'"})}
            << QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = 'WO261209-01' AND test_date = "
                              "'2026-12-12' AND time_s_ju = 7.5")
            << QStringLiteral("1");
        // Inserts 228.5 and an explicit NULL. The check finds the row by its NULL, and text()
        // prints 228.5 through its 15-digit branch.
        QTest::newRow("not sent: mould conditions, insert with empty readings")
            << QStringList{L({"INSERT INTO Q_MOLDTEST_RESULT(", "    op_seq_sub", "    ,product_code", "    ,test_date",
                              "    ,cylinder1", "    ,sacul1", "    )VALUES(", "    'WO261211-03'", "    ,'P0003'",
                              "    ,'2026-12-12'", "    ,228.5", "    ,NULL", ")"})}
            << QStringLiteral(
                   "SELECT cylinder1 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = 'WO261211-03' AND sacul1 IS NULL")
            << QStringLiteral("228.5");

        // Reports.
        QTest::newRow("not sent: reports, process buttons") << QStringList{
            L({"select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME",
               "from B_JAKUPJISI_MASTER B_JAK", "JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code ",
               "left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code",
               "Where b_eq.ipaddress = '192.168.10.22'",
               "and ((B_JAK.jisi_date <> '2026-12-12' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '2026-12-12')",
               "Order by B_PR.process_name"})} << QString() << QStringLiteral("P10");
        // Production results for one instruction date on the machine at the given address; one
        // record matches. Its work quantity is the good and bad quantities added.
        QTest::newRow("not sent: reports, results")
            << QStringList{L({"SELECT  A.PROD_NO AS [작지번호],",
                              "        isnull(A.seq,'') AS [생산실적번호],",
                              "        isnull(A.process_code ,'') AS [공정코드],",
                              "        isnull(C.process_name ,'' )AS [공정명],",
                              "        isnull(B_EQ.equipment_name ,'' )AS [설비명],",
                              "      ",
                              "        A.PRODUCT_CODE AS [제품코드],",
                              "        isnull(B.PUMBUN, '') AS [품번],",
                              "        isnull(B.EONO,'') AS [Rev.No],",
                              "        isnull(B.PRODUCT_NAME,'') AS [제품명],",
                              "        A.Jisiqty AS [지시수량],",
                              "        A.QTY + A.BAD_QTY AS [작업수량],",
                              "        A.QTY AS [양품수량],",
                              "        A.BAD_QTY AS [불량수량],",
                              "    '' as [소포장수량],",
                              "    '' AS [소포장출력수량],",
                              "    '' AS [바코드소포장],",
                              "    '' as [포장단위수량],",
                              "    '' AS [출력수량],",
                              "    '' AS [바코드대포장],",
                              "        isnull(A.EMPLOYEE_NO,'') AS [사번],",
                              "        isnull(D.EMPLOYEE_NAME,'') AS [성명],",
                              "        CAR.car_name AS [차종명],",
                              "        A.Edate AS [종료날짜]",
                              " FROM P_SANGSAN_MASTER A",
                              " JOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE",
                              " JOIN B_CAR CAR ON B.car_code = CAR.car_code",
                              " JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = a.seq and B_JAK.prod_no=a.prod_no",
                              " JOIN B_PROCESS C ON A.process_code  = C.process_code",
                              " left JOIN B_EMPLOYEE  D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO",
                              " JOIN B_CAR B_C  ON B_C.CAR_CODE = B.CAR_CODE",
                              " JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = B_JAK.equipment_code",
                              " where 1=1",
                              " AND A.JISI_DATE = '2026-12-11'",
                              "AND B_EQ.ipaddress = '192.168.10.23'"})}
            << QString() << QStringLiteral("#1");
        // Defect rows joined to their records, products, product types and orders for one work
        // date. Two come back.
        QTest::newRow("not sent: reports, defects")
            << QStringList{L({"SELECT",
                              "    ISNULL(P_SM.prod_no,'') As [작업지시번호],",
                              "    ISNULL(P_SM.op_seq_sub,'') As [생산실적순번],",
                              "    P_BAD.process_code As [공정코드],",
                              "    B_PRO.process_name As [공정명],",
                              "    B_PM.pumbun As [품번],",
                              "    B_PM.eono As [Rev.No],",
                              "    B_PM.product_name As [품명],",
                              "    P_BAD.ProcessBad_code As [부적합코드],",
                              "    B_BAD.processbad_name As [부적합명],",
                              "    P_BAD.Bad_Qty As [불량수량],",
                              "    P_BAD.Last_Time As [종료시간],",
                              "    P_BAD.Employee_no As [사번],",
                              "    P_BAD.User_Id As [성명],",
                              "    P_BAD.bigo As [비고]",
                              "from P_BADQTY P_BAD",
                              "JOIN B_PROCESSBAD B_BAD On B_BAD.processbad_code = P_BAD.ProcessBad_code",
                              "JOIN B_PROCESS B_PRO On B_PRO.process_code = P_BAD.process_code",
                              "JOIN P_SangSan_Master P_SM ON P_SM.Op_Seq_SUB = P_BAD.Op_Seq_SUB",
                              "LEFT JOIN B_EQUIPMENT B_EQ On B_EQ.equipment_code = P_SM.Equipment_Code",
                              "JOIN B_PRODUCT_MASTER B_PM On B_PM.product_code = P_SM.Product_Code",
                              "Join B_PRODUCT_TYPE B_PT On B_PT.product_type_code = B_PM.product_type_code",
                              "JOIN B_CAR B_C On B_C.car_code = B_PM.car_code",
                              "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Seq",
                              "Where 1 = 1",
                              "AND P_SM.Jakup_Date = '2026-12-08'",
                              "and  B_EQ.ipaddress = '192.168.10.23'"})}
            << QString() << QStringLiteral("#2");
        // The machine at the given address has no downtime that day. The query must still resolve
        // every table and column to return its zero rows.
        QTest::newRow("not sent: reports, downtime")
            << QStringList{L({"SELECT",
                              "    P_BI.idx,",
                              "    P_BI.OP_SEQ_SUB,",
                              "    B_PR.process_name AS [공정명],",
                              "    B_E.EquipMent_Code AS [설비코드],",
                              "    B_E.EquipMent_name AS [설비명],",
                              "    P_BI.Stime as [시작시간],",
                              "    P_BI.Etime as [종료시간],",
                              "    B_PR.process_code as [공정코드],",
                              "    P_BI.Bigadong_Code as [비가동코드],",
                              "    B_BI.bigadong_name as [비가동명],",
                              "    P_BI.Min as [경과시간(분)]",
                              "FROM P_BIGADONG P_BI",
                              "LEFT join B_BIGADONG B_BI on B_BI.bigadong_code = P_BI.Bigadong_Code",
                              "left join P_SangSan_Master p_sm on p_sm.OP_SEQ_SUB = P_BI.OP_SEQ_SUB ",
                              "JOIN B_EQUIPMENT B_E on B_E.equipment_code = P_BI.equipment_code",
                              "JOIN B_PROCESS B_PR ON B_PR.process_code = p_sm.process_code",
                              "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Seq",
                              "WHERE P_BI.Biga_Date = '2026-12-12'",
                              "AND B_E.ipaddress = '192.168.10.31'"})}
            << QString() << QStringLiteral("#0");
        // Three ISNULL columns come back; only the first, the product name, is compared.
        QTest::newRow("not sent: labels, product for the label")
            << QStringList{L(
                   {"SELECT  ISNULL(B_PM.product_name,''), ISNULL(B_PM.pumbun,''), ISNULL(B_PM.culha_pumbun,'')",
                    "FROM B_PRODUCT_MASTER B_PM", "WHERE B_PM.product_code = 'P0001'"})}
            << QString() << QStringLiteral("프론트 범퍼 브라켓 LH");
        // With no box numbered today, MAX is NULL and the CASE gives the 0001 number. With a last
        // box ending in 0007, the ELSE would add 1 to the last four digits and pad back to 0008.
        QTest::newRow("not sent: labels, first box number of the day")
            << QStringList{L({"SELECT", "    CASE WHEN MAX(barcode_seq) IS NULL THEN '20261212' + '0001'",
                              "    ELSE LEFT(MAX(barcode_seq),8) + RIGHT('0000' + CAST(RIGHT(MAX(barcode_seq),4) + 1 "
                              "AS VARCHAR),4) END AS [NUM]",
                              "From S_BARCODE", "WHERE p_date = '2026-12-12'"})}
            << QString() << QStringLiteral("202612120001");
        // The product's pack size, 40.
        QTest::newRow("not sent: route sheet, pack size") << QStringList{L(
            {"SELECT B_PM.palette_ea", "FROM B_PRODUCT_MASTER B_PM", "Where B_PM.product_code = 'P0001'"})}
                                                          << QString() << QStringLiteral("40");
        // Good quantity of the day's record 001: 300.
        QTest::newRow("not sent: route sheet, record finished") << QStringList{L(
            {"select  p_sm.Qty", "from p_sangsan_master p_sm", "where p_sm.op_seq_sub = '20261212001'"})}
                                                                << QString() << QStringLiteral("300");
        // Inserts row 1 of the work table, then copies the same values into its second set of
        // columns. The check finds the row by idx = 1 as a number, although the insert wrote '1'
        // as text.
        QTest::newRow("not sent: route sheet, route sheet rows")
            << QStringList{L({"INSERT into S_DATAREPORT1",
                              "(",
                              "    idx",
                              "    ,Process_name",
                              "    ,Car_Name",
                              "    ,Car_Name3",
                              "    ,Qty",
                              "    ,Palette_ea",
                              "    ,Jakup_Date",
                              "    ,Product_code",
                              "    ,Pumbun",
                              "    ,Product_name",
                              "    ,Lot_no",
                              "    ,BarCode",
                              "    ,employee_name",
                              "    ,Bigo",
                              "    ,op_seq_sub",
                              ")",
                              "Values",
                              "(",
                              "    '1'",
                              "    ,'포장'",
                              "    ,'SK500 - CAR'",
                              "    ,'SK500'",
                              "    ,'300'",
                              "    ,'300'",
                              "    ,'2026년 12월 12일 '",
                              "    ,'P0006'",
                              "    ,'84510-SK000'",
                              "    ,'글로브 박스 도어'",
                              "    ,'0'",
                              "    ,'*20261212001*'",
                              "    ,'조현우'",
                              "    ,''",
                              "    ,'20261212001'",
                              " )"}),
                           L({"UPDATE S_DATAREPORT1", "SET", "    Process_name2 = '포장'",
                              "    ,Car_Name2 = 'SK500 - CAR'", "    ,Qty2 = ''", "    ,Palette_ea2 = '300'",
                              "    ,Jakup_Date2 = '2026년 12월 12일 '", "    ,Product_code2 = 'P0006'",
                              "    ,Pumbun2 = '84510-SK000'", "    ,Product_name2 = '글로브 박스 도어'",
                              "    ,Lot_no2 = '0'", "    ,BarCode2 = '*20261212001*'", "    ,employee_name2 = '조현우'",
                              "    ,Bigo2 = ''", "    ,op_seq_sub2 = '20261212001'", "    where idx = '1'"})}
            << QStringLiteral("SELECT BarCode2 FROM S_DATAREPORT1 WHERE idx = 1") << QStringLiteral("*20261212001*");
        // On a fresh copy, emptying the work table affects no row because the demo holds none. The
        // row shows that the bare DELETE without FROM runs.
        QTest::newRow("not sent: route sheet, empty the work table")
            << QStringList{QStringLiteral("DELETE S_DATAREPORT1")} << QString() << QStringLiteral("~0");
    }

    // Runs one row: copy the template, execute every statement in order on one connection, run the
    // check if there is one, then compare the outcome that the expected text selects.
    void statement()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, check);
        QFETCH(QString, expected);

        // Every row reuses the same file name inside the test folder.
        const QString file = m_folder->file(QStringLiteral("run.db"));
        // The previous row's copy is removed first, because QFile::copy will not overwrite an
        // existing file and would return false.
        QFile::remove(file);
        // A failed copy stops the row before any statement runs.
        QVERIFY(QFile::copy(m_template, file));
        // The engine works on the copy, never on the template, and is destroyed when the row ends.
        SqliteEngine engine(file);
        DbError err;
        // A copy the engine cannot open stops the row here.
        QVERIFY(engine.open(err));

        // One result set and one affected count are passed to every execution, so the comparisons
        // read what the last statement or the check left in them.
        ResultSet rs;
        // -1 stands until an execution sets a count; a "~" row compares against whatever the last
        // execution stored.
        qint64 rows = -1;
        // The first failing statement stops the row. The message carries the engine's error
        // followed by the statement text.
        for (const QString &sql : statements)
            QVERIFY2(engine.execute(sql, &rs, &rows, err), qPrintable(err.description + QStringLiteral("\n") + sql));
        // The check runs after all the statements on the same connection, so it sees their writes,
        // and its result takes the place of the last statement's.
        if (!check.isEmpty())
            QVERIFY2(engine.execute(check, &rs, &rows, err),
                     qPrintable(err.description + QStringLiteral("\n") + check));

        // The number after the sign is parsed, so #0 and ~0 are valid expectations, as in the
        // downtime report and the work-table rows.
        if (expected.startsWith(QLatin1Char('#')))
            QCOMPARE(rs.rowCount(), expected.mid(1).toInt());
        else if (expected.startsWith(QLatin1Char('~')))
            QCOMPARE(rows, expected.mid(1).toLongLong());
        else {
            // A value comparison needs at least one row; without one, the row fails with no row
            // instead of reading past the result.
            QVERIFY2(rs.rowCount() > 0, "no row");
            // Only the first column of the first row is compared, printed through text().
            QCOMPARE(text(rs.at(0, 0)), expected);
        }
    }
};

// Creates a core application without a GUI and runs the test object's slots, with statement run
// once for each data row.
QTEST_GUILESS_MAIN(TestSchemaStatements)
#include "tst_schema_statements.moc"
