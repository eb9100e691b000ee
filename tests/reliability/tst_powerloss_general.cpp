// A terminal killed (SIGKILL) inside the batches of the new roads: a general
// job end (lot postings, history, completion), a 22-inch registration, a
// bad-quantity save, a self-inspection save, a machine-condition save and a
// route sheet's work-table row. The terminal is a process of this executable
// that plans the action, then stops at a chosen row change of the batch, at
// its commit or after the action was reported done, and is killed there.
// Each time the file holds the batch whole or not at all (every table as
// before it or as an uninterrupted action leaves them), groads::faults finds
// nothing, and the action done again afterwards goes through once: as the
// uninterrupted action when the batch was lost, as a second action on top of
// it when it was kept (a second end finds nothing left to end; a second
// registration is a job of its own; the saves store the same again). A
// route sheet is printed whole afterwards: its row staged and removed, no
// row of a killed print left behind.
//
// Default: per action two row changes chosen at random, the commit and
// after. VELMORAK_EXTENDED_TESTS=1: every row change of every action.
// VEL_POWERLOSS_SEED repeats the chosen row changes (the test prints its
// seed); VEL_TERMINALS_SHOW=1 prints what each terminal said.

#include "generalroads.h"
#include "recordingmessagesink.h"
#include "terminalprocesses.h"
#include "testfolder.h"

#include "common/clock.h"
#include "common/programfolder.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

bool extended() { return qEnvironmentVariableIntValue("VELMORAK_EXTENDED_TESTS") == 1; }

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A finished record with its lot, for the route sheet.
const QString kFinished = QStringLiteral("20261211950001");

QStringList killPlant()
{
    return groads::plant(1, 1)
        << QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Product_Code, Qty, lot_no, Edate) "
                          "VALUES ('%1', '%2', 'PA', 10, '0001-1/P10', '2026-12-11')")
               .arg(kFinished.left(11), kFinished);
}

// ---- the terminal ----------------------------------------------------------------

struct KillPoint {
    int change = 0;
    bool atCommit = false;
    int seen = 0;
    bool armed = false;
};
KillPoint gKill;

[[noreturn]] void stopHere(const QString &where)
{
    say(QStringLiteral("AT ") + where);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void onRowChange(void *, int, const char *db, const char *table, sqlite3_int64)
{
    if (!gKill.armed || std::strcmp(db, "main") != 0)
        return;
    if (++gKill.seen == gKill.change)
        stopHere(QStringLiteral("change %1 %2").arg(gKill.seen).arg(QString::fromUtf8(table)));
}

int onCommit(void *)
{
    if (gKill.armed && gKill.atCommit)
        stopHere(QStringLiteral("commit"));
    return 0;
}

// Plans the action, arms the kill point and runs it; "DONE <1 when it went
// through>".
QString act(const QString &action)
{
    using namespace vel::general;
    const auto arm = [] { gKill.armed = true; };
    if (action == QLatin1String("end")) {
        const auto plan = planGeneralJobEnd(
            groads::generalEnd(groads::ownOrder(1, 0), groads::ownStep(1, 0), groads::ownRecord(1, 0, 1), 10));
        arm();
        return QString::number(runGeneralJobEnd(plan).outcome == GeneralEndOutcome::Ended);
    }
    if (action == QLatin1String("register")) {
        const auto plan = planJobRegister(groads::registration());
        arm();
        return QString::number(runJobRegister(plan).outcome == JobRegisterOutcome::Saved);
    }
    if (action == QLatin1String("bad")) {
        const auto plan = groads::badSave(groads::badRecord(1), groads::badOf(1, 1));
        arm();
        return QString::number(runBadQtySave(plan, gCon, QString::fromLatin1(kBadQtyFormName)).has_value());
    }
    if (action == QLatin1String("inspect")) {
        const auto plan = vel::quality::planInspectionSave(groads::inspection(groads::inspectionOrder(1), 0));
        arm();
        return QString::number(vel::quality::runInspectionSave(plan).saved());
    }
    if (action == QLatin1String("mold")) {
        const auto plan = vel::quality::planMoldSave(groads::moldSheet(groads::inspectionOrder(1)));
        arm();
        return QString::number(vel::quality::runMoldSave(plan).saved());
    }
    if (action == QLatin1String("route") || action == QLatin1String("routeprint")) {
        const auto plan = vel::reports::planRouteSheet(groads::routeSheet(kFinished));
        arm();
        const bool staged = vel::reports::runRouteSheet(plan).staged();
        // The page painted, the row removed again.
        if (action == QLatin1String("routeprint"))
            return QString::number(staged && vel::reports::clearRouteSheet(kFinished));
        return QString::number(staged);
    }
    return QStringLiteral("<unknown action>");
}

// --kill DB FOLDER ACTION MOMENT: MOMENT is "none", "change:<n>", "commit"
// or "after". Prints "DONE <0|1>" and "CHANGES <rows changed>".
int killMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QString moment = QString::fromLocal8Bit(argv[5]);
    vel::FixedClock clock(road::kNow);
    vel::ScopedClock scoped(clock);
    vel::test::RecordingMessageSink sink;
    vel::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    if (!road::connectTo(QString::fromLocal8Bit(argv[2])))
        return 3;
    gUserID = QStringLiteral("K");
    if (moment.startsWith(QLatin1String("change:")))
        gKill.change = moment.mid(7).toInt();
    gKill.atCommit = moment == QLatin1String("commit");
    auto *engine = dynamic_cast<vel::db::SqliteEngine *>(gCon->engine());
    if (!engine)
        return 6;
    sqlite3_update_hook(engine->handle(), &onRowChange, nullptr);
    sqlite3_commit_hook(engine->handle(), &onCommit, nullptr);
    const QString done = act(QString::fromLocal8Bit(argv[4]));
    gKill.armed = false;
    say(QStringLiteral("DONE ") + done);
    say(QStringLiteral("CHANGES %1").arg(gKill.seen));
    if (!sink.texts().isEmpty())
        say(QStringLiteral("BOX ") + sink.texts().join(QLatin1Char('|')));
    if (moment == QLatin1String("after"))
        stopHere(QStringLiteral("after"));
    gRs.reset();
    gCon.reset();
    return 0;
}

// ---- the test's side -------------------------------------------------------------

QStringList tables(const QString &db)
{
    QStringList out;
    for (const char *t : {"P_SANGSAN_MASTER", "B_JAKUPJISI_MASTER", "B_JAKUPJISI_MASTER_SUB", "S_PRODUCT_STORE",
                          "P_PRODUCT_STORE", "P_PRODUCT_IPGO", "S_LOT_HISTORY", "P_BADQTY", "Q_CHOJUNGJONGTEST_RESULT",
                          "Q_CHOJUNGJONGTEST_RESULT_SUB", "Q_MOLDTEST_RESULT", "S_DATAREPORT1"}) {
        out << QString::fromLatin1(t);
        out << groads::fileLines(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
    }
    return out;
}

QString firstDifference(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: \"%2\" / \"%3\"").arg(i).arg(a.value(i), b.value(i));
    return QStringLiteral("none");
}

bool freshCopy(const QString &plant, const QString &work)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(work + suffix);
    return QFile::copy(plant, work);
}

} // namespace

class tst_PowerlossGeneral : public QObject {
    Q_OBJECT

private slots:
    void killedInsideTheBatch_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *a : {"end", "register", "bad", "inspect", "mold", "route"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void killedInsideTheBatch()
    {
        QFETCH(QString, action);
        vel::test::TestFolder folder;
        const QString plant = folder.file(QStringLiteral("plant.db"));
        const QString made = vel::test::createPlant(plant, killPlant(), true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const auto arguments = [&](const QString &what, const QString &moment) {
            return QStringList{QStringLiteral("--kill"), db, folder.path(), what, moment};
        };
        // The route sheet is done again as a whole print.
        const bool route = action == QLatin1String("route");
        const QString again = route ? QStringLiteral("routeprint") : action;
        const QStringList before = tables(plant);

        // Uninterrupted: once, and done again on top of it.
        QVERIFY(freshCopy(plant, db));
        const road::KillRun whole = road::runAndKill(arguments(action, QStringLiteral("none")));
        QVERIFY2(whole.failure.isEmpty() && !whole.killed, qPrintable(whole.failure));
        QCOMPARE(whole.lines.value(0), QStringLiteral("DONE 1"));
        const int changes = road::lineStarting(whole.lines, QStringLiteral("CHANGES ")).section(' ', 1).toInt();
        QVERIFY2(changes >= 1, qPrintable(whole.lines.join(" / ")));
        const QStringList once = tables(db);
        QVERIFY(once != before);
        const road::KillRun second = road::runAndKill(arguments(again, QStringLiteral("none")));
        QVERIFY2(second.failure.isEmpty() && !second.killed, qPrintable(second.failure));
        const QStringList twice = tables(db);
        QVERIFY2(groads::faults(db).isEmpty(), qPrintable(groads::faults(db).join("; ")));

        quint32 seed = quint32(qEnvironmentVariableIntValue("VEL_POWERLOSS_SEED"));
        if (seed == 0)
            seed = QRandomGenerator::global()->generate() | 1u;
        QRandomGenerator random(seed);
        QStringList moments;
        for (int c = 1; c <= changes; ++c)
            if (extended())
                moments << QStringLiteral("change:%1").arg(c);
        if (!extended())
            for (int k = 0; k < 2; ++k)
                moments << QStringLiteral("change:%1").arg(1 + int(random.bounded(quint32(changes))));
        moments << QStringLiteral("commit") << QStringLiteral("after");

        for (const QString &moment : std::as_const(moments)) {
            QVERIFY(freshCopy(plant, db));
            const road::KillRun k = road::runAndKill(arguments(action, moment));
            QVERIFY2(k.failure.isEmpty() && k.killed,
                     qPrintable(moment + QStringLiteral(": ") + k.failure + k.lines.join(" / ")));
            const QStringList killedAt = tables(db);
            const bool kept = killedAt == once;
            QVERIFY2(kept || killedAt == before,
                     qPrintable(QStringLiteral("%1 (%2): neither as before (%3) nor whole (%4)")
                                    .arg(moment, road::lineStarting(k.lines, QStringLiteral("AT ")),
                                         firstDifference(killedAt, before), firstDifference(killedAt, once))));
            QCOMPARE(kept, moment == QLatin1String("after"));
            const QStringList faults = groads::faults(db);
            QVERIFY2(faults.isEmpty(), qPrintable(moment + ": " + faults.join("; ")));

            const road::KillRun retry = road::runAndKill(arguments(again, QStringLiteral("none")));
            QVERIFY2(retry.failure.isEmpty() && !retry.killed, qPrintable(moment + ": " + retry.failure));
            const QStringList after = tables(db);
            const QStringList due = route ? before : (kept ? twice : once);
            QVERIFY2(after == due, qPrintable(moment + QStringLiteral(": ") + firstDifference(after, due)));
            if (!kept || route)
                QCOMPARE(retry.lines.value(0), QStringLiteral("DONE 1"));
        }
        qInfo("%s: %lld kills of %d row changes, seed %u", qPrintable(action), qint64(moments.size()), changes, seed);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--kill") == 0)
        return killMain(argc, argv);
    QApplication app(argc, argv);
    tst_PowerlossGeneral test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_powerloss_general.moc"
