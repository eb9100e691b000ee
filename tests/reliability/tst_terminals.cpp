// Four terminals on one database: four processes run the road of one job at
// the same time, each on steps of its own and all four on one shared step per
// round, every step ended at its target, so that every round's work order is
// completed by whichever end comes last. No record number is given twice and
// the day's numbers have no gaps; every own step is started and ended once by
// its terminal; every shared step is started exactly once and ended exactly
// once: the terminals that lose the start are told "이미 진행중 작업입니다."
// (or "이미 완료된 작업입니다.", or find the order completed and gone from the
// list) with nothing written, then reopen the running
// step and press "작업종료" too, and all but one of those ends are refused
// ("저장 실패") with nothing written; every work order is completed exactly
// once, and the plant holds together (road::plantFaults: completion postings
// once, ledger balances equal to the sum of their movements).
//
// The same executable is the terminal: started with --terminal it opens the
// home screen, prints READY, waits for the go file and takes its steps in the
// given order, every round begun together with the others (a shared step it wins is ended after its next step, through
// "생산작업현황", so that the other terminals' ends race with it), printing for each start "OK <step> <number>", "MSG <step>
// <notices>" or "BOX <step> <message boxes>"; for each end "END <step>
// <DONE when it completed the order, else ->" or "ENDFAIL <step> <notices>"
// (an end refused with "저장 실패" is pressed once more: two terminals ending
// the last two open steps of an order at the same moment both read the
// order as staying open, and the job end's guard refuses the one that comes
// second, writing nothing);
// and "SEEN <step> <notices>" when a step it lost could not be reopened
// (already finished).
//
// Default: 6 rounds. VELMORAK_EXTENDED_TESTS=1: 60 rounds.
//
// Four terminals on the general-edition screens: two on the step list and
// two on the 22-inch job list (both bound to one line's address), each
// round begun together. Each presses "작업시작" on the round's shared step
// (or job) at the same instant, then on a step (job) of its own, then
// starts a step of its own on the customer home screen; the 22-inch
// terminals also register a job through "작업등록" after each start. Every
// shared step and job is started exactly once, the terminal that loses is
// told the check's message ("이미 진행중인 작업입니다." or "이미 가동중인
// 설비입니다.") with nothing written; the day's records of all three
// screens are numbered in one series without gaps, each under the user of
// the terminal that was handed its number; the registered jobs are
// numbered in the day's series over PROD_NO without gaps or twins.
// Default: 10 rounds. VELMORAK_EXTENDED_TESTS=1: 60 rounds.
//
// And a terminal that has to wait while it connects, because another holds
// the file a moment, works on afterwards.
//
// VEL_TERMINALS_SHOW=1 prints every line each terminal gave.

#include "recordingmessagesink.h"
#include "roadfixture.h"
#include "terminalprocesses.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/session.h"
#include "db/localip.h"
#include "db/sqltext.h"
#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/handover.h"
#include "startup/config.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kTerminals = 4;
constexpr int kSharedStep = kTerminals + 1; // every round's last step is everyone's

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

// The steps terminal `t` starts: per round its own step, and the shared one
// (half of the terminals go for the shared step first).
QStringList stepsOf(int t, int rounds)
{
    QStringList out;
    for (int r = 1; r <= rounds; ++r) {
        const QString own = road::stepName(r, t + 1);
        const QString shared = road::stepName(r, kSharedStep);
        if (t % 2 == 0)
            out << shared << own;
        else
            out << own << shared;
    }
    return out;
}

// Every round begins together on all terminals, so that the shared steps
// are contended in every round, not only until the terminals drift apart.
void roundBarrier(const QString &go, int round) { road::barrier(go, QStringLiteral("round-%1").arg(round), kTerminals); }

// --terminal DB FOLDER GOFILE STEP...
int terminalMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString db = QString::fromLocal8Bit(argv[2]);
    vel::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    const QString go = QString::fromLocal8Bit(argv[4]);
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    if (!road::connectTo(db))
        return 3;
    road::homeScreen();
    road::NoticeCatcher notices;
    if (!road::readyAndWaitForGo(go))
        return 5;
    const auto say = [&sink](const QString &line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        sink.clear();
    };
    // Reopens a step another terminal (or this one, earlier) started and
    // tries to end it.
    std::function<void(const QString &, bool)> reopenAndEnd;
    // An end refused with "저장 실패" is pressed once more, as an operator
    // would: the job end's guard also refuses when another terminal ended
    // a step of the same order between this end's reading and its writing
    // (nothing is written then); the second press reads the order anew.
    const auto end = [&](const QString &step, bool pressedAgain) {
        const road::EndOutcome e = road::endJob(QStringLiteral("100"), notices);
        if (e.saved) {
            say(QStringLiteral("END %1 %2").arg(step, e.completed ? QStringLiteral("DONE") : QStringLiteral("-")));
        } else if (!sink.texts().isEmpty()) {
            say(QStringLiteral("BOX %1 %2").arg(step, sink.texts().join(QLatin1Char('|'))));
        } else {
            say(QStringLiteral("ENDFAIL %1 %2").arg(step, e.notice));
            if (!pressedAgain && e.notice == QStringLiteral("저장 실패"))
                reopenAndEnd(step, true);
        }
    };
    reopenAndEnd = [&](const QString &step, bool pressedAgain) {
        const road::StartOutcome again =
            road::startStep(step.section(QLatin1Char('-'), 0, 0), step, notices, true, road::Open::Reopen);
        if (again.started)
            end(step, pressedAgain);
        else
            say(QStringLiteral("SEEN %1 %2").arg(step, again.notice));
    };
    // The terminal that wins a shared step ends it only after its next step,
    // from its home screen again, so that the others' ends race with it.
    const QString sharedSuffix = QStringLiteral("-%1").arg(kSharedStep, 2, 10, QLatin1Char('0'));
    QStringList deferred;
    for (int i = 5; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const QString order = step.section(QLatin1Char('-'), 0, 0);
        if ((i - 5) % 2 == 0)
            roundBarrier(go, (i - 5) / 2);
        const QStringList due = std::exchange(deferred, {});
        sink.clear();
        const road::StartOutcome r = road::startStep(order, step, notices, true);
        if (r.started) {
            say(QStringLiteral("OK %1 %2").arg(step, r.number));
            if (step.endsWith(sharedSuffix)) {
                road::homeScreen();
                if (auto *run = vel::ui::loadedForm<road::RunScreen>())
                    run->hide();
                deferred << step;
            } else {
                end(step, false);
            }
        } else if (!sink.texts().isEmpty()) {
            say(QStringLiteral("BOX %1 %2").arg(step, sink.texts().join(QLatin1Char('|'))));
        } else {
            say(QStringLiteral("MSG %1 %2").arg(step, r.notice));
            // Another terminal has the step: reopen it and try to end it too.
            reopenAndEnd(step, false);
        }
        for (const QString &d : due)
            reopenAndEnd(d, false);
    }
    for (const QString &d : std::as_const(deferred))
        reopenAndEnd(d, false);
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}

// ---- the general-edition screens ----------------------------------------------

// Terminals 0 and 1 work on the step list, 2 and 3 on the 22-inch job list.
// Per round each has slot 1 or 2 of its screen's items, and slot 3 is
// shared by the two terminals of the screen.
constexpr int kSharedSlot = 3;
// The address of the line the 22-inch terminals stand at: both list the
// jobs of the line's machines.
const QString kLineAddress = QStringLiteral("10.0.0.21");
const QString kRunning = QStringLiteral("이미 진행중인 작업입니다.");
const QString kMachineBusy = QStringLiteral("이미 가동중인 설비입니다.");
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");

bool onJobList(int terminal) { return terminal >= kTerminals / 2; }
int ownSlot(int terminal) { return terminal % (kTerminals / 2) + 1; }
QString userOf(int terminal) { return QStringLiteral("OP%1").arg(terminal); }

QString round4(int round) { return QStringLiteral("%1").arg(round, 4, 10, QLatin1Char('0')); }
QString generalOrder(int round) { return QStringLiteral("G") + round4(round); }
// A step of the step list (SEQ_SUB).
QString generalStep(int round, int slot) { return generalOrder(round) + QStringLiteral("-%1").arg(slot); }
// A job of the 22-inch list: its PROD_NO; its SEQ is this followed by 1.
QString jobNumber(int round, int slot) { return QStringLiteral("J%1-%2").arg(round4(round)).arg(slot); }
QString jobSeq(int round, int slot) { return jobNumber(round, slot) + QStringLiteral("1"); }
// What a terminal's screen lists the item by (작업지시번호 of a step,
// 지시순번 of a job).
QString itemOf(int terminal, int round, int slot)
{
    return onJobList(terminal) ? jobSeq(round, slot) : generalStep(round, slot);
}

// Beside road::plantStatements: processes PG (steps) and PJ (jobs); per
// round a work order with three steps and three single-table jobs, each on
// a machine of its own set up for product PA, the jobs' machines bound to
// the line's address. Nothing is started and the day has no job yet.
QStringList generalPlant(int rounds)
{
    const auto q = [](const QString &v) { return QStringLiteral("'") + gfSqlStr(v) + QStringLiteral("'"); };
    const QString today = q(road::kNow.date().toString(QStringLiteral("yyyy-MM-dd")));
    QStringList sql = {
        QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('PG', '성형')"),
        QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('PJ', '가공')"),
    };
    const auto machine = [&](const QString &code, const QString &process, const QString &address) {
        sql << QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ipaddress) "
                              "VALUES (%1, %2, %3, %4)")
                   .arg(q(code), q(QStringLiteral("설비 ") + code), q(process), q(address));
        sql << QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                              "VALUES (%1, %2, 'PA')")
                   .arg(q(code), q(process));
    };
    for (int r = 1; r <= rounds; ++r) {
        sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, PRODUCT_NAME, unit_code, end_yn) "
                              "VALUES (%1, 'PA', '프론트 범퍼 브라켓 LH', 'EA', '1')")
                   .arg(q(generalOrder(r)));
        for (int slot = 1; slot <= kSharedSlot; ++slot) {
            const QString stepMachine = QStringLiteral("GM") + generalStep(r, slot).mid(1);
            machine(stepMachine, QStringLiteral("PG"), QString());
            sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, "
                                  "process_code, equipment_code, Jisi_Date, ORDER_QTY, qty, EMPLOYEE_Su, employee_No, "
                                  "END_YN) VALUES (%1, %2, 1, 'PA', 'PG', %3, %4, 10, 0, 1, 'E01', '1')")
                       .arg(q(generalStep(r, slot)), q(generalOrder(r)), q(stepMachine), today);
            const QString jobMachine = QStringLiteral("JM") + jobNumber(r, slot).mid(1);
            machine(jobMachine, QStringLiteral("PJ"), kLineAddress);
            sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, process_code, equipment_code, "
                                  "product_code, Jisi_Date, order_qty, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, end_yn) "
                                  "VALUES (%1, %2, 'PJ', %3, 'PA', %4, 10, 0, 0, 1, 'E01', '1')")
                       .arg(q(jobSeq(r, slot)), q(jobNumber(r, slot)), q(jobMachine), today);
        }
    }
    return sql;
}

// --general DB FOLDER GOFILE TERMINAL ROUNDS
//
// Prints for each "작업시작" on its general screen "OK <item> <record>" or
// "MSG <item> <status the row was listed with> <notices>", for each start
// on the customer home screen "COK <step> <number>" or "CMSG <step>
// <notices>", for each registration "REG <number>" or "REGFAIL <what was
// said>", and "BOX <item> <message boxes>" where a message box came up.
int generalTerminalMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 7)
        return 2;
    const QString db = QString::fromLocal8Bit(argv[2]);
    vel::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    const QString go = QString::fromLocal8Bit(argv[4]);
    const int terminal = std::atoi(argv[5]);
    const int rounds = std::atoi(argv[6]);
    const bool jobs = onJobList(terminal);
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    vel::db::setConfiguredAddress(jobs ? kLineAddress : QStringLiteral("10.0.0.%1").arg(31 + terminal));
    vel::startup::terminalSettings().JOBREGISTER = QStringLiteral("1");
    if (!road::connectTo(db))
        return 3;
    gUserID = userOf(terminal);
    // The run screen's part: the record number it is handed.
    QString handed;
    vel::general::setGeneralRunHandler([&handed](const vel::general::GeneralRunJob &job,
                                                 vel::general::GeneralListScreen *) { handed = job.lblOp_seq_sub; });
    vel::general::GeneralListScreen *screen = nullptr;
    if (jobs)
        screen = vel::ui::form<frm_S_jakupjisi_list_22inch>();
    else
        screen = vel::ui::form<frm_S_jakupjisi_list>();
    screen->show();
    road::homeScreen();
    road::NoticeCatcher notices;
    if (!road::readyAndWaitForGo(go))
        return 5;

    const auto say = [&](const QString &line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        sink.clear();
        notices.texts.clear();
    };
    const QString idColumn = jobs ? QStringLiteral("지시순번") : QStringLiteral("작업지시번호");
    // The operator's road: refresh, touch the row, "작업시작".
    const auto start = [&](const QString &item) {
        sink.clear();
        notices.texts.clear();
        handed.clear();
        screen->btnFind_Click();
        const int row = road::rowWith(screen->ss, idColumn, item);
        if (row < 1) {
            say(QStringLiteral("MSG %1 <not listed> of %2 rows; %3")
                    .arg(item)
                    .arg(screen->ss->maxRows())
                    .arg(sink.texts().join(QLatin1Char('|'))));
            return;
        }
        screen->ss->setActiveCell(1, row);
        screen->ss_Click(1, row);
        // Listed as not started: a refusal then comes from the race.
        const QString listed = screen->spread().TextWithColID(QStringLiteral("완료여부"), row);
        screen->btnStart_Click();
        if (!handed.isEmpty())
            say(QStringLiteral("OK %1 %2").arg(item, handed));
        else if (!sink.texts().isEmpty())
            say(QStringLiteral("BOX %1 %2").arg(item, sink.texts().join(QLatin1Char('|'))));
        else
            say(QStringLiteral("MSG %1 %2 %3").arg(item, listed, notices.texts.join(QLatin1Char('|'))));
    };
    // "작업등록" on what the screen shows selected, the product touched,
    // saved.
    const auto registerJob = [&] {
        sink.clear();
        notices.texts.clear();
        screen->btnJakup->click();
        QPointer<frm_S_Jakup> d = vel::ui::loadedForm<frm_S_Jakup>();
        if (!d || !QTest::qWaitForWindowExposed(d)
            || !vel::test::touchRowWith(d->ss, QStringLiteral("품번"), QStringLiteral("86513-HV000"),
                                        QStringLiteral("차종명"))) {
            say(QStringLiteral("REGFAIL <no product to touch> %1").arg(notices.texts.join(QLatin1Char('|'))));
            if (d)
                d->Command14->click();
            return;
        }
        d->cmdSave->click();
        const vel::general::JobRegisterResult r = d ? d->lastResult() : vel::general::JobRegisterResult{};
        if (notices.texts == QStringList{kSaved} && sink.texts().isEmpty()
            && r.outcome == vel::general::JobRegisterOutcome::Saved)
            say(QStringLiteral("REG ") + r.number);
        else
            say(QStringLiteral("REGFAIL %1 %2")
                    .arg(notices.texts.join(QLatin1Char('|')), sink.texts().join(QLatin1Char('|'))));
        if (d && d->isVisible())
            d->Command14->click();
    };

    for (int r = 1; r <= rounds; ++r) {
        roundBarrier(go, r);
        start(itemOf(terminal, r, kSharedSlot));
        if (jobs)
            registerJob();
        start(itemOf(terminal, r, ownSlot(terminal)));
        if (jobs)
            registerJob();
        const QString step = road::stepName(r, terminal + 1);
        sink.clear();
        const road::StartOutcome c = road::startStep(road::orderName(r), step, notices);
        if (c.started)
            say(QStringLiteral("COK %1 %2").arg(step, c.number));
        else if (!sink.texts().isEmpty())
            say(QStringLiteral("BOX %1 %2").arg(step, sink.texts().join(QLatin1Char('|'))));
        else
            say(QStringLiteral("CMSG %1 %2").arg(step, c.notice));
    }
    vel::general::setGeneralRunHandler({});
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}


} // namespace

class tst_Terminals : public QObject {
    Q_OBJECT
private slots:
    void fourTerminalsOnOneDatabase()
    {
        const int rounds = extended() ? 60 : 6;
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = road::createPlant(db, rounds, kSharedStep);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString go = folder.file(QStringLiteral("go"));

        QList<QStringList> arguments;
        for (int t = 0; t < kTerminals; ++t)
            arguments << QStringList{QStringLiteral("--terminal"), db, folder.path(), go} + stepsOf(t, rounds);
        QList<QStringList> output;
        const QString ran = road::runTerminals(arguments, go, output);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));

        // A completed work order leaves the list: a terminal that comes to
        // the shared step after the order's last end no longer finds it.
        const QString kGoneFromList = QStringLiteral("<order not listed>");
        // step -> the terminals that started / ended it; order -> completions
        QMap<QString, QStringList> started, ended;
        QMap<QString, int> completions;
        QSet<QString> numbers;
        int refusedEnds = 0;
        int ownRefused = 0; // own steps pressed again after "저장 실패"
        for (int t = 0; t < kTerminals; ++t) {
            const QStringList &lines = output.at(t);
            QVERIFY(lines.size() >= rounds * 2);
            for (const QString &line : lines) {
                if (qEnvironmentVariableIsSet("VEL_TERMINALS_SHOW"))
                    qInfo("%d %s", t, qPrintable(line));
                const QString kind = line.section(QLatin1Char(' '), 0, 0);
                const QString step = line.section(QLatin1Char(' '), 1, 1);
                const QString rest = line.section(QLatin1Char(' '), 2);
                const QString who = QString::number(t);
                if (kind == QLatin1String("OK")) {
                    QVERIFY2(!numbers.contains(rest), qPrintable(QStringLiteral("number given twice: ") + line));
                    numbers.insert(rest);
                    started[step] << who;
                } else if (kind == QLatin1String("END")) {
                    ended[step] << who;
                    if (rest == QLatin1String("DONE"))
                        ++completions[step.section(QLatin1Char('-'), 0, 0)];
                } else if (kind == QLatin1String("MSG")) {
                    QVERIFY2(rest == QStringLiteral("이미 진행중 작업입니다.")
                                 || rest == QStringLiteral("이미 완료된 작업입니다.") || rest == kGoneFromList,
                             qPrintable(who + QLatin1Char(' ') + line));
                } else if (kind == QLatin1String("ENDFAIL")) {
                    ++refusedEnds;
                    if (!step.endsWith(QStringLiteral("-%1").arg(kSharedStep, 2, 10, QLatin1Char('0'))))
                        ++ownRefused;
                    // Refused by the job end's guard, or the step was ended
                    // by another just before the run screen loaded it.
                    QVERIFY2(rest == QStringLiteral("저장 실패") || rest == QStringLiteral("<no job loaded>"),
                             qPrintable(who + QLatin1Char(' ') + line));
                } else if (kind == QLatin1String("SEEN")) {
                    QVERIFY2(rest == QStringLiteral("완료된 품번입니다.") || rest == kGoneFromList,
                             qPrintable(who + QLatin1Char(' ') + line));
                } else {
                    QFAIL(qPrintable(who + QLatin1Char(' ') + line));
                }
            }
        }

        for (int r = 1; r <= rounds; ++r) {
            for (int t = 0; t < kTerminals; ++t) {
                const QString own = road::stepName(r, t + 1);
                QCOMPARE(started.value(own), QStringList{QString::number(t)});
                QCOMPARE(ended.value(own), QStringList{QString::number(t)});
            }
            const QString shared = road::stepName(r, kSharedStep);
            QCOMPARE(started.value(shared).size(), 1);
            QCOMPARE(ended.value(shared).size(), 1);
            QCOMPARE(completions.value(road::orderName(r)), 1);
        }
        int endedByAnother = 0;
        for (int r = 1; r <= rounds; ++r) {
            const QString shared = road::stepName(r, kSharedStep);
            if (!ended.value(shared).isEmpty() && ended.value(shared) != started.value(shared))
                ++endedByAnother;
        }
        qInfo("%d rounds: %d shared steps ended by a terminal that reopened them, %d ends refused (%d of them on "
              "own steps, taken on the second press)",
              rounds, endedByAnother, refusedEnds, ownRefused);
        int records = 0;
        const QStringList faults = road::plantFaults(db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
        QCOMPARE(records, rounds * kSharedStep);
        QCOMPARE(int(numbers.size()), records);
        QVERIFY(road::unfinishedSteps(db).isEmpty());
    }

    void fourTerminalsOnTheGeneralScreens()
    {
        const int rounds = extended() ? 60 : 10;
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made =
            vel::test::createPlant(db, road::plantStatements(rounds, kTerminals) + generalPlant(rounds), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString go = folder.file(QStringLiteral("go"));
        QList<QStringList> arguments;
        for (int t = 0; t < kTerminals; ++t)
            arguments << QStringList{QStringLiteral("--general"), db, folder.path(), go, QString::number(t),
                                     QString::number(rounds)};
        QList<QStringList> output;
        const QString ran = road::runTerminals(arguments, go, output);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));

        // item -> the terminals that started it; record number -> the
        // terminal handed it; terminal -> the jobs it registered.
        QMap<QString, QStringList> started;
        QMap<QString, int> handedTo;
        QMap<int, QStringList> registered;
        QMap<QString, int> answers; // "<terminal> <item>" -> lines about starting it
        QMap<QString, int> lost;    // message -> shared starts lost with it
        int raced = 0;              // of them, pressed on a row listed as not started
        QSet<QString> shared;
        for (int r = 1; r <= rounds; ++r)
            shared << generalStep(r, kSharedSlot) << jobSeq(r, kSharedSlot);
        for (int t = 0; t < kTerminals; ++t) {
            for (const QString &line : output.at(t)) {
                if (qEnvironmentVariableIsSet("VEL_TERMINALS_SHOW"))
                    qInfo("%d %s", t, qPrintable(line));
                const QString kind = line.section(QLatin1Char(' '), 0, 0);
                const QString item = line.section(QLatin1Char(' '), 1, 1);
                const QString rest = line.section(QLatin1Char(' '), 2);
                const QString who = QString::number(t);
                if (kind == QLatin1String("OK") || kind == QLatin1String("COK")) {
                    QVERIFY2(!handedTo.contains(rest), qPrintable(QStringLiteral("number given twice: ") + line));
                    handedTo.insert(rest, t);
                    started[item] << who;
                    ++answers[who + QLatin1Char(' ') + item];
                } else if (kind == QLatin1String("MSG")) {
                    // Only the shared items are contended.
                    QVERIFY2(shared.contains(item), qPrintable(who + QLatin1Char(' ') + line));
                    const QString listed = rest.section(QLatin1Char(' '), 0, 0);
                    const QString message = rest.section(QLatin1Char(' '), 1);
                    QVERIFY2(message == kRunning || message == kMachineBusy, qPrintable(who + QLatin1Char(' ') + line));
                    ++lost[message];
                    if (listed == QStringLiteral("미완료"))
                        ++raced;
                    ++answers[who + QLatin1Char(' ') + item];
                } else if (kind == QLatin1String("REG")) {
                    QVERIFY2(onJobList(t), qPrintable(who + QLatin1Char(' ') + line));
                    registered[t] << item;
                } else {
                    QFAIL(qPrintable(who + QLatin1Char(' ') + line));
                }
            }
        }

        for (int r = 1; r <= rounds; ++r) {
            for (int t = 0; t < kTerminals; ++t) {
                const QString who = QString::number(t);
                QCOMPARE(started.value(itemOf(t, r, ownSlot(t))), QStringList{who});
                QCOMPARE(started.value(road::stepName(r, t + 1)), QStringList{who});
                // Every terminal pressed for the shared item once and was
                // told either way.
                QCOMPARE(answers.value(who + QLatin1Char(' ') + itemOf(t, r, kSharedSlot)), 1);
            }
            QCOMPARE(started.value(generalStep(r, kSharedSlot)).size(), 1);
            QCOMPARE(started.value(jobSeq(r, kSharedSlot)).size(), 1);
        }
        qInfo("%d rounds: shared starts lost with \"%s\" %d times, with \"%s\" %d times; %d of them pressed on "
              "a row listed as not started",
              rounds, qPrintable(kRunning), lost.value(kRunning), qPrintable(kMachineBusy), lost.value(kMachineBusy),
              raced);

        // What reached the file, read through SQLite's own API.
        vel::db::SqliteEngine engine(db);
        engine.setCreateIfMissing(false);
        vel::db::DbError err;
        QVERIFY2(engine.open(err), qPrintable(err.description));
        const auto rows = [&engine](const char *sql) { return road::rawRows(engine.handle(), sql); };
        QCOMPARE(rows("PRAGMA integrity_check"), QList<QStringList>{QStringList{QStringLiteral("ok")}});

        // One series over Op_Seq for the three screens, 001.. without gaps;
        // each record under the user of the terminal that was handed it, a
        // general one numbered Op_Seq + 001, a customer one Op_Seq itself.
        const auto records = rows("SELECT Op_Seq, Op_Seq_sub, IFNULL(User_id,''), IFNULL(Seq_Sub,'') "
                                  "FROM P_SANGSAN_MASTER ORDER BY Op_Seq");
        QCOMPARE(records.size(), handedTo.size());
        QCOMPARE(records.size(), rounds * kTerminals * 3 - rounds * 2);
        for (int i = 0; i < records.size(); ++i) {
            const QStringList &rec = records.at(i);
            const QString what = rec.join(QLatin1Char('|'));
            QCOMPARE(rec.value(0), road::kDay + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            const bool customer = !rec.value(3).isEmpty();
            QCOMPARE(rec.value(1), customer ? rec.value(0) : rec.value(0) + QStringLiteral("001"));
            QVERIFY2(handedTo.contains(rec.value(1)), qPrintable(what));
            QCOMPARE(rec.value(2), userOf(handedTo.value(rec.value(1))));
        }
        // Every step and job started once, its status with it; the losers
        // wrote nothing.
        QCOMPARE(rows("SELECT Seq, Seq_Sub, COUNT(*) FROM P_SANGSAN_MASTER GROUP BY Seq, Seq_Sub "
                      "HAVING COUNT(*) > 1"),
                 QList<QStringList>{});
        QCOMPARE(rows("SELECT SEQ_SUB, END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN <> '2'"), QList<QStringList>{});
        QCOMPARE(rows("SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER WHERE end_yn <> '2' "
                      "AND IFNULL(PROD_NO,'') NOT LIKE '20261212%'"),
                 QList<QStringList>{});

        // The registered jobs: the day's series over PROD_NO without gaps
        // or twins, each the number its terminal was told, SEQ = number + 1.
        const auto jobs = rows("SELECT PROD_NO, SEQ, IFNULL(user_id,''), end_yn FROM B_JAKUPJISI_MASTER "
                               "WHERE PROD_NO LIKE '20261212%' ORDER BY PROD_NO");
        QCOMPARE(jobs.size(), rounds * 2 * (kTerminals / 2));
        QMap<int, QStringList> saved;
        for (int i = 0; i < jobs.size(); ++i) {
            const QStringList &j = jobs.at(i);
            QCOMPARE(j.value(0), road::kDay + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            QCOMPARE(j.value(1), j.value(0) + QStringLiteral("1"));
            QCOMPARE(j.value(3), QStringLiteral("1"));
            saved[j.value(2).mid(2).toInt()] << j.value(0);
        }
        for (int t = kTerminals / 2; t < kTerminals; ++t) {
            QStringList told = registered.value(t);
            told.sort();
            QCOMPARE(told, saved.value(t));
        }
        QCOMPARE(saved.size(), kTerminals / 2);
    }

    // A terminal that has to wait while it connects (another holds the file
    // a moment, as when the terminals of a line start together) works on
    // once the file is free: its statements are not refused as if it were
    // still waiting.
    void aTerminalThatWaitedToConnectWorksOn()
    {
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = road::createPlant(db, 1, 1);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        vel::setProgramFolder(folder.path());
        vel::test::RecordingMessageSink sink;
        std::atomic<bool> held{false};
        std::thread other([&held, file = db.toUtf8()] {
            sqlite3 *h = nullptr;
            sqlite3_open(file.constData(), &h);
            sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE B_CAR SET car_name = car_name;",
                         nullptr, nullptr, nullptr);
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        });
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool connected = road::connectTo(db);
        other.join();
        QStringList listed;
        if (connected) {
            road::Screen *s = road::homeScreen();
            s->btnFind_Click();
            listed = vel::test::column(s->ss, QStringLiteral("작업지시번호"));
        }
        const QStringList boxes = sink.texts();
        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vel::test::disconnectEmbedded();
        vel::setProgramFolder(QString());
        QVERIFY(connected);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
        QCOMPARE(listed, QStringList{road::orderName(1)});
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--terminal") == 0)
        return terminalMain(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--general") == 0)
        return generalTerminalMain(argc, argv);
    QApplication app(argc, argv);
    tst_Terminals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminals.moc"
