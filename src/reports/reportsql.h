#pragma once
// The statements of the three report screens (results, defects, downtime),
// built by the statement kit (db/sqltext.h): one line at a time, a line feed
// before every line, every value through gfSqlStr.
//
// Days are always "yyyy-mm-dd", the form the date columns hold, whatever
// the system's short date form is. The terminal's address binds a list to
// the machines registered under it; callers never list without an address
// (an empty one would match every machine stored without one).
//
// A record's machine is the one it names, else its step's, else its work
// order's: steps of one work order run on several machines, and a job
// started on the customer edition's home screen leaves the record's machine
// empty. Downtime of the run screen is keyed by the step number and carries
// no machine; it reaches its process, machine and work order through the
// step when no record bears that number.

#include <QDate>
#include <QString>

namespace vel::reports {

// The day as the lists compare it: "yyyy-mm-dd".
QString reportDay(const QDate &day);

// ---- process buttons -----------------------------------------------------------

// The processes of the work orders on the machines at `address` that run on
// another day or were instructed on `day`: PROCESS_CODE, PROCESS_NAME, by
// name. The defect list spells its address line in capitals.
QString sqlProcessButtons(const QString &address, const QString &day, bool defectList);

// ---- lists --------------------------------------------------------------------------

// The line a process button adds to a list.
QString resultsFilter(const QString &processCode);
QString defectsFilter(const QString &processCode);
QString downtimeFilter(const QString &processCode);

// The production records instructed on `day` (the date picker's) on the
// machines at `address`, narrowed by `filter` (appended as one more line,
// an empty one when there is none). Fields by position: the results grid's
// 23 columns.
QString sqlResults(const QString &day, const QString &address, const QString &filter);

// The bad quantities of the records worked on `day`; the defect grid's 14
// columns.
QString sqlDefects(const QString &day, const QString &address, const QString &filter);

// The downtime recorded on `day`; the downtime grid's 11 columns.
QString sqlDowntime(const QString &day, const QString &address, const QString &filter);

// The results list's good and bad quantity per process, for the day's
// chart: 공정명, 구분 (1 good, 2 bad), 수량, ordered by process name and
// kind, so every process gives its good row, then its bad row. The same
// records as sqlResults with the same arguments.
QString sqlResultsChart(const QString &day, const QString &address, const QString &filter);

// ---- print counts ---------------------------------------------------------------------

// Labels needed for `goodQty` pieces in packs of `packQty`: the quotient
// rounded up, as text; "0" when the pack quantity is empty, unreadable, 0 or
// negative.
QString printCount(const QString &goodQty, const QString &packQty);

} // namespace vel::reports
