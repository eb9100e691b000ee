#pragma once
// The statements of the worker pickers, without widgets.

#include <QString>

namespace vel::dialogs {

// Employees whose name and number contain the texts typed (either may be
// empty), by name. The typed texts match literally: %, _ and [ included.
QString sqlEmployeeSearch(const QString &name, const QString &number);
// The employees of the production department ('04'), by name.
QString sqlProductionEmployees();
// Sets a worker column (`column`: employee_no or employee_No2, the picker's
// own, never typed) of production record `record`.
QString sqlRecordWorker(const QString &column, const QString &employeeNo, const QString &record);

// A text that a LIKE pattern matches literally: %, _ and [ each bracketed.
QString likeLiteral(const QString &text);

} // namespace vel::dialogs
