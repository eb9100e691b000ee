#include "functions.h"

#include <sqlite3.h>

namespace vel::tsql {
namespace {

struct FunctionContext {
    NowFunction now;
};

int collateTsql(void *, int na, const void *a, int nb, const void *b)
{
    return compareTsql(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

void destroyContext(void *p) { delete static_cast<FunctionContext *>(p); }

} // namespace

int compareTsql(const char *a, int na, const char *b, int nb)
{
    // Trailing blanks do not count (SQL Server pads the shorter operand).
    while (na > 0 && a[na - 1] == ' ')
        --na;
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

bool registerFunctions(sqlite3 *db, NowFunction now, QString *error)
{
    auto fail = [&](int rc) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    };
    int rc = sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, collateTsql, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    auto *ctx = new FunctionContext{std::move(now)};
    rc = sqlite3_create_function_v2(db, "tsql_getdate", 0, SQLITE_UTF8, ctx,
        [](sqlite3_context *c, int, sqlite3_value **) {
            auto *fc = static_cast<FunctionContext *>(sqlite3_user_data(c));
            const QDateTime t = fc->now ? fc->now() : QDateTime::currentDateTime();
            const QByteArray s = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            sqlite3_result_text(c, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, destroyContext);
    if (rc != SQLITE_OK)
        return fail(rc);
    return true;
}

} // namespace vel::tsql
