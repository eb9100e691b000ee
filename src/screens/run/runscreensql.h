#pragma once
// The statements and the small rules of the production-run screen, kept
// free of widgets so that they can be checked on their own:
//  - the statement texts, built one line at a time with a line feed before
//    each line, every value through gfSqlStr or formatted from a number;
//  - the clock's elapsed-minute rule (minute boundaries, as a calendar
//    counts them, not elapsed seconds / 60);
//  - the conversions the screen applies to what the operator typed.

#include "jobend.h"

#include "db/sqltext.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vel::screens::run {

// ---- statements ------------------------------------------------------------

// The job of production record `record`, only while its step is in progress.
// `today` only appears behind the comment mark, as a reminder of the filter
// the plant switched off.
QString sqlLoadJob(const QString &record, const QString &today);
// The second worker recorded on `record`: employee number and name (the
// name empty when the number is not in B_EMPLOYEE). Shown only; the job's
// own load reads the main worker alone.
QString sqlSecondWorker(const QString &record);
// Closes the pending pause of `record`: the new total, no pause pending.
QString sqlPauseResume(qint64 totalMinutes, const QString &record);
// The number of workers of `record`.
QString sqlWorkerCount(qint64 workers, const QString &record);
// The stints of a step, in the order of their Idx, one field per grid column.
QString sqlWorkerList(const QString &step);
// The Idx the next stint of `step` takes: one more than the highest so far.
QString sqlNextStintIdx(const QString &step);
// A new open stint.
QString sqlStintInsert(qint64 idx, const QString &order, const QString &step, const QString &employeeNo,
                       const QString &today, const QString &now);
// Ends the stint `idx` of `step`, but only while it is still open: a stint
// that was ended (here or on another terminal) is never written over.
QString sqlStintEnd(qint64 idx, const QString &step, const QString &today, const QString &endTime, qint64 minutes);

// ---- rules -----------------------------------------------------------------

// The clock's rules (minute boundaries, elapsed minutes, rounding half to
// even, reading a date and a time) are the job end's own (jobend.h), so
// that the minutes shown and the minutes saved can never differ.

// Numbers to and from the labels' texts: vel::numberText and vel::readNumber
// (db/sqltext.h), the rules every statement uses.

// A database value as the run screens' labels show it: Null as empty text,
// numbers without a trailing fraction of zeros and without thousands
// separators, dates as "yyyy-mm-dd".
QString shown(const QVariant &v);

// What the numeric keypad may give for each value: whole numbers in these
// ranges, so that nothing overflows the columns or the later conversions.
inline constexpr qint64 kMaxWorkers = 999;
inline constexpr qint64 kMaxQuantity = 9999999;

// A keypad entry as a whole number in 0..max; nothing when it is empty, not a
// whole number or out of range.
std::optional<qint64> keypadWholeNumber(const QString &entry, qint64 max);

} // namespace vel::screens::run
