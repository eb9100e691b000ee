/*
 * Makes a connection usable through an engine that the process-wide factory builds at Open.
 * State() reads open only while an engine exists and reports itself open. Every transaction and
 * statement call checks State() first; when it is closed, the call fills the error with the
 * closed-connection number and text and never reaches the engine. Statements are traced as "sent"
 * before the engine runs them. markBroken closes the engine in place, so later calls take the
 * closed path.
 */
#include "connection.h"
#include "trace.h"

namespace vel::db {
namespace {
EngineFactory &factorySlot()
{
    // Function-local, so the slot exists on first use whether the factory is set or read first.
    static EngineFactory f;
    return f;
}

const QString kClosedText = QStringLiteral(
    "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
constexpr qint32 kErrConnectionClosed = 3709;

bool refuseClosed(DbError &err)
{
    err.number = kErrConnectionClosed;
    err.description = kClosedText;
    return false;
}
} // namespace

// Only connections opened afterwards use the new factory; an engine already built keeps running.
void setEngineFactory(EngineFactory factory) { factorySlot() = std::move(factory); }
EngineFactory engineFactory() { return factorySlot(); }

Connection::Connection() = default;
Connection::~Connection() = default;

int Connection::State() const { return m_engine && m_engine->isOpen() ? adStateOpen : adStateClosed; }

bool Connection::Open(DbError &err)
{
    // A second Open on a live connection is refused and keeps the engine it has.
    if (State() == adStateOpen) {
        err.number = kErrObjectOpen;
        err.description = QStringLiteral("Operation is not allowed when the object is open.");
        return false;
    }
    const EngineFactory &factory = factorySlot();
    if (!factory) {
        err.number = kErrProvider;
        err.description = QStringLiteral("No database engine is configured.");
        return false;
    }
    // The factory gets the connection itself, so the engine it builds can read the settings made
    // beforehand, such as ConnectionString, the time-outs and DefaultDatabase().
    m_engine = factory(*this);
    if (!m_engine) {
        err.number = kErrProvider;
        err.description = QStringLiteral("No database engine is configured.");
        return false;
    }
    if (!m_engine->open(err)) {
        // A failed open drops the engine, so State() stays closed and a later Open starts over
        // with a new one.
        m_engine.reset();
        return false;
    }
    return true;
}

bool Connection::setDefaultDatabase(const QString &name, DbError &err)
{
    m_defaultDatabase = name;
    if (State() != adStateOpen)
        return true; // remembered; applied by the engine when it opens
    return m_engine->useDatabase(name, err);
}

bool Connection::BeginTrans(DbError &err)
{
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("begin", QString());
    return m_engine->beginTransaction(err);
}

bool Connection::CommitTrans(DbError &err)
{
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("commit", QString());
    return m_engine->commitTransaction(err);
}

bool Connection::RollbackTrans(DbError &err)
{
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("rollback", QString());
    return m_engine->rollbackTransaction(err);
}

// State() is checked first, so the engine is not dereferenced when there is none.
bool Connection::inTransaction() const { return State() == adStateOpen && m_engine->inTransaction(); }

bool Connection::Execute(const QString &sql, qint64 *recordsAffected, DbError &err)
{
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("sent", sql);
    // The caller sees -1 when the engine sets no count, and the count is passed back even when the
    // statement fails.
    qint64 rows = -1;
    const bool ok = m_engine->execute(sql, nullptr, &rows, err);
    if (recordsAffected)
        *recordsAffected = rows;
    return ok;
}

bool Connection::Query(const QString &sql, ResultSet &result, DbError &err)
{
    // Cleared before the state check, so a refused call never leaves rows of an earlier query
    // behind.
    result.clear();
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("sent", sql);
    return m_engine->execute(sql, &result, nullptr, err);
}

bool Connection::QueryFirstRows(const QString &sql, int firstRows, ResultSet &result, std::unique_ptr<RowStream> &rest,
                                DbError &err)
{
    result.clear();
    rest.reset();
    if (State() != adStateOpen)
        return refuseClosed(err);
    trace("sent", sql);
    return m_engine->executeFirstRows(sql, firstRows, result, rest, err);
}

void Connection::markBroken()
{
    if (m_engine)
        m_engine->close();
}

} // namespace vel::db
