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

namespace {

vel::FixedClock g_clock(kPlantNow);

QString qualityPath(qint64 lines) { return QStringLiteral("/tmp/vel_bench_quality_%1.db").arg(lines); }

// Masters, the measured product's standard of five items, work orders BW-M
// (inspected yesterday) and BW-N (not inspected), and `lines` / 5 other
// headers with five lines each.
QString plantScript(qint64 lines)
{
    const qint64 headers = lines / 5;
    QString s = QStringLiteral(
        "BEGIN;"
        "INSERT INTO B_CAR (car_code, car_name) VALUES ('BK1', 'HV300');"
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code)"
        " VALUES ('BP-PA', '글로브 박스 도어', 'GB-100', '완제품', 'BK1', 'EA');"
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('BE1', '김민수'), ('BE2', '이서연');"
        "INSERT INTO B_TESTLIST_TYPE (testlist_type_code, testlist_type_name) VALUES ('T2', '치수검사');"
        "INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) VALUES"
        " ('L1', '길이', 'T2'), ('L2', '폭', 'T2'), ('L3', '두께', 'T2'), ('L4', '높이', 'T2'), ('L5', '중량', 'T2');"
        "INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, path)"
        " VALUES ('BS-PA', 'BP-PA', '1', '');"
        "INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, EMPLOYEE_No, end_yn) VALUES"
        " ('BW-M', 'BP-PA', 'BE1', '2'), ('BW-N', 'BP-PA', 'BE1', '2');"
        "INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num, process_test_check,"
        " process_test_result, process_test_select, process_test_su, process_tester_id, lot_no, process_test_date,"
        " process_pass_su, process_bad_su, process_num, process_juya, bigo, last_date, last_time, user_id)"
        " VALUES ('', 'BW-M', 'BP-PA', 'BS-PA', '1', '1', '0', 5, 'BE2', '', '2026-12-11', 5, 0, '20261211001', 1,"
        " '', '2026-12-11', '080000', '');");
    for (int k = 1; k <= 5; ++k) {
        s += QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num_sub, process_test_num,"
                            " testlist_code, spec_std, spec_min, spec_max, spec_unit, process_test_gu,"
                            " process_siryo_su, sortby) VALUES ('BS-PA-0%1', 'BS-PA', 'L%1', '15 ± 5', '10', '20',"
                            " 'mm', '캘리퍼스', 5, %1);"
                            "INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub,"
                            " process_test_date, product_code, process_num, x1, x2, x3, x4, x5, x6, x7, x8, x9,"
                            " process_check, process_test_result_sub, process_juya, contents_sub, last_date,"
                            " last_time, time, user_id) VALUES ('BW-M', 'BS-PA', 'BS-PA-0%1', '2026-12-11', 'BP-PA',"
                            " '20261211001', '15', '16', '14', '', '', '', '', '', '', '', '합격', 1, '',"
                            " '2026-12-11', '080000', '', '');")
                 .arg(k);
    }
    // Header i: product BP-PA for every tenth, else one of 400 others; its
    // date walks over two years up to the day before the measured one.
    const QString product = QStringLiteral("CASE WHEN i % 10 = 0 THEN 'BP-PA' ELSE 'BX-' || (i % 400) END");
    const QString day = QStringLiteral("date('2024-12-10', '+' || (i * 730 / %1) || ' days')").arg(headers);
    const QString number = QStringLiteral("strftime('%Y%m%d', %1) || substr('00' || (i % 999 + 1), -3)").arg(day);
    s += QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                        " INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num,"
                        " process_test_check, process_test_result, process_test_select, process_test_su,"
                        " process_tester_id, lot_no, process_test_date, process_pass_su, process_bad_su, process_num,"
                        " process_juya, bigo, last_date, last_time, user_id)"
                        " SELECT '', 'BX' || i, %2, CASE WHEN i % 10 = 0 THEN 'BS-PA' ELSE 'BS-X' END, '1', '1', '0',"
                        " 5, 'BE1', '', %3, 5, 0, %4, i % 2, '', %3, '080000', '' FROM n;")
             .arg(headers)
             .arg(product, day, number);
    s += QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1),"
                        " k(j) AS (VALUES (1), (2), (3), (4), (5))"
                        " INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub,"
                        " process_test_date, product_code, process_num, x1, x2, x3, x4, x5, x6, x7, x8, x9,"
                        " process_check, process_test_result_sub, process_juya, contents_sub, last_date, last_time,"
                        " time, user_id)"
                        " SELECT 'BX' || i, 'BS-X', CASE WHEN i % 10 = 0 THEN 'BS-PA-0' || j ELSE 'BS-X' || (i % 400)"
                        " || '-0' || j END, %3, %2, %4, '15', '15', '15', '', '', '', '', '', '', '', '합격', i % 2,"
                        " '', %3, '080000', '', '' FROM n, k;")
             .arg(headers)
             .arg(product, day, number);
    s += QStringLiteral("COMMIT; ANALYZE;");
    return s;
}

bool ensureQuality(qint64 lines)
{
    const QString path = qualityPath(lines);
    DbError err;
    if (QFile::exists(path)) {
        SqliteEngine engine(path);
        if (engine.open(err)
            && countOf(engine.handle(), "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB") == lines + 5
            && countOf(engine.handle(), "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT") == lines / 5 + 1)
            return true;
        engine.close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    if (!createSchema(path, err) || !SqliteEngine::runRawScript(path, plantScript(lines), err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err.description));
        return false;
    }
    return true;
}

vel::quality::QualityJob jobOf(const QString &order)
{
    vel::quality::QualityJob j;
    j.workOrder = order;
    j.productCode = QStringLiteral("BP-PA");
    j.pumbun = QStringLiteral("GB-100");
    j.productName = QStringLiteral("글로브 박스 도어");
    j.juya = QStringLiteral("주간");
    return j;
}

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
    const auto plan = vel::quality::planInspectionSave(screen.inspectionInput());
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vel::ui::applyHouseStyle(app);
    vel::ui::setDisplaySizeOverride(vel::ui::designSize());
    vel::setMessageSink(nullptr);
    vel::ScopedClock clock(g_clock);
    QTemporaryDir folder;
    vel::setProgramFolder(folder.path());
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
