// libFuzzer target for the T-SQL compatibility layer: every input is a
// statement text sent to the embedded engine (translator and SQLite) on the
// terminal's schema, inside a transaction that is rolled back afterwards.
// The engine may refuse a text, but must then say why; it must never crash,
// hang or leave a transaction open.

#include "plantrows.h"

#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

vel::db::SqliteEngine *engine()
{
    static vel::db::SqliteEngine *e = [] {
        auto *en = new vel::db::SqliteEngine(QStringLiteral(":memory:"));
        vel::db::DbError err;
        if (!en->open(err) || !vel::db::createSchema(*en, err)) {
            std::fprintf(stderr, "no schema: %s\n", qPrintable(err.description));
            std::abort();
        }
        using namespace vel::test::plant;
        QStringList rows = masterRows({"PA"}, {"P10"}, {"E01"});
        rows << row(
            Order{.seq = "W1", .manageNo = "M1", .jisiDate = "2026-12-10", .orderQty = 100, .qty = 0, .endYn = "1"})
             << row(Step{.seqSub = "W1-01", .seq = "W1", .jakupSun = 1, .process = "P10", .qty = 0, .endYn = "1"});
        for (const QString &r : rows)
            if (!en->execute(r, nullptr, nullptr, err)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(r), qPrintable(err.description));
                std::abort();
            }
        return en;
    }();
    return e;
}

} // namespace

// Texts up to this size: deep nesting and long chains need room.
constexpr size_t kMaxInput = 256 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    vel::db::SqliteEngine *e = engine();
    vel::db::DbError err;
    if (!e->beginTransaction(err)) {
        std::fprintf(stderr, "cannot begin: %s\n", qPrintable(err.description));
        std::abort();
    }
    vel::db::ResultSet rs;
    qint64 rows = 0;
    err = vel::db::DbError();
    if (!e->execute(sql, &rs, &rows, err) && err.description.trimmed().isEmpty()) {
        std::fprintf(stderr, "refused without a reason\n");
        std::abort();
    }
    // A text that ended the transaction itself is left as it is: the next
    // input then runs on what it made.
    if (e->inTransaction()) {
        vel::db::DbError rb;
        if (!e->rollbackTransaction(rb)) {
            std::fprintf(stderr, "cannot roll back: %s\n", qPrintable(rb.description));
            std::abort();
        }
    }
    return 0;
}
