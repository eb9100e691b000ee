#pragma once
// The job end of the general-edition run screen (frm_S_dayReport), without
// widgets: the screen copies its labels and its component grid into a
// GeneralEndInput, calls lsGeneralJobEnd and shows the result's message
// through frm_MSG_001; after a saved end it empties itself (clearsScreen)
// and stays open.
//
// The output of the job gets a lot number: characters 3 to 8 of the step
// number, "/", and the process code ("Empty" when there is none). What one
// job end writes, all in ONE transaction, each statement touching exactly
// the rows it must (gfExecuteBatchRows):
//   - the record's lot number, first and only while the record has no end
//     date and its step (or single-table job) is still in progress ('2'):
//     exactly one row, so a second terminal, or a screen left on an old
//     record of a step that was restarted, writes nothing;
//   - the good quantity into work in process under the output lot;
//   - per component row, in grid order: its quantity out of work in process
//     under the row's lot, and a lot-history row linking the row's lot to
//     the output lot (rows with quantity 0 or lot "0" too);
//   - on a step that yields the finished product ("완"): the output lot out
//     of work in process, a finished-product receipt and the finished-product
//     ledger row;
//   - the step: the good quantity added to what earlier records of it
//     brought, and its status ('3' with today's end date when nothing is
//     left to produce, else '1'); for the order's last step the work-order
//     header likewise; for a single-table job (a record whose work order has
//     no step row) the header instead of the step;
//   - the production record: quantities, dates, end time, minutes, workers.
// Every insert must add one row: a product missing from the product master
// fails the end instead of losing a posting.
//
// The elapsed minutes are computed from the start and end labels by the run
// screen's clock rule (an end time counts on the start date), not read back
// from the elapsed-time label.

#include "general/lotallocation.h"

#include "db/dbhelpers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vel::general {

inline constexpr const char *kGeneralRunFormName = "frm_S_dayReport";

// The run screen's labels the job end reads, as their captions stand, and
// its component grid.
struct GeneralEndInput {
    // A job is loaded unless all four are empty.
    QString lblJakupdate;    // work-order date
    QString lbl_juya;        // shift ("주간")
    QString lblOp_seq_sub;   // production record number
    QString lblProduct_name; // product name

    QString lbl_jakupjisi_num; // step number (a single-table job: its SEQ)
    QString lblProd_No;        // work-order number
    QString lblWC_code;        // process code
    QString lblProduct_code;   // product made
    QString lvEquipment_code;  // the selected machine
    QString lblWan_Yn;         // "완": the step yields the finished product
    QString lblLast_No;        // the work order's step count mark
    QString lblJakup_Sun;      // this step's sequence

    QString lblJakup_Cnt;   // "생산 수량": good plus bad
    QString lblOk_Cnt;      // "양품 수량": good quantity
    QString lblBad_Cnt;     // "불량 수량": bad quantity
    QString lblJisi_Cnt;    // "지시 수량": quantity still to produce
    QString lblJakupsu;     // "작업 인원": number of workers
    QString lblemployee_no; // main worker

    QString lblStDate; // start date "yyyy-mm-dd"
    QString lblStTime; // start time "HH:MM"
    QString lblEdTime; // end time "HH:MM", empty while running

    // The component grid `ss` in grid order; the end reads 제품코드
    // (component), LOT NO (lotNo) and 투입수량 (take) of every row.
    QList<LotRow> components;
};

enum class GeneralEndOutcome {
    NoJob,        // no job loaded: nothing happens, nothing shown
    ZeroQuantity, // "생산수량이 0입니다.", nothing written
    WrongEndTime, // "종료시간이 잘못 입력되었습니다.": the end lies before the
                  // start; nothing written, the screen keeps the job
    Refused,      // an entry too large for where it is written ("양품 수량: 값이
                  // 너무 큽니다."): nothing written, the screen keeps the job
    SaveFailed,   // "저장 실패" (also for a label that is no number, e.g. an
                  // empty 작업 인원 or start time): nothing written, the
                  // screen keeps the job
    Ended,        // "저장이 완료되었습니다.": the screen empties itself
};

struct GeneralEndResult {
    GeneralEndOutcome outcome = GeneralEndOutcome::NoJob;
    // The notice to show through frm_MSG_001 (none for NoJob).
    QStringList messages;
    QString lot;    // the output lot (lblLotno), when the end was saved
    QString status; // the step's (job's) new status '1' or '3', when saved
    // True when the screen empties its labels and grid and stops Timer2.
    bool clearsScreen() const { return outcome == GeneralEndOutcome::Ended; }
};

// Ends the loaded job in one transaction on `con`. Statement errors are
// reported by the helpers' error handler with `location`. Reads the time
// once from vel::now(); the user written is gUserID.
GeneralEndResult lsGeneralJobEnd(const GeneralEndInput &in, ConRef con = gCon,
                                 const QString &location = QString::fromLatin1(kGeneralRunFormName));

// ---- the two halves, for tests that interleave terminals -------------------

struct GeneralEndPlan {
    bool ready = false; // false: `early` is the result, nothing to run
    GeneralEndResult early;
    QString lot;              // the output lot
    QString status;           // '1' or '3'
    bool singleTable = false; // the record's work order has no step row
    QStringList statements;   // the batch, in order of execution
    QList<int> expectedRows;  // rows each statement must touch (-1: any)
};
// Reads and checks the values, reads which kind of job the record belongs
// to, builds the batch.
GeneralEndPlan planGeneralJobEnd(const GeneralEndInput &in, ConRef con = gCon,
                                 const QString &location = QString::fromLatin1(kGeneralRunFormName));
// Runs a ready plan's batch and gives the result to show.
GeneralEndResult runGeneralJobEnd(const GeneralEndPlan &plan, ConRef con = gCon,
                                  const QString &location = QString::fromLatin1(kGeneralRunFormName));

// ---- the values ------------------------------------------------------------

// The output lot: characters 3 to 8 of the first eight of `step`, "/", and
// `process` or "Empty".
QString outputLotNo(const QString &step, const QString &process);

// A component row's quantity taken: 투입수량 rounded down to a whole number,
// without its sign (an empty cell counts 0); empty when it is no number.
std::optional<qint64> takenQuantity(const QString &take);

// The run screen's elapsed minutes at the end: from the start to `now`, or,
// with an end time given, to the start date at that time. Empty when the
// start or the end time cannot be read.
std::optional<qint64> generalElapsedMinutes(const QString &startDate, const QString &startTime, const QString &endTime,
                                            const QDateTime &now);

} // namespace vel::general
