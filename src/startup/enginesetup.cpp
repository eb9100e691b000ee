#include "enginesetup.h"

#include "common/clock.h"
#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/odbcengine.h"
#include "db/sqliteengine.h"
#include "db/tsql/functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace vel::startup {
namespace {

// Why the embedded file takes no writes this session (a damaged file);
// every engine the factory makes, reconnects included, refuses them.
QString &writeRefusal()
{
    static QString why;
    return why;
}

QPointer<QThread> &checkThread()
{
    static QPointer<QThread> thread;
    return thread;
}

// The background check's connection, for stopDatabaseCheck to interrupt.
std::atomic<sqlite3 *> checkHandle{nullptr};

void refuseWrites(const QString &why)
{
    writeRefusal() = why;
    if (gCon)
        if (auto *file = dynamic_cast<db::SqliteEngine *>(gCon->engine()))
            file->setWriteRefusal(why);
}

// SQLite's quick check on a connection of its own (read-only), so it can run
// beside the screens.
QStringList quickCheckFile(const QString &path)
{
    sqlite3 *db = nullptr;
    QStringList problems;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problems.append(QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open"));
        sqlite3_close_v2(db);
        return problems;
    }
    sqlite3_busy_timeout(db, 30000);
    tsql::registerFunctions(db, [] { return QDateTime::currentDateTime(); });
    checkHandle = db;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(20)", -1, &st, nullptr) != SQLITE_OK) {
        problems.append(QString::fromUtf8(sqlite3_errmsg(db)));
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (line != QLatin1String("ok"))
                problems.append(line);
        }
        if (rc != SQLITE_DONE)
            problems.append(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_finalize(st);
    checkHandle = nullptr;
    sqlite3_close_v2(db);
    return problems;
}

void reportDamage(const QString &path, const QStringList &problems)
{
    refuseWrites(damagedWriteText());
    logStartProblem(QDir::toNativeSeparators(path),
                    QStringLiteral("quick check: ") + problems.join(QStringLiteral("; ")));
    gfMsgBox(damagedFileText(path), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("에러"));
}

} // namespace

QString missingFileText(const QString &path)
{
    return QStringLiteral("데이터베이스 파일이 없습니다.") + QStringLiteral("\r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n") + QStringLiteral("시스템을 종료합니다.");
}

QString readOnlyFileText(const QString &path)
{
    return QStringLiteral("데이터베이스 파일이 읽기 전용이라 저장할 수 없습니다.") + QStringLiteral("\r\n")
        + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + QStringLiteral("시스템을 종료합니다.");
}

QString damagedFileText(const QString &path)
{
    return QStringLiteral("데이터베이스 파일이 손상되었습니다.") + QStringLiteral("\r\n")
        + QDir::toNativeSeparators(path) + QStringLiteral("\r\n")
        + QStringLiteral("작업을 시작할 수 없습니다. 전산실에 문의하여 주십시요.");
}

QString damagedWriteText() { return QStringLiteral("데이터베이스 파일이 손상되어 저장할 수 없습니다."); }

StartupDecision checkDatabaseFileBeforeConnect()
{
    const TerminalSettings &t = terminalSettings();
    if (t.engine != EngineKind::Embedded || QFileInfo(t.DBFILE).isFile())
        return StartupDecision::Continue;
    gfMsgBox(missingFileText(t.DBFILE), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("에러"));
    return StartupDecision::End;
}

StartupDecision checkDatabaseFileAfterConnect(QuickCheck when)
{
    auto *file = gCon ? dynamic_cast<db::SqliteEngine *>(gCon->engine()) : nullptr;
    if (!file)
        return StartupDecision::Continue;
    db::DbError err;
    if (!file->canWrite(err)) {
        logStartProblem(QDir::toNativeSeparators(file->path()), QStringLiteral("no writes: ") + err.description);
        gfMsgBox(readOnlyFileText(file->path()), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("에러"));
        return StartupDecision::End;
    }
    const QString path = file->path();
    if (when == QuickCheck::Now) {
        const QStringList problems = quickCheckFile(path);
        if (!problems.isEmpty())
            reportDamage(path, problems);
        return StartupDecision::Continue;
    }
    // On a plant-sized file the check takes seconds: it runs beside the
    // home screen and, on a damaged file, stops the writes when it is done.
    QThread *thread = QThread::create([path] {
        const QStringList problems = quickCheckFile(path);
        if (!problems.isEmpty() && !QThread::currentThread()->isInterruptionRequested())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [path, problems] { reportDamage(path, problems); }, Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    checkThread() = thread;
    thread->start(QThread::LowPriority);
    return StartupDecision::Continue;
}

void stopDatabaseCheck()
{
    QThread *thread = checkThread();
    if (!thread)
        return;
    thread->requestInterruption();
    // The handle lives until the check closes it; an interrupt that comes
    // before it is set leaves a check of a few seconds to finish.
    if (sqlite3 *db = checkHandle.load())
        sqlite3_interrupt(db);
    thread->wait();
}

bool waitForDatabaseCheck(int timeoutMs)
{
    QThread *thread = checkThread();
    if (thread && !thread->wait(timeoutMs))
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

std::unique_ptr<db::Engine> createEngine(const TerminalSettings &settings, const db::Connection &con)
{
    if (settings.engine == EngineKind::Odbc)
        return std::make_unique<db::OdbcEngine>(con.ConnectionString, con.ConnectionTimeout, con.CommandTimeout);
    return std::make_unique<db::SqliteEngine>(settings.DBFILE);
}

void installEngineFactoryFromConfig()
{
    gsReadTerminalSettings();
    const TerminalSettings settings = terminalSettings();
    // A reconnect opens the same file or fails: a file renamed or deleted
    // mid-session must not come back as an empty database that the terminal
    // then writes into.
    writeRefusal().clear();
    db::setEngineFactory([settings](const db::Connection &con) -> std::unique_ptr<db::Engine> {
        std::unique_ptr<db::Engine> engine = createEngine(settings, con);
        if (auto *file = dynamic_cast<db::SqliteEngine *>(engine.get())) {
            // The terminal never makes its database: a missing file is
            // reported at start and a vanished one fails the reconnect.
            file->setCreateIfMissing(false);
            file->setWriteRefusal(writeRefusal());
        }
        return engine;
    });
}

} // namespace vel::startup
