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
// VEL_TERMINALS_SHOW=1 prints every line each terminal gave.

#include "recordingmessagesink.h"
#include "roadfixture.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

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
    std::printf("READY\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(go)) {
        if (waited.elapsed() > 60000)
            return 5;
        QThread::usleep(200);
    }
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
    // Every round begins together on all terminals (a file per terminal and
    // round beside the go file), so that the shared steps are contended in
    // every round, not only until the terminals drift apart.
    const QDir folder = QFileInfo(go).dir();
    const auto roundBarrier = [&](int round) {
        const QString mark = QStringLiteral("round-%1-").arg(round);
        QFile(folder.filePath(mark + QString::number(QCoreApplication::applicationPid()))).open(QIODevice::WriteOnly);
        QElapsedTimer w;
        w.start();
        while (folder.entryList({mark + QLatin1Char('*')}, QDir::Files).size() < kTerminals && w.elapsed() < 60000)
            QThread::usleep(300);
    };
    for (int i = 5; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const QString order = step.section(QLatin1Char('-'), 0, 0);
        if ((i - 5) % 2 == 0)
            roundBarrier((i - 5) / 2);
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

        QProcess terminals[kTerminals];
        for (int t = 0; t < kTerminals; ++t) {
            terminals[t].setProgram(QCoreApplication::applicationFilePath());
            terminals[t].setArguments(QStringList{QStringLiteral("--terminal"), db, folder.path(), go}
                                      + stepsOf(t, rounds));
            terminals[t].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            terminals[t].start();
            QVERIFY(terminals[t].waitForStarted(10000));
        }
        for (auto &t : terminals) {
            QElapsedTimer w;
            w.start();
            while (!t.canReadLine() && w.elapsed() < 60000 && t.state() == QProcess::Running)
                t.waitForReadyRead(100);
            QCOMPARE(t.readLine().trimmed(), QByteArray("READY"));
        }
        QFile signal(go);
        QVERIFY(signal.open(QIODevice::WriteOnly));
        signal.close();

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
            QVERIFY(terminals[t].waitForFinished(240000));
            QCOMPARE(terminals[t].exitStatus(), QProcess::NormalExit);
            QCOMPARE(terminals[t].exitCode(), 0);
            const QStringList lines =
                QString::fromUtf8(terminals[t].readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--terminal") == 0)
        return terminalMain(argc, argv);
    QApplication app(argc, argv);
    tst_Terminals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminals.moc"
