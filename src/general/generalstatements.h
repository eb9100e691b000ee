#pragma once
// The statements of the general-edition work-order screens: the screen that
// lists steps (B_JAKUPJISI_MASTER_SUB) narrowed by process and machine, and
// the 22-inch screen that lists single-table jobs (B_JAKUPJISI_MASTER) of the
// machines bound to the terminal's address. Built by the statement kit
// (db/sqltext.h): one line at a time, a line feed before every line, every
// value through gfSqlStr.
//
// The production record of a start is inserted through the work-order
// statements (sqlInsertOrderRecord), so both editions share one numbering.

#include <QString>

namespace vel::general {

// ---- buttons ----------------------------------------------------------------

// The processes that have a machine: process_code, process_name.
QString sqlProcessButtons();
// The same, only of the machines bound to `address`.
QString sqlProcessButtons(const QString &address);

// The machines of a process: 설비코드, 설비명.
QString sqlEquipmentButtons(const QString &processCode);
// The same, only of the machines bound to `address`.
QString sqlEquipmentButtons(const QString &address, const QString &processCode);

// The machine of a touched step row (설비코드, 설비명): the step table's
// machines of the row's process and machine on the row's instruction date.
QString sqlStepRowEquipment(const QString &processCode, const QString &equipmentCode, const QString &jisiDate);
// The same over the job table, only of the machines bound to `address`.
QString sqlJobRowEquipment(const QString &address, const QString &processCode, const QString &equipmentCode,
                           const QString &jisiDate);

// ---- filters ----------------------------------------------------------------

// The list's filter line for a chosen process.
QString processFilter(const QString &processCode);
// The list's filter lines for a chosen machine of a process: an empty line,
// then the machine's line and the process's line.
QString machineFilter(const QString &equipmentCode, const QString &processCode);

// ---- lists ------------------------------------------------------------------

// The steps not completed and those completed `today` ("yyyy-mm-dd"), whose
// ordered quantity is not 0, narrowed by `filter` (appended as one more line,
// an empty one when there is none), by step number and order in the work
// order.
QString sqlStepList(const QString &today, const QString &filter);

// The jobs of the machines bound to `address`: those not completed and those
// completed after `twoDaysAgo` ("yyyy-mm-dd": today and yesterday), whose
// ordered quantity is not 0, narrowed by `filter`.
QString sqlJobList(const QString &address, const QString &twoDaysAgo, const QString &filter);

// ---- job start --------------------------------------------------------------

// A running step (end_yn) on the machine, if any.
QString sqlStepMachineBusy(const QString &equipmentCode);
// A running job (end_yn) on the machine, if any.
QString sqlJobMachineBusy(const QString &equipmentCode);

// The order (Jakup_Sun) of an earlier step of the work order that is not
// completed, if any. `sequence` is compared as SQL Server compares a text
// with an INT column: as a number.
QString sqlEarlierStepOpen(const QString &workOrder, const QString &sequence);

// Marks the step in progress, only when it is neither in progress nor
// completed already and no step runs on its machine: a start that lost the
// race changes no row.
QString sqlStepStarted(const QString &step, const QString &equipmentCode);

// Marks the job in progress, under the same two guards over the job table.
QString sqlJobStarted(const QString &workOrder, const QString &job, const QString &equipmentCode);

// The status code of a job, read after a refused start.
QString sqlJobStatus(const QString &workOrder, const QString &job);

// The highest production record number of a step or job (the record's Seq).
QString sqlRunningRecord(const QString &job);

// ---- cancel -----------------------------------------------------------------

// Deletes a job that has not started: still '1', without a production record
// and without steps of its own. A job started, cancelled or finished
// elsewhere meanwhile deletes no row.
QString sqlCancelJob(const QString &workOrder, const QString &job);

} // namespace vel::general
