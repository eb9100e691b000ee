// libFuzzer target for the T-SQL compatibility layer: every input is a
// statement text sent to the embedded engine (translator and SQLite) on the
// terminal's schema, inside a transaction that is rolled back afterwards.
// The engine may refuse a text, but must then say why; it must never crash,
// hang or leave a transaction open.

#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include <QCoreApplication>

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
        const char *rows[] = {
            "INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C01', '대성오토텍(주)')",
            "INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', 'HV300')",
            "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code) VALUES "
            "('PA', '프론트 범퍼', '86513-HV000', '완제품', 'K1', 'EA')",
            "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P10', '사출')",
            "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('E01', '김민수')",
            "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, end_yn) "
            "VALUES ('W1', 'M1', 'PA', '2026-12-10', 100, 0, '1')",
            "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, qty, END_YN) "
            "VALUES ('W1-01', 'W1', 1, 'PA', 'P10', 0, '1')",
        };
        for (const char *r : rows)
            if (!en->execute(QString::fromUtf8(r), nullptr, nullptr, err)) {
                std::fprintf(stderr, "%s: %s\n", r, qPrintable(err.description));
                std::abort();
            }
        return en;
    }();
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192)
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
