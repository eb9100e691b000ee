#pragma once
// Data that makes a fresh terminal believable, and a plant-sized data set for
// measurements. Both need a database that holds the schema (schemainit.h).
//
// The demo plant (seedDemo), dated relative to vel::now() so that it always
// has a "today":
//   masters     5 customers, 5 vehicle models + 공용, 6 products and 7 materials,
//               5 processes (사출 도장 조립 검사 포장), 8 machines with terminal
//               addresses, 5 departments, 15 employees (production is dept '04'),
//               8 downtime reasons, 10 defect kinds per process, inspection items
//   work orders 12, "WO" + instruction date yyMMdd + "-" + two digits:
//                 listed on the work-order screen (9): not started, in progress
//                 (running steps with records, stints and downtime started today
//                 and yesterday), one whose step ended below its target and is
//                 paused, one without instruction date, one completed today whose
//                 produced quantity differs from the ordered one;
//                 not listed (3): completed today with produced = ordered,
//                 completed yesterday, ordered quantity 0.
//               Job-order numbers "JO-yyMM-nnnn"; two of them contain "123".
//   records     production records numbered by day ("yyyymmdd" + 001...), four today
//   ledgers     material lots in work in process (one advance-stock lot), the
//               postings of the completed orders, finished-product receipts,
//               a bill of materials per product, inspection standards.
//
// The plant generator (generatePlant) writes a large set fast with prepared
// statements on the raw handle, for benchmarks only.

#include "engine.h"

#include <QDate>
#include <QString>

struct sqlite3;

namespace vel::db {

// Fills a database that holds the schema and no data with the demo plant.
// Every row goes in as a T-SQL statement through `engine`, in one
// transaction: on failure nothing stays.
bool seedDemo(Engine &engine, DbError &err);

// Creates a new demo database at `path`: schema, then seedDemo. The file
// must not hold tables yet.
bool createDemoDatabase(const QString &path, DbError &err);

// Work-order number of the demo plant for an instruction date and a running number.
QString demoWorkOrderNo(const QDate &instructionDate, int n);

struct PlantSize {
    int workOrders = 20000;          // open work orders the list shows
    int stepsPerOrder = 5;           // steps of every work order
    qint64 historyRecords = 1000000; // production records of completed steps, over past days
    int recordsPerDay = 500;         // history density (at most 999: three-digit serials)
    int products = 400;
    int customers = 40;
    int employees = 120;
    int machinesPerProcess = 12;
};

// Writes a plant of the given size into a database that holds the schema and
// no data: masters, `workOrders` open orders with their steps (some running,
// with today's records), and completed orders with one record per step
// spread over past days so that no day has more than `recordsPerDay`
// records. `db` must be a handle opened by SqliteEngine (it needs the TSQL
// collation). One transaction; on failure nothing stays.
bool generatePlant(sqlite3 *db, const PlantSize &size, QString *error = nullptr);

} // namespace vel::db
