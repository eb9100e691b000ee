// The embedded database taken away mid-session.
//
// Locked: another process holds the write lock past the terminal's busy
// time-out while the operator starts a job. The error handler shows the
// engine's message and logs it, the start reports "저장실패" and writes
// nothing; once the lock is gone the same start goes through once, under the
// day's first number.
//
// Gone: the file is renamed or deleted while the terminal works on it.
// SQLite itself would go on writing into the old name's journal and report
// success; the engine notices the file has moved, closes, and the error
// handler offers a reconnect. Reconnecting while the file is away fails and
// leaves no empty database in its place; once the file is back the terminal
// reconnects and goes on, with what was saved before still there, once.
//
// Waiting: another process holds the lock for five seconds, within the busy
// time-out. While the start waits the screen goes on painting (its clock
// advances), a tap goes nowhere, a notice says after a second that the
// terminal waits for the database, and then the start goes through.
//
// The same executable holds the lock: started with --lock it opens the file,
// takes the write lock, prints LOCKED and keeps it until the release file
// appears (or, with a fourth argument, for that many milliseconds).

#include "recordingmessagesink.h"
#include "roadfixture.h"
#include "testfolder.h"

#include "common/busycursor.h"
#include "common/clock.h"
#include "db/dbwait.h"
#include "db/errorlog.h"
#include "startup/dbwaitnotice.h"
#include "startup/enginesetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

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
    const qint64 hold = argc > 4 ? std::atoll(argv[4]) : 60000;
    QElapsedTimer w;
    w.start();
    while (!QFile::exists(release) && w.elapsed() < hold)
        QThread::msleep(5);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// How the file goes away, and how it comes back.
enum class Away { Renamed, Deleted };

// Renamed: moved aside and back. Deleted: its name removed (a second name,
// as a backup would, keeps the content) and restored.
bool takeAway(const QString &db, Away how)
{
    if (how == Away::Renamed)
        return QFile::rename(db, db + QStringLiteral(".away"));
    const QByteArray kept = (db + QStringLiteral(".kept")).toLocal8Bit();
    return ::link(db.toLocal8Bit().constData(), kept.constData()) == 0 && QFile::remove(db);
}

bool putBack(const QString &db, Away how)
{
    if (how == Away::Renamed)
        return QFile::rename(db + QStringLiteral(".away"), db);
    const QString kept = db + QStringLiteral(".kept");
    return ::link(kept.toLocal8Bit().constData(), db.toLocal8Bit().constData()) == 0 && QFile::remove(kept);
}

QString goneText(const QString &db)
{
    return QStringLiteral("The database file %1 is no longer there.").arg(QDir::toNativeSeparators(db));
}

// The test's day, running on in real time from its start.
class RunningClock : public vel::Clock {
public:
    RunningClock() { m_since.start(); }
    QDateTime now() const override { return road::kNow.addMSecs(m_since.elapsed()); }

private:
    QElapsedTimer m_since;
};

// Starts `holder` on `db` holding the write lock; true once it holds it.
bool holdLock(QProcess &holder, const QString &db, const QString &release, const QString &holdMs = QString())
{
    holder.setProgram(QCoreApplication::applicationFilePath());
    QStringList args{QStringLiteral("--lock"), db, release};
    if (!holdMs.isEmpty())
        args << holdMs;
    holder.setArguments(args);
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start();
    if (!holder.waitForStarted(10000))
        return false;
    QElapsedTimer w;
    w.start();
    while (!holder.canReadLine() && w.elapsed() < 20000 && holder.state() == QProcess::Running)
        holder.waitForReadyRead(50);
    return holder.readLine().trimmed() == "LOCKED";
}

QByteArray readLog()
{
    QFile f(vel::db::errorLogPath(road::kNow));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Away)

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

    void lockWaitKeepsPainting()
    {
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        const QString made = road::createPlant(db, 2, 2);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        RunningClock clock;
        vel::ScopedClock scoped(clock);
        vel::test::RecordingMessageSink sink;
        vel::startup::installDatabaseWaitNotice();
        QVERIFY(road::connectTo(db, 30000));
        road::NoticeCatcher notices;
        auto *home = road::homeScreen();
        auto *time = home->findChild<QLabel *>(QStringLiteral("lblTime"));
        QVERIFY(time);

        // What the screen does while the start waits, seen every 100 ms.
        QStringList clockSeen;
        int paints = 0, noticeShownAt = -1, tapsTaken = 0, hourglassSeen = 0;
        QString noticeText;
        QElapsedTimer since;
        QPushButton probe(QStringLiteral("probe"));
        probe.show();
        connect(&probe, &QPushButton::clicked, this, [&] { ++tapsTaken; });
        // Sampled at every paint of the clock: no timer runs during the wait
        // (a timer's handler could reach the database from inside it).
        const auto sample = [&] {
            if (!vel::db::isWaiting())
                return;
            if (clockSeen.isEmpty() || clockSeen.last() != time->text())
                clockSeen << time->text();
            if (vel::isHourglass())
                ++hourglassSeen;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String(vel::startup::kDatabaseWaitNoticeName) && w->isVisible()
                    && noticeShownAt < 0) {
                    noticeShownAt = int(since.elapsed());
                    noticeText = static_cast<QLabel *>(w)->text();
                }
            QTest::mouseClick(&probe, Qt::LeftButton);
        };
        struct PaintCounter : QObject {
            int *count;
            std::function<void()> onPaint;
            PaintCounter(int *c, std::function<void()> f) : count(c), onPaint(std::move(f)) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint) {
                    ++*count;
                    onPaint();
                }
                return false;
            }
        } counter(&paints, sample);
        time->installEventFilter(&counter);
        // A timer of the program's (a countdown, a pending touch) must not
        // fire inside the wait.
        int timerFiredWhileWaiting = 0;
        QTimer sampler;
        sampler.setInterval(100);
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (vel::db::isWaiting())
                ++timerFiredWhileWaiting;
        });
        sampler.start();

        QProcess holder;
        QVERIFY(holdLock(holder, db, folder.file(QStringLiteral("release")), QStringLiteral("5000")));
        since.start();
        const road::StartOutcome started = road::startStep(road::orderName(1), road::stepName(1, 1), notices);
        const qint64 waited = since.elapsed();
        sampler.stop();
        QVERIFY2(started.started, qPrintable(started.notice + sink.texts().join(QLatin1Char('|'))));
        QCOMPARE(started.number, road::kDay + QStringLiteral("001"));
        QVERIFY2(waited >= 3000, qPrintable(QString::number(waited)));
        // The clock went on (about one new second each second) and painted.
        QVERIFY2(clockSeen.size() >= 3, qPrintable(clockSeen.join(QLatin1Char(' '))));
        QVERIFY2(paints >= 3, qPrintable(QString::number(paints)));
        QVERIFY(hourglassSeen > 0);
        QVERIFY2(noticeShownAt >= 900 && noticeShownAt < 3000, qPrintable(QString::number(noticeShownAt)));
        QCOMPARE(noticeText, vel::startup::databaseWaitText());
        QCOMPARE(tapsTaken, 0);
        QCOMPARE(timerFiredWhileWaiting, 0);
        // After the wait the notice is gone and taps count again.
        QTest::mouseClick(&probe, Qt::LeftButton);
        QCOMPARE(tapsTaken, 1);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(vel::startup::kDatabaseWaitNoticeName))
                QVERIFY(!w->isVisible());
        QVERIFY(!vel::db::isWaiting());
        QVERIFY(sink.texts().isEmpty());
        QVERIFY(holder.waitForFinished(20000));

        vel::db::setWaitHook(nullptr);
        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRs.reset();
        gCon.reset();
        vel::db::setEngineFactory(nullptr);
        int records = -1;
        QVERIFY(road::plantFaults(db, &records).isEmpty());
        QCOMPARE(records, 1);
    }

    // The engine alone: a write into a file that has gone is refused, also
    // at the commit of a transaction begun before it went; the engine is
    // closed, reopening without creating fails, and once the file is back
    // it holds what was committed before and nothing of the refused work.
    void engineRefusesAMovedFile_data()
    {
        QTest::addColumn<Away>("how");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("renamed, single statement") << Away::Renamed << false;
        QTest::newRow("renamed, before the commit") << Away::Renamed << true;
        QTest::newRow("deleted, single statement") << Away::Deleted << false;
        QTest::newRow("deleted, before the commit") << Away::Deleted << true;
    }

    void engineRefusesAMovedFile()
    {
        QFETCH(Away, how);
        QFETCH(bool, inTransaction);
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        vel::db::DbError err;
        vel::db::SqliteEngine engine(db);
        QVERIFY2(engine.open(err), qPrintable(err.description));
        QVERIFY(engine.executeRaw(QStringLiteral("CREATE TABLE T_KEEP (x INTEGER)"), err));
        QVERIFY(engine.execute(QStringLiteral("INSERT INTO T_KEEP (x) VALUES (1)"), nullptr, nullptr, err));

        if (inTransaction) {
            QVERIFY(engine.beginTransaction(err));
            QVERIFY(engine.execute(QStringLiteral("INSERT INTO T_KEEP (x) VALUES (2)"), nullptr, nullptr, err));
            QVERIFY(takeAway(db, how));
            QVERIFY(!engine.commitTransaction(err));
        } else {
            QVERIFY(takeAway(db, how));
            QVERIFY(!engine.execute(QStringLiteral("INSERT INTO T_KEEP (x) VALUES (2)"), nullptr, nullptr, err));
        }
        QCOMPARE(err.number, vel::db::kErrProvider);
        QCOMPARE(err.description, goneText(db));
        QVERIFY(!engine.isOpen());
        QVERIFY(!engine.inTransaction());

        engine.setCreateIfMissing(false);
        err.clear();
        QVERIFY(!engine.open(err));
        QCOMPARE(err.number, vel::db::kErrProvider);
        QCOMPARE(err.description, goneText(db));
        QVERIFY2(!QFileInfo::exists(db), "a reconnect put an empty database in the file's place");

        QVERIFY(putBack(db, how));
        err.clear();
        QVERIFY2(engine.open(err), qPrintable(err.description));
        vel::db::ResultSet rows;
        QVERIFY(engine.execute(QStringLiteral("SELECT x FROM T_KEEP ORDER BY x"), &rows, nullptr, err));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, 0).toLongLong(), 1);
        QVERIFY(engine.execute(QStringLiteral("INSERT INTO T_KEEP (x) VALUES (3)"), nullptr, nullptr, err));
    }

    // The terminal on the product's own engine set-up: a start is saved, the
    // file goes away, the next start is refused with the engine's message, a
    // log line and the reconnect offer; reconnecting meanwhile fails without
    // creating a file. With the file back the next start goes on under the
    // next number, the first start still there.
    void terminalWhileTheFileIsGone_data()
    {
        QTest::addColumn<Away>("how");
        QTest::newRow("renamed") << Away::Renamed;
        QTest::newRow("deleted") << Away::Deleted;
    }

    void terminalWhileTheFileIsGone()
    {
        QFETCH(Away, how);
        vel::test::TestFolder folder;
        const QString db = folder.file(QStringLiteral("velmorak.db")); // conf.ini's default DBFILE
        const QString made = road::createPlant(db, 2, 2);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        vel::test::RecordingMessageSink sink;
        vel::startup::installEngineFactoryFromConfig();
        vel::db::connectSettings().DBNAME = QStringLiteral("VELMORAK");
        QVERIFY(gfDBConnect());
        road::NoticeCatcher notices;
        road::homeScreen();

        const road::StartOutcome first = road::startStep(road::orderName(1), road::stepName(1, 1), notices);
        QVERIFY2(first.started, qPrintable(first.notice + sink.texts().join(QLatin1Char('|'))));
        QCOMPARE(first.number, road::kDay + QStringLiteral("001"));
        QVERIFY(sink.texts().isEmpty());

        QVERIFY(takeAway(db, how));
        const road::StartOutcome refused = road::startStep(road::orderName(2), road::stepName(2, 1), notices);
        QVERIFY(!refused.started);
        const QStringList boxes = sink.texts();
        const QString joined = boxes.join(QLatin1Char('|'));
        // The handler's reconnect offer and the engine's words; every attempt
        // to connect again (the helpers' own before a statement, and the
        // offer answered "재시도") fails with the same words.
        QVERIFY2(boxes.contains(QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.") + QChar(10)
                                + QStringLiteral("재시도 하시겠습니까?")),
                 qPrintable(joined));
        QVERIFY2(boxes.contains(goneText(db)), qPrintable(joined));
        QVERIFY2(boxes.contains(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.") + QChar(10)
                                + QStringLiteral("CAUSE - ") + goneText(db)),
                 qPrintable(joined));
        QVERIFY2(boxes.contains(QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요...")), qPrintable(joined));
        QVERIFY2(!joined.contains(QStringLiteral("접속되었습니다.")), qPrintable(joined));
        QVERIFY2(!QFileInfo::exists(db), "a reconnect put an empty database in the file's place");
        const QByteArray log = readLog();
        QVERIFY2(
            log.contains(QStringLiteral("ERR NO(%1) : ").arg(vel::db::kErrProvider).toUtf8() + goneText(db).toUtf8()),
            log.constData());
        QVERIFY2(log.contains("ERR LOCATION : "), log.constData());

        // The file comes back; the operator takes the reconnect offer. (The
        // work-order list's fill does not reconnect by itself: with the link
        // down it stays empty without a word, so the offer is the way back.)
        QVERIFY(putBack(db, how));
        sink.clear();
        sink.queueAnswer(vel::MsgAnswer::Retry);
        gsDBRetry();
        QCOMPARE(sink.texts().value(1), QStringLiteral("접속되었습니다."));
        sink.clear();
        const road::StartOutcome again = road::startStep(road::orderName(2), road::stepName(2, 1), notices);
        QVERIFY2(again.started, qPrintable(again.notice + sink.texts().join(QLatin1Char('|'))));
        QCOMPARE(again.number, road::kDay + QStringLiteral("002"));
        QVERIFY2(sink.texts().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));

        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRs.reset();
        gCon.reset();
        vel::db::setEngineFactory(nullptr);

        int records = -1;
        const QStringList faults = road::plantFaults(db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, 2);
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
