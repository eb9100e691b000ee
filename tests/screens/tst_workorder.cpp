// The home screen driven offscreen on a real embedded database: the list and
// its search, the step grid and its colours, the job start (numbering,
// restart, checks, refused and failed batches), the hand-over to the run
// screen and back, "생산작업현황", exit; and two terminals (two processes on
// one database file) starting at the same instant.
//
// The same executable is the second terminal: started with --terminal it
// opens the screen on the given file, touches the given order and step,
// waits for the go signal and presses "작업시작", then prints what happened.

#include "dbrows.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantfixture.h"
#include "screencase.h"
#include "shots.h"
#include "workorderfixture.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frmkey2.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "screens/navigation.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "screens/workorder/workorderstatements.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"
#include "ui/touchguard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

using vel::test::column;
using vel::test::ModalDriver;
using vel::test::NoticeCatcher;
using vel::test::noticeOf;
using vel::test::press;
using vel::test::rowWith;
using vel::test::touch;
using Screen = frm_S_jakupjisi_list_Velmorak;
using RunScreen = frm_S_dayReport_Velmorak;

namespace {

// Drives the work-order home screen offscreen against an embedded database filled by the
// work-order fixture, with the clock fixed at the fixture's instant so dates, times and record
// numbers come out as known text. Each test gets a fresh database from startTest and reads results
// back with direct queries on B_JAKUPJISI_MASTER, B_JAKUPJISI_MASTER_SUB and P_SANGSAN_MASTER.
// Message boxes land in the plant's recording sink, and notices are caught separately. The helpers
// pick rows by the text in an id column, never by position. main either runs the tests or, with
// --terminal, becomes a child process that opens the same screen on a given database file, selects
// a step, waits for a go file and presses "작업시작", so two children can race on one file.
const QString kOrderId = QStringLiteral("작업지시번호");
const QString kStepId = QStringLiteral("작업지시세부번호");

// Selects the upper-grid row whose "작업지시번호" cell equals seq. Success means the screen now shows
// that order's steps, not merely that the row exists, so a touch that loads no steps also returns
// false.
bool touchOrder(Screen *s, const QString &seq)
{
    // rowWith counts rows from 1 and gives a value below 1 when no row matches; the
    // back-navigation test sees -1.
    const int r = rowWith(s->ss, kOrderId, seq);
    if (r < 1)
        return false;
    touch(s->ss, r);
    return s->shownWorkOrder() == seq;
}

// Selects a step in the lower grid the same way. The screen exposes no "shown step", so success is
// judged by the grid's active row having moved to the touched row.
bool touchStep(Screen *s, const QString &step)
{
    const int r = rowWith(s->ss2, kStepId, step);
    if (r < 1)
        return false;
    touch(s->ss2, r);
    return s->ss2->activeRow() == r;
}

// ---- the second terminal ---------------------------------------------------

// --terminal DB ORDER STEP GOFILE: prints READY once the step is selected,
// presses "작업시작" when GOFILE appears, then prints one line:
// "OK <record number>", "MSG <notice>", "BOX <message box texts>" or "NONE".
int terminalMain(int argc, char **argv)
{
    // The application object must exist before any widget is made. It is built before the argument
    // check so that the early return still tears it down in order.
    QApplication app(argc, argv);
    // argv[1] is "--terminal", so the database, order, step and go file need argc of at least 6.
    // Each early exit has its own code (2 to 5); the parent accepts only 0.
    if (argc < 6)
        return 2;
    const QString db = QString::fromLocal8Bit(argv[2]);
    const QString order = QString::fromLocal8Bit(argv[3]);
    const QString step = QString::fromLocal8Bit(argv[4]);
    const QString go = QString::fromLocal8Bit(argv[5]);
    // Lays the screen out for a fixed 1920x1040 display rather than the offscreen platform's own
    // size.
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    // Both processes run on the fixture's day, so the parent can expect record numbers that begin
    // with 20261212.
    vel::FixedClock clock(workorderfixture::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::TestFolder folder;
    // Collects message box texts; they become the "BOX" result when neither the run screen nor a
    // notice appeared.
    vel::test::RecordingMessageSink sink;
    // Opens the database file the parent's test case uses, so both terminals and the parent see
    // the same rows.
    if (!vel::test::connectEmbedded(db))
        return 3;
    auto *s = vel::ui::form<Screen>();
    s->show();
    // Returning before READY is printed makes the parent's READY comparison fail for this
    // terminal.
    if (!QTest::qWaitForWindowExposed(s) || !touchOrder(s, order) || !touchStep(s, step))
        return 4;
    std::printf("READY\n");
    // stdout is a pipe here, so it is block-buffered; without the flush the parent would wait for
    // READY until its timeout.
    std::fflush(stdout);

    QElapsedTimer waited;
    waited.start();
    // Polls with 100 µs sleeps rather than using a timer or event loop. This keeps the gap between
    // the go file appearing and the press short, so both terminals press at nearly the same
    // instant. It gives up after 30 s with exit code 5.
    while (!QFile::exists(go)) {
        if (waited.elapsed() > 30000)
            return 5;
        QThread::usleep(100);
    }
    // Created right before the press, so it holds only the notices that this start produced.
    NoticeCatcher notices;
    // Calls the slot directly rather than clicking the button, which avoids the touch guard and
    // any delay from synthesised mouse events.
    s->btnStart_Click();

    // The checks run in order: a started job (run screen shown and home hidden) wins, then a
    // notice, then message boxes, else "NONE". Several notices or boxes are joined with '|' so the
    // result stays on one line.
    QString result = QStringLiteral("NONE");
    auto *run = vel::ui::loadedForm<RunScreen>();
    if (run && run->isVisible() && !s->isVisible())
        result = QStringLiteral("OK ") + run->lblOp_seq_sub->text();
    else if (!notices.texts.isEmpty())
        result = QStringLiteral("MSG ") + notices.texts.join(QLatin1Char('|'));
    else if (!sink.texts().isEmpty())
        result = QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|'));
    std::printf("%s\n", result.toUtf8().constData());
    std::fflush(stdout);
    // The forms are unloaded and the global recordset is dropped before the connection it was read
    // through, all while the application object is still alive.
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}

} // namespace

// Each private slot below is one Qt Test case on the home screen. ScreenCase is given the
// fixture's instant as its clock, and m_clock moves that clock inside tests. init and cleanup wrap
// each test in a fresh fixture database through startTest and endTest. Tests reach the screen
// through screen() and the run screen through runScreen(). They read results either from the
// widgets or from the tables with the query helpers.
class tst_WorkOrder : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_WorkOrder() : ScreenCase(workorderfixture::kNow) {}

private:
    // Counts calls of the end callback handed to startCase. init resets it after startTest, so a
    // test sees only its own exits; exitAsksFirst expects 1 after a confirmed exit and 0 after a
    // cancel.
    int m_ended = 0;

    // Loads the home screen through the form registry and shows it only when hidden, so a second
    // call does not re-show or re-expose it. A failed exposure only warns, because QVERIFY returns
    // from the enclosing function and needs a void one.
    Screen *screen()
    {
        auto *s = vel::ui::form<Screen>();
        if (!s->isVisible()) {
            s->show();
            if (!QTest::qWaitForWindowExposed(s))
                qWarning("the home screen was not exposed");
        }
        return s;
    }

    void exec(const QString &sql) { vel::test::execSql(sql); }

    QList<QVariantList> rows(const QString &sql) { return vel::test::queryRows(sql); }

    QString value(const QString &sql) { return vel::test::queryValue(sql); }

    // Reads the first value of the query as an integer; an empty or non-numeric value reads as 0.
    int count(const QString &sql) { return value(sql).toInt(); }

    // The status codes used below are "1" for not started, "2" for in progress and "3" for
    // completed, as the grid's "완료여부" texts in the tests show. The step id is pasted into the SQL
    // as is, which suits the fixture ids because they contain no quotes.
    QString stepStatus(const QString &step)
    {
        return value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(step));
    }
    QString orderStatus(const QString &seq)
    {
        return value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(seq));
    }
    // Gives the step's record numbers in ascending order, or an empty list when the step has none,
    // so a comparison with a one-element list also proves there is no duplicate.
    QStringList recordNumbers(const QString &step)
    {
        QStringList out;
        for (const auto &r : rows(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1' "
                                                 "ORDER BY Op_Seq_sub")
                                      .arg(step)))
            out << r.first().toString();
        return out;
    }
    int recordCount() { return count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")); }

    // Empties the box with select-all and Backspace as key events, so the screen sees the same
    // edits a user would make. With empty text only Return follows, which the tests use to clear
    // the filter. Return is what applies the search; typing alone does not.
    void search(Screen *s, const QString &text)
    {
        s->txtJobOrder->setFocus();
        s->txtJobOrder->selectAll();
        QTest::keyClick(s->txtJobOrder, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(s->txtJobOrder, text);
        QTest::keyClick(s->txtJobOrder, Qt::Key_Return);
    }

    // Returns the run screen only if it has already been loaded and never creates it, so a null
    // result means the home screen never handed over.
    RunScreen *runScreen() { return vel::ui::loadedForm<RunScreen>(); }

private slots:
    // The callback stands in for ending the program: it only counts, so a confirmed exit leaves
    // the test process running.
    void initTestCase()
    {
        startCase([this] { ++m_ended; });
    }

    void cleanupTestCase() { endCase(); }

    void init()
    {
        // startTest builds the database from the fixture statements. It is verified so that a
        // failed setup stops the test before any screen is touched.
        QVERIFY(startTest(workorderfixture::statements()));
        m_ended = 0;
    }

    void cleanup() { endTest(); }

    // ---- the list ------------------------------------------------------------

    void listsOpenOrdersAndThoseCompletedToday()
    {
        // On first show the title label carries the list caption and the top bar's work-order
        // button is coloured 255,128,0. The step grid has no rows until an order is touched, and
        // loading the list shows no message box.
        Screen *s = screen();
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("작업지시 현황"));
        QCOMPARE(s->topBar->btnJakupJisi->backColor(), QColor(255, 128, 0));
        QCOMPARE(column(s->ss, kOrderId), workorderfixture::listedOrders());
        QCOMPARE(s->ss2->maxRows(), 0);
        QVERIFY(m_plant->sink().shown().isEmpty());

        // Filled by position: the columns show the fields of their row.
        const int a = rowWith(s->ss, kOrderId, QStringLiteral("WO-A"));
        clsSpread &g = s->spreadOrders();
        QCOMPARE(g.TextWithColID(QStringLiteral("거래처"), a), QStringLiteral("대성오토텍(주)"));
        QCOMPARE(g.TextWithColID(QStringLiteral("Order_No"), a), QStringLiteral("JO-0001"));
        QCOMPARE(g.TextWithColID(QStringLiteral("기종"), a), QStringLiteral("HV300"));
        QCOMPARE(g.TextWithColID(QStringLiteral("품명"), a), QStringLiteral("프론트 범퍼 브라켓 LH"));
        QCOMPARE(g.TextWithColID(QStringLiteral("지시일자"), a), QStringLiteral("2026-12-10"));
        // The quantity columns are checked by value rather than by text, so any display format the
        // grid applies does not affect the comparison.
        QCOMPARE(g.ValueWithColID(QStringLiteral("요청수량"), a), QStringLiteral("120"));
        QCOMPARE(g.ValueWithColID(QStringLiteral("지시수량"), a), QStringLiteral("100"));
        QCOMPARE(g.TextWithColID(QStringLiteral("비고"), a), QStringLiteral("긴급"));
        // No instruction date: today stands in.
        const int f = rowWith(s->ss, kOrderId, QStringLiteral("WO-F"));
        // WO-F has no instruction date; the list query's ISNULL falls back to the day it is given,
        // here the fixed clock's 2026-12-12.
        QCOMPARE(g.TextWithColID(QStringLiteral("지시일자"), f), QStringLiteral("2026-12-12"));
        // Hidden columns as laid out.
        QVERIFY(s->ss->colHidden(s->ss->colFromId(QStringLiteral("요청수량"))));
        QVERIFY(!s->ss->colHidden(s->ss->colFromId(QStringLiteral("지시수량"))));
    }

    void aZeroQuantityNoLongerEmptiesTheList()
    {
        // WO-H has no ordered quantity and a requested quantity of 0: its
        // ratio's divisor is 0. The embedded engine tests order_qty first and
        // drops the row; the server may divide first, which is why the
        // divisor goes through NULLIF (see statementsAreBuiltLineByLine).
        QCOMPARE(orderStatus(QStringLiteral("WO-H")), QStringLiteral("1"));
        Screen *s = screen();
        QCOMPARE(column(s->ss, kOrderId), workorderfixture::listedOrders());
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));

        // The same list with an ordered quantity of 0 on a listed order's
        // sales line divisor: still no error, the order drops out.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET order_qty = NULL WHERE SEQ = 'WO-I'"));
        exec(QStringLiteral("UPDATE P_PRODUCT_SUJU SET Demand_su = 0 WHERE Manage_No = 'MI'"));
        // Reloads the list with the changed data; the expected list is the fixture's list without
        // WO-I.
        s->btnFind_Click();
        QCOMPARE(column(s->ss, kOrderId), QStringList({"WO-A", "WO-B", "WO-F", "WO-G"}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void searchNarrowsKeepsItsFilterAndAnEmptyEnterClearsIt()
    {
        Screen *s = screen();
        // With "123" the filter becomes LIKE '%123%' on the job order number. JO-1234 and JO-5123
        // match, while JO-0001 does not.
        search(s, QStringLiteral("123"));
        QCOMPARE(s->searchText(), QStringLiteral("123"));
        QCOMPARE(column(s->ss, kOrderId), QStringList({"WO-F", "WO-G"}));
        QCOMPARE(column(s->ss, QStringLiteral("Order_No")), QStringList({"JO-1234", "JO-5123"}));

        // "작업 전체조회" keeps the filter.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(column(s->ss, kOrderId), QStringList({"WO-F", "WO-G"}));

        // Typing without Enter changes nothing.
        s->txtJobOrder->clear();
        QTest::keyClicks(s->txtJobOrder, QStringLiteral("0001"));
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(column(s->ss, kOrderId), QStringList({"WO-F", "WO-G"}));

        // Enter in the emptied box lists all again.
        search(s, QString());
        // After a Return in the empty box, searchText() is empty and the list query carries no
        // LIKE at all, so every listed order comes back.
        QCOMPARE(s->searchText(), QString());
        QCOMPARE(column(s->ss, kOrderId), workorderfixture::listedOrders());
    }

    // Each row pairs a search text with the orders expected. The quote texts are doubled inside
    // the LIKE literal, as statementsAreBuiltLineByLine shows for "1'2", so " OR 1=1 --" stays
    // part of the searched text and matches nothing. A '%' is not escaped and acts as the LIKE
    // wildcard, so it lists everything.
    void searchTextNeverBreaksTheStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("quote") << "JO-'1" << QStringList{};
        QTest::newRow("lone quote") << "'" << QStringList{};
        QTest::newRow("percent") << "%" << workorderfixture::listedOrders();
        QTest::newRow("quote and comment") << "x' OR 1=1 --" << QStringList{};
    }
    void searchTextNeverBreaksTheStatement()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        // Gives one sales line a job order number that contains a quote, so the "quote" row
        // searches text that really exists in P_PRODUCT_SUJU.
        exec(QStringLiteral("UPDATE P_PRODUCT_SUJU SET Job_Order_No = 'JO-''1' WHERE Manage_No = 'MC'"));
        Screen *s = screen();
        search(s, text);
        // A statement broken by the text would show up as an error box; the recorded texts are
        // printed when one appears.
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
        QCOMPARE(column(s->ss, kOrderId), listed);
    }

    void aSearchLeavesTheStepsShown()
    {
        // The step grid belongs to the touched order, not to the list. A search reloads only the
        // upper grid, so WO-A's three steps and shownWorkOrder stay as they were.
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QCOMPARE(s->ss2->maxRows(), 3);
        search(s, QStringLiteral("123"));
        QCOMPARE(s->ss2->maxRows(), 3);
        QCOMPARE(s->shownWorkOrder(), QStringLiteral("WO-A"));
    }

    // ---- the steps -------------------------------------------------------------

    void aTouchListsTheStepsColouredByStatus()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QCOMPARE(column(s->ss2, kStepId), QStringList({"WO-A-01", "WO-A-02", "WO-A-03"}));
        QCOMPARE(column(s->ss2, QStringLiteral("완료여부")), QStringList({"완료", "진행중", "미완료"}));
        QCOMPARE(column(s->ss2, QStringLiteral("공정명")), QStringList({"사출", "도장", "조립"}));
        QCOMPARE(column(s->ss2, QStringLiteral("작업자")), QStringList({"김민수", "김민수", "김민수"}));
        // Row 3 is WO-A-03, whose target of 12.5 later becomes the record's JisiQty.
        QCOMPARE(s->spreadSteps().ValueWithColID(QStringLiteral("목표"), 3), QStringLiteral("12.5"));

        // Row colours by status: 0,192,0 for "완료", 255,255,128 for "진행중" and 255,255,255 for
        // "미완료". Every column of a row is checked, not just the status cell.
        const QColor expected[] = {QColor(0, 192, 0), QColor(255, 255, 128), QColor(255, 255, 255)};
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= s->ss2->maxCols(); ++col)
                QCOMPARE(s->ss2->spreadModel()->backColor(col, row), expected[row - 1]);

        // Completed today: listed, its step green.
        QVERIFY(touchOrder(s, QStringLiteral("WO-B")));
        QCOMPARE(column(s->ss2, QStringLiteral("완료여부")), QStringList({"완료"}));
        QCOMPARE(s->ss2->spreadModel()->backColor(1, 1), QColor(0, 192, 0));

        // A step without status keeps the grid's own colours.
        QVERIFY(touchOrder(s, QStringLiteral("WO-I")));
        QCOMPARE(column(s->ss2, QStringLiteral("완료여부")), QStringList({""}));
        QCOMPARE(s->ss2->spreadModel()->backColor(1, 1), QColor(255, 255, 255));
    }

    // Both grids reach the right edge of their frames, and their captions
    // (two-line ones too) are drawn whole at the cells' size or larger.
    void gridsFillTheirFramesAndCaptionsCanBeRead()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        // Lets pending layout and resize events run so the screenshot and the fit check measure
        // the final geometry.
        QApplication::processEvents();
        vel::test::shoot(s, QStringLiteral("home"));
        // gridFitProblems returns an empty string when the grid fits; otherwise its text describes
        // the problem and appears in the failure output.
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
        QCOMPARE(vel::test::gridFitProblems(s->ss2), QString());
    }

    // ---- job start ---------------------------------------------------------------

    void firstAndNextNumberOfTheDayAndTheHandOver()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QVERIFY(touchStep(s, QStringLiteral("WO-A-03")));
        // A click, not a direct slot call, so the button's enabled state and the touch path are
        // part of the test.
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));

        // The record, as written.
        const auto recs = rows(QStringLiteral(
            "SELECT Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Process_Code, Product_Code, JisiQty, Qty, Bad_Qty, "
            "Sdate,"
            " Edate, Stime, Etime, Min, Pause_check, JISI_DATE, jakup_Date, employee_Su, employee_No, Last_date,"
            " Last_time, User_id FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-A-03'"));
        QCOMPARE(recs.size(), 1);
        const QVariantList r = recs.first();
        // The first seven selected columns as text. The record number 20261212001 is the clock's
        // day digits 20261212 plus the three-digit serial 001, and it goes into both Op_Seq and
        // Op_Seq_sub.
        const QStringList texts = {"WO-A", "WO-A", "WO-A-03", "20261212001", "20261212001", "P30", "PA"};
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(r.at(i).toString(), texts.at(i));
        // JisiQty takes the step's target of 12.5; the produced and bad quantities start at 0.
        QCOMPARE(r.at(7).toDouble(), 12.5);
        QCOMPARE(r.at(8).toDouble(), 0.0);
        QCOMPARE(r.at(9).toDouble(), 0.0);
        QCOMPARE(r.at(10).toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(r.at(11).toString(), QString());
        // Stime is HH:mm of the fixed instant 09:05:07, while Last_time further down is the same
        // instant as compact HHmmss, 090507.
        QCOMPARE(r.at(12).toString(), QStringLiteral("09:05"));
        QCOMPARE(r.at(13).toString(), QString());
        QCOMPARE(r.at(14).toInt(), 0);
        QCOMPARE(r.at(15).toBool(), false);
        // JISI_DATE is WO-A's own instruction date, not today; jakup_Date and Last_date are today.
        QCOMPARE(r.at(16).toString(), QStringLiteral("2026-12-10"));
        QCOMPARE(r.at(17).toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(r.at(18).toInt(), 3);
        QCOMPARE(r.at(19).toString(), QStringLiteral("E01"));
        QCOMPARE(r.at(20).toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(r.at(21).toString(), QStringLiteral("090507"));
        // No user code is set in this test, so User_id is empty; aUserCodeGoesIntoTheRecord sets
        // one.
        QCOMPARE(r.at(22).toString(), QString());
        // A first start sets both the step and its work order to in progress ("2").
        QCOMPARE(stepStatus(QStringLiteral("WO-A-03")), QStringLiteral("2"));
        QCOMPARE(orderStatus(QStringLiteral("WO-A")), QStringLiteral("2"));

        // The hand-over: the run screen in front with the job in its labels.
        RunScreen *run = runScreen();
        QVERIFY(run);
        QVERIFY(run->isVisible());
        QVERIFY(!s->isVisible());
        QCOMPARE(run->lblseq->text(), QStringLiteral("WO-A"));
        QCOMPARE(run->lblDemand_Su->text(), QStringLiteral("120"));
        QCOMPARE(run->lblSeq_Sub->text(), QStringLiteral("WO-A-03"));
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261212001"));
        QCOMPARE(run->lblProcess_code->text(), QStringLiteral("P30"));
        QCOMPARE(run->lblTotal_OK->text(), QStringLiteral("0"));
        QCOMPARE(run->lblTotal_Bad->text(), QStringLiteral("0"));
        // The record number is carried by a hidden label, which the terminal mode also reads to
        // report "OK <number>".
        QVERIFY(run->lblOp_seq_sub->isHidden());
        // lsQuery showed what it was handed.
        QCOMPARE(run->lbl_jakupjisi_num->text(), QStringLiteral("WO-A"));
        QCOMPARE(run->valueLabel(3)->text(), QStringLiteral("20261212001"));

        // Back to the list: refreshed, the order selected again, its step in progress.
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(s->isVisible());
        QVERIFY(!run->isVisible());
        // lvFocus_num is empty because WO-A was found in the refreshed list and selected, so
        // nothing is left pending. The step grid is emptied, which is why WO-A is touched again to
        // read its steps.
        QVERIFY(s->lvFocus_num.isEmpty());
        QCOMPARE(s->ss2->maxRows(), 0);
        const int a = rowWith(s->ss, kOrderId, QStringLiteral("WO-A"));
        QCOMPARE(s->ss->activeRow(), a);
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        const int step = rowWith(s->ss2, kStepId, QStringLiteral("WO-A-03"));
        QCOMPARE(s->spreadSteps().TextWithColID(QStringLiteral("완료여부"), step), QStringLiteral("진행중"));
        QCOMPARE(s->ss2->spreadModel()->backColor(1, step), QColor(255, 255, 128));

        // The next start of the day gets 002, a minute later.
        m_clock.advanceSecs(60);
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-02")));
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        QCOMPARE(recordNumbers(QStringLiteral("WO-F-02")), QStringList({"20261212002"}));
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261212002"));
        QCOMPARE(run->lblseq->text(), QStringLiteral("WO-F"));
        QCOMPARE(value(QStringLiteral("SELECT JISI_DATE FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-F-02'")),
                 QStringLiteral("2026-12-12"));
        QCOMPARE(value(QStringLiteral("SELECT Stime FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-F-02'")),
                 QStringLiteral("09:06"));
        // The fixture holds 4 records (productionStatusOpensTheRunningStep counts them), plus the
        // two starts, gives 6.
        QCOMPARE(recordCount(), 6);
    }

    // A double tap on "작업시작": the first tap starts the job and brings up
    // the run screen, whose "작업 인원" box lies under the same finger; the
    // second tap arrives there within the touch guard's time and is dropped.
    // Taps arrive through the window, as the panel delivers them.
    void aDoubleTapOnStartStartsOnceAndTheSecondTapIsDropped()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QVERIFY(touchStep(s, QStringLiteral("WO-A-03")));
        // Waits out the touch guard first, so the first tap, arriving soon after the list was
        // shown, is not itself dropped.
        QTest::qWait(vel::ui::kTouchGuardMs + 50); // the list has stood long enough
        const int before = recordCount();
        const int dropped = vel::ui::droppedTouches();
        QWindow *home = s->windowHandle();
        QVERIFY(home);
        // The home screen is a top-level window, so a point in its widget coordinates is also a
        // point in its window's coordinates, which is what the window-level click needs.
        const QPoint finger = s->btnStart->mapTo(s, s->btnStart->rect().center());

        ModalDriver::watch();
        // Shortens the stray-modal wait for this test; it is set back to the default at the end.
        ModalDriver::setStrayTimeout(1000);
        QTest::mouseClick(home, Qt::LeftButton, {}, finger);
        RunScreen *run = runScreen();
        QVERIFY(run && run->isVisible());
        QWindow *runWindow = run->windowHandle();
        // Carries the finger's position through global coordinates into the run window, because
        // the two screens are separate windows.
        const QPoint there = runWindow->mapFromGlobal(home->mapToGlobal(finger));
        // Confirms the premise: the same spot on the run screen is the "작업 인원" label, so a second
        // tap that got through would open its keypad.
        QCOMPARE(run->childAt(run->mapFromGlobal(runWindow->mapToGlobal(there))), run->lblJakupsu);
        const QString workers = run->lblJakupsu->text();
        QTest::mouseClick(runWindow, Qt::LeftButton, {}, there);
        QCoreApplication::processEvents();

        // The second tap counts as exactly one dropped touch. No modal is open and the worker
        // count is unchanged, so nothing reached the label. Only one record was added, so the
        // start ran once.
        QCOMPARE(vel::ui::droppedTouches(), dropped + 1);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(ModalDriver::finish());
        QCOMPARE(recordCount(), before + 1);
        QCOMPARE(run->lblJakupsu->text(), workers);

        // Once the screen has stood for the guard's time, the same touch opens
        // the box's keypad.
        QTest::qWait(vel::ui::kTouchGuardMs + 50);
        bool opened = false;
        // The handler closes the keypad with its Command14 button, so finish() can report the
        // modal as handled.
        ModalDriver::onNext<frmKey2>([&opened](frmKey2 *k) {
            opened = true;
            press(k, QStringLiteral("Command14"));
        });
        QTest::mouseClick(runWindow, Qt::LeftButton, {}, there);
        QVERIFY(ModalDriver::finish());
        QVERIFY(opened);
        // The late tap was accepted, so the dropped count stays at its earlier value.
        QCOMPARE(vel::ui::droppedTouches(), dropped + 1);
        ModalDriver::setStrayTimeout(ModalDriver::kDefaultTimeoutMs);
    }

    void buttonsWithoutAnActionAreShownDisabled()
    {
        Screen *s = screen();
        // btnReport and btnDelet are visible but disabled, while the buttons that act stay
        // enabled.
        for (vel::ui::TouchButton *b : {s->btnReport, s->btnDelet}) {
            QVERIFY(b->isVisible());
            QVERIFY(!b->isEnabled());
        }
        for (vel::ui::TouchButton *b : {s->btnFind, s->btnStart, s->topBar->btnDayReport})
            QVERIFY(b->isEnabled());
    }

    // The new serial is the day's highest serial plus one, written with three digits. After 003
    // and 009 it is 010, after 099 it is 100, and after 998 it is 999. A number with another day's
    // prefix (20261213004) is ignored, because numbering filters on LEFT(OP_SEQ,8) equal to
    // today's digits.
    void numbersFollowTheDaysHighestSerial_data()
    {
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the day") << QStringList{} << "20261212001";
        QTest::newRow("after 009") << QStringList{"20261212003", "20261212009"} << "20261212010";
        QTest::newRow("after 099") << QStringList{"20261212099"} << "20261212100";
        QTest::newRow("the last one") << QStringList{"20261212998"} << "20261212999";
        QTest::newRow("other days do not count") << QStringList{"20261213004"} << "20261212001";
    }
    void numbersFollowTheDaysHighestSerial()
    {
        QFETCH(QStringList, today);
        QFETCH(QString, expected);
        // Minimal rows under a dummy order X, with the number in both Op_Seq and Op_Seq_sub, so
        // only the numbering is affected.
        for (const QString &n : today)
            exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Seq_Sub, Op_Seq, Op_Seq_sub) "
                                "VALUES ('X', 'X-%1', '%1', '%1')")
                     .arg(n));
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-01")));
        s->btnStart_Click();
        QCOMPARE(recordNumbers(QStringLiteral("WO-F-01")), QStringList({expected}));
        QCOMPARE(runScreen()->lblOp_seq_sub->text(), expected);
    }

    // With 999 already used, the next serial would need a fourth digit. The start is refused with
    // a single critical "저장실패" box under the caption "오류".
    void pastTheDaysLastNumberTheStartIsRefused()
    {
        exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Seq_Sub, Op_Seq, Op_Seq_sub) "
                            "VALUES ('X', 'X-1', '20261212999', '20261212999')"));
        const int before = recordCount();
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-01")));
        s->btnStart_Click();

        QCOMPARE(m_plant->sink().shown().size(), 1);
        QCOMPARE(m_plant->sink().shown().first().text, QStringLiteral("저장실패"));
        QCOMPARE(m_plant->sink().shown().first().caption, QStringLiteral("오류"));
        QCOMPARE(m_plant->sink().shown().first().icon, vel::MsgIcon::Critical);
        // Nothing of the refused start is left: no record, both statuses still "1", the home
        // screen still in front and no run screen shown.
        QCOMPARE(recordCount(), before);
        QCOMPARE(recordNumbers(QStringLiteral("WO-F-01")), QStringList());
        QCOMPARE(stepStatus(QStringLiteral("WO-F-01")), QStringLiteral("1"));
        QCOMPARE(orderStatus(QStringLiteral("WO-F")), QStringLiteral("1"));
        QVERIFY(s->isVisible());
        QVERIFY(!runScreen() || !runScreen()->isVisible());
    }

    // WO-G-01 shows "미완료" but already has a record from the previous day, 20261211002. The start
    // reuses that record instead of inserting one, so the count stays the same and the run screen
    // shows the old number and its produced total of 10.
    void restartOfAStepWithARecordOnlyChangesItsStatus()
    {
        const int before = recordCount();
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-G")));
        QVERIFY(touchStep(s, QStringLiteral("WO-G-01")));
        QCOMPARE(s->spreadSteps().TextWithColID(QStringLiteral("완료여부"), 1), QStringLiteral("미완료"));
        // The work order's status is not touched on a restart.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '1' WHERE SEQ = 'WO-G'"));
        s->btnStart_Click();
        QVERIFY(m_plant->sink().shown().isEmpty());
        QCOMPARE(recordCount(), before);
        QCOMPARE(recordNumbers(QStringLiteral("WO-G-01")), QStringList({"20261211002"}));
        QCOMPARE(stepStatus(QStringLiteral("WO-G-01")), QStringLiteral("2"));
        QCOMPARE(orderStatus(QStringLiteral("WO-G")), QStringLiteral("1"));
        RunScreen *run = runScreen();
        QVERIFY(run && run->isVisible());
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261211002"));
        QCOMPARE(run->lblSeq_Sub->text(), QStringLiteral("WO-G-01"));
        QCOMPARE(run->lblTotal_OK->text(), QStringLiteral("10"));
    }

    void aStepWithoutStatusStarts()
    {
        Screen *s = screen();
        // No step is touched: the start takes the step grid's active row after the order touch,
        // here WO-I's single step, whose status is empty and is treated as startable.
        QVERIFY(touchOrder(s, QStringLiteral("WO-I")));
        s->btnStart_Click();
        QCOMPARE(recordNumbers(QStringLiteral("WO-I-01")), QStringList({"20261212001"}));
        QCOMPARE(stepStatus(QStringLiteral("WO-I-01")), QStringLiteral("2"));
    }

    void checkMessages_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        // A search that matches nothing and a screen with nothing touched both give the same
        // notice, because in both cases the step grid has no step to start.
        QTest::newRow("no work orders") << "NOTHING"
                                        << ""
                                        << ""
                                        << "작업지시가 없습니다.";
        QTest::newRow("no step touched") << ""
                                         << ""
                                         << ""
                                         << "작업지시가 없습니다.";
        QTest::newRow("completed") << ""
                                   << "WO-A"
                                   << "WO-A-01"
                                   << "이미 완료된 작업입니다.";
        QTest::newRow("in progress") << ""
                                     << "WO-A"
                                     << "WO-A-02"
                                     << "이미 진행중 작업입니다.";
    }
    void checkMessages()
    {
        QFETCH(QString, search);
        QFETCH(QString, order);
        QFETCH(QString, step);
        QFETCH(QString, message);
        const int before = recordCount();
        Screen *s = screen();
        if (!search.isEmpty())
            this->search(s, search);
        if (!order.isEmpty())
            QVERIFY(touchOrder(s, order));
        if (!step.isEmpty())
            QVERIFY(touchStep(s, step));
        // noticeOf runs the click and returns the notice it raised, so the message is compared
        // without any modal handling.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnStart, Qt::LeftButton); }), message);
        QCOMPARE(recordCount(), before);
        QVERIFY(s->isVisible());
        // A refused start changes no status: WO-A-01 stays completed ("3") and WO-A-02 stays in
        // progress ("2").
        if (!step.isEmpty())
            QCOMPARE(stepStatus(step), step == QLatin1String("WO-A-01") ? QStringLiteral("3") : QStringLiteral("2"));
    }

    void aStaleGridCannotStartATakenStep_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("started meanwhile") << "2"
                                           << "이미 진행중 작업입니다.";
        QTest::newRow("completed meanwhile") << "3"
                                             << "이미 완료된 작업입니다.";
    }
    void aStaleGridCannotStartATakenStep()
    {
        QFETCH(QString, status);
        QFETCH(QString, message);
        const int before = recordCount();
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-01")));
        // Another terminal took the step after this grid was filled.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '%1' WHERE SEQ_SUB = 'WO-F-01'").arg(status));
        // The start reads the current status, not the grid's. This matches the step update's
        // guard, NOT IN ('2','3'), checked in statementsAreBuiltLineByLine.
        QCOMPARE(noticeOf([s] { s->btnStart_Click(); }), message);
        QCOMPARE(recordCount(), before);
        QCOMPARE(orderStatus(QStringLiteral("WO-F")), QStringLiteral("1"));
        QCOMPARE(stepStatus(QStringLiteral("WO-F-01")), status);
        QVERIFY(m_plant->sink().shown().isEmpty());
        QVERIFY(s->isVisible());
        // The steps are shown as they stand now.
        QCOMPARE(s->spreadSteps().TextWithColID(QStringLiteral("완료여부"), 1),
                 status == QLatin1String("2") ? QStringLiteral("진행중") : QStringLiteral("완료"));
    }

    void aFailedBatchLeavesNothing_data()
    {
        // Two ways for the start batch to fail: the work order row is deleted, so nothing matches,
        // or the order update at the end of the batch aborts.
        QTest::addColumn<bool>("statementError");
        QTest::newRow("work order gone") << false;
        QTest::newRow("statement error") << true;
    }
    void aFailedBatchLeavesNothing()
    {
        QFETCH(bool, statementError);
        const int before = recordCount();
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-01")));
        if (statementError) {
            // The last statement of the batch fails.
            vel::test::execRaw(QStringLiteral("CREATE TRIGGER no_order_update BEFORE UPDATE ON B_JAKUPJISI_MASTER "
                                              "BEGIN SELECT RAISE(ABORT, 'locked by office'); END"));
            // execRaw reports a failure through QTest and cannot end this function, so the test
            // stops here when the trigger could not be created.
            if (QTest::currentTestFailed())
                return;
        } else {
            exec(QStringLiteral("DELETE FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-F'"));
        }
        s->btnStart_Click();

        // With a statement error the first box carries the raised text, and in both cases the last
        // box is the critical "저장실패". The step status is still "1" and there is no new record,
        // even though the batch's earlier statements ran, so none of them remain.
        QVERIFY(!m_plant->sink().shown().isEmpty());
        if (statementError)
            QVERIFY2(m_plant->sink().shown().first().text.contains(QStringLiteral("locked by office")),
                     qPrintable(m_plant->sink().shown().first().text));
        QCOMPARE(m_plant->sink().shown().last().text, QStringLiteral("저장실패"));
        QCOMPARE(m_plant->sink().shown().last().caption, QStringLiteral("오류"));
        QCOMPARE(m_plant->sink().shown().last().icon, vel::MsgIcon::Critical);
        QCOMPARE(recordCount(), before);
        QCOMPARE(stepStatus(QStringLiteral("WO-F-01")), QStringLiteral("1"));
        QVERIFY(s->isVisible());
        QVERIFY(!runScreen() || !runScreen()->isVisible());
    }

    void aFailedRecordQueryStopsTheStart()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        QVERIFY(touchStep(s, QStringLiteral("WO-F-01")));
        // The record table cannot be read: not "no record", so no start.
        vel::test::execRaw(QStringLiteral("ALTER TABLE P_SANGSAN_MASTER RENAME TO P_SANGSAN_MASTER_OLD"));
        if (QTest::currentTestFailed())
            return;
        s->btnStart_Click();
        // Only the error handler's box appears: no "저장실패" box, no status change and no hand-over,
        // because the start stops before the batch.
        QCOMPARE(m_plant->sink().shown().size(), 1); // the error handler's box, nothing more
        QVERIFY(m_plant->sink().shown().first().text != QStringLiteral("저장실패"));
        QCOMPARE(stepStatus(QStringLiteral("WO-F-01")), QStringLiteral("1"));
        QCOMPARE(orderStatus(QStringLiteral("WO-F")), QStringLiteral("1"));
        QVERIFY(s->isVisible());
    }

    void theStartTakesTheOrderWhoseStepsAreShown()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QVERIFY(touchStep(s, QStringLiteral("WO-A-03")));
        // A search makes another order the upper grid's active row.
        search(s, QStringLiteral("1234"));
        QCOMPARE(column(s->ss, kOrderId), QStringList({"WO-F"}));
        s->btnStart_Click();
        // The record, the statuses and the run screen all carry WO-A, including its instruction
        // date 2026-12-10 and its requested 120. WO-F stays "1".
        QCOMPARE(value(QStringLiteral("SELECT Seq FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-A-03'")),
                 QStringLiteral("WO-A"));
        QCOMPARE(value(QStringLiteral("SELECT JISI_DATE FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-A-03'")),
                 QStringLiteral("2026-12-10"));
        QCOMPARE(orderStatus(QStringLiteral("WO-A")), QStringLiteral("2"));
        QCOMPARE(orderStatus(QStringLiteral("WO-F")), QStringLiteral("1"));
        QCOMPARE(runScreen()->lblseq->text(), QStringLiteral("WO-A"));
        QCOMPARE(runScreen()->lblDemand_Su->text(), QStringLiteral("120"));
    }

    void aUserCodeGoesIntoTheRecord()
    {
        // A user code containing a quote must be stored exactly as given, which needs the quote
        // doubled in the insert.
        gUserID = QStringLiteral("U'07");
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-F")));
        s->btnStart_Click();
        QVERIFY(m_plant->sink().shown().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT User_id FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'WO-F-01'")),
                 QStringLiteral("U'07"));
    }

    // ---- "생산작업현황" --------------------------------------------------------

    void productionStatusRoutesByStatus_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing selected") << ""
                                          << ""
                                          << "진행중인 작업을 선택하세요.";
        QTest::newRow("not started") << "WO-A"
                                     << "WO-A-03"
                                     << "미완료인 품번은 작업시작을 눌러주세요.";
        QTest::newRow("completed") << "WO-A"
                                   << "WO-A-01"
                                   << "완료된 품번입니다.";
    }
    void productionStatusRoutesByStatus()
    {
        QFETCH(QString, order);
        QFETCH(QString, step);
        QFETCH(QString, message);
        Screen *s = screen();
        if (!order.isEmpty())
            QVERIFY(touchOrder(s, order));
        if (!step.isEmpty())
            QVERIFY(touchStep(s, step));
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton); }), message);
        QVERIFY(s->isVisible());
        // No hand-over took place, so the run screen was never even loaded.
        QVERIFY(!runScreen());
    }

    void productionStatusOpensTheRunningStep()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QVERIFY(touchStep(s, QStringLiteral("WO-A-02")));
        // A running step ("2") opens the run screen without inserting anything, which is why the
        // record count stays at the fixture's 4.
        QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton);
        QVERIFY(m_plant->sink().shown().isEmpty());
        RunScreen *run = runScreen();
        QVERIFY(run && run->isVisible());
        QVERIFY(!s->isVisible());
        QCOMPARE(run->lblseq->text(), QStringLiteral("WO-A"));
        QCOMPARE(run->lblDemand_Su->text(), QStringLiteral("120"));
        QCOMPARE(run->lblSeq_Sub->text(), QStringLiteral("WO-A-02"));
        QCOMPARE(run->lblProcess_code->text(), QStringLiteral("P20"));
        QCOMPARE(run->lblTotal_OK->text(), QStringLiteral("40"));
        QCOMPARE(run->lblTotal_Bad->text(), QStringLiteral("0"));
        // 20261211004 is the highest Op_Seq_sub of WO-A-02, matching sqlRunningRecord's
        // MAX(op_seq_Sub).
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261211004")); // the step's latest record
        QCOMPARE(recordCount(), 4);

        // Back, with a work order that is no longer listed: nothing selected,
        // lvFocus_num kept.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '3', end_date = '2026-12-01' WHERE SEQ = 'WO-A'"));
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(s->isVisible());
        // WO-A could not be selected, so its id stays in lvFocus_num for a later refresh.
        QCOMPARE(s->lvFocus_num, QStringLiteral("WO-A"));
        QCOMPARE(rowWith(s->ss, kOrderId, QStringLiteral("WO-A")), -1);
        // The next refresh that lists it selects it.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2', end_date = NULL WHERE SEQ = 'WO-A'"));
        s->btnFind_Click();
        QVERIFY(s->lvFocus_num.isEmpty());
        QCOMPARE(s->ss->activeRow(), rowWith(s->ss, kOrderId, QStringLiteral("WO-A")));
    }

    void aRunningStepWithoutRecordOpensNoJob()
    {
        Screen *s = screen();
        QVERIFY(touchOrder(s, QStringLiteral("WO-A")));
        QVERIFY(touchStep(s, QStringLiteral("WO-A-02")));
        // This first visit leaves the run screen holding WO-A-02's job, so the later checks show
        // that a new hand-over clears it rather than keeping it.
        QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton);
        RunScreen *run = runScreen();
        QVERIFY(run);
        QCOMPARE(run->lblOp_seq_sub->text(), QStringLiteral("20261211004"));
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);

        // WO-B's completed step set running again without a record.
        exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '2' WHERE SEQ_SUB = 'WO-B-01'"));
        QVERIFY(touchOrder(s, QStringLiteral("WO-B")));
        // WO-B has one step, so touching the order alone makes it the active step.
        QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton);
        QVERIFY(run->isVisible());
        // No record was handed over, so the run screen finds no job and
        // shows its empty state instead of the previous job.
        QCOMPARE(run->lblOp_seq_sub->text(), QString());
        QCOMPARE(run->lblSeq_Sub->text(), QString());
    }

    // ---- the link gone -----------------------------------------------------------

    void aRefreshWithTheLinkGoneOffersTheReconnect()
    {
        Screen *s = screen();
        const QStringList listed = column(s->ss, kOrderId);
        // Marks the connection as broken, so the next query goes through the reconnect prompt.
        gCon->markBroken();

        // Declined: the list stays empty, nothing else is shown.
        m_plant->sink().queueAnswer(vel::MsgAnswer::Cancel);
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(m_plant->sink().texts(),
                 QStringList{QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?")});
        QCOMPARE(s->ss->maxRows(), 0);

        // Accepted: connected again and the same orders are listed.
        m_plant->sink().clear();
        // With Retry the question is asked again, and "접속되었습니다." is the second recorded text.
        // value(1) gives an empty string if it is missing, so the comparison fails instead of
        // reading out of range.
        m_plant->sink().queueAnswer(vel::MsgAnswer::Retry);
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(m_plant->sink().texts().value(1), QStringLiteral("접속되었습니다."));
        QCOMPARE(column(s->ss, kOrderId), listed);
    }

    // ---- exit, minimise, clock ---------------------------------------------------

    void exitAsksFirst_data()
    {
        // Command1 cancels and Command14 confirms, giving 0 or 1 calls of the end callback.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("ended");
        QTest::newRow("cancel") << "Command1" << 0;
        QTest::newRow("confirm") << "Command14" << 1;
    }
    void exitAsksFirst()
    {
        QFETCH(QString, button);
        QFETCH(int, ended);
        Screen *s = screen();
        QString question;
        // The handler records the dialog's question before pressing, because pressing closes the
        // dialog.
        ModalDriver::onNext<frm_MSG_002>([&](frm_MSG_002 *d) {
            question = d->Lb_msg->text();
            press(d, button);
        });
        QTest::mouseClick(s->topBar->btnExit, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(question, QStringLiteral("정말로 종료하시겠습니까?"));
        QCOMPARE(m_ended, ended);
        // The dialog's static AA keeps the last choice as "Exit" or "Cancel", matching the
        // callback count.
        QCOMPARE(frm_MSG_002::AA, ended ? QStringLiteral("Exit") : QStringLiteral("Cancel"));
    }

    void clockAndMinimise()
    {
        Screen *s = screen();
        // The top bar starts at the fixed instant 2026-12-12 09:05:07.
        QCOMPARE(s->topBar->lblDate->text(), QStringLiteral("2026-12-12"));
        QCOMPARE(s->topBar->lblTime->text(), QStringLiteral("09:05:07"));
        // Moves the clock to one second past the next midnight. The label is refreshed by the
        // screen's own timer, so the check waits up to 3 s, and the date label turns over with it.
        m_clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(s->topBar->lblTime->text(), QStringLiteral("00:00:01"), 3000);
        QCOMPARE(s->topBar->lblDate->text(), QStringLiteral("2026-12-13"));
        // fpBtn1 minimises the screen. QTRY waits because the window state changes asynchronously.
        QTest::mouseClick(s->topBar->fpBtn1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s->isMinimized(), 2000);
    }

    // ---- statement texts -----------------------------------------------------------

    void statementsAreBuiltLineByLine()
    {
        using namespace vel::screens::workorder;
        // The step id S'1 comes out as 'S''1'. The guard NOT IN ('2','3') makes the update match
        // nothing when the step is already running or completed, which the stale-grid and
        // two-terminal tests rely on.
        gSql = sqlStepInProgress(QStringLiteral("S'1"));
        QCOMPARE(gSql,
                 QStringLiteral("\nUPDATE B_JAKUPJISI_MASTER_SUB \nSET\n    end_yn = '2'\nWhere seq_SUB = 'S''1'"
                                "\n    AND ISNULL(end_yn,'') NOT IN ('2','3')"));
        gSql = sqlWorkOrderInProgress(QStringLiteral("WO-1"));
        QCOMPARE(gSql, QStringLiteral("\nUPDATE B_JAKUPJISI_MASTER \nSET\n    end_yn = '2'\nWhere seq = 'WO-1'"));
        gSql = sqlExistingRecord(QStringLiteral("S1"));
        QCOMPARE(gSql,
                 QStringLiteral("\nSELECT Op_Seq,\n    Op_Seq_Sub\nFrom\n    P_SANGSAN_MASTER P_SM\nWHERE"
                                "\n    P_SM.Seq_Sub = 'S1'"));
        gSql = sqlRunningRecord(QStringLiteral("S1"));
        QCOMPARE(gSql, QStringLiteral("\nselect MAX(op_seq_Sub) from p_sangsan_master\nwhere seq_sub = 'S1'"));
        // The list statement takes the day for the date fallback and the completed-today rule, and
        // the search text doubled into its LIKE. NULLIF turns a zero divisor into NULL, so that
        // row drops out rather than raising a division error.
        gSql = sqlWorkOrderList(QStringLiteral("2026-12-12"), QStringLiteral("1'2"));
        QVERIFY(gSql.startsWith(QStringLiteral("\nSELECT\n        ISNULL(B_JAK.SEQ,'') as [작업지시번호],")));
        QVERIFY(gSql.contains(QStringLiteral("\n        ISNULL(B_JAK.Jisi_Date,'2026-12-12') as [지시일자],\n")));
        QVERIFY(gSql.contains(QStringLiteral(
            "\nWHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '2026-12-12'))\n")));
        QVERIFY(gSql.contains(QStringLiteral("\nand b_jak.order_qty <> '0' and "
                                             "(B_JAK.QTY/NULLIF(ISNULL(B_JAK.order_qty,P_PS.Demand_su),0)) <>'1'\n")));
        QVERIFY(gSql.endsWith(QStringLiteral("\nAND P_PS.Job_Order_No LIKE '%1''2%'\n ORDER BY [작업지시번호]")));
        // Without search text the statement has no LIKE clause and ends on the quantity condition
        // and the ORDER BY, with no trailing newline.
        gSql = sqlWorkOrderList(QStringLiteral("2026-12-12"), QString());
        QVERIFY(!gSql.contains(QStringLiteral("LIKE")));
        QVERIFY(gSql.endsWith(QStringLiteral("<>'1'\n ORDER BY [작업지시번호]")));
        QVERIFY(!gSql.endsWith(QLatin1Char('\n')));

        StartValues v;
        v.workOrder = QStringLiteral("WO-1");
        v.step = QStringLiteral("WO-1-01");
        // A large target with a fraction must appear as '1234567.25', not in exponent form. The
        // produced 100 is followed by '0' for the bad quantity.
        v.target = 1234567.25;
        v.produced = 100;
        v.workers = 2;
        v.dayDigits = QStringLiteral("20261212");
        gSql = sqlInsertRecord(v);
        QVERIFY(gSql.startsWith(QStringLiteral("\nInsert Into  P_SANGSAN_MASTER\n(\n    Prod_no,\n")));
        QVERIFY(gSql.contains(QStringLiteral("\n    '1234567.25',\n    '100',\n    '0',\n")));
        // UPDLOCK and HOLDLOCK keep the day's rows locked while the next serial is read, which is
        // what stops two starts from getting the same number.
        QVERIFY(gSql.contains(QStringLiteral("\nFrom\n    P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)\nWHERE"
                                             "\n    LEFT(OP_SEQ,8) = '20261212'\n")));
        // The numbering expression appears twice, which gives the two equal numbers seen in Op_Seq
        // and Op_Seq_sub.
        QCOMPARE(gSql.count(numberingExpression(QStringLiteral("20261212")) + QStringLiteral(",\n")), 2);
    }

    // ---- two terminals -----------------------------------------------------------

    void twoTerminalsStartingAtTheSameInstant_data()
    {
        QTest::addColumn<QString>("order1");
        QTest::addColumn<QString>("step1");
        QTest::addColumn<QString>("order2");
        QTest::addColumn<QString>("step2");
        // Each pairing is run three times, because a race may show up only in some rounds.
        for (int round = 1; round <= 3; ++round) {
            QTest::addRow("different steps %d", round) << "WO-F"
                                                       << "WO-F-01"
                                                       << "WO-A"
                                                       << "WO-A-03";
            QTest::addRow("the same step %d", round) << "WO-F"
                                                     << "WO-F-01"
                                                     << "WO-F"
                                                     << "WO-F-01";
        }
    }
    void twoTerminalsStartingAtTheSameInstant()
    {
        QFETCH(QString, order1);
        QFETCH(QString, step1);
        QFETCH(QString, order2);
        QFETCH(QString, step2);
        // The go file lives in the test's folder. It must not exist yet, because the terminals
        // press as soon as it appears.
        const QString go = m_plant->folder().file(QStringLiteral("go"));
        const int before = recordCount();

        QProcess terminals[2];
        const QStringList args[2] = {{QStringLiteral("--terminal"), m_plant->db(), order1, step1, go},
                                     {QStringLiteral("--terminal"), m_plant->db(), order2, step2, go}};
        for (int i = 0; i < 2; ++i) {
            // The children are this same executable started with --terminal, so they share the
            // screen code and the database file with the parent.
            terminals[i].setProgram(QCoreApplication::applicationFilePath());
            terminals[i].setArguments(args[i]);
            // The children's stderr goes to the test log, while stdout stays in the pipe for the
            // READY and result lines.
            terminals[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            terminals[i].start();
            QVERIFY(terminals[i].waitForStarted(10000));
        }
        // Waits up to 30 s per terminal for a full line. Both must be READY, with the step
        // selected, before the go file is created, or the starts would not be simultaneous.
        for (auto &t : terminals) {
            QElapsedTimer w;
            w.start();
            while (!t.canReadLine() && w.elapsed() < 30000)
                t.waitForReadyRead(100);
            QCOMPARE(t.readLine().trimmed(), QByteArray("READY"));
        }
        // Creating the empty file is the go signal for both terminals at once.
        QFile signal(go);
        QVERIFY(signal.open(QIODevice::WriteOnly));
        signal.close();

        QStringList results;
        for (auto &t : terminals) {
            QVERIFY(t.waitForFinished(60000));
            QCOMPARE(t.exitCode(), 0);
            results << QString::fromUtf8(t.readAllStandardOutput()).trimmed();
        }
        // Which terminal finishes or wins first varies, so the results are sorted before
        // comparing. "MSG …" sorts before "OK …".
        results.sort();

        const auto numbers = rows(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Op_Seq_sub LIKE "
                                                 "'20261212%' ORDER BY Op_Seq_sub"));
        if (step1 != step2) {
            // Different steps: both start, with the day's serials 001 and 002 split between them,
            // one record each and no shared number.
            QCOMPARE(results, QStringList({"OK 20261212001", "OK 20261212002"}));
            QCOMPARE(numbers.size(), 2);
            QCOMPARE(recordCount(), before + 2);
            QCOMPARE(recordNumbers(step1).size(), 1);
            QCOMPARE(recordNumbers(step2).size(), 1);
            QVERIFY(recordNumbers(step1) != recordNumbers(step2));
            QCOMPARE(stepStatus(step2), QStringLiteral("2"));
        } else {
            // The same step: one terminal starts it as 001, and the other is refused with the
            // in-progress notice because the guarded step update matched nothing. Only one record
            // is added.
            QCOMPARE(results, QStringList({"MSG 이미 진행중 작업입니다.", "OK 20261212001"}));
            QCOMPARE(recordCount(), before + 1);
            QCOMPARE(recordNumbers(step1), QStringList({"20261212001"}));
        }
        QCOMPARE(stepStatus(step1), QStringLiteral("2"));
    }
};

int main(int argc, char **argv)
{
    // The terminal mode is chosen before anything else, because terminalMain creates its own
    // application object and runs no tests.
    if (argc > 1 && std::strcmp(argv[1], "--terminal") == 0)
        return terminalMain(argc, argv);
    QApplication app(argc, argv);
    tst_WorkOrder test;
    // qExec receives the full argument list, so the usual Qt Test options and test-function names
    // work on the command line.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workorder.moc"
