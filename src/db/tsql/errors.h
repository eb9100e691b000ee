#pragma once
// SQL Server's errors that the T-SQL layer raises itself, in SQL Server's
// words, and the error number SQL Server gives with each message.

#include <QString>

namespace vel::tsql {

QString nestedTooDeeply();                                         // 191
QString caseNestedTooDeeply();                                     // 125
QString numberOutOfRange(const QString &digits);                   // 1007
QString notGrouped(const QString &column);                         // 8120 (select list)
QString notGroupedHaving(const QString &column);                   // 8121
QString coalesceAllNull();                                         // 4127
QString caseAllNull();                                             // 8133
QString invalidTop();                                              // 1014
QString invalidObjectName(const QString &name);                    // 208
QString valueOverflow(const char *typeName, const QString &value); // 220
QString dateOutOfRange();                                          // 242
QString dateAddOverflow();                                         // 517
QString incorrectSyntaxNear(const QString &near);                  // 102
QString incorrectSyntaxNearKeyword(const QString &keyword);        // 156
QString orderByNotInSelectList();                                  // 104
QString orderByPositionOutOfRange(const QString &position);        // 108

// Constraint violations, in SQL Server's words. `object` is schema.table
// ("dbo.T"), `qualified` database.schema.table, `statement` INSERT, UPDATE
// or DELETE.
QString duplicateKey(const QString &kind, const QString &constraint, const QString &object);       // 2627
QString duplicateKeyRow(const QString &object, const QString &index);                              // 2601
QString nullNotAllowed(const QString &column, const QString &qualified, const QString &statement); // 515
// 547; `column` empty where the constraint is not on one column.
QString constraintConflict(const QString &statement, const QString &kind, const QString &constraint,
                           const QString &database, const QString &object, const QString &column);

// The number SQL Server gives with `message` (one of the messages the layer
// and its SQL functions raise); 0 for a message it does not know.
int sqlServerErrorNumber(const QString &message);

} // namespace vel::tsql
