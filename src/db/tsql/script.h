#pragma once
// A translated statement text: what the embedded engine runs. Most texts are
// straight SQLite statements; the few T-SQL control-flow forms the terminal
// uses (IF OBJECT_ID(...) IS NULL BEGIN ... END ELSE BEGIN ... END) become
// conditional jumps over them.

#include <QList>
#include <QMetaType>
#include <QString>

namespace vel::tsql {

struct Step {
    enum Kind {
        Sql,                 // run `sql` (one statement)
        JumpIfTableExists,   // go to `target` when table `table` exists
        JumpIfTableMissing,  // go to `target` when table `table` does not exist
        Jump,                // go to `target`
    };
    Kind kind = Sql;
    QString sql;
    QString table;           // for the table tests
    bool tempTable = false;  // look in the temp schema (##name tables)
    int target = 0;          // step index to continue at
    // For statements that return rows: the types of the result columns as
    // the translator worked them out (an invalid QMetaType where unknown).
    QList<QMetaType> columnTypes;
};

struct Script {
    QList<Step> steps;
    // A readable form for the statement trace.
    QString text() const;
};

} // namespace vel::tsql
