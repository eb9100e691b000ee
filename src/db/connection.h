#pragma once
// The ADO-style connection the program shares as gCon. It owns an engine,
// created when the connection is opened by the engine factory in force.

#include "engine.h"

#include <functional>
#include <memory>

namespace vel::db {

class Connection;
using EngineFactory = std::function<std::unique_ptr<Engine>(const Connection &)>;

// The factory that turns an opening connection into an engine. Start-up
// installs one from the configuration; tests install one for a temp file.
void setEngineFactory(EngineFactory factory);
EngineFactory engineFactory();

class Connection {
public:
    enum { adStateClosed = 0, adStateOpen = 1 };

    int ConnectionTimeout = 15; // seconds
    int CommandTimeout = 30;    // seconds
    int CursorLocation = 2;     // 3: client-side
    QString ConnectionString;

    Connection();
    ~Connection();

    int State() const;
    bool Open(DbError &err);
    bool setDefaultDatabase(const QString &name, DbError &err);
    QString DefaultDatabase() const { return m_defaultDatabase; }

    bool BeginTrans(DbError &err);
    bool CommitTrans(DbError &err);
    bool RollbackTrans(DbError &err);
    bool inTransaction() const;

    // A writing statement; `recordsAffected` may be null.
    bool Execute(const QString &sql, qint64 *recordsAffected, DbError &err);
    // A reading statement: the whole first result set (client-side, static).
    bool Query(const QString &sql, ResultSet &result, DbError &err);
    // The same with no more than `firstRows` rows read now; `rest` reads the
    // others (see Engine::executeFirstRows).
    bool QueryFirstRows(const QString &sql, int firstRows, ResultSet &result, std::unique_ptr<RowStream> &rest,
                        DbError &err);

    Engine *engine() const { return m_engine.get(); }
    // Drops the engine (the link to the server is gone); State() becomes closed.
    void markBroken();

private:
    std::unique_ptr<Engine> m_engine;
    QString m_defaultDatabase;
};

} // namespace vel::db
