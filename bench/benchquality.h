/*
 * Builds and reuses a self-inspection benchmark database, and supplies the job an inspection
 * screen is given. plantScript writes one SQLite script: a transaction of fixed masters, the
 * measured product's five-item standard and BW-M's results, then generated headers and lines,
 * ending with COMMIT and ANALYZE. ensureQuality passes that script and a row-count check to
 * benchplant::ensureScripted, which keeps a matching file and otherwise rebuilds it. jobOf fills a
 * job whose product fields repeat the script's BP-PA master row.
 */
#pragma once
// The self-inspection plants: the measured product BP-PA with a standard of
// five items, work orders BW-M (inspected the day before the plant's day)
// and BW-N (not inspected), among <lines> result lines under <lines> / 5
// headers of 400 products over two years. Made once in /tmp and reused;
// delete them to rebuild.

#include "benchplant.h"
#include "quality/qualityjob.h"

namespace benchquality {

using namespace vel::db;
using namespace benchplant;

// One file per line count, so plants of different sizes sit side by side and each is reused across
// runs.
inline QString qualityPath(qint64 lines) { return QStringLiteral("/tmp/vel_bench_quality_%1.db").arg(lines); }

// Masters, the measured product's standard of five items, work orders BW-M
// (inspected yesterday) and BW-N (not inspected), and `lines` / 5 other
// headers with five lines each.
inline QString plantScript(qint64 lines)
{
    // Five result lines per header: 100,000 lines make 20,000 generated headers.
    const qint64 headers = lines / 5;
    // BW-M gets its header, dated 2026-12-11, here and its five lines in the loop below; BW-N gets
    // only its order row, so it has no result.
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
    // Round k writes standard item BS-PA-0k against test item Lk with a spec of 10 to 20, plus
    // BW-M's readings for it (15, 16 and 14 all fall inside).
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
    // Integer division spreads the dates evenly: with 20,000 headers, header 10,000 gets 10000 *
    // 730 / 20000 = 365 days, that is 2025-12-10.
    const QString day = QStringLiteral("date('2024-12-10', '+' || (i * 730 / %1) || ' days')").arg(headers);
    // The date plus a counter cycling 001..999; header 0 gives 20241210001.
    const QString number = QStringLiteral("strftime('%Y%m%d', %1) || substr('00' || (i % 999 + 1), -3)").arg(day);
    // %1 takes the header count, then one multi-argument arg fills %2, %3 and %4 with the product,
    // day and number expressions in a single pass. Every tenth header points at the measured
    // standard BS-PA.
    s += QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
                        " INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num,"
                        " process_test_check, process_test_result, process_test_select, process_test_su,"
                        " process_tester_id, lot_no, process_test_date, process_pass_su, process_bad_su, process_num,"
                        " process_juya, bigo, last_date, last_time, user_id)"
                        " SELECT '', 'BX' || i, %2, CASE WHEN i % 10 = 0 THEN 'BS-PA' ELSE 'BS-X' END, '1', '1', '0',"
                        " 5, 'BE1', '', %3, 5, 0, %4, i % 2, '', %3, '080000', '' FROM n;")
             .arg(headers)
             .arg(product, day, number);
    // Crossing n with the five values of k gives five lines per header; on every tenth header the
    // sub-item keys BS-PA-01..05 match the standard's items.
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
    // ANALYZE records table statistics for SQLite's query planner after the bulk inserts.
    s += QStringLiteral("COMMIT; ANALYZE;");
    return s;
}

inline bool ensureQuality(qint64 lines)
{
    const auto current = [lines](sqlite3 *db) {
        // Both counts include BW-M's header and its five lines; they come out exact when lines is
        // a multiple of 5.
        return countOf(db, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB") == lines + 5
            && countOf(db, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT") == lines / 5 + 1;
    };
    // On a mismatch, ensureFile deletes the file and its journal and rebuilds it on a fresh
    // schema.
    return benchplant::ensureScripted(qualityPath(lines), current, plantScript(lines));
}

// Pass BW-M for the already-inspected order or BW-N for the uninspected one.
inline vel::quality::QualityJob jobOf(const QString &order)
{
    vel::quality::QualityJob j;
    j.workOrder = order;
    j.productCode = QStringLiteral("BP-PA");
    j.pumbun = QStringLiteral("GB-100");
    j.productName = QStringLiteral("글로브 박스 도어");
    j.juya = QStringLiteral("주간");
    return j;
}

} // namespace benchquality
