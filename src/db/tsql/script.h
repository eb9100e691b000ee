#pragma once
// A translated statement text: what the embedded engine runs. Most texts are
// straight SQLite statements; T-SQL control flow (IF ... BEGIN ... END ELSE
// BEGIN ... END) becomes conditional jumps over them.

#include <QList>
#include <QMetaType>
#include <QString>

namespace vel::tsql {

struct Step {
    enum Kind {
        Sql,         // run `sql` (one statement)
        JumpIfFalse, // run `sql` (a one-value query); go to `target` unless it gives a true value
        Jump,        // go to `target`
    };
    Kind kind = Sql;
    QString sql;
    int target = 0;
    // For statements that return rows: the types of the result columns as
    // the translator worked them out (an invalid QMetaType where unknown).
    QList<QMetaType> columnTypes;
};

struct Script {
    QList<Step> steps;
    bool changesSchema = false; // CREATE/DROP: cached column types are stale afterwards
    // A readable form for the statement trace.
    QString text() const;
};

} // namespace vel::tsql
