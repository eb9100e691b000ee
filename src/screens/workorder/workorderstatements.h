#pragma once
// The statements of the work-order screens and of job start. Each builder
// returns its text, built by the statement kit (db/sqltext.h): one line at a
// time, every line preceded by a line feed, every value through gfSqlStr or
// numberText. The texts run unchanged on SQL Server and on the embedded
// engine.

#include <QString>

namespace vel::screens::workorder {

// The open work orders of the plant: every order not completed, plus those
// completed `today` ("yyyy-mm-dd"), whose ordered quantity is not 0 and
// whose produced-to-ordered ratio is not 1; narrowed to job-order numbers
// containing `search` when it is not empty; in work-order number order.
QString sqlWorkOrderList(const QString &today, const QString &search);

// The steps of one work order with their status texts.
QString sqlSteps(const QString &workOrder);

// The step's first production record number (Op_Seq), if it has one.
QString sqlExistingRecord(const QString &step);

// The highest production record number of a step ("생산작업현황").
QString sqlRunningRecord(const QString &step);

// The status code of a step, read after a refused start.
QString sqlStepStatus(const QString &step);

// What a job start writes into the new production record.
struct StartValues {
    QString workOrder;
    QString step;
    QString processCode;
    QString productCode;
    QString workerCode;
    QString instructionDate; // "yyyy-mm-dd"
    double target = 0;       // 목표
    double produced = 0;     // 달성율
    qint16 workers = 0;      // 작업인원
    QString today;           // "yyyy-mm-dd"
    QString dayDigits;       // "yyyymmdd": the day the record is numbered in
    QString startTime;       // "HH:MM"
    QString changeTime;      // "hhmmss"
    QString userId;
};

// A grid's number of workers (작업인원) as the 16-bit integer a record takes:
// rounded, halves to even, clamped to the 16-bit range; unreadable text is 0.
qint16 workersOf(const QString &text);

// The numbering expression: one more than the day's highest serial, or the
// day's first number. Records of every kind are numbered over Op_Seq: the
// date "yyyymmdd" and a three-digit serial of that day.
QString numberingExpression(const QString &dayDigits);

// Inserts the production record under the day's next number, computed by the
// same statement from the records it locks (the read and the insert are one
// unit on both engines). Inserts nothing when the day's serials are used up
// (999), so a start never reuses or wraps a number.
QString sqlInsertRecord(const StartValues &v);

// A record started for a work order as a whole (the continue question, the
// general edition): Op_Seq is the day's next number, Op_Seq_sub that number
// followed by "001".
struct OrderRecordValues {
    QString prodNo;
    QString workOrder;
    QString processCode;
    QString equipmentCode;
    QString productCode;
    double orderQty = 0;     // JisiQty
    QString instructionDate; // JISI_DATE
    QString workDate;        // jakup_Date
    qint16 workers = 0;
    QString workerCode;
    QString today;      // "yyyy-mm-dd"
    QString dayDigits;  // "yyyymmdd": the day the record is numbered in
    QString startTime;  // "HH:MM"
    QString changeTime; // "hhmmss"
    QString userId;
};
// Inserts such a record under the day's next number, computed by the insert
// as sqlInsertRecord does (and refused past 999 the same way).
QString sqlInsertOrderRecord(const OrderRecordValues &v);
// The work order's own values for such a record.
QString sqlOrderRecordSource(const QString &workOrder);
// Marks the work order running (lower-case form of the continue question).
QString sqlOrderRunning(const QString &workOrder);

// Marks the step in progress, only when it is neither in progress nor
// completed already: a start that lost the race changes no row.
QString sqlStepInProgress(const QString &step);

// Marks the work order in progress.
QString sqlWorkOrderInProgress(const QString &workOrder);

} // namespace vel::screens::workorder
