// The self-inspection screen (frm_S_jajutest) opened and saved on result
// tables of growing length: <lines> result lines under <lines> / 5 headers,
// spread over two years and 400 products, one header in ten of the measured
// product BP-PA (whose five item lines thus recur under 20,000 headers at
// 1,000,000 lines).
//
//   BM_InspectionOpenSave/<lines>   a stored inspection (work order BW-M):
//                                   the screen made, its header labels
//                                   read, the list bound, the picture read,
//                                   then the save (count, stored header and
//                                   lines, header and five line updates in
//                                   one transaction)
//   BM_InspectionFirstSave/<lines>  the same for a work order without an
//                                   inspection (BW-N): the save numbers it
//                                   and inserts header and lines (removed
//                                   again outside the measurement)
// Target: both at 1,000,000 lines <= 2 x at 1,000 lines.
//
// The plants are made once in /tmp and reused; delete them to rebuild.
// Before the measurements the query plans of the list, the count, the
// stored lines and the numbering are printed: each must search an index of
// the result tables, never scan them.

#include "benchplant.h"
#include "benchquality.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"
#include "db/localip.h"
#include "quality/frm_s_jajutest.h"
#include "quality/inspectionsave.h"
#include "quality/inspectionsql.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace vel::db;
using namespace benchplant;
using namespace benchquality;

namespace {

vel::FixedClock g_clock(kPlantNow);

// Opens the inspection of `order` and saves it; false (and the benchmark
// skipped with `why`) when the screen did not list five items or the save
// failed.
bool openAndSave(benchmark::State &state, const QString &order)
{
    frm_S_jajutest screen;
    screen.lsOpen(jobOf(order));
    if (screen.ss->maxRows() != 5) {
        state.SkipWithError("not five items");
        return false;
    }
    // The operator's first measurement: an inspection without one is not saved.
    vel::quality::InspectionInput in = screen.inspectionInput();
    in.rows.first().x[0] = QStringLiteral("OK");
    const auto plan = vel::quality::planInspectionSave(in);
    if (!vel::quality::runInspectionSave(plan).saved()) {
        state.SkipWithError("not saved");
        return false;
    }
    return true;
}

void BM_InspectionOpenSave(benchmark::State &state)
{
    if (!connectTo(qualityPath(state.range(0))))
        return state.SkipWithError("no plant");
    for (auto _ : state)
        if (!openAndSave(state, QStringLiteral("BW-M")))
            return;
    state.counters["lines"] = double(countOf(engine()->handle(), "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB"));
}
BENCHMARK(BM_InspectionOpenSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_InspectionFirstSave(benchmark::State &state)
{
    if (!connectTo(qualityPath(state.range(0))))
        return state.SkipWithError("no plant");
    const auto remove = [] {
        sqlite3_exec(engine()->handle(),
                     "DELETE FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = 'BW-N';"
                     "DELETE FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = 'BW-N';",
                     nullptr, nullptr, nullptr);
    };
    remove();
    for (auto _ : state) {
        if (!openAndSave(state, QStringLiteral("BW-N")))
            return;
        state.PauseTiming();
        remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InspectionFirstSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);

// The plans of the statements that search the result tables, on the large
// plant.
void printQualityPlans()
{
    using namespace vel::quality;
    if (!connectTo(qualityPath(1000000)))
        return;
    const QString p = QStringLiteral("BP-PA");
    printPlans(QStringLiteral("list"), sqlInspectionList(p, QStringLiteral("BW-M"), 1, kPlantNow.date()));
    printPlans(QStringLiteral("header count"), sqlHeaderCount(p, 1, QStringLiteral("BW-M")));
    printPlans(QStringLiteral("stored header"), sqlStoredHeader(p, 1, QStringLiteral("BW-M")));
    printPlans(QStringLiteral("stored lines"), sqlStoredLines(p, 1, QStringLiteral("BW-M")));
    printPlans(QStringLiteral("numbering"), sqlNewInspectionNumber(kPlantNow.date()));
    HeaderValues h;
    h.workOrder = QStringLiteral("BW-M");
    h.productCode = p;
    h.standard = QStringLiteral("BS-PA");
    h.shift = 1;
    LineValues l;
    l.itemLine = QStringLiteral("BS-PA-01");
    printPlans(QStringLiteral("header update"), sqlHeaderUpdate(h));
    printPlans(QStringLiteral("line update"), sqlLineUpdate(h, l));
}

} // namespace

int main(int argc, char **argv)
{
    benchplant::ScreenBenchProgram program(argc, argv, g_clock);
    vel::db::setConfiguredAddress(QStringLiteral("192.168.10.21"));

    if (!ensureQuality(1000) || !ensureQuality(1000000))
        return 1;
    printQualityPlans();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gRs.reset();
    gCon.reset();
    return 0;
}
