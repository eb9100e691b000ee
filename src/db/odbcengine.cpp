#include "odbcengine.h"

#include "dbwait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace vel::db {
namespace {

constexpr qint32 kErrConnectionClosed = 3709;

std::atomic<int> connectionCounter{0};

const SQLWCHAR *wide(const QString &s) { return reinterpret_cast<const SQLWCHAR *>(s.utf16()); }

QString fromWide(const SQLWCHAR *p, qsizetype n)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(p), n);
}

bool succeeded(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// A driver call that may wait for the server: a statement whose rows another
// client holds locked waits there until the lock goes or the command
// time-out passes. On the user-interface thread the call runs on a thread
// of its own meanwhile, and the screen keeps painting through the wait hook
// (no input is taken; past a second it says it waits for the database),
// as the embedded engine does while it waits for a lock. Most calls end
// within the first few milliseconds and never show a wait.
template <class Call>
SQLRETURN callWaiting(Call call)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return call();
    std::future<SQLRETURN> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
        return done.get();
    QElapsedTimer waited;
    waited.start();
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        waitAWhile(int(waited.elapsed()) + 20);
    waitEnded();
    return done.get();
}

// The diagnostic records of a handle: every SQLSTATE, and the distinct
// messages joined by blanks (the way Qt's ODBC driver reports them).
struct Diagnostics {
    QStringList states;
    QString text;
};

Diagnostics diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostics d;
    if (!handle)
        return d;
    QStringList messages;
    for (SQLSMALLINT i = 1; i < 64; ++i) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, nullptr, 0, &length);
        if (!succeeded(r))
            break;
        QVarLengthArray<SQLWCHAR, 512> message(qMax<SQLSMALLINT>(length, 0) + 1);
        r = SQLGetDiagRecW(type, handle, i, state, &native, message.data(), SQLSMALLINT(message.size()), &length);
        if (!succeeded(r))
            break;
        d.states.append(fromWide(state, SQL_SQLSTATE_SIZE));
        const QString m = fromWide(message.data(), std::clamp<qsizetype>(length, 0, message.size() - 1));
        if (!m.isEmpty() && !messages.contains(m))
            messages.append(m);
    }
    d.text = messages.join(QLatin1Char(' '));
    return d;
}

// How a column is fetched, by its SQL type; the same types the embedded
// engine gives, so screens read values alike on both engines.
enum class Fetch { Integer, Real, Bit, Timestamp, Text, Binary };

Fetch fetchKind(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT: return Fetch::Bit;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return Fetch::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return Fetch::Real;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return Fetch::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return Fetch::Binary;
    default: return Fetch::Text; // character types, dates, times, GUIDs and the rest
    }
}

QMetaType metaTypeOf(Fetch f)
{
    switch (f) {
    case Fetch::Integer: return QMetaType::fromType<qlonglong>();
    case Fetch::Real: return QMetaType::fromType<double>();
    case Fetch::Bit: return QMetaType::fromType<bool>();
    case Fetch::Timestamp: return QMetaType::fromType<QDateTime>();
    case Fetch::Binary: return QMetaType::fromType<QByteArray>();
    case Fetch::Text: break;
    }
    return QMetaType::fromType<QString>();
}

// Frees a statement handle on every path.
class Statement {
public:
    explicit Statement(SQLHANDLE h) : m_h(h) {}
    ~Statement()
    {
        if (m_h)
            SQLFreeHandle(SQL_HANDLE_STMT, m_h);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    SQLHANDLE get() const { return m_h; }

private:
    SQLHANDLE m_h;
};

// Reads a long value in pieces: character data as UTF-16, binary as bytes.
bool readPieces(SQLHANDLE st, SQLUSMALLINT column, bool text, QVariant &out, QMetaType type)
{
    constexpr SQLLEN kPiece = 4096;
    QVarLengthArray<char, kPiece + 2> buf(kPiece + 2);
    QByteArray bytes;
    const SQLSMALLINT cType = text ? SQL_C_WCHAR : SQL_C_BINARY;
    const SQLLEN terminator = text ? SQLLEN(sizeof(SQLWCHAR)) : 0;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(st, column, cType, buf.data(), kPiece, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!succeeded(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            out = sqlNull(type);
            return true;
        }
        // A truncated piece fills the buffer less its terminator.
        SQLLEN got = kPiece - terminator;
        if (indicator != SQL_NO_TOTAL && indicator <= kPiece - terminator)
            got = indicator;
        bytes.append(buf.constData(), got);
        if (r == SQL_SUCCESS)
            break;
    }
    if (text)
        out = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                 bytes.size() / qsizetype(sizeof(SQLWCHAR)));
    else
        out = bytes;
    return true;
}

bool readValue(SQLHANDLE st, SQLUSMALLINT column, Fetch kind, QMetaType type, QVariant &out)
{
    SQLLEN indicator = 0;
    SQLRETURN r = SQL_ERROR;
    switch (kind) {
    case Fetch::Integer: {
        SQLBIGINT v = 0;
        r = SQLGetData(st, column, SQL_C_SBIGINT, &v, sizeof v, &indicator);
        out = QVariant(qlonglong(v));
        break;
    }
    case Fetch::Real: {
        SQLDOUBLE v = 0;
        r = SQLGetData(st, column, SQL_C_DOUBLE, &v, sizeof v, &indicator);
        out = QVariant(double(v));
        break;
    }
    case Fetch::Bit: {
        SQLCHAR v = 0;
        r = SQLGetData(st, column, SQL_C_BIT, &v, sizeof v, &indicator);
        out = QVariant(v != 0);
        break;
    }
    case Fetch::Timestamp: {
        SQL_TIMESTAMP_STRUCT ts = {};
        r = SQLGetData(st, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator);
        out = QVariant(QDateTime(QDate(ts.year, ts.month, ts.day),
                                 QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000))));
        break;
    }
    case Fetch::Text: return readPieces(st, column, true, out, type);
    case Fetch::Binary: return readPieces(st, column, false, out, type);
    }
    if (!succeeded(r))
        return false;
    if (indicator == SQL_NULL_DATA)
        out = sqlNull(type);
    return true;
}

bool fetchResult(SQLHANDLE st, SQLSMALLINT columns, ResultSet &result)
{
    QList<Fetch> kinds;
    kinds.reserve(columns);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        QVarLengthArray<SQLWCHAR, 256> name(256);
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN r = SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType, &size,
                                      &digits, &nullable);
        if (r == SQL_SUCCESS_WITH_INFO && nameLength >= name.size()) {
            name.resize(nameLength + 1);
            r = SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType, &size, &digits,
                                &nullable);
        }
        if (!succeeded(r))
            return false;
        const Fetch kind = fetchKind(sqlType);
        kinds.append(kind);
        result.names.append(fromWide(name.data(), std::clamp<qsizetype>(nameLength, 0, name.size() - 1)));
        result.types.append(metaTypeOf(kind));
    }
    for (;;) {
        const SQLRETURN r = SQLFetch(st);
        if (r == SQL_NO_DATA)
            return true;
        if (!succeeded(r))
            return false;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            QVariant v;
            if (!readValue(st, c, kinds.at(c - 1), result.types.at(c - 1), v))
                return false;
            result.cells.append(std::move(v));
        }
    }
}

void setClosedError(DbError &err)
{
    err.number = kErrConnectionClosed;
    err.description = QStringLiteral(
        "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
}

} // namespace

OdbcEngine::OdbcEngine(QString connectionString, int connectionTimeoutSecs, int commandTimeoutSecs)
    : m_connectionString(std::move(connectionString))
    , m_connectionTimeout(connectionTimeoutSecs)
    , m_commandTimeout(commandTimeoutSecs)
{}

OdbcEngine::~OdbcEngine() { close(); }

QString OdbcEngine::connectOptions() const
{
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + QString::number(qMax(0, m_connectionTimeout));
}

bool OdbcEngine::isLinkLostState(const QString &sqlState) { return sqlState.startsWith(QLatin1String("08")); }

// A driver may report a dropped link under a general state (FreeTDS turns a
// failed switch of the commit mode into S1000 "Could not change transaction
// status"); it still knows the connection is dead, at no round trip.
bool OdbcEngine::noteDeadConnection()
{
    if (!m_dbc || m_linkLost)
        return m_linkLost;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (succeeded(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr))
        && dead == SQL_CD_TRUE)
        noteLinkLost(QStringLiteral("08S01"));
    return m_linkLost;
}

void OdbcEngine::noteLinkLost(const QString &sqlState)
{
    if (!isLinkLostState(sqlState))
        return;
    m_linkLost = true;
    m_inTransaction = false;
}

bool OdbcEngine::open(DbError &err)
{
    close();
    m_name = QStringLiteral("velmorak-odbc-%1").arg(++connectionCounter);
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        if (!db.isValid()) {
            err.number = kErrProvider;
            err.description = QStringLiteral("Qt's ODBC driver (QODBC) is not available.");
        } else {
            db.setDatabaseName(m_connectionString);
            db.setConnectOptions(connectOptions());
            if (db.open()) {
                const QVariant handle = db.driver()->handle();
                // Qt 6 hands the connection handle over as a void pointer
                // (older releases named its type "SQLHANDLE").
                if (handle.isValid()
                    && (handle.metaType() == QMetaType::fromType<SQLHANDLE>()
                        || qstrcmp(handle.typeName(), "SQLHANDLE") == 0)) {
                    m_dbc = *static_cast<const SQLHANDLE *>(handle.constData());
                    opened = m_dbc != nullptr;
                }
                if (!opened) {
                    err.number = kErrProvider;
                    err.description = QStringLiteral("The ODBC connection handle is not available.");
                    db.close();
                }
            } else {
                const QSqlError e = db.lastError();
                err.number = kErrProvider;
                err.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            }
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        m_dbc = nullptr;
        return false;
    }
    m_open = true;
    m_linkLost = false;
    m_inTransaction = false;
    return true;
}

void OdbcEngine::close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_dbc = nullptr;
    m_open = false;
    m_inTransaction = false;
}

// A failed QSqlDatabase call: the driver's text, and the link's state from
// the connection's diagnostic records, which Qt's driver leaves in place.
bool OdbcEngine::connectionFailure(const QSqlError &e, DbError &err)
{
    const Diagnostics d = diagnostics(SQL_HANDLE_DBC, m_dbc);
    for (const QString &s : d.states)
        noteLinkLost(s);
    noteDeadConnection();
    err.number = kErrProvider;
    err.description = e.databaseText().isEmpty() ? (d.text.isEmpty() ? e.text() : d.text) : e.databaseText();
    return false;
}

bool OdbcEngine::beginTransaction(DbError &err)
{
    if (!isOpen()) {
        setClosedError(err);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return connectionFailure(db.lastError(), err);
    m_inTransaction = true;
    return true;
}

bool OdbcEngine::commitTransaction(DbError &err)
{
    if (!isOpen()) {
        setClosedError(err);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit())
        return connectionFailure(db.lastError(), err);
    m_inTransaction = false;
    return true;
}

bool OdbcEngine::rollbackTransaction(DbError &err)
{
    if (!isOpen()) {
        setClosedError(err);
        return false;
    }
    m_inTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.rollback())
        return connectionFailure(db.lastError(), err);
    return true;
}

bool OdbcEngine::useDatabase(const QString &name, DbError &err)
{
    if (!isOpen()) {
        setClosedError(err);
        return false;
    }
    if (name.isEmpty())
        return true;
    // Most calls name the database already in use; asking the driver costs
    // no round trip, setting it does.
    SQLWCHAR current[256] = {};
    SQLINTEGER length = 0;
    if (succeeded(SQLGetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, current, sizeof current, &length)) && length >= 0
        && length < SQLINTEGER(sizeof current)
        && fromWide(current, length / qsizetype(sizeof(SQLWCHAR))).compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const SQLRETURN r = SQLSetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, const_cast<SQLWCHAR *>(wide(name)),
                                           SQLINTEGER(name.size() * qsizetype(sizeof(SQLWCHAR))));
    if (succeeded(r))
        return true;
    const Diagnostics d = diagnostics(SQL_HANDLE_DBC, m_dbc);
    for (const QString &s : d.states)
        noteLinkLost(s);
    noteDeadConnection();
    err.number = kErrProvider;
    err.description = d.text.isEmpty() ? QStringLiteral("Cannot change the database to %1.").arg(name) : d.text;
    return false;
}

bool OdbcEngine::execute(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err)
{
    if (result)
        result->clear();
    if (rowsAffected)
        *rowsAffected = -1;
    // A statement asked for while another one waits for the server (a timer
    // that fired while the screen kept painting) must not reach the
    // connection that is busy.
    if (isWaiting()) {
        err.number = kErrCommand;
        err.description = QStringLiteral("The database is busy with another statement.");
        return false;
    }
    if (!isOpen()) {
        setClosedError(err);
        return false;
    }

    SQLHANDLE handle = nullptr;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &handle))) {
        const Diagnostics d = diagnostics(SQL_HANDLE_DBC, m_dbc);
        for (const QString &s : d.states)
            noteLinkLost(s);
        err.number = kErrProvider;
        err.description = d.text.isEmpty() ? QStringLiteral("Cannot allocate an ODBC statement.") : d.text;
        return false;
    }
    Statement st(handle);

    // The command time-out, on every statement (drivers do not all take it
    // as a connection default).
    const SQLRETURN t =
        SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, m_commandTimeout))),
                       SQL_IS_UINTEGER);
    if (!succeeded(t) && !m_warnedTimeout) {
        m_warnedTimeout = true;
        qWarning().noquote() << "ODBC driver refused the command time-out:"
                             << diagnostics(SQL_HANDLE_STMT, handle).text;
    }

    auto fail = [&]() {
        const Diagnostics d = diagnostics(SQL_HANDLE_STMT, handle);
        bool lost = false;
        for (const QString &s : d.states) {
            noteLinkLost(s);
            lost = lost || isLinkLostState(s);
        }
        lost = noteDeadConnection() || lost;
        err.number = lost ? kErrProvider : kErrCommand;
        err.description = d.text.isEmpty() ? QStringLiteral("The statement failed.") : d.text;
        if (result)
            result->clear();
        return false;
    };

    SQLRETURN r = callWaiting(
        [&] { return SQLExecDirectW(handle, const_cast<SQLWCHAR *>(wide(sql)), SQLINTEGER(sql.size())); });
    if (r != SQL_NO_DATA && !succeeded(r))
        return fail();

    // Walk every result: the first one with columns is kept, row counts of
    // the others give rowsAffected (the last statement's), and an error in a
    // later statement of the text fails the whole call.
    bool haveResult = false;
    for (;;) {
        SQLSMALLINT columns = 0;
        if (r != SQL_NO_DATA && !succeeded(SQLNumResultCols(handle, &columns)))
            return fail();
        if (columns > 0) {
            if (result && !haveResult) {
                haveResult = true;
                if (!fetchResult(handle, columns, *result))
                    return fail();
            }
        } else {
            SQLLEN count = -1;
            if (succeeded(SQLRowCount(handle, &count)) && count >= 0 && rowsAffected)
                *rowsAffected = count;
        }
        // The next statement of a batch runs (and may wait) here.
        r = callWaiting([&] { return SQLMoreResults(handle); });
        if (r == SQL_NO_DATA)
            break;
        if (!succeeded(r))
            return fail();
    }
    return true;
}

} // namespace vel::db
