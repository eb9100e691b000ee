// The TSQL collation and the T-SQL functions as a loadable SQLite extension,
// so SQLite's own tools can read and check a terminal's database (its
// indexes on texts are ordered by TSQL):
//
//   sqlite3 velmorak.db '.load /usr/lib/velmorak/libvelmorak_tsql' 'PRAGMA integrity_check'
//
// SQLite finds the entry point from the file name (libvelmorak_tsql.so:
// sqlite3_velmoraktsql_init). The collation is the terminal's own, linked
// from the T-SQL layer, so both order the same way.

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "db/tsql/functions.h"

#include <QDateTime>

extern "C" __attribute__((visibility("default"))) int sqlite3_velmoraktsql_init(sqlite3 *db, char **errorText,
                                                                                const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    QString error;
    if (!vel::tsql::registerFunctions(
            db, [] { return QDateTime::currentDateTime(); }, &error)) {
        if (errorText)
            *errorText = sqlite3_mprintf("%s", error.toUtf8().constData());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
