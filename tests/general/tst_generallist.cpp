// The general-edition work-order screen (steps narrowed by process and
// machine) driven offscreen on a real embedded database: the buttons and the
// filters they set, a row touch, the checks of a start in their order, the
// record a start writes and what is handed to the run screen, the day's 999th
// number, two starts interleaved, one numbering with the home screen, the
// guards against a stale grid, "생산작업현황", and more processes and
// machines than there are buttons.

#include "dbrows.h"
#include "generalfixture.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "queryplan.h"
#include "screencase.h"
#include "shots.h"
#include "testfolder.h"

#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "dialogs/frm_msg_002.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/generaljobstart.h"
#include "general/generalstatements.h"
#include "general/handover.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/topbar.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace generalfixture;
using vel::general::GeneralRunJob;
using vel::test::column;
using vel::test::noticeOf;
using vel::test::rowWith;
using Screen = frm_S_jakupjisi_list;

namespace {

// Column id of the step number in the list grid. Every row lookup and row touch below finds its
// row by this column.
const QString kStepId = QStringLiteral("작업지시번호");
// The notice expected when an earlier step of the same work order is not completed. Two data rows
// share it, and the embedded CR LF is part of the exact text the notice is compared with.
const QString kEarlierOpen = QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요.");

} // namespace

// Each test gets a fresh plant from startTest. Clicks go to the real form, and the outcome is read
// back from the grid, the buttons, the database, the message sink and the jobs the run handler
// received.
class tst_GeneralList : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // The case is built on the fixture's fixed moment kNow. Every written start time and record
    // number rests on it: the first start writes 09:05, and after m_clock advances sixty seconds
    // the next writes 09:06.
    tst_GeneralList() : ScreenCase(kNow) {}

private:
    // Counts calls of the end callback given to startCase. init sets it to zero, and exitAsksFirst
    // expects exactly one call after the exit is confirmed.
    int m_ended = 0;
    // Jobs the run handler received during the current test. An empty list means no start or
    // status request got as far as handing a job over.
    QList<GeneralRunJob> m_handed;

    // Returns the list form, showing it and waiting for exposure only on the first call. Later
    // clicks and row touches then reach a shown widget. A failed exposure only warns and the test
    // carries on.
    Screen *screen()
    {
        auto *s = vel::ui::form<Screen>();
        if (!s->isVisible()) {
            s->show();
            if (!QTest::qWaitForWindowExposed(s))
                qWarning("the screen was not exposed");
        }
        return s;
    }

    void exec(const QString &sql) { vel::test::execSql(sql); }
    QString value(const QString &sql) { return vel::test::queryValue(sql); }
    // Number of production records. Tests take it before and after a refused start to show that
    // nothing was inserted.
    int recordCount() { return value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(); }
    // END_YN of one step. As the tests set and read it, '1' means not started, '2' started and '3'
    // completed. The id is pasted in unescaped and is only ever a literal from this file.
    QString stepStatus(const QString &step)
    {
        return value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(step));
    }
    // end_yn of a whole work order. A start moves it to '2' together with its step.
    QString orderStatus(const QString &seq)
    {
        return value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(seq));
    }
    // Every status of both work-order tables, to show that nothing changed.
    QString statuses()
    {
        // Both queries are ordered by key and joined into one text, so two snapshots compare equal
        // only when no status changed and no row appeared or vanished.
        return vel::test::queryCells(QStringLiteral("SELECT SEQ_SUB, END_YN FROM B_JAKUPJISI_MASTER_SUB ORDER BY "
                                                    "SEQ_SUB"))
            + vel::test::queryCells(QStringLiteral("SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER ORDER BY SEQ"));
    }
    // Op_Seq_sub of the record written for a step, or an empty string when the step has no record.
    QString recordOf(const QString &seq)
    {
        return value(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1'").arg(seq));
    }

    // What the screen hands to the job start for a listed step.
    vel::general::GeneralStartInput inputFor(const QString &step)
    {
        // One row of the step table gives the planner the same fields the screen reads from a
        // touched row.
        const auto r = vel::test::queryRows(
            QStringLiteral("SELECT SEQ, Jakup_Sun, process_code, equipment_code, PRODUCT_CODE, ORDER_QTY, Jisi_Date, "
                           "employee_No, EMPLOYEE_Su FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'")
                .arg(step));
        vel::general::GeneralStartInput in;
        // Process, row and machine are all marked selected and the status unstarted.
        // planGeneralStart therefore sees what a click sees with that row touched and its machine
        // known.
        in.processSelected = in.hasRow = in.machineSelected = true;
        in.status = QStringLiteral("미완료");
        in.job = step;
        // An unknown step still returns an input, carrying only the flags, status and job id.
        if (r.isEmpty())
            return in;
        const QVariantList &v = r.first();
        in.workOrder = v.at(0).toString();
        in.sequence = v.at(1).toString();
        in.processCode = v.at(2).toString();
        in.equipmentCode = v.at(3).toString();
        in.productCode = v.at(4).toString();
        in.orderQty = v.at(5).toString();
        in.instructionDate = v.at(6).toString();
        in.workerCode = v.at(7).toString();
        in.workers = v.at(8).toString();
        // A fresh start reports zero produced, whatever the step's own counts hold.
        in.produced = QStringLiteral("0");
        return in;
    }

private slots:
    void initTestCase()
    {
        // The callback runs when the application is ended, so m_ended counts how many times that
        // happened.
        startCase([this] { ++m_ended; });
    }
    void cleanupTestCase() { endCase(); }

    void init()
    {
        // A fresh step plant for every test, so starts, inserts and deletes in one test never
        // reach the next.
        QVERIFY(startTest(stepPlant()));
        m_ended = 0;
        m_handed.clear();
        // Replaces the opening of the run screen. A start or a status request then only records
        // its job here. The check inside also proves that the job came from the loaded list form
        // and not from another screen.
        vel::general::setGeneralRunHandler([this](const GeneralRunJob &job, GeneralListScreen *opener) {
            QCOMPARE(opener, vel::ui::loadedForm<Screen>());
            m_handed << job;
        });
    }

    void cleanup()
    {
        // Clears the handler before the plant is torn down, leaving the default path of opening
        // the run screen.
        vel::general::setGeneralRunHandler({});
        endTest();
    }

    // ---- buttons and list --------------------------------------------------------

    void atLoadEveryProcessAndEveryOpenStepIsListed()
    {
        Screen *s = screen();
        // The three processes of the plant, in button order, by caption. With true the same
        // buttons yield their process codes.
        QCOMPARE(shownButtons(s->btnEquipment), QStringList({"사출", "도장", "조립"}));
        QCOMPARE(shownButtons(s->btnEquipment, true), QStringList({"P10", "P20", "P30"}));
        // The button pools have a fixed size whatever the data holds: 35 process buttons and 14
        // machine buttons. Only as many as have data are shown.
        QCOMPARE(s->btnEquipment.size(), 35);
        QCOMPARE(s->btnEquipment2.size(), 14);
        // At load no process is chosen, so no process button is orange and no machine button is
        // shown.
        QCOMPARE(orangeButtons(s->btnEquipment), QStringList());
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList());
        // No shown or hidden button carries a colour outside the plain and selected ones.
        QCOMPARE(strayColours(s->btnEquipment + s->btnEquipment2), QStringList());
        // The find button and the top bar's list button are orange while the whole list is shown
        // unfiltered.
        QCOMPARE(s->btnFind->backColor(), QColor(255, 128, 0));
        QCOMPARE(s->topBar->btnJakupJisi->backColor(), QColor(255, 128, 0));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("작업 전체조회"));
        QVERIFY(s->btnJakup->isHidden());
        QVERIFY(s->btnCancel->isHidden());
        // The fixture's open steps, plus its steps completed on the listing day, in step order.
        QCOMPARE(column(s->ss, kStepId), listedSteps());

        // Filled by position.
        clsSpread &g = s->spread();
        // W1-3 is the third step of work order W1, which shows in its 지시순번 of 3 and its hidden
        // full work-order number W1.
        const int r = rowWith(s->ss, kStepId, QStringLiteral("W1-3"));
        const QStringList ids = {"지시순번", "공정코드",   "설비코드", "설비명",           "기종명",
                                 "품번",     "품명",       "지시일자", "작업자코드",       "작업자",
                                 "단위",     "완제품유무", "완료여부", "전체작업지시번호", "LastNo"};
        const QStringList texts = {
            "3",      "P30", "M4", "조립 라인 1", "HV300", "PA", "프론트 범퍼 브라켓 LH", "2026-12-12", "E01",
            "김민수", "EA",  "완", "미완료",      "W1",    "4"};
        // Each text column is checked in turn against the row's cell.
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(g.TextWithColID(ids.at(i), r), texts.at(i));
        // The quantity and worker columns are read as values instead of as shown text.
        QCOMPARE(g.ValueWithColID(QStringLiteral("작업지시수량"), r), QStringLiteral("100"));
        QCOMPARE(g.ValueWithColID(QStringLiteral("작업인원"), r), QStringLiteral("1"));
        const int w2 = rowWith(s->ss, kStepId, QStringLiteral("W2-1"));
        QCOMPARE(g.ValueWithColID(QStringLiteral("양품수량"), w2), QStringLiteral("20"));
        // The full work-order number is loaded but hidden; the machine name stays visible.
        QVERIFY(s->ss->colHidden(s->ss->colFromId(QStringLiteral("전체작업지시번호"))));
        QVERIFY(!s->ss->colHidden(s->ss->colFromId(QStringLiteral("설비명"))));

        // Rows coloured over all columns by status.
        for (int row = 1; row <= s->ss->maxRows(); ++row) {
            const QString status = g.TextWithColID(QStringLiteral("완료여부"), row);
            const QColor expected = status == QStringLiteral("완료") ? QColor(0, 192, 0)
                : status == QStringLiteral("진행중")                 ? QColor(255, 255, 128)
                                                                     : QColor(255, 255, 255);
            for (int col = 1; col <= s->ss->maxCols(); ++col)
                QCOMPARE(s->ss->spreadModel()->backColor(col, row), expected);
        }
        // The fixture holds exactly two running steps, so the yellow case above is exercised.
        QCOMPARE(column(s->ss, QStringLiteral("완료여부")).count(QStringLiteral("진행중")), 2);
        // Loading raised no message box.
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void aProcessThenAMachineNarrowTheListAndARefreshClearsThem()
    {
        Screen *s = screen();
        // A process button sets a process-only filter and refills both the grid and the machine
        // buttons.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QCOMPARE(s->filter(), QStringLiteral("AND B_PR.process_code = 'P10'"));
        QCOMPARE(column(s->ss, kStepId), QStringList({"W1-1", "W2-1", "W3-1", "W5-1"}));
        // The order of the machine buttons is not pinned, so the captions are sorted before
        // comparing.
        QStringList machines = shownButtons(s->btnEquipment2);
        machines.sort();
        QCOMPARE(machines, QStringList({"사출기 1호기", "사출기 2호기"}));
        QCOMPARE(orangeButtons(s->btnEquipment), QStringList({"사출"}));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList());
        // With a filter active, the find button goes back to the plain colour.
        QCOMPARE(s->btnFind->backColor(), GeneralListScreen::plainColor());
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("사출"));
        // The screen's selection fields hold the process code and name, and empty machine fields
        // until a machine is pressed.
        QCOMPARE(QStringList({s->lvJakup_procode, s->lvJakup_proname, s->lvJakup_equipcode, s->lvJakup_equipname}),
                 QStringList({"P10", "사출", "", ""}));

        // A machine button replaces the filter with one holding both the machine and the process
        // condition, each on its own line after a leading newline.
        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("사출기 2호기")));
        QCOMPARE(s->filter(), QStringLiteral("\nAND B_JAK.equipment_code = 'M2'\nAND B_JAK.process_code = 'P10'"));
        QCOMPARE(column(s->ss, kStepId), QStringList({"W2-1", "W3-1"}));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("사출 (사출기 2호기)"));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList({"사출기 2호기"}));
        QCOMPARE(QStringList({s->lvJakup_procode, s->lvJakup_proname, s->lvJakup_equipcode, s->lvJakup_equipname}),
                 QStringList({"P10", "사출", "M2", "사출기 2호기"}));

        // Another process: its one machine, none selected (the machine button
        // that was orange is hidden now and selects nothing).
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("도장")));
        // The new process shows only its machines. The selection drops the machine while keeping
        // the process.
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList({"도장 라인 1"}));
        QCOMPARE(strayColours(s->btnEquipment + s->btnEquipment2), QStringList());
        QVERIFY(!s->selection().machineSelected);
        QVERIFY(s->selection().processSelected);
        QCOMPARE(s->lvJakup_equipcode, QString());
        QCOMPARE(column(s->ss, kStepId), QStringList({"W1-2", "W2-2", "W4-09"}));

        // The find button clears the filter, every orange button, the machine buttons, the caption
        // and the selection fields together.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(s->filter(), QString());
        QCOMPARE(column(s->ss, kStepId), listedSteps());
        QCOMPARE(orangeButtons(s->btnEquipment), QStringList());
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList());
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("작업 전체조회"));
        QVERIFY(!s->selection().processSelected);
        QCOMPARE(s->lvJakup_procode, QString());
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A long list shows its first rows at once; the rest follows once they
    // are painted, each row coloured by its status as it arrives.
    void aLongListShowsItsFirstRowsAndColoursTheRestAsItArrives()
    {
        // Rows are inserted on the raw SQLite handle: 300 copies of W1-3 named W1-3-001 to
        // W1-3-300. END_YN cycles by i % 3, so i = 3 gives '1', i = 1 gives '2' and i = 2 gives
        // '3'. end_date takes the copy's instruction date, which is the listing day, so the
        // completed copies still pass the list's WHERE clause.
        auto *engine = static_cast<vel::db::SqliteEngine *>(gCon->engine());
        const char *copies =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
            " INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code,"
            " equipment_code, Jisi_Date, Wan_date, Progress, ORDER_QTY, qty, Wan_Yn, EMPLOYEE_Su, employee_No,"
            " END_YN, end_date)"
            " SELECT 'W1-3-' || printf('%03d', i), SEQ, Jakup_Sun, PRODUCT_CODE, process_code, equipment_code,"
            " Jisi_Date, Wan_date, Progress, ORDER_QTY, qty, Wan_Yn, EMPLOYEE_Su, employee_No,"
            " CASE i % 3 WHEN 0 THEN '1' WHEN 1 THEN '2' ELSE '3' END, Jisi_Date"
            " FROM B_JAKUPJISI_MASTER_SUB, n WHERE SEQ_SUB = 'W1-3'";
        // The SQLite error text becomes the failure message if the insert fails.
        QVERIFY2(sqlite3_exec(engine->handle(), copies, nullptr, nullptr, nullptr) == SQLITE_OK,
                 sqlite3_errmsg(engine->handle()));
        Screen *s = screen();
        // 조립 is P30, the process of W1-3, so all the copies fall inside this filter.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("조립")));
        vel::grid::SpreadModel *model = s->ss->spreadModel();
        // Right after the press only the first 100 rows are loaded, and the model still has rows
        // pending.
        QVERIFY(model->fillPending());
        QCOMPARE(s->ss->loadedRows(), 100);
        // QTRY spins the event loop until the model has delivered the remaining rows.
        QTRY_VERIFY(!model->fillPending());
        const QStringList steps = column(s->ss, kStepId);
        // All 300 copies arrive, and the grid's row count matches the loaded rows.
        QCOMPARE(steps.filter(QStringLiteral("W1-3-")).size(), 300);
        QCOMPARE(steps.size(), s->ss->loadedRows());
        clsSpread &g = s->spread();
        QStringList seen;
        for (int row = 1; row <= s->ss->maxRows(); ++row) {
            const QString status = g.TextWithColID(QStringLiteral("완료여부"), row);
            seen << status;
            const QColor expected = status == QStringLiteral("완료") ? QColor(0, 192, 0)
                : status == QStringLiteral("진행중")                 ? QColor(255, 255, 128)
                                                                     : QColor(255, 255, 255);
            // Only the first and last column of each row are compared.
            for (int col : {1, s->ss->maxCols()})
                QCOMPARE(model->backColor(col, row), expected);
        }
        seen.removeDuplicates();
        // All three statuses occurred, so rows arriving late were coloured for each case.
        QCOMPARE(seen.size(), 3);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void aRowTouchShowsItsProcessAndMachineSelected()
    {
        Screen *s = screen();
        // Touching a row of W1-2, a 도장 step, selects its process and machine buttons without
        // applying any filter.
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W1-2")));
        QCOMPARE(orangeButtons(s->btnEquipment), QStringList({"도장"}));
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList({"도장 라인 1"}));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList({"도장 라인 1"}));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("도장 (도장 라인 1)"));
        QCOMPARE(s->btnFind->backColor(), GeneralListScreen::plainColor());
        // The list and its filter stay.
        QCOMPARE(s->filter(), QString());
        QCOMPARE(column(s->ss, kStepId), listedSteps());
        QCOMPARE(QStringList({s->lvJakup_procode, s->lvJakup_proname, s->lvJakup_equipcode, s->lvJakup_equipname}),
                 QStringList({"P20", "도장", "M3", "도장 라인 1"}));

        // A process pressed, no machine; then a row touch shows the row's
        // machine selected, and that is what the registration gets.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W3-1")));
        const vel::general::JobRegisterSelection sel = s->selection();
        QVERIFY(sel.processSelected && sel.machineSelected);
        QCOMPARE(QStringList({sel.processCode, sel.processName, sel.equipmentCode, sel.equipmentName}),
                 QStringList({"P10", "사출", "M2", "사출기 2호기"}));
        QCOMPARE(s->filter(), QStringLiteral("AND B_PR.process_code = 'P10'"));
    }

    void whereNoMachineAnswersAllMachineButtonsAreHidden()
    {
        // A step without instruction date: the row's machine statement
        // matches no row.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET Jisi_Date = NULL WHERE SEQ_SUB = 'W1-1'"));
        Screen *s = screen();
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        // Before the touch, both 사출 machines are shown.
        QCOMPARE(shownButtons(s->btnEquipment2).size(), 2);
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W1-1")));
        // The touch hides every machine button and leaves no machine selected, and no message box
        // is raised.
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList());
        QVERIFY(!s->selection().machineSelected);

        // The machines of a process removed after the buttons were filled.
        exec(QStringLiteral("DELETE FROM B_EQUIPMENT_TIME WHERE process_code = 'P20'"));
        // The process button still comes from the list filled at load. Its machines are gone, so
        // no machine button shows, while the process filter still lists that process's steps.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("도장")));
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList());
        QCOMPARE(column(s->ss, kStepId), QStringList({"W1-2", "W2-2", "W4-09"}));
        QCOMPARE(strayColours(s->btnEquipment + s->btnEquipment2), QStringList());
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void moreProcessesAndMachinesThanButtonsFillWhatFits()
    {
        // 36 processes (one with a quote in its code) and 16 machines of 사출.
        QStringList extra;
        // Q'01 plus X01 to X32 make 33 new processes. With the plant's three that is 36, one more
        // than the 35 process buttons.
        QStringList codes = {"Q'01"};
        for (int i = 1; i <= 32; ++i)
            codes << QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString &c : codes) {
            // Quotes are doubled so the fixture's own inserts stay valid SQL literals.
            const QString q = QString(c).replace(QLatin1Char('\''), QStringLiteral("''"));
            exec(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('%1', '공정 %1')").arg(q));
            exec(QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name) VALUES ('E%1', '설비 %1')")
                     .arg(q));
            exec(QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code) VALUES ('E%1', '%1')")
                     .arg(q));
        }
        // Fourteen new machines plus the two existing 사출 machines make 16 for P10, against 14
        // machine buttons.
        for (int i = 1; i <= 14; ++i) {
            exec(QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name) VALUES ('N%1', '사출기 "
                                "N%1')")
                     .arg(i, 2, 10, QLatin1Char('0')));
            exec(QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code) VALUES ('N%1', 'P10')")
                     .arg(i, 2, 10, QLatin1Char('0')));
        }
        // The count proves that 36 processes reach the button statement.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(DISTINCT process_code) FROM B_EQUIPMENT_TIME")),
                 QStringLiteral("36"));

        Screen *s = screen();
        // Only 35 process buttons and 14 machine buttons are filled. The surplus is left out
        // without a message.
        QCOMPARE(shownButtons(s->btnEquipment).size(), 35);
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QCOMPARE(shownButtons(s->btnEquipment2).size(), 14);

        // The quoted code goes through the filter and both statements whole.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("공정 Q'01")));
        // The code's quote is doubled inside the filter, so the statement keeps the whole code as
        // a single literal.
        QCOMPARE(s->filter(), QStringLiteral("AND B_PR.process_code = 'Q''01'"));
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList({"설비 Q'01"}));
        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("설비 Q'01")));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("공정 Q'01 (설비 Q'01)"));
        // No step belongs to the new process, so the grid is empty and raises no message. On
        // failure the message texts are printed.
        QCOMPARE(s->ss->maxRows(), 0);
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    // ---- job start: checks ------------------------------------------------------------

    void theChecksOfAStartInTheirOrder_data()
    {
        // Each row sets up a state that passes every earlier check of a start and fails exactly at
        // one. Rows are listed in the order the checks run.
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        // Nothing is pressed, but the unfiltered grid has an active row, so the first check is the
        // process check.
        QTest::newRow("no process, a row active") << ""
                                                  << ""
                                                  << ""
                                                  << "공정을 먼저 선택하십시오.";
        // 조립 라인 3 has no steps, so the grid is empty after both presses.
        QTest::newRow("no rows") << "조립"
                                 << "조립 라인 3"
                                 << ""
                                 << "작업지시가 없습니다.";
        QTest::newRow("in progress") << ""
                                     << ""
                                     << "W2-1"
                                     << "이미 진행중인 작업입니다.";
        QTest::newRow("completed") << ""
                                   << ""
                                   << "W2-2"
                                   << "이미 완료된 작업입니다.";
        // 사출 is pressed and a row is active, but no machine is chosen.
        QTest::newRow("no machine") << "사출"
                                    << ""
                                    << ""
                                    << "설비를 선택해주십시오.";
        // W3-1's machine M2 already runs W2-1.
        QTest::newRow("machine running") << ""
                                         << ""
                                         << "W3-1"
                                         << "이미 가동중인 설비입니다.";
        // W1-1, the earlier step of W1-2, is not completed.
        QTest::newRow("earlier step open") << ""
                                           << ""
                                           << "W1-2" << kEarlierOpen;
        // 9 < 10 as numbers, not as texts.
        QTest::newRow("earlier step 9 of 10") << ""
                                              << ""
                                              << "W4-10" << kEarlierOpen;
    }
    void theChecksOfAStartInTheirOrder()
    {
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QString, step);
        QFETCH(QString, message);
        // Snapshots taken before the click, compared after it to show that a refused start changed
        // nothing.
        const QString before = statuses();
        const int records = recordCount();
        Screen *s = screen();
        if (!process.isEmpty())
            QVERIFY(pressButton(s->btnEquipment, process));
        if (!machine.isEmpty())
            QVERIFY(pressButton(s->btnEquipment2, machine));
        if (!step.isEmpty())
            QVERIFY(touchRow(s, kStepId, step));
        // The grid is either empty or has an active row, so each check is reached through the
        // click, not through a missing row.
        QVERIFY(s->ss->maxRows() == 0 || s->ss->activeRow() >= 1);
        // noticeOf returns the notice the click raised, which must be the one for this row's
        // check.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnStart, Qt::LeftButton); }), message);
        QCOMPARE(recordCount(), records);
        QCOMPARE(statuses(), before);
        QVERIFY(m_handed.isEmpty());
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- job start: what it writes ------------------------------------------------------

    void aStartWritesTheRecordAndHandsTheJobOver()
    {
        // A user id containing a quote must be stored whole in the record's last field.
        gUserID = QStringLiteral("U'07");
        // More workers than 16 bits hold on the second step.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET EMPLOYEE_Su = 70000 WHERE SEQ_SUB = 'W4-09'"));
        Screen *s = screen();
        // W5-1 is started with the run handler installed by init, so no run screen opens.
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W5-1")));
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));

        // Each record comes back as one line of '|'-separated fields. A null Seq_Sub reads as '-'.
        const QStringList record = vel::test::queryLines(QStringLiteral(
            "SELECT Prod_no, Seq, ISNULL(Seq_Sub, '-'), Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, "
            "Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date, "
            "employee_Su, employee_No, Last_date, Last_time, User_id FROM P_SANGSAN_MASTER WHERE Seq = 'W5-1'"));
        QCOMPARE(record.size(), 1);
        const QStringList f = record.first().split(QLatin1Char('|'));
        // Op_Seq is the day's digits followed by the counter 001, and Op_Seq_sub appends 001 to
        // it. The fixture's older record belongs to an earlier day, so it does not advance this
        // day's counter. Stime is kNow to the minute; Last_time keeps the seconds.
        const QStringList expected = {"W5",         "W5-1",       "-",          "20261212001", "20261212001001",
                                      "P10",        "M1",         "PB",         "40",          "0",
                                      "0",          "2026-12-12", "",           "09:05",       "",
                                      "0",          "2026-12-12", "2026-12-12", "3",           "E02",
                                      "2026-12-12", "090507",     "U'07"};
        QCOMPARE(f.size(), expected.size());
        for (int i = 0; i < f.size(); ++i) {
            // Fields 8 to 10 are JisiQty, Qty and Bad_Qty, compared as numbers because the column
            // may render them as "40.0".
            if (i >= 8 && i <= 10) // quantities, in the column's own form
                QCOMPARE(f.at(i).toDouble(), expected.at(i).toDouble());
            else
                QCOMPARE(f.at(i), expected.at(i));
        }
        // Starting sets both the step and its work order to '2'.
        QCOMPARE(stepStatus(QStringLiteral("W5-1")), QStringLiteral("2"));
        QCOMPARE(orderStatus(QStringLiteral("W5")), QStringLiteral("2"));

        QCOMPARE(m_handed.size(), 1);
        const GeneralRunJob &j = m_handed.first();
        QCOMPARE(QStringList({j.lvEquipment_code, j.lblseq, j.lblOp_seq_sub, j.lblProcess_code, j.lblTotal_OK,
                              j.lblTotal_Bad, j.lblWan_Yn}),
                 QStringList({"M1", "W5-1", "20261212001001", "P10", "0", "0", "완"}));
        // Since the handler took the job, the list stays open.
        QVERIFY(s->isVisible());

        // Without a handler the run screen opens on the new job, and
        // "작업지시목록" brings the list back listed again: the next start of
        // the day is 002, and the list shows it running.
        vel::general::setGeneralRunHandler({});
        // Sixty seconds later the second start writes 09:06.
        m_clock.advanceSecs(60);
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W4-09")));
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        // Without a handler, the start opens the run screen loaded with W4-09.
        auto *run = vel::ui::loadedForm<frm_S_dayReport>();
        QVERIFY(run && run->isVisible());
        QCOMPARE(run->lbl_jakupjisi_num->text(), QStringLiteral("W4-09"));
        // The run screen's list button brings the list back, freshly listed.
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
        // The second start of the day takes counter 002, giving Op_Seq_sub 002 followed by 001.
        QCOMPARE(recordOf(QStringLiteral("W4-09")), QStringLiteral("20261212002001"));
        QCOMPARE(value(QStringLiteral("SELECT Op_Seq FROM P_SANGSAN_MASTER WHERE Seq = 'W4-09'")),
                 QStringLiteral("20261212002"));
        // 70000 workers do not fit a signed 16-bit count, so the record holds the largest such
        // value, 32767.
        QCOMPARE(value(QStringLiteral("SELECT employee_Su FROM P_SANGSAN_MASTER WHERE Seq = 'W4-09'")),
                 QStringLiteral("32767"));
        QCOMPARE(value(QStringLiteral("SELECT Stime FROM P_SANGSAN_MASTER WHERE Seq = 'W4-09'")),
                 QStringLiteral("09:06"));
        const int r = rowWith(s->ss, kStepId, QStringLiteral("W4-09"));
        QCOMPARE(s->spread().TextWithColID(QStringLiteral("완료여부"), r), QStringLiteral("진행중"));
        // The list is unfiltered again, so the find button shows the selected colour.
        QCOMPARE(s->btnFind->backColor(), GeneralListScreen::selectedColor());
        // Three records: the fixture's one from an earlier day plus the two starts.
        QCOMPARE(recordCount(), 3);
    }

    void pastTheDaysLastNumberNothingIsWritten()
    {
        // A record numbered 999 for the day already exists, so the next number would need a fourth
        // digit.
        exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES ('X', '20261212999', "
                            "'20261212999001')"));
        const QString before = statuses();
        const int records = recordCount();
        Screen *s = screen();
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W1-1")));
        // btnStart_Click is called directly, and the sink catches the message box it raises.
        s->btnStart_Click();
        // The overflow yields one critical 저장실패 box and writes nothing, neither a record nor a
        // status.
        QCOMPARE(m_plant->sink().shown().size(), 1);
        QCOMPARE(m_plant->sink().shown().first().text, QStringLiteral("저장실패"));
        QCOMPARE(m_plant->sink().shown().first().caption, QStringLiteral("오류"));
        QCOMPARE(m_plant->sink().shown().first().icon, vel::MsgIcon::Critical);
        QCOMPARE(recordCount(), records);
        QCOMPARE(statuses(), before);
        QVERIFY(m_handed.isEmpty());
    }

    // Two terminals: both pass the checks, then both run their batch. One
    // start wins; the other writes nothing and says what the checks would.
    void twoStartsInterleaved_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message"); // of the second; empty: it starts too
        // The first start makes W1-1 running, so the second one finds the step taken.
        QTest::newRow("the same step") << "W1-1"
                                       << "W1-1"
                                       << "이미 진행중인 작업입니다.";
        // W1-1 and W5-1 run on the same machine, M1.
        QTest::newRow("the same machine") << "W1-1"
                                          << "W5-1"
                                          << "이미 가동중인 설비입니다.";
        // Different machines: both start and number 001 then 002.
        QTest::newRow("other machines") << "W1-1"
                                        << "W4-09"
                                        << "";
    }
    void twoStartsInterleaved()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        using namespace vel::general;
        // The list form's name is what the planner and the runner receive as the location of the
        // start.
        const QString location = QString::fromLatin1(kStepListFormName);
        // Both plans are made before either runs, so both passed the checks against the same
        // unchanged database.
        const GeneralStartPlan a = planGeneralStart(inputFor(first), gCon, location);
        const GeneralStartPlan b = planGeneralStart(inputFor(second), gCon, location);
        QVERIFY(a.ready && b.ready);
        const QString secondOrder = inputFor(second).workOrder;
        // The second work order's status is saved before any start, to show later that a losing
        // start leaves it alone.
        const QString secondOrderBefore = orderStatus(secondOrder);

        // Whichever runs first wins and takes the day's first number.
        const JobStartResult ra = runGeneralStart(a, gCon, location);
        QCOMPARE(ra.outcome, JobStartOutcome::Started);
        QCOMPARE(ra.record, QStringLiteral("20261212001001"));
        const JobStartResult rb = runGeneralStart(b, gCon, location);
        // With no message expected, the second start also succeeds with the next number and marks
        // its step started.
        if (message.isEmpty()) {
            QCOMPARE(rb.outcome, JobStartOutcome::Started);
            QCOMPARE(rb.record, QStringLiteral("20261212002001"));
            QCOMPARE(stepStatus(second), QStringLiteral("2"));
            return;
        }
        // A losing start is Taken. Its message is exactly what the checks would have said had they
        // run after the first start.
        QCOMPARE(rb.outcome, JobStartOutcome::Taken);
        QCOMPARE(rb.messages, QStringList({message}));
        // Only one record exists for the day, whatever the case.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Sdate = '2026-12-12'")),
                 QStringLiteral("1"));
        QCOMPARE(recordOf(first), QStringLiteral("20261212001001"));
        // For a different step, the loser left no record, kept its step unstarted and left its
        // order's status as it was.
        if (second != first) {
            QCOMPARE(recordOf(second), QString());
            QCOMPARE(stepStatus(second), QStringLiteral("1"));
            QCOMPARE(orderStatus(secondOrder), secondOrderBefore);
        }
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A grid listed before another terminal changed the step.
    void aStaleRowStartsNothing_data()
    {
        QTest::addColumn<QString>("change");
        // The touch comes first and the database change after it, so the grid still shows the old
        // row when start is pressed.
        QTest::addColumn<QString>("message"); // a notice; empty: the "저장실패" box
        QTest::newRow("completed meanwhile")
            << "UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '3', end_date = '2026-12-12' WHERE SEQ_SUB = 'W1-1'"
            << "이미 완료된 작업입니다.";
        QTest::newRow("deleted meanwhile") << "DELETE FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'W1-1'"
                                           << "";
    }
    void aStaleRowStartsNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        Screen *s = screen();
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W1-1")));
        exec(change);
        const QString before = statuses();
        const int records = recordCount();
        // With the step deleted, the start ends in the 저장실패 box.
        if (message.isEmpty()) {
            s->btnStart_Click();
            QCOMPARE(m_plant->sink().texts(), QStringList({"저장실패"}));
        } else {
            // For a step completed meanwhile, the start raises the completed notice without a box
            // and lists again.
            QCOMPARE(noticeOf([s] { s->btnStart_Click(); }), message);
            QVERIFY(m_plant->sink().shown().isEmpty());
            // The list shows the step as it stands now.
            const int r = rowWith(s->ss, kStepId, QStringLiteral("W1-1"));
            // After the refused start, the relisted grid shows the step as completed.
            QCOMPARE(s->spread().TextWithColID(QStringLiteral("완료여부"), r), QStringLiteral("완료"));
        }
        QCOMPARE(recordCount(), records);
        QCOMPARE(statuses(), before);
        QVERIFY(m_handed.isEmpty());
    }

    // The editions share one numbering: a start here and a start on the
    // home screen get consecutive numbers, in either order.
    void aGeneralAndACustomerStartNumberInOneSeries()
    {
        Screen *s = screen();
        // The general start takes 001, with suffix 001.
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W1-1")));
        s->btnStart_Click();
        QCOMPARE(recordOf(QStringLiteral("W1-1")), QStringLiteral("20261212001001"));

        // The home screen uses two grids: a work order in ss, then one of its sub-steps in ss2.
        auto *home = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
        home->show();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        QVERIFY(vel::test::touchRowWith(home->ss, kStepId, QStringLiteral("WO-A"), kStepId));
        QVERIFY(vel::test::touchRowWith(home->ss2, QStringLiteral("작업지시세부번호"), QStringLiteral("WO-A-01"),
                                        QStringLiteral("작업지시세부번호")));
        home->btnStart_Click();
        // The home edition's record is the bare day number 002, without the three-digit suffix. It
        // still takes the next counter of the same series.
        QCOMPARE(value(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-A-01'")),
                 QStringLiteral("20261212002"));
        auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        QVERIFY(run && run->isVisible());
        // The home run screen shows the same number the record holds.
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261212002"));

        // Back on this list, the next start follows the home one and takes 003, with suffix 001.
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W4-09")));
        s->btnStart_Click();
        QCOMPARE(recordOf(QStringLiteral("W4-09")), QStringLiteral("20261212003001"));
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    // ---- "생산작업현황" -------------------------------------------------------------

    // Nothing is handed over for what does not run: a step not started or
    // completed, a running step without its record, and a machine chosen
    // with no step listed (the run screen would open empty without a word).
    void productionStatusRefusesWhatDoesNotRun_data()
    {
        QTest::addColumn<QString>("process"); // pressed first, when given
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("step"); // touched, when given
        QTest::addColumn<QString>("message");
        // One notice shared by the two cases where nothing runs.
        const QString none = QStringLiteral("가동중인 작업이 없습니다.");
        // W1-1 has not been started.
        QTest::newRow("not started") << ""
                                     << ""
                                     << "W1-1"
                                     << "미완료인 품번은 작업시작을 눌러주세요.";
        QTest::newRow("completed") << ""
                                   << ""
                                   << "W2-2"
                                   << "완료된 품번입니다.";
        // W6-1 is marked running but has no production record to hand over.
        QTest::newRow("running without a record") << ""
                                                  << ""
                                                  << "W6-1" << none;
        // Machine chosen, no step listed.
        QTest::newRow("a machine without steps") << "조립"
                                                 << "조립 라인 3"
                                                 << "" << none;
    }
    void productionStatusRefusesWhatDoesNotRun()
    {
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QString, step);
        QFETCH(QString, message);
        Screen *s = screen();
        // When a process is given, its machine is pressed too, and the grid must then be empty.
        if (!process.isEmpty()) {
            QVERIFY(pressButton(s->btnEquipment, process));
            QVERIFY(pressButton(s->btnEquipment2, machine));
            QCOMPARE(s->ss->maxRows(), 0);
        }
        if (!step.isEmpty())
            QVERIFY(touchRow(s, kStepId, step));
        // The top bar's status button raises the row's notice. Nothing is handed over and the list
        // stays open.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton); }), message);
        QVERIFY(m_handed.isEmpty());
        QVERIFY(s->isVisible());
    }

    void productionStatusHandsOverTheRunningStep()
    {
        Screen *s = screen();
        // W2-1 runs on M2 under the fixture's record from an earlier day. Its totals of 20 good
        // and 0 bad go into the job, and its 완료 mark is empty.
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W2-1")));
        QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton);
        QCOMPARE(m_handed.size(), 1);
        const GeneralRunJob &j = m_handed.first();
        QCOMPARE(QStringList({j.lvEquipment_code, j.lblseq, j.lblOp_seq_sub, j.lblProcess_code, j.lblTotal_OK,
                              j.lblTotal_Bad, j.lblWan_Yn}),
                 QStringList({"M2", "W2-1", "20261211001001", "P10", "20", "0", ""}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- exit, picture, statement texts ------------------------------------------------

    void exitAsksFirst()
    {
        Screen *s = screen();
        // The next frm_MSG_002 opened gets Command14 pressed, the button this test uses to confirm
        // leaving.
        vel::test::ModalDriver::onNext<frm_MSG_002>(
            [](frm_MSG_002 *d) { vel::test::press(d, QStringLiteral("Command14")); });
        QTest::mouseClick(s->topBar->btnExit, Qt::LeftButton);
        // finish reports whether the expected dialog really came. The end callback then ran once.
        QVERIFY(vel::test::ModalDriver::finish());
        QCOMPARE(m_ended, 1);
    }

    void theScreenReadsWellOnThePanel()
    {
        Screen *s = screen();
        // A process pressed and a row touched, so the shot shows a selected process, a selected
        // machine and a highlighted row.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QVERIFY(touchRow(s, kStepId, QStringLiteral("W5-1")));
        // Pending paint events are flushed first, so the picture and the fit check see the
        // laid-out grid.
        QApplication::processEvents();
        vel::test::shoot(s, QStringLiteral("general_list"));
        // An empty text means gridFitProblems found nothing to report for the grid.
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
    }

    void statementsKeepTheirLines()
    {
        using namespace vel::general;
        // The address is pasted with its quote doubled, and every line break of the statement is
        // pinned.
        QCOMPARE(
            sqlProcessButtons(QStringLiteral("10.0.0.2'1")),
            QStringLiteral("\nSELECT\n    B_ET.process_code as process_code,\n    B_PRO.process_name as process_name"
                           "\nFROM(\nSELECT distinct\n    equipment_code as equipment_code,\n    process_code As "
                           "process_code\nFrom B_EQUIPMENT_TIME\n) B_ET"
                           "\nJOIN B_EQUIPMENT B_E ON B_E.equipment_code = B_ET.equipment_code"
                           "\nJOIN B_PROCESS B_PRO ON B_PRO.process_code = B_ET.process_code"
                           "\nWHERE B_E.ipaddress = '10.0.0.2''1'"
                           "\nGROUP BY B_ET.process_code, B_PRO.process_name"));
        // The process code becomes the last condition, after the fixed WHERE 1=1.
        QVERIFY(sqlEquipmentButtons(QStringLiteral("P10"))
                    .endsWith(QStringLiteral("B_ET.process_code\nWHERE 1=1\nand B_PRO.process_code = 'P10'")));
        // The earlier-step statement compares Jakup_Sun with a quoted value and counts every step
        // not completed ('3') as open.
        QCOMPARE(sqlEarlierStepOpen(QStringLiteral("W1"), QStringLiteral("2")),
                 QStringLiteral("\nSelect Jakup_Sun\nFrom B_JAKUPJISI_MASTER_SUB\nWhere seq = 'W1'\nAND Jakup_Sun < "
                                "'2'\nAND end_yn <> '3'"));
        // With an empty filter, the statement keeps its start, its closing WHERE and ORDER BY, and
        // 34 line breaks in all.
        const QString list = sqlStepList(QStringLiteral("2026-12-12"), QString());
        QVERIFY(list.startsWith(QStringLiteral("\nselect\n    B_JAK.Seq_Sub as [작업지시번호],")));
        QVERIFY(list.endsWith(QStringLiteral("\nWHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date "
                                             "= '2026-12-12'))\nand b_jak.order_qty <> '0'\n\n ORDER BY "
                                             "[작업지시번호],[지시순번]")));
        QCOMPARE(list.count(QLatin1Char('\n')), 34);
    }

    // A process or machine button lists the open steps of that process or
    // machine through an index of steps by process: every step ever made
    // stays in the table, and reading them all (in step order, as the planner
    // chose for the ORDER BY) took a second at plant size, or those of the
    // whole process for one machine. The process list reads its steps in
    // step order from the index, so nothing is sorted; with the statistics
    // of a plant (220,000 steps a process, 1,100,000 in all) the planner must
    // still choose it, where with the machine index alone it read every step.
    // The same for a machine's steps in its process.
    void aProcessOrMachineListReadsItsStepsThroughTheirIndex_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("plantStatistics");
        // The same filter builders the buttons use, so the plan is checked on the statement those
        // filters produce.
        const QString process = vel::general::processFilter(QStringLiteral("P10"));
        const QString machine = vel::general::machineFilter(QStringLiteral("INJ-01"), QStringLiteral("P10"));
        const QString byProcess = QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_process_seq (process_code=?)");
        // The text is left unclosed, so a plan line naming further index columns after these two
        // still matches.
        const QString byMachine =
            QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_process (process_code=? AND equipment_code=?");
        // Each filter is planned once on the plant as it stands and once with the large-plant
        // statistics.
        QTest::newRow("process") << process << byProcess << false;
        QTest::newRow("machine") << machine << byMachine << false;
        QTest::newRow("process, plant statistics") << process << byProcess << true;
        QTest::newRow("machine, plant statistics") << machine << byMachine << true;
    }
    void aProcessOrMachineListReadsItsStepsThroughTheirIndex()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(bool, plantStatistics);
        vel::test::TestFolder folder;
        // By default the plan is read on the plant's own database.
        QString file = m_plant->db();
        if (plantStatistics) {
            // The statistics go into a copy in a temporary folder, so the plant database shared by
            // the case stays as it was.
            file = folder.file(QStringLiteral("plant-statistics.db"));
            QVERIFY(QFile::copy(m_plant->db(), file));
            vel::db::SqliteEngine engine(file);
            vel::db::DbError err;
            QVERIFY2(engine.open(err), qPrintable(err.description));
            // sqlite_stat1 as ANALYZE left it on the benchmark plant.
            const char *stats =
                "ANALYZE; DELETE FROM sqlite_stat1; INSERT INTO sqlite_stat1 VALUES "
                "('B_JAKUPJISI_MASTER_SUB', 'IX_B_JAKUPJISI_MASTER_SUB_process_seq', '1100000 220000 1 1 1 1'),"
                "('B_JAKUPJISI_MASTER_SUB', 'IX_B_JAKUPJISI_MASTER_SUB_process', '1100000 220000 18334 8397 10'),"
                "('B_JAKUPJISI_MASTER_SUB', 'IX_B_JAKUPJISI_MASTER_SUB_end', '1100000 366667 545'),"
                "('B_JAKUPJISI_MASTER_SUB', 'IX_B_JAKUPJISI_MASTER_SUB_equip', '1100000 18334 8397'),"
                "('B_JAKUPJISI_MASTER_SUB', 'IX_B_JAKUPJISI_MASTER_SUB_seq', '1100000 5 1'),"
                "('B_JAKUPJISI_MASTER_SUB', 'sqlite_autoindex_B_JAKUPJISI_MASTER_SUB_1', '1100000 1'),"
                "('B_JAKUPJISI_MASTER', 'IX_B_JAKUPJISI_MASTER_list', '220000 1 1 1 1'),"
                "('B_JAKUPJISI_MASTER', 'sqlite_autoindex_B_JAKUPJISI_MASTER_1', '220000 1'),"
                "('B_PROCESS', 'sqlite_autoindex_B_PROCESS_1', '5 1'),"
                "('B_EQUIPMENT', 'sqlite_autoindex_B_EQUIPMENT_1', '60 1'),"
                "('B_EMPLOYEE', 'sqlite_autoindex_B_EMPLOYEE_1', '120 1');";
            char *msg = nullptr;
            // The SQLite error text becomes the failure message if the statistics cannot be
            // written.
            QVERIFY2(sqlite3_exec(engine.handle(), stats, nullptr, nullptr, &msg) == SQLITE_OK, msg);
        }
        QString error;
        // The plan of the full list statement with this filter, on the chosen database file.
        const QString plan =
            vel::test::queryPlan(file, vel::general::sqlStepList(QStringLiteral("2026-12-12"), filter), error);
        QVERIFY2(!plan.isEmpty(), qPrintable(error));
        // The steps must be searched through the expected index, with no full scan of the step
        // table and no sort into a temporary B-tree for the ORDER BY.
        QVERIFY2(plan.contains(QStringLiteral("SEARCH B_JAK USING INDEX ") + search), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("SCAN B_JAK")), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")), qPrintable(plan));
    }
};

// QTEST_MAIN supplies main, which creates the QApplication and runs every private slot as a test.
QTEST_MAIN(tst_GeneralList)

#include "tst_generallist.moc"
