// The start-up sequence through the real start-up window, offscreen: the
// single-instance guard, configuration, version check against a responder
// inside the test, the connection to an embedded database file, the
// server-time query, and the hand-over to the home screen.

#include "tst_startup_httpserver.h"

#include "common/apptitle.h"
#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "startup/singleinstance.h"
#include "startup/splash.h"
#include "startup/startup.h"
#include "ui/forms.h"

#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>

using vel::startup::SingleInstanceGuard;
using vel::startup::StartupDecision;

namespace {
const QString kServerFailure =
    QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\r\n시스템을 종료합니다.");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Forwards to a real engine, records every statement text, and can make the
// statements that contain `failOn` fail the way a server error would.
class RecordingEngine : public vel::db::Engine {
public:
    // Takes ownership of the wrapped engine. The log list is not owned and must outlive this
    // engine; the tests pass TstStartup::m_sent.
    RecordingEngine(std::unique_ptr<vel::db::Engine> inner, QStringList *log, QString failOn)
        : m_inner(std::move(inner))
        , m_log(log)
        , m_failOn(std::move(failOn))
    {}
    // Exposes the wrapped engine so a test can look through the recorder, for example to
    // dynamic_cast it to SqliteEngine and check the file it opened.
    vel::db::Engine *inner() const { return m_inner.get(); }
    // Every call except execute passes straight through, so open state and transaction state are
    // those of the wrapped engine.
    QString kind() const override { return m_inner->kind(); }
    bool open(vel::db::DbError &err) override { return m_inner->open(err); }
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool beginTransaction(vel::db::DbError &err) override { return m_inner->beginTransaction(err); }
    bool commitTransaction(vel::db::DbError &err) override { return m_inner->commitTransaction(err); }
    bool rollbackTransaction(vel::db::DbError &err) override { return m_inner->rollbackTransaction(err); }
    bool inTransaction() const override { return m_inner->inTransaction(); }
    bool useDatabase(const QString &name, vel::db::DbError &err) override { return m_inner->useDatabase(name, err); }
    bool execute(const QString &sql, vel::db::ResultSet *result, qint64 *rows, vel::db::DbError &err) override
    {
        // The statement is logged before the failure check, so a statement made to fail still
        // shows up in m_sent.
        m_log->append(sql);
        // An empty failOn makes nothing fail. Matching is a plain substring test, so a fragment
        // such as "convert(char(8),getdate(),114) as STIME" fails only the statement that contains
        // it.
        if (!m_failOn.isEmpty() && sql.contains(m_failOn)) {
            // kErrCommand with a server-style description. serverTimeQueryFailureContinues expects
            // this exact description as the text of the message box.
            err.number = vel::db::kErrCommand;
            err.description = QStringLiteral("'getdate' is not a recognized built-in function name.");
            return false;
        }
        return m_inner->execute(sql, result, rows, err);
    }

private:
    std::unique_ptr<vel::db::Engine> m_inner;
    // Borrowed pointer; appended to once per execute call.
    QStringList *m_log;
    QString m_failOn;
};

// Holds the single-instance lock of `folder` from another process.
class LockHolder {
public:
    // Returns false if python3 is not on PATH, if the child does not start, or if it prints no
    // line within 10 s. Callers QVERIFY the result, so a missing python3 fails the test instead of
    // skipping it.
    bool start(const QString &folder)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        // The child opens the guard's lock file for appending, takes an exclusive flock and prints
        // "locked". It then sleeps for 300 s, so the lock is held by a separate process until
        // kill() or the test ends.
        m_process.start(python,
                        {QStringLiteral("-c"),
                         QStringLiteral("import fcntl,sys,time\n"
                                        "f=open(sys.argv[1],'a')\n"
                                        "fcntl.flock(f,fcntl.LOCK_EX)\n"
                                        "print('locked',flush=True)\n"
                                        "time.sleep(300)\n"),
                         SingleInstanceGuard::lockPathFor(folder)});
        if (!m_process.waitForStarted(10000))
            return false;
        // Blocks until the "locked" line has arrived, so the test never checks the guard before
        // the child actually holds the lock.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return m_process.readLine().trimmed() == "locked";
    }
    // Waiting for the child to finish makes sure the process is gone, and with it its lock, before
    // the caller goes on.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Kills the child only if it is still running, so a test that already called kill() does not
    // trigger a second kill.
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }

private:
    QProcess m_process;
};
} // namespace

// QtTest runs init() before and cleanup() after every slot below, once per data row for slots that
// have _data rows.
class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondCopyEndsFirst_data();
    void secondCopyEndsFirst();
    void crashedCopyLeavesNoLock();
    void lockIsPerProgramFolder();
    void lockIsNotInherited();

    void versionFailureEndsBeforeConnecting();
    void updaterHandOverEndsAtLoad();
    void startsAndOpensHomeScreen();
    void timerRunsTheConnectionOnce();
    void databaseCannotBeOpened();
    void serverTimeQueryFailureContinues();

    void splashLook();

private:
    // A program folder ready for a start: installed version "3", the
    // responder publishing "3", conf.ini pointing the terminal at both.
    void prepare(vel::test::TestFolder &folder, TinyHttpServer &server, const QByteArray &published = "3",
                 const QByteArray &terminal = QByteArray());
    // Wraps the engine factory that the start-up installed from conf.ini.
    void recordEngine(QString failOn = QString());

    // Every statement text the RecordingEngine saw since init(), in order.
    QStringList m_sent;
    // Counts calls of the wrapping factory, that is, how many engines the connection code created
    // after recordEngine().
    int m_engineOpens = 0;
};

// Clears the global connection, the recordset and the engine factory, so a connection from a
// previous test cannot satisfy this test's checks.
void TstStartup::init()
{
    m_sent.clear();
    m_engineOpens = 0;
    gCon.reset();
    gRs.reset();
    vel::db::setEngineFactory(nullptr);
}

void TstStartup::cleanup()
{
    vel::ui::unloadAll();
    // Forms removed by unloadAll may be pending deleteLater; delivering DeferredDelete now
    // destroys them before the next test's init().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCon.reset();
    gRs.reset();
    vel::db::setEngineFactory(nullptr);
}

// QVERIFY inside this void member returns only from prepare. The calling test keeps running after
// a failure here, so its own checks fail later.
void TstStartup::prepare(vel::test::TestFolder &folder, TinyHttpServer &server, const QByteArray &published,
                         const QByteArray &terminal)
{
    // The server must listen before its port is written into conf.ini's UPDATESERVER.
    QVERIFY(server.listen());
    server.respond(200, published);
    // The installed version is "3" while published defaults to "3", so the default start takes no
    // update.
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "3\r\n");
    writeFile(folder.file(QStringLiteral("conf.ini")),
              "[TERMINAL]\r\nUPDATESERVER=127.0.0.1:" + QByteArray::number(server.port()) + "\r\n" + terminal);
    // The embedded database at DBFILE's default place, with the schema and
    // no rows: the home screen opens on empty lists.
    vel::db::DbError err;
    // Creates the embedded file where DBFILE points by default, so connecting finds an existing
    // file.
    QVERIFY2(vel::db::createSchema(folder.file(QStringLiteral("velmorak.db")), err), qPrintable(err.description));
}

void TstStartup::recordEngine(QString failOn)
{
    // Reads the factory that Form_Load installed from conf.ini. Calling recordEngine before
    // Form_Load leaves nothing to wrap and fails the QVERIFY below.
    const vel::db::EngineFactory installed = vel::db::engineFactory();
    QVERIFY(installed);
    // The installed factory is captured by value, so the new factory calls the old one and does
    // not call itself.
    vel::db::setEngineFactory(
        [this, installed, failOn](const vel::db::Connection &con) -> std::unique_ptr<vel::db::Engine> {
            ++m_engineOpens;
            // Each new engine wraps the one the installed factory builds, logging into m_sent and
            // failing statements that contain failOn.
            return std::make_unique<RecordingEngine>(installed(con), &m_sent, failOn);
        });
}

void TstStartup::secondCopyEndsFirst_data()
{
    // Chooses whether the lock is held by a guard in this process or by the python child.
    QTest::addColumn<bool>("otherProcess");
    QTest::newRow("lock held in this process") << false;
    QTest::newRow("lock held by another process") << true;
}

void TstStartup::secondCopyEndsFirst()
{
    QFETCH(bool, otherProcess);
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    prepare(folder, server);
    const QByteArray confBefore = folder.read(QStringLiteral("conf.ini"));

    // Holds the lock for folder.path(). The default-constructed guard below is expected to resolve
    // to the same lock.
    SingleInstanceGuard first(folder.path());
    LockHolder holder;
    if (otherProcess)
        QVERIFY(holder.start(folder.path()));
    else
        QCOMPARE(first.tryAcquire(), SingleInstanceGuard::Result::Acquired);

    SingleInstanceGuard second;
    FrmSplash splash(second);
    // With the lock already held, Form_Load must stop before any other start-up step runs.
    QCOMPARE(splash.Form_Load(), StartupDecision::End);

    QCOMPARE(sink.shown().size(), 1);
    QCOMPARE(sink.shown().first().text, QStringLiteral("이미 실행중입니다."));
    QCOMPARE(sink.shown().first().caption, QStringLiteral("알림"));
    QCOMPARE(sink.shown().first().icon, vel::MsgIcon::Information);
    QCOMPARE(sink.shown().first().buttons, vel::MsgButtons::Ok);
    // Nothing else happened: conf.ini as it was, no version request, no timer.
    QCOMPARE(folder.read(QStringLiteral("conf.ini")), confBefore);
    QVERIFY(server.requestLines().isEmpty());
    QVERIFY(!splash.Timer1->isActive());
    // The second guard never acquired the lock, so releasing it cannot free the first holder's
    // lock.
    QVERIFY(!second.isHeld());
    // End maps to exit code 1 (EndAfterUpdater maps to 75, see updaterHandOverEndsAtLoad).
    QCOMPARE(vel::startup::exitCodeFor(StartupDecision::End), 1);
}

void TstStartup::crashedCopyLeavesNoLock()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    prepare(folder, server);

    LockHolder holder;
    QVERIFY(holder.start(folder.path()));
    SingleInstanceGuard guard;
    // While the child is alive, the lock counts as held by another process.
    QCOMPARE(guard.tryAcquire(), SingleInstanceGuard::Result::HeldByAnother);
    holder.kill(); // SIGKILL: the holder gets no chance to clean up
    // The lock file is still there, but nobody holds it any more.
    QVERIFY(QFile::exists(guard.lockPath()));

    FrmSplash splash(guard);
    // A lock file left behind by a killed process must not block the next start: the kernel
    // released the lock when the child died.
    QCOMPARE(splash.Form_Load(), StartupDecision::Continue);
    QVERIFY2(sink.shown().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));
    QVERIFY(guard.isHeld());
}

void TstStartup::lockIsPerProgramFolder()
{
    vel::test::TestFolder a;
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // Guards on two unrelated folders do not conflict; both acquire.
    SingleInstanceGuard first(a.path());
    SingleInstanceGuard elsewhere(other.path());
    QCOMPARE(first.tryAcquire(), SingleInstanceGuard::Result::Acquired);
    QCOMPARE(elsewhere.tryAcquire(), SingleInstanceGuard::Result::Acquired);

    // The same folder by another spelling is the same lock.
    const QString link = other.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(a.path(), link));
    // A symlink plus a trailing slash is a different spelling of folder a. Equal lockPath() values
    // show that the guard resolves the folder path before deriving the lock path.
    SingleInstanceGuard viaLink(link + QLatin1Char('/'));
    QCOMPARE(viaLink.lockPath(), first.lockPath());
    QCOMPARE(viaLink.tryAcquire(), SingleInstanceGuard::Result::HeldByAnother);

    // After release, the same lock file can be taken through the other spelling.
    first.release();
    QCOMPARE(viaLink.tryAcquire(), SingleInstanceGuard::Result::Acquired);
}

void TstStartup::lockIsNotInherited()
{
    // The updater is started while the lock is held; it must not carry the
    // lock on, or the terminal it restarts would find itself "already running".
    vel::test::TestFolder folder;
    SingleInstanceGuard guard;
    QCOMPARE(guard.tryAcquire(), SingleInstanceGuard::Result::Acquired);
    // F_GETFD reads the descriptor flags; FD_CLOEXEC set means the descriptor is closed across
    // exec, so a started updater does not keep the lock.
    const int flags = ::fcntl(guard.fileDescriptor(), F_GETFD);
    QVERIFY(flags != -1);
    QVERIFY(flags & FD_CLOEXEC);
}

void TstStartup::versionFailureEndsBeforeConnecting()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    writeFile(folder.file(QStringLiteral("Velmorak_pnversion.txt")), "3");
    // closedPort() names a port with no listener, so the version request fails to connect.
    writeFile(folder.file(QStringLiteral("conf.ini")),
              "[TERMINAL]\r\nUPDATESERVER=127.0.0.1:" + QByteArray::number(TinyHttpServer::closedPort()) + "\r\n");

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QCOMPARE(splash.Form_Load(), StartupDecision::End);
    // The whole message text is compared, so a change to kServerFailure must match the start-up
    // code.
    QCOMPARE(sink.texts(), QStringList{kServerFailure});
    QCOMPARE(sink.shown().first().caption, QStringLiteral("에러"));
    QCOMPARE(sink.shown().first().icon, vel::MsgIcon::Critical);
    // The configuration was refreshed before the check ...
    QVERIFY(folder.read(QStringLiteral("conf.ini")).contains("DBNAME=MES_VELMORAK"));
    // ... and nothing after it ran.
    QVERIFY(!splash.Timer1->isActive());
    QVERIFY(!gCon);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("velmorak.db"))));
    QVERIFY(!vel::ui::isLoaded<frm_S_jakupjisi_list_Velmorak>());
}

void TstStartup::updaterHandOverEndsAtLoad()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    // The server publishes "4" against the installed "3", so the start hands over to the updater.
    prepare(folder, server, "4");
    const QString updater = folder.file(QStringLiteral("velmorak-update"));
    // The updater is a shell script that only creates a marker file beside itself, which proves it
    // was executed.
    writeFile(updater, "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QCOMPARE(splash.Form_Load(), StartupDecision::EndAfterUpdater);
    QCOMPARE(vel::startup::exitCodeFor(StartupDecision::EndAfterUpdater), 75);
    QVERIFY(sink.shown().isEmpty());
    // The updater runs as its own process, so the marker may appear only after Form_Load has
    // returned; QTRY polls for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.file(QStringLiteral("updater-ran"))), 10000);
    QVERIFY(!splash.Timer1->isActive());
    QVERIFY(!gCon);
}

void TstStartup::startsAndOpensHomeScreen()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    prepare(folder, server);

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QCOMPARE(splash.Form_Load(), StartupDecision::Continue);
    // Wrapped after Form_Load installed the real factory and before the timer step connects, so
    // every engine the connection creates is counted and logged.
    recordEngine();
    // Exactly one version request, with this path and HTTP/1.1.
    QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /Velmorak/Velmorak_pnversion.txt HTTP/1.1"});
    QCOMPARE(splash.versionCheckSettings().timeoutMs, 10000);
    // The configuration was refreshed: built-in values written, read back.
    const QByteArray conf = folder.read(QStringLiteral("conf.ini"));
    QVERIFY(conf.contains("DBNAME=MES_VELMORAK"));
    QVERIFY(conf.contains("UPDATESERVER=127.0.0.1:")); // the terminal's own section survives
    QCOMPARE(vel::db::connectSettings().DBNAME, QStringLiteral("MES_VELMORAK"));
    // Waiting for the one-second timer; nothing connected yet.
    QVERIFY(splash.Timer1->isActive());
    QCOMPARE(splash.Timer1->interval(), 1000);
    QVERIFY(splash.Timer1->isSingleShot());
    // Form_Load only arms the timer; no engine exists until the timer step runs.
    QCOMPARE(m_engineOpens, 0);
    QVERIFY(!gCon);
    splash.show();

    QSignalSpy finished(&splash, &FrmSplash::finished);
    // The timer slot is called directly instead of waiting a second; timerRunsTheConnectionOnce
    // covers the real timer.
    QCOMPARE(splash.Timer1_Timer(), StartupDecision::Continue);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<StartupDecision>(), StartupDecision::Continue);

    QCOMPARE(splash.Label1->text(), QStringLiteral("DataBase에 연결중입니다. 잠시 기다려 주십시요."));
    QVERIFY(!splash.Timer1->isActive());
    QVERIFY(!splash.isVisible());
    QVERIFY2(sink.shown().isEmpty(), qPrintable(sink.texts().join(QLatin1Char('|'))));

    // The connection is open and the server-time query went out as built.
    QVERIFY(gCon);
    QCOMPARE(gCon->State(), int(vel::db::Connection::adStateOpen));
    // The engine conf.ini chose: the embedded file at DBFILE's default place.
    auto *embedded = dynamic_cast<vel::db::SqliteEngine *>(static_cast<RecordingEngine *>(gCon->engine())->inner());
    QVERIFY(embedded);
    QCOMPARE(QFileInfo(embedded->path()).canonicalFilePath(),
             QFileInfo(folder.file(QStringLiteral("velmorak.db"))).canonicalFilePath());
    // Compared as exact text, including the leading and inner newlines, so any change to the query
    // text must be made here too.
    QVERIFY(m_sent.contains(
        QStringLiteral("\nselect convert(char(10),getdate(),120) As SDATE,\nconvert(char(8),getdate(),114) as STIME")));
    QVERIFY(gRs);
    // The global recordset exists but is closed again after the server-time query.
    QCOMPARE(gRs->State(), int(vel::db::Recordset::adStateClosed));

    // The home screen replaced the start-up window.
    QVERIFY(vel::ui::isLoaded<frm_S_jakupjisi_list_Velmorak>());
    auto *home = vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>();
    QCOMPARE(splash.homeScreen(), home);
    QVERIFY(home->isVisible());
    QCOMPARE(home->windowTitle(), QStringLiteral("작업지시목록"));
    QCOMPARE(home->lblWC_name->text(), QStringLiteral("작업지시 현황"));
    QVERIFY(home->windowFlags() & Qt::FramelessWindowHint);
}

void TstStartup::timerRunsTheConnectionOnce()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    prepare(folder, server);

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    // The spy is attached before Form_Load, so any finished signal from the start-up is counted.
    QSignalSpy finished(&splash, &FrmSplash::finished);
    QCOMPARE(splash.Form_Load(), StartupDecision::Continue);
    recordEngine();
    splash.show();
    QVERIFY(splash.Timer1->isActive());
    // The real timer fires the step, and nothing is left to fire it again:
    // the timer stands stopped, so later events cannot run a second connect.
    QVERIFY(finished.wait(10000));
    QVERIFY(!splash.Timer1->isActive());
    // Delivers any events still pending; if something could run the step again, finished or
    // m_engineOpens would rise above 1.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_engineOpens, 1);
    QVERIFY(vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>()->isVisible());
}

void TstStartup::databaseCannotBeOpened()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    // A file that is not a database cannot be opened.
    prepare(folder, server, "3", "DBFILE=not-a-database.db\r\n");
    // 8192 bytes of 'x' give SQLite a file that has no database header.
    writeFile(folder.file(QStringLiteral("not-a-database.db")), QByteArray(8192, 'x'));

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QCOMPARE(splash.Form_Load(), StartupDecision::Continue);
    recordEngine();
    splash.show();
    QSignalSpy finished(&splash, &FrmSplash::finished);
    // The open failure ends the start directly from the timer step.
    QCOMPARE(splash.Timer1_Timer(), StartupDecision::End);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<StartupDecision>(), StartupDecision::End);

    // Exactly two boxes, in this order: the open failure with its cause, then the shared
    // server-failure end message.
    QCOMPARE(sink.shown().size(), 2);
    const vel::MessageRequest &open = sink.shown().at(0);
    QVERIFY2(open.text.startsWith(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ")),
             qPrintable(open.text));
    // The text must go beyond the fixed prefix, so the CAUSE part is not empty.
    QVERIFY(open.text.size() > QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ").size());
    QCOMPARE(open.icon, vel::MsgIcon::Exclamation);
    QCOMPARE(open.caption, vel::appTitle());
    const vel::MessageRequest &end = sink.shown().at(1);
    QCOMPARE(end.text, kServerFailure);
    QCOMPARE(end.caption, QStringLiteral("에러"));
    QCOMPARE(end.icon, vel::MsgIcon::Critical);

    QVERIFY(!gCon);
    // No statement reached an engine, because the connection never opened.
    QVERIFY(m_sent.isEmpty());
    QVERIFY(!vel::ui::isLoaded<frm_S_jakupjisi_list_Velmorak>());
    QVERIFY(!splash.isVisible());
}

void TstStartup::serverTimeQueryFailureContinues()
{
    vel::test::TestFolder folder;
    vel::test::RecordingMessageSink sink;
    TinyHttpServer server;
    prepare(folder, server);

    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QCOMPARE(splash.Form_Load(), StartupDecision::Continue);
    // The fragment appears only in the server-time query, so only that statement fails and the
    // connection itself opens normally.
    recordEngine(QStringLiteral("convert(char(8),getdate(),114) as STIME"));
    splash.show();
    QCOMPARE(splash.Timer1_Timer(), StartupDecision::Continue);

    // The error handler's message (its text is the error's description) ...
    QCOMPARE(sink.texts(), QStringList{QStringLiteral("'getdate' is not a recognized built-in function name.")});
    QCOMPARE(sink.shown().first().caption, vel::appTitle());
    // ... and its log record; then the home screen all the same.
    const QString log = vel::db::errorLogPath(vel::now());
    QVERIFY(QFile::exists(log));
    QVERIFY(QFile(log).open(QIODevice::ReadOnly));
    QVERIFY(vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>()->isVisible());
    // Whether the failure left gRs unset or closed, no recordset stays open.
    QVERIFY(!gRs || gRs->State() == vel::db::Recordset::adStateClosed);
}

void TstStartup::splashLook()
{
    vel::test::TestFolder folder;
    SingleInstanceGuard guard;
    FrmSplash splash(guard);
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // A splash-screen window has no task-bar entry.
    QCOMPARE(splash.windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);
    QVERIFY(splash.width() < 1000 && splash.height() < 700);
    QVERIFY(!splash.Image1->pixmap().isNull());
    // The picture covers the whole window.
    QCOMPARE(splash.Image1->geometry(), splash.rect());
    QVERIFY(splash.Label1->isHidden());
    QVERIFY(splash.lbl_msg_1->isHidden());
    QCOMPARE(splash.lbl_msg_1->text(), QStringLiteral("Quor 생산정보화 시스템"));
    QVERIFY(!splash.Timer1->isActive());

    // The picture is drawn, not blank: several distinct colours.
    const QImage img = splash.grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8)
            colours.insert(img.pixel(x, y));
    QVERIFY(colours.size() > 20);

    // Saving a screenshot is optional and happens only when VEL_SCREENSHOT_DIR is set.
    const QString dir = qEnvironmentVariable("VEL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QVERIFY(img.save(QDir(dir).filePath(QStringLiteral("splash.png"))));
    }
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
