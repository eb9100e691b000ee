#pragma once
// Saving and deleting a self-inspection, without widgets: the screen copies
// its labels, options and grid rows into an InspectionInput, plans, runs and
// shows the result's messages through frm_MSG_001.
//
// What one save writes, all in ONE transaction:
//   - no header yet for the product, shift and work order: the header and
//     one line per grid row, under the screen's inspection number or, when
//     it has none, the date's next one;
//   - a header already there: the header, keyed by product, shift, standard
//     and work order, which must touch exactly one row (a header under
//     another standard is refused whole: nothing written, "저장 실패", and a
//     record in the error log naming both standard numbers); then per row
//     the stored line of that item (exactly one row), or, for an item the
//     standard gained since, a new line under the header's own inspection
//     number, so that the list finds it.
// The inspected quantity must read as a number; otherwise nothing is
// written ("저장 실패" and a record in the error log). An inspection without
// a single measurement is refused (it would be saved as passed whole), and
// so is a measurement, check or remark longer than its column, each with its
// notice and before anything is read or written.

#include "inspectionsql.h"

#include "db/dbhelpers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vel::quality {

// The screen's state as a save or a delete reads it.
struct InspectionInput {
    QString lblproduct_code;
    QString lbl_seq;        // work order
    QString lbltest_num;    // standard
    QString lbljuya;        // shift ("주간")
    QString lblipha_su;     // inspected quantity
    QString lbl_jaju_num;   // inspection number; empty: a new inspection
    QString lblemployee_no; // inspector
    bool optCheck = false;  // input complete
    bool optPass = false;   // the verdict is pass
    QDate dtptest_date;     // inspection date
    QList<LineValues> rows; // the grid's rows, in order
};

enum class InspectionSaveOutcome {
    NoRows,     // an empty grid: nothing happens, nothing shown
    Refused,    // no measurement, or an entry too long: its notice, nothing
                // written; the screen stays
    SaveFailed, // "저장 실패", nothing written; the screen stays
    Saved,      // "저장이 완료되었습니다."; the screen closes
};

struct InspectionSaveResult {
    InspectionSaveOutcome outcome = InspectionSaveOutcome::NoRows;
    QStringList messages; // to show through frm_MSG_001, in order
    bool saved() const { return outcome == InspectionSaveOutcome::Saved; }
};

struct InspectionSavePlan {
    bool ready = false; // false: `early` is the result, nothing to run
    InspectionSaveResult early;
    bool headerStored = false; // a header exists: the update path
    QString recordNumber;      // the inspection number the lines go under
    QString storedStandard;    // the stored header's standard (update path)
    QStringList statements;    // the batch, in order of execution
    QList<int> expectedRows;   // rows each statement must touch
    InspectionInput input;
};

// The notice for an inspection without a single measurement.
QString noMeasurementMessage();

// Reads what the save needs (header count, stored header and lines, a new
// number) and builds the batch. Database errors are reported by the helpers'
// error handler with `location`. The time is read once from vel::now(); the
// user written is gUserID.
InspectionSavePlan planInspectionSave(const InspectionInput &in, ConRef con = gCon,
                                      const QString &location = kJajuCaption);
InspectionSaveResult runInspectionSave(const InspectionSavePlan &plan, ConRef con = gCon,
                                       const QString &location = kJajuCaption);

// The delete of the header and the lines of the product, shift, standard and
// work order (after the screen's confirmation). Not ready without a
// standard number.
struct InspectionDeletePlan {
    bool ready = false;
    QStringList statements;
};
InspectionDeletePlan planInspectionDelete(const InspectionInput &in);
bool runInspectionDelete(const InspectionDeletePlan &plan, ConRef con = gCon, const QString &location = kJajuCaption);

} // namespace vel::quality
