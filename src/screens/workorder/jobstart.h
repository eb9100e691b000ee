#pragma once
// Job start, without widgets: the work-order screen copies the active rows of
// its two grids into a JobStartInput, calls lsJobStart and shows the result;
// after a saved start it opens the run screen on the record.
//
// What one job start writes, all in ONE transaction:
//   - a step that has no production record yet: the record, inserted under
//     the day's next number computed by the insert itself (never a number
//     another terminal holds, nothing past the day's 999th), then the step
//     and its work order marked in progress ('2');
//   - a step that has a record already (a job ended short of its target):
//     only the step, back to '2', and the run screen takes up that record.
// Every statement must touch exactly one row. The step's update is guarded
// by its status, so a step another terminal started or finished meanwhile
// changes no row, and then nothing of the batch stays; the result says
// which status the step has now.
//
// The continue question's further record of a work order (frm_MSG_003) goes
// through the same plan and run: planOrderRecord.

#include "db/dbhelpers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vel::screens::workorder {

inline constexpr const char *kWorkOrderFormName = "frm_S_jakupjisi_list_Velmorak";

// What the work-order screen shows of the job to start, as its grids give it.
struct JobStartInput {
    bool hasOrders = false; // the work-order grid has rows
    bool hasStep = false;   // the step grid has an active row
    QString status;         // the step's 완료여부 text

    QString workOrder;       // 작업지시번호 of the active order
    QString instructionDate; // 지시일자 of the active order
    QString step;            // 작업지시세부번호
    QString processCode;     // 공정코드
    QString productCode;     // 품번코드
    QString workerCode;      // 작업자코드
    QString target;          // 목표 value
    QString produced;        // 달성율 value
    QString workers;         // 작업인원 value
};

enum class JobStartOutcome {
    Refused,     // a check failed: `messages` through frm_MSG_001, nothing written
    QueryFailed, // a read failed and was reported by the error handler
    Taken,       // the step was started or finished elsewhere meanwhile:
                 // `messages` through frm_MSG_001, then the steps listed again
    SaveFailed,  // the batch failed: "저장실패" in the system box "오류"
    Started,     // saved: open the run screen on `record`
};

struct JobStartResult {
    JobStartOutcome outcome = JobStartOutcome::Refused;
    QStringList messages;
    QString record;      // the production record number, when started
    double produced = 0; // the step's produced quantity, for the run screen
};

struct JobStartPlan {
    bool ready = false; // false: `early` is the result, nothing to run
    JobStartResult early;
    QString step;            // the step the batch guards (empty for an order record)
    bool resumes = false;    // the step takes up its existing record
    QString record;          // the existing record's number, when it resumes
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch
    double produced = 0;
};

// Checks, numbers and starts the job in one transaction on `con`. Reads the
// time once from vel::now(); the user written into the record is gUserID.
JobStartResult lsJobStart(const JobStartInput &in, ConRef con = gCon,
                          const QString &location = QString::fromLatin1(kWorkOrderFormName));

// The two halves of lsJobStart, for tests that interleave terminals.
JobStartPlan planJobStart(const JobStartInput &in, ConRef con = gCon,
                          const QString &location = QString::fromLatin1(kWorkOrderFormName));
JobStartResult runJobStart(const JobStartPlan &plan, ConRef con = gCon,
                           const QString &location = QString::fromLatin1(kWorkOrderFormName));

// A further record of work order `workOrder`, numbered in the order's date
// (today's when the order has no readable date), and the order marked
// running. Not ready (QueryFailed) when the order cannot be read or does not
// exist: a record with empty keys is never written.
JobStartPlan planOrderRecord(const QString &workOrder, ConRef con, const QString &location);

// A stored date ("yyyy-mm-dd", also with other separators or none) as the
// eight digits of a record number; empty when it is no date.
QString recordDateDigits(const QString &date);

} // namespace vel::screens::workorder
