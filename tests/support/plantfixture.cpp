/*
 * Builds one test's embedded database file and connects the global gCon to it. createPlant creates
 * the schema, opens its own SqliteEngine on the file and runs the given statements, optionally
 * inside a single transaction. connectEmbedded installs an engine factory for that file and then
 * calls gfDBConnect. PlantFixture owns a folder, a message sink and the database path, and open()
 * chains create and connect, failing the running test when either step fails.
 */
#include "plantfixture.h"

#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include <QTest>

namespace vel::test {

namespace {

// Stops at the first failing statement, so later ones are not run; the result pairs the error with
// that statement, and is empty when all succeed or the list is empty.
QString run(vel::db::SqliteEngine &engine, const QStringList &statements)
{
    vel::db::DbError err;
    for (const QString &s : statements)
        if (!engine.execute(s, nullptr, nullptr, err))
            return err.description + QStringLiteral(": ") + s;
    return QString();
}

} // namespace

QString createPlant(const QString &path, const QStringList &statements, bool oneTransaction)
{
    vel::db::DbError err;
    if (!vel::db::createSchema(path, err))
        return err.description;
    vel::db::SqliteEngine engine(path);
    if (!engine.open(err))
        return err.description;
    // Without one transaction, the statements before a failing one are not undone here.
    if (!oneTransaction)
        return run(engine, statements);
    if (!engine.beginTransaction(err))
        return err.description;
    // A failure returns before the commit; no rollback is issued in this function.
    const QString failed = run(engine, statements);
    if (!failed.isEmpty())
        return failed;
    if (!engine.commitTransaction(err))
        return err.description;
    return QString();
}

bool connectEmbedded(const QString &path, int busyMs)
{
    // The factory ignores the Connection it is given: every engine it makes opens this path, and
    // the busy time-out is set only when busyMs is zero or more.
    vel::db::setEngineFactory([path, busyMs](const vel::db::Connection &) {
        auto e = std::make_unique<vel::db::SqliteEngine>(path);
        if (busyMs >= 0)
            e->setBusyTimeout(busyMs);
        return e;
    });
    vel::db::connectSettings().DBNAME = QStringLiteral("VELMORAK");
    return gfDBConnect();
}

void disconnectEmbedded()
{
    gRs.reset();
    gCon.reset();
    // With the factory reset to null, a later connection needs connectEmbedded to install a
    // factory again.
    vel::db::setEngineFactory(nullptr);
}

void execSql(const QString &sql)
{
    vel::db::DbError err;
    // QVERIFY2 returns from this function when it fails, so Execute is never reached without a
    // connection.
    QVERIFY2(gCon, qPrintable(QStringLiteral("no connection for: ") + sql));
    QVERIFY2(gCon->Execute(sql, nullptr, err), qPrintable(err.description + QStringLiteral(": ") + sql));
}

void execRaw(const QString &script)
{
    QVERIFY2(gCon, "no connection");
    // executeRaw exists only on SqliteEngine, so any other engine behind gCon fails the test.
    auto *engine = dynamic_cast<vel::db::SqliteEngine *>(gCon->engine());
    QVERIFY2(engine, "the connection is not on the embedded engine");
    vel::db::DbError err;
    QVERIFY2(engine->executeRaw(script, err), qPrintable(err.description + QStringLiteral(": ") + script));
}

// m_db is built from m_folder, which works because m_folder is declared, and so initialised,
// before m_db.
PlantFixture::PlantFixture()
    : m_folder(std::make_unique<TestFolder>())
    , m_sink(std::make_unique<RecordingMessageSink>())
    , m_db(m_folder->file(QStringLiteral("velmorak.db")))
{}

std::unique_ptr<PlantFixture> PlantFixture::open(const QStringList &statements, bool oneTransaction)
{
    auto plant = std::make_unique<PlantFixture>();
    const QString failed = plant->create(statements, oneTransaction);
    if (!failed.isEmpty()) {
        // qFail only marks the test as failed; the null return is what the caller has to check.
        QTest::qFail(qPrintable(QStringLiteral("the plant was not made: ") + failed), __FILE__, __LINE__);
        return nullptr;
    }
    if (!plant->connect()) {
        QTest::qFail(qPrintable(QStringLiteral("no connection to ") + plant->db()), __FILE__, __LINE__);
        return nullptr;
    }
    return plant;
}

// Disconnects from the file before its folder is dropped.
PlantFixture::~PlantFixture()
{
    disconnectEmbedded();
    m_sink.reset();
    m_folder.reset();
}

} // namespace vel::test
