// A TDS server for tests: clients that speak to SQL Server (FreeTDS under
// unixODBC, as the terminal's ODBC engine uses it) log in and run their
// statements here, and the statements run on an embedded database file
// through the terminal's own SQLite engine and T-SQL layer.
//
//   vel_tdspeer --db FILE [--port N] [--log FILE] [--die-on TEXT]
//
// Listens on 127.0.0.1 (port 0: any free port) and prints "LISTENING <port>"
// once it accepts connections. Every connection has its own engine on the
// file; a connection that drops with a transaction open has it rolled back,
// as SQL Server does. --log appends one line per client message (the
// driver's set-up statements, batches, transaction requests). --die-on kills
// the process (SIGKILL) when a batch or transaction request whose log line
// contains TEXT arrives, before it runs ("TM COMMIT": at a commit): a server
// that dies in the middle of a client's transaction.
//
// Session statements (SET ..., USE ...) and transaction control (BEGIN
// TRANSACTION, COMMIT, ROLLBACK, "IF @@TRANCOUNT > 0 ...", and the 7.2
// transaction-manager requests) are answered here; SET IMPLICIT_TRANSACTIONS
// ON opens a transaction at the next statement, as the server does.

#include "tdswire.h"

#include "db/sqliteengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

const QString kServerName = QStringLiteral("VELTDSPEER");

struct Options {
    QString db;
    quint16 port = 0;
    QString log;
    QString dieOn;
};

QFile *logFile = nullptr;

void logLine(int connection, const QString &what)
{
    if (!logFile)
        return;
    QString line = what;
    line.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    logFile->write(QStringLiteral("%1 %2\n").arg(connection).arg(line).toUtf8());
    logFile->flush();
}

// SQL Server's number and class for an engine error, by its words, so the
// driver maps it to the SQLSTATE a real server's error would give.
struct ServerError {
    qint32 number;
    quint8 severity;
};

ServerError serverError(const QString &text)
{
    const QString t = text.toLower();
    if (t.contains(QLatin1String("unique constraint")) || t.contains(QLatin1String("primary key")))
        return {2627, 14};
    if (t.contains(QLatin1String("no such table")))
        return {208, 16};
    if (t.contains(QLatin1String("no such column")))
        return {207, 16};
    if (t.contains(QLatin1String("syntax")))
        return {102, 15};
    if (t.contains(QLatin1String("locked")) || t.contains(QLatin1String("busy")))
        return {1222, 16};
    return {50000, 16};
}

// One step of a batch the peer answers itself.
struct Clause {
    enum Kind { Set, Use, Begin, Commit, Rollback } kind = Set;
    bool ifInTransaction = false; // behind "IF @@TRANCOUNT > 0"
    QString name;                 // SET's option, USE's database
    QString value;                // SET's value
};

// The clauses of a session or transaction-control batch; false when the
// batch holds anything else (it then goes to the database whole).
bool sessionClauses(const QString &text, QList<Clause> &out)
{
    QString t = text;
    t.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1Char('>'), QStringLiteral(" > "));
    const QStringList words = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    auto is = [&words](qsizetype i, const char *w) {
        return i < words.size() && words.at(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    auto isTran = [&is](qsizetype i) { return is(i, "TRAN") || is(i, "TRANSACTION") || is(i, "WORK"); };
    qsizetype i = 0;
    while (i < words.size()) {
        Clause c;
        if (is(i, "IF") && is(i + 1, "@@TRANCOUNT") && is(i + 2, ">") && is(i + 3, "0")) {
            c.ifInTransaction = true;
            i += 4;
        }
        if (is(i, "SET") && is(i + 1, "TRANSACTION") && is(i + 2, "ISOLATION") && is(i + 3, "LEVEL")) {
            i += 4;
            const bool two = is(i, "READ") || is(i, "REPEATABLE");
            c.name = QStringLiteral("TRANSACTION ISOLATION LEVEL");
            c.value = words.mid(i, two ? 2 : 1).join(QLatin1Char(' '));
            i += two ? 2 : 1;
        } else if (is(i, "SET") && i + 2 < words.size()) {
            c.name = words.at(i + 1).toUpper();
            c.value = words.at(i + 2).toUpper();
            i += 3;
        } else if (is(i, "USE") && i + 1 < words.size()) {
            c.kind = Clause::Use;
            c.name = words.at(i + 1);
            if (c.name.startsWith(QLatin1Char('[')) && c.name.endsWith(QLatin1Char(']')))
                c.name = c.name.mid(1, c.name.size() - 2);
            i += 2;
        } else if (is(i, "BEGIN") && isTran(i + 1)) {
            c.kind = Clause::Begin;
            i += 2;
        } else if (is(i, "COMMIT") || is(i, "ROLLBACK")) {
            c.kind = is(i, "COMMIT") ? Clause::Commit : Clause::Rollback;
            i += isTran(i + 1) ? 2 : 1;
        } else {
            return false;
        }
        out.append(c);
    }
    return true;
}

class Session : public QObject {
public:
    Session(QTcpSocket *socket, const Options &options, int id)
        : m_socket(socket)
        , m_options(options)
        , m_id(id)
        , m_engine(options.db)
    {
        m_socket->setParent(this);
        m_engine.setCreateIfMissing(false);
        m_engine.setBusyTimeout(10000);
        connect(m_socket, &QTcpSocket::readyRead, this, &Session::read);
        connect(m_socket, &QTcpSocket::disconnected, this, &Session::dropped);
    }

private:
    void read()
    {
        m_buffer += m_socket->readAll();
        QList<tds::Message> messages;
        if (!tds::takeMessages(m_buffer, m_partial, m_partialType, messages)) {
            logLine(m_id, QStringLiteral("NOT TDS"));
            m_socket->abort();
            return;
        }
        for (const tds::Message &m : messages)
            handle(m);
    }

    void dropped()
    {
        const bool open = m_engine.isOpen() && m_engine.inTransaction();
        if (open) {
            vel::db::DbError ignored;
            m_engine.rollbackTransaction(ignored);
        }
        m_engine.close();
        logLine(m_id, open ? QStringLiteral("CLOSED, open transaction rolled back") : QStringLiteral("CLOSED"));
        deleteLater();
    }

    // Logs what came, and dies here when it is what --die-on names.
    void note(const QString &what)
    {
        logLine(m_id, what);
        if (!m_options.dieOn.isEmpty() && what.contains(m_options.dieOn)) {
            logLine(m_id, QStringLiteral("DYING"));
            ::kill(::getpid(), SIGKILL);
        }
    }

    void send(const tds::Writer &w) { m_socket->write(tds::framed(tds::kReply, w.bytes(), m_packetSize)); }

    void handle(const tds::Message &m)
    {
        switch (m.type) {
        case tds::kPrelogin:
            logLine(m_id, QStringLiteral("PRELOGIN"));
            m_socket->write(tds::framed(tds::kReply, tds::preloginReply(), m_packetSize));
            return;
        case tds::kLogin7: login(m.payload); return;
        case tds::kSqlBatch: batch(tds::batchText(m.payload, m_login.version)); return;
        case tds::kTransactionManager: transactionRequest(m.payload); return;
        case tds::kAttention: {
            logLine(m_id, QStringLiteral("ATTENTION"));
            tds::Writer w(m_login.version);
            w.done(tds::kDoneAttention, 0);
            send(w);
            return;
        }
        case tds::kRpc: {
            logLine(m_id, QStringLiteral("RPC %1 (refused)").arg(tds::rpcName(m.payload, m_login.version)));
            tds::Writer w(m_login.version);
            w.error(2812, 62, 16, QStringLiteral("Remote procedure calls are not served here."), kServerName);
            w.done(tds::kDoneError, 0, 0xFE);
            send(w);
            return;
        }
        default: logLine(m_id, QStringLiteral("UNKNOWN MESSAGE %1").arg(m.type)); m_socket->abort();
        }
    }

    void login(const QByteArray &payload)
    {
        if (!tds::parseLogin(payload, m_login)) {
            logLine(m_id, QStringLiteral("BAD LOGIN7"));
            m_socket->abort();
            return;
        }
        m_packetSize = qBound(512, m_login.packetSize, 32767);
        m_database = m_login.database.isEmpty() ? QStringLiteral("master") : m_login.database;
        logLine(m_id,
                QStringLiteral("LOGIN7 tds=%1 user=%2 database=%3 app=%4 library=%5 packet=%6")
                    .arg(m_login.version.text(), m_login.userName, m_login.database, m_login.appName, m_login.library)
                    .arg(m_login.packetSize));
        tds::Writer w(m_login.version);
        vel::db::DbError err;
        if (!m_engine.open(err)) {
            w.error(4060, 1, 11, QStringLiteral("Cannot open database requested by the login. ") + err.description,
                    kServerName);
            w.done(tds::kDoneError, 0);
            send(w);
            m_socket->disconnectFromHost();
            return;
        }
        w.envDatabase(m_database, QStringLiteral("master"));
        w.envCollation();
        w.loginAck();
        w.envPacketSize(m_packetSize);
        w.done(tds::kDoneFinal, 0);
        send(w);
    }

    // Transaction control on the engine, with the notices a 7.2 client
    // tracks its transaction by.
    bool begin(tds::Writer &w)
    {
        if (m_engine.inTransaction())
            return true;
        vel::db::DbError err;
        if (!m_engine.beginTransaction(err)) {
            engineError(w, err);
            return false;
        }
        ++m_descriptor;
        if (m_login.version.atLeast72())
            w.envBeginTransaction(m_descriptor);
        return true;
    }

    bool end(tds::Writer &w, bool commit)
    {
        if (!m_engine.inTransaction()) {
            w.error(3902, 1, 16,
                    commit ? QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
                           : QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                    kServerName);
            return false;
        }
        vel::db::DbError err;
        const bool ok = commit ? m_engine.commitTransaction(err) : m_engine.rollbackTransaction(err);
        if (!ok) {
            engineError(w, err);
            return false;
        }
        if (m_login.version.atLeast72())
            w.envEndTransaction(commit, m_descriptor);
        return true;
    }

    void engineError(tds::Writer &w, const vel::db::DbError &err)
    {
        const ServerError e = serverError(err.description);
        w.error(e.number, 1, e.severity, err.description, kServerName);
    }

    void transactionRequest(const QByteArray &payload)
    {
        tds::TmRequest r;
        tds::Writer w(m_login.version);
        if (!tds::parseTmRequest(payload, m_login.version, r)) {
            logLine(m_id, QStringLiteral("BAD TRANSACTION REQUEST"));
            m_socket->abort();
            return;
        }
        bool ok = true;
        switch (r.type) {
        case tds::kTmBegin:
            note(QStringLiteral("TM BEGIN"));
            ok = begin(w);
            break;
        case tds::kTmCommit:
        case tds::kTmRollback:
            note(QStringLiteral("TM %1%2").arg(r.type == tds::kTmCommit ? QStringLiteral("COMMIT")
                                                                        : QStringLiteral("ROLLBACK"),
                                               r.beginAfter ? QStringLiteral(" (begin after)") : QString()));
            // A client may end a transaction it believes open after the
            // server has already ended it: nothing to do then.
            if (m_engine.inTransaction())
                ok = end(w, r.type == tds::kTmCommit);
            if (ok && r.beginAfter)
                ok = begin(w);
            break;
        default:
            logLine(m_id, QStringLiteral("TM %1 (refused)").arg(r.type));
            w.error(8524, 1, 16, QStringLiteral("Transaction request %1 is not served here.").arg(r.type), kServerName);
            ok = false;
        }
        w.done(ok ? tds::kDoneFinal : tds::kDoneError, 0);
        send(w);
    }

    void batch(const QString &text)
    {
        note(QStringLiteral("BATCH ") + text);
        tds::Writer w(m_login.version);
        QList<Clause> clauses;
        if (sessionClauses(text, clauses)) {
            bool ok = true;
            for (const Clause &c : clauses) {
                if (c.ifInTransaction && !m_engine.inTransaction())
                    continue;
                switch (c.kind) {
                case Clause::Set:
                    if (c.name == QLatin1String("IMPLICIT_TRANSACTIONS"))
                        m_implicit = c.value == QLatin1String("ON");
                    break;
                case Clause::Use:
                    w.envDatabase(c.name, m_database);
                    m_database = c.name;
                    break;
                case Clause::Begin: ok = begin(w); break;
                case Clause::Commit: ok = end(w, true); break;
                case Clause::Rollback: ok = end(w, false); break;
                }
                if (!ok)
                    break;
            }
            w.done(ok ? tds::kDoneFinal : tds::kDoneError, 0);
            send(w);
            return;
        }

        // With implicit transactions on, a statement outside a transaction
        // opens one.
        if (m_implicit && !begin(w)) {
            w.done(tds::kDoneError, 0);
            send(w);
            return;
        }
        vel::db::ResultSet rs;
        qint64 rows = -1;
        vel::db::DbError err;
        if (!m_engine.execute(text, &rs, &rows, err)) {
            engineError(w, err);
            w.done(tds::kDoneError, 0);
        } else if (rs.columnCount() > 0) {
            w.result(rs.names, rs.types, rs.cells);
            w.done(tds::kDoneCount, quint64(rs.rowCount()));
        } else {
            w.done(rows >= 0 ? tds::kDoneCount : tds::kDoneFinal, quint64(qMax<qint64>(rows, 0)));
        }
        send(w);
    }

    QTcpSocket *m_socket;
    const Options &m_options;
    int m_id;
    vel::db::SqliteEngine m_engine;
    QByteArray m_buffer, m_partial;
    quint8 m_partialType = 0;
    tds::Login m_login;
    int m_packetSize = 4096;
    QString m_database;
    bool m_implicit = false;
    quint64 m_descriptor = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString &k = args.at(i), &v = args.at(i + 1);
        if (k == QLatin1String("--db"))
            o.db = v;
        else if (k == QLatin1String("--port"))
            o.port = quint16(v.toUInt());
        else if (k == QLatin1String("--log"))
            o.log = v;
        else if (k == QLatin1String("--die-on"))
            o.dieOn = v;
    }
    if (o.db.isEmpty() || !QFile::exists(o.db)) {
        std::fprintf(stderr, "usage: vel_tdspeer --db FILE [--port N] [--log FILE] [--die-on TEXT]\n");
        return 2;
    }
    QFile log(o.log);
    if (!o.log.isEmpty() && log.open(QIODevice::Append))
        logFile = &log;

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, o.port)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 3;
    }
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = server.nextPendingConnection())
            new Session(s, o, ++connections);
    });
    std::printf("LISTENING %u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
