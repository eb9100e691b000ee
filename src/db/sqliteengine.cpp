#include "sqliteengine.h"

#include "common/clock.h"
#include "db/tsql/errors.h"
#include "db/tsql/functions.h"
#include "db/tsql/translator.h"
#include "dbwait.h"
#include "schemainit.h"
#include "trace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vel::db {
namespace {

QMetaType typeFromDeclared(const char *decl)
{
    if (!decl)
        return QMetaType();
    const QByteArray d = QByteArray(decl).trimmed().toUpper();
    if (d.isEmpty())
        return QMetaType();
    if (d == "BIT" || d.startsWith("BIT "))
        return QMetaType::fromType<bool>();
    if (d.startsWith("NUMERIC") || d.startsWith("DECIMAL") || d.startsWith("FLOAT") || d.startsWith("REAL")
        || d.startsWith("DOUBLE") || d.startsWith("MONEY") || d.startsWith("SMALLMONEY"))
        return QMetaType::fromType<double>();
    if (d.startsWith("DATETIME") || d.startsWith("SMALLDATETIME"))
        return QMetaType::fromType<QDateTime>();
    if (d.contains("INT"))
        return QMetaType::fromType<qlonglong>();
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB") || d.startsWith("DATE") || d.startsWith("TIME"))
        return QMetaType::fromType<QString>();
    if (d.contains("BLOB") || d.contains("BINARY"))
        return QMetaType::fromType<QByteArray>();
    return QMetaType();
}

QDateTime parseDateTime(const QString &s)
{
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyyMMdd"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
    };
    for (const QString &f : formats) {
        QDateTime t = QDateTime::fromString(s, f);
        if (t.isValid())
            return t;
    }
    return {};
}

QVariant cellValue(sqlite3_stmt *st, int col, QMetaType type)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return sqlNull(type.isValid() ? type : QMetaType::fromType<QString>());
    case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_column_int64(st, col);
        if (type == QMetaType::fromType<bool>())
            return QVariant(v != 0);
        if (type == QMetaType::fromType<double>())
            return QVariant(double(v));
        if (type == QMetaType::fromType<QString>())
            return QVariant(QString::number(v));
        return QVariant(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, col);
        if (type == QMetaType::fromType<QString>())
            return QVariant(QString::number(v, 'g', 17));
        return QVariant(v);
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_column_bytes(st, col);
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, col)), n));
    }
    default: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        const int n = sqlite3_column_bytes(st, col);
        QString s = QString::fromUtf8(p, n);
        if (type == QMetaType::fromType<QDateTime>()) {
            QDateTime t = parseDateTime(s);
            if (t.isValid())
                return QVariant(t);
        }
        return QVariant(s);
    }
    }
}

// A text equal to the one above it in its column is the same value: the
// cell shares that string instead of decoding and allocating its own. The
// process, unit, date, status and name columns of a list repeat row after
// row; a list of 20,000 rows made up to a million strings, each decoded,
// allocated and, when the list was replaced, freed one by one.
class RepeatedTexts {
public:
    explicit RepeatedTexts(int columns) : m_above(columns), m_known(columns, false) {}

    // Whether column `col` of the current row is text equal to the text
    // above it (then the caller copies that cell); remembers it otherwise.
    bool sameAsAbove(sqlite3_stmt *st, int col, QMetaType type)
    {
        if (sqlite3_column_type(st, col) != SQLITE_TEXT || type == QMetaType::fromType<QDateTime>()) {
            m_known[col] = false;
            return false;
        }
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        const int n = sqlite3_column_bytes(st, col);
        QByteArray &above = m_above[col];
        if (m_known[col] && above.size() == n && std::memcmp(above.constData(), p, size_t(n)) == 0)
            return true;
        above.resize(n); // keeps its room: no allocation once the longest text was seen
        std::memcpy(above.data(), p, size_t(n));
        m_known[col] = true;
        return false;
    }

private:
    std::vector<QByteArray> m_above; // UTF-8 of the text above, per column
    std::vector<bool> m_known;       // whether the cell above was text
};

// Steps `st` and appends each row's values to `cells` until `limit` rows
// were read (-1: every row). SQLite's code of the last step: SQLITE_ROW when
// it stopped at the limit, SQLITE_DONE at the end, an error otherwise.
int readRows(sqlite3_stmt *st, const QList<QMetaType> &types, QList<QVariant> &cells, qsizetype limit)
{
    const int columns = int(types.size());
    RepeatedTexts repeats(columns);
    for (qsizetype read = 0; limit < 0 || read < limit; ++read) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            return rc;
        for (int c = 0; c < columns; ++c) {
            if (repeats.sameAsAbove(st, c, types.at(c)))
                cells.append(cells.at(cells.size() - columns));
            else
                cells.append(cellValue(st, c, types.at(c)));
        }
    }
    return SQLITE_ROW;
}

// INSERT/UPDATE/DELETE report their row count; DDL and reads do not.
bool isWritingStatement(sqlite3_stmt *st)
{
    if (sqlite3_stmt_readonly(st))
        return false;
    const char *p = sqlite3_sql(st);
    if (!p)
        return false;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
        ++p;
    auto starts = [p](const char *kw) { return sqlite3_strnicmp(p, kw, int(strlen(kw))) == 0; };
    return starts("INSERT") || starts("UPDATE") || starts("DELETE") || starts("REPLACE") || starts("WITH");
}

// Ends the screen's waiting state when a call that may have waited for a
// lock returns, however it returns.
struct WaitScope {
    ~WaitScope()
    {
        if (db::isWaiting())
            db::waitEnded();
    }
};

} // namespace

// A query whose first rows went to the caller. Its statement stays open
// (a prepared statement of the cache, mid-way) until the rest is read: by
// readRest, or by the engine before it runs anything else, which keeps the
// rows here for readRest. Dropped unread, the statement is reset.
class SqliteEngine::Stream : public RowStream {
public:
    Stream(SqliteEngine *engine, sqlite3_stmt *st, QList<QMetaType> types, qsizetype *lastRows, qsizetype firstRows)
        : m_engine(engine)
        , m_st(st)
        , m_types(std::move(types))
        , m_lastRows(lastRows)
        , m_firstRows(firstRows)
    {
        m_engine->m_stream = this;
    }
    ~Stream() override
    {
        if (m_engine) {
            sqlite3_reset(m_st);
            m_engine->m_stream = nullptr;
        }
    }

    bool readRest(ResultSet &into, DbError &err) override
    {
        if (m_engine)
            finish();
        if (into.cells.isEmpty())
            into.cells = std::exchange(m_rows, QList<QVariant>());
        else
            into.cells.append(std::exchange(m_rows, QList<QVariant>()));
        if (!m_failed)
            return true;
        err = m_error;
        return false;
    }

    // Reads every row left and lets the statement go.
    void finish()
    {
        const int rc = readRows(m_st, m_types, m_rows, -1);
        if (rc != SQLITE_DONE) {
            m_engine->setError(m_error, m_st);
            m_failed = true;
        } else if (m_lastRows) {
            *m_lastRows = m_firstRows + m_rows.size() / qMax<qsizetype>(1, m_types.size());
        }
        sqlite3_reset(m_st);
        m_engine->m_stream = nullptr;
        m_engine = nullptr;
    }

private:
    SqliteEngine *m_engine; // null once the rest is read
    sqlite3_stmt *m_st;
    QList<QMetaType> m_types;
    qsizetype *m_lastRows; // the cache's note of the statement's row count
    qsizetype m_firstRows;
    QList<QVariant> m_rows;
    DbError m_error;
    bool m_failed = false;
};

void SqliteEngine::finishStream()
{
    if (m_stream)
        m_stream->finish();
}

SqliteEngine::SqliteEngine(QString path) : m_path(std::move(path)), m_translator(std::make_unique<tsql::Translator>())
{}

SqliteEngine::~SqliteEngine() { close(); }

namespace {

// The rows of a PRAGMA on `db` (each row's columns as text).
QList<QStringList> pragmaRows(sqlite3 *db, const QString &pragma)
{
    QList<QStringList> rows;
    const QByteArray sql = pragma.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            rows << row;
        }
    }
    sqlite3_finalize(st);
    return rows;
}

QString quotedName(const QString &n)
{
    return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// What a translated statement does (INSERT, UPDATE, DELETE) and the table it
// writes ("INSERT INTO temp."T" ...", "UPDATE "T" AS ...", "DELETE FROM "T" ...").
void statementTarget(const char *sql, QString &verb, QString &table)
{
    verb = QStringLiteral("INSERT");
    if (!sql)
        return;
    QString s = QString::fromUtf8(sql).trimmed();
    static const QRegularExpression head(
        QStringLiteral(
            R"(^(INSERT|REPLACE|UPDATE|DELETE)\s+(?:OR\s+\w+\s+)?(?:INTO\s+|FROM\s+)?(?:temp\.)?("(?:[^"]|"")*"|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(s);
    if (!m.hasMatch())
        return;
    verb = m.captured(1).toUpper();
    if (verb == QLatin1String("REPLACE"))
        verb = QStringLiteral("INSERT");
    table = m.captured(2);
    if (table.startsWith(QLatin1Char('"')))
        table = table.mid(1, table.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

} // namespace

// SQLite's words for a broken constraint turned into SQL Server's (2627,
// 2601, 515, 547); an empty text for any other error.
QString SqliteEngine::constraintError(int extended, const QString &message, sqlite3_stmt *st) const
{
    QString verb, target;
    statementTarget(st ? sqlite3_sql(st) : nullptr, verb, target);
    QString database = m_translator->currentDatabase();
    if (database.isEmpty())
        database = QFileInfo(m_path).completeBaseName();
    // "UNIQUE constraint failed: T.a, T.b", "NOT NULL constraint failed: T.a"
    QString table = target;
    QStringList columns;
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    if (colon > 0
        && (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY
            || extended == SQLITE_CONSTRAINT_ROWID || extended == SQLITE_CONSTRAINT_NOTNULL)) {
        for (const QString &part : message.mid(colon + 2).split(QLatin1String(", "))) {
            const qsizetype dot = part.indexOf(QLatin1Char('.'));
            table = part.left(dot);
            columns << part.mid(dot + 1);
        }
    }
    const QString object = QStringLiteral("dbo.") + table;
    switch (extended) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return tsql::duplicateKey(QStringLiteral("PRIMARY KEY"), QStringLiteral("PK_") + table, object);
    case SQLITE_CONSTRAINT_UNIQUE: {
        // the unique index on those columns: made by CREATE INDEX (2601) or by a UNIQUE constraint (2627)
        for (const QStringList &index :
             pragmaRows(m_db, QStringLiteral("PRAGMA index_list(%1)").arg(quotedName(table)))) {
            if (index.size() < 4 || index.at(2) != QLatin1String("1"))
                continue;
            QStringList indexed;
            for (const QStringList &c :
                 pragmaRows(m_db, QStringLiteral("PRAGMA index_info(%1)").arg(quotedName(index.at(1)))))
                indexed << c.value(2);
            if (indexed != columns)
                continue;
            if (index.at(3) == QLatin1String("c"))
                return tsql::duplicateKeyRow(object, index.at(1));
            if (index.at(3) == QLatin1String("pk"))
                return tsql::duplicateKey(QStringLiteral("PRIMARY KEY"), QStringLiteral("PK_") + table, object);
        }
        return tsql::duplicateKey(QStringLiteral("UNIQUE KEY"),
                                  QStringLiteral("UQ_%1_%2").arg(table, columns.join(QLatin1Char('_'))), object);
    }
    case SQLITE_CONSTRAINT_NOTNULL:
        return tsql::nullNotAllowed(columns.value(0), database + QLatin1String(".dbo.") + table, verb);
    case SQLITE_CONSTRAINT_CHECK: {
        // "CHECK constraint failed: name" (or the condition of an unnamed one)
        const QString name = colon > 0 ? message.mid(colon + 2) : QString();
        return tsql::constraintConflict(verb, QStringLiteral("CHECK"), name, database, object, QString());
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        if (verb == QLatin1String("DELETE")) {
            // a row of another table still refers to the deleted one
            for (const QStringList &t :
                 pragmaRows(m_db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"))) {
                for (const QStringList &fk :
                     pragmaRows(m_db, QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quotedName(t.value(0))))) {
                    if (fk.value(2).compare(table, Qt::CaseInsensitive) == 0)
                        return tsql::constraintConflict(verb, QStringLiteral("REFERENCE"),
                                                        QStringLiteral("FK_%1_%2").arg(t.value(0), table), database,
                                                        QStringLiteral("dbo.") + t.value(0), fk.value(3));
                }
            }
            return QString();
        }
        const QList<QStringList> fks =
            pragmaRows(m_db, QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quotedName(table)));
        if (fks.isEmpty())
            return QString();
        const QString parent = fks.first().value(2);
        return tsql::constraintConflict(verb, QStringLiteral("FOREIGN KEY"),
                                        QStringLiteral("FK_%1_%2").arg(table, parent), database,
                                        QStringLiteral("dbo.") + parent, fks.first().value(4));
    }
    default: return QString();
    }
}

void SqliteEngine::setError(DbError &err, sqlite3_stmt *st) const
{
    err.number = kErrCommand;
    err.description = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("The database is not open.");
    if (m_db && (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_CONSTRAINT) {
        const QString words = constraintError(sqlite3_extended_errcode(m_db), err.description, st);
        if (!words.isEmpty())
            err.description = words;
    }
    // A refused write says why the file takes none.
    if (m_db && !m_writeRefusal.isEmpty() && (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_READONLY) {
        err.description = m_writeRefusal;
        return;
    }
    // SQL Server's words for a missing table
    static const QLatin1String noTable("no such table: ");
    if (err.description.startsWith(noTable)) {
        QString name = err.description.mid(noTable.size());
        if (name.startsWith(QLatin1String("temp.")) || name.startsWith(QLatin1String("main.")))
            name = name.mid(5);
        err.description = QStringLiteral("Invalid object name '%1'.").arg(name);
    }
    err.nativeNumber = tsql::sqlServerErrorNumber(err.description);
}

void SqliteEngine::setGoneError(DbError &err) const
{
    err.number = kErrProvider;
    err.description = QStringLiteral("The database file %1 is no longer there.").arg(QDir::toNativeSeparators(m_path));
}

bool SqliteEngine::fileGone(DbError &err)
{
    if (!m_db)
        return false;
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return false;
    // Closing rolls back an open transaction; the old file's journal is
    // left as it is, so whatever was committed comes back with the file.
    close();
    setGoneError(err);
    return true;
}

namespace {

int userVersion(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

bool hasTable(sqlite3 *db, const char *table)
{
    sqlite3_stmt *st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &st, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

// Brings a file of an older schema version up to this one, once:
//   1 -> 2  indexes on texts are kept in the order of the TSQL collation,
//           and a file whose indexes were built under its older order (when
//           accented letters sorted after every plain one) is reindexed;
//   2 -> 3  the index of steps by process and machine;
//   3 -> 4  the steps of a process, and of a machine in it, in step order
//           (version 3's index by process and machine is made anew).
// The version is read again under the write lock, so of several terminals
// opening the file at once only the first does it. A file of a newer
// version (a newer terminal's) is left as it is.
int upgradeSchema(sqlite3 *db, char **msg)
{
    const int seen = userVersion(db);
    if (seen < 1 || seen >= kSchemaVersion)
        return SQLITE_OK;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, msg);
    if (rc != SQLITE_OK)
        return rc;
    const int version = userVersion(db);
    if (version == 1)
        rc = sqlite3_exec(db, "REINDEX TSQL;", nullptr, nullptr, msg);
    // Version 3's index of steps by process and machine gave no step order.
    if (rc == SQLITE_OK && version >= 1 && version < 4 && hasTable(db, "B_JAKUPJISI_MASTER_SUB"))
        rc = sqlite3_exec(db,
                          "DROP INDEX IF EXISTS IX_B_JAKUPJISI_MASTER_SUB_process;"
                          "CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_process ON B_JAKUPJISI_MASTER_SUB "
                          "(process_code, equipment_code, SEQ_SUB, Jakup_Sun, END_YN, end_date);"
                          "CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_SUB_process_seq ON B_JAKUPJISI_MASTER_SUB "
                          "(process_code, SEQ_SUB, Jakup_Sun, END_YN, end_date);",
                          nullptr, nullptr, msg);
    if (rc == SQLITE_OK && version >= 1 && version < kSchemaVersion) {
        const QByteArray set = "PRAGMA user_version = " + QByteArray::number(kSchemaVersion) + ';';
        rc = sqlite3_exec(db, set.constData(), nullptr, nullptr, msg);
    }
    if (rc == SQLITE_OK)
        return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, msg);
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace

bool SqliteEngine::open(DbError &err)
{
    if (m_db)
        return true;
    sqlite3 *db = nullptr;
    const QByteArray file = m_path.toUtf8();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (m_createIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (!m_createIfMissing && !QFileInfo::exists(m_path)) {
            setGoneError(err);
        } else {
            err.number = kErrProvider;
            err.description = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        }
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // A "name" that is not a column must be an error, never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_busy_handler(db, &SqliteEngine::busyWait, this);
    QString fnError;
    if (!tsql::registerFunctions(
            db, [] { return vel::now(); }, &fnError)) {
        err.number = kErrProvider;
        err.description = fnError;
        sqlite3_close_v2(db);
        return false;
    }
    char *msg = nullptr;
    // FULL: every commit reaches the disk before it is reported done, so a
    // power cut cannot take back what the terminal said was saved.
    // Switching to WAL may wait for another connection's lock; the wait ends
    // here, whatever the outcome, or every later statement would be taken
    // for one asked for during a wait and refused.
    WaitScope waitScope;
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &msg);
    if (rc == SQLITE_OK && !m_writeRefusal.isEmpty())
        rc = sqlite3_exec(db, "PRAGMA query_only=1;", nullptr, nullptr, &msg);
    if (rc == SQLITE_OK && m_writeRefusal.isEmpty())
        rc = upgradeSchema(db, &msg);
    if (rc != SQLITE_OK) {
        err.number = kErrProvider;
        err.description = QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    m_translator->setDatabase(m_db);
    return true;
}

void SqliteEngine::close()
{
    if (!m_db)
        return;
    finishStream();
    dropStatements();
    sqlite3_finalize(m_schemaVersionStmt);
    m_schemaVersionStmt = nullptr;
    m_schemaVersion = -1;
    m_translator->setDatabase(nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteEngine::setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

int SqliteEngine::busyWait(void *self, int count)
{
    auto *engine = static_cast<SqliteEngine *>(self);
    if (count == 0)
        engine->m_waitClock.start();
    const qint64 waited = engine->m_waitClock.elapsed();
    if (waited >= engine->m_busyTimeoutMs)
        return 0;
    waitAWhile(int(waited));
    return 1;
}

bool SqliteEngine::refuseNested(DbError &err) const
{
    if (!isWaiting())
        return false;
    err.number = kErrCommand;
    err.description = QStringLiteral("The database is busy with another statement.");
    return true;
}

void SqliteEngine::setWriteRefusal(const QString &why)
{
    m_writeRefusal = why;
    if (m_db)
        sqlite3_exec(m_db, why.isEmpty() ? "PRAGMA query_only=0;" : "PRAGMA query_only=1;", nullptr, nullptr, nullptr);
}

bool SqliteEngine::fileIsReadOnly() const
{
    if (m_db && sqlite3_db_readonly(m_db, "main") == 1)
        return true;
    // Judged by the mode as well, so the rule holds for root too.
    const QFile::Permissions p = QFile::permissions(m_path);
    return QFileInfo::exists(m_path) && !(p & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

bool SqliteEngine::canWrite(DbError &err)
{
    if (fileIsReadOnly()) {
        err.number = kErrProvider;
        err.description = QStringLiteral("attempt to write a readonly database");
        return false;
    }
    // Taking the write lock needs the file, its folder and its journal to
    // take writes.
    if (!simple("BEGIN IMMEDIATE", err))
        return false;
    return simple("ROLLBACK", err);
}

bool SqliteEngine::integrityCheck(QStringList &problems, DbError &err)
{
    WaitScope scope;
    problems.clear();
    finishStream();
    if (!m_db) {
        setError(err);
        return false;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(100)", -1, &st, nullptr) != SQLITE_OK) {
        setError(err);
        problems.append(err.description);
        return true; // a file whose schema cannot be read is damaged too
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (line != QLatin1String("ok"))
            problems.append(line);
    }
    if (rc != SQLITE_DONE) {
        setError(err);
        problems.append(err.description);
    }
    sqlite3_finalize(st);
    return true;
}

bool SqliteEngine::simple(const char *sql, DbError &err)
{
    finishStream();
    if (!m_db) {
        setError(err);
        return false;
    }
    if (refuseNested(err))
        return false;
    WaitScope scope;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(err);
        return false;
    }
    return true;
}

bool SqliteEngine::beginTransaction(DbError &err)
{
    if (fileGone(err))
        return false;
    // IMMEDIATE takes the write lock at once, so terminals sharing the file
    // queue up here instead of failing half-way through a batch.
    return simple("BEGIN IMMEDIATE", err);
}

bool SqliteEngine::commitTransaction(DbError &err)
{
    // A batch must not be reported saved into a file that is gone.
    if (fileGone(err))
        return false;
    return simple("COMMIT", err);
}

bool SqliteEngine::rollbackTransaction(DbError &err)
{
    if (m_db && sqlite3_get_autocommit(m_db))
        return true; // already rolled back (SQLite does so itself after some errors)
    return simple("ROLLBACK", err);
}

bool SqliteEngine::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool SqliteEngine::useDatabase(const QString &name, DbError &)
{
    // The file is the one database there is; its name is the one a
    // three-part name may use. Translations made under another name go (the
    // translator sees to that); the column types stay, they are the file's.
    // Every grid fill names the database again, so the same name must cost
    // nothing.
    m_translator->setCurrentDatabase(name);
    return true;
}

// Translations hold the column types of the schema they were made under.
// Another connection (a terminal bringing the schema up to date, the SQL
// console) may change it at any time, so the file's schema version is read
// before each statement and the translations go when it moved. The temporary
// schema is this connection's own: the scripts that change it clear the
// cache themselves.
void SqliteEngine::checkSchemaVersion()
{
    if (!m_schemaVersionStmt)
        sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_schemaVersionStmt, nullptr);
    int version = -1;
    if (m_schemaVersionStmt) {
        if (sqlite3_step(m_schemaVersionStmt) == SQLITE_ROW)
            version = sqlite3_column_int(m_schemaVersionStmt, 0);
        sqlite3_reset(m_schemaVersionStmt);
    }
    // A version that cannot be read trusts nothing kept.
    if (version < 0 || version != m_schemaVersion)
        m_translator->clearCache();
    m_schemaVersion = version;
}

bool SqliteEngine::executeAll(const QString &sql, QList<ResultSet> &results, qint64 *rowsAffected, DbError &err)
{
    results.clear();
    m_allResults = &results;
    const bool ok = execute(sql, nullptr, rowsAffected, err);
    m_allResults = nullptr;
    return ok;
}

bool SqliteEngine::execute(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err)
{
    return run(sql, result, rowsAffected, err, nullptr);
}

bool SqliteEngine::executeFirstRows(const QString &sql, int firstRows, ResultSet &result,
                                    std::unique_ptr<RowStream> &rest, DbError &err)
{
    rest.reset();
    FirstRows first{qMax(0, firstRows), &rest};
    return run(sql, &result, nullptr, err, &first);
}

bool SqliteEngine::run(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err, FirstRows *firstRows)
{
    finishStream();
    if (result)
        result->clear();
    if (rowsAffected)
        *rowsAffected = -1;
    if (!m_db) {
        setError(err);
        return false;
    }
    if (refuseNested(err))
        return false;
    WaitScope scope;
    if (fileGone(err))
        return false;
    checkSchemaVersion();
    QString error;
    std::shared_ptr<const tsql::Script> script = m_translator->translate(sql, error);
    if (!script) {
        err.number = kErrCommand;
        err.description = error;
        err.nativeNumber = tsql::sqlServerErrorNumber(error);
        return false;
    }
    if (traceEnabled())
        trace("translated", script->text());
    // Only a script of one statement may stop after its first rows.
    const bool oneStatement = script->steps.size() == 1 && script->steps.first().kind == tsql::Step::Sql;
    return runScript(*script, result, rowsAffected, err, oneStatement ? firstRows : nullptr);
}

bool SqliteEngine::runScript(const tsql::Script &script, ResultSet *result, qint64 *rowsAffected, DbError &err,
                             FirstRows *firstRows)
{
    bool haveResult = false;
    qsizetype pc = 0;
    while (pc < script.steps.size()) {
        const tsql::Step &step = script.steps.at(pc);
        if (step.kind == tsql::Step::Jump) {
            pc = step.target;
            continue;
        }
        if (step.kind == tsql::Step::JumpIfFalse) {
            bool truth = false;
            if (!evaluate(step.sql, truth, err))
                return false;
            pc = truth ? pc + 1 : step.target;
            continue;
        }
        if (!runStatement(step, result, haveResult, rowsAffected, err, firstRows))
            return false;
        ++pc;
    }
    if (script.changesSchema) {
        dropStatements();
        m_translator->clearCache();
    }
    return true;
}

bool SqliteEngine::evaluate(const QString &sql, bool &truth, DbError &err)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        setError(err);
        return false;
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        setError(err);
        sqlite3_finalize(st);
        return false;
    }
    truth = rc == SQLITE_ROW && sqlite3_column_int64(st, 0) != 0;
    sqlite3_finalize(st);
    return true;
}

namespace {
constexpr int kStatementCacheSize = 64;

bool onlyBlanks(const char *p, const char *end)
{
    for (; p < end; ++p)
        if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t' && *p != ';')
            return false;
    return true;
}
} // namespace

void SqliteEngine::dropStatements()
{
    for (const CachedStatement &c : std::as_const(m_statements))
        sqlite3_finalize(c.stmt);
    m_statements.clear();
}

qsizetype *SqliteEngine::keepStatement(const QString &sql, sqlite3_stmt *stmt)
{
    if (m_statements.size() >= kStatementCacheSize) {
        auto oldest = m_statements.begin();
        for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        sqlite3_finalize(oldest->stmt);
        m_statements.erase(oldest);
    }
    return &m_statements.insert(sql, CachedStatement{stmt, ++m_uses})->lastRows;
}

bool SqliteEngine::runStatement(const tsql::Step &step, ResultSet *result, bool &haveResult, qint64 *rowsAffected,
                                DbError &err, FirstRows *firstRows)
{
    const QByteArray text = step.sql.toUtf8();
    const char *tail = text.constData();
    const char *end = tail + text.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        bool cached = false;
        qsizetype *lastRows = nullptr;
        if (first) {
            auto it = m_statements.find(step.sql);
            if (it != m_statements.end()) {
                st = it->stmt;
                it->lastUse = ++m_uses;
                lastRows = &it->lastRows;
                cached = true;
                tail = end;
            }
        }
        if (!st) {
            const char *start = tail;
            if (sqlite3_prepare_v2(m_db, start, int(end - start), &st, &tail) != SQLITE_OK) {
                setError(err);
                return false;
            }
            if (!st)
                continue; // only blanks or comments left
            // a text that is one statement is kept for the next time
            if (first && onlyBlanks(tail, end)) {
                lastRows = keepStatement(step.sql, st);
                cached = true;
            }
        }
        first = false;
        const int columns = sqlite3_column_count(st);
        if (m_allResults && columns > 0) {
            // Every result set of the batch, each in its own ResultSet.
            m_allResults->append(ResultSet());
            result = &m_allResults->last();
            haveResult = false;
        }
        const bool collect = result && !haveResult && columns > 0;
        const bool writing = isWritingStatement(st);
        QList<QMetaType> declared;
        if (collect) {
            haveResult = true;
            result->names.reserve(columns);
            declared.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                result->names.append(QString::fromUtf8(sqlite3_column_name(st, c)));
                // The translator's type first (it knows ISNULL, CASE and
                // CAST results); else the declared type of a plain column.
                QMetaType t = c < step.columnTypes.size() ? step.columnTypes.at(c) : QMetaType();
                if (!t.isValid())
                    t = typeFromDeclared(sqlite3_column_decltype(st, c));
                declared.append(t);
            }
            if (lastRows && *lastRows > 0)
                result->cells.reserve(result->cells.size() + *lastRows * columns);
        }
        // A query of the one statement of its text, of known column types,
        // may stop after the first rows asked for and stay open for the rest.
        const bool mayStop = collect && firstRows && cached && sqlite3_stmt_readonly(st)
            && std::all_of(declared.cbegin(), declared.cend(), [](QMetaType t) { return t.isValid(); });
        int rc;
        if (collect) {
            rc = readRows(st, declared, result->cells, mayStop ? firstRows->rows : -1);
            if (rc == SQLITE_ROW) {
                result->types = declared;
                *firstRows->rest = std::make_unique<Stream>(this, st, declared, lastRows, result->rowCount());
                return true;
            }
        } else {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
        }
        if (rc != SQLITE_DONE) {
            setError(err, st);
            if (cached)
                sqlite3_reset(st);
            else
                sqlite3_finalize(st);
            return false;
        }
        if (writing && rowsAffected)
            *rowsAffected = sqlite3_changes64(m_db);
        if (cached)
            sqlite3_reset(st); // releases its locks; kept for the next run
        else
            sqlite3_finalize(st);
        if (collect) {
            // Columns of no known type take the type of their first value;
            // their Nulls carry it.
            const int rows = result->rowCount();
            if (lastRows)
                *lastRows = rows;
            // Fewer rows than last time: the room made for them is given back.
            if (result->cells.capacity() > 2 * result->cells.size() + 1024)
                result->cells.squeeze();
            for (int c = 0; c < columns; ++c) {
                QMetaType t = declared.at(c);
                for (int r = 0; !t.isValid() && r < rows; ++r) {
                    const QVariant &v = result->at(r, c);
                    if (!v.isNull())
                        t = v.metaType();
                }
                if (!t.isValid())
                    t = QMetaType::fromType<QString>();
                result->types.append(t);
                if (!declared.at(c).isValid()) {
                    for (int r = 0; r < rows; ++r) {
                        QVariant &v = result->cells[qsizetype(r) * columns + c];
                        if (v.isNull())
                            v = sqlNull(t);
                    }
                }
            }
        }
    }
    return true;
}

bool SqliteEngine::executeRaw(const QString &script, DbError &err)
{
    finishStream();
    if (!m_db) {
        setError(err);
        return false;
    }
    if (refuseNested(err))
        return false;
    WaitScope scope;
    if (fileGone(err))
        return false;
    const QByteArray text = script.toUtf8();
    char *msg = nullptr;
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        err.number = kErrCommand;
        err.description = QString::fromUtf8(msg ? msg : sqlite3_errmsg(m_db));
        sqlite3_free(msg);
        return false;
    }
    dropStatements();
    m_translator->clearCache();
    return true;
}

bool SqliteEngine::runRawScript(const QString &path, const QString &script, DbError &err)
{
    SqliteEngine engine(path);
    if (!engine.open(err))
        return false;
    return engine.executeRaw(script, err);
}

} // namespace vel::db
