// The embedded database taken away mid-session: another process holds the
// write lock past the terminal's busy time-out while the operator starts a
// job. The error handler shows the engine's message and logs it, the start
// reports "저장실패" and writes nothing; once the lock is gone the same start
// goes through once, under the day's first number.
//
// The same executable holds the lock: started with --lock it opens the file,
// takes the write lock, prints LOCKED and keeps it until the release file
// appears.

#include "roadfixture.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include "common/clock.h"
#include "db/errorlog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// --lock DB RELEASEFILE
int lockMain(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK)
        return 3;
    sqlite3_busy_timeout(db, 10000);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 4;
    std::printf("LOCKED\n");
    std::fflush(stdout);
    const QString release = QString::fromLocal8Bit(argv[3]);
    QElapsedTimer w;
    w.start();
    while (!QFile::exists(release) && w.elapsed() < 60000)
        QThread::msleep(5);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

} // namespace

class tst_DbGone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vel::ui::setDisplaySizeOverride(QSize(1920, 1040)); }

    void lockedPastTheBusyTimeout()
    {
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = road::createPlant(db, 2, 2);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        vel::test::RecordingMessageSink sink;
        QVERIFY(road::connectTo(db, 300));
        road::NoticeCatcher notices;
        road::homeScreen();

        const QString release = folder.file(QStringLiteral("release"));
        QProcess holder;
        holder.setProgram(QCoreApplication::applicationFilePath());
        holder.setArguments({QStringLiteral("--lock"), db, release});
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start();
        QVERIFY(holder.waitForStarted(10000));
        QElapsedTimer w;
        w.start();
        while (!holder.canReadLine() && w.elapsed() < 20000 && holder.state() == QProcess::Running)
            holder.waitForReadyRead(50);
        QCOMPARE(holder.readLine().trimmed(), QByteArray("LOCKED"));

        const road::StartOutcome refused = road::startStep(road::orderName(1), road::stepName(1, 1), notices);
        QVERIFY(!refused.started);
        const QStringList boxes = sink.texts();
        QVERIFY2(boxes.size() == 2 && boxes.at(0).contains(QLatin1String("locked"))
                     && boxes.at(1) == QStringLiteral("저장실패"),
                 qPrintable(boxes.join(QLatin1Char('|'))));
        // The link itself is fine: no reconnect is offered for a lock.
        QVERIFY(!boxes.join(QLatin1Char('|')).contains(QStringLiteral("재시도")));
        const QByteArray log = QFile(vel::db::errorLogPath(road::kNow)).exists()
                                   ? [&] {
                                         QFile f(vel::db::errorLogPath(road::kNow));
                                         f.open(QIODevice::ReadOnly);
                                         return f.readAll();
                                     }()
                                   : QByteArray();
        QVERIFY2(log.contains("database is locked") && log.contains("ERR LOCATION : "), log.constData());

        QFile signal(release);
        QVERIFY(signal.open(QIODevice::WriteOnly));
        signal.close();
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(holder.exitCode(), 0);

        int records = -1;
        QVERIFY(road::plantFaults(db, &records).isEmpty());
        QCOMPARE(records, 0);

        sink.clear();
        const road::StartOutcome again = road::startStep(road::orderName(1), road::stepName(1, 1), notices);
        QVERIFY2(again.started, qPrintable(again.notice + sink.texts().join(QLatin1Char('|'))));
        QCOMPARE(again.number, road::kDay + QStringLiteral("001"));
        QVERIFY(sink.texts().isEmpty());
        const QStringList faults = road::plantFaults(db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, 1);

        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRs.reset();
        gCon.reset();
        vel::db::setEngineFactory(nullptr);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--lock") == 0)
        return lockMain(argc, argv);
    QApplication app(argc, argv);
    tst_DbGone test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbgone.moc"
