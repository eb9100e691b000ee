// Every screen and dialog on the panel sizes plants buy, on a fresh copy of
// the demo plant: each form is opened as the operator opens it, first on a
// display of the design size (1920x1040) to learn what it shows there, then
// on the panel, where no widget may lie outside its window, no text may be
// cut, captions keep their proportion to their buttons, grids keep their
// columns in the frame, finger-sized rows and thick scroll bars, and
// dialogs, keypads and the on-screen keyboard stay on screen (centred where
// they are centred at design size). All problems of a form are listed at
// once. A picture of each form at each size is written for a person to look
// at: to $VELMORAK_SHOTS/panelsizes/<size>, else <build>/shots/panelsizes/<size>.

#include "gridtouch.h"
#include "layoutcheck.h"
#include "modaldriver.h"
#include "runscreentouch.h"
#include "screencase.h"

#include "db/demodata.h"
#include "db/localip.h"
#include "dbrows.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frm_msg_003.h"
#include "dialogs/frm_msg_004.h"
#include "dialogs/frm_msg_countdown.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "dialogs/frmkey2_letters.h"
#include "dialogs/timeentryform.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadview.h"
#include "login/frm_s_login.h"
#include "login/frmlogin.h"
#include "quality/frm_s_jaju_employee.h"
#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"
#include "reports/frm_s_report_badqty.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "screens/navigation.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/modalform.h"
#include "ui/onscreenkeyboard.h"
#include "ui/touchbutton.h"
#include "ui/touchscreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using vel::test::clickLabel;
using vel::test::ModalDriver;
using vel::test::press;
using Home = frm_S_jakupjisi_list_Velmorak;
using Run = frm_S_dayReport_Velmorak;
using GeneralList = frm_S_jakupjisi_list;
using GeneralRun = frm_S_dayReport;
using List22 = frm_S_jakupjisi_list_22inch;

namespace {

// The on-screen keyboard takes its size from the real screen, not from the
// display override: its cases run in a child process whose offscreen screen
// is the panel's (VELMORAK_PANEL_SIZE=WIDTHxHEIGHT).
constexpr const char *kPanelSizeVariable = "VELMORAK_PANEL_SIZE";

// Turns a panel size such as "1366x768" into an offscreen screen config. The size is split at 'x'
// into width and height. Those go into a JSON file in the temporary folder, and the file's path is
// returned in the platform's file-name encoding.
QByteArray screenConfigFor(const QByteArray &size)
{
    const QList<QByteArray> wh = size.split('x');
    // Anything but exactly two parts falls back to the default panel screen. An unset variable
    // gives QByteArray::split one empty part, so a run by hand or the parent process gets that
    // default.
    if (wh.size() != 2)
        return QByteArray(VELMORAK_PANEL_SCREEN);
    // Each size gets its own file name, for example velmorak-panel-1366x768.json, so one size's
    // config never reads another's numbers.
    const QString path = QDir::temp().filePath(QStringLiteral("velmorak-panel-%1.json").arg(QString::fromLatin1(size)));
    QFile f(path);
    // Truncate rewrites a file left from an earlier run. The JSON describes one screen at the
    // origin with the given width and height, a device pixel ratio of 1 and 96 dpi.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("{\"screens\": [{\"name\": \"panel\", \"x\": 0, \"y\": 0, \"width\": " + wh[0]
                + ", \"height\": " + wh[1] + ", \"logicalDpiX\": 96, \"logicalDpiY\": 96, \"dpr\": 1}]}");
    return QFile::encodeName(path);
}

// Before the QApplication: the offscreen screen as the panel's (1920x1080,
// or the child's panel) also when run by hand, and the program's own
// on-screen keyboard.
const bool g_prepared = [] {
    // This runs while statics are built, before the QApplication reads the platform name. Any
    // offscreen value, including one already carrying options, is replaced with this config. Any
    // other platform keeps its screens.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM",
                QByteArrayLiteral("offscreen:configfile=") + screenConfigFor(qgetenv(kPanelSizeVariable)));
    vel::ui::prepareOnScreenKeyboard();
    return true;
}();

// The ScreenCase is built with this time. kOrder and kGeneralStep below are derived from its date,
// so the demo orders they name move with it.
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));
const QDate kToday = kNow.date();
// The demo's terminal: 사출기 1호기 and 도장 라인 1.
const QString kTerminalIp = QStringLiteral("192.168.10.21");
// The first work order of three days ago: its painting step runs today on 도장 라인 1.
const QString kOrder = vel::db::demoWorkOrderNo(kToday.addDays(-3), 1);
// This is the step number of kOrder with "-02" appended. runningRecord searches by it and
// customerRun passes it as the job's seqSub.
const QString kStep = kOrder + QStringLiteral("-02");
// Today's tenth work order: its moulding step waits on 사출기 1호기.
const QString kGeneralStep = vel::db::demoWorkOrderNo(kToday, 10) + QStringLiteral("-01");

// Every form case runs once on each of these five sizes, and onScreenKeyboard runs once per size.
// A size equal to the primary screen's runs in this process, any other in a child.
const QList<QSize> kPanels = {QSize(1280, 1024), QSize(1366, 768), QSize(1024, 768), QSize(1600, 900),
                              QSize(1920, 1080)};

// For example, QSize(1366, 768) gives "1366x768". This is the form screenConfigFor parses, and it
// also serves as the row tag and the picture folder name.
QString sizeName(const QSize &s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Called with each window to look at while it is open.
using Look = std::function<void(QWidget *)>;

// A dialog leaves as its own cancel would leave it.
void closeDialog(QWidget *d)
{
    // ModalForms unload as rejected, and the self-inspection dialog presses its own btnExit. A
    // dialog of any other type is left open here.
    if (auto *f = qobject_cast<vel::ui::ModalForm *>(d))
        f->unloadForm(QDialog::Rejected);
    else if (auto *s = qobject_cast<frm_S_jajutest *>(d))
        press(s, QStringLiteral("btnExit"));
}

// The next modal T is looked at and closed; `open` opens it.
template <class T>
void lookAtModal(const Look &look, const std::function<void()> &open)
{
    // The handler is registered before open() runs, so it is waiting when the dialog appears. It
    // looks first and closes afterwards, so the picture shows the dialog open.
    ModalDriver::onNext<T>([look](T *d) {
        look(d);
        closeDialog(d);
    });
    // open() is only the touch or exec that raises the dialog. A QVERIFY failure in finish()
    // returns from this function alone, so openOn's check on m_looks reports the form too.
    open();
    QVERIFY(ModalDriver::finish());
}

// A dialog made here and shown modally.
template <class T, class... Args>
void lookAtMade(const Look &look, Args &&...args)
{
    // The arguments are forwarded as given, so an lvalue such as `pop` reaches the constructor as
    // an lvalue. The dialog lives on this stack frame until lookAtModal has finished.
    T dialog(std::forward<Args>(args)...);
    // The lambda holds the dialog by reference. exec() returns once the handler has closed it.
    lookAtModal<T>(look, [&dialog] { dialog.exec(); });
}

// The screen is returned even when it was never exposed, with only a warning. Its layout is still
// checked.
template <class T>
T *shown(T *screen)
{
    // The screen is shown before the wait. qWaitForWindowExposed needs a window that has been
    // asked to show.
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen))
        qWarning("%s was not exposed", screen->metaObject()->className());
    return screen;
}

// Returns the Op_Seq_sub of kStep's record whose Edate is NULL or empty, which is the record still
// running. ISNULL folds both cases into ''.
QString runningRecord()
{
    return vel::test::queryValue(
        QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1' AND ISNULL(Edate, '') = ''")
            .arg(kStep));
}

// The home screen with an order touched: both grids filled.
Home *home()
{
    // Touches the row whose 작업지시번호 equals kOrder, and the second grid fills from that. A missing
    // order only warns, and the bare screen is still looked at.
    Home *h = shown(vel::ui::form<Home>());
    if (!vel::test::touchRowWith(h->ss, QStringLiteral("작업지시번호"), kOrder, QStringLiteral("작업지시번호")))
        qWarning("no order %s on the home screen", qPrintable(kOrder));
    return h;
}

// The customer run screen with the painting step's running job.
Run *customerRun()
{
    // The job is built from kOrder, kStep and the running record before openRunScreen. The run
    // form that call loads is then shown.
    vel::screens::RunScreenJob job;
    job.seq = kOrder;
    job.demandSu = QStringLiteral("500");
    job.seqSub = kStep;
    job.opSeqSub = runningRecord();
    job.processCode = QStringLiteral("P20");
    vel::screens::openRunScreen(job);
    return shown(vel::ui::loadedForm<Run>());
}

// Only buttons that are not hidden count, and the first with an equal caption is clicked. The
// result is false when none matches.
bool pressCaption(const QList<vel::ui::TouchButton *> &buttons, const QString &caption)
{
    for (vel::ui::TouchButton *b : buttons)
        if (!b->isHidden() && b->caption() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

// The general list narrowed to 사출기 1호기 with the waiting step touched.
GeneralList *generalList()
{
    // The group button must be pressed before the machine button. `||` stops after a failed first
    // press, so the second button is never tried without its group.
    GeneralList *l = shown(vel::ui::form<GeneralList>());
    if (!pressCaption(l->btnEquipment, QStringLiteral("사출"))
        || !pressCaption(l->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")))
        qWarning("no 사출기 1호기 on the general list");
    // Only a row number of 1 or more is touched. Otherwise the list is looked at with no step
    // selected.
    const int r = vel::test::rowWith(l->ss, QStringLiteral("작업지시번호"), kGeneralStep);
    if (r >= 1)
        vel::test::touch(l->ss, r, l->ss->colFromId(QStringLiteral("품명")));
    return l;
}

// The general run screen with that step started; with `good`, a good
// quantity entered (the components' lots allocated to it).
GeneralRun *generalRun(const QString &good = QString())
{
    // Clicking btnStart is expected to load the run form. If none is loaded, nullptr comes back
    // and the callers' QVERIFY(run) stops their case.
    GeneralList *l = generalList();
    QTest::mouseClick(l->btnStart, Qt::LeftButton);
    GeneralRun *run = vel::ui::loadedForm<GeneralRun>();
    if (!run)
        return nullptr;
    // The list is hidden so the run screen stands alone among the visible windows that the picture
    // and screenUnder draw.
    l->hide();
    shown(run);
    if (!good.isEmpty()) {
        // The keypad value is set up before the count label is touched, which opens the keypad
        // that takes it.
        vel::test::keypad(good);
        clickLabel(run->lblOk_Cnt);
        // QVERIFY returns void, which cannot compile in a function returning a pointer. The void
        // lambda takes the failure, and generalRun still returns `run`.
        [] { QVERIFY(ModalDriver::finish()); }();
    }
    return run;
}

// `name` serves as the row tag, the key in m_design and the picture's file name. `open` must call
// the Look it receives with every window to check.
struct FormCase {
    const char *name;
    std::function<void(const Look &)> open;
};

// Every screen and dialog, each opened the way the operator opens it.
const QList<FormCase> &formCases()
{
    // Built once. The data rows store indexes into this list, so its order decides which case each
    // row runs.
    static const QList<FormCase> cases = {
        {"home",
         [](const Look &look) {
             // freshPlant sets REPORTSCREENS to "1". Only this case sets it to "0" before the home
             // screen opens, which makes it the one difference from home_reporttabs.
             vel::startup::terminalSettings().REPORTSCREENS = QStringLiteral("0");
             look(home());
         }},
        {"home_reporttabs", [](const Look &look) { look(home()); }},
        {"run", [](const Look &look) { look(customerRun()); }},
        {"run_keypad_beside_count",
         [](const Look &look) {
             Run *run = customerRun();
             // The count label's touch raises the number keypad, which is looked at beside the
             // count.
             lookAtModal<frmKey2>(look, [run] { clickLabel(run->lblOk_Cnt); });
         }},
        {"downtime",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_bigadong2>(look, [run] { QTest::mouseClick(run->btnBigadong, Qt::LeftButton); });
         }},
        {"starttime",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_starttime>(look, [run] { clickLabel(run->lblStTime); });
         }},
        {"endtime",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_endtime>(look, [run] { clickLabel(run->lblEdTime); });
         }},
        {"usertime",
         [](const Look &look) {
             Run *run = customerRun();
             // The end-time cell of the last stint, the one still open.
             lookAtModal<frm_S_Usertime>(look, [run] {
                 // maxRows() is the last row's number, so the touch lands in that row's 종료시간
                 // column.
                 vel::test::touch(run->ss, run->ss->maxRows(), run->ss->colFromId(QStringLiteral("종료시간")));
             });
         }},
        {"worker_picker",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_employee>(look, [run] { clickLabel(run->lblEmployee_name); });
         }},
        {"worker2_picker",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_employee_Sub>(look, [run] { clickLabel(run->lblEmployee_name2); });
         }},
        {"added_worker_picker",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_employee2>(look, [run] { QTest::mouseClick(run->btnAddEm, Qt::LeftButton); });
         }},
        {"selfinspection",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_jajutest>(look, [run] { QTest::mouseClick(run->btnJajuTest, Qt::LeftButton); });
         }},
        {"selfinspection_picker",
         [](const Look &look) {
             Run *run = customerRun();
             // The picker's handler is registered inside the self-inspection's handler, before its
             // label is touched. Only after the picker closes does the self-inspection itself
             // close.
             ModalDriver::onNext<frm_S_jajutest>([look](frm_S_jajutest *s) {
                 ModalDriver::onNext<frm_S_jaju_employee>([look](frm_S_jaju_employee *d) {
                     look(d);
                     closeDialog(d);
                 });
                 clickLabel(s->lbl_employee);
                 closeDialog(s);
             });
             QTest::mouseClick(run->btnJajuTest, Qt::LeftButton);
             QVERIFY(ModalDriver::finish());
         }},
        {"moldsheet",
         [](const Look &look) {
             Run *run = customerRun();
             lookAtModal<frm_S_test>(look, [run] { QTest::mouseClick(run->btnMoldTest, Qt::LeftButton); });
         }},
        {"general_list", [](const Look &look) { look(generalList()); }},
        {"general_run", [](const Look &look) { look(generalRun()); }},
        {"lot_allocation", [](const Look &look) { look(generalRun(QStringLiteral("120"))); }},
        {"lot_select",
         [](const Look &look) {
             // Its 120 good parts are entered first, so the grid has a 제품코드 row M0001 whose LOT NO
             // cell opens the lot choice.
             GeneralRun *run = generalRun(QStringLiteral("120"));
             QVERIFY(run);
             const int row = vel::test::rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001"));
             lookAtModal<frm_S_lot_select>(
                 look, [run, row] { vel::test::touch(run->ss, row, run->ss->colFromId(QStringLiteral("LOT NO"))); });
         }},
        {"badqty",
         [](const Look &look) {
             GeneralRun *run = generalRun(QStringLiteral("120"));
             QVERIFY(run);
             lookAtModal<frm_S_badqty>(look, [run] { clickLabel(run->lblBad_Cnt); });
         }},
        {"operation_sheet",
         [](const Look &look) {
             GeneralRun *run = generalRun(QStringLiteral("120"));
             QVERIFY(run);
             // The job end's notice comes first, then the process sheet.
             ModalDriver::onNext<frm_MSG_001>([](frm_MSG_001 *d) { press(d, QStringLiteral("Command14")); });
             ModalDriver::onNext<frm_S_operation_sheet>([look](frm_S_operation_sheet *d) {
                 look(d);
                 press(d, QStringLiteral("cmdUnload"));
             });
             QTest::mouseClick(run->btnEnd, Qt::LeftButton);
             QVERIFY(ModalDriver::finish());
         }},
        {"list22", [](const Look &look) { look(shown(vel::ui::form<List22>())); }},
        {"registration",
         [](const Look &look) {
             // This registration form opens without a modal loop. It is fetched as the loaded form
             // once the machine is chosen and btnJakup is clicked.
             List22 *l = shown(vel::ui::form<List22>());
             QVERIFY(pressCaption(l->btnEquipment, QStringLiteral("도장")));
             QVERIFY(pressCaption(l->btnEquipment2, QStringLiteral("도장 라인 1")));
             QTest::mouseClick(l->btnJakup, Qt::LeftButton);
             frm_S_Jakup *d = vel::ui::loadedForm<frm_S_Jakup>();
             QVERIFY(d && QTest::qWaitForWindowExposed(d));
             look(d);
             // The form is left by calling its Command14 handler directly.
             d->Command14_Click();
         }},
        {"report_results",
         [](const Look &look) {
             vel::screens::openReport(vel::screens::Report::Results);
             look(shown(vel::ui::loadedForm<frm_S_Report_Sangsan>()));
         }},
        {"report_defects",
         [](const Look &look) {
             vel::screens::openReport(vel::screens::Report::Defects);
             look(shown(vel::ui::loadedForm<frm_S_Report_badqty>()));
         }},
        {"report_downtime",
         [](const Look &look) {
             vel::screens::openReport(vel::screens::Report::Downtime);
             look(shown(vel::ui::loadedForm<frm_S_Report_bigadong>()));
         }},
        {"frmKey2",
         [](const Look &look) {
             // A visible home screen gives screenUnder and the picture a screen under the dialog,
             // as when the operator opens it.
             shown(vel::ui::form<Home>());
             lookAtMade<frmKey2>(look);
         }},
        {"frmKey2_jaju",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             lookAtMade<frmKey2_jaju>(look);
         }},
        {"frmKey2_English",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             lookAtMade<frmKey2_English>(look);
         }},
        {"frmKey2_EnglishandNum",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             lookAtMade<frmKey2_EnglishandNum>(look);
         }},
        {"msg001",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             // The notice is made here rather than through lookAtMade, so its text can be set
             // between construction and exec.
             frm_MSG_001 notice;
             notice.Lb_msg->setText(
                 QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요."));
             lookAtModal<frm_MSG_001>(look, [&notice] { notice.exec(); });
         }},
        {"msg002",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             lookAtMade<frm_MSG_002>(look);
         }},
        {"msg003",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             lookAtMade<frm_MSG_003>(look);
         }},
        {"msg004",
         [](const Look &look) {
             shown(vel::ui::form<Home>());
             // The label is declared before the dialog is made, so it outlives the dialog built
             // from it.
             QLabel deleteType;
             lookAtMade<frm_MSG_004>(look, &deleteType);
         }},
        {"msg_start",
         [](const Look &look) {
             shown(vel::ui::form<GeneralList>());
             // `pop` is an lvalue, so the constructor receives it as one rather than a temporary.
             bool pop = false;
             lookAtMade<frm_MSG_Start>(look, pop);
         }},
        {"msg_end",
         [](const Look &look) {
             shown(vel::ui::form<GeneralList>());
             bool pop = false;
             lookAtMade<frm_MSG_End>(look, pop);
         }},
        {"login", [](const Look &look) { look(shown(vel::ui::form<FrmLogIn>())); }},
        {"login_keypad",
         [](const Look &look) {
             FrmLogIn *f = shown(vel::ui::form<FrmLogIn>());
             // The keypad opens from a touch on the member-code box. That is the way the operator
             // reaches it.
             lookAtModal<frmKey2_EnglishandNum>(look, [f] { QTest::mouseClick(f->txt_member_code, Qt::LeftButton); });
         }},
        {"site_choice",
         [](const Look &look) {
             // If the form deletes itself while being looked at, the QPointer becomes null. delete
             // then does nothing.
             QPointer<frm_S_Login> f = shown(new frm_S_Login(QStringLiteral("제2공장")));
             look(f);
             delete f.data();
         }},
    };
    return cases;
}

} // namespace

class tst_PanelSizes : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // The fixed time makes kOrder, kStep and kGeneralStep name the same demo orders every run.
    tst_PanelSizes() : ScreenCase(kNow) {}

private:
    // What each form shows at the design size, learnt once.
    QHash<QString, vel::test::DesignFacts> m_design;
    // The form being looked at, on which panel (empty: the design size).
    QString m_form;
    // An empty size means the pass measures the design size and records facts instead of checking.
    QSize m_panel;
    // Holds every problem found for the current form and panel, reported together at the end of
    // the row.
    QStringList m_problems;
    // Counts look() calls in one openOn. A count of zero means the form's opener failed before
    // looking.
    int m_looks = 0;
    // The on-screen keyboard's keys and where they stand, drawn into the picture.
    QPixmap m_overlay;
    // m_overlay is null except during lookWithKeyboard. savePicture draws it only when it is set.
    QPoint m_overlayAt;

    // With VELMORAK_SHOTS set to R, the folder is R/panelsizes/1366x768. Without it, the folder is
    // the build's shots folder plus the size.
    static QString shotFolder(const QSize &panel)
    {
        const QString root = qEnvironmentVariable("VELMORAK_SHOTS");
        return (root.isEmpty() ? QStringLiteral(VELMORAK_SHOTS_DIR) : root + QStringLiteral("/panelsizes")) + "/"
            + sizeName(panel);
    }

    // The full screen a dialog stands over: the visible one, else the display.
    static QRect screenUnder(QWidget *window)
    {
        // A screen stands over the display itself. A dialog stands over the first other visible
        // TouchScreen's frame, and over the display when there is none.
        if (qobject_cast<vel::ui::TouchScreen *>(window))
            return vel::ui::displayGeometry();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && qobject_cast<vel::ui::TouchScreen *>(w))
                return w->frameGeometry();
        return vel::ui::displayGeometry();
    }

    // The display as the operator sees it: the visible screens, and a dialog
    // over them dimmed.
    void savePicture(QWidget *window)
    {
        // The picture is display-sized. Each window is drawn at its position minus the display's
        // top-left, so a display not at the origin still starts at 0,0.
        const QRect display = vel::ui::displayGeometry();
        QPixmap picture(display.size());
        picture.fill(vel::ui::colors::screenBackground());
        QPainter p(&picture);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && qobject_cast<vel::ui::TouchScreen *>(w))
                p.drawPixmap(w->pos() - display.topLeft(), w->grab());
        // Only a dialog dims what lies under it, with black at alpha 60. The window itself is
        // drawn after that, undimmed, and the overlay last, on top.
        if (!qobject_cast<vel::ui::TouchScreen *>(window))
            p.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        p.drawPixmap(window->pos() - display.topLeft(), window->grab());
        if (!m_overlay.isNull())
            p.drawPixmap(m_overlayAt - display.topLeft(), m_overlay);
        p.end();
        const QString dir = shotFolder(m_panel);
        QDir().mkpath(dir);
        // A picture that cannot be written fails the row like any layout problem.
        if (!picture.save(dir + "/" + m_form + ".png"))
            m_problems << QStringLiteral("the picture could not be written to ") + dir;
    }

    void look(QWidget *window)
    {
        ++m_looks;
        // Pending events are processed first, so layouts and geometry from the show are settled
        // before anything is measured.
        QApplication::processEvents();
        const QRect screen = screenUnder(window);
        // The design pass only records what the form shows and writes no picture. value() yields
        // default facts for a form never measured.
        if (m_panel.isEmpty()) {
            m_design.insert(m_form, vel::test::designFacts(window, screen));
            return;
        }
        m_problems << vel::test::layoutProblems(window, m_panel, vel::ui::displayGeometry(), screen,
                                                m_design.value(m_form));
        savePicture(window);
    }

    // A fresh demo plant with the demo terminal's keys.
    bool freshPlant()
    {
        // Drops the test data that init or the design pass left, then starts on an empty database
        // with the demo plant loaded.
        endTest();
        if (!startTest({}) || !useDemoPlant())
            return false;
        auto &t = vel::startup::terminalSettings();
        // The settings are reset to defaults before the demo terminal's values are set. No key
        // from an earlier case leaks in.
        t = vel::startup::TerminalSettings();
        t.TERMINALIP = kTerminalIp;
        t.QUALITYSCREENS = QStringLiteral("1");
        t.REPORTSCREENS = QStringLiteral("1");
        t.JOBREGISTER = QStringLiteral("1");
        vel::db::setConfiguredAddress(kTerminalIp);
        // Runs after the database and settings are ready, before any form opens a dialog.
        ModalDriver::watch();
        return true;
    }

    // Opens `form` on a display of `size` (empty: the design size) and looks at it.
    void openOn(const FormCase &form, const QSize &size)
    {
        m_form = QString::fromLatin1(form.name);
        m_panel = size;
        m_looks = 0;
        // The override must be in place before the form opens, since the form takes the display
        // size then.
        vel::ui::setDisplaySizeOverride(size.isEmpty() ? vel::ui::designSize() : size);
        form.open([this](QWidget *w) { look(w); });
        // Closing the screens here keeps one case's windows out of the next case's pictures and
        // screenUnder.
        vel::test::closeScreens();
        QVERIFY2(m_looks > 0, qPrintable(m_form + QStringLiteral(" did not open")));
    }

    // The on-screen keyboard over the home screen's search box: its keys on
    // the display, centred across it, clear of the box.
    void lookWithKeyboard()
    {
        // The keyboard window may exist only after this touch. The pointer is fetched again inside
        // QTRY_VERIFY until it is visible.
        Home *h = home();
        QTest::mouseClick(h->txtJobOrder, Qt::LeftButton, {}, h->txtJobOrder->rect().center());
        auto *keyboard = qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow());
        QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
        QTRY_VERIFY((keyboard = qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow()))
                    && keyboard->isVisible());
        // A grab lays the rows out, so this loop waits until a picture exists and the input method
        // reports a non-empty key rectangle.
        QTRY_VERIFY(!keyboard->grabWindow().isNull() && !QGuiApplication::inputMethod()->keyboardRectangle().isEmpty());
        const QRect inWindow = QGuiApplication::inputMethod()->keyboardRectangle().toAlignedRect();
        // The key rectangle is in the keyboard window's coordinates. Moving it by the window's
        // position puts it on the display, like `box`.
        const QRect keys = inWindow.translated(keyboard->position());
        const QRect display = vel::ui::displayGeometry();
        const QRect box(h->txtJobOrder->mapToGlobal(QPoint(0, 0)), h->txtJobOrder->size());
        const auto where = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        if (!display.contains(keys))
            m_problems
                << QStringLiteral("the keyboard (%1) is not inside the display (%2)").arg(where(keys), where(display));
        // Allows 3 pixels of difference. Keys from x 0 that are 1300 wide centre at 649, while a
        // 1366-wide display centres at 682. That difference of 33 is reported.
        if (std::abs(keys.center().x() - display.center().x()) > 3)
            m_problems << QStringLiteral("the keyboard (%1) is not centred across the display (%2)")
                              .arg(where(keys), where(display));
        if (keys.intersects(box))
            m_problems << QStringLiteral("the keyboard (%1) covers the search box (%2)").arg(where(keys), where(box));
        // Only the keys' part of the keyboard window is kept and drawn at their display position.
        // It is cleared after look(h), so later pictures lack it.
        m_overlay = QPixmap::fromImage(keyboard->grabWindow().copy(inWindow));
        m_overlayAt = keys.topLeft();
        look(h);
        m_overlay = QPixmap();
        // Hiding the keyboard and moving focus off the box leaves no keyboard up for the screens
        // closed next.
        QGuiApplication::inputMethod()->hide();
        h->setFocus();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(g_prepared);
        startCase();
    }
    void cleanupTestCase()
    {
        // Restores defaults, so settings the last row set do not outlast the test case.
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::db::setConfiguredAddress(QString());
        endCase();
    }

    void init() { QVERIFY(startTest({})); }
    void cleanup()
    {
        // The modal driver is reset first, so no handler left by a failed row catches a dialog in
        // the next row.
        ModalDriver::reset();
        endTest();
        vel::ui::setDisplaySizeOverride(vel::ui::designSize());
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
    }

    // Rows are named like "home@1366x768". The form is stored as an index into formCases(), since
    // a FormCase cannot be a column type.
    void panelSizes_data()
    {
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<int>("form");
        for (const QSize &panel : kPanels)
            for (int i = 0; i < formCases().size(); ++i)
                QTest::addRow("%s@%s", formCases().at(i).name, qPrintable(sizeName(panel))) << panel << i;
    }
    void panelSizes()
    {
        QFETCH(QSize, panel);
        QFETCH(int, form);
        const FormCase &c = formCases().at(form);
        const QString name = QString::fromLatin1(c.name);
        // The design facts are learnt the first time a form comes up, at whichever panel that is.
        // The test object lives across rows, so later sizes reuse them.
        if (!m_design.contains(name)) {
            QVERIFY(freshPlant());
            openOn(c, QSize());
            QVERIFY(m_design.contains(name));
        }
        // The panel pass starts on its own fresh plant, so nothing the design pass started or
        // entered changes what is checked.
        QVERIFY(freshPlant());
        m_problems.clear();
        openOn(c, panel);
        QVERIFY2(m_problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 at %2:\n  ").arg(name, sizeName(panel))
                            + m_problems.join(QStringLiteral("\n  "))));
    }

    void onScreenKeyboard_data()
    {
        QTest::addColumn<QSize>("panel");
        for (const QSize &panel : kPanels)
            QTest::addRow("%s", qPrintable(sizeName(panel))) << panel;
    }
    // A child runs only this function's row for its size, with tag "onScreenKeyboard:1366x768".
    // Its screen is made from the size variable, so there it takes the in-process branch.
    void onScreenKeyboard()
    {
        QFETCH(QSize, panel);
        if (QGuiApplication::primaryScreen()->size() != panel) {
            // The panel's own screen, in a child process.
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kPanelSizeVariable), sizeName(panel));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("onScreenKeyboard:") + sizeName(panel)});
            // The child gets up to 120000 ms. The row fails on a timeout, on a crash or non-zero
            // exit, or when the merged output lacks this function's PASS line. That output is
            // shown.
            QVERIFY(child.waitForFinished(120000));
            const QString out = QString::fromLocal8Bit(child.readAll());
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("PASS   : tst_PanelSizes::onScreenKeyboard(")), qPrintable(out));
            return;
        }
        // The design pass looks at the home screen without the keyboard. It gives the panel pass's
        // home-screen picture its facts to compare against.
        const QString name = QStringLiteral("keyboard");
        if (!m_design.contains(name)) {
            QVERIFY(freshPlant());
            m_form = name;
            m_panel = QSize();
            vel::ui::setDisplaySizeOverride(vel::ui::designSize());
            look(home());
            vel::test::closeScreens();
        }
        QVERIFY(freshPlant());
        m_problems.clear();
        m_form = name;
        m_panel = panel;
        vel::ui::setDisplaySizeOverride(panel);
        // Unlike openOn, this touches the box and checks the keyboard's placement before the home
        // screen is looked at with the keys drawn in.
        lookWithKeyboard();
        vel::test::closeScreens();
        QVERIFY2(m_problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 at %2:\n  ").arg(name, sizeName(panel))
                            + m_problems.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(tst_PanelSizes)
#include "tst_panelsizes.moc"
