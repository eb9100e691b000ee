#pragma once
// Registering a one-step job (frm_S_Jakup), without widgets: the products a
// machine is set up for, and the save of the new job as one row of
// B_JAKUPJISI_MASTER in the single-table model of the 22-inch screen.
//
// The job's number is the date "yyyymmdd" and a three-digit serial of that
// day over PROD_NO. It is computed by the insert itself, from the day's rows
// it locks (INSERT ... SELECT ... WITH (UPDLOCK, HOLDLOCK)), so two
// terminals never take one number, and nothing is written past the day's
// 999th. The job's SEQ is its number followed by the digit 1. Process "IN3"
// takes the serial after the next one.
//
// As with the job start, a plan holds what is decided before the write and a
// run does the write in one transaction, so tests can interleave terminals.

#include "db/dbhelpers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vel::general {

inline constexpr const char *kJobRegisterFormName = "frm_S_Jakup";

// The products that B_EQUIPMENT_TIME assigns to the process and machine:
// car code and name, product code, part number, product name.
QString sqlRegisterProducts(const QString &processCode, const QString &equipmentCode);

// What the dialog shows when the operator saves.
struct JobRegisterInput {
    QString processCode;     // txtprocess_code
    QString equipmentCode;   // txtequipment_code
    bool hasProduct = false; // a product row was chosen
    QString productCode;     // its "product_code"
    QString partNumber;      // its "품번"
};

// The values of the new job's row besides its number.
struct JobRegisterValues {
    QString processCode;
    QString equipmentCode; // blanks trimmed
    QString productCode;
    QString partNumber;
    QString today;      // "yyyy-mm-dd"
    QString dayDigits;  // "yyyymmdd": the day the job is numbered in
    QString changeTime; // "hhmmss"
    QString userId;
};

// The number expression of the day's next job: one more than the day's
// highest serial (two more for "IN3"), or the day's first number.
QString jobNumberExpression(const QString &dayDigits, bool skipOne);

// Inserts the job under the day's next number, computed by the same
// statement; inserts nothing when the day's serials are used up.
QString sqlInsertJob(const JobRegisterValues &v);

// The number the saved job took, read back after the commit (for the
// record only: the save is done whatever it gives).
QString sqlRegisteredNumber(const JobRegisterValues &v);

enum class JobRegisterOutcome {
    Refused,    // no product chosen: `message`, nothing written
    SaveFailed, // the insert failed or wrote no row: "저장 실패", nothing written
    Saved,      // "저장이 완료되었습니다."; `number` is the job's number
};

struct JobRegisterResult {
    JobRegisterOutcome outcome = JobRegisterOutcome::Refused;
    QString message; // what frm_MSG_001 shows
    QString number;  // the saved job's number (empty when it could not be read)
};

struct JobRegisterPlan {
    bool ready = false; // false: `early` is the result, nothing to run
    JobRegisterResult early;
    JobRegisterValues values;
    QStringList statements;  // the batch, in order of execution
    QList<int> expectedRows; // rows each statement must touch
};

// Decides the save: refused without a product; otherwise the insert. Reads
// the time once from vel::now(); the user written is gUserID.
JobRegisterPlan planJobRegister(const JobRegisterInput &in);
// Runs the plan in one transaction and reads the number back.
JobRegisterResult runJobRegister(const JobRegisterPlan &plan, ConRef con = gCon,
                                 const QString &location = QString::fromLatin1(kJobRegisterFormName));
JobRegisterResult lsJobRegister(const JobRegisterInput &in, ConRef con = gCon,
                                const QString &location = QString::fromLatin1(kJobRegisterFormName));

} // namespace vel::general
