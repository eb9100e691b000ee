#pragma once
// The statements of the work-order screen. Each builder empties the shared
// statement buffer gSql and appends its lines one at a time, every line
// preceded by a line feed, so the text starts with a line feed and has none
// at its end. Every value goes in through gfSqlStr or as a number formatted
// here (shortest plain decimal, C locale). The texts run unchanged on SQL
// Server and on the embedded engine.

#include <QString>

namespace vel::screens::workorder {

// The open work orders of the plant: every order not completed, plus those
// completed `today` ("yyyy-mm-dd"), whose ordered quantity is not 0 and
// whose produced-to-ordered ratio is not 1; narrowed to job-order numbers
// containing `search` when it is not empty; in work-order number order.
void sqlWorkOrderList(const QString &today, const QString &search);

// The steps of one work order with their status texts.
void sqlSteps(const QString &workOrder);

// The step's first production record number (Op_Seq), if it has one.
void sqlExistingRecord(const QString &step);

// The highest production record number of a step ("생산작업현황").
void sqlRunningRecord(const QString &step);

// The status code of a step, read after a refused start.
void sqlStepStatus(const QString &step);

// What a job start writes into the new production record.
struct StartValues {
    QString workOrder;
    QString step;
    QString processCode;
    QString productCode;
    QString workerCode;
    QString instructionDate;   // "yyyy-mm-dd"
    double target = 0;         // 목표
    double produced = 0;       // 달성율
    qint16 workers = 0;        // 작업인원
    QString today;             // "yyyy-mm-dd"
    QString dayDigits;         // "yyyymmdd": the day the record is numbered in
    QString startTime;         // "HH:MM"
    QString changeTime;        // "hhmmss"
    QString userId;
};

// The numbering expression: one more than the day's highest serial, or the
// day's first number.
QString numberingExpression(const QString &dayDigits);

// Inserts the production record under the day's next number, computed by the
// same statement from the records it locks (the read and the insert are one
// unit on both engines). Inserts nothing when the day's serials are used up
// (999), so a start never reuses or wraps a number.
void sqlInsertRecord(const StartValues &v);

// Marks the step in progress, only when it is neither in progress nor
// completed already: a start that lost the race changes no row.
void sqlStepInProgress(const QString &step);

// Marks the work order in progress.
void sqlWorkOrderInProgress(const QString &workOrder);

// Shortest plain decimal text of a quantity (100, 12.5), C locale.
QString quantityText(double value);

} // namespace vel::screens::workorder
