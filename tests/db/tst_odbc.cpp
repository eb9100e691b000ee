// The ODBC engine against real ODBC drivers under unixODBC, registered in a
// private odbcinst.ini:
//  - FreeTDS under the name "SQL Server", against a closed local port: the
//    exact "cannot open the database" box with the driver's own message;
//  - the SQLite ODBC driver, as a stand-in server that needs no network:
//    typed results, Nulls, row counts, transactions, statement errors, the
//    command time-out on every statement, and the statement helpers on top.

#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/odbcengine.h"
#include "startup/config.h"
#include "startup/enginesetup.h"
#include "startup/inifile.h"

#include "common/apptitle.h"
#include "privateodbc.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTcpServer>
#include <QtTest>

#include <functional>

#include <sql.h>
#include <sqlext.h>

using namespace vel;
using namespace vel::db;

namespace {

// The SQLite driver is registered under this name in the private odbcinst.ini, and
// sqliteConnectionString refers to it inside DRIVER={...}.
const QString kSqliteDriverName = QStringLiteral("Velmorak SQLite");

} // namespace

// initTestCase registers the drivers once for the whole run. init and cleanup give each slot its
// own folder and message sink, and cleanup also drops the global connection, the recordset and the
// engine factory, so no connection outlives its slot.
class TestOdbc : public QObject {
    Q_OBJECT

private:
    // This directory holds the private driver registration and the trace file, and it lives for
    // the whole run.
    QTemporaryDir m_odbcDir;
    // These are the driver library paths, empty when the library is not found; slots that need a
    // missing driver skip.
    QString m_tds;
    QString m_sqlite;
    test::TestFolder *m_folder = nullptr;
    test::RecordingMessageSink *m_sink = nullptr;

    QString sqliteConnectionString() const
    {
        // The database file lies in the slot's own test folder.
        return QStringLiteral("DRIVER={%1};Database=%2;").arg(kSqliteDriverName, m_folder->file("odbc.db"));
    }

    static int closedPort()
    {
        // Listening on port 0 lets the system choose a free port, which is then closed, so nothing
        // is likely to be listening there when the driver connects. If listening fails, port 1 is
        // used instead.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            return 1;
        const int port = server.serverPort();
        server.close();
        return port;
    }

    // Only success is returned. The driver's description goes to the test log, so a failing slot
    // shows the reason.
    static bool run(OdbcEngine &e, const QString &sql, qint64 *rows = nullptr)
    {
        DbError err;
        const bool ok = e.execute(sql, nullptr, rows, err);
        if (!ok)
            qWarning().noquote() << "statement failed:" << err.description;
        return ok;
    }

    // On failure this returns an empty ResultSet and logs the description.
    static ResultSet query(OdbcEngine &e, const QString &sql)
    {
        ResultSet rs;
        DbError err;
        if (!e.execute(sql, &rs, nullptr, err))
            qWarning().noquote() << "query failed:" << err.description;
        return rs;
    }

    // The driver manager's trace of what `work` does.
    QByteArray traced(const std::function<void()> &work)
    {
        // The old trace is removed first, so only the records from `work` are read back.
        const QByteArray path = QFile::encodeName(m_odbcDir.filePath("trace.log"));
        QFile::remove(m_odbcDir.filePath("trace.log"));
        // With a null connection handle, these calls set tracing for the whole driver manager; the
        // file name is set before tracing is turned on.
        SQLSetConnectAttr(SQL_NULL_HDBC, SQL_ATTR_TRACEFILE, const_cast<char *>(path.constData()), SQL_NTS);
        SQLSetConnectAttr(SQL_NULL_HDBC, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON), 0);
        work();
        // Tracing is turned off before the file is read. If no trace was written, the result is
        // empty.
        SQLSetConnectAttr(SQL_NULL_HDBC, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
        QFile f(m_odbcDir.filePath("trace.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before anything loads unixODBC: the drivers come from our own
        // odbcinst.ini, never from the machine's.
        QVERIFY(m_odbcDir.isValid());
        // FreeTDS is registered as "SQL Server" because the connection string names that driver in
        // DRIVER={...}. Only the libraries that were found are registered.
        m_tds = test::findOdbcDriver(QStringLiteral("libtdsodbc.so"));
        m_sqlite = test::findOdbcDriver(QStringLiteral("libsqlite3odbc.so"));
        QList<QPair<QString, QString>> drivers;
        if (!m_tds.isEmpty())
            drivers.append({QStringLiteral("SQL Server"), m_tds});
        if (!m_sqlite.isEmpty())
            drivers.append({kSqliteDriverName, m_sqlite});
        QVERIFY(test::registerPrivateOdbc(m_odbcDir.path(), drivers));
        // QODBC is required because the reference connection in
        // unreachableServerGivesTheDriversMessage opens through Qt's ODBC driver.
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")), "Qt's ODBC driver is not installed");
    }

    void init()
    {
        m_folder = new test::TestFolder;
        m_sink = new test::RecordingMessageSink;
    }

    void cleanup()
    {
        // The recordset is released before the connection it came from.
        gRs.reset();
        gCon.reset();
        setEngineFactory(nullptr);
        delete m_sink;
        delete m_folder;
    }

    void connectionStringIsExact()
    {
        // The exact text is checked, including the blank before "=" in " database =" and the final
        // semicolon. The fields are database, user, password and server, in that order.
        QCOMPARE(
            buildConnectionString(ConnectSettings{QStringLiteral("MES_VELMORAK"), QStringLiteral("sa"),
                                                  QStringLiteral("!529$wardel"), QStringLiteral("velmorak-db,1433")}),
            QStringLiteral("DRIVER={SQL Server};Server=velmorak-db,1433;UID=sa;PWD=!529$wardel; database "
                           "=MES_VELMORAK;"));
    }

    // gfDBConnect with DBENGINE=ODBC against a port nobody listens on.
    void unreachableServerGivesTheDriversMessage()
    {
        if (m_tds.isEmpty())
            QSKIP("FreeTDS (tdsodbc) is not installed");
        const QString conf = startup::configFilePath();
        // The server is written as host,port, and the closed port makes the connection attempt
        // fail.
        const QString imip = QStringLiteral("127.0.0.1,%1").arg(closedPort());
        // The settings go into the config file and are read back by gsReadConfig.
        // installEngineFactoryFromConfig then chooses the ODBC engine from [TERMINAL] DBENGINE.
        QVERIFY(ini::writePrivateProfileString("DB_SETTING", "DBNAME", "MES_VELMORAK", conf));
        QVERIFY(ini::writePrivateProfileString("DB_SETTING", "DBUSER", "sa", conf));
        QVERIFY(ini::writePrivateProfileString("DB_SETTING", "DBPWD", "!529$wardel", conf));
        QVERIFY(ini::writePrivateProfileString("DB_SETTING", "IMIP", imip, conf));
        QVERIFY(ini::writePrivateProfileString("TERMINAL", "DBENGINE", "ODBC", conf));
        gsReadConfig();
        startup::installEngineFactoryFromConfig();
        QCOMPARE(startup::terminalSettings().engine, startup::EngineKind::Odbc);

        // What the connection handed to the engine.
        const EngineFactory configured = engineFactory();
        QString sentString, sentOptions;
        int loginTimeout = 0, commandTimeout = 0;
        setEngineFactory([&](const Connection &con) {
            std::unique_ptr<Engine> e = configured(con);
            // Only an ODBC engine is inspected; any other kind leaves the captured values empty or
            // zero, and the checks below fail.
            if (auto *o = dynamic_cast<OdbcEngine *>(e.get())) {
                sentString = o->connectionString();
                sentOptions = o->connectOptions();
                loginTimeout = o->connectionTimeout();
                commandTimeout = o->commandTimeout();
            }
            return e;
        });

        bool connected = true;
        const QByteArray trace = traced([&] { connected = gfDBConnect(); });
        QVERIFY(!connected);
        QVERIFY(!gCon);
        const QString expectedString = QStringLiteral("DRIVER={SQL Server};Server=") + imip
            + QStringLiteral(";UID=sa;PWD=!529$wardel; database =MES_VELMORAK;");
        QCOMPARE(sentString, expectedString);
        QCOMPARE(loginTimeout, 100);
        QCOMPARE(commandTimeout, 100);
        QCOMPARE(sentOptions, QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=100"));
        // The driver manager got the login time-out, then the string byte for
        // byte (its trace masks the password, keeping its length; Qt's driver
        // passes the string's terminating NUL in the length too).
        const qsizetype timeout = trace.indexOf("Attribute = SQL_ATTR_LOGIN_TIMEOUT");
        const qsizetype connect = trace.indexOf("SQLDriverConnectW");
        QVERIFY2(timeout >= 0 && connect > timeout, trace.constData());
        // 0x64 is 100, the login time-out, and it must be recorded after the attribute and before
        // the connect call.
        QVERIFY(trace.indexOf("Value = 0x64", timeout) < connect);
        QString masked = expectedString;
        // The password is replaced with eleven asterisks, one for each of its characters, to match
        // how the trace masks it.
        masked.replace(QStringLiteral("PWD=!529$wardel;"), QStringLiteral("PWD=***********;"));
        // The match stops at "[length = ", so the length the driver manager reports is not
        // compared.
        const QByteArray sent = "Str In = [" + masked.toUtf8() + "][length = ";
        QVERIFY2(trace.contains(sent), trace.mid(connect, 600).constData());

        // The driver's own words for the same attempt, through Qt's driver.
        QString driverMessage;
        {
            // The inner block releases the QSqlDatabase handle before removeDatabase is called for
            // the same name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("reference"));
            db.setDatabaseName(expectedString);
            QVERIFY(!db.open());
            driverMessage = db.lastError().databaseText();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reference"));
        QVERIFY(!driverMessage.isEmpty());

        QCOMPARE(m_sink->shown().size(), 1);
        const MessageRequest box = m_sink->shown().first();
        // The box text is the fixed first line, a line feed (character 10), then "CAUSE - " and
        // the driver's own message.
        QCOMPARE(box.text,
                 QStringLiteral("데이타베이스를 OPEN 할수 없습니다.") + QChar(10) + QStringLiteral("CAUSE - ")
                     + driverMessage);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.caption, appTitle());
    }

    void linkLostStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("lost");
        // SQLSTATEs of class 08 count as a lost link; syntax, time-out and constraint states do
        // not.
        QTest::newRow("communication link failure") << QStringLiteral("08S01") << true;
        QTest::newRow("unable to connect") << QStringLiteral("08001") << true;
        QTest::newRow("connection not open") << QStringLiteral("08003") << true;
        QTest::newRow("failure during transaction") << QStringLiteral("08007") << true;
        QTest::newRow("syntax error") << QStringLiteral("42000") << false;
        QTest::newRow("query time-out") << QStringLiteral("HYT00") << false;
        QTest::newRow("constraint") << QStringLiteral("23000") << false;
    }
    void linkLostStates()
    {
        QFETCH(QString, state);
        QFETCH(bool, lost);
        QCOMPARE(OdbcEngine::isLinkLostState(state), lost);
    }

    void typedResultsAndNulls()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        OdbcEngine e(sqliteConnectionString(), 100, 100);
        DbError err;
        QVERIFY2(e.open(err), qPrintable(err.description));
        QCOMPARE(e.kind(), QStringLiteral("ODBC"));
        QVERIFY(run(e, "CREATE TABLE T (ID INT, NAME VARCHAR(40), QTY NUMERIC(18,3), FLAG BIT, AT DATETIME)"));
        qint64 rows = 0;
        // The doubled quote in the SQL literal comes back as a single quote in the value.
        QVERIFY(run(e, "INSERT INTO T VALUES (1, '작업지시 O''Neil', 12.5, 1, '2026-12-12 09:30:05')", &rows));
        QCOMPARE(rows, qint64(1));
        QVERIFY(run(e, "INSERT INTO T VALUES (2, NULL, NULL, NULL, NULL)"));

        const ResultSet rs = query(e, "SELECT ID, NAME, QTY, FLAG, AT FROM T ORDER BY ID");
        QCOMPARE(rs.names, (QStringList{"ID", "NAME", "QTY", "FLAG", "AT"}));
        QCOMPARE(rs.rowCount(), 2);
        // The declared column types map to INT→qlonglong, VARCHAR→QString, NUMERIC→double,
        // BIT→bool and DATETIME→QDateTime.
        QCOMPARE(rs.types.at(0), QMetaType::fromType<qlonglong>());
        QCOMPARE(rs.types.at(1), QMetaType::fromType<QString>());
        QCOMPARE(rs.types.at(2), QMetaType::fromType<double>());
        QCOMPARE(rs.types.at(3), QMetaType::fromType<bool>());
        QCOMPARE(rs.types.at(4), QMetaType::fromType<QDateTime>());
        QCOMPARE(rs.at(0, 0), QVariant(qlonglong(1)));
        QCOMPARE(rs.at(0, 1), QVariant(QStringLiteral("작업지시 O'Neil")));
        QCOMPARE(rs.at(0, 2), QVariant(12.5));
        QCOMPARE(rs.at(0, 3), QVariant(true));
        QCOMPARE(rs.at(0, 4), QVariant(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))));
        // Nulls keep their field's type.
        for (int c = 1; c < 5; ++c) {
            // Each Null keeps its column's metatype, so a caller can tell the field's type even
            // from a Null value.
            QVERIFY2(isSqlNull(rs.at(1, c)), qPrintable(rs.names.at(c)));
            QCOMPARE(rs.at(1, c).metaType(), rs.types.at(c));
        }
    }

    void longTextComesWhole()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        OdbcEngine e(sqliteConnectionString(), 100, 100);
        DbError err;
        QVERIFY(e.open(err));
        QVERIFY(run(e, "CREATE TABLE L (TXT TEXT)"));
        QString text;
        // 3000 repetitions of three characters make a 9000-character value. The length is compared
        // first, so a cut-off value shows up as a size mismatch.
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("가나%1").arg(i % 10);
        QVERIFY(run(e, "INSERT INTO L VALUES ('" + text + "')"));
        const ResultSet rs = query(e, "SELECT TXT FROM L");
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.at(0, 0).toString().size(), text.size());
        QCOMPARE(rs.at(0, 0).toString(), text);
    }

    void rowCounts()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        OdbcEngine e(sqliteConnectionString(), 100, 100);
        DbError err;
        QVERIFY(e.open(err));
        QVERIFY(run(e, "CREATE TABLE C (ID INT)"));
        qint64 rows = 0;
        QVERIFY(run(e, "INSERT INTO C VALUES (1), (2), (3)", &rows));
        // An INSERT of three rows reports 3, an UPDATE matching two rows reports 2, and one
        // matching none reports 0.
        QCOMPARE(rows, qint64(3));
        QVERIFY(run(e, "UPDATE C SET ID = ID + 10 WHERE ID >= 2", &rows));
        QCOMPARE(rows, qint64(2));
        QVERIFY(run(e, "UPDATE C SET ID = 0 WHERE ID = 99", &rows));
        QCOMPARE(rows, qint64(0));
        ResultSet rs;
        rows = 0;
        QVERIFY(e.execute("SELECT ID FROM C", &rs, &rows, err));
        // A SELECT reports -1 rows, even though its result holds 3.
        QCOMPARE(rows, qint64(-1));
        QCOMPARE(rs.rowCount(), 3);
    }

    void transactions()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        OdbcEngine e(sqliteConnectionString(), 100, 100);
        DbError err;
        QVERIFY(e.open(err));
        QVERIFY(run(e, "CREATE TABLE X (ID INT)"));

        QVERIFY2(e.beginTransaction(err), qPrintable(err.description));
        QVERIFY(e.inTransaction());
        QVERIFY(run(e, "INSERT INTO X VALUES (1)"));
        QVERIFY(e.rollbackTransaction(err));
        QVERIFY(!e.inTransaction());
        // After the rollback the table has no rows; after the commit it has one.
        QCOMPARE(query(e, "SELECT COUNT(*) FROM X").at(0, 0).toLongLong(), 0);

        QVERIFY(e.beginTransaction(err));
        QVERIFY(run(e, "INSERT INTO X VALUES (2)"));
        QVERIFY(e.commitTransaction(err));
        QVERIFY(!e.inTransaction());
        QCOMPARE(query(e, "SELECT COUNT(*) FROM X").at(0, 0).toLongLong(), 1);

        // Autocommit is back: a later statement outside a transaction stays.
        QVERIFY(run(e, "INSERT INTO X VALUES (3)"));
        e.close();
        OdbcEngine again(sqliteConnectionString(), 100, 100);
        QVERIFY(again.open(err));
        // Rows 2 and 3 are found by a fresh connection, so the autocommitted insert was stored
        // after the explicit transactions ended.
        QCOMPARE(query(again, "SELECT COUNT(*) FROM X").at(0, 0).toLongLong(), 2);
    }

    void statementErrorKeepsTheConnection()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        OdbcEngine e(sqliteConnectionString(), 100, 100);
        DbError err;
        QVERIFY(e.open(err));
        ResultSet rs;
        QVERIFY(!e.execute("SELECT * FROM NO_SUCH_TABLE", &rs, nullptr, err));
        // A failing statement reports kErrCommand with the driver's text, leaves the result set
        // without columns, and keeps the engine open.
        QCOMPARE(err.number, kErrCommand);
        QVERIFY2(err.description.contains("NO_SUCH_TABLE", Qt::CaseInsensitive), qPrintable(err.description));
        QVERIFY(rs.names.isEmpty());
        QVERIFY(e.isOpen());
        // The next statement runs normally.
        QCOMPARE(query(e, "SELECT 7").at(0, 0).toLongLong(), 7);
    }

    // What reached the driver manager, from its own trace: the time-out set
    // on each statement before it runs.
    void commandTimeoutOnEveryStatement()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        // The command time-out here is 37, which is 0x25, different from the login time-out of
        // 100, so the value found in the trace is unambiguous.
        OdbcEngine e(sqliteConnectionString(), 100, 37);
        DbError err;
        QVERIFY(e.open(err));
        const QByteArray trace = traced([&] {
            QVERIFY(run(e, "SELECT 1"));
            QVERIFY(run(e, "CREATE TABLE Q (ID INT)"));
            QVERIFY(run(e, "INSERT INTO Q VALUES (1)"));
        });
        // Each call writes an entry record and an exit record, so three statements give six
        // occurrences.
        QCOMPARE(trace.count("SQLExecDirectW"), 3 * 2); // entry and exit of each
        // Each execution is preceded by the time-out on its statement.
        qsizetype from = 0;
        for (int i = 0; i < 3; ++i) {
            // For each statement, the next SQL_ATTR_QUERY_TIMEOUT must carry 0x25 before the
            // following SQLExecDirectW.
            const qsizetype set = trace.indexOf("SQL_ATTR_QUERY_TIMEOUT", from);
            QVERIFY2(set >= 0, trace.constData());
            const qsizetype value = trace.indexOf("Value = 0x25", set);
            const qsizetype exec = trace.indexOf("SQLExecDirectW", set);
            QVERIFY(value > set && value < exec);
            // The search moves past this statement's exit record, so the next pass starts at the
            // next statement.
            from = trace.indexOf("SQLExecDirectW", exec + 1) + 1; // past the exit record
        }
    }

    void closedEngineRefuses()
    {
        // Before open, execute fails with 3709 and no transaction can begin. Opening with a driver
        // name that does not exist gives kErrProvider with a description, and leaves no Qt
        // connection name behind.
        OdbcEngine e(QStringLiteral("DRIVER={none};"), 100, 100);
        QVERIFY(!e.isOpen());
        DbError err;
        QVERIFY(!e.execute("SELECT 1", nullptr, nullptr, err));
        QCOMPARE(err.number, 3709);
        QVERIFY(!e.beginTransaction(err));
        QVERIFY(!e.open(err)); // no such driver
        QCOMPARE(err.number, kErrProvider);
        QVERIFY(!err.description.isEmpty());
        QVERIFY(e.qtConnectionName().isEmpty());
    }

    // The statement helpers run unchanged on the ODBC engine.
    void helpersOverOdbc()
    {
        if (m_sqlite.isEmpty())
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        const QString cs = sqliteConnectionString();
        // The factory ignores the configured server and always opens the SQLite database, passing
        // on only the connection's two time-outs.
        setEngineFactory([cs](const Connection &con) -> std::unique_ptr<Engine> {
            return std::make_unique<OdbcEngine>(cs, con.ConnectionTimeout, con.CommandTimeout);
        });
        // The settings only need to be filled in for gfDBConnect; this factory does not read them.
        connectSettings() = ConnectSettings{QString(), QStringLiteral("sa"), QString(), QStringLiteral("x")};
        QVERIFY(gfDBConnect());
        QCOMPARE(gCon->engine()->kind(), QStringLiteral("ODBC"));
        QVERIFY(gfExecute("\nCREATE TABLE W (ID INT PRIMARY KEY, NAME VARCHAR(20))", gCon, "frm"));
        QVERIFY(gfExecuteBatch({"\nINSERT INTO W VALUES (1, 'a')", "\nINSERT INTO W VALUES (2, 'b')"}, gCon, "frm"));
        QCOMPARE(gfGetValue("\nSELECT COUNT(*) FROM W", gCon, "frm").toLongLong(), 2);

        // A batch whose second statement fails leaves nothing behind.
        QVERIFY(!gfExecuteBatch({"\nINSERT INTO W VALUES (3, 'c')", "\nINSERT INTO W VALUES (1, 'dup')"}, gCon, "frm"));
        // The duplicate key on ID 1 fails the batch and shows one box. The count staying at 2
        // shows the batch's first insert, ID 3, was undone.
        QCOMPARE(m_sink->shown().size(), 1);
        m_sink->clear();
        QCOMPARE(gfGetValue("\nSELECT COUNT(*) FROM W", gCon, "frm").toLongLong(), 2);

        // Row-count check: an UPDATE that matches nothing rolls back silently.
        QVERIFY(!gfExecuteBatchChk({"\nUPDATE W SET NAME = 'x' WHERE ID = 1", "\nUPDATE W SET NAME = 'y' WHERE ID = 9"},
                                   gCon, "frm", 1));
        // With 1 as the last argument, the second UPDATE's 0 rows fails the check without any box,
        // and the first UPDATE is undone, so the name of ID 1 is still 'a'.
        QVERIFY(m_sink->shown().isEmpty());
        QCOMPARE(gfGetValue("\nSELECT NAME FROM W WHERE ID = 1", gCon, "frm").toString(), QStringLiteral("a"));
        // gfGetRow returns the first row's values in column order.
        const RowValues row = gfGetRow("\nSELECT ID, NAME FROM W WHERE ID = 2", gCon, "frm");
        QCOMPARE(row.size(), 2);
        QCOMPARE(row[1].toString(), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestOdbc)
#include "tst_odbc.moc"
