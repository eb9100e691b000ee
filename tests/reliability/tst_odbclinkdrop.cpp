// The plant server lost mid-session on the ODBC engine.
//
// The terminal runs as in a plant: DBENGINE ODBC in conf.ini, the
// connection string the configuration builds, the driver "SQL Server"
// (FreeTDS's tdsodbc, registered in a private odbcinst.ini, protocol pinned
// to TDS 7.4 through FreeTDS's TDSVER). Behind the driver is vel_tdspeer, a
// TDS server that runs the statements on an embedded plant file.
//
// The server process is killed (SIGKILL: its port closes, the terminal's
// connection drops) between two operator actions, and inside an open
// transaction batch (the peer kills itself when the batch's statement
// arrives). Each time: the error handler's message box carries the driver's
// words, the month's log gets the line, the reconnect is offered; once the
// server is back the failed action goes through once, and the file holds
// every batch whole or not at all, nothing lost and nothing doubled.

#include "generalroads.h"
#include "modaldriver.h"
#include "privateodbc.h"
#include "recordingmessagesink.h"
#include "roadfixture.h"
#include "testfolder.h"

#include "common/clock.h"
#include "db/dbwait.h"
#include "db/errorlog.h"
#include "db/odbcengine.h"
#include "dialogs/frmkey2.h"
#include "startup/config.h"
#include "startup/enginesetup.h"
#include "startup/inifile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include <sqlite3.h>

using vel::test::ModalDriver;

namespace {

const QString kOffer =
    QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.") + QChar(10) + QStringLiteral("재시도 하시겠습니까?");
const QString kReconnected = QStringLiteral("접속되었습니다.");
const QString kReconnectFailed = QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요...");
const QString kCannotOpen =
    QStringLiteral("데이타베이스를 OPEN 할수 없습니다.") + QChar(10) + QStringLiteral("CAUSE - ");
const QString kRunSaveFailed = QStringLiteral("저장 실패");

// The server process: started on a port (0: any free one), killed with
// SIGKILL, started again on the same port.
class Peer {
public:
    Peer(QString db, QString log) : m_db(std::move(db)), m_log(std::move(log)) {}
    ~Peer() { kill(); }

    bool start(quint16 port, const QString &dieOn = QString())
    {
        QStringList args = {QStringLiteral("--db"),  m_db, QStringLiteral("--port"), QString::number(port),
                            QStringLiteral("--log"), m_log};
        if (!dieOn.isEmpty())
            args << QStringLiteral("--die-on") << dieOn;
        m_process.setProgram(QStringLiteral(VEL_TDSPEER));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer w;
        w.start();
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running && w.elapsed() < 20000)
            m_process.waitForReadyRead(50);
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("LISTENING "))
            return false;
        m_port = quint16(line.mid(10).toUInt());
        return m_port != 0;
    }
    bool restart() { return start(m_port); }

    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // For a peer that kills itself: it is gone, and by SIGKILL.
    bool diedByKill()
    {
        m_process.waitForFinished(10000);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
    }
    quint16 port() const { return m_port; }
    QByteArray log() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString m_db, m_log;
    QProcess m_process;
    quint16 m_port = 0;
};

// The system message boxes, answered as the sink does, with a hook that runs
// when the reconnect offer shows (before it is answered).
class Sink : public vel::test::RecordingMessageSink {
public:
    std::function<void()> onOffer;
    vel::MsgAnswer show(const vel::MessageRequest &request) override
    {
        if (request.text == kOffer && onOffer)
            onOffer();
        return RecordingMessageSink::show(request);
    }
};

QByteArray readLog()
{
    QFile f(vel::db::errorLogPath(road::kNow));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The worker count entered on the run screen's keypad (written at once).
bool enterWorkers(road::RunScreen *run, const QString &count)
{
    ModalDriver::onNext<frmKey2>([count](frmKey2 *k) {
        vel::test::type(k, count);
        vel::test::press(k, QStringLiteral("Command13"));
    });
    QTest::mouseClick(run->lblJakupsu, Qt::LeftButton, {}, run->lblJakupsu->rect().center());
    return ModalDriver::finish();
}

QList<QStringList> fileRows(const QString &db, const char *sql)
{
    vel::db::SqliteEngine engine(db);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return {{QStringLiteral("<cannot open> ") + err.description}};
    return road::rawRows(engine.handle(), sql);
}

} // namespace

class tst_OdbcLinkDrop : public QObject {
    Q_OBJECT

    QTemporaryDir m_odbcDir;
    QString m_tds;
    vel::test::TestFolder *m_folder = nullptr;
    Sink *m_sink = nullptr;
    Peer *m_peer = nullptr;
    road::NoticeCatcher *m_notices = nullptr;
    QString m_db;

    // The plant file, the server on it, and the terminal connected to it
    // through conf.ini's ODBC settings.
    bool setUpPlant(const QString &dieOn = QString(), const QStringList &rows = {})
    {
        m_db = m_folder->file(QStringLiteral("plant.db"));
        const QString made = rows.isEmpty() ? road::createPlant(m_db, 2, 2) : vel::test::createPlant(m_db, rows, true);
        if (!made.isEmpty()) {
            qWarning().noquote() << made;
            return false;
        }
        m_peer = new Peer(m_db, m_folder->file(QStringLiteral("peer.log")));
        if (!m_peer->start(0, dieOn))
            return false;
        const QString conf = vel::startup::configFilePath();
        using vel::ini::writePrivateProfileString;
        const QString imip = QStringLiteral("127.0.0.1,%1").arg(m_peer->port());
        if (!writePrivateProfileString("DB_SETTING", "DBNAME", "MES_VELMORAK", conf)
            || !writePrivateProfileString("DB_SETTING", "DBUSER", "sa", conf)
            || !writePrivateProfileString("DB_SETTING", "DBPWD", "!529$wardel", conf)
            || !writePrivateProfileString("DB_SETTING", "IMIP", imip, conf)
            || !writePrivateProfileString("TERMINAL", "DBENGINE", "ODBC", conf))
            return false;
        gsReadConfig();
        vel::startup::installEngineFactoryFromConfig();
        if (!gfDBConnect() || gCon->engine()->kind() != QLatin1String("ODBC"))
            return false;
        m_notices = new road::NoticeCatcher;
        if (rows.isEmpty())
            road::homeScreen();
        return true;
    }

    QString peerLog() const { return m_peer ? QString::fromUtf8(m_peer->log()) : QString(); }

private slots:
    void initTestCase()
    {
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
        QVERIFY(m_odbcDir.isValid());
        m_tds = vel::test::findOdbcDriver(QStringLiteral("libtdsodbc.so"));
        if (m_tds.isEmpty())
            return;
        // Before anything loads unixODBC; FreeTDS speaks 7.4.
        QVERIFY(vel::test::registerPrivateOdbc(m_odbcDir.path(), {{QStringLiteral("SQL Server"), m_tds}}));
        qputenv("TDSVER", "7.4");
        ModalDriver::watch();
    }

    void init()
    {
        if (m_tds.isEmpty())
            QSKIP("FreeTDS's ODBC driver (tdsodbc) is not installed");
        m_folder = new vel::test::TestFolder;
        m_sink = new Sink;
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && m_peer)
            qWarning().noquote() << "server log:\n" << peerLog();
        qputenv("TDSVER", "7.4");
        ModalDriver::reset();
        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRs.reset();
        gCon.reset();
        vel::db::setEngineFactory(nullptr);
        delete m_notices;
        m_notices = nullptr;
        delete m_peer;
        m_peer = nullptr;
        delete m_sink;
        m_sink = nullptr;
        delete m_folder;
        m_folder = nullptr;
    }

    // Between two entries on the run screen the server goes. The operator
    // answers the offer once the server is back, or while it is still away
    // (the reconnect fails; the next action connects by itself).
    void serverKilledBetweenActions_data()
    {
        QTest::addColumn<bool>("backBeforeAnswer");
        QTest::addColumn<QByteArray>("tdsVersion");
        QTest::newRow("back before the offer is answered") << true << QByteArray("7.4");
        QTest::newRow("offer answered while it is away") << false << QByteArray("7.4");
        // Before 7.2 the driver switches commit modes with statement texts.
        QTest::newRow("TDS 7.1, back before the offer is answered") << true << QByteArray("7.1");
    }

    void serverKilledBetweenActions()
    {
        QFETCH(bool, backBeforeAnswer);
        QFETCH(QByteArray, tdsVersion);
        qputenv("TDSVER", tdsVersion);
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        QVERIFY(setUpPlant());

        // List, start, an entry: all through the server.
        const road::StartOutcome first = road::startStep(road::orderName(1), road::stepName(1, 1), *m_notices, true);
        QVERIFY2(first.started, qPrintable(first.notice + m_sink->texts().join(QLatin1Char('|'))));
        QCOMPARE(first.number, road::kDay + QStringLiteral("001"));
        auto *run = vel::ui::loadedForm<road::RunScreen>();
        QVERIFY(run && run->isVisible());
        QVERIFY(enterWorkers(run, QStringLiteral("2")));
        QVERIFY2(m_sink->texts().isEmpty() && m_notices->texts.isEmpty(),
                 qPrintable(m_sink->texts().join(QLatin1Char('|')) + m_notices->texts.join(QLatin1Char('|'))));
        QCOMPARE(fileRows(m_db, "SELECT employee_Su FROM P_SANGSAN_MASTER"), (QList<QStringList>{{"2"}}));
        QVERIFY2(m_peer->log().contains("LOGIN7 tds=" + tdsVersion), m_peer->log().constData());

        m_peer->kill();
        if (backBeforeAnswer)
            m_sink->onOffer = [this] { QVERIFY(m_peer->restart()); };
        m_notices->texts.clear();
        QVERIFY(enterWorkers(run, QStringLiteral("3")));
        const QStringList boxes = m_sink->texts();
        const QString joined = boxes.join(QLatin1Char('|'));
        // The offer first, its outcome, then the driver's own words.
        QVERIFY2(boxes.size() >= 3 && boxes.at(0) == kOffer, qPrintable(joined));
        if (backBeforeAnswer) {
            QCOMPARE(boxes.size(), 3);
            QCOMPARE(boxes.at(1), kReconnected);
        } else {
            QVERIFY2(boxes.size() == 4 && boxes.at(1).startsWith(kCannotOpen + QStringLiteral("[FreeTDS]"))
                         && boxes.at(2) == kReconnectFailed,
                     qPrintable(joined));
        }
        // The first statement after the drop is the batch's switch to manual
        // commit; the driver names that, and the link is known lost.
        const QString driverText = boxes.last();
        QCOMPARE(driverText, QStringLiteral("[FreeTDS][SQL Server]Could not change transaction status"));
        QCOMPARE(m_notices->texts, QStringList{kRunSaveFailed});
        const QByteArray log = readLog();
        QVERIFY2(
            log.contains(QStringLiteral("ERR NO(%1) : ").arg(vel::db::kErrProvider).toUtf8() + driverText.toUtf8()),
            log.constData());
        QVERIFY2(log.contains(QStringLiteral("ERR LOCATION : 작업지시목록 / ").toUtf8() + driverText.toUtf8()),
                 log.constData());
        QCOMPARE(fileRows(m_db, "SELECT employee_Su FROM P_SANGSAN_MASTER"), (QList<QStringList>{{"2"}}));

        if (!backBeforeAnswer)
            QVERIFY(m_peer->restart());
        // The same entry again goes through once; the job ends; the next job
        // starts under the next number.
        m_sink->clear();
        m_notices->texts.clear();
        QVERIFY(enterWorkers(run, QStringLiteral("3")));
        QVERIFY2(m_sink->texts().isEmpty() && m_notices->texts.isEmpty(),
                 qPrintable(m_sink->texts().join(QLatin1Char('|')) + m_notices->texts.join(QLatin1Char('|'))));
        const road::EndOutcome ended = road::endJob(QStringLiteral("100"), *m_notices);
        QVERIFY2(ended.saved, qPrintable(ended.notice + m_sink->texts().join(QLatin1Char('|'))));
        const road::StartOutcome second = road::startStep(road::orderName(2), road::stepName(2, 1), *m_notices);
        QVERIFY2(second.started, qPrintable(second.notice + m_sink->texts().join(QLatin1Char('|'))));
        QCOMPARE(second.number, road::kDay + QStringLiteral("002"));
        QVERIFY2(m_sink->texts().isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));

        m_peer->kill();
        int records = -1;
        const QStringList faults = road::plantFaults(m_db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, 2);
        QCOMPARE(fileRows(m_db, "SELECT Op_Seq_sub, employee_Su, Qty FROM P_SANGSAN_MASTER ORDER BY Op_Seq_sub"),
                 (QList<QStringList>{{road::kDay + "001", "3", "100"}, {road::kDay + "002", "1", "0"}}));
    }

    // The server dies while a batch's transaction is open on it: before one
    // of its statements, or at its commit. The file holds the batch whole or
    // not at all; with the server back the same action goes through once.
    void serverKilledInsideABatch_data()
    {
        QTest::addColumn<QString>("action"); // "start", "end" (short of the target) or "complete"
        QTest::addColumn<QString>("dieOn");
        QTest::newRow("job start, before its second statement")
            << "start" << QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB \nSET\n    end_yn = '2'");
        QTest::newRow("job start, at its commit") << "start" << QStringLiteral("TM COMMIT");
        QTest::newRow("job end, before the record is closed")
            << "end" << QStringLiteral("FROM P_SANGSAN_MASTER P_SM\nWHERE\n    P_SM.Op_seq_sub=");
        QTest::newRow("work-order completion, inside the postings")
            << "complete" << QStringLiteral("Insert into P_PRODUCT_IPGO");
    }

    void serverKilledInsideABatch()
    {
        QFETCH(QString, action);
        QFETCH(QString, dieOn);
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        QVERIFY(setUpPlant(dieOn));
        const QString order = road::orderName(1);
        const QString step = road::stepName(1, action == QLatin1String("complete") ? 2 : 1);

        // Up to the action: the steps before it started (and ended in full).
        if (action == QLatin1String("complete")) {
            QVERIFY(road::startStep(order, road::stepName(1, 1), *m_notices, true).started);
            QVERIFY(road::endJob(QStringLiteral("100"), *m_notices).saved);
        }
        if (action != QLatin1String("start"))
            QVERIFY(road::startStep(order, step, *m_notices, true).started);
        QVERIFY2(m_sink->texts().isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));
        const int recordsBefore = action == QLatin1String("complete") ? 2 : action == QLatin1String("end") ? 1 : 0;

        // Starting goes from the list; ending and completing from the run
        // screen, brought up again for the running step when an end failed
        // (the failed end puts it away).
        const auto act = [&](bool again) -> bool {
            if (action == QLatin1String("start"))
                return road::startStep(order, step, *m_notices).started;
            if (again && !road::startStep(order, step, *m_notices, true, road::Open::Reopen).started)
                return false;
            const road::EndOutcome e =
                road::endJob(action == QLatin1String("end") ? QStringLiteral("40") : QStringLiteral("100"), *m_notices);
            return action == QLatin1String("end") ? e.saved : e.completed;
        };
        QVERIFY(!act(false));
        QVERIFY2(m_peer->diedByKill(), "the server did not die where it was told to");
        // The handler offers the reconnect (which fails: the server is away)
        // and shows the driver's words; the action then reports its failure.
        const QStringList boxes = m_sink->texts();
        const QString joined = boxes.join(QLatin1Char('|'));
        QVERIFY2(boxes.size() >= 4 && boxes.at(0) == kOffer && boxes.at(1).startsWith(kCannotOpen + "[FreeTDS]")
                     && boxes.at(2) == kReconnectFailed
                     && boxes.at(3) == QStringLiteral("[FreeTDS][SQL Server]Unexpected EOF from the server"),
                 qPrintable(joined));
        if (action == QLatin1String("start"))
            QCOMPARE(boxes.last(), QStringLiteral("저장실패"));
        else
            QCOMPARE(m_notices->texts, QStringList{kRunSaveFailed});
        const QByteArray log = readLog();
        QVERIFY2(
            log.contains(QStringLiteral("ERR NO(%1) : ").arg(vel::db::kErrProvider).toUtf8() + boxes.at(3).toUtf8()),
            log.constData());

        // Nothing of the cut batch is in the file.
        int records = -1;
        QStringList faults = road::plantFaults(m_db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, recordsBefore);
        const QList<QStringList> statusBefore = fileRows(m_db,
                                                         "SELECT SEQ_SUB, END_YN FROM B_JAKUPJISI_MASTER_SUB "
                                                         "ORDER BY SEQ_SUB");
        const QString running = action == QLatin1String("start") ? QStringLiteral("1") : QStringLiteral("2");
        QCOMPARE(statusBefore.value(action == QLatin1String("complete") ? 1 : 0), (QStringList{step, running}));

        // The server back: the action again, once.
        QVERIFY(m_peer->restart());
        m_sink->clear();
        QVERIFY2(act(true),
                 qPrintable(m_notices->texts.join(QLatin1Char('|')) + m_sink->texts().join(QLatin1Char('|'))));
        // The list's refresh finds the connection closed and offers the
        // reconnect; taken, it connects and the road goes on.
        QCOMPARE(m_sink->texts(), (QStringList{kOffer, kReconnected}));
        m_peer->kill();
        faults = road::plantFaults(m_db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, action == QLatin1String("complete") ? 2 : 1);
        const QString after = action == QLatin1String("start") ? QStringLiteral("2")
            : action == QLatin1String("end")                   ? QStringLiteral("1")
                                                               : QStringLiteral("3");
        QCOMPARE(fileRows(m_db, "SELECT SEQ_SUB, END_YN FROM B_JAKUPJISI_MASTER_SUB ORDER BY SEQ_SUB")
                     .value(action == QLatin1String("complete") ? 1 : 0),
                 (QStringList{step, after}));
        QCOMPARE(fileRows(m_db, "SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'R0001'"),
                 (QList<QStringList>{{action == QLatin1String("complete") ? "3" : "2"}}));
    }

    // The server dies inside the batch of a general job end (at its commit)
    // or of a self-inspection save (before its first line): the file holds
    // none of it, the driver's words are shown and the action says it was
    // not saved; with the server back the same action goes through once.
    void serverKilledInsideANewRoadsBatch_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dieOn");
        QTest::newRow("general job end, at its commit") << "general end" << QStringLiteral("TM COMMIT");
        QTest::newRow("self-inspection, before its first line")
            << "inspection" << QStringLiteral("Insert into Q_CHOJUNGJONGTEST_RESULT_SUB");
    }
    void serverKilledInsideANewRoadsBatch()
    {
        QFETCH(QString, action);
        QFETCH(QString, dieOn);
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        QVERIFY(setUpPlant(dieOn, groads::plant(1, 1)));
        const bool end = action == QLatin1String("general end");
        const QString order = end ? groads::ownOrder(1, 0) : groads::inspectionOrder(1);
        const QString step = groads::ownStep(1, 0);
        const QString record = groads::ownRecord(1, 0, 1);
        const auto act = [&]() -> bool {
            if (end)
                return vel::general::lsGeneralJobEnd(groads::generalEnd(order, step, record, 10)).clearsScreen();
            const vel::quality::InspectionSavePlan plan =
                vel::quality::planInspectionSave(groads::inspection(order, 1));
            return plan.ready && vel::quality::runInspectionSave(plan).saved();
        };
        const QByteArray written = end
            ? "SELECT Edate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '" + record.toLatin1() + "'"
            : QByteArray("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB");
        const QList<QStringList> before = fileRows(m_db, written.constData());

        QVERIFY(!act());
        QVERIFY2(m_peer->diedByKill(), "the server did not die where it was told to");
        const QStringList boxes = m_sink->texts();
        QVERIFY2(boxes.size() >= 4 && boxes.at(0) == kOffer && boxes.at(2) == kReconnectFailed
                     && boxes.at(3) == QStringLiteral("[FreeTDS][SQL Server]Unexpected EOF from the server"),
                 qPrintable(boxes.join(QLatin1Char('|'))));
        QCOMPARE(fileRows(m_db, written.constData()), before);
        QStringList faults = groads::faults(m_db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        QVERIFY(m_peer->restart());
        m_sink->clear();
        QVERIFY2(act(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));
        m_peer->kill();
        QVERIFY(fileRows(m_db, written.constData()) != before);
        if (!end)
            QCOMPARE(fileRows(m_db, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), (QList<QStringList>{{"1"}}));
        faults = groads::faults(m_db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Another client's connection drops with its transaction open (its
    // process killed): the server rolls the transaction back and lets go of
    // the file, so the terminal goes on at once and nothing of it stays.
    // A statement that waits on the server for rows another client holds
    // locked: the screen keeps painting through the wait hook while it
    // waits, the hook hears the end, and the statement then goes through.
    void aStatementWaitingForALockKeepsTheScreenPainting()
    {
        QVERIFY(setUpPlant());
        std::promise<bool> locked;
        std::thread holder([db = m_db, &locked] {
            // Another client of the same file, holding the step's row.
            vel::db::SqliteEngine engine(db);
            engine.setCreateIfMissing(false);
            vel::db::DbError openErr;
            sqlite3 *h = engine.open(openErr) ? engine.handle() : nullptr;
            const bool ok = h
                && sqlite3_exec(h,
                                "BEGIN IMMEDIATE; UPDATE B_JAKUPJISI_MASTER_SUB SET end_yn = end_yn "
                                "WHERE SEQ_SUB = 'R0001-01'",
                                nullptr, nullptr, nullptr)
                    == SQLITE_OK;
            locked.set_value(ok);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (h)
                sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
        const bool holding = locked.get_future().get();

        QList<int> waits;
        vel::db::setWaitHook([&waits](int waitedMs) { waits << waitedMs; });
        vel::db::DbError err;
        qint64 rows = -1;
        const bool done = gCon->Execute(
            QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET end_yn = '2' WHERE SEQ_SUB = 'R0001-02'"), &rows, err);
        vel::db::setWaitHook({});
        holder.join();

        QVERIFY(holding);
        QVERIFY2(done, qPrintable(err.description));
        QCOMPARE(rows, qint64(1));
        QVERIFY2(waits.size() > 20, qPrintable(QString::number(waits.size())));
        QVERIFY(*std::max_element(waits.begin(), waits.end()) >= 1000);
        QCOMPARE(waits.last(), -1);
    }

    void clientDroppedInsideATransaction()
    {
        vel::FixedClock clock(road::kNow);
        vel::ScopedClock scoped(clock);
        QVERIFY(setUpPlant());
        QProcess holder;
        holder.setProgram(QCoreApplication::applicationFilePath());
        holder.setArguments(
            {QStringLiteral("--hold"), vel::db::buildConnectionString(vel::db::connectSettings()),
             QStringLiteral("\nUPDATE B_JAKUPJISI_MASTER_SUB SET end_yn = '3' WHERE SEQ_SUB = 'R0001-01'")});
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start();
        QVERIFY(holder.waitForStarted(10000));
        QElapsedTimer w;
        w.start();
        while (!holder.canReadLine() && holder.state() == QProcess::Running && w.elapsed() < 20000)
            holder.waitForReadyRead(50);
        QCOMPARE(holder.readLine().trimmed(), QByteArray("HOLDING"));
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        // The server notices the drop in its own time: wait for its word.
        w.restart();
        while (!m_peer->log().contains("CLOSED, open transaction rolled back") && w.elapsed() < 20000)
            QTest::qWait(20);
        QVERIFY2(m_peer->log().contains("2 CLOSED, open transaction rolled back"), m_peer->log().constData());

        const road::StartOutcome started = road::startStep(road::orderName(1), road::stepName(1, 1), *m_notices);
        QVERIFY2(started.started, qPrintable(started.notice + m_sink->texts().join(QLatin1Char('|'))));
        QCOMPARE(started.number, road::kDay + QStringLiteral("001"));
        QVERIFY2(m_sink->texts().isEmpty(), qPrintable(m_sink->texts().join(QLatin1Char('|'))));
        m_peer->kill();
        int records = -1;
        const QStringList faults = road::plantFaults(m_db, &records);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(records, 1);
    }
};

// --hold CONNECTIONSTRING SQL: a second client that opens a transaction,
// runs SQL in it, prints HOLDING and waits to be killed.
int holdMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    vel::db::OdbcEngine engine(QString::fromLocal8Bit(argv[2]), 10, 10);
    vel::db::DbError err;
    if (!engine.open(err) || !engine.useDatabase(QStringLiteral("MES_VELMORAK"), err) || !engine.beginTransaction(err)
        || !engine.execute(QString::fromLocal8Bit(argv[3]), nullptr, nullptr, err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.description));
        return 3;
    }
    std::printf("HOLDING\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--hold") == 0)
        return holdMain(argc, argv);
    QApplication app(argc, argv);
    tst_OdbcLinkDrop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_odbclinkdrop.moc"
