// The production-run screen driven offscreen on a real embedded database:
// loading a job and the empty state, the pause close, the clock (elapsed
// minutes, quantity mirror), the keypad entries and their range checks, the
// pickers, the time and downtime dialogs reached from the screen, the worker
// list (stints by Idx), the way back to the list, the job end from the
// screen, and the whole road of one job through the real screens.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantfixture.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"
#include "workorderfixture.h"

#include "common/apptitle.h"
#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/demodata.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "dialogs/timeentryform.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "screens/navigation.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/run/runscreensql.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/systembox.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

using vel::test::addWorker;
using vel::test::clickLabel;
using vel::test::column;
using vel::test::keypad;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::press;
using vel::test::rowWith;
using vel::test::touch;
using vel::test::touchRowWith;
using vel::test::type;
using vel::test::typeTime;
using RunScreen = frm_S_dayReport_Velmorak;
using ListScreen = frm_S_jakupjisi_list_Velmorak;

namespace {

// Record number of the running job that most tests open; the fixture's last statement rewrites
// this same row, so its start time, quantity and worker count are what the tests below expect.
const QString kRecord = QStringLiteral("20261211004"); // WO-A-02, running since 08:00 today

// The home screen's plant, with a running job on WO-A-02 that started at
// 08:00 today, three production workers and two downtime reasons.
QStringList fixture()
{
    // Starts from the shared work-order plant and adds to it, so the statements here assume the
    // rows that fixture creates (order WO-A, its steps, employee E01) already exist.
    QStringList s = workorderfixture::statements();
    s << "INSERT INTO B_DEPT (dept_code, dept_name) VALUES ('04', '생산')"
      << "UPDATE B_JAKUPJISI_MASTER_SUB SET Jisi_Date = '2026-12-10' WHERE SEQ = 'WO-A'"
      << "UPDATE B_EMPLOYEE SET dept_code = '04' WHERE employee_no = 'E01'"
      << "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E02', '이영희', '04')"
      << "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E03', '박지훈', '04')"
      << "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B01', '자재대기')"
      << "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B02', '설비고장')"
      << "UPDATE P_SANGSAN_MASTER SET Sdate = '2026-12-12', Stime = '08:00', Qty = 40, employee_Su = 2, "
         "employee_No = 'E01', Product_Code = 'PA', Process_Code = 'P20' WHERE Op_Seq_sub = '20261211004'";
    // The run record ends up started at 08:00 today with quantity 40, two workers, main worker
    // E01, product PA and process P20; loadShowsTheJob reads these back from the screen.
    return s;
}

} // namespace

class tst_RunScreen : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // The test clock starts at workorderfixture::kNow, which the tests read as 09:05:07 today;
    // every elapsed-minute figure below is counted from that instant unless a test moves the
    // clock.
    tst_RunScreen() : ScreenCase(workorderfixture::kNow) {}

private:
    // Thin wrapper so fixture-style statements can be run inside a test without the vel::test
    // prefix.
    void exec(const QString &sql) { vel::test::execSql(sql); }

    // Each row comes back as a list of column values in SELECT order, so callers index columns by
    // position.
    QList<QVariantList> rows(const QString &sql) { return vel::test::queryRows(sql); }

    // A trigger that makes the database refuse a write (the layer the
    // screens talk through has no CREATE TRIGGER; the file takes it).
    void refuse(const char *trigger) { vel::test::execRaw(QString::fromUtf8(trigger)); }

    // Used for single-cell checks; callers compare the result as text, so a number column yields
    // digits such as "40".
    QString value(const QString &sql) { return vel::test::queryValue(sql); }

    // "Idx|employee|SDate|STime|EDate|ETime|TotalTime" per stint of a step.
    QStringList stints(const QString &step)
    {
        // ISNULL turns the end fields of an open stint into empty strings, so an open stint reads
        // like "1|E02|…|09:05|||" and an ended one carries its end date, end time and minutes.
        return vel::test::queryLines(QStringLiteral("SELECT Idx, employee_no, SDate, Stime, ISNULL(EDate,''), "
                                                    "ISNULL(ETime,''), ISNULL(CAST(TotalTime AS VARCHAR(10)),'') "
                                                    "FROM P_SANGSAN_USER WHERE Seq_sub = '%1' ORDER BY Idx")
                                         .arg(step));
    }

    // Opens the run screen the way the work-order screen does.
    RunScreen *openJob(const QString &record, const QString &order = QStringLiteral("WO-A"),
                       const QString &step = QStringLiteral("WO-A-02"))
    {
        // The form helper hands back the screen instance; a later call in the same test reuses the
        // same form, which is how emptyState and pauseClosedOnce reload one screen.
        auto *run = vel::ui::form<RunScreen>();
        run->show();
        // These labels stand in for what the work-order screen fills before it loads a job: order,
        // demand 120, step, process P20, and the step's good and bad totals of 40 and 0.
        run->lblseq->setText(order);
        run->lblDemand_Su->setText(QStringLiteral("120"));
        run->lblSeq_Sub->setText(step);
        run->lblProcess_code->setText(QStringLiteral("P20"));
        run->lblTotal_OK->setText(QStringLiteral("40"));
        run->lblTotal_Bad->setText(QStringLiteral("0"));
        run->lblOp_seq_sub->setText(record);
        // lsQuery reads the record from lblOp_seq_sub, so that label has to be set before this
        // call; an empty or unknown record drives the empty state.
        run->lsQuery();
        // An unexposed window is only warned about, not failed, so the tests that follow can still
        // check labels and the database.
        if (!QTest::qWaitForWindowExposed(run))
            qWarning("the run screen was not exposed");
        return run;
    }

    void selectWorkerRow(RunScreen *run, const QString &idx)
    {
        // Finds the grid row whose 순서 cell equals the stint Idx and touches its name cell; it
        // matches on the Idx value, not the row position, so it still finds the stint after a
        // sort.
        QVERIFY(touchRowWith(run->ss, QStringLiteral("순서"), idx, QStringLiteral("작업자명")));
    }

private slots:
    // Sets up the shared case state once for the whole class; cleanupTestCase releases it after
    // the last test.
    void initTestCase() { startCase(); }

    void cleanupTestCase() { endCase(); }

    void init()
    {
        // Each test gets a freshly built database from fixture(), so writes made by one test never
        // reach the next one.
        QVERIFY(startTest(fixture()));
        // From here on the driver watches for modal dialogs; ModalDriver::finish later reports one
        // that appeared without a handler queued for it.
        ModalDriver::watch();
    }

    // Closes the per-test state that init opened.
    void cleanup() { endTest(); }

    // ---- rules ---------------------------------------------------------------

    void keypadRange_data()
    {
        // keypadWholeNumber turns keypad text into a whole number no larger than max, and refuses
        // everything else.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("max");
        // An empty optional is mapped to -1 in keypadRange, so -1 here means the entry was
        // refused; the rows only use maxima that are at least zero.
        QTest::addColumn<qint64>("expected"); // -1: refused
        QTest::newRow("zero") << "0" << qint64(999) << qint64(0);
        // Leading zeros are accepted and dropped, so "007" yields 7 rather than being refused or
        // read in another base.
        QTest::newRow("leading zeros") << "007" << qint64(999) << qint64(7);
        QTest::newRow("at max") << "999" << qint64(999) << qint64(999);
        QTest::newRow("above max") << "1000" << qint64(999) << qint64(-1);
        // Twenty nines exceed the qint64 range, so this row checks that an overflowing entry is
        // refused instead of wrapping around to a value that might slip under the maximum.
        QTest::newRow("twenty digits") << "99999999999999999999" << qint64(9999999) << qint64(-1);
        // Only digits are accepted: a decimal point, a sign or no text at all is refused even when
        // the value would be in range.
        QTest::newRow("decimal point") << "1.5" << qint64(999) << qint64(-1);
        QTest::newRow("sign") << "-3" << qint64(999) << qint64(-1);
        QTest::newRow("empty") << "" << qint64(999) << qint64(-1);
    }
    void keypadRange()
    {
        QFETCH(QString, entry);
        QFETCH(qint64, max);
        QFETCH(qint64, expected);
        // The result is an optional; a refused entry has no value.
        const auto v = vel::screens::run::keypadWholeNumber(entry, max);
        // A refused entry reads as -1, so one column covers both accepted and refused cases.
        QCOMPARE(v ? *v : qint64(-1), expected);
    }

    // Checks the statement builders by their text alone, without running them against the
    // database.
    void statementsQuoteValues()
    {
        using namespace vel::screens::run;
        // A quote in a value can never end the string it stands in.
        const QString sql = sqlStintInsert(3, QStringLiteral("WO'A"), QStringLiteral("S'1"), QStringLiteral("E'1"),
                                           QStringLiteral("2026-12-12"), QStringLiteral("09:05"));
        // The statements begin with a newline and carry no trailing newline; the exact-text
        // comparison below depends on that layout.
        QVERIFY(sql.startsWith(QChar(10)));
        QVERIFY(!sql.endsWith(QChar(10)));
        // Each single quote in a value is doubled ('WO''A'), and the stint Idx 3 is written as the
        // quoted text '3'.
        QVERIFY(sql.contains(QStringLiteral("\n    ('3',\n    'WO''A',\n    'S''1',\n    'E''1',")));
        // The worker count goes in unquoted as a number, while the record key is quoted and its
        // embedded quote doubled.
        QCOMPARE(sqlWorkerCount(12, QStringLiteral("x'y")),
                 QStringLiteral("\nUPDATE P_SangSan_Master\nSET employee_su = 12\nWHERE op_seq_sub = 'x''y'"));
    }

    // ---- load ----------------------------------------------------------------

    void loadShowsTheJob()
    {
        // Loads the fixture's running job as the work-order screen would and checks every label
        // the load fills.
        RunScreen *run = openJob(kRecord);
        QCOMPARE(run->lblWC_name->text(), QStringLiteral("도장"));
        QCOMPARE(run->lblJakupdate->text(), QStringLiteral("2026-12-10"));
        QCOMPARE(run->lbljuya->text(), QStringLiteral("주간"));
        QCOMPARE(run->lblEmployee_name->text(), QStringLiteral("김민수"));
        QCOMPARE(run->lblemployee_no->text(), QStringLiteral("E01"));
        QCOMPARE(run->lblJakupsu->text(), QStringLiteral("2"));
        QCOMPARE(run->lbl_jakupjisi_num->text(), QStringLiteral("WO-A"));
        QCOMPARE(run->lblSeq_Sub->text(), QStringLiteral("WO-A-02"));
        QCOMPARE(run->lblProduct_code->text(), QStringLiteral("PA"));
        QCOMPARE(run->lblWC_code->text(), QStringLiteral("P20"));
        QCOMPARE(run->lblPumbun->text(), QStringLiteral("86513-HV000"));
        QCOMPARE(run->lblProduct_name->text(), QStringLiteral("프론트 범퍼 브라켓 LH"));
        QCOMPARE(run->lblCar_name->text(), QStringLiteral("HV300"));
        QCOMPARE(run->lblJisi_Cnt->text(), QStringLiteral("100"));
        QCOMPARE(run->lblJakup_Cnt->text(), QStringLiteral("40"));
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("0"));
        QCOMPARE(run->lblStDate->text(), QStringLiteral("2026-12-12"));
        QCOMPARE(run->lblStTime->text(), QStringLiteral("08:00"));
        // The record has no end time yet, so the end-time label stays empty and the elapsed count
        // runs against the clock.
        QCOMPARE(run->lblEdTime->text(), QString());
        // The elapsed minutes as soon as the job is loaded (08:00 to 09:05).
        QCOMPARE(run->lblMin->text(), QStringLiteral("65분"));
        // After a successful load the mirror is on: each clock tick copies the recorded quantity
        // into the good-quantity box.
        QVERIFY(run->quantityMirror());
        // The fixture's record is not paused, so the load leaves the pause flag clear.
        QVERIFY(!run->lvPauseCheck);
        // The shared recordset is either absent or closed once the load is done, so no query is
        // left open behind the screen.
        QVERIFY(gRs == nullptr || gRs->State() == vel::db::Recordset::adStateClosed);

        // Within a second both quantity boxes show the recorded quantity.
        run->Timer1_Timer();
        // Before the tick the good-quantity box showed 0; the tick copies the recorded 40 into it
        // and leaves the minute count at 65.
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("40"));
        QCOMPARE(run->lblMin->text(), QStringLiteral("65분"));
        // The top bar shows the test clock's date and time, seconds included.
        QCOMPARE(run->topBar->lblDate->text(), QStringLiteral("2026-12-12"));
        QCOMPARE(run->topBar->lblTime->text(), QStringLiteral("09:05:07"));
    }

    // The second worker the record holds is shown after the job is loaded
    // again (a restart); a record without one shows none.
    void loadShowsTheRecordedSecondWorker_data()
    {
        QTest::addColumn<QString>("employeeNo2");
        QTest::addColumn<QString>("name");
        QTest::newRow("recorded") << "E01"
                                  << "김민수";
        QTest::newRow("none") << ""
                              << "";
    }
    void loadShowsTheRecordedSecondWorker()
    {
        QFETCH(QString, employeeNo2);
        QFETCH(QString, name);
        // The second worker is written straight into the record before loading, the way an earlier
        // session would have left it.
        vel::test::execSql(QStringLiteral("UPDATE P_SANGSAN_MASTER SET EMPLOYEE_No2 = '%1' WHERE Op_Seq_sub = '%2'")
                               .arg(employeeNo2, kRecord));
        RunScreen *run = openJob(kRecord);
        // Both the number and the name come from the record; the empty row checks that no name is
        // shown when the record holds none.
        QCOMPARE(run->lblemployee_no2->text(), employeeNo2);
        QCOMPARE(run->lblEmployee_name2->text(), name);
        // Loading only reads the second worker and writes nothing back to the record.
        QCOMPARE(vel::test::queryValue(
                     QStringLiteral("SELECT EMPLOYEE_No2 FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord)),
                 employeeNo2);
    }

    void emptyState_data()
    {
        QTest::addColumn<QString>("record");
        // Three ways to get no running job: a step that is not in progress, a record number that
        // does not exist, and no record at all.
        QTest::newRow("step not in progress") << "20261211002";
        QTest::newRow("unknown record") << "20991231999";
        QTest::newRow("no record") << "";
    }
    void emptyState()
    {
        QFETCH(QString, record);
        // A job is loaded and ticked first, so the check below proves the failed load clears what
        // was shown before rather than finding empty labels.
        RunScreen *run = openJob(kRecord);
        run->Timer1_Timer();
        // The second worker's name is set by hand to see whether a failed load keeps it; the
        // checks below expect it to stay.
        run->lblEmployee_name2->setText(QStringLiteral("이영희"));
        // Loads the given record into the same screen under another order and step.
        openJob(record, QStringLiteral("WO-G"), QStringLiteral("WO-G-01"));
        // Record, step, start date and minutes are cleared and the counts reset to 0, while the
        // work-center and second-worker names keep their old text.
        QCOMPARE(run->lblOp_seq_sub->text(), QString());
        QCOMPARE(run->lblSeq_Sub->text(), QString());
        QCOMPARE(run->lblStDate->text(), QString());
        QCOMPARE(run->lblMin->text(), QString());
        QCOMPARE(run->lblJisi_Cnt->text(), QStringLiteral("0"));
        QCOMPARE(run->lblJakup_Cnt->text(), QStringLiteral("0"));
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("0"));
        QCOMPARE(run->lblWC_name->text(), QStringLiteral("도장"));          // kept
        QCOMPARE(run->lblEmployee_name2->text(), QStringLiteral("이영희")); // kept
        // With no job loaded the mirror is off, and the worker grid has no rows.
        QVERIFY(!run->quantityMirror());
        QCOMPARE(run->ss->maxRows(), 0);

        // Touches open nothing (a dialog would fail the driver).
        clickLabel(run->lblOk_Cnt);
        clickLabel(run->lblJakupsu);
        clickLabel(run->lblEmployee_name);
        clickLabel(run->lblEmployee_name2);
        clickLabel(run->lblStTime);
        clickLabel(run->lblEdTime);
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QTest::mouseClick(run->btnAddEm, Qt::LeftButton);
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        // The screen stays visible, so none of these touches closed it or returned to the list.
        QVERIFY(ModalDriver::finish());
        QVERIFY(run->isVisible());

        // Without a start date the clock leaves the boxes alone, and a later
        // load shows its quantity in both boxes again.
        run->lblOk_Cnt->setText(QStringLiteral("12"));
        run->Timer1_Timer();
        QCOMPARE(run->lblJakup_Cnt->text(), QStringLiteral("0"));
        // Reloading the real job turns the mirror back on, and the next tick sets both boxes to 40
        // again.
        openJob(kRecord);
        run->Timer1_Timer();
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("40"));
        QCOMPARE(run->lblJakup_Cnt->text(), QStringLiteral("40"));
    }

    void pauseClosedOnce_data()
    {
        // Pause start as written in the record, and the Pause_time expected after the load closes
        // the pause.
        QTest::addColumn<QString>("pauseStart");
        QTest::addColumn<QString>("expectedTotal");
        // Now is 2026-12-12 09:05:07; 15 minutes were paused before.
        QTest::newRow("overnight") << "2026-12-11 17:30:59"
                                   << "950"; // 935 boundaries
        // 09:05:00 to 09:05:07 crosses no minute mark, so the total stays 15.
        QTest::newRow("same minute") << "2026-12-12 09:05:00"
                                     << "15";
        // 09:04:59 to 09:05:07 crosses the one mark at 09:05, giving 16.
        QTest::newRow("one boundary") << "2026-12-12 09:04:59"
                                      << "16";
        // A pause start later than the clock adds nothing; the total is never lowered below the 15
        // already recorded.
        QTest::newRow("ahead of this clock") << "2026-12-12 09:30:00"
                                             << "15";
    }
    void pauseClosedOnce()
    {
        QFETCH(QString, pauseStart);
        QFETCH(QString, expectedTotal);
        // Marks the record as paused with 15 minutes already counted and the given pause start.
        exec(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Pause_check = 1, Pause_time = 15, Pause_Stime = '%1' "
                            "WHERE Op_Seq_sub = '%2'")
                 .arg(pauseStart, kRecord));
        // The load itself closes the pause; no button is pressed.
        RunScreen *run = openJob(kRecord);
        const QString state = QStringLiteral("SELECT Pause_time, CAST(ISNULL(Pause_check, 0) AS INT) FROM "
                                             "P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                                  .arg(kRecord);
        auto r = rows(state);
        QCOMPARE(r.size(), 1);
        // Pause_time is compared as text, so the closed total has to be stored as a whole number
        // such as "950".
        QCOMPARE(r.first().at(0).toString(), expectedTotal);
        // The load clears Pause_check in the database and also leaves the screen's own pause flag
        // false.
        QCOMPARE(r.first().at(1).toInt(), 0);
        QVERIFY(!run->lvPauseCheck);

        // A second load (even an hour later) adds nothing more.
        m_clock.advanceSecs(3600);
        openJob(kRecord);
        r = rows(state);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().at(0).toString(), expectedTotal);
        QCOMPARE(r.first().at(1).toInt(), 0);
    }

    // ---- clock ---------------------------------------------------------------

    void elapsedMinutes_data()
    {
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDate today(2026, 12, 12);
        // 08:00 to 09:05:07 is 65 whole minutes.
        QTest::newRow("running") << "2026-12-12"
                                 << "08:00"
                                 << "" << QDateTime(today, QTime(9, 5, 7)) << "65분";
        // One second short of a minute mark still counts 0, so the count floors rather than
        // rounds.
        QTest::newRow("just before a boundary") << "2026-12-12"
                                                << "08:00"
                                                << "" << QDateTime(today, QTime(8, 0, 59)) << "0분";
        // Exactly on the mark the count reaches 1.
        QTest::newRow("on a boundary") << "2026-12-12"
                                       << "08:00"
                                       << "" << QDateTime(today, QTime(8, 1, 0)) << "1분";
        // The start date matters: 23:50 the day before to 00:10:30 is 20 minutes, not a negative
        // count.
        QTest::newRow("over midnight") << "2026-12-11"
                                       << "23:50"
                                       << "" << QDateTime(today, QTime(0, 10, 30)) << "20분";
        // With an end time the count runs from start to end, 08:00 to 10:30 = 150, whatever the
        // clock says.
        QTest::newRow("end time given") << "2026-12-12"
                                        << "08:00"
                                        << "10:30" << QDateTime(today, QTime(9, 5)) << "150분";
        // An end time before the start gives a negative count, 07:30 minus 08:00 = -30; it is not
        // clamped to zero.
        QTest::newRow("end before start") << "2026-12-12"
                                          << "08:00"
                                          << "07:30" << QDateTime(today, QTime(9, 5)) << "-30분";
    }
    void elapsedMinutes()
    {
        QFETCH(QString, startDate);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        // The job is loaded only to get a live screen; the labels the clock reads are then set
        // directly.
        RunScreen *run = openJob(kRecord);
        run->lblStDate->setText(startDate);
        run->lblStTime->setText(startTime);
        run->lblEdTime->setText(endTime);
        // The clock is set after the labels, so the tick below is the first to see this start, end
        // and time.
        m_clock.set(now);
        run->Timer1_Timer();
        QCOMPARE(run->lblMin->text(), expected);
        // The end time given stops the count.
        if (!endTime.isEmpty()) {
            // Moving the clock ten minutes must leave a count that has an end time unchanged.
            m_clock.advanceSecs(600);
            run->Timer1_Timer();
            QCOMPARE(run->lblMin->text(), expected);
        }
        // Without a start date the clock runs and the count keeps its text.
        run->lblStDate->clear();
        m_clock.advanceSecs(120);
        run->Timer1_Timer();
        QCOMPARE(run->lblMin->text(), expected);
        // The top-bar clock still follows the test clock, so the tick runs even when there is no
        // count to make.
        QCOMPARE(run->topBar->lblTime->text(), m_clock.now().toString(QStringLiteral("HH:mm:ss")));
    }

    // ---- result entry --------------------------------------------------------

    void goodQuantityReplaces()
    {
        // Checks that each keypad entry replaces the good quantity rather than adding to it, and
        // that nothing is written before the job end.
        RunScreen *run = openJob(kRecord);
        // The keypad helper queues the digits for the next keypad dialog; the label touch below
        // opens that dialog.
        keypad(QStringLiteral("12"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        keypad(QStringLiteral("15"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // 15 replaces 12 instead of adding to make 27, and the recorded-quantity box follows the
        // entry.
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("15"));
        QCOMPARE(run->lblJakup_Cnt->text(), QStringLiteral("15"));
        // The tick copies the recorded box back into the good box; both now show 15, so the entry
        // survives the clock.
        run->Timer1_Timer();
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("15"));
        // Nothing is written before the job end.
        QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord)),
                 QStringLiteral("40"));

        // A cancelled keypad changes nothing.
        ModalDriver::onNext<frmKey2>([](frmKey2 *k) {
            type(k, QStringLiteral("99"));
            // Command14 is the keypad's cancel button; the 99 typed before it is thrown away.
            press(k, QStringLiteral("Command14"));
        });
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // The box keeps 15 after the cancel.
        QCOMPARE(run->lblOk_Cnt->text(), QStringLiteral("15"));
    }

    // The quantity and worker-count keypads carry their box's caption as a
    // title, open empty, and stand beside the box, never over it.
    void keypadsSayWhatTheyEditAndStandBesideTheBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::newRow("good quantity") << "lblOk_Cnt" << "입력";
        QTest::newRow("workers") << "lblJakupsu" << "작업 인원";
    }
    void keypadsSayWhatTheyEditAndStandBesideTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, title);
        // Loads the job and measures the box in screen coordinates, so it can be compared with the
        // keypad's frame.
        RunScreen *run = openJob(kRecord);
        auto *label = run->findChild<QLabel *>(box);
        QVERIFY(label);
        const QRect boxRect(label->mapToGlobal(QPoint(0, 0)), label->size());
        QString shownTitle, shownDisplay;
        QRect keypadRect;
        // The handler records what the keypad shows while it is open, then cancels it, so the
        // checks below run after the dialog has closed.
        ModalDriver::onNext<frmKey2>([&](frmKey2 *k) {
            shownTitle = k->lblTitle ? k->lblTitle->text() : QString();
            shownDisplay = k->display();
            keypadRect = k->frameGeometry();
            // The screenshot overlays the keypad at its position on the run screen and is named
            // after the box that opened it.
            vel::test::shootWithOverlay(run, k->grab(), k->pos(), QStringLiteral("keypad_") + box);
            press(k, QStringLiteral("Command14"));
        });
        clickLabel(label);
        QVERIFY(ModalDriver::finish());
        // Each keypad carries its own caption, and the display starts empty instead of holding the
        // box's current value.
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownDisplay, QString());
        // The keypad must not overlap the box it edits, so the value being changed stays visible.
        QVERIFY2(!keypadRect.intersects(boxRect), "the keypad covers its box");
        // Beside (or below/above) it: the gap between them is a finger's
        // width, not half a screen.
        const int gapX = std::max(keypadRect.left() - boxRect.right(), boxRect.left() - keypadRect.right());
        const int gapY = std::max(keypadRect.top() - boxRect.bottom(), boxRect.top() - keypadRect.bottom());
        // The larger of the two gaps is the real distance between them; it must be at most 40
        // pixels.
        QVERIFY2(std::max(gapX, gapY) <= 40, qPrintable(QStringLiteral("gap %1/%2").arg(gapX).arg(gapY)));
    }

    // A system box over the run screen: the message forms' size, centred
    // on the screen.
    void aSystemBoxStandsOverTheRunScreen()
    {
        // Opens a system message box with the run screen as its parent and checks where it
        // appears.
        RunScreen *run = openJob(kRecord);
        ModalDriver::onNext<vel::ui::SystemMessageBox>([&](vel::ui::SystemMessageBox *b) {
            vel::test::shootWithOverlay(run, b->grab(), b->pos(), QStringLiteral("systembox_runscreen"));
            const bool inside = run->geometry().contains(b->geometry());
            const int offCentre = (b->geometry().center() - run->geometry().center()).manhattanLength();
            // The box is dismissed before the checks, so it closes even when a check fails inside
            // the handler.
            vel::test::press(b, b->buttons().first()->objectName());
            QVERIFY(inside);
            // Centred within 2 pixels, measured as the Manhattan distance between the two centres.
            QVERIFY2(offCentre <= 2, qPrintable(QString::number(offCentre)));
        });
        const vel::MsgAnswer answer = vel::ui::SystemMessageBox::ask(
            {QStringLiteral("해당 등록인원의 이전 작업을 완료시켜주세요."), vel::appTitle(), vel::MsgIcon::Exclamation,
             vel::MsgButtons::Ok},
            run);
        QVERIFY(ModalDriver::finish());
        // Pressing the single button returns Ok.
        QCOMPARE(answer, vel::MsgAnswer::Ok);
    }

    void keypadEntriesRangeChecked_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        // An empty message means the entry is accepted; otherwise the notice expected when it is
        // refused.
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("shown");
        // Only the worker count is saved at once; the quantity rows expect employee_su to keep the
        // loaded 2.
        QTest::addColumn<QString>("saved"); // employee_su after the entry
        QTest::newRow("workers 3") << "workers"
                                   << "3"
                                   << ""
                                   << "3"
                                   << "3";
        // Zero workers is accepted and saved.
        QTest::newRow("workers 0") << "workers"
                                   << "0"
                                   << ""
                                   << "0"
                                   << "0";
        // 1000 is above the worker limit of 999; the label keeps the loaded 2 and nothing is
        // saved.
        QTest::newRow("workers 1000") << "workers"
                                      << "1000"
                                      << "작업 인원은 0부터 999까지 입력할 수 있습니다."
                                      << "2"
                                      << "2";
        // A 20-digit entry is refused the same way, so an overflowing number never reaches the
        // record.
        QTest::newRow("workers 20 digits") << "workers"
                                           << "99999999999999999999"
                                           << "작업 인원은 0부터 999까지 입력할 수 있습니다."
                                           << "2"
                                           << "2";
        // 9999999 is the largest quantity accepted; the box shows it but the record's employee_su
        // stays 2.
        QTest::newRow("quantity 9999999") << "quantity"
                                          << "9999999"
                                          << ""
                                          << "9999999"
                                          << "2";
        // One above the limit is refused, and the box keeps the 0 it shows before the first tick.
        QTest::newRow("quantity 10000000") << "quantity"
                                           << "10000000"
                                           << "수량은 0부터 9999999까지 입력할 수 있습니다."
                                           << "0"
                                           << "2";
    }
    void keypadEntriesRangeChecked()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        RunScreen *run = openJob(kRecord);
        // The data rows name the box by purpose; the cast gives both labels a common type for the
        // touch below.
        QLabel *label = box == QLatin1String("workers") ? static_cast<QLabel *>(run->lblJakupsu)
                                                        : static_cast<QLabel *>(run->lblOk_Cnt);
        keypad(entry);
        if (message.isEmpty()) {
            clickLabel(label);
            QVERIFY(ModalDriver::finish());
        } else {
            // A refused entry raises a notice, and the test compares its text with the range
            // message for that box.
            QCOMPARE(noticeOf([label] { clickLabel(label); }), message);
        }
        QCOMPARE(label->text(), shown);
        QCOMPARE(value(QStringLiteral("SELECT employee_su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord)),
                 saved);
    }

    void workersSaveFailureKeepsLabel()
    {
        RunScreen *run = openJob(kRecord);
        // The trigger aborts any update of employee_su, so the screen's save of the worker count
        // fails.
        refuse("CREATE TRIGGER no_su BEFORE UPDATE OF employee_su ON P_SANGSAN_MASTER "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        keypad(QStringLiteral("5"));
        // The failed save raises the save-failed notice.
        QCOMPARE(noticeOf([run] { clickLabel(run->lblJakupsu); }), QStringLiteral("저장 실패"));
        // The label keeps the typed 5 even though the save failed.
        QCOMPARE(run->lblJakupsu->text(), QStringLiteral("5"));
        // The database keeps the loaded 2, so the label and the record disagree after a failed
        // save.
        QCOMPARE(value(QStringLiteral("SELECT employee_su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord)),
                 QStringLiteral("2"));
    }

    void pickersFromTheScreen_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("main worker") << false;
        QTest::newRow("second worker") << true;
    }
    void pickersFromTheScreen()
    {
        QFETCH(bool, second);
        RunScreen *run = openJob(kRecord);
        // The same handler serves both pickers: it selects E03 by its 사번 cell and saves.
        auto pick = [](vel::dialogs::RecordWorkerPickerForm *d) {
            QVERIFY(touchRowWith(d->ss, QStringLiteral("사번"), QStringLiteral("E03"), QStringLiteral("작업자명")));
            press(d, QStringLiteral("cmdSave"));
        };
        // The second-worker label opens the _Sub picker, the main-worker label opens the main
        // picker.
        if (second) {
            ModalDriver::onNext<frm_S_employee_Sub>(pick);
            clickLabel(run->lblEmployee_name2);
        } else {
            ModalDriver::onNext<frm_S_employee>(pick);
            clickLabel(run->lblEmployee_name);
        }
        QVERIFY(ModalDriver::finish());
        const auto r = rows(QStringLiteral("SELECT employee_No, ISNULL(EMPLOYEE_No2,'') FROM P_SANGSAN_MASTER "
                                           "WHERE Op_Seq_sub = '%1'")
                                .arg(kRecord));
        QCOMPARE(r.size(), 1);
        // Each picker writes only its own column: the main picker replaces E01 with E03, the
        // second picker fills EMPLOYEE_No2 and leaves E01 in place.
        QCOMPARE(r.first().at(0).toString(), second ? QStringLiteral("E01") : QStringLiteral("E03"));
        QCOMPARE(r.first().at(1).toString(), second ? QStringLiteral("E03") : QString());
        // The picked worker's number and name appear in the labels of the same slot.
        QCOMPARE((second ? run->lblEmployee_name2 : run->lblEmployee_name)->text(), QStringLiteral("박지훈"));
        QCOMPARE((second ? run->lblemployee_no2 : run->lblemployee_no)->text(), QStringLiteral("E03"));
    }

    void timeDialogsFromTheScreen_data()
    {
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected"); // the label after save
        // Four digits typed on the time dialog, and the label's text after the dialog closes.
        QTest::newRow("start 07:30") << false << "0730"
                                     << "07:30";
        QTest::newRow("end 10:15") << true << "1015"
                                   << "10:15";
        // 25:00 is not a time; the end label stays empty.
        QTest::newRow("end 25:00 refused") << true << "2500"
                                           << "";
        // 07:61 is not a time; the start label keeps the loaded 08:00.
        QTest::newRow("start 07:61 refused") << false << "0761"
                                             << "08:00";
    }
    void timeDialogsFromTheScreen()
    {
        QFETCH(bool, end);
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        RunScreen *run = openJob(kRecord);
        // A time counts as valid when the expected label equals the digits with a colon after the
        // hour, for example "0730" becomes "07:30".
        const bool valid = expected == QString(digits).insert(2, QLatin1Char(':'));
        auto drive = [digits, valid](QWidget *d) {
            typeTime(d, digits);
            // On a refused time, save leaves the dialog open, so the cancel press closes it and
            // finish does not fail.
            press(d, QStringLiteral("cmdSave"));
            if (!valid)
                press(d, QStringLiteral("Command14"));
        };
        if (end) {
            ModalDriver::onNext<frm_S_endtime>([drive](frm_S_endtime *d) { drive(d); });
            clickLabel(run->lblEdTime);
        } else {
            ModalDriver::onNext<frm_S_starttime>([drive](frm_S_starttime *d) { drive(d); });
            clickLabel(run->lblStTime);
        }
        QVERIFY(ModalDriver::finish());
        QCOMPARE((end ? run->lblEdTime : run->lblStTime)->text(), expected);
        if (valid) {
            run->Timer1_Timer();
            // Start 07:30 to the 09:05 clock gives 95 minutes; end 10:15 from the loaded 08:00
            // start gives 135.
            QCOMPARE(run->lblMin->text(), end ? QStringLiteral("135분") : QStringLiteral("95분"));
        }
    }

    void downtimeFromTheScreen()
    {
        RunScreen *run = openJob(kRecord);
        // Two reasons recorded, then one cleared: insert, then update and delete.
        auto setMinutes = [](const QList<QPair<QString, QString>> &entries) {
            ModalDriver::onNext<frm_S_bigadong2>([entries](frm_S_bigadong2 *d) {
                for (const auto &e : entries) {
                    keypad(e.second);
                    QVERIFY(touchRowWith(d->ss, QStringLiteral("비가동코드"), e.first, QStringLiteral("분")));
                }
                press(d, QStringLiteral("cmdSave"));
            });
        };
        // The first save inserts a row for each of B01 (20 minutes) and B02 (5 minutes).
        setMinutes({{QStringLiteral("B01"), QStringLiteral("20")}, {QStringLiteral("B02"), QStringLiteral("5")}});
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        const QString q = QStringLiteral("SELECT bigadong_code, Min, Op_seq_sub, employee_su FROM P_BIGADONG "
                                         "ORDER BY bigadong_code");
        // Rows are ordered by reason code, so B01 comes first.
        auto r = rows(q);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("B01"));
        QCOMPARE(r.at(0).at(1).toInt(), 20);
        // The downtime row is keyed by the step WO-A-02, not the record number, and carries the
        // worker count 2.
        QCOMPARE(r.at(0).at(2).toString(), QStringLiteral("WO-A-02"));
        QCOMPARE(r.at(0).at(3).toInt(), 2);
        QCOMPARE(r.at(1).at(1).toInt(), 5);

        // Setting B01 to 0 deletes its row, while B02 is updated from 5 to 7 instead of getting a
        // second row.
        setMinutes({{QStringLiteral("B01"), QStringLiteral("0")}, {QStringLiteral("B02"), QStringLiteral("7")}});
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        r = rows(q);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("B02"));
        QCOMPARE(r.at(0).at(1).toInt(), 7);
    }

    // ---- worker list ---------------------------------------------------------

    void stintsAddAndEnd()
    {
        // Adds two workers, refuses a duplicate open stint, ends one and adds it again, checking
        // the stint rows after each step.
        RunScreen *run = openJob(kRecord);
        // Each stint's start is the clock time when the worker is added, cut to the minute: E02 at
        // 09:05, then E03 a minute later at 09:06.
        addWorker(run, QStringLiteral("E02"));
        m_clock.advanceSecs(60);
        addWorker(run, QStringLiteral("E03"));
        QCOMPARE(stints(QStringLiteral("WO-A-02")),
                 (QStringList{"1|E02|2026-12-12|09:05|||", "2|E03|2026-12-12|09:06|||"}));
        // The grid lists the stints by name in Idx order.
        QCOMPARE(column(run->ss, QStringLiteral("작업자명")), (QStringList{"이영희", "박지훈"}));

        // A worker with an open stint cannot be added again.
        addWorker(run, QStringLiteral("E02"));
        QCOMPARE(m_plant->sink().texts(), QStringList{QStringLiteral("해당 등록인원의 이전 작업을 완료시켜주세요.")});
        QCOMPARE(stints(QStringLiteral("WO-A-02")).size(), 2);

        // Cancelling the picker adds nobody.
        ModalDriver::onNext<frm_S_employee2>([](frm_S_employee2 *d) { press(d, QStringLiteral("Command14")); });
        QTest::mouseClick(run->btnAddEm, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(stints(QStringLiteral("WO-A-02")).size(), 2);

        // End E02 now: 09:05 to 10:35.
        m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 35, 40)));
        selectWorkerRow(run, QStringLiteral("1"));
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        QCOMPARE(stints(QStringLiteral("WO-A-02")),
                 (QStringList{"1|E02|2026-12-12|09:05|2026-12-12|10:35|90", "2|E03|2026-12-12|09:06|||"}));
        // A second press does nothing, even later.
        m_clock.advanceSecs(600);
        selectWorkerRow(run, QStringLiteral("1"));
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        QCOMPARE(stints(QStringLiteral("WO-A-02")).first(),
                 QStringLiteral("1|E02|2026-12-12|09:05|2026-12-12|10:35|90"));

        // The ended worker comes back as a new stint with the next Idx.
        addWorker(run, QStringLiteral("E02"));
        QCOMPARE(stints(QStringLiteral("WO-A-02")).last(), QStringLiteral("3|E02|2026-12-12|10:45|||"));
    }

    void typedEndTime()
    {
        RunScreen *run = openJob(kRecord);
        // The worker's stint starts at the clock's 09:05.
        addWorker(run, QStringLiteral("E02")); // 09:05
        // The end-time cell is found by its column caption, so the touches below hit it even if
        // the columns move.
        const int col = run->ss->colFromId(QStringLiteral("종료시간"));

        // A cancelled dialog leaves the cell as it was.
        ModalDriver::onNext<frm_S_Usertime>([](frm_S_Usertime *d) {
            typeTime(d, QStringLiteral("1100"));
            press(d, QStringLiteral("Command14"));
        });
        touch(run->ss, 1, col);
        QVERIFY(ModalDriver::finish());
        // A cancelled time dialog leaves the cell empty.
        QCOMPARE(run->ss->text(col, 1), QString());

        // A time before the start is refused at the end, nothing saved.
        ModalDriver::onNext<frm_S_Usertime>([](frm_S_Usertime *d) {
            typeTime(d, QStringLiteral("0800"));
            press(d, QStringLiteral("cmdSave"));
        });
        touch(run->ss, 1, col);
        QVERIFY(ModalDriver::finish());
        // The typed 08:00 is shown in the cell even though it is before the 09:05 start; the check
        // comes only when the stint is ended.
        QCOMPARE(run->ss->text(col, 1), QStringLiteral("08:00"));
        // The notice sink is cleared so the check below sees only the notice raised by ending the
        // stint.
        m_plant->sink().clear();
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        QCOMPARE(m_plant->sink().texts(), QStringList{QStringLiteral("작업종료 시간을 확인해주세요.")});
        // The refusal is shown with the critical icon and leaves the stint open.
        QCOMPARE(m_plant->sink().shown().first().icon, vel::MsgIcon::Critical);
        QCOMPARE(stints(QStringLiteral("WO-A-02")), QStringList{"1|E02|2026-12-12|09:05|||"});

        // A later time is saved as typed, with the minutes up to it.
        ModalDriver::onNext<frm_S_Usertime>([](frm_S_Usertime *d) {
            typeTime(d, QStringLiteral("1130"));
            press(d, QStringLiteral("cmdSave"));
        });
        touch(run->ss, 1, col);
        QVERIFY(ModalDriver::finish());
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        // The typed 11:30 is saved as the end, not the clock time, and 09:05 to 11:30 gives 145
        // minutes.
        QCOMPARE(stints(QStringLiteral("WO-A-02")), QStringList{"1|E02|2026-12-12|09:05|2026-12-12|11:30|145"});

        // An ended worker's cell opens nothing.
        touch(run->ss, 1, col);
        QVERIFY(ModalDriver::finish());
    }

    void stintsAddressedByIdx()
    {
        // Ten stints, the first nine ended; the list keeps 1..10 in order
        // and ending the row of stint 10 closes stint 10, also after a sort.
        for (int i = 1; i <= 10; ++i)
            exec(QStringLiteral(
                     "INSERT INTO P_SANGSAN_USER (Idx, Seq, Seq_sub, employee_no, SDate, Stime, EDate, ETime, "
                     "TotalTime) VALUES ('%1', 'WO-A', 'WO-A-02', 'E0%2', '2026-12-12', '08:0%3', %4, %5, %6)")
                     .arg(i)
                     .arg(i == 10 ? 3 : 2)
                     .arg(i % 10)
                     .arg(i == 10 ? QStringLiteral("NULL") : QStringLiteral("'2026-12-12'"))
                     .arg(i == 10 ? QStringLiteral("NULL") : QStringLiteral("'08:30'"))
                     .arg(i == 10 ? QStringLiteral("NULL") : QStringLiteral("25")));
        // The stints are written before the load, so the grid is built from these rows.
        RunScreen *run = openJob(kRecord);
        QCOMPARE(column(run->ss, QStringLiteral("순서")),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        // Sort by the name column: stint 10 (박지훈) moves to the top.
        const int nameCol = run->ss->colFromId(QStringLiteral("작업자명"));
        QTest::mouseClick(run->ss->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(run->ss->horizontalHeader()->sectionViewportPosition(nameCol - 1) + 10, 10));
        // After the sort, stint 10 is in row 1, so the row position no longer matches its Idx.
        QCOMPARE(rowWith(run->ss, QStringLiteral("순서"), QStringLiteral("10")), 1);
        selectWorkerRow(run, QStringLiteral("10"));
        // The end must reach stint 10, not the tenth row: 08:00 to the 09:05 clock = 65 minutes.
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        QCOMPARE(stints(QStringLiteral("WO-A-02")).last(),
                 QStringLiteral("10|E03|2026-12-12|08:00|2026-12-12|09:05|65"));
        // Stint 1 is untouched by ending the stint that now shares its old row.
        QCOMPARE(stints(QStringLiteral("WO-A-02")).first(),
                 QStringLiteral("1|E02|2026-12-12|08:01|2026-12-12|08:30|25"));

        // A new stint takes its Idx from the database: 11, whatever the grid shows.
        run->ss->setMaxRows(3);
        addWorker(run, QStringLiteral("E02"));
        // The new stint is numbered 11, one past the largest Idx in the database.
        QCOMPARE(stints(QStringLiteral("WO-A-02")).last(), QStringLiteral("11|E02|2026-12-12|09:05|||"));
        // After the add the grid is reloaded with all 11 stints.
        QCOMPARE(run->ss->maxRows(), 11);
    }

    void stintEndedElsewhereNotOverwritten()
    {
        // Simulates another terminal ending a stint while this screen still shows it open.
        RunScreen *run = openJob(kRecord);
        addWorker(run, QStringLiteral("E02"));
        // Another terminal ends the stint; this grid still shows it open.
        exec(QStringLiteral("UPDATE P_SANGSAN_USER SET EDate = '2026-12-12', ETime = '09:10', TotalTime = 5 "
                            "WHERE Seq_sub = 'WO-A-02' AND Idx = 1"));
        m_clock.advanceSecs(3600);
        selectWorkerRow(run, QStringLiteral("1"));
        // The end only applies to a stint that is still open, so it fails here and shows the
        // save-failed notice.
        QCOMPARE(noticeOf([run] { QTest::mouseClick(run->btnEndUser, Qt::LeftButton); }), QStringLiteral("저장 실패"));
        // The database keeps the other terminal's end at 09:10 with 5 minutes, not the clock time
        // an hour later.
        QCOMPARE(stints(QStringLiteral("WO-A-02")), QStringList{"1|E02|2026-12-12|09:05|2026-12-12|09:10|5"});
        // After the failure the grid shows the end time found in the database.
        QCOMPARE(column(run->ss, QStringLiteral("종료시간")), QStringList{"09:10"});
    }

    void failedInsertLeavesNoRow()
    {
        RunScreen *run = openJob(kRecord);
        // The trigger aborts every insert into the stint table, so adding a worker fails.
        refuse("CREATE TRIGGER no_stint BEFORE INSERT ON P_SANGSAN_USER "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        ModalDriver::onNext<frm_S_employee2>([](frm_S_employee2 *d) {
            QVERIFY(touchRowWith(d->ss, QStringLiteral("사번"), QStringLiteral("E02"), QStringLiteral("작업자명")));
            press(d, QStringLiteral("cmdSave"));
        });
        QCOMPARE(noticeOf([run] { QTest::mouseClick(run->btnAddEm, Qt::LeftButton); }), QStringLiteral("저장 실패"));
        // A failed insert leaves the grid without rows and the table without stints.
        QCOMPARE(run->ss->maxRows(), 0);
        QCOMPARE(stints(QStringLiteral("WO-A-02")), QStringList());
    }

    // ---- navigation ----------------------------------------------------------

    void backToTheList()
    {
        // The list is shown first so it exists as the screen the top bar returns to.
        auto *list = vel::ui::form<ListScreen>();
        list->show();
        RunScreen *run = openJob(kRecord);
        // The list is hidden before the click, so seeing it again proves the top-bar button
        // brought it back.
        list->hide();
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(list->isVisible());
        QVERIFY(!run->isVisible());
        // Going back only hides the run screen; the form stays loaded with its record.
        QVERIFY(vel::ui::isLoaded<RunScreen>()); // hidden, kept
        const int row = list->ss->activeRow();
        // The list has the order of the loaded job, WO-A, selected.
        QCOMPARE(list->spreadOrders().TextWithColID(QStringLiteral("작업지시번호"), row), QStringLiteral("WO-A"));
        QCOMPARE(run->lblOp_seq_sub->text(), kRecord);
    }

    // Every shown column of the worker grid lies within the panel.
    void workerGridFits()
    {
        RunScreen *run = openJob(kRecord);
        addWorker(run, QStringLiteral("E02"));
        // Grid columns 3 to 8 are checked in the first row; each must be wider than 100 pixels and
        // end inside the viewport.
        for (int c = 3; c <= 8; ++c) {
            const QRect r = run->ss->cellRect(c, 1);
            QVERIFY2(r.width() > 100 && r.right() < run->ss->viewport()->width(), qPrintable(QString::number(c)));
        }
    }

    // ---- job end -------------------------------------------------------------

    void jobEndFromTheScreen_data()
    {
        QTest::addColumn<QString>("quantity");
        // lastStep marks step WO-A-03 as ended beforehand, so WO-A-02 is the step whose end
        // completes the order.
        QTest::addColumn<bool>("lastStep");
        QTest::addColumn<QString>("stepStatus");
        QTest::addColumn<QStringList>("messages");
        // 80 is below the target of 100, so the step is set to 1 and the record is left paused.
        QTest::newRow("below target") << "80" << false << "1" << QStringList{"저장이 완료되었습니다."};
        // At the target of 100 the step is set to 3 and gets an end date.
        QTest::newRow("at target") << "100" << false << "3" << QStringList{"저장이 완료되었습니다."};
        // Ending the last step shows a second notice, completes the order and writes a product
        // receipt.
        QTest::newRow("last step") << "100" << true << "3" << QStringList{"저장이 완료되었습니다.", "최종작업완료."};
    }
    void jobEndFromTheScreen()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, lastStep);
        QFETCH(QString, stepStatus);
        QFETCH(QStringList, messages);
        // With WO-A-03 already at 3, ending WO-A-02 leaves no unfinished step in WO-A.
        if (lastStep)
            exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '3' WHERE SEQ_SUB = 'WO-A-03'"));
        auto *list = vel::ui::form<ListScreen>();
        list->show();
        RunScreen *run = openJob(kRecord);
        list->hide();
        // The stint starts at 09:05 and is closed by the job end.
        addWorker(run, QStringLiteral("E02"));
        keypad(quantity);
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // The job ends at 10:00:30; the tick makes the screen use this time, cut to 10:00.
        m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 30)));
        run->Timer1_Timer();

        QStringList shown;
        // One handler per expected notice, each dismissing it with Command14; a missing or extra
        // notice fails finish or the comparison below.
        for (int i = 0; i < messages.size(); ++i)
            ModalDriver::onNext<frm_MSG_001>([&shown](frm_MSG_001 *d) {
                shown << d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(shown, messages);

        const auto step = rows(QStringLiteral("SELECT END_YN, qty, ISNULL(end_date,'') FROM B_JAKUPJISI_MASTER_SUB "
                                              "WHERE SEQ_SUB = 'WO-A-02'"));
        QCOMPARE(step.size(), 1);
        QCOMPARE(step.first().at(0).toString(), stepStatus);
        // The step's quantity is the entered good quantity, not the record's earlier 40.
        QCOMPARE(step.first().at(1).toString(), quantity);
        QCOMPARE(step.first().at(2).toString(),
                 stepStatus == QLatin1String("3") ? QStringLiteral("2026-12-12") : QString());
        const auto rec = rows(QStringLiteral("SELECT Qty, Etime, Min, CAST(ISNULL(Pause_check,0) AS INT), employee_Su "
                                             "FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                                  .arg(kRecord));
        QCOMPARE(rec.size(), 1);
        QCOMPARE(rec.first().at(0).toString(), quantity);
        QCOMPARE(rec.first().at(1).toString(), QStringLiteral("10:00"));
        // The record ends at 10:00, 120 minutes after its 08:00 start.
        QCOMPARE(rec.first().at(2).toInt(), 120);
        // Only the below-target end leaves Pause_check set to 1.
        QCOMPARE(rec.first().at(3).toInt(), stepStatus == QLatin1String("1") ? 1 : 0);
        // The open stint is closed at the job end: 09:05 to 10:00 = 55 minutes.
        QCOMPARE(stints(QStringLiteral("WO-A-02")), QStringList{"1|E02|2026-12-12|09:05|2026-12-12|10:00|55"});
        // The order's status becomes 3 only when its last step ends; otherwise it reads 1 here.
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-A'")),
                 lastStep ? QStringLiteral("3") : QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO")).toInt(), lastStep ? 1 : 0);

        // Back on the refreshed list with the order selected; the run screen is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vel::ui::isLoaded<RunScreen>());
        QVERIFY(list->isVisible());
        // After the last step the order is complete, so its selection on the list is not checked.
        if (!lastStep) {
            const int row = list->ss->activeRow();
            QCOMPARE(list->spreadOrders().TextWithColID(QStringLiteral("작업지시번호"), row), QStringLiteral("WO-A"));
        }
    }

    void jobEndRefusals()
    {
        RunScreen *run = openJob(kRecord);
        // The recorded quantity is 40 until the clock copies it; with 0 the end is refused.
        run->lblJakup_Cnt->setText(QStringLiteral("0"));
        QCOMPARE(noticeOf([run] { QTest::mouseClick(run->btnEnd, Qt::LeftButton); }),
                 QStringLiteral("생산수량이 0입니다."));
        // The refused end leaves the step running, with status 2.
        QCOMPARE(value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'WO-A-02'")),
                 QStringLiteral("2"));

        // A job already ended elsewhere is not ended again.
        run->Timer1_Timer();
        run->lblJakup_Cnt->setText(QStringLiteral("100"));
        run->lblOk_Cnt->setText(QStringLiteral("100"));
        // Another terminal ends the step first, so this end finds it already at 3.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '3' WHERE SEQ_SUB = 'WO-A-02'"));
        QCOMPARE(noticeOf([run] { QTest::mouseClick(run->btnEnd, Qt::LeftButton); }), QStringLiteral("저장 실패"));
        // The refused end keeps the screen open and loaded, and the record keeps its quantity of
        // 40.
        QVERIFY(run->isVisible());
        QVERIFY(vel::ui::isLoaded<RunScreen>());
        QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord)),
                 QStringLiteral("40"));
    }

    // A picture of the screen on the demo plant with a running job: saved in
    // the test folder, and in $VEL_SCREENSHOTS when that is set.
    void pictureOnTheDemoPlant()
    {
        // Switches to the demo plant's data for this test instead of the fixture.
        QVERIFY(useDemoPlant());
        // Picks the running step (status 2) with the highest record number among those with at
        // least one stint, so the picture shows a filled worker grid.
        const auto running = rows(QStringLiteral(
            "SELECT TOP 1 P.Op_Seq_sub, S.SEQ, S.SEQ_SUB FROM P_SANGSAN_MASTER P JOIN B_JAKUPJISI_MASTER_SUB S "
            "ON S.SEQ_SUB = P.Seq_Sub WHERE S.END_YN = '2' AND EXISTS (SELECT 1 FROM P_SANGSAN_USER U "
            "WHERE U.Seq_sub = S.SEQ_SUB) ORDER BY P.Op_Seq_sub DESC"));
        QVERIFY(!running.isEmpty());
        RunScreen *run = openJob(running.first().at(0).toString(), running.first().at(1).toString(),
                                 running.first().at(2).toString());
        QVERIFY(!run->lblOp_seq_sub->text().isEmpty());
        // The second worker's name is set so the picture shows that label filled.
        run->lblEmployee_name2->setText(QStringLiteral("이영희"));
        run->Timer1_Timer();
        QVERIFY(run->ss->maxRows() > 0);
        const QImage shot = run->grab().toImage();
        // The grabbed screen is checked at 1920 by 1040 pixels.
        QCOMPARE(shot.size(), QSize(1920, 1040));
        QVERIFY(shot.save(m_plant->folder().file(QStringLiteral("runscreen.png"))));
        // The extra copy is written only when VEL_SCREENSHOTS is set, and the folder is created if
        // needed.
        const QString dir = qEnvironmentVariable("VEL_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(dir + QStringLiteral("/runscreen_loaded.png")));
        }
    }

    // ---- the whole road of one job -------------------------------------------

    void wholeRoad()
    {
        auto *list = vel::ui::form<ListScreen>();
        list->show();
        // Drives one order through the real screens: start step A-03 from the list, make entries,
        // end it, then reopen and end A-02.
        QVERIFY(QTest::qWaitForWindowExposed(list));

        // Start step A-03 (target 12.5) of WO-A on the home screen.
        QVERIFY(touchRowWith(list->ss, QStringLiteral("작업지시번호"), QStringLiteral("WO-A"),
                             QStringLiteral("작업지시번호")));
        QVERIFY(touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), QStringLiteral("WO-A-03"),
                             QStringLiteral("작업지시세부번호")));
        // Start creates a new record, shows the run screen and hides the list.
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        RunScreen *run = vel::ui::loadedForm<RunScreen>();
        QVERIFY(run && run->isVisible());
        QVERIFY(!list->isVisible());
        const QString record = run->lblOp_seq_sub->text();
        QCOMPARE(record, QStringLiteral("20261212001"));
        QCOMPARE(run->lblWC_name->text(), QStringLiteral("조립"));
        // The new record starts at the clock's 09:05, and the screen shows the step's target of
        // 12.5.
        QCOMPARE(run->lblStTime->text(), QStringLiteral("09:05"));
        QCOMPARE(run->lblJisi_Cnt->text(), QStringLiteral("12.5"));

        // Entries: workers, two workers added and one ended, a downtime.
        keypad(QStringLiteral("2"));
        clickLabel(run->lblJakupsu);
        QVERIFY(ModalDriver::finish());
        // Both workers' stints start at 09:05.
        addWorker(run, QStringLiteral("E02"));
        addWorker(run, QStringLiteral("E03"));
        // Stint 1 is ended at 09:45: 40 minutes.
        m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 45, 0)));
        selectWorkerRow(run, QStringLiteral("1"));
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);
        // Records 10 minutes of downtime under B01.
        ModalDriver::onNext<frm_S_bigadong2>([](frm_S_bigadong2 *d) {
            keypad(QStringLiteral("10"));
            QVERIFY(touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B01"), QStringLiteral("분")));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());

        // The good quantity reaches the target; the job ends at 10:05.
        keypad(QStringLiteral("13"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 5, 0)));
        run->Timer1_Timer();
        // 09:05 to 10:05 = 60 minutes.
        QCOMPARE(run->lblMin->text(), QStringLiteral("60분"));
        QString shown;
        ModalDriver::onNext<frm_MSG_001>([&shown](frm_MSG_001 *d) {
            shown = d->Lb_msg->text();
            press(d, QStringLiteral("Command14"));
        });
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(shown, QStringLiteral("저장이 완료되었습니다."));
        // Pending deletions are flushed so the closed run screen is gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list->isVisible());
        QVERIFY(!vel::ui::isLoaded<RunScreen>());

        QCOMPARE(value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'WO-A-03'")),
                 QStringLiteral("3"));
        // Stint 2 was still open, so the job end closes it at 10:05 with 60 minutes.
        QCOMPARE(
            stints(QStringLiteral("WO-A-03")),
            (QStringList{"1|E02|2026-12-12|09:05|2026-12-12|09:45|40", "2|E03|2026-12-12|09:05|2026-12-12|10:05|60"}));
        const auto rec = rows(
            QStringLiteral("SELECT Qty, Min, employee_Su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record));
        QCOMPARE(rec.size(), 1);
        QCOMPARE(rec.first().at(0).toString(), QStringLiteral("13"));
        QCOMPARE(rec.first().at(1).toInt(), 60);
        // The worker count entered at the start, 2, is saved in the record.
        QCOMPARE(rec.first().at(2).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT Min FROM P_BIGADONG WHERE Op_seq_sub = 'WO-A-03'")),
                 QStringLiteral("10"));
        // WO-A-02 is still running, so the order keeps status 2.
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-A'")),
                 QStringLiteral("2"));

        // Reopen the running step A-02 through "생산작업현황" and end it at its
        // target: the last step, so the order completes and posts.
        QVERIFY(touchRowWith(list->ss, QStringLiteral("작업지시번호"), QStringLiteral("WO-A"),
                             QStringLiteral("작업지시번호")));
        QVERIFY(touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), QStringLiteral("WO-A-02"),
                             QStringLiteral("작업지시세부번호")));
        // The day-report button opens the run screen for the running step selected on the list,
        // loading its existing record.
        QTest::mouseClick(list->topBar->btnDayReport, Qt::LeftButton);
        run = vel::ui::loadedForm<RunScreen>();
        QVERIFY(run && run->isVisible());
        QCOMPARE(run->lblOp_seq_sub->text(), kRecord);
        // 100 reaches A-02's target; since A-03 is already ended, this is the last step.
        keypad(QStringLiteral("100"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        QStringList notices;
        // Two handlers are queued: one for the save notice and one for the order-complete notice.
        for (int i = 0; i < 2; ++i)
            ModalDriver::onNext<frm_MSG_001>([&notices](frm_MSG_001 *d) {
                notices << d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(notices, (QStringList{"저장이 완료되었습니다.", "최종작업완료."}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-A'")),
                 QStringLiteral("3"));
        // Completing the order leaves one receipt row, one P_PRODUCT_STORE row and two
        // S_PRODUCT_STORE rows.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_STORE")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM S_PRODUCT_STORE")).toInt(), 2);
        QVERIFY(list->isVisible());
    }
};

// Builds the test executable with a QApplication and runs every private slot of the class as a
// test.
QTEST_MAIN(tst_RunScreen)
#include "tst_runscreen.moc"
