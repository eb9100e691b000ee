#pragma once
// The plant engine: SQL Server through an ODBC driver registered under the
// name "SQL Server" (unixODBC), opened with Qt's QODBC driver.
//
// The connection string goes to the driver manager byte for byte. The
// connection time-out becomes the login time-out of the connection; the
// command time-out is set on every statement. Statements run on the
// connection's own ODBC handle, as direct executions of the exact text
// (no placeholder rewriting, no server-side preparation), forward-only, and
// their first result set is fetched whole. Transactions go through the
// QSqlDatabase.
//
// Errors carry ADO's numbers: kErrProvider for connection failures,
// kErrCommand for statement errors, with the driver's own text. An SQLSTATE
// of class 08 (communication link failure, connection not open...) means the
// link is gone: isOpen() turns false so the error handler offers a reconnect.

#include "engine.h"

class QSqlError;

namespace vel::db {

class OdbcEngine : public Engine {
public:
    OdbcEngine(QString connectionString, int connectionTimeoutSecs, int commandTimeoutSecs);
    ~OdbcEngine() override;
    OdbcEngine(const OdbcEngine &) = delete;
    OdbcEngine &operator=(const OdbcEngine &) = delete;

    QString kind() const override { return QStringLiteral("ODBC"); }
    bool open(DbError &err) override;
    void close() override;
    bool isOpen() const override { return m_open && !m_linkLost; }

    bool beginTransaction(DbError &err) override;
    bool commitTransaction(DbError &err) override;
    bool rollbackTransaction(DbError &err) override;
    bool inTransaction() const override { return isOpen() && m_inTransaction; }

    bool execute(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err) override;
    bool useDatabase(const QString &name, DbError &err) override;

    const QString &connectionString() const { return m_connectionString; }
    int connectionTimeout() const { return m_connectionTimeout; }
    int commandTimeout() const { return m_commandTimeout; }
    // The QODBC connect options: "SQL_ATTR_LOGIN_TIMEOUT=<connection time-out>".
    QString connectOptions() const;
    // The QSqlDatabase connection name this engine registered (empty when closed).
    const QString &qtConnectionName() const { return m_name; }

    // True for SQLSTATEs that mean the link to the server is gone.
    static bool isLinkLostState(const QString &sqlState);

private:
    void noteLinkLost(const QString &sqlState);
    // Asks the driver whether the connection is dead; true when the link is lost.
    bool noteDeadConnection();
    bool connectionFailure(const QSqlError &e, DbError &err);

    QString m_connectionString;
    int m_connectionTimeout;
    int m_commandTimeout;
    QString m_name;
    void *m_dbc = nullptr; // SQLHDBC owned by the QODBC driver
    bool m_open = false;
    bool m_linkLost = false;
    bool m_inTransaction = false;
    bool m_warnedTimeout = false;
};

} // namespace vel::db
