#pragma once
// Job start and job cancel of the general-edition work-order screens, without
// widgets. The screen copies what it shows selected and its active row into
// a GeneralStartInput, calls lsGeneralStart and shows the result; after a
// saved start it hands the job to the run screen.
//
// Two editions share this code:
//   - Steps: the screen that lists steps of B_JAKUPJISI_MASTER_SUB; a start
//     also needs every earlier step of the work order completed.
//   - Jobs: the 22-inch screen that lists single-table jobs of
//     B_JAKUPJISI_MASTER.
// What one start writes, all in ONE transaction, each statement touching
// exactly one row:
//   - the production record, with the machine, inserted under the day's
//     next number computed by the insert itself (the numbering the home
//     screen's starts use as well; nothing past the day's 999th);
//   - the step (or job) marked in progress, only while it is neither in
//     progress nor completed and no other step (job) runs on its machine;
//   - for a step, its work order marked in progress.
// A start that loses a race to another terminal writes nothing; the result
// then carries the message the checks would have shown. The insert comes
// first: the lock it takes on the day's numbers orders two starts, so the
// guards of the second see what the first committed.

#include "screens/workorder/jobstart.h"

#include <QString>

namespace vel::general {

inline constexpr const char *kStepListFormName = "frm_S_jakupjisi_list";
inline constexpr const char *kJobListFormName = "frm_S_jakupjisi_list_22inch";

enum class Edition {
    Steps, // B_JAKUPJISI_MASTER_SUB rows, with their work orders
    Jobs,  // B_JAKUPJISI_MASTER rows of the single-table model
};

using vel::screens::workorder::JobStartOutcome;
using vel::screens::workorder::JobStartResult;

// What the screen shows: its selection and the active row of its grid.
struct GeneralStartInput {
    Edition edition = Edition::Steps;
    bool processSelected = false; // a process button is shown selected
    bool hasRow = false;          // the grid has rows and an active row
    bool machineSelected = false; // a machine button is shown selected
    QString status;               // 완료여부

    QString workOrder;       // Steps: 전체작업지시번호; Jobs: 작업지시번호 (PROD_NO)
    QString job;             // the record's Seq: Steps 작업지시번호 (the step), Jobs 지시순번 (SEQ)
    QString sequence;        // Steps: 지시순번, the step's order in its work order
    QString processCode;     // 공정코드
    QString equipmentCode;   // 설비코드, the row's machine
    QString productCode;     // 품번코드
    QString orderQty;        // 작업지시수량 value
    QString produced;        // 양품수량 value
    QString instructionDate; // 지시일자
    QString workerCode;      // 작업자코드
    QString workers;         // 작업인원 value
};

struct GeneralStartPlan {
    bool ready = false; // false: `early` is the result, nothing to run
    JobStartResult early;
    GeneralStartInput input;
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch
};

// Checks, numbers and starts the job in one transaction on `con`. Reads the
// time once from vel::now(); the user written into the record is gUserID.
JobStartResult lsGeneralStart(const GeneralStartInput &in, ConRef con, const QString &location);

// The two halves of lsGeneralStart, for tests that interleave terminals: the
// checks (which read) and the batch (which writes, then reads the record
// number back).
GeneralStartPlan planGeneralStart(const GeneralStartInput &in, ConRef con, const QString &location);
JobStartResult runGeneralStart(const GeneralStartPlan &plan, ConRef con, const QString &location);

// The job to cancel, as the 22-inch screen shows it.
struct CancelInput {
    bool hasRow = false;
    QString status;    // 완료여부
    QString workOrder; // 작업지시번호 (PROD_NO)
    QString job;       // 지시순번 (SEQ)
};

enum class CancelOutcome {
    Refused,   // the row is not "미완료": `message`, nothing written
    Cancelled, // deleted: `message`, then the list refreshed
    Failed,    // no row deleted (gone, started or recorded meanwhile) or an error: `message`
};

struct CancelResult {
    CancelOutcome outcome = CancelOutcome::Refused;
    QString message; // through frm_MSG_001
};

CancelResult lsCancelJob(const CancelInput &in, ConRef con, const QString &location);

} // namespace vel::general
