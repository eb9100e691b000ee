// The operator's roads through the log-in and the general edition, driven
// through the real screens offscreen on a fresh copy of the demo plant, with
// the terminal address the demo sets (192.168.10.21: 사출기 1호기 and 도장
// 라인 1) and the windows the [TERMINAL] keys choose:
//   - LOGIN=1: the keypad log-in and the operator on a start's record; three
//     wrong passwords end the program;
//   - HOME=GENERAL: a start on 사출기 1호기 under the day's next number, the
//     checks of an earlier step and of a busy machine, then a start of the
//     customer edition under the number after it;
//   - every edition starts a job on the demo panel's machine 사출기 1호기
//     from its first screen (the run script binds the terminal to it);
//   - HOME=22INCH with JOBREGISTER=1: the terminal's processes, the late
//     running job, a registration, its start and the cancels;
//   - the general run screen: lots split first in, first out as the good and
//     bad quantities come, the job end's record, ledgers, lot history and
//     bad quantities, and a second run that completes the step;
//   - a job registered on the 22-inch screen run and ended on the run screen;
//   - another lot for a component row, by touch (with the first-in-first-out
//     question) and by scanner, booked by the job end, and the process
//     sheet's preview as printed: its texts and its decoded bars.

#include "dbrows.h"
#include "generalfixture.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "printcheck.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"
#include "wedgescan.h"

#include "common/session.h"
#include "db/demodata.h"
#include "db/localip.h"
#include "dialogs/frmkey2_letters.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "login/frmlogin.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"
#include "ui/touchprintpreview.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using generalfixture::pressButton;
using generalfixture::shownButtons;
using generalfixture::touchRow;
using vel::test::clickLabel;
using vel::test::column;
using vel::test::keypad;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::press;
using vel::test::queryLines;
using vel::test::queryValue;
using vel::test::rowWith;
using Run = frm_S_dayReport;
using List22 = frm_S_jakupjisi_list_22inch;

namespace {

const QDate kToday = generalfixture::kNow.date();
const QString kTerminalIp = QStringLiteral("192.168.10.21");
const QString kDay8 = kToday.toString(QStringLiteral("yyyyMMdd"));
const QString kDay6 = kToday.toString(QStringLiteral("yyMMdd"));
const QString kDay10 = kToday.toString(QStringLiteral("yyyy-MM-dd"));

// The demo's work orders of today and their steps.
QString order(int n) { return vel::db::demoWorkOrderNo(kToday, n); }
QString stepOf(int n, int step) { return order(n) + QStringLiteral("-%1").arg(step, 2, 10, QLatin1Char('0')); }
// The demo's material lots: received 20 days ago (the oldest), and the
// advance stock of 15 days ago.
QString oldestLot(const QString &material) { return material + "-" + kToday.addDays(-20).toString("yyMMdd") + "-01"; }
const QString kAdvanceLot = QStringLiteral("선진행재고-") + kToday.addDays(-15).toString(QStringLiteral("yyMMdd"));
// The demo holds four records of today: the next starts take 005, 006.
QString record(int serial) { return kDay8 + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0')); }

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");

// The component grid: "component|usage|lot|stock|take".
QStringList gridLines(Run *s)
{
    QStringList out;
    clsSpread &g = s->spread();
    for (int r = 1; r <= s->ss->maxRows(); ++r)
        out << QStringList{g.TextWithColID(QStringLiteral("제품코드"), r), g.TextWithColID(QStringLiteral("usage"), r),
                           g.TextWithColID(QStringLiteral("LOT NO"), r), g.TextWithColID(QStringLiteral("LOT재고"), r),
                           g.TextWithColID(QStringLiteral("투입수량"), r)}
                   .join(QLatin1Char('|'));
    return out;
}

// Keys with their characters, Hangul too (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget *to, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, to, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

int recordCount() { return queryValue(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(); }

QString stepState(const QString &step)
{
    return vel::test::queryCells(
        QStringLiteral("SELECT END_YN, qty FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(step));
}

} // namespace

class tst_DemoRoad : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_DemoRoad() : ScreenCase(generalfixture::kNow) {}

private:
    int m_ended = 0;

    // The windows the start-up opens after the connection under these keys.
    QWidget *firstWindow(const QString &home, bool logIn = false, bool jobRegister = false)
    {
        auto &t = vel::startup::terminalSettings();
        t.HOME = home;
        t.LOGIN = logIn ? QStringLiteral("1") : QStringLiteral("0");
        t.JOBREGISTER = jobRegister ? QStringLiteral("1") : QStringLiteral("0");
        QWidget *w = vel::startup::openFirstWindow();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("the first window was not exposed");
        return w;
    }

    // The program started again: every window closed.
    static void restart()
    {
        vel::test::closeScreens();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A touch on a log-in box and `keys` on the keypad it opens.
    static void keyIn(QWidget *box, const QString &keys)
    {
        ModalDriver::onNext<frmKey2_EnglishandNum>([keys](frmKey2_EnglishandNum *k) {
            QVERIFY(vel::test::type(k, keys));
            press(k, QStringLiteral("Command13"));
        });
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
    }

    static void logInWith(FrmLogIn *f, const QString &code, const QString &password)
    {
        keyIn(f->txt_member_code, code);
        keyIn(f->txt_member_pass, password);
        QVERIFY(press(f, QStringLiteral("btn_ok")));
    }

    // A start of `step` of work order `order` on the customer home screen.
    static void customerStart(frm_S_jakupjisi_list_Velmorak *home, const QString &order, const QString &step)
    {
        QVERIFY(
            vel::test::touchRowWith(home->ss, QStringLiteral("작업지시번호"), order, QStringLiteral("작업지시번호")));
        QVERIFY(vel::test::touchRowWith(home->ss2, QStringLiteral("작업지시세부번호"), step,
                                        QStringLiteral("작업지시세부번호")));
        QTest::mouseClick(home->btnStart, Qt::LeftButton);
    }

    // Back from the run screen on its opener: the list in front. The
    // offscreen platform cannot raise a window, and a grid hands a touch to
    // the window under the finger, so the run screen that stands behind the
    // list on a panel is hidden here.
    static void backToList(Run *run, QWidget *list)
    {
        QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(list->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), list, 1000);
        run->hide();
    }

    static Run *runScreen()
    {
        Run *s = vel::ui::loadedForm<Run>();
        if (s && !QTest::qWaitForWindowExposed(s))
            qWarning("the run screen was not exposed");
        return s;
    }

    static void enterGood(Run *s, const QString &digits)
    {
        keypad(digits);
        clickLabel(s->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
    }

    // A registration of `partNumber` on the process and machine the screen
    // shows selected, through "작업등록"; the notice of the save.
    static QString registerJob(List22 *s, const QString &partNumber)
    {
        QTest::mouseClick(s->btnJakup, Qt::LeftButton);
        frm_S_Jakup *d = vel::ui::loadedForm<frm_S_Jakup>();
        if (!d || !QTest::qWaitForWindowExposed(d))
            return QStringLiteral("<no registration dialog>");
        if (!vel::test::touchRowWith(d->ss, QStringLiteral("품번"), partNumber, QStringLiteral("차종명")))
            return QStringLiteral("<no product ") + partNumber + QStringLiteral(">");
        const QString notice = noticeOf([d] { press(d, QStringLiteral("cmdSave")); });
        if (vel::ui::isLoaded<frm_S_Jakup>())
            return notice + QStringLiteral(" <dialog still open>");
        return notice;
    }

private slots:
    void initTestCase()
    {
        startCase([this] { ++m_ended; });
    }
    void cleanupTestCase()
    {
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        endCase();
    }

    void init()
    {
        QVERIFY(startTest({}));
        // The demo plant in place of the empty one, dated around the clock.
        QVERIFY(useDemoPlant());
        // As the start-up does with TERMINALIP.
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::startup::terminalSettings().TERMINALIP = kTerminalIp;
        vel::db::setConfiguredAddress(kTerminalIp);
        m_ended = 0;
        ModalDriver::watch();
    }

    void cleanup()
    {
        ModalDriver::reset();
        endTest();
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
    }

    // ---- LOGIN=1 -----------------------------------------------------------------

    void logInRoad()
    {
        auto *login = qobject_cast<FrmLogIn *>(firstWindow(QStringLiteral("CUSTOMER"), true));
        QVERIFY(login);
        logInWith(login, QStringLiteral("e1001"), QStringLiteral("1234"));
        QCOMPARE(m_plant->sink().texts(), QStringList{"김영호님 확인되었습니다."});
        QCOMPARE(gUserID, QStringLiteral("E1001"));
        QVERIFY(!vel::ui::isLoaded<FrmLogIn>());
        auto *home = vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>();
        QVERIFY(home && home->isVisible());

        // A start writes the operator into its record.
        customerStart(home, order(11), stepOf(11, 1));
        QVERIFY(vel::ui::loadedForm<frm_S_dayReport_Velmorak>());
        QCOMPARE(queryLines(QStringLiteral("SELECT Op_Seq_sub, Seq_Sub, User_id FROM P_SANGSAN_MASTER WHERE "
                                           "Op_Seq_sub > '%1'")
                                .arg(record(4))),
                 QStringList{record(5) + "|" + stepOf(11, 1) + "|E1001"});

        // Three wrong passwords end the program.
        restart();
        m_plant->sink().clear();
        gUserID.clear();
        login = qobject_cast<FrmLogIn *>(firstWindow(QStringLiteral("CUSTOMER"), true));
        QVERIFY(login);
        for (const char *wrong : {"1111", "2222", "3333"})
            logInWith(login, QStringLiteral("e1001"), QString::fromLatin1(wrong));
        QCOMPARE(m_plant->sink().texts(),
                 QStringList({"로그인실패! (1회) 다시 확인하여 주시기 바랍니다.",
                              "로그인실패! (2회) 다시 확인하여 주시기 바랍니다.",
                              "비밀번호 3회 오류입니다. 프로그램을 종료합니다."}));
        QCOMPARE(m_ended, 1);
        QCOMPARE(gUserID, QString());
        QVERIFY(!vel::ui::isLoaded<frm_S_jakupjisi_list_Velmorak>());
    }

    // ---- HOME=GENERAL ---------------------------------------------------------------

    void generalStartRoad()
    {
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(firstWindow(QStringLiteral("GENERAL")));
        QVERIFY(list);
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QCOMPARE(shownButtons(list->btnEquipment2),
                 QStringList({"사출기 1호기 (350T)", "사출기 2호기 (450T)", "사출기 3호기 (650T)"}));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QCOMPARE(column(list->ss, QStringLiteral("작업지시번호")), QStringList{stepOf(10, 1)});
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), stepOf(10, 1)));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);

        // The day's next number, the record's sub-number with 001.
        Run *run = runScreen();
        QVERIFY(run && run->isVisible());
        QCOMPARE(run->lblOp_seq_sub->text(), record(5) + "001");
        QCOMPARE(queryLines(QStringLiteral("SELECT Op_Seq, Op_Seq_sub, Seq, Equipment_Code, Process_Code FROM "
                                           "P_SANGSAN_MASTER WHERE Op_Seq > '%1'")
                                .arg(record(4))),
                 QStringList{record(5) + "|" + record(5) + "001|" + stepOf(10, 1) + "|INJ-01|P10"});
        QCOMPARE(stepState(stepOf(10, 1)), QStringLiteral("2|0"));

        // Its step 2, and a step of the running 사출기 3호기: refused, nothing
        // written. The list comes back narrowed to 사출기 1호기; all steps first.
        backToList(run, list);
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        const int records = recordCount();
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), stepOf(10, 2)));
        QCOMPARE(noticeOf([list] { QTest::mouseClick(list->btnStart, Qt::LeftButton); }),
                 QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요."));
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), stepOf(4, 1)));
        QCOMPARE(list->lblWC_name->text(), QStringLiteral("사출 (사출기 3호기 (650T))"));
        QCOMPARE(noticeOf([list] { QTest::mouseClick(list->btnStart, Qt::LeftButton); }),
                 QStringLiteral("이미 가동중인 설비입니다."));
        QCOMPARE(recordCount(), records);
        QCOMPARE(stepState(stepOf(10, 2)) + "," + stepState(stepOf(4, 1)), QStringLiteral("1|0,1|0"));

        // Back on the customer edition: the number after it.
        restart();
        auto *home = qobject_cast<frm_S_jakupjisi_list_Velmorak *>(firstWindow(QStringLiteral("CUSTOMER")));
        QVERIFY(home);
        customerStart(home, order(11), stepOf(11, 1));
        QVERIFY(vel::ui::loadedForm<frm_S_dayReport_Velmorak>());
        QCOMPARE(queryLines(QStringLiteral("SELECT Op_Seq, Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Op_Seq > '%1' "
                                           "ORDER BY Op_Seq")
                                .arg(record(4))),
                 QStringList({record(5) + "|" + record(5) + "001", record(6) + "|" + record(6)}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- every edition on 사출기 1호기 --------------------------------------------------

    // The demo panel's machine runs nothing, so each edition's first screen
    // starts work there: step 1 of today's tenth order, or on the 22-inch
    // screen a job registered for the machine (listed at once).
    void everyEditionStartsOnTheDemoPanelsMachine_data()
    {
        QTest::addColumn<QString>("home");
        QTest::newRow("CUSTOMER") << "CUSTOMER";
        QTest::newRow("GENERAL") << "GENERAL";
        QTest::newRow("22INCH") << "22INCH";
    }
    void everyEditionStartsOnTheDemoPanelsMachine()
    {
        QFETCH(QString, home);
        const bool jobs = home == QLatin1String("22INCH");
        const QString job = kDay8 + QStringLiteral("0011");
        QWidget *first = firstWindow(home, false, jobs);
        if (auto *customer = qobject_cast<frm_S_jakupjisi_list_Velmorak *>(first)) {
            customerStart(customer, order(10), stepOf(10, 1));
            QVERIFY(vel::ui::loadedForm<frm_S_dayReport_Velmorak>());
        } else {
            auto *list = qobject_cast<vel::general::GeneralListScreen *>(first);
            QVERIFY(list);
            QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
            QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
            if (jobs) {
                QCOMPARE(registerJob(static_cast<List22 *>(list), QStringLiteral("86513-HV000")), kSaved);
                QVERIFY(touchRow(list, QStringLiteral("지시순번"), job));
            } else {
                QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), stepOf(10, 1)));
            }
            QTest::mouseClick(list->btnStart, Qt::LeftButton);
            Run *run = runScreen();
            QVERIFY(run && run->isVisible());
            QCOMPARE(run->lblOp_seq_sub->text(), record(5) + "001");
            QCOMPARE(run->lbl_jakupjisi_num->text(), jobs ? job : stepOf(10, 1));
            QCOMPARE(run->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기 (350T))"));
        }
        QCOMPARE(m_plant->sink().texts(), QStringList());
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq = '%1'").arg(record(5))),
                 QStringLiteral("1"));
        const QString started = jobs
            ? QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(job)
            : QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(stepOf(10, 1));
        QCOMPARE(queryValue(started), QStringLiteral("2"));
    }

    // ---- HOME=22INCH, JOBREGISTER=1 ---------------------------------------------------

    void list22InchRoad()
    {
        auto *list = qobject_cast<List22 *>(firstWindow(QStringLiteral("22INCH"), false, true));
        QVERIFY(list);
        QCOMPARE(list->terminalAddress(), kTerminalIp);
        QCOMPARE(shownButtons(list->btnEquipment), QStringList({"사출", "도장"}));
        QVERIFY(!list->btnJakup->isHidden());

        // The job registered three days ago, due yesterday and running: light red.
        const QString late = kToday.addDays(-3).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0011");
        const int lateRow = rowWith(list->ss, QStringLiteral("지시순번"), late);
        QVERIFY(lateRow >= 1);
        QCOMPARE(list->spread().TextWithColID(QStringLiteral("완료여부"), lateRow), QStringLiteral("진행중"));
        for (int col = 1; col <= list->ss->maxCols(); ++col)
            QCOMPARE(list->ss->spreadModel()->backColor(col, lateRow), List22::lateColor());

        // Only the machines bound to this terminal.
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QCOMPARE(shownButtons(list->btnEquipment2), QStringList{"사출기 1호기 (350T)"});

        // 사출 → 사출기 1호기 → 작업등록 → 86513-HV000 (도장 라인 1 runs the
        // late job and the first order's painting).
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("도장")));
        QCOMPARE(shownButtons(list->btnEquipment2), QStringList{"도장 라인 1"});
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QCOMPARE(registerJob(list, QStringLiteral("86513-HV000")), kSaved);
        const QString first = kDay8 + QStringLiteral("001");
        QCOMPARE(queryLines(QStringLiteral("SELECT PROD_NO, SEQ, process_code, equipment_code, product_code, end_yn "
                                           "FROM B_JAKUPJISI_MASTER WHERE PROD_NO LIKE '%1%'")
                                .arg(kDay8)),
                 QStringList{first + "|" + first + "1|P10|INJ-01|P0001|1"});

        // Listed after a refresh, and started.
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        QVERIFY(touchRow(list, QStringLiteral("지시순번"), first + "1"));
        QCOMPARE(list->spread().TextWithColID(QStringLiteral("작업지시번호"), list->ss->activeRow()), first);
        QCOMPARE(list->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기 (350T))"));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        Run *run = runScreen();
        QVERIFY(run && run->isVisible());
        QCOMPARE(run->lblOp_seq_sub->text(), record(5) + "001");
        QCOMPARE(queryValue(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(first + "1")),
                 QStringLiteral("2"));

        // A second one is cancelled; the started one cannot be.
        backToList(run, list);
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QCOMPARE(registerJob(list, QStringLiteral("86513-HV000")), kSaved);
        const QString second = kDay8 + QStringLiteral("002");
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        QVERIFY(touchRow(list, QStringLiteral("지시순번"), second + "1"));
        QCOMPARE(noticeOf([list] { QTest::mouseClick(list->btnCancel, Qt::LeftButton); }),
                 QStringLiteral("작업취소가 완료되었습니다."));
        QCOMPARE(rowWith(list->ss, QStringLiteral("지시순번"), second + "1"), -1);
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE PROD_NO = '%1'").arg(second)),
                 QStringLiteral("0"));

        QVERIFY(touchRow(list, QStringLiteral("지시순번"), first + "1"));
        QCOMPARE(noticeOf([list] { QTest::mouseClick(list->btnCancel, Qt::LeftButton); }),
                 QStringLiteral("이미 진행,완료 된 품번입니다."));
        QCOMPARE(queryValue(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(first + "1")),
                 QStringLiteral("2"));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- the general run screen ---------------------------------------------------------

    void runScreenRoad()
    {
        const QString step = stepOf(10, 1);
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(firstWindow(QStringLiteral("GENERAL")));
        QVERIFY(list);
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), step));
        clsSpread &rows = list->spread();
        const int r = list->ss->activeRow();
        QCOMPARE(QStringList({rows.TextWithColID(QStringLiteral("품명"), r),
                              rows.TextWithColID(QStringLiteral("품번코드"), r),
                              rows.ValueWithColID(QStringLiteral("작업지시수량"), r),
                              rows.TextWithColID(QStringLiteral("지시일자"), r)}),
                 QStringList({"글로브 박스 도어", "P0006", "600", kDay10}));

        // 1. The start: the job with its components on their first lots.
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        Run *run = runScreen();
        QVERIFY(run && run->isVisible());
        const QString first = record(5) + "001";
        QCOMPARE(run->lblOp_seq_sub->text(), first);
        QCOMPARE(run->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기 (350T))"));
        // The step number stands whole in its box.
        const QLabel *number = run->lbl_jakupjisi_num;
        QCOMPARE(number->text(), step);
        QVERIFY2(QFontMetrics(number->font()).horizontalAdvance(number->text()) <= number->contentsRect().width(),
                 qPrintable(number->text()));
        const QString m1 = QStringLiteral("M0001|0.52|");
        const QString m6 = QStringLiteral("M0006|0.0417|") + oldestLot(QStringLiteral("M0006")) + "|280|";
        QCOMPARE(gridLines(run), QStringList({m1 + kAdvanceLot + "|50|0", m6 + "0"}));

        // 2. Good 120: M0001 runs past its advance stock into the oldest lot.
        enterGood(run, QStringLiteral("120"));
        const QString m1Oldest = m1 + oldestLot(QStringLiteral("M0001")) + "|175|";
        QCOMPARE(gridLines(run), QStringList({m1 + kAdvanceLot + "|50|50", m1Oldest + "12", m6 + "5"}));
        QApplication::processEvents();
        vel::test::shoot(run, QStringLiteral("road_run_split"));

        // 3. The bad quantities of 사출's kinds, a remark with quotes.
        QStringList kinds;
        ModalDriver::onNext<frm_S_badqty>([&kinds](frm_S_badqty *d) {
            kinds = column(d->ss, QStringLiteral("부적합명"));
            const int qtyCol = d->ss->colFromId(QStringLiteral("수량"));
            keypad(QStringLiteral("3"));
            vel::test::touch(d->ss, rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형")), qtyCol);
            keypad(QStringLiteral("2"));
            vel::test::touch(d->ss, rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("이물")), qtyCol);
            const int row = rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형"));
            const int remarkCol = d->ss->colFromId(QStringLiteral("비고"));
            // The remark typed into its cell: a touch opens the editor.
            const QString remark = QStringLiteral("금형 '2번'");
            vel::test::touch(d->ss, row, remarkCol);
            auto *editor = d->ss->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            typeText(editor, remark);
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            vel::test::shoot(d, QStringLiteral("road_badqty"));
            press(d, QStringLiteral("cmdSave"));
        });
        clickLabel(run->lblBad_Cnt);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(kinds, QStringList({"미성형", "변형", "웰드라인", "은줄(실버)", "이물", "치수 불량"}));
        QCOMPARE(run->lblBad_Cnt->text() + "|" + run->lblJakup_Cnt->text() + "|" + run->lblOk_Cnt->text(),
                 QStringLiteral("5|125|120"));
        QCOMPARE(gridLines(run), QStringList({m1 + kAdvanceLot + "|50|50", m1Oldest + "15", m6 + "5"}));

        // 4. The job end, then the process sheet of the ended job: "발행" shows
        // its preview, closed unprinted.
        const QString product = run->lblProduct_code->text();
        QString sheet;
        QCOMPARE(noticeOf([run, &sheet] {
                     ModalDriver::onNext<frm_S_operation_sheet>([&sheet](frm_S_operation_sheet *d) {
                         sheet = d->sheet().quantity + "|" + d->sheet().lotNo + "|" + d->sheet().barcode;
                         press(d, QStringLiteral("cmdmakestatement"));
                     });
                     ModalDriver::onNext<QDialog>([](QDialog *preview) { press(preview, QStringLiteral("btnClose")); });
                     QTest::mouseClick(run->btnEnd, Qt::LeftButton);
                 }),
                 kSaved);
        QCOMPARE(sheet, "120EA|" + kDay6 + "/P10|*" + kDay6 + "/P10/" + product + "*");
        QCOMPARE(run->lblOp_seq_sub->text() + run->lbl_jakupjisi_num->text() + run->lblWC_name->text(), QString());
        QCOMPARE(run->lblOk_Cnt->text() + "|" + run->lblBad_Cnt->text(), QStringLiteral("0|0"));
        QCOMPARE(run->ss->maxRows(), 0);

        const QString lot = kDay6 + QStringLiteral("/P10");
        QCOMPARE(
            queryLines(
                QStringLiteral("SELECT lot_no, Qty, Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(first)),
            QStringList{lot + "|120|5"});
        QCOMPARE(queryLines(QStringLiteral("SELECT PRODUCT_CODE, IPGO_SU, lot_no FROM S_PRODUCT_STORE WHERE "
                                           "CULGO_TYPE = '재공품추가' AND IPGO_NO_SUB = '%1'")
                                .arg(first)),
                 QStringList{"P0006|120|" + lot});
        QCOMPARE(queryLines(QStringLiteral("SELECT PRODUCT_CODE, lot_no, CULGO_SU FROM S_PRODUCT_STORE WHERE "
                                           "CULGO_TYPE = '재공품소모' AND CULGO_NO_SUB = '%1' ORDER BY idx")
                                .arg(first)),
                 QStringList({"M0001|" + kAdvanceLot + "|50", "M0001|" + oldestLot("M0001") + "|15",
                              "M0006|" + oldestLot("M0006") + "|5"}));
        QCOMPARE(queryLines(QStringLiteral("SELECT culgo_product_code, culgo_lot_no, lot_no, ipgo_product_code FROM "
                                           "S_LOT_HISTORY WHERE ipgo_no_sub = '%1' ORDER BY culgo_product_code, "
                                           "culgo_lot_no")
                                .arg(first)),
                 QStringList({"M0001|" + oldestLot("M0001") + "|" + lot + "|P0006",
                              "M0001|" + kAdvanceLot + "|" + lot + "|P0006",
                              "M0006|" + oldestLot("M0006") + "|" + lot + "|P0006"}));
        QCOMPARE(queryLines(QStringLiteral("SELECT ProcessBad_code, Bad_Qty, Bigo FROM P_BADQTY WHERE Op_seq_sub = "
                                           "'%1' ORDER BY ProcessBad_code")
                                .arg(first)),
                 QStringList({"D01|3|금형 '2번'", "D07|2|"}));
        QCOMPARE(stepState(step), QStringLiteral("1|120"));

        // Again with 480: the step reaches its 600 and completes.
        backToList(run, list);
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), step));
        QCOMPARE(list->spread().TextWithColID(QStringLiteral("완료여부"), list->ss->activeRow()),
                 QStringLiteral("미완료"));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        QCOMPARE(runScreen(), run);
        QVERIFY(run->isVisible());
        QCOMPARE(run->lblOp_seq_sub->text(), record(6) + "001");
        QCOMPARE(run->lblJisi_Cnt->text(), QStringLiteral("480"));
        enterGood(run, QStringLiteral("480"));
        QCOMPARE(noticeOf([run] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(run->btnEnd, Qt::LeftButton);
                 }),
                 kSaved);
        QCOMPARE(stepState(step), QStringLiteral("3|600"));
        QCOMPARE(
            queryValue(QStringLiteral("SELECT end_date FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(step)),
            kDay10);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- a registered job on the run screen --------------------------------------------

    void registeredJobRunRoad()
    {
        auto *list = qobject_cast<List22 *>(firstWindow(QStringLiteral("22INCH"), false, true));
        QVERIFY(list);
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QCOMPARE(registerJob(list, QStringLiteral("86513-HV000")), kSaved);
        const QString job = kDay8 + QStringLiteral("0011");
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        QVERIFY(touchRow(list, QStringLiteral("지시순번"), job));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);

        Run *run = runScreen();
        QVERIFY(run && run->isVisible());
        const QString rec = record(5) + "001";
        QCOMPARE(run->lblOp_seq_sub->text(), rec);
        QCOMPARE(run->lbl_jakupjisi_num->text(), job);
        QCOMPARE(run->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기 (350T))"));
        QCOMPARE(run->lblJisi_Cnt->text(), QStringLiteral("1"));
        QCOMPARE(column(run->ss, QStringLiteral("제품코드")), QStringList({"M0001", "M0004", "M0006"}));

        enterGood(run, QStringLiteral("1"));
        QCOMPARE(noticeOf([run] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(run->btnEnd, Qt::LeftButton);
                 }),
                 kSaved);
        QCOMPARE(run->lblOp_seq_sub->text(), QString());
        QCOMPARE(queryLines(
                     QStringLiteral("SELECT end_yn, QTY, end_date FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(job)),
                 QStringList{"3|1|" + kDay10});
        QCOMPARE(
            queryLines(
                QStringLiteral("SELECT Qty, lot_no, Edate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(rec)),
            QStringList{"1|" + kDay6 + "/P10|" + kDay10});

        // Back on the list, the job shows completed with its quantity.
        backToList(run, list);
        const int r = rowWith(list->ss, QStringLiteral("지시순번"), job);
        QVERIFY(r >= 1);
        QCOMPARE(list->spread().TextWithColID(QStringLiteral("완료여부"), r) + "|"
                     + list->spread().ValueWithColID(QStringLiteral("양품수량"), r),
                 QStringLiteral("완료|1"));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- another lot for a component row, and the process sheet ------------------------

    void lotSelectionAndSheetRoad()
    {
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(firstWindow(QStringLiteral("GENERAL")));
        QVERIFY(list);
        QVERIFY(pressButton(list->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")));
        QVERIFY(touchRow(list, QStringLiteral("작업지시번호"), stepOf(10, 1)));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        Run *run = runScreen();
        QVERIFY(run && run->isVisible());
        const QString rec = record(5) + "001";
        QCOMPARE(run->lblOp_seq_sub->text() + "|" + run->lblProduct_code->text(), rec + "|P0006");

        // The count first: a count allocates the grid again from the first lots.
        enterGood(run, QStringLiteral("120"));
        const QString m1 = QStringLiteral("M0001|0.52|");
        const QString m6 = QStringLiteral("M0006|0.0417|") + oldestLot(QStringLiteral("M0006")) + "|280|5";
        const QStringList others = {m1 + oldestLot(QStringLiteral("M0001")) + "|175|12", m6};
        QCOMPARE(gridLines(run), QStringList{m1 + kAdvanceLot + "|50|50"} + others);

        // M0001's lot cell; `action` runs on the dialog it opens.
        const auto onLotCell = [run](std::function<void(frm_S_lot_select *)> action) {
            ModalDriver::onNext<frm_S_lot_select>(std::move(action));
            vel::test::touch(run->ss, rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001")),
                             run->ss->colFromId(QStringLiteral("LOT NO")));
            return ModalDriver::finish();
        };
        const auto lotOf = [](int daysAgo) {
            return QStringLiteral("M0001-") + kToday.addDays(-daysAgo).toString(QStringLiteral("yyMMdd"))
                + QStringLiteral("-01");
        };
        const QString newest = lotOf(2);
        const QString scanned = lotOf(9);

        // The newest lot: the question names the oldest; 아니오 leaves the
        // dialog open and the row as it was.
        QStringList lots;
        bool open = false;
        m_plant->sink().queueAnswer(vel::MsgAnswer::No);
        QVERIFY(onLotCell([&](frm_S_lot_select *d) {
            for (int r = 1; r <= d->ss->maxRows(); ++r)
                lots << d->ss->text(1, r) + "|" + d->ss->text(2, r);
            QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("LOT NO"), newest, QStringLiteral("LOT NO")));
            press(d, QStringLiteral("cmdSave"));
            open = d->isVisible();
            if (open)
                press(d, QStringLiteral("Command14"));
        }));
        // Lots of one first-two-character group come in no set order.
        lots.sort();
        QCOMPARE(lots,
                 QStringList({oldestLot(QStringLiteral("M0001")) + "|175.00", scanned + "|300.00", newest + "|400.00",
                              kAdvanceLot + "|50.00"}));
        QVERIFY(open);
        const QString question = QStringLiteral("LOT NO (") + oldestLot(QStringLiteral("M0001"))
            + QStringLiteral(") 가 먼저 투입 되어야 합니다.\n무시하고 투입 하시겠습니까?");
        QCOMPARE(m_plant->sink().texts(), QStringList{question});
        QCOMPARE(gridLines(run), QStringList{m1 + kAdvanceLot + "|50|50"} + others);

        // Again, 예: the lot and its stock in the row, kept: it covers all
        // 62 of M0001, so the other lots are not touched.
        m_plant->sink().clear();
        m_plant->sink().queueAnswer(vel::MsgAnswer::Yes);
        QVERIFY(onLotCell([&](frm_S_lot_select *d) {
            QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("LOT NO"), newest, QStringLiteral("LOT NO")));
            press(d, QStringLiteral("cmdSave"));
        }));
        QCOMPARE(m_plant->sink().texts(), QStringList{question});
        QCOMPARE(gridLines(run), QStringList({m1 + newest + "|400|62", m6}));

        // A scan of another lot takes it without a question, in the place
        // of the lot chosen before.
        m_plant->sink().clear();
        QVERIFY(onLotCell([&](frm_S_lot_select *d) { vel::test::wedgeScan(d, "*" + scanned + "/M0001*"); }));
        QVERIFY(m_plant->sink().shown().isEmpty());
        QCOMPARE(gridLines(run), QStringList({m1 + scanned + "|300|62", m6}));

        // The job end, "발행", and the preview printed into a PDF as the
        // operator's print from it would be.
        const QString car = queryValue(QStringLiteral("SELECT C.car_name FROM B_PRODUCT_MASTER P JOIN B_CAR C ON "
                                                      "C.car_code = P.car_code WHERE P.product_code = 'P0006'"));
        const QString worker = queryValue(QStringLiteral("SELECT E.employee_name FROM P_SANGSAN_MASTER S JOIN "
                                                         "B_EMPLOYEE E ON E.employee_no = S.employee_No WHERE "
                                                         "S.Op_Seq_sub = '%1'")
                                              .arg(rec));
        QVERIFY(!car.isEmpty() && !worker.isEmpty());
        const QString pdf = m_plant->folder().file(QStringLiteral("road_sheet.pdf"));
        int pages = -1;
        QCOMPARE(noticeOf([&] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdmakestatement")); });
                     ModalDriver::onNext<vel::ui::TouchPrintPreview>([&pages, pdf](vel::ui::TouchPrintPreview *p) {
                         pages = p->view->pageCount();
                         vel::test::shoot(p, QStringLiteral("road_sheet_preview"));
                         // "인쇄" on a printer that writes the PDF.
                         vel::ui::TouchPrintPreview::setPrintToFileForTests(pdf);
                         press(p, QStringLiteral("btnPrint"));
                         vel::ui::TouchPrintPreview::setPrintToFileForTests(QString());
                     });
                     QTest::mouseClick(run->btnEnd, Qt::LeftButton);
                 }),
                 kSaved);
        QCOMPARE(pages, 1);
        const QString lot = kDay6 + QStringLiteral("/P10");
        QCOMPARE(vel::test::withoutBlanks(
                     vel::test::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"})),
                 vel::test::withoutBlanks(QStringList{
                     "공정이동표(공정명 :사출 (사출기 1호기 (350T)))", "품명", "글로브 박스 도어", "차종", car, "수량",
                     "120EA", "작업자", worker, "일자", kDay10, "바코드", "*" + lot + "/P0006*", "LOT NO", lot}
                                              .join(QString())));
        const QString png = m_plant->folder().file(QStringLiteral("road_sheet"));
        vel::test::toolOutput(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, png});
        QCOMPARE(vel::test::toolOutput(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + ".png"}).trimmed(),
                 "CODE-39:" + lot + "/P0006");

        // Closed: the screen empty; the chosen lot booked.
        QCOMPARE(run->lblOp_seq_sub->text() + run->lbl_jakupjisi_num->text() + run->lblWC_name->text() + "|"
                     + run->lblOk_Cnt->text() + "|" + QString::number(run->ss->maxRows()),
                 QStringLiteral("|0|0"));
        QCOMPARE(queryLines(QStringLiteral("SELECT PRODUCT_CODE, lot_no, CULGO_SU FROM S_PRODUCT_STORE WHERE "
                                           "CULGO_TYPE = '재공품소모' AND CULGO_NO_SUB = '%1' ORDER BY idx")
                                .arg(rec)),
                 QStringList({"M0001|" + scanned + "|62", "M0006|" + oldestLot("M0006") + "|5"}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }
};

QTEST_MAIN(tst_DemoRoad)
#include "tst_demoroad.moc"
