#pragma once
// The statements of the general-edition run screen (frm_S_dayReport),
// without widgets. Built by the statement kit (db/sqltext.h): one line at a
// time, a line feed before every line, every value through gfSqlStr.
//
// A record of the step model belongs to a step (B_JAKUPJISI_MASTER_SUB,
// the record's Seq is the step number); a record of a single-table job
// (the 22-inch screen's jobs) belongs to a row of B_JAKUPJISI_MASTER that
// has no step row (the record's Seq is the job's SEQ). The screen asks for
// the step first and, when none is found, for the single-table job, which
// gives the same fields with the step's taken from the job itself.

#include <QString>

namespace vel::general {

// The job of `record` on machine `equipment`, while its step is in progress
// ('2'). `shortToday` only stands behind the comment mark. Fields, by name:
// 작업지시번호 (the step), 지시일자, 생산실적번호, 공정코드, 공정명, 설비코드,
// 제품코드, 기종명, 도번, 품명, 지시수량 (what is still to produce, never
// below 0), 양품수량, 작업인원, 작업자, 작업자사번, 작업자2, 작업자사번2,
// 시작일자, 시작시간, 종료일자, 종료시간, 작업번호 (the work order),
// 지시순번, Last_No, 작업자번호, 불량수량 (the record's bad quantity).
QString sqlGeneralLoadJob(const QString &shortToday, const QString &equipment, const QString &record);

// The same fields for a record of a single-table job in progress: the job's
// SEQ stands for the step and for the work order, 지시순번 is Last_No - 1
// (the job is its work order's only and last step).
QString sqlGeneralLoadSingleJob(const QString &shortToday, const QString &equipment, const QString &record);

// The machines with a step in progress, and those with a single-table job
// in progress: equipment_code, equipment_name, by name.
QString sqlRunningMachines(const QString &today);

// The name of the process the machine serves.
QString sqlMachineProcessName(const QString &equipment);

// The components of `product` (the children of its bill of materials), one
// field per column of the component grid; with the lots already chosen for
// `record` when the server's ##TEMP_REAL_LOT exists.
QString sqlComponents(const QString &product, const QString &record);

// The good and bad quantities of every record of `step`: qty, bad_qty.
QString sqlStepTotals(const QString &step);

} // namespace vel::general
