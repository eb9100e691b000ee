// Power loss: a terminal process runs job starts on the home screen in a loop
// against an embedded database and is killed (SIGKILL) at random moments,
// many times. After every kill each start is there whole or not at all
// (records and step statuses agree, the day's numbers unique and without
// gaps), every start the terminal reported is still there, and in the end a
// terminal opening that database works on it.
//
// The same executable is the terminal: started with --road it opens the home
// screen on the given file and starts the open steps one after another in a
// shuffled order, printing "READY" once the screen is up and "OK <step>
// <number>" after each start. The road is a list of actions per step, so the
// job end joins it as one more action once the run screen ends jobs.
//
// Default: one plant, 25 kills. VELMORAK_EXTENDED_TESTS=1: 8 plants of 40
// kills. VEL_POWERLOSS_SEED fixes the random moments.

#include "roadfixture.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include "common/clock.h"
#include "common/programfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kOrders = 300;
constexpr int kSteps = 3;

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

// One action of the road on one step; false ends the terminal's loop.
using RoadAction = std::function<bool(const QString &order, const QString &step, road::NoticeCatcher &)>;

QList<RoadAction> roadActions()
{
    return {
        [](const QString &order, const QString &step, road::NoticeCatcher &notices) {
            const road::StartOutcome r = road::startStep(order, step, notices);
            if (!r.started) {
                std::printf("FAIL %s %s\n", qPrintable(step), qPrintable(r.notice));
                std::fflush(stdout);
                return false;
            }
            std::printf("OK %s %s\n", qPrintable(step), qPrintable(r.number));
            std::fflush(stdout);
            return true;
        },
        // the job end of the run screen goes here
    };
}

// --road DB FOLDER SEED
int roadMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString db = QString::fromLocal8Bit(argv[2]);
    vel::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    QRandomGenerator rng(quint32(QByteArray(argv[4]).toUInt()));
    vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    if (!road::connectTo(db))
        return 3;
    road::homeScreen();
    road::NoticeCatcher notices;
    auto steps = road::openSteps(db);
    std::shuffle(steps.begin(), steps.end(), rng);
    std::printf("READY\n");
    std::fflush(stdout);
    const auto actions = roadActions();
    for (const auto &[order, step] : steps) {
        for (const auto &action : actions) {
            if (!action(order, step, notices)) {
                if (!sink.texts().isEmpty())
                    std::printf("BOX %s\n", qPrintable(sink.texts().join(QLatin1Char('|'))));
                return 6;
            }
        }
    }
    std::printf("DONE\n");
    std::fflush(stdout);
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}

} // namespace

class tst_PowerLoss : public QObject {
    Q_OBJECT

    // Starts the terminal on `db`, kills it `delayMs` after it is ready (or
    // while it starts up when `delayMs` is negative); gives what it printed.
    QStringList runAndKill(const QString &db, const QString &folder, int delayMs, quint32 seed, bool *finished)
    {
        QProcess terminal;
        terminal.setProgram(QCoreApplication::applicationFilePath());
        terminal.setArguments({QStringLiteral("--road"), db, folder, QString::number(seed)});
        terminal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminal.start();
        if (!terminal.waitForStarted(10000))
            return {QStringLiteral("<not started>")};
        QByteArray out;
        if (delayMs < 0) {
            QTest::qWait(-delayMs);
        } else {
            QElapsedTimer w;
            w.start();
            while (!out.contains("READY\n") && w.elapsed() < 30000 && terminal.state() == QProcess::Running) {
                terminal.waitForReadyRead(20);
                out += terminal.readAllStandardOutput();
            }
            QElapsedTimer d;
            d.start();
            while (d.elapsed() < delayMs && terminal.state() == QProcess::Running) {
                terminal.waitForReadyRead(2);
                out += terminal.readAllStandardOutput();
            }
        }
        *finished = terminal.state() != QProcess::Running;
        terminal.kill();   // SIGKILL
        terminal.waitForFinished(10000);
        out += terminal.readAllStandardOutput();
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { vel::ui::setDisplaySizeOverride(QSize(1920, 1040)); }

    void killedAtRandomMoments()
    {
        const int plants = extended() ? 8 : 1;
        const int kills = extended() ? 40 : 25;
        const quint32 seed = qEnvironmentVariableIsSet("VEL_POWERLOSS_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("VEL_POWERLOSS_SEED"))
                                 : QRandomGenerator::global()->generate();
        qInfo("seed %u (VEL_POWERLOSS_SEED)", seed);
        QRandomGenerator rng(seed);

        for (int p = 0; p < plants; ++p) {
            vel::test::TestFolder folder;
            const QString db = folder.file(QStringLiteral("velmorak.db"));
            const QString made = road::createPlant(db, kOrders, kSteps);
            QVERIFY2(made.isEmpty(), qPrintable(made));

            QMap<QString, QString> reported;   // step -> number, as the terminals printed them
            int killedMidRun = 0;
            for (int k = 0; k < kills; ++k) {
                // Most kills land among the starts, some during the start-up.
                const int delay = rng.bounded(8) == 0 ? -int(rng.bounded(400)) : int(rng.bounded(150));
                bool finished = false;
                const QStringList lines = runAndKill(db, folder.path(), delay, rng.generate(), &finished);
                for (const QString &line : lines) {
                    const QStringList f = line.split(QLatin1Char(' '));
                    QVERIFY2(f.value(0) != QLatin1String("FAIL") && f.value(0) != QLatin1String("BOX")
                                 && !line.startsWith(QLatin1Char('<')),
                             qPrintable(QStringLiteral("kill %1: %2").arg(k).arg(line)));
                    if (f.value(0) == QLatin1String("OK"))
                        reported.insert(f.value(1), f.value(2));
                }
                if (!finished)
                    ++killedMidRun;
                int records = 0;
                const QStringList faults = road::plantFaults(db, &records);
                QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("after kill %1 (delay %2 ms): %3")
                                                          .arg(k)
                                                          .arg(delay)
                                                          .arg(faults.mid(0, 10).join(QStringLiteral("; ")))));
                QVERIFY2(records >= reported.size(), "a reported start was lost");
                if (road::openSteps(db).isEmpty())
                    break;
            }
            QVERIFY2(killedMidRun > 0, "no kill landed while the terminal ran");

            // Every start the terminals reported is in the file under its number.
            {
                vel::db::SqliteEngine raw(db);
                vel::db::DbError err;
                QVERIFY2(raw.open(err), qPrintable(err.description));
                QMap<QString, QString> stored;
                for (const auto &r : road::rawRows(raw.handle(), "SELECT Seq_Sub, Op_Seq_sub FROM P_SANGSAN_MASTER"))
                    stored.insert(r.value(0), r.value(1));
                for (auto it = reported.cbegin(); it != reported.cend(); ++it)
                    QVERIFY2(stored.value(it.key()) == it.value(),
                             qPrintable(QStringLiteral("step %1 reported %2, stored %3")
                                            .arg(it.key(), it.value(), stored.value(it.key()))));
                QVERIFY2(reported.size() > 0, "the terminals started nothing");
                qInfo("plant %d: %d kills, %lld starts reported, %lld stored", p, kills, qint64(reported.size()),
                      qint64(stored.size()));
            }

            // The next start of the terminal works on that database.
            const auto open = road::openSteps(db);
            if (open.isEmpty())
                continue;
            int before = 0;
            QVERIFY(road::plantFaults(db, &before).isEmpty());
            {
                vel::FixedClock clock(road::kNow);
                vel::ScopedClock scoped(clock);
                vel::test::RecordingMessageSink sink;
                QVERIFY(road::connectTo(db));
                road::NoticeCatcher notices;
                const road::StartOutcome r = road::startStep(open.first().first, open.first().second, notices);
                QVERIFY2(r.started, qPrintable(r.notice + sink.texts().join(QLatin1Char('|'))));
                QCOMPARE(r.number, road::kDay + QStringLiteral("%1").arg(before + 1, 3, 10, QLatin1Char('0')));
                QVERIFY(sink.texts().isEmpty());
                vel::ui::unloadAll();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                gRs.reset();
                gCon.reset();
                vel::db::setEngineFactory(nullptr);
            }
            QVERIFY(road::plantFaults(db).isEmpty());
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--road") == 0)
        return roadMain(argc, argv);
    QApplication app(argc, argv);
    tst_PowerLoss test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_powerloss.moc"
