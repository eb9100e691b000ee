#pragma once
// The job end of the production-run screen, without widgets: the screen
// copies its labels into a JobEndInput, calls lsJobEnd and shows the
// result's messages one after the other through frm_MSG_001; after a saved
// end it goes back to the work-order list.
//
// What one job end writes, all in ONE transaction:
//   - a guard that takes the job: the work order's header row, and only when
//     the step is still in progress ('2') with this production record; it
//     must touch exactly one row, so a second press, a second terminal or a
//     stale record number writes nothing;
//   - every stint of the step that is still open, closed by its own Idx with
//     the minutes since its start;
//   - the step: good quantity and status, '3' with today's end date, or back
//     to '1' when the good quantity stays below the target;
//   - the production record: quantities, dates, end time, elapsed minutes,
//     workers, and the pause mark when the step goes back to '1';
//   - when this end finishes the last unfinished step of the order, the
//     order's completion postings (completion.h).
// Whether the order gets finished is read before the transaction and
// checked again by the guard inside it (the guard touches no row when the
// order changed in between, and then nothing is written). So the job end
// and the completion are saved together or not at all: a work order whose
// steps are all finished is always completed, exactly once.
//
// The elapsed minutes are computed here from the start and end labels by the
// run screen's clock rule, not read back from the elapsed-time label.

#include "db/dbhelpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vel::db {
class EntryCheck;
}

namespace vel::screens::run {

inline constexpr const char *kRunScreenFormName = "frm_S_dayReport_Velmorak";

// The run screen's labels the job end reads, as their captions stand.
struct JobEndInput {
    // A job is loaded unless all four are empty.
    QString lblJakupdate;    // work-order date
    QString lbljuya;         // shift ("주간")
    QString lblOp_seq_sub;   // production record number
    QString lblProduct_name; // product name

    QString lblSeq_Sub;        // step number
    QString lbl_jakupjisi_num; // work-order number
    QString lblProduct_code;   // product code of the step
    QString lblDemand_Su;      // requested quantity of the work order

    QString lblJakup_Cnt;   // "달성율": good quantity recorded
    QString lblOk_Cnt;      // "입력": good quantity entered
    QString lblJisi_Cnt;    // target
    QString lblJakupsu;     // number of workers
    QString lblemployee_no; // main worker

    QString lblStDate; // start date "yyyy-mm-dd"
    QString lblStTime; // start time "HH:MM"
    QString lblEdTime; // end time "HH:MM", empty while running
};

enum class JobEndOutcome {
    NoJob,        // no job loaded: nothing happens, nothing shown
    ZeroQuantity, // "생산수량이 0입니다.", nothing written
    WrongEndTime, // "종료시간이 잘못 입력되었습니다.": the end lies before the
                  // start; nothing written, the screen stays for a correction
    Refused,      // an entry too large for where it is written ("입력: 값이
                  // 너무 큽니다."): nothing written, the screen stays
    SaveFailed,   // "저장 실패", nothing written; the screen stays
    Ended,        // "저장이 완료되었습니다."
    Completed,    // "저장이 완료되었습니다.", then "최종작업완료."
};

struct JobEndResult {
    JobEndOutcome outcome = JobEndOutcome::NoJob;
    // The notices to show through frm_MSG_001, in order, each waited for.
    QStringList messages;
    // The step's new status ('1' or '3'), when the end was saved.
    QString status;
    // True when the screen goes back to the work-order list and unloads.
    bool backToList() const { return outcome == JobEndOutcome::Ended || outcome == JobEndOutcome::Completed; }
};

// Ends the loaded job and, when it finishes the work order, completes the
// order, all in one transaction on `con`. Statement errors are reported by
// the helpers' error handler with `location`; a guard that touches no row is
// logged only. Reads the time once from vel::now(); the user written into
// the record, the ledgers and the receipt is gUserID.
JobEndResult lsJobEnd(const JobEndInput &in, ConRef con = gCon,
                      const QString &location = QString::fromLatin1(kRunScreenFormName));

// ---- the two halves of lsJobEnd, for tests that interleave terminals -------

// Everything decided before the transaction: the values read and checked,
// the open stints and the order's state read, the batch built.
struct JobEndPlan {
    bool ready = false; // false: `early` is the result, nothing to run
    JobEndResult early;
    QString status;          // '1' or '3'
    bool completes = false;  // the batch holds the order's completion
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch (-1: any)
};
JobEndPlan planJobEnd(const JobEndInput &in, ConRef con = gCon,
                      const QString &location = QString::fromLatin1(kRunScreenFormName));
// Runs a ready plan's batch and gives the result to show.
JobEndResult runJobEnd(const JobEndPlan &plan, ConRef con = gCon,
                       const QString &location = QString::fromLatin1(kRunScreenFormName));

// ---- the values --------------------------------------------------------------

// The figures the statements carry, read from the labels at `now`.
struct JobEndFigures {
    double good = 0;      // lblOk_Cnt
    qint64 wholeGood = 0; // good, rounded half to even
    qint16 workers = 0;   // lblJakupsu, a 16-bit whole number
    qint64 minutes = 0;   // elapsed minutes (clock rule)
    QString endTime;      // lblEdTime, or now "HH:MM"
    QString status;       // '1' below target, else '3'
    QString today;        // "yyyy-mm-dd"
    QString nowHM;        // "HH:MM"
    QString changeTime;   // "hhmmss"
};
// Empty when a value cannot be read (then nothing may be written).
std::optional<JobEndFigures> jobEndFigures(const JobEndInput &in, const QDateTime &now);

// Rounds half to even (2.5 -> 2, 3.5 -> 4).
qint64 roundHalfEven(double value);

// The good quantity (shown as `goodField`) and the number of workers of a
// run screen checked against the columns a job end writes them to: the step
// takes the quantity as entered, the record as a whole number; on its way
// the number of workers is a 16-bit whole number. A text that is no number
// is left to the plan's own reads.
void checkRunEntries(vel::db::EntryCheck &check, const QString &goodField, const QString &goodText,
                     const QString &workersText);
// A date "yyyy-mm-dd" and a time "HH:MM" (or "H:MM", seconds allowed).
std::optional<QDateTime> dateAndTime(const QString &date, const QString &time);
// The number of minute boundaries from `from` to `to` (negative when `to`
// lies before `from`).
qint64 minuteBoundaries(const QDateTime &from, const QDateTime &to);
// The run screen's elapsed minutes: from the start to now, or, with an end
// time given, to today at that time. Empty when the start or the end time
// cannot be read.
std::optional<qint64> elapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                     const QDateTime &now);
// The same with the end time taken on `endDate` ("yyyy-mm-dd") instead of
// today (the general edition joins it with the start date).
std::optional<qint64> elapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                     const QDateTime &now, const QString &endDate);

// ---- the statements (each returns its text, built by db/sqltext.h) --------

// One open stint closed now, by its own Idx, only while it is still open.
QString sqlCloseStint(const QString &idx, const QString &step, const QString &today, const QString &nowHM,
                      qint64 minutes);
// The step's quantity and status.
QString sqlStepEnd(const QString &step, double good, const QString &status, const QString &today);
// The production record at job end.
struct RecordEndValues {
    QString record;
    qint64 wholeGood = 0;
    QString today;
    QString endTime;
    QString status;
    qint64 minutes = 0;
    qint16 workers = 0;
    QString employeeNo;
    QString changeTime; // "hhmmss"
    QString user;
};
QString sqlRecordEnd(const RecordEndValues &v);
// Appends the step and record statements to gSqlArr (array protocol).
void lsAddJobEnd(const QString &step, double good, const RecordEndValues &record);

// The step's open stints: Idx, start date, start time.
QString sqlOpenStints(const QString &step);
// The order's header status and the number of its other steps not finished.
QString sqlOrderState(const QString &order, const QString &step);

// What the guard checks about the order besides the job itself.
enum class OrderCheck {
    None,      // the step goes back to '1': the order cannot finish now
    Finishes,  // every other step finished and the header still open
    StaysOpen, // another step unfinished, or the header already finished
};
// The guard that takes the job (see the top of this file).
QString sqlTakeJob(const QString &order, const QString &step, const QString &record, OrderCheck check);

} // namespace vel::screens::run
