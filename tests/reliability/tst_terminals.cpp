// Four terminals on one database: four processes run job starts on the home
// screen at the same time, each on steps of its own and all four on one
// shared step per round. No record number is given twice, the day's numbers
// have no gaps, every own step is started once by its terminal, every shared
// step exactly once, and the three that lose the race are told
// "이미 진행중 작업입니다." with nothing written.
//
// The same executable is the terminal: started with --terminal it opens the
// home screen, prints READY, waits for the go file and starts its steps in
// the given order, printing "OK <step> <number>", "MSG <step> <notices>" or
// "BOX <step> <message boxes>" for each.
//
// Default: 6 rounds. VELMORAK_EXTENDED_TESTS=1: 60 rounds.

#include "roadfixture.h"
#include "recordingmessagesink.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "testfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTerminals = 4;
constexpr int kSharedStep = kTerminals + 1;   // every round's last step is everyone's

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
    for (int i = 5; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const QString order = step.section(QLatin1Char('-'), 0, 0);
        sink.clear();
        const road::StartOutcome r = road::startStep(order, step, notices);
        QString line;
        if (r.started)
            line = QStringLiteral("OK %1 %2").arg(step, r.number);
        else if (!sink.texts().isEmpty())
            line = QStringLiteral("BOX %1 %2").arg(step, sink.texts().join(QLatin1Char('|')));
        else
            line = QStringLiteral("MSG %1 %2").arg(step, r.notice);
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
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

        // step -> what each terminal got on it
        QMap<QString, QStringList> started, refused;
        QSet<QString> numbers;
        for (int t = 0; t < kTerminals; ++t) {
            QVERIFY(terminals[t].waitForFinished(240000));
            QCOMPARE(terminals[t].exitStatus(), QProcess::NormalExit);
            QCOMPARE(terminals[t].exitCode(), 0);
            const QStringList lines =
                QString::fromUtf8(terminals[t].readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), rounds * 2);
            for (const QString &line : lines) {
                const QString kind = line.section(QLatin1Char(' '), 0, 0);
                const QString step = line.section(QLatin1Char(' '), 1, 1);
                const QString rest = line.section(QLatin1Char(' '), 2);
                if (kind == QLatin1String("OK")) {
                    QVERIFY2(!numbers.contains(rest), qPrintable(QStringLiteral("number given twice: ") + line));
                    numbers.insert(rest);
                    started[step] << QString::number(t);
                } else {
                    QCOMPARE(kind + QLatin1Char(' ') + rest, QStringLiteral("MSG 이미 진행중 작업입니다."));
                    refused[step] << QString::number(t);
                }
            }
        }

        for (int r = 1; r <= rounds; ++r) {
            for (int t = 0; t < kTerminals; ++t) {
                const QString own = road::stepName(r, t + 1);
                QCOMPARE(started.value(own), QStringList{QString::number(t)});
                QVERIFY(refused.value(own).isEmpty());
            }
            const QString shared = road::stepName(r, kSharedStep);
            QCOMPARE(started.value(shared).size(), 1);
            QCOMPARE(refused.value(shared).size(), kTerminals - 1);
        }
        int records = 0;
        const QStringList faults = road::plantFaults(db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
        QCOMPARE(records, rounds * kSharedStep);
        QCOMPARE(int(numbers.size()), records);
        QVERIFY(road::openSteps(db).isEmpty());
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
