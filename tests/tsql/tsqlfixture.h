#pragma once
// A real embedded engine on a temporary file with the test schema, and
// short ways to run statements through it.

#include "db/sqliteengine.h"
#include "statementlines.h"

#include <QFile>
#include <QString>
#include <QTest>

#include <memory>

namespace vel::test {

class TsqlFixture {
public:
    explicit TsqlFixture(const QString &file)
    {
        QFile schema(QStringLiteral(TSQL_FIXTURE_SCHEMA));
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("cannot read the test schema %s", TSQL_FIXTURE_SCHEMA);
        db::DbError err;
        if (!db::SqliteEngine::runRawScript(file, QString::fromUtf8(schema.readAll()), err))
            qFatal("schema: %s", qPrintable(err.description));
        engine = std::make_unique<db::SqliteEngine>(file);
        if (!engine->open(err))
            qFatal("open: %s", qPrintable(err.description));
    }

    // Runs a statement; false and the message in `error` on failure.
    bool exec(const QString &sql, QString *error = nullptr, qint64 *rows = nullptr)
    {
        db::DbError err;
        const bool ok = engine->execute(sql, nullptr, rows, err);
        if (error)
            *error = err.description;
        return ok;
    }
    // Runs a statement that must succeed.
    void run(const QString &sql)
    {
        db::DbError err;
        if (!engine->execute(sql, nullptr, nullptr, err))
            QTest::qFail(qPrintable(QStringLiteral("%1\n%2").arg(err.description, sql)), __FILE__, __LINE__);
    }
    bool query(const QString &sql, db::ResultSet &rs, QString *error = nullptr)
    {
        db::DbError err;
        const bool ok = engine->execute(sql, &rs, nullptr, err);
        if (error)
            *error = err.description;
        return ok;
    }
    // First value of a query (an invalid QVariant when there is no row or it failed).
    QVariant value(const QString &sql, QString *error = nullptr)
    {
        db::ResultSet rs;
        if (!query(sql, rs, error) || rs.rowCount() == 0)
            return QVariant();
        return rs.at(0, 0);
    }

    std::unique_ptr<db::SqliteEngine> engine;
};

} // namespace vel::test
