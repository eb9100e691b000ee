#pragma once
// The embedded engine: an SQLite file reached through the T-SQL
// compatibility layer, so the screens' statement texts run unchanged.

#include "engine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vel::tsql {
class Translator;
struct Script;
struct Step;
} // namespace vel::tsql

namespace vel::db {

class SqliteEngine : public Engine {
public:
    explicit SqliteEngine(QString path);
    ~SqliteEngine() override;

    QString kind() const override { return QStringLiteral("SQLITE"); }
    bool open(DbError &err) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }

    bool beginTransaction(DbError &err) override;
    bool commitTransaction(DbError &err) override;
    bool rollbackTransaction(DbError &err) override;
    bool inTransaction() const override;

    bool execute(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err) override;
    // A query of one statement that gives more than `firstRows` rows is left
    // open with the rest unread; a batch, or a statement that writes, runs
    // whole. Whatever runs next on this engine (a statement, a transaction,
    // closing it) first reads that rest into the stream.
    bool executeFirstRows(const QString &sql, int firstRows, ResultSet &result, std::unique_ptr<RowStream> &rest,
                          DbError &err) override;
    bool useDatabase(const QString &name, DbError &err) override;

    const QString &path() const { return m_path; }
    // Whether open() may create the file when it is missing (the default).
    // A terminal working on its database turns this off once the file is
    // there: a reconnect must never put an empty database in its place.
    void setCreateIfMissing(bool create) { m_createIfMissing = create; }
    bool createIfMissing() const { return m_createIfMissing; }
    // How long a statement waits for another process's write lock. While it
    // waits, the engine calls db::waitAWhile (dbwait.h) again and again.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeoutMs; }

    // Refuses every write from now on (also after a reopen), with `why` as
    // the error text; an empty text allows writes again.
    void setWriteRefusal(const QString &why);
    const QString &writeRefusal() const { return m_writeRefusal; }

    // Whether the open file takes writes: false (with SQLite's words in
    // `err`) when it is read-only by its mode (judged so for root too), was
    // opened read-only, or the write lock cannot be taken (a read-only
    // folder or journal).
    bool canWrite(DbError &err);
    bool fileIsReadOnly() const;

    // A batch with every one of its result sets (execute() keeps the first).
    bool executeAll(const QString &sql, QList<ResultSet> &results, qint64 *rowsAffected, DbError &err);

    // SQLite's full integrity check of the open file (the TSQL collation
    // registered, so indexes on texts are checked too): `problems` empty
    // when the file is sound. False only when the check could not run.
    bool integrityCheck(QStringList &problems, DbError &err);

    // The raw handle, for benchmarks and tests.
    sqlite3 *handle() const { return m_db; }
    tsql::Translator &translator() { return *m_translator; }

    // Runs an SQLite script as it stands (no translation) on this engine.
    bool executeRaw(const QString &script, DbError &err);
    // Opens (creating if missing) the file at `path` and runs an SQLite
    // script on it, e.g. the schema.
    static bool runRawScript(const QString &path, const QString &script, DbError &err);

private:
    class Stream;
    // Where a query may stop after its first rows (executeFirstRows).
    struct FirstRows {
        int rows = 0;
        std::unique_ptr<RowStream> *rest = nullptr;
    };
    bool run(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err, FirstRows *firstRows);
    bool runScript(const tsql::Script &script, ResultSet *result, qint64 *rowsAffected, DbError &err,
                   FirstRows *firstRows = nullptr);
    bool runStatement(const tsql::Step &step, ResultSet *result, bool &haveResult, qint64 *rowsAffected, DbError &err,
                      FirstRows *firstRows = nullptr);
    // Reads the rest of the open stream into it, so that the connection is
    // free for what comes next.
    void finishStream();
    bool evaluate(const QString &sql, bool &truth, DbError &err);
    // Clears the translations when the file's schema changed since the last statement.
    void checkSchemaVersion();
    bool simple(const char *sql, DbError &err);
    // SQLite's busy handler: waits (through db::waitAWhile) until the busy
    // time-out has passed.
    static int busyWait(void *self, int count);
    // True, with `err` set, for a statement started while a wait is in
    // progress: the waiting connection must not be used from inside it.
    bool refuseNested(DbError &err) const;
    // `st`: the statement that failed, if any (constraint errors name what it did).
    void setError(DbError &err, sqlite3_stmt *st = nullptr) const;
    QString constraintError(int extended, const QString &message, sqlite3_stmt *st) const;
    // True, with the engine closed and `err` set, when the file this engine
    // opened has been renamed or deleted since: SQLite would go on writing
    // into the old file's journal and report success.
    bool fileGone(DbError &err);
    void setGoneError(DbError &err) const;

    // Prepared statements of recent single-statement texts, reused when the
    // same translated text runs again (a screen refreshing its list).
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        quint64 lastUse = 0;
        // The rows it gave last time: the next result is made that large
        // at once instead of growing (and copying) step by step.
        qsizetype lastRows = 0;
    };
    // Keeps a prepared statement for its text; where to note its row count.
    qsizetype *keepStatement(const QString &sql, sqlite3_stmt *stmt);
    void dropStatements();

    QString m_path;
    sqlite3 *m_db = nullptr;
    QHash<QString, CachedStatement> m_statements;
    sqlite3_stmt *m_schemaVersionStmt = nullptr;
    int m_schemaVersion = -1; // as last read; -1: not known
    quint64 m_uses = 0;
    int m_busyTimeoutMs = 30000;
    QElapsedTimer m_waitClock;
    QString m_writeRefusal;
    QList<ResultSet> *m_allResults = nullptr;
    Stream *m_stream = nullptr; // the query left open by executeFirstRows, if any
    bool m_createIfMissing = true;
    std::unique_ptr<tsql::Translator> m_translator;
};

} // namespace vel::db
