// The three worker pickers driven offscreen on a real embedded database:
// the lists and their filters, the save of the main and the second worker
// into the production record and onto the run screen, the added-worker
// choice, and the cases that must change nothing (close, an empty list, a
// failed write).

#include "dbrows.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "plantfixture.h"
#include "shots.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_msg_001.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using vel::dialogs::EmployeePickerForm;
using vel::dialogs::RecordWorkerPickerForm;
using vel::dialogs::RunScreenContext;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;

namespace {

// The Op_Seq_sub of the WO-A record. The fake run screen's job label starts with it, so the record
// pickers write to this record; WO-B's record 20261212002 is the one every save test expects to
// stay as it was.
const QString kRecord = QStringLiteral("20261212001");

// Employees by name order: 김민수 E01 (04), 김철수 E02 (04), 박지성 E04 (04),
// 이영희 E03 (01), 최_민 E05 (04), 홍길동 E06 (no department), O'Brien E07 (04).
const QStringList kFixture = {
    "INSERT INTO B_DEPT (dept_code, dept_name) VALUES ('01', '관리팀')",
    "INSERT INTO B_DEPT (dept_code, dept_name) VALUES ('04', '생산팀')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E01', '김민수', '04')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E02', '김철수', '04')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E03', '이영희', '01')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E04', '박지성', '04')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E05', '최_민', '04')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E06', '홍길동', NULL)",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E07', 'O''Brien', '04')",
    "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, employee_No, EMPLOYEE_No2, Sdate) "
    "VALUES ('WO-A', 'WO-A', 'WO-A-02', '20261212001', '20261212001', 'E01', 'E02', '2026-12-12')",
    "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, employee_No, EMPLOYEE_No2, Sdate) "
    "VALUES ('WO-B', 'WO-B', 'WO-B-01', '20261212002', '20261212002', 'E03', NULL, '2026-12-12')",
};

// The run screen's side.
struct FakeRunScreen {
    // Declared before the labels so that it is destroyed after them; each label leaves its parent
    // as it goes, so the window never deletes a label a second time.
    QWidget window;
    // Each label starts with WO-A's workers from the fixture, E01 김민수 and E02 김철수, so a test can
    // tell a changed label from one left alone.
    QLabel lblOp_seq_sub{kRecord, &window};
    QLabel lblEmployee_name{QStringLiteral("김민수"), &window};
    QLabel lblemployee_no{QStringLiteral("E01"), &window};
    QLabel lblEmployee_name2{QStringLiteral("김철수"), &window};
    QLabel lblemployee_no2{QStringLiteral("E02"), &window};
    // Starts with values no picker would write, so closeChangesNothing can tell whether the
    // added-worker picker emptied them or never touched them.
    QString AddNo = QStringLiteral("old-no");
    QString AddName = QStringLiteral("old-name");

    // Hands the pickers pointers into this object. They stay valid only while this FakeRunScreen
    // lives; init makes a new one for each test and cleanup destroys it.
    RunScreenContext context()
    {
        RunScreenContext c;
        c.screen = &window;
        c.lblOp_seq_sub = &lblOp_seq_sub;
        c.lblEmployee_name = &lblEmployee_name;
        c.lblemployee_no = &lblemployee_no;
        c.lblEmployee_name2 = &lblEmployee_name2;
        c.lblemployee_no2 = &lblemployee_no2;
        c.AddNo = &AddNo;
        c.AddName = &AddName;
        return c;
    }
    // Lists the labels as name, number, second name, second number, the order used by the labels
    // column of save_data.
    QStringList labels() const
    {
        return {lblEmployee_name.text(), lblemployee_no.text(), lblEmployee_name2.text(), lblemployee_no2.text()};
    }
};

// A finger on the row showing `employeeNo`.
bool touchEmployee(EmployeePickerForm *d, const QString &employeeNo)
{
    // Looks for the row whose 사번 cell holds employeeNo and touches it. Callers wrap the result in
    // QVERIFY, so a number missing from the current list fails the test.
    return vel::test::touchRowWith(d->ss, QStringLiteral("사번"), employeeNo, QStringLiteral("작업자명"));
}

// Any name other than frm_S_employee gives the second-worker picker. A misspelled name therefore
// tests frm_S_employee_Sub rather than failing. The list is already filled once the constructor
// returns, which filters checks before showing the form.
std::unique_ptr<RecordWorkerPickerForm> makeRecordPicker(const QString &name, const RunScreenContext &c)
{
    if (name == QLatin1String("frm_S_employee"))
        return std::make_unique<frm_S_employee>(c);
    return std::make_unique<frm_S_employee_Sub>(c);
}

} // namespace

// Each test function, and each data row, gets a fresh embedded database from kFixture and a fresh
// fake run screen through init and cleanup, so no test sees another's writes.
class tst_WorkerPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<vel::test::PlantFixture> m_plant;
    std::unique_ptr<FakeRunScreen> m_screen;

    // Reads both worker columns of one record. ISNULL turns a missing worker into the text (null),
    // so WO-B's empty second worker can be compared as a string. A failed query, or any row count
    // other than one, gives a one-item list holding the error, which then fails every two-item
    // comparison.
    QStringList recordWorkers(const QString &record = kRecord)
    {
        vel::db::ResultSet rs;
        vel::db::DbError err;
        if (!gCon->Query(QStringLiteral("SELECT ISNULL(employee_No,'(null)'), ISNULL(EMPLOYEE_No2,'(null)') FROM "
                                        "P_SANGSAN_MASTER WHERE Op_Seq_sub = '")
                             + record + QStringLiteral("'"),
                         rs, err)
            || rs.rowCount() != 1)
            return {QStringLiteral("query failed: ") + err.description};
        return {rs.at(0, 0).toString(), rs.at(0, 1).toString()};
    }

    // Every column of the records (or of one), to show what changed.
    QString snapshot(const QString &record = QString())
    {
        // With no record the clause is empty and the whole table is read. ORDER BY idx keeps the
        // row order fixed, so two snapshots of unchanged data compare equal.
        const QString where =
            record.isEmpty() ? QString() : QStringLiteral(" WHERE Op_Seq_sub = '") + record + QStringLiteral("'");
        return vel::test::queryCells(QStringLiteral("SELECT * FROM P_SANGSAN_MASTER") + where
                                     + QStringLiteral(" ORDER BY idx"));
    }

    // Opens the picker `Form` through its open(), with `act` run on it;
    // what open() returned.
    template <class Form, class F>
    bool openWith(F act)
    {
        // The action is queued before open() so that it is waiting when the form appears; open()
        // returns only once the form has closed.
        ModalDriver::onNext<Form>(act);
        return Form::open(m_screen->context());
    }

    // The main or the second worker's picker, by name.
    bool openRecordPicker(const QString &picker, const std::function<void(RecordWorkerPickerForm *)> &act)
    {
        // Uses the same fallback as makeRecordPicker: any other name opens the second-worker
        // picker.
        if (picker == QLatin1String("frm_S_employee"))
            return openWith<frm_S_employee>(act);
        return openWith<frm_S_employee_Sub>(act);
    }

private slots:
    void initTestCase()
    {
        // The 1920×1080 display size is the frame that fitsTheTouchPanel requires every picker to
        // fit inside.
        vel::ui::applyHouseStyle(*qApp);
        vel::ui::setDisplaySizeOverride(QSize(1920, 1080));
    }

    void init()
    {
        // A fixture that fails to open stops the test here, before the fake screen is built.
        m_plant = vel::test::PlantFixture::open(kFixture);
        QVERIFY(m_plant);
        m_screen = std::make_unique<FakeRunScreen>();
    }

    void cleanup()
    {
        // The modal driver is reset first so that an action a failed test never used cannot fire
        // in the next test. The screen goes before the database.
        ModalDriver::reset();
        m_screen.reset();
        m_plant.reset();
    }

    // Both record pickers list every employee by name; the filters match
    // any part of the text and narrow together.
    void filters_data()
    {
        // The two pickers are expected to list and filter the same way, so each row below is added
        // once for each of them.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("listed"); // employee numbers, in list order
        // Name order puts O'Brien first and then the Hangul names: 김민수, 김철수, 박지성, 이영희, 최_민, 홍길동.
        // E06 appears although it has no department.
        const QStringList all = {"E07", "E01", "E02", "E04", "E03", "E05", "E06"};
        for (const char *p : {"frm_S_employee", "frm_S_employee_Sub"}) {
            QTest::addRow("%s all", p) << p << ""
                                       << "" << all;
            // 김 matches the first letter of 김민수 and 김철수 only.
            QTest::addRow("%s name part", p) << p << "김"
                                             << "" << QStringList{"E01", "E02"};
            // 민 sits in the middle of 김민수 and at the end of 최_민, so matching is not limited to the
            // start.
            QTest::addRow("%s name inside", p) << p << "민"
                                               << "" << QStringList{"E01", "E05"};
            // Every number contains 0, so this filter keeps the whole list.
            QTest::addRow("%s number part", p) << p << ""
                                               << "0" << all;
            // 김 alone gives E01 and E02, and 2 then keeps only E02, so the two filters narrow
            // together.
            QTest::addRow("%s name and number", p) << p << "김"
                                                   << "2" << QStringList{"E02"};
            QTest::addRow("%s no match", p) << p << "없는사람"
                                            << "" << QStringList{};
            // The quote in O'B has to reach the database doubled; the row shows that it still
            // finds O'Brien.
            QTest::addRow("%s quote in the name", p) << p << "O'B"
                                                     << "" << QStringList{"E07"};
            // What the operator typed is looked for as it stands.
            QTest::addRow("%s underscore", p) << p << "_"
                                              << "" << QStringList{"E05"};
            // A percent sign finds nobody, because no name contains one. As a wildcard it would
            // have listed everyone.
            QTest::addRow("%s percent", p) << p << "%"
                                           << "" << QStringList{};
            // The brackets are matched as text, so no name matches. As a character class they
            // would have found 김민수 and 김철수.
            QTest::addRow("%s bracket", p) << p << "[김]"
                                           << "" << QStringList{};
        }
    }
    void filters()
    {
        QFETCH(QString, picker);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QStringList, listed);
        auto d = makeRecordPicker(picker, m_screen->context());
        // At load the picker lists every employee, before either filter is set.
        QCOMPARE(column(d->ss, QStringLiteral("사번")).size(), 7); // every employee at load
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        d->txtemployee_name->setText(name);
        d->txtemployee_no->setText(number);
        // The query button is pressed by name with argument 0. The list is then compared in order,
        // which also checks the name sort.
        QVERIFY(press(d.get(), QStringLiteral("cmd_query(0)")));
        QCOMPARE(column(d->ss, QStringLiteral("사번")), listed);
        // No notice may appear during a search. If one does, the failure message lists the texts
        // the sink collected.
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
        // Closes the picker with its close button so that it is not left open.
        d->Command14->click();
    }

    // The list statements as they are sent.
    void listStatements()
    {
        // Every list statement begins with this text, leading newline included. gSql holds the
        // last statement a picker built, so each comparison checks the exact text sent.
        const QString head = QStringLiteral("\nSELECT B_EMP.idx,employee_no, employee_Name\nFrom B_EMPLOYEE B_EMP");
        {
            // The added-worker picker builds its list while it is being constructed. It joins
            // B_DEPT and keeps only department '04'. The inner block destroys it before the next
            // picker is made.
            frm_S_employee2 added(m_screen->context());
            QCOMPARE(gSql,
                     head
                         + QStringLiteral("\nJOIN B_DEPT B_D on B_D.dept_code = B_EMP.dept_code\n"
                                          "WHERE B_D.dept_code = '04'\nORDER BY employee_Name"));
        }
        frm_S_employee_Sub d(m_screen->context());
        // With both filters empty, only WHERE 1=1 remains, so each filter can follow as an "and"
        // clause.
        QCOMPARE(gSql, head + QStringLiteral("\nWHERE 1=1\nORDER BY employee_Name"));
        d.txtemployee_name->setText(QStringLiteral("김"));
        d.cmd_query_Click(0);
        QCOMPARE(gSql,
                 head
                     + QStringLiteral("\nWHERE 1=1\n    and  B_EMP.employee_name like '%김%'\n"
                                      "ORDER BY employee_Name"));
        // With both filters set, the name clause comes before the number clause. The whitespace
        // before the two clauses differs, and the comparison holds it exactly.
        d.txtemployee_no->setText(QStringLiteral("2"));
        d.cmd_query_Click(0);
        QCOMPARE(gSql,
                 head
                     + QStringLiteral("\nWHERE 1=1\n    and  B_EMP.employee_name like '%김%'\n"
                                      "   and B_EMP.employee_no like '%2%'\nORDER BY employee_Name"));
        d.txtemployee_name->clear();
        // O'_ shows both escapes: the quote is doubled and the underscore becomes [_], so LIKE
        // takes it as text. The name box was cleared, so only the number clause is left.
        d.txtemployee_no->setText(QStringLiteral("O'_"));
        d.cmd_query_Click(0);
        QCOMPARE(gSql,
                 head
                     + QStringLiteral("\nWHERE 1=1\n   and B_EMP.employee_no like '%O''[_]%'\n"
                                      "ORDER BY employee_Name"));
    }

    void listLayout()
    {
        // The main picker and the added-worker picker share one layout of three columns and differ
        // only in row height and the width of the number column.
        frm_S_employee main(m_screen->context());
        frm_S_employee2 added(m_screen->context());
        for (EmployeePickerForm *d :
             {static_cast<EmployeePickerForm *>(&main), static_cast<EmployeePickerForm *>(&added)}) {
            QCOMPARE(d->ss->maxCols(), 3);
            // Columns are counted from 1. The first holds idx and is hidden, and the number and
            // name columns are shown.
            QCOMPARE(d->ss->colId(1), QStringLiteral("idx"));
            QCOMPARE(d->ss->colId(2), QStringLiteral("사번"));
            QCOMPARE(d->ss->colId(3), QStringLiteral("작업자명"));
            QVERIFY(d->ss->colHidden(1));
            QVERIFY(!d->ss->colHidden(2));
            // Every cell of the first row is locked, so a touch selects the row rather than
            // editing it.
            for (int c = 1; c <= 3; ++c)
                QVERIFY(d->ss->isLocked(c, 1));
        }
        QCOMPARE(main.ss->defaultRowHeight(), 45);
        QCOMPARE(added.ss->defaultRowHeight(), 40);
        QCOMPARE(main.ss->colWidth(2), 25.0);
        QCOMPARE(added.ss->colWidth(2), 18.0);
        // The hidden first column holds the employee's idx.
        QVERIFY(!main.ss->text(1, 1).isEmpty());
    }

    // A touched row becomes the record's worker and the screen's.
    void save_data()
    {
        // Each row touches one employee, or none, saves, and then states both worker columns of
        // WO-A and all four labels.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("touch");      // employee number, empty: touch nothing
        QTest::addColumn<QStringList>("record"); // employee_No, EMPLOYEE_No2 afterwards
        QTest::addColumn<QStringList>("labels"); // name, no, name2, no2 afterwards
        QTest::newRow("main 박지성") << "frm_S_employee"
                                     << "E04" << QStringList{"E04", "E02"}
                                     << QStringList{"박지성", "E04", "김철수", "E02"};
        // O'Brien passes through the UPDATE with the quote doubled and comes back unchanged in the
        // record and on the label.
        QTest::newRow("main with a quote")
            << "frm_S_employee"
            << "E07" << QStringList{"E07", "E02"} << QStringList{"O'Brien", "E07", "김철수", "E02"};
        // With no touch the first listed row is saved. In name order that is O'Brien, E07.
        QTest::newRow("main untouched: first row")
            << "frm_S_employee"
            << "" << QStringList{"E07", "E02"} << QStringList{"O'Brien", "E07", "김철수", "E02"};
        // The second-worker picker changes only EMPLOYEE_No2 and the second pair of labels; E01
        // and 김민수 stay.
        QTest::newRow("second 이영희") << "frm_S_employee_Sub"
                                       << "E03" << QStringList{"E01", "E03"}
                                       << QStringList{"김민수", "E01", "이영희", "E03"};
        QTest::newRow("second untouched: first row")
            << "frm_S_employee_Sub"
            << "" << QStringList{"E01", "E07"} << QStringList{"김민수", "E01", "O'Brien", "E07"};
    }
    void save()
    {
        QFETCH(QString, picker);
        QFETCH(QString, touch);
        QFETCH(QStringList, record);
        QFETCH(QStringList, labels);
        // WO-B is taken before the save, to show that the UPDATE reached only the record named on
        // the screen.
        const QString other = snapshot(QStringLiteral("20261212002"));
        bool saved = false;
        auto act = [&](RecordWorkerPickerForm *d) {
            if (!touch.isEmpty())
                QVERIFY(touchEmployee(d, touch));
            // The result of press is not checked here; the saved result and the record show
            // whether the save went through.
            press(d, QStringLiteral("cmdSave"));
        };
        saved = openRecordPicker(picker, act);
        // Returns only after the queued action has run on the picker that opened.
        QVERIFY(ModalDriver::finish());
        QVERIFY(saved);
        QCOMPARE(recordWorkers(), record);
        QCOMPARE(m_screen->labels(), labels);
        // WO-B still holds E03 and no second worker.
        QCOMPARE(recordWorkers(QStringLiteral("20261212002")), (QStringList{"E03", "(null)"}));
        QCOMPARE(snapshot(QStringLiteral("20261212002")), other);
        QVERIFY(m_plant->sink().shown().isEmpty());
        // The statement as the record pickers send it.
        const QString column =
            picker == QLatin1String("frm_S_employee") ? QStringLiteral("employee_no") : QStringLiteral("employee_No2");
        // Takes the expected worker from the column this picker writes: index 0 for the main
        // picker and 1 for the second.
        const QString no = record.at(picker == QLatin1String("frm_S_employee") ? 0 : 1);
        // The record in the WHERE clause comes from the screen's job label, 20261212001.
        QCOMPARE(gSql,
                 QStringLiteral("\nUPDATE P_SangSan_Master\nSET ") + column + QStringLiteral(" = '") + no
                     + QStringLiteral("'\nWHERE op_seq_sub = '20261212001'"));
    }

    // An empty list offers nobody: the save does nothing, the record and
    // the screen keep their workers, and the operator can search again.
    void emptyListKeepsTheWorker_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("main") << "frm_S_employee";
        QTest::newRow("second") << "frm_S_employee_Sub";
    }
    void emptyListKeepsTheWorker()
    {
        QFETCH(QString, picker);
        // Taken before anything is pressed, so that it can be compared once the second save has
        // gone through.
        const QString before = snapshot();
        const QStringList labels = m_screen->labels();
        bool openAfterSave = false;
        QString savedNo;
        auto act = [&](RecordWorkerPickerForm *d) {
            // No employee has this name, so the search leaves the list with no rows.
            d->txtemployee_name->setText(QStringLiteral("없는사람"));
            press(d, QStringLiteral("cmd_query(0)"));
            QCOMPARE(d->ss->maxRows(), 0);
            press(d, QStringLiteral("cmdSave"));
            // The picker is still open after the first save, and the test checks this after open()
            // returns.
            openAfterSave = d->isVisible();
            // A new search and a save then work as usual.
            d->txtemployee_name->setText(QStringLiteral("박"));
            press(d, QStringLiteral("cmd_query(0)"));
            press(d, QStringLiteral("cmdSave"));
        };
        QVERIFY(openRecordPicker(picker, act));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterSave);
        // The record and the labels do change in the end, which shows that the earlier save with
        // no rows wrote nothing.
        QVERIFY(snapshot() != before);
        QVERIFY(recordWorkers().contains(QStringLiteral("E04")));
        QVERIFY(m_screen->labels() != labels);
        QVERIFY(m_screen->labels().contains(QStringLiteral("박지성")));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A write the database refuses: "저장 실패", the error reported, the
    // record and the labels as they were.
    void failedSaveKeepsTheLabels_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("main") << "frm_S_employee";
        QTest::newRow("second") << "frm_S_employee_Sub";
    }
    void failedSaveKeepsTheLabels()
    {
        QFETCH(QString, picker);
        vel::db::DbError err;
        // The trigger aborts every UPDATE on P_SANGSAN_MASTER with the message record locked. It
        // is written straight into the fixture database, so the picker's save fails at the
        // database.
        QVERIFY2(vel::db::SqliteEngine::runRawScript(
                     m_plant->db(),
                     QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON P_SANGSAN_MASTER BEGIN "
                                    "SELECT RAISE(ABORT, 'record locked'); END;"),
                     err),
                 qPrintable(err.description));
        const QString before = snapshot();
        const QStringList labels = m_screen->labels();
        QString notice;
        // Starts as true so that the later check for false proves the value open() returned.
        bool saved = true;
        auto act = [&](RecordWorkerPickerForm *d) {
            QVERIFY(touchEmployee(d, QStringLiteral("E04")));
            // Queued inside the picker's action, before cmdSave is pressed, because the message
            // box opens during the save. Its text is read before Command14 closes it.
            ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            press(d, QStringLiteral("cmdSave"));
        };
        saved = openRecordPicker(picker, act);
        QVERIFY(ModalDriver::finish());
        QVERIFY(!saved);
        QCOMPARE(notice, QStringLiteral("저장 실패"));
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_screen->labels(), labels);
        // The database's refusal went through the error handler.
        QVERIFY2(m_plant->sink().texts().join(QLatin1Char('\n')).contains(QStringLiteral("record locked")),
                 qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    void closeChangesNothing_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("main") << "frm_S_employee";
        QTest::newRow("second") << "frm_S_employee_Sub";
        QTest::newRow("added") << "frm_S_employee2";
    }
    void closeChangesNothing()
    {
        QFETCH(QString, picker);
        const QString before = snapshot();
        const QStringList labels = m_screen->labels();
        // Takes the common base type, so one lambda serves all three pickers. A touch comes before
        // the close, so the close must throw away a choice that has already been made.
        auto act = [](EmployeePickerForm *d) {
            QVERIFY(touchEmployee(d, QStringLiteral("E04")));
            press(d, QStringLiteral("Command14"));
        };
        // Starts as true so that the check for false proves what open() returned.
        bool saved = true;
        if (picker == QLatin1String("frm_S_employee"))
            saved = openWith<frm_S_employee>(act);
        else if (picker == QLatin1String("frm_S_employee_Sub"))
            saved = openWith<frm_S_employee_Sub>(act);
        else
            saved = openWith<frm_S_employee2>(act);
        QVERIFY(ModalDriver::finish());
        QVERIFY(!saved);
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_screen->labels(), labels);
        // The added-worker picker empties its answer before it opens; the
        // others never touch it.
        const bool added = picker == QLatin1String("frm_S_employee2");
        // The added-worker picker empties AddNo and AddName before it opens, even when it then
        // closes without a choice. The record pickers leave the start values in place.
        QCOMPARE(m_screen->AddNo, added ? QString() : QStringLiteral("old-no"));
        QCOMPARE(m_screen->AddName, added ? QString() : QStringLiteral("old-name"));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // The added-worker picker lists department '04' by name and hands the
    // choice back without writing anything.
    void addedWorker_data()
    {
        QTest::addColumn<QString>("touch");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("name");
        QTest::newRow("박지성") << "E04"
                                << "E04"
                                << "박지성";
        // With no touch the first row, O'Brien, is handed back.
        QTest::newRow("untouched: first row") << ""
                                              << "E07"
                                              << "O'Brien";
        // An underscore in a name is handed back as it stands.
        QTest::newRow("최_민") << "E05"
                               << "E05"
                               << "최_민";
    }
    void addedWorker()
    {
        QFETCH(QString, touch);
        QFETCH(QString, no);
        QFETCH(QString, name);
        const QString before = snapshot();
        QStringList listed;
        // The list is copied before any touch, so the order shown on screen can be checked after
        // the dialog closes.
        ModalDriver::onNext<frm_S_employee2>([&](frm_S_employee2 *d) {
            listed = column(d->ss, QStringLiteral("사번"));
            if (!touch.isEmpty())
                QVERIFY(touchEmployee(d, touch));
            press(d, QStringLiteral("cmdSave"));
        });
        QVERIFY(frm_S_employee2::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        // Only department '04' is listed, by name. E03 (department '01') and E06 (no department)
        // are left out.
        QCOMPARE(listed, (QStringList{"E07", "E01", "E02", "E04", "E05"}));
        QCOMPARE(m_screen->AddNo, no);
        QCOMPARE(m_screen->AddName, name);
        // Nothing is written. The record and the run screen's labels stay as the fixture left
        // them.
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_screen->labels(), (QStringList{"김민수", "E01", "김철수", "E02"}));
    }

    void addedWorkerWithNobodyToChoose()
    {
        // Every employee is moved to department '01', so the added-worker picker, which lists only
        // '04', has nobody to offer.
        vel::test::execSql(QStringLiteral("UPDATE B_EMPLOYEE SET dept_code = '01'"));
        bool openAfterSave = false;
        ModalDriver::onNext<frm_S_employee2>([&](frm_S_employee2 *d) {
            QCOMPARE(d->ss->maxRows(), 0);
            press(d, QStringLiteral("cmdSave"));
            // Saving with no rows leaves the picker open, and only Command14 closes it. open()
            // then returns false.
            openAfterSave = d->isVisible();
            press(d, QStringLiteral("Command14"));
        });
        QVERIFY(!frm_S_employee2::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterSave);
        // Both answers end up empty because the picker cleared them before it opened, not because
        // anything was chosen.
        QVERIFY(m_screen->AddNo.isEmpty());
        QVERIFY(m_screen->AddName.isEmpty());
    }

    void notOpenedWithoutAJob()
    {
        // With no job on the screen, none of the three pickers may open.
        m_screen->lblOp_seq_sub.clear();
        // The driver watches for any form that appears, since no action is queued here.
        ModalDriver::watch();
        QVERIFY(!frm_S_employee::open(m_screen->context()));
        QVERIFY(!frm_S_employee_Sub::open(m_screen->context()));
        QVERIFY(!frm_S_employee2::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        // AddNo is expected empty even though no picker was shown.
        QVERIFY(m_screen->AddNo.isEmpty());
    }

    void fitsTheTouchPanel_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("main") << "frm_S_employee";
        QTest::newRow("second") << "frm_S_employee_Sub";
        QTest::newRow("added") << "frm_S_employee2";
    }
    void fitsTheTouchPanel()
    {
        QFETCH(QString, picker);
        std::unique_ptr<EmployeePickerForm> d;
        if (picker == QLatin1String("frm_S_employee2"))
            d = std::make_unique<frm_S_employee2>(m_screen->context());
        else
            d = makeRecordPicker(picker, m_screen->context());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // The whole frame, title bar included, has to lie within the 1920×1080 display set in
        // initTestCase.
        QVERIFY(QRect(0, 0, 1920, 1080).contains(d->frameGeometry()));
        for (const auto *b : d->findChildren<vel::ui::TouchButton *>()) {
            // Each touch button has to be at least 120×90 and keep a text size of at least 14
            // after fitting. A failure names the button.
            QVERIFY2(b->width() >= 120 && b->height() >= 90, qPrintable(b->objectName()));
            QVERIFY2(b->fittedPointSize() >= 14, qPrintable(b->objectName()));
        }
        // The touch comes before the screenshot so that the picture shows a selected row. It is
        // checked afterwards so that the picture is taken even when the touch fails.
        const bool touched = touchEmployee(d.get(), QStringLiteral("E04"));
        vel::test::shoot(d.get(), picker);
        QVERIFY(touched);
        // The shown columns fill the frame beside the scroll bar, no
        // sideways scrolling, captions readable.
        QCOMPARE(vel::test::gridFitProblems(d->ss), QString());
        d->Command14->click();
    }
};

QTEST_MAIN(tst_WorkerPicker)
#include "tst_workerpicker.moc"
