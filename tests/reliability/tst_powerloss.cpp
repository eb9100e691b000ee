// Power loss: a terminal process runs the road of one job on the home screen
// and the run screen in a loop against an embedded database (job starts, job
// ends short of the target and at it, work orders completed) and is killed
// (SIGKILL) at random moments, many times. After every kill each batch is
// there whole or not at all (records, step and order statuses, completion
// postings and ledger balances agree: road::plantFaults), every start, end and
// completion the terminal reported is still there, no step is reported ended
// at its target twice and no order completed twice, and in the end a terminal
// opening that database works on it.
//
// The same executable is the terminal: started with --road it opens the home
// screen on the given file and takes the unfinished work orders one after
// another in a shuffled order, and their unfinished steps in a shuffled order.
// A running step (left so by a kill) is reopened and ended at its target; any
// other is started and ended at its target, a third of them first ended short
// of it and started again. It prints "READY" once the screen is up, "OK
// <step> <number>" after each start, "END <step> <status>" after each saved
// end and "DONE <order>" when an end completed its work order.
//
// Default: one plant, 25 kills. VELMORAK_EXTENDED_TESTS=1: 8 plants of 40
// kills. VEL_POWERLOSS_SEED fixes the random moments.

#include "recordingmessagesink.h"
#include "roadfixture.h"
#include "testfolder.h"

#include "common/clock.h"
#include "common/programfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kOrders = 300;
constexpr int kSteps = 3;
const QString kShort = QStringLiteral("40"); // below the target of 100
const QString kTarget = QStringLiteral("100");

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Steps whose first end falls short of the target.
bool endsShortFirst(const QString &step) { return qHash(step) % 3 == 0; }

// One step's road; false (after a FAIL line) when something went wrong.
bool runStep(const road::OpenStep &s, road::NoticeCatcher &notices)
{
    const auto start = [&](road::Open how) {
        const road::StartOutcome r = road::startStep(s.order, s.step, notices, true, how);
        if (!r.started) {
            say(QStringLiteral("FAIL %1 start: %2").arg(s.step, r.notice));
            return false;
        }
        say(QStringLiteral("OK %1 %2").arg(s.step, r.number));
        return true;
    };
    const auto end = [&](const QString &quantity, const QString &status) {
        const road::EndOutcome r = road::endJob(quantity, notices);
        if (!r.saved) {
            say(QStringLiteral("FAIL %1 end: %2").arg(s.step, r.notice));
            return false;
        }
        say(QStringLiteral("END %1 %2").arg(s.step, status));
        if (r.completed)
            say(QStringLiteral("DONE %1").arg(s.order));
        return true;
    };
    if (s.status == QLatin1String("2"))
        return start(road::Open::Reopen) && end(kTarget, QStringLiteral("3"));
    if (!s.hasRecord && endsShortFirst(s.step)) {
        if (!start(road::Open::Start) || !end(kShort, QStringLiteral("1")))
            return false;
    }
    return start(road::Open::Start) && end(kTarget, QStringLiteral("3"));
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
    // Work orders in a shuffled order, each one's steps shuffled, so that
    // orders get completed along the way.
    QMap<QString, QList<road::OpenStep>> byOrder;
    for (const road::OpenStep &s : road::unfinishedSteps(db))
        byOrder[s.order].append(s);
    QList<QList<road::OpenStep>> orders = byOrder.values();
    std::shuffle(orders.begin(), orders.end(), rng);
    say(QStringLiteral("READY"));
    for (auto &steps : orders) {
        std::shuffle(steps.begin(), steps.end(), rng);
        for (const road::OpenStep &s : std::as_const(steps)) {
            if (!runStep(s, notices)) {
                if (!sink.texts().isEmpty())
                    say(QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|')));
                return 6;
            }
        }
    }
    say(QStringLiteral("DONE"));
    vel::ui::unloadAll();
    gRs.reset();
    gCon.reset();
    return 0;
}

} // namespace

class tst_PowerLoss : public QObject {
    Q_OBJECT

    // Starts the terminal on `db`, kills it `delayMs` after it is ready and
    // has printed `lines` more lines (or while it starts up when `delayMs` is
    // negative); gives what it printed. Counting lines, not only time, lets
    // a terminal slowed down by a loaded machine still get as far.
    QStringList runAndKill(const QString &db, const QString &folder, int delayMs, int lines, quint32 seed,
                           bool *finished)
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
            const auto printed = [&out] {
                const qsizetype ready = out.indexOf("READY\n");
                return ready < 0 ? -1 : qsizetype(out.mid(ready).count('\n')) - 1;
            };
            while (printed() < lines && w.elapsed() < 30000 && terminal.state() == QProcess::Running) {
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
        terminal.kill(); // SIGKILL
        terminal.waitForFinished(10000);
        out += terminal.readAllStandardOutput();
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { vel::ui::setDisplaySizeOverride(QSize(1920, 1040)); }

    // The checks after each kill see a batch cut in half: a plant where one
    // work order is completed and a step of another ended short is sound,
    // and each of these damages to it is named.
    void plantChecksSeeCutBatches_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("ledger balance off") << "UPDATE P_PRODUCT_STORE SET JEGO_SU = JEGO_SU + 1"
                                            << "P_PRODUCT_STORE row";
        QTest::newRow("work-in-process removal lost") << "DELETE FROM S_PRODUCT_STORE WHERE culgo_su IS NOT NULL"
                                                      << "work-in-process removals 0/0";
        QTest::newRow("receipt posted twice") << "INSERT INTO P_PRODUCT_IPGO (ipgo_no_sub, operation_no_sub, ipgo_su) "
                                                 "SELECT ipgo_no_sub, operation_no_sub, ipgo_su FROM P_PRODUCT_IPGO"
                                              << "receipts 2/200";
        QTest::newRow("steps finished, order not completed")
            << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE SEQ = 'R0001'"
            << "order R0001 has status 2";
        QTest::newRow("step ended at its target, record not")
            << "UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '3', end_date = '2026-12-12', qty = 100 "
               "WHERE SEQ_SUB = 'R0002-01'"
            << "step R0002-01 has status 3";
        QTest::newRow("short end without its pause mark")
            << "UPDATE P_SANGSAN_MASTER SET Pause_check = 0 WHERE Seq_Sub = 'R0002-01'"
            << "pause mark 0";
        QTest::newRow("record lost") << "DELETE FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'R0001-01'"
                                     << "step R0001-01 has status 3 and 0 records";
    }

    void plantChecksSeeCutBatches()
    {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = road::createPlant(db, 2, 2);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        {
            vel::FixedClock clock(road::kNow);
            vel::ScopedClock scoped(clock);
            vel::test::RecordingMessageSink sink;
            QVERIFY(road::connectTo(db));
            road::NoticeCatcher notices;
            const struct {
                int order, step;
                const QString &quantity;
            } road[] = {{1, 1, kTarget}, {1, 2, kTarget}, {2, 1, kShort}};
            for (const auto &r : road) {
                QVERIFY(
                    road::startStep(road::orderName(r.order), road::stepName(r.order, r.step), notices, true).started);
                const road::EndOutcome e = road::endJob(r.quantity, notices);
                QVERIFY2(e.saved, qPrintable(e.notice));
                QCOMPARE(e.completed, r.order == 1 && r.step == 2);
            }
            QVERIFY(sink.texts().isEmpty());
            vel::ui::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            gRs.reset();
            gCon.reset();
            vel::db::setEngineFactory(nullptr);
        }
        int records = 0;
        const QStringList sound = road::plantFaults(db, &records);
        QVERIFY2(sound.isEmpty(), qPrintable(sound.join(QStringLiteral("; "))));
        QCOMPARE(records, 3);

        {
            vel::db::SqliteEngine raw(db);
            vel::db::DbError err;
            QVERIFY2(raw.open(err) && raw.executeRaw(damage, err), qPrintable(err.description));
        }
        const QStringList faults = road::plantFaults(db);
        QVERIFY2(faults.join(QStringLiteral("; ")).contains(named), qPrintable(faults.join(QStringLiteral("; "))));
    }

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

            QMap<QString, QString> reported; // step -> number, as the terminals printed them
            QSet<QString> atTarget;          // steps reported ended at their target
            QSet<QString> completed;         // orders reported completed
            int ends = 0;
            int killedMidRun = 0;
            for (int k = 0; k < kills; ++k) {
                // Most kills land among the starts and ends, some during the
                // start-up.
                const int delay = rng.bounded(8) == 0 ? -int(rng.bounded(400)) : int(rng.bounded(150));
                const int after = int(rng.bounded(4));
                bool finished = false;
                const QStringList lines = runAndKill(db, folder.path(), delay, after, rng.generate(), &finished);
                for (const QString &line : lines) {
                    const QStringList f = line.split(QLatin1Char(' '));
                    QVERIFY2(f.value(0) != QLatin1String("FAIL") && f.value(0) != QLatin1String("BOX")
                                 && !line.startsWith(QLatin1Char('<')),
                             qPrintable(QStringLiteral("kill %1: %2").arg(k).arg(line)));
                    if (f.value(0) == QLatin1String("OK")) {
                        QVERIFY2(!reported.contains(f.value(1)) || reported.value(f.value(1)) == f.value(2),
                                 qPrintable(QStringLiteral("step %1 started under %2 and %3")
                                                .arg(f.value(1), reported.value(f.value(1)), f.value(2))));
                        reported.insert(f.value(1), f.value(2));
                    } else if (f.value(0) == QLatin1String("END")) {
                        ++ends;
                        if (f.value(2) == QLatin1String("3")) {
                            QVERIFY2(!atTarget.contains(f.value(1)),
                                     qPrintable(QStringLiteral("step %1 ended at its target twice").arg(f.value(1))));
                            atTarget.insert(f.value(1));
                        }
                    } else if (f.value(0) == QLatin1String("DONE") && f.size() == 2) {
                        QVERIFY2(!completed.contains(f.value(1)),
                                 qPrintable(QStringLiteral("order %1 completed twice").arg(f.value(1))));
                        completed.insert(f.value(1));
                    }
                }
                if (!finished)
                    ++killedMidRun;
                int records = 0;
                const QStringList faults = road::plantFaults(db, &records);
                QVERIFY2(faults.isEmpty(),
                         qPrintable(QStringLiteral("after kill %1 (delay %2 ms): %3")
                                        .arg(k)
                                        .arg(delay)
                                        .arg(faults.mid(0, 10).join(QStringLiteral("; ")))));
                QVERIFY2(records >= reported.size(), "a reported start was lost");
                if (road::unfinishedSteps(db).isEmpty())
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
                // Every reported end and completion is in the file.
                QMap<QString, QString> stepStatus, orderStatus;
                for (const auto &r : road::rawRows(raw.handle(), "SELECT SEQ_SUB, END_YN FROM B_JAKUPJISI_MASTER_SUB"))
                    stepStatus.insert(r.value(0), r.value(1));
                for (const auto &r : road::rawRows(raw.handle(), "SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER"))
                    orderStatus.insert(r.value(0), r.value(1));
                for (const QString &step : std::as_const(atTarget))
                    QVERIFY2(
                        stepStatus.value(step) == QLatin1String("3"),
                        qPrintable(
                            QStringLiteral("step %1 reported finished, stored %2").arg(step, stepStatus.value(step))));
                for (const QString &order : std::as_const(completed))
                    QVERIFY2(orderStatus.value(order) == QLatin1String("3"),
                             qPrintable(QStringLiteral("order %1 reported completed, stored %2")
                                            .arg(order, orderStatus.value(order))));
                QVERIFY2(ends > 0, "the terminals ended no job");
                // On a loaded machine the kills may come before any order is
                // complete; the last terminal below completes one for certain.
                if (completed.isEmpty())
                    qWarning("plant %d: the killed terminals completed no work order", p);
                qInfo("plant %d: %d kills, %lld starts, %d ends, %lld orders completed reported; %lld records stored",
                      p, kills, qint64(reported.size()), ends, qint64(completed.size()), qint64(stored.size()));
            }

            // The next start of the terminal works on that database: a step
            // never started gets the day's next number, and its work order's
            // remaining steps (a running one reopened) are ended at their
            // target until the order is completed; a step left running on
            // another order is reopened and ended too.
            const auto open = road::unfinishedSteps(db);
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
                const auto endStep = [&](const road::OpenStep &s, bool *completedIt) {
                    const road::StartOutcome r =
                        road::startStep(s.order, s.step, notices, true,
                                        s.status == QLatin1String("2") ? road::Open::Reopen : road::Open::Start);
                    QVERIFY2(r.started, qPrintable(r.notice + sink.texts().join(QLatin1Char('|'))));
                    const road::EndOutcome e = road::endJob(kTarget, notices);
                    QVERIFY2(e.saved, qPrintable(e.notice + sink.texts().join(QLatin1Char('|'))));
                    *completedIt = e.completed;
                };
                const auto fresh =
                    std::find_if(open.cbegin(), open.cend(), [](const road::OpenStep &s) { return !s.hasRecord; });
                const QString order = fresh != open.cend() ? fresh->order : open.first().order;
                if (fresh != open.cend()) {
                    const road::StartOutcome r = road::startStep(fresh->order, fresh->step, notices);
                    QVERIFY2(r.started, qPrintable(r.notice + sink.texts().join(QLatin1Char('|'))));
                    QCOMPARE(r.number, road::kDay + QStringLiteral("%1").arg(before + 1, 3, 10, QLatin1Char('0')));
                }
                bool completedIt = false;
                for (const road::OpenStep &s : road::unfinishedSteps(db)) {
                    if (s.order != order)
                        continue;
                    QVERIFY(!completedIt);
                    endStep(s, &completedIt);
                    if (QTest::currentTestFailed())
                        return;
                }
                QVERIFY2(completedIt, qPrintable(QStringLiteral("order %1 not completed by its last end").arg(order)));
                const auto running = std::find_if(open.cbegin(), open.cend(), [&](const road::OpenStep &s) {
                    return s.status == QLatin1String("2") && s.order != order;
                });
                if (running != open.cend()) {
                    endStep(*running, &completedIt);
                    if (QTest::currentTestFailed())
                        return;
                }
                QVERIFY(sink.texts().isEmpty());
                vel::ui::unloadAll();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                gRs.reset();
                gCon.reset();
                vel::db::setEngineFactory(nullptr);
            }
            const QStringList after = road::plantFaults(db);
            QVERIFY2(after.isEmpty(), qPrintable(after.mid(0, 10).join(QStringLiteral("; "))));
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
