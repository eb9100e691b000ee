#pragma once
// The load and the save of the machine-condition sheet (frm_S_test),
// without widgets: the sheet copies its labels into a MoldSheetInput, calls
// lsMoldSave and shows the result's notice through frm_MSG_001; after a
// saved sheet it closes.
//
// One save writes, in ONE transaction, either
//   - the insert of the work order's row for the sheet's date, when it has
//     none (every empty value NULL), or
//   - the update of the rows it has on that date (the values given, NULL
//     for a value the operator emptied on purpose, every other empty label
//     keeping the stored value), which must touch exactly as many rows as
//     were counted; rows of other dates are never touched.
// Before anything is built every value is checked: one that is not a number,
// or that its NUMERIC(18,3) column cannot hold, is named in a notice and
// nothing is written. A sheet without a work order writes nothing.

#include "quality/moldsheetsql.h"

#include "db/dbhelpers.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vel::quality {

inline constexpr const char *kMoldSheetFormName = "frm_S_test";
// The sheet's caption, also the source its database errors are reported under.
inline constexpr const char *kMoldSheetCaption = "성형검사 등록";

// The sheet's labels the save reads, as their captions stand.
struct MoldSheetInput {
    QString key;        // lblOp_Seq_Sub: the work order
    QString product;    // lblProduct_code
    QString date;       // lblDate: the sheet's date "yyyy-MM-dd"
    QStringList values; // the value labels in the order of moldColumns()
    // Positions in moldColumns() the operator emptied on purpose (confirmed
    // an empty keypad): saved as NULL, so the row shows what the sheet did.
    QSet<int> emptied;
};

enum class MoldSaveOutcome {
    NoKey,      // no work order: nothing written, nothing shown
    Refused,    // a value is no number or too large: its notice, nothing written
    SaveFailed, // "저장 실패", nothing written; the sheet stays
    Saved,      // "저장이 완료되었습니다."
};

struct MoldSaveResult {
    MoldSaveOutcome outcome = MoldSaveOutcome::NoKey;
    QString message; // the notice to show; empty: none
    bool saved() const { return outcome == MoldSaveOutcome::Saved; }
};

// Everything decided before the transaction: the values checked, the rows
// of the work order and date counted, the statement built.
struct MoldSavePlan {
    bool ready = false; // false: `early` is the result, nothing to run
    MoldSaveResult early;
    qint64 existing = 0;     // rows of the work order on the sheet's date
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch
};
MoldSavePlan planMoldSave(const MoldSheetInput &in, ConRef con = gCon,
                          const QString &location = QString::fromUtf8(kMoldSheetCaption));
// Runs a ready plan's batch and gives the result to show.
MoldSaveResult runMoldSave(const MoldSavePlan &plan, ConRef con = gCon,
                           const QString &location = QString::fromUtf8(kMoldSheetCaption));
MoldSaveResult lsMoldSave(const MoldSheetInput &in, ConRef con = gCon,
                          const QString &location = QString::fromUtf8(kMoldSheetCaption));

// The values the sheet shows for work order `key`, in the order of
// moldColumns(): its row of the latest date (the sheet's own date comes
// first when it was saved), empty text for NULL; all empty when it has no
// row or the query failed (reported by the error handler with `location`).
QStringList lsMoldLoad(const QString &key, ConRef con = gCon,
                       const QString &location = QString::fromUtf8(kMoldSheetCaption));

} // namespace vel::quality
