// A long run in one process: the road of one job over and over through the
// real screens on an embedded database — list refresh, touch an order and a
// step, "작업시작", on the run screen the workers, a stint added and ended,
// a downtime and the good quantity, then the job end (below the target, so
// the step can be started again) back to the list. After a warm-up the
// resident size must stay flat and no object, timer, window or open file may
// be left behind by a round.
//
// Rounds: 300 by default, 3000 with VELMORAK_EXTENDED_TESTS=1
// (VEL_SOAK_ROUNDS overrides both).
//
// A second road runs the general edition on the demo plant: start on the
// machine's list, good and bad quantities, another lot scanned for a
// component, the job end, the results list refreshed and a box label sent to
// a pseudo-terminal pair. Rounds: 40 by default, 250 extended (the step's
// 600 parts at 2 a round; VEL_SOAK_ROUNDS overrides both, up to 290).

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantfixture.h"
#include "ptypair.h"
#include "roadfixture.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "wedgescan.h"

#include "common/clock.h"
#include "common/memorytuning.h"
#include "common/session.h"
#include "db/demodata.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "db/tsql/translator.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadmodel.h"
#include "reports/frm_s_report_sangsan.h"
#include "screens/navigation.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QAbstractEventDispatcher>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <unistd.h>

using road::RunScreen;
using vel::test::clickLabel;
using vel::test::keypad;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::rowWith;
using vel::test::touch;
using vel::test::touchRowWith;
using vel::test::type;

// Qt's hook table for tools that track object lifetimes (stable ABI:
// index 3 is called from every QObject constructor, 4 from every destructor).
extern "C" Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int kHookAddQObject = 3;
constexpr int kHookRemoveQObject = 4;
using ObjectHook = void (*)(QObject *);

QMutex gLiveMutex;
QSet<QObject *> *gLive = nullptr;
ObjectHook gPrevAdd = nullptr;
ObjectHook gPrevRemove = nullptr;

void addObject(QObject *o)
{
    {
        QMutexLocker lock(&gLiveMutex);
        if (gLive)
            gLive->insert(o);
    }
    if (gPrevAdd)
        gPrevAdd(o);
}

void removeObject(QObject *o)
{
    {
        QMutexLocker lock(&gLiveMutex);
        if (gLive)
            gLive->remove(o);
    }
    if (gPrevRemove)
        gPrevRemove(o);
}

void installObjectHooks()
{
    gLive = new QSet<QObject *>;
    gPrevAdd = reinterpret_cast<ObjectHook>(qtHookData[kHookAddQObject]);
    gPrevRemove = reinterpret_cast<ObjectHook>(qtHookData[kHookRemoveQObject]);
    qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(&addObject);
    qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(&removeObject);
}

void removeObjectHooks()
{
    qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(gPrevAdd);
    qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(gPrevRemove);
    QMutexLocker lock(&gLiveMutex);
    delete gLive;
    gLive = nullptr;
}

struct Census {
    qint64 residentKb = 0;
    int objects = 0;
    int timers = 0;
    int topLevel = 0;
    int widgets = 0;
    int fds = 0;
    int translations = 0; // statement texts the T-SQL layer keeps translated
    QStringList files;    // what the descriptors point at
    QSet<QObject *> live;
    QString text() const
    {
        return QStringLiteral(
                   "resident %1 kB, %2 objects, %3 timers, %4 top-level widgets (%5 widgets), %6 open files, "
                   "%7 cached translations")
            .arg(residentKb)
            .arg(objects)
            .arg(timers)
            .arg(topLevel)
            .arg(widgets)
            .arg(fds)
            .arg(translations);
    }
};

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    return fields.value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

Census census()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Qt's shared pool keeps idle threads for a while and makes new ones
    // later; let them end so that they are not taken for leaks.
    QThreadPool::globalInstance()->waitForDone();
    Census c;
    if (gCon)
        if (auto *engine = dynamic_cast<vel::db::SqliteEngine *>(gCon->engine()))
            c.translations = int(engine->translator().cacheSize());
    c.residentKb = residentKb();
    QList<QObject *> live;
    {
        QMutexLocker lock(&gLiveMutex);
        live = gLive ? gLive->values() : QList<QObject *>();
    }
    c.objects = int(live.size());
    c.live = QSet<QObject *>(live.begin(), live.end());
    auto *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *o : live)
        if (o->thread() == QThread::currentThread())
            c.timers += int(dispatcher->registeredTimers(o).size());
    c.topLevel = int(QApplication::topLevelWidgets().size());
    c.widgets = int(QApplication::allWidgets().size());
    const QDir fdDir(QStringLiteral("/proc/self/fd"));
    const QStringList fds = fdDir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    c.fds = int(fds.size());
    for (const QString &fd : fds)
        c.files << fd + QStringLiteral("->") + QFileInfo(fdDir.filePath(fd)).symLinkTarget();
    return c;
}

int roundsToRun(int normal, int extended)
{
    bool ok = false;
    const int forced = qEnvironmentVariableIntValue("VEL_SOAK_ROUNDS", &ok);
    if (ok && forced > 0)
        return forced;
    return qEnvironmentVariableIsSet("VELMORAK_EXTENDED_TESTS")
            && qEnvironmentVariable("VELMORAK_EXTENDED_TESTS") != "0"
        ? extended
        : normal;
}

// What a run left behind after its warm-up: windows, widgets, timers and
// open files must be the same, objects within a handful (a leak of one per
// round would be as many as the rounds). Empty when nothing was.
QString leftBehind(const Census &warm, const Census &end)
{
    QStringList added;
    for (QObject *o : end.live)
        if (!warm.live.contains(o))
            added << QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName()
                    + QStringLiteral(" in ") + (o->thread() ? o->thread()->objectName() : QString());
    if (!added.isEmpty())
        qInfo("objects made since the warm-up and still alive: %s", qPrintable(added.join(QStringLiteral(", "))));
    QStringList faults;
    if (end.topLevel != warm.topLevel || end.widgets != warm.widgets || end.timers != warm.timers
        || end.objects > warm.objects + 10)
        faults << warm.text() + QStringLiteral(" -> ") + end.text();
    if (end.fds != warm.fds)
        faults << warm.files.join(' ') + QStringLiteral("\n -> ") + end.files.join(' ');
    return faults.join(QLatin1Char('\n'));
}

constexpr int kOrders = 6;
constexpr int kSteps = 5;
constexpr int kRoundsPerDay = 150; // the clock moves on a day now and then

} // namespace

class tst_Soak : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_Soak() : ScreenCase(road::kNow) {}

private:
    QHash<QString, QString> m_records; // step -> its record
    int m_newToday = 0;

    QString value(const QString &sql) { return vel::test::queryValueOrNone(sql); }

    void at(int round, int h, int m)
    {
        m_clock.set(QDateTime(road::kNow.date().addDays(round / kRoundsPerDay), QTime(h, m, 0)));
        if (round % kRoundsPerDay == 0 && h == 9 && m == 5)
            m_newToday = 0;
    }

    // One job from the list to the job end. Empty text when every step of
    // it went as the screens say.
    QString oneRound(int round)
    {
        const int order = 1 + (round / kSteps) % kOrders;
        const int step = 1 + round % kSteps;
        at(round, 9, 5);
        auto *list = road::homeScreen();
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        if (!touchRowWith(list->ss, QStringLiteral("작업지시번호"), road::orderName(order),
                          QStringLiteral("작업지시번호")))
            return QStringLiteral("order %1 not listed").arg(road::orderName(order));
        if (!touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), road::stepName(order, step),
                          QStringLiteral("작업지시세부번호")))
            return QStringLiteral("step %1 not listed").arg(road::stepName(order, step));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        RunScreen *run = vel::ui::loadedForm<RunScreen>();
        if (!run || !run->isVisible() || list->isVisible())
            return QStringLiteral("the run screen did not come up: %1").arg(m_plant->sink().texts().join('|'));
        const QString record = run->lblOp_seq_sub->text();
        // A step ended below its target is paused: starting it again goes on
        // with its record; the first start takes the day's next number.
        const QString stepName = road::stepName(order, step);
        const QString due = m_records.contains(stepName) ? m_records.value(stepName)
                                                         : m_clock.now().toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("%1").arg(++m_newToday, 3, 10, QLatin1Char('0'));
        m_records.insert(stepName, due);
        if (record != due)
            return QStringLiteral("record %1 where %2 was due").arg(record, due);

        keypad(QStringLiteral("2"));
        clickLabel(run->lblJakupsu);
        ModalDriver::onNext<frm_S_employee2>([](frm_S_employee2 *d) {
            touchRowWith(d->ss, QStringLiteral("사번"), QStringLiteral("E02"), QStringLiteral("작업자명"));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnAddEm, Qt::LeftButton);
        if (!ModalDriver::finish())
            return QStringLiteral("workers or picker: ") + ModalDriver::errors().join('|');
        at(round, 9, 45);
        const int stintRow = run->ss->maxRows();
        if (stintRow < 1)
            return QStringLiteral("no stint listed");
        touch(run->ss, stintRow, run->ss->colFromId(QStringLiteral("작업자명")));
        QTest::mouseClick(run->btnEndUser, Qt::LeftButton);

        ModalDriver::onNext<frm_S_bigadong2>([](frm_S_bigadong2 *d) {
            keypad(QStringLiteral("10"));
            touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B01"), QStringLiteral("분"));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        keypad(QStringLiteral("7"));
        clickLabel(run->lblOk_Cnt);
        if (!ModalDriver::finish())
            return QStringLiteral("downtime or quantity: ") + ModalDriver::errors().join('|');

        at(round, 10, 5);
        run->Timer1_Timer();
        QString shown;
        ModalDriver::onNext<frm_MSG_001>([&shown](frm_MSG_001 *d) {
            shown = d->Lb_msg->text();
            press(d, QStringLiteral("Command14"));
        });
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        if (!ModalDriver::finish())
            return QStringLiteral("job end: ") + ModalDriver::errors().join('|');
        if (shown != QStringLiteral("저장이 완료되었습니다."))
            return QStringLiteral("job end said: ") + shown;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!list->isVisible() || vel::ui::isLoaded<RunScreen>())
            return QStringLiteral("not back on the list");
        if (!m_plant->sink().texts().isEmpty())
            return QStringLiteral("messages: ") + m_plant->sink().texts().join('|');

        const QString rec =
            value(QStringLiteral("SELECT CAST(CAST(Qty AS INT) AS VARCHAR(10)) + '|' + ISNULL(Etime,'') + '|' + "
                                 "CAST(employee_Su AS VARCHAR(10)) FROM P_SANGSAN_MASTER "
                                 "WHERE Op_Seq_sub = '%1'")
                      .arg(record));
        if (rec != QLatin1String("7|10:05|2"))
            return QStringLiteral("record %1 saved as %2").arg(record, rec);
        const QString status = value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'")
                                         .arg(road::stepName(order, step)));
        if (status != QLatin1String("1"))
            return QStringLiteral("step status %1 after the end").arg(status);
        return QString();
    }

private slots:
    void initTestCase()
    {
        vel::tuneMemoryForLongRuns(); // as the terminal's own start does
        installObjectHooks();
        startCase();
    }

    void cleanupTestCase()
    {
        endCase();
        removeObjectHooks();
    }

    void init()
    {
        m_records.clear();
        m_newToday = 0;
        // The plant, with a second production worker and two downtime reasons.
        QVERIFY(startTest(
            road::plantStatements(kOrders, kSteps)
                + QStringList{"INSERT INTO B_DEPT (dept_code, dept_name) VALUES ('04', '생산')",
                              "UPDATE B_EMPLOYEE SET dept_code = '04'",
                              "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E02', '이영희', "
                              "'04')",
                              "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B01', '자재대기')",
                              "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B02', '설비고장')"},
            true));
        ModalDriver::watch();
    }

    void cleanup() { endTest(); }

    void roadOverAndOver()
    {
        const int rounds = roundsToRun(300, 3000);
        const int warmUp = qMin(30, rounds / 5);
        QElapsedTimer took;
        took.start();
        Census start;
        Census warm;
        qint64 twoThirdsKb = 0;
        for (int r = 0; r < rounds; ++r) {
            if (r == 0)
                start = census();
            if (r == warmUp)
                warm = census();
            if (r == rounds * 2 / 3)
                twoThirdsKb = residentKb();
            if (r > 0 && r % qMax(1, rounds / 10) == 0)
                qInfo("round %5d: resident %lld kB", r, residentKb());
            const QString fault = oneRound(r);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(r).arg(fault)));
        }
        const Census end = census();
        qInfo("%d rounds in %lld ms", rounds, took.elapsed());
        qInfo("start:         %s", qPrintable(start.text()));
        qInfo("after warm-up: %s", qPrintable(warm.text()));
        qInfo("end:           %s", qPrintable(end.text()));

        // Every record of every day is whole and the steps are back to "not started".
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(),
                 qMin(rounds, kOrders * kSteps));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER WHERE ISNULL(EDate,'') = ''")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER")).toInt(), rounds);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN <> '1'")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_BIGADONG")).toInt(), qMin(rounds, kOrders * kSteps));
        // Nothing went to the error log.
        const QDir logs = QFileInfo(vel::db::errorLogPath(road::kNow)).dir();
        QCOMPARE(logs.entryList({QStringLiteral("*.err")}, QDir::Files), QStringList());

        // No handles after the warm-up: the same windows, timers and files;
        // objects within a handful (a leak of one per round would be hundreds).
        QStringList added;
        for (QObject *o : end.live)
            if (!warm.live.contains(o))
                added << QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName()
                        + QStringLiteral(" in ") + (o->thread() ? o->thread()->objectName() : QString());
        if (!added.isEmpty())
            qInfo("objects made since the warm-up and still alive: %s", qPrintable(added.join(QStringLiteral(", "))));
        QCOMPARE(end.topLevel, warm.topLevel);
        QCOMPARE(end.widgets, warm.widgets);
        QCOMPARE(end.timers, warm.timers);
        QVERIFY2(end.fds == warm.fds,
                 qPrintable(warm.files.join(' ') + QStringLiteral("\n -> ") + end.files.join(' ')));
        QVERIFY2(end.objects <= warm.objects + 10, qPrintable(warm.text() + QStringLiteral(" -> ") + end.text()));
        // Memory: the caches are bounded (translations of statement texts up
        // to 4096, prepared statements, SQLite's page cache), so the resident
        // size rises while they fill and then stays; the run must be flat
        // over its last third. The allowance there is a fixed 1 MB for the
        // caches still filling (the page cache follows the growing file) and
        // 5 kB a round: a clean run of 300 rounds grows about 0.5 MB over its
        // last 100, a leak of 40 kB a round 4 MB; 3000 rounds may grow 6 MB
        // over their last 1000. It is checked once the last third begins
        // after the first start of every step, which makes the first
        // records and statement texts.
        const qint64 growth = end.residentKb - warm.residentKb;
        QVERIFY2(
            growth <= 48 * 1024,
            qPrintable(QStringLiteral("resident size grew %1 kB over %2 rounds").arg(growth).arg(rounds - warmUp)));
        const int lastRounds = rounds - rounds * 2 / 3;
        const qint64 lastThird = end.residentKb - twoThirdsKb;
        const qint64 allowedKb = 1024 + 5 * qint64(lastRounds);
        qInfo("last third: %lld kB over %d rounds (%lld kB allowed)", lastThird, lastRounds, allowedKb);
        if (rounds * 2 / 3 >= kOrders * kSteps)
            QVERIFY2(
                lastThird <= allowedKb,
                qPrintable(
                    QStringLiteral("resident size grew %1 kB over the last %2 rounds").arg(lastThird).arg(lastRounds)));
    }

    // The general edition's road over and over on the demo plant, from the
    // terminal of 사출기 1호기 with its label printer on a pseudo-terminal.
    void generalRoadOverAndOver()
    {
        using Run = frm_S_dayReport;
        const int rounds = qMin(roundsToRun(40, 250), 290);
        const int warmUp = qMin(30, rounds / 5);
        QVERIFY(useDemoPlant());
        vel::test::PtyPair printer;
        QString why;
        QVERIFY2(printer.start(why), qPrintable(why));
        const QString address = QStringLiteral("192.168.10.21");
        auto &t = vel::startup::terminalSettings();
        t = vel::startup::TerminalSettings();
        t.TERMINALIP = address;
        t.HOME = QStringLiteral("GENERAL");
        t.LABELPORT = printer.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        vel::db::setConfiguredAddress(address);
        const auto settingsBack = qScopeGuard([] {
            vel::startup::terminalSettings() = vel::startup::TerminalSettings();
            vel::db::setConfiguredAddress(QString());
        });
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(vel::startup::openFirstWindow());
        QVERIFY(list);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        // Every round's record numbers and times make statement texts of their
        // own: the translation cache fills up to its bound over some hundred
        // rounds, more than a default run has. A smaller bound is reached
        // within the warm-up; the cache must then stay at it.
        constexpr int kCachedTexts = 64;
        auto *engine = dynamic_cast<vel::db::SqliteEngine *>(gCon->engine());
        QVERIFY(engine);
        engine->translator().setCacheLimits(kCachedTexts, kCachedTexts / 2);
        const auto cacheBack = qScopeGuard([engine] {
            engine->translator().setCacheLimits(vel::tsql::Translator::kCachedTexts,
                                                vel::tsql::Translator::kCachedShapes);
        });

        const QDate today = road::kNow.date();
        const QString step = vel::db::demoWorkOrderNo(today, 10) + QStringLiteral("-01");
        // Two lots of M0001 other than the first ones, scanned in turn.
        const auto lotOf = [today](int daysAgo) {
            return QStringLiteral("M0001-") + today.addDays(-daysAgo).toString(QStringLiteral("yyMMdd"))
                + QStringLiteral("-01");
        };
        const QStringList lots = {lotOf(9), lotOf(2)};
        const int recordsBefore = value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt();
        const auto pressNamed = [](const QList<vel::ui::TouchButton *> &buttons, const QString &caption) {
            for (auto *b : buttons)
                if (!b->isHidden() && b->caption() == caption) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            return false;
        };

        // The results list on the latest day with a record of this terminal
        // (the general steps' records are not listed by it).
        auto *results = vel::ui::form<frm_S_Report_Sangsan>();
        results->show();
        QString labelled;
        for (int back = 0; back < 10 && labelled.isEmpty(); ++back) {
            results->dtpSt_date->setDate(today.addDays(-back));
            QTest::mouseClick(results->btnFind, Qt::LeftButton);
            if (results->ss->maxRows() > 0)
                labelled = results->ss->text(results->ss->colFromId(QStringLiteral("생산실적순번")), 1);
        }
        QVERIFY2(!labelled.isEmpty(), "no results listed for the terminal");
        results->hide();
        list->show();

        const auto oneRound = [&](int round) -> QString {
            if (!pressNamed(list->btnEquipment, QStringLiteral("사출"))
                || !pressNamed(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")))
                return QStringLiteral("no machine buttons");
            if (!touchRowWith(list->ss, QStringLiteral("작업지시번호"), step, QStringLiteral("작업지시번호")))
                return QStringLiteral("step not listed");
            QTest::mouseClick(list->btnStart, Qt::LeftButton);
            Run *run = vel::ui::loadedForm<Run>();
            if (!run || !run->isVisible())
                return QStringLiteral("the run screen did not come up: ") + m_plant->sink().texts().join('|');
            const QString record = run->lblOp_seq_sub->text();

            keypad(QStringLiteral("2"));
            clickLabel(run->lblOk_Cnt);
            ModalDriver::onNext<frm_S_badqty>([](frm_S_badqty *d) {
                keypad(QStringLiteral("1"));
                touch(d->ss, rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형")),
                      d->ss->colFromId(QStringLiteral("수량")));
                press(d, QStringLiteral("cmdSave"));
            });
            clickLabel(run->lblBad_Cnt);
            const QString lot = lots.at(round % 2);
            ModalDriver::onNext<frm_S_lot_select>(
                [lot](frm_S_lot_select *d) { vel::test::wedgeScan(d, "*" + lot + "/M0001*"); });
            touch(run->ss, rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001")),
                  run->ss->colFromId(QStringLiteral("LOT NO")));
            if (!ModalDriver::finish())
                return QStringLiteral("quantities or lot: ") + ModalDriver::errors().join('|');
            if (run->spread().TextWithColID(QStringLiteral("LOT NO"),
                                            rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001")))
                != lot)
                return QStringLiteral("lot %1 not taken").arg(lot);

            QString shown;
            ModalDriver::onNext<frm_MSG_001>([&shown](frm_MSG_001 *d) {
                shown = d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
            ModalDriver::onNext<frm_S_operation_sheet>(
                [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
            QTest::mouseClick(run->btnEnd, Qt::LeftButton);
            if (!ModalDriver::finish())
                return QStringLiteral("job end: ") + ModalDriver::errors().join('|');
            if (shown != QStringLiteral("저장이 완료되었습니다."))
                return QStringLiteral("job end said: ") + shown;
            QTest::mouseClick(run->topBar->btnJakupJisi, Qt::LeftButton);
            run->hide();
            if (!list->isVisible())
                return QStringLiteral("not back on the list");

            const QString saved =
                vel::test::queryLines(
                    QStringLiteral("SELECT Qty, Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record))
                    .join(' ');
            if (saved != QLatin1String("2|1"))
                return QStringLiteral("record %1 saved as %2").arg(record, saved);
            const QString booked =
                value(QStringLiteral("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품소모' AND "
                                     "CULGO_NO_SUB = '%1' AND PRODUCT_CODE = 'M0001' AND lot_no = '%2'")
                          .arg(record, lot));
            if (booked != QLatin1String("1"))
                return QStringLiteral("record %1 booked M0001 from %2 %3 times").arg(record, lot, booked);

            // The results list refreshed, and a large-pack label of its record.
            results->show();
            QTest::mouseClick(results->btnFind, Qt::LeftButton);
            const int row = rowWith(results->ss, QStringLiteral("생산실적순번"), labelled);
            if (row < 1)
                return QStringLiteral("record %1 not in the results").arg(labelled);
            const QPoint at = results->ss->cellRect(results->ss->colFromId(QStringLiteral("대출력수")), row).center();
            keypad(QStringLiteral("1"));
            QTest::mouseClick(results->ss->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(results->ss->viewport(), Qt::LeftButton, {}, at);
            if (!ModalDriver::finish())
                return QStringLiteral("label count: ") + ModalDriver::errors().join('|');
            if (!touchRowWith(results->ss, QStringLiteral("생산실적순번"), labelled, QStringLiteral("바코드대포장")))
                return QStringLiteral("no label button");
            const QByteArray label = printer.received(600);
            if (!label.contains(">;" + labelled.toLatin1() + "^FS") || !label.endsWith("^PQ1,0,1,Y^XZ"))
                return QStringLiteral("label: ") + QString::fromLatin1(label.right(40));
            results->hide();
            list->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!m_plant->sink().texts().isEmpty())
                return QStringLiteral("messages: ") + m_plant->sink().texts().join('|');
            return QString();
        };

        // The list in front and settled before a count: a caret blinks, and
        // so runs a timer, only in the active window. Short timers of the
        // last touches (a click waiting for its double click, a view's
        // delayed layout) end by themselves, on a loaded machine only later:
        // the count is taken once it holds over a double-click interval.
        const auto settled = [list] {
            list->activateWindow();
            if (!QTest::qWaitForWindowActive(list, 2000))
                qWarning("the list did not become active");
            QTest::qWait(50);
            Census c = census();
            for (int i = 0; i < 20; ++i) {
                QTest::qWait(QApplication::doubleClickInterval() + 100);
                const Census again = census();
                const bool held = again.timers == c.timers;
                c = again;
                if (held)
                    break;
            }
            return c;
        };
        Census warm;
        qint64 twoThirdsKb = 0;
        for (int r = 0; r < rounds; ++r) {
            if (r == warmUp)
                warm = settled();
            if (r == rounds * 2 / 3)
                twoThirdsKb = residentKb();
            const QString fault = oneRound(r);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(r).arg(fault)));
        }
        const Census end = settled();
        qInfo("after warm-up: %s", qPrintable(warm.text()));
        qInfo("end:           %s", qPrintable(end.text()));

        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(), recordsBefore + rounds);
        QCOMPARE(value(QStringLiteral("SELECT qty FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(step)).toInt(),
                 2 * rounds);
        const QDir logs = QFileInfo(vel::db::errorLogPath(road::kNow)).dir();
        QCOMPARE(logs.entryList({QStringLiteral("*.err")}, QDir::Files), QStringList());
        const QString left = leftBehind(warm, end);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QCOMPARE(warm.translations, kCachedTexts);
        QCOMPARE(end.translations, kCachedTexts);
        // The caches fill over the first rounds; after them the resident size
        // may grow 1 MB and 5 kB a round over the last third.
        const int lastRounds = rounds - rounds * 2 / 3;
        const qint64 lastThird = end.residentKb - twoThirdsKb;
        const qint64 allowedKb = 1024 + 5 * qint64(lastRounds);
        qInfo("last third: %lld kB over %d rounds (%lld kB allowed)", lastThird, lastRounds, allowedKb);
        QVERIFY2(
            lastThird <= allowedKb,
            qPrintable(
                QStringLiteral("resident size grew %1 kB over the last %2 rounds").arg(lastThird).arg(lastRounds)));
    }
};

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
