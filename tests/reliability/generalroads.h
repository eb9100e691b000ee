#pragma once
// The roads of the general edition and the quality and report screens as
// terminal processes drive them, without widgets: a plant on one embedded
// file, the inputs each screen would hand to its write path, and the checks
// that must hold on the file afterwards whatever the terminals did.
//
// The plant (today 2026-12-12, no record of today yet):
//   - per round r: a customer-edition order R<r> with step R<r>-01; a
//     general-edition work order G<r> with step G<r>-1 on M1 (ordered 10,
//     not started); per terminal t a running general step O<r>-<t> with its
//     record of yesterday (20261211<nnn>001); a running record B<r> whose bad
//     quantities all terminals save (holding D02 3); a single-table job
//     X<r> not started, which all terminals try to cancel;
//   - PA made of C1 (usage 2) from work-in-process lots A (40), B (40) and
//     C (100000), each received once; defect kinds D01, D02, D07, D09 of P10.
// Self-inspections go under product PA, the day shift and work order Q<r>.

#include "roadfixture.h"

#include "../general/generalfixture.h"

#include "common/session.h"
#include "db/sqltext.h"
#include "general/badqtysql.h"
#include "general/generaljobend.h"
#include "general/generaljobstart.h"
#include "general/generalstatements.h"
#include "general/jobregister.h"
#include "general/lotallocation.h"
#include "quality/inspectionsave.h"
#include "quality/moldsheet.h"
#include "reports/routesheetplan.h"
#include "screens/run/jobend.h"
#include "screens/workorder/jobstart.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace groads {

inline const QString kToday = QStringLiteral("2026-12-12");
inline const QString kYesterday = QStringLiteral("2026-12-11");
inline const QStringList kKinds{"D01", "D02", "D07", "D09"};
inline const QStringList kLots{"A", "B", "C"};
inline const QList<int> kLotReceipts{40, 40, 100000};

inline QString n4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
inline QString customerOrder(int r) { return QStringLiteral("R") + n4(r); }
inline QString customerStep(int r) { return customerOrder(r) + QStringLiteral("-01"); }
inline QString generalOrder(int r) { return QStringLiteral("G") + n4(r); }
inline QString generalStep(int r) { return generalOrder(r) + QStringLiteral("-1"); }
inline QString ownOrder(int r, int t) { return QStringLiteral("O%1%2").arg(n4(r)).arg(t); }
inline QString ownStep(int r, int t) { return ownOrder(r, t) + QStringLiteral("-1"); }
// Yesterday's records: own steps 1.., bad-quantity records 500.., the kill's 900..
inline QString oldRecord(int n) { return QStringLiteral("20261211%1001").arg(n, 3, 10, QLatin1Char('0')); }
inline QString ownRecord(int r, int t, int terminals) { return oldRecord((r - 1) * terminals + t + 1); }
inline QString badRecord(int r) { return oldRecord(500 + r); }
inline QString cancelJob(int r) { return QStringLiteral("20261201%1").arg(r, 3, 10, QLatin1Char('0')); }
inline QString inspectionOrder(int r) { return QStringLiteral("Q") + n4(r); }

// A running record of yesterday for the step (or single-table job) `seq`.
inline QString runningRecord(const QString &record, const QString &order, const QString &seq, int bad = 0)
{
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                          "Equipment_Code, Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No) "
                          "VALUES ('%1', '%2', '%3', '%4', 'P10', 'M1', 'PA', 0, %5, '%6', '08:00', 1, 'E01')")
        .arg(order, seq, record.left(11), record)
        .arg(bad)
        .arg(kYesterday);
}

// A running general step with its record, on M6 (M1 stays free for the
// round's start).
inline QStringList runningStep(const QString &order, const QString &step, const QString &record, int orderQty)
{
    return {generalfixture::workOrder(order, "2"),
            generalfixture::step(step, order, 1, "PA", "P10", "M6", kYesterday, orderQty, "0", "", 1, "E01", "2"),
            runningRecord(record, order, step)};
}

inline QStringList components()
{
    QStringList s{
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, eono, type, car_code, "
                       "unit_code) VALUES ('C1', 'PP 레진', 'R-100', '01', '원자재', 'K1', 'KG')"),
        QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA', '', 'PA', "
                       "1), ('B-PA-1', 'B-PA', 'C1', 2)"),
    };
    int balance = 0;
    for (int i = 0; i < kLots.size(); ++i) {
        balance += kLotReceipts.at(i);
        s << QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, REG_DATE, IPGO_SU, culgo_su, "
                            "JEGO_SU) VALUES ('C1', '%1', '2026-12-0%2', %3, 0, %4)")
                 .arg(kLots.at(i))
                 .arg(i + 1)
                 .arg(kLotReceipts.at(i))
                 .arg(balance);
    }
    const char *kinds[][2] = {{"D01", "미성형"}, {"D02", "이물"}, {"D07", "웰드라인"}, {"D09", "치수 불량"}};
    for (const auto &k : kinds)
        s << QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('%1', '%2')")
                 .arg(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]))
          << QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES ('%1', 'P10')")
                 .arg(QString::fromUtf8(k[0]));
    return s;
}

inline QString badRow(const QString &record, const QString &kind, int qty)
{
    return QStringLiteral("INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, "
                          "Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, "
                          "User_Id) VALUES ('', '', '%1', '%2', '%3', %4, 'P10', 'M1', '기존', 'PA', 'OLD', "
                          "'2026-12-11', '170000', 'OLD')")
        .arg(record.left(11), record, kind)
        .arg(qty);
}

inline QStringList plant(int rounds, int terminals)
{
    using namespace vel::test::plant;
    QStringList s = generalfixture::masters() + components();
    for (int r = 1; r <= rounds; ++r) {
        const QString manage = QStringLiteral("M") + customerOrder(r);
        s << row(customerLine(manage, QStringLiteral("PO-") + customerOrder(r), QStringLiteral("J") + n4(r), 100));
        s << row(Order{.seq = customerOrder(r),
                       .manageNo = manage,
                       .jisiDate = "2026-12-10",
                       .orderQty = 100,
                       .qty = 0,
                       .bigo = "",
                       .endYn = "1"});
        s << row(Step{.seqSub = customerStep(r),
                      .seq = customerOrder(r),
                      .jakupSun = 1,
                      .process = "P10",
                      .wanDate = "2026-12-20",
                      .progress = 100,
                      .qty = 0,
                      .workers = 1,
                      .employeeNo = "E01",
                      .endYn = "1"});
        s << generalfixture::workOrder(generalOrder(r), "1")
          << generalfixture::step(generalStep(r), generalOrder(r), 1, "PA", "P10", "M1", kToday, 10, "0", "", 1, "E01",
                                  "1");
        for (int t = 0; t < terminals; ++t)
            s << runningStep(ownOrder(r, t), ownStep(r, t), ownRecord(r, t, terminals), 10);
        s << runningRecord(badRecord(r), QStringLiteral("BW"), QStringLiteral("BW%1-1").arg(r), 3)
          << badRow(badRecord(r), "D02", 3);
        s << generalfixture::job(cancelJob(r), "1", "P10", "M2", "PA", kToday, "", 10, 0, 0, "1");
    }
    return s;
}

// ---- the screens' inputs -------------------------------------------------------

inline vel::screens::workorder::JobStartInput customerStart(int r)
{
    vel::screens::workorder::JobStartInput in;
    in.hasOrders = true;
    in.hasStep = true;
    in.status = QStringLiteral("대기");
    in.workOrder = customerOrder(r);
    in.instructionDate = QStringLiteral("2026-12-10");
    in.step = customerStep(r);
    in.processCode = QStringLiteral("P10");
    in.productCode = QStringLiteral("PA");
    in.workerCode = QStringLiteral("E01");
    in.target = QStringLiteral("100");
    in.produced = QStringLiteral("0");
    in.workers = QStringLiteral("1");
    return in;
}

inline vel::general::GeneralStartInput generalStart(int r)
{
    vel::general::GeneralStartInput in;
    in.edition = vel::general::Edition::Steps;
    in.processSelected = in.hasRow = in.machineSelected = true;
    in.status = QStringLiteral("미진행");
    in.workOrder = generalOrder(r);
    in.job = generalStep(r);
    in.sequence = QStringLiteral("1");
    in.processCode = QStringLiteral("P10");
    in.equipmentCode = QStringLiteral("M1");
    in.productCode = QStringLiteral("PA");
    in.orderQty = QStringLiteral("10");
    in.produced = QStringLiteral("0");
    in.instructionDate = kToday;
    in.workerCode = QStringLiteral("E01");
    in.workers = QStringLiteral("1");
    return in;
}

// The run screen's end of `record` of step `step` (work order `order`),
// `good` entered, its component grid allocated from the ledger as the
// screen does when the quantity is entered.
inline vel::general::GeneralEndInput generalEnd(const QString &order, const QString &step, const QString &record,
                                                int good)
{
    vel::general::GeneralEndInput in;
    in.lblJakupdate = kToday;
    in.lbl_juya = QStringLiteral("주간");
    in.lblOp_seq_sub = record;
    in.lblProduct_name = QStringLiteral("프론트 범퍼 브라켓 LH");
    in.lbl_jakupjisi_num = step;
    in.lblProd_No = order;
    in.lblWC_code = QStringLiteral("P10");
    in.lblProduct_code = QStringLiteral("PA");
    in.lvEquipment_code = QStringLiteral("M1");
    in.lblLast_No = QStringLiteral("4");
    in.lblJakup_Sun = QStringLiteral("1");
    in.lblJakup_Cnt = in.lblOk_Cnt = QString::number(good);
    in.lblBad_Cnt = QStringLiteral("0");
    in.lblJisi_Cnt = QStringLiteral("10");
    in.lblJakupsu = QStringLiteral("1");
    in.lblemployee_no = QStringLiteral("E01");
    in.lblStDate = kToday;
    in.lblStTime = QStringLiteral("08:00");
    vel::general::LotRow c1;
    c1.component = QStringLiteral("C1");
    c1.usage = QStringLiteral("2");
    vel::general::LotQuantities q;
    q.good = q.produced = QString::number(good);
    q.goodLoaded = q.bad = q.badLoaded = QStringLiteral("0");
    vel::general::LedgerLots ledger(gCon, QString::fromLatin1(vel::general::kGeneralRunFormName));
    in.components = vel::general::allocateLots({c1}, q, ledger).rows;
    return in;
}

// The customer-edition run screen's end of round r's step at its target
// (100 of the order's 100), its labels as the screen loads them from the
// running record of the step, whichever terminal started it. All empty
// when the step has no running record.
inline vel::screens::run::JobEndInput customerEnd(int r)
{
    vel::screens::run::JobEndInput in;
    const RowValues rec = gfGetRow(QStringLiteral("SELECT Op_Seq_sub, Sdate, Stime FROM P_SANGSAN_MASTER "
                                                  "WHERE Seq_Sub = '%1'")
                                       .arg(gfSqlStr(customerStep(r))),
                                   gCon, QString::fromLatin1(vel::screens::run::kRunScreenFormName));
    if (rec.size() < 3)
        return in;
    in.lblJakupdate = QStringLiteral("2026-12-10");
    in.lbljuya = QStringLiteral("주간");
    in.lblOp_seq_sub = rec[0].toString();
    in.lblProduct_name = QStringLiteral("프론트 범퍼 브라켓 LH");
    in.lblSeq_Sub = customerStep(r);
    in.lbl_jakupjisi_num = customerOrder(r);
    in.lblProduct_code = QStringLiteral("PA");
    in.lblDemand_Su = in.lblJakup_Cnt = in.lblOk_Cnt = in.lblJisi_Cnt = QStringLiteral("100");
    in.lblJakupsu = QStringLiteral("1");
    in.lblemployee_no = QStringLiteral("E01");
    in.lblStDate = rec[1].toString();
    in.lblStTime = rec[2].toString();
    return in;
}

// "lot:take,lot:take" of an end's component rows.
inline QString takesOf(const vel::general::GeneralEndInput &in)
{
    QStringList out;
    for (const auto &row : in.components)
        out << row.lotNo + QLatin1Char(':') + QString::number(vel::general::takenQuantity(row.take).value_or(-1));
    return out.join(QLatin1Char(','));
}

inline vel::general::JobRegisterInput registration()
{
    vel::general::JobRegisterInput in;
    in.processCode = QStringLiteral("P10");
    in.equipmentCode = QStringLiteral("M2");
    in.hasProduct = true;
    in.productCode = QStringLiteral("PA");
    in.partNumber = QStringLiteral("86513-HV000");
    return in;
}

// The bad quantities terminal t saves for round r's record, per kind of
// kKinds (0 removes the kind).
inline QList<int> badOf(int t, int r) { return {t + 1, t % 2 == 0 ? 0 : r, 2 * t, (t + r) % 3}; }

inline vel::general::BadQtyPlan badSave(const QString &record, const QList<int> &qty)
{
    QList<vel::general::BadQtyRow> rows;
    for (int k = 0; k < kKinds.size(); ++k)
        rows << vel::general::BadQtyRow{record, "P10", "PA", kKinds.at(k), qty.at(k), QString(), kKinds.at(k)};
    vel::general::BadQtyContext c;
    c.record = record;
    c.equipment = QStringLiteral("M1");
    c.user = gUserID;
    c.now = road::kNow;
    return vel::general::planBadQtySave(rows, c);
}

// A self-inspection of work order `order` with two items, values from `v`.
inline vel::quality::InspectionInput inspection(const QString &order, int v)
{
    vel::quality::InspectionInput in;
    in.lblproduct_code = QStringLiteral("PA");
    in.lbl_seq = order;
    in.lbltest_num = QStringLiteral("S1");
    in.lbljuya = QStringLiteral("주간");
    in.lblipha_su = QString::number(v + 1);
    in.lblemployee_no = QStringLiteral("E01");
    in.optCheck = true;
    in.optPass = true;
    in.dtptest_date = road::kNow.date();
    for (const char *line : {"S1-1", "S1-2"}) {
        vel::quality::LineValues l;
        l.itemLine = QString::fromLatin1(line);
        l.x[0] = QString::number(10 + v);
        l.x[1] = QString::number(20 + v);
        l.check = QStringLiteral("1");
        l.judgement = QStringLiteral("OK");
        in.rows << l;
    }
    return in;
}

inline vel::quality::MoldSheetInput moldSheet(const QString &key)
{
    vel::quality::MoldSheetInput in;
    in.key = key;
    in.product = QStringLiteral("PA");
    in.date = kToday;
    for (int i = 0; i < vel::quality::moldColumns().size(); ++i)
        in.values << QString::number(i + 1);
    return in;
}

inline vel::reports::RouteSheetInput routeSheet(const QString &record)
{
    return vel::reports::RouteSheetInput{.recordNo = record,
                                         .productCode = QStringLiteral("PA"),
                                         .processName = QStringLiteral("사출"),
                                         .carName = QStringLiteral("HV300"),
                                         .goodQty = QStringLiteral("10"),
                                         .endDate = kToday,
                                         .pumbun = QStringLiteral("86513-HV000"),
                                         .productName = QStringLiteral("프론트 범퍼 브라켓 LH"),
                                         .employeeName = QStringLiteral("김민수")};
}

// ---- the file, read through SQLite's own API -----------------------------------

// The rows of `sql`, each joined with '|', numbers in one spelling.
inline QStringList fileLines(const QString &db, const QString &sql)
{
    vel::db::SqliteEngine engine(db);
    engine.setCreateIfMissing(false);
    vel::db::DbError err;
    if (!engine.open(err))
        return {QStringLiteral("<cannot open> ") + err.description};
    QStringList out;
    for (QStringList r : road::rawRows(engine.handle(), sql.toUtf8().constData())) {
        for (QString &field : r) {
            bool isNumber = false;
            const double n = field.toDouble(&isNumber);
            if (isNumber)
                field = QString::number(n, 'g', 15);
        }
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

// What holds on any plant of these roads, whatever ran on it:
// - the file is sound; every ledger row's balance is the sum of its
//   product's movements up to it (road::plantFaults' own checks);
// - today's records of both editions are numbered in one series over
//   Op_Seq, 001.. without gaps or twins, the customer's record as Op_Seq,
//   the general edition's as Op_Seq + "001";
// - no step or single-table job has two records, and none holds more than
//   one end: a finished step's quantity is its one record's, never more;
// - every consumption has its lot-history row;
// - the customer edition's steps and orders (R...) hold road::plantFaults'
//   own checks: a finished step has one ended record with its quantity, an
//   order is complete exactly when its steps are and its completion is
//   posted once;
// - no record has two bad-quantity rows of one kind, and every record's
//   Bad_Qty is the sum of its rows;
// - one self-inspection header per product, shift and work order, one line
//   per item under it.
inline QStringList faults(const QString &db)
{
    static const QRegularExpression kept(
        QStringLiteral("^(integrity_check|cannot|S_PRODUCT_STORE row|P_PRODUCT_STORE row|step R|order R)"));
    QStringList out = road::plantFaults(db).filter(kept);
    // The step (or single-table job) of a record: a customer-edition record
    // names it in Seq_Sub, a general-edition one in Seq.
    const QString kItem = QStringLiteral("CASE WHEN IFNULL(P.Seq_Sub,'') <> '' THEN P.Seq_Sub ELSE P.Seq END");
    const auto each = [&](const QString &what, const QString &sql) {
        for (const QString &l : fileLines(db, sql))
            out << what + QStringLiteral(": ") + l;
    };
    const QStringList today = fileLines(db,
                                        "SELECT Op_Seq, Op_Seq_sub, Seq FROM P_SANGSAN_MASTER WHERE "
                                        "Op_Seq LIKE '20261212%' ORDER BY Op_Seq");
    for (int i = 0; i < today.size(); ++i) {
        const QStringList f = today.at(i).split(QLatin1Char('|'));
        const QString due = road::kDay + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (f.value(0) != due)
            out << QStringLiteral("record %1 where %2 was due").arg(today.at(i), due);
        if (f.value(1) != f.value(0) && f.value(1) != f.value(0) + QStringLiteral("001"))
            out << QStringLiteral("record %1 has sub-number %2").arg(f.value(0), f.value(1));
    }
    each(QStringLiteral("a step or job with two records"),
         "SELECT " + kItem + ", COUNT(*) FROM P_SANGSAN_MASTER P GROUP BY " + kItem + " HAVING COUNT(*) > 1");
    each(QStringLiteral("a record ended twice or not whole"),
         "SELECT S.SEQ_SUB, S.END_YN, S.qty, P.Qty, P.Edate FROM B_JAKUPJISI_MASTER_SUB S JOIN P_SANGSAN_MASTER P "
         "ON "
             + kItem
             + " = S.SEQ_SUB WHERE (S.END_YN = '3') <> (P.Edate IS NOT NULL AND P.Edate <> '') "
               "OR IFNULL(S.qty,0) <> IFNULL(P.Qty,0)");
    each(QStringLiteral("a running step without its record"),
         "SELECT S.SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB S WHERE S.END_YN = '2' AND NOT EXISTS "
         "(SELECT 1 FROM P_SANGSAN_MASTER P WHERE "
             + kItem + " = S.SEQ_SUB)");
    each(QStringLiteral("a work-in-process addition not one per ended record"),
         "SELECT IPGO_NO_SUB, COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가' GROUP BY IPGO_NO_SUB "
         "HAVING COUNT(*) <> 1 OR IPGO_NO_SUB NOT IN (SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Edate <> '')");
    each(QStringLiteral("a consumption without its lot history"),
         "SELECT culgo_no_sub, lot_no FROM S_PRODUCT_STORE U WHERE CULGO_TYPE = '재공품소모' AND NOT EXISTS "
         "(SELECT 1 FROM S_LOT_HISTORY H WHERE H.ipgo_no_sub = U.culgo_no_sub AND H.culgo_lot_no = U.lot_no)");
    each(QStringLiteral("a bad-quantity kind twice"),
         "SELECT Op_seq_sub, ProcessBad_code FROM P_BADQTY GROUP BY Op_seq_sub, ProcessBad_code HAVING COUNT(*) > 1");
    each(QStringLiteral("a record's Bad_Qty not the sum of its rows"),
         "SELECT P.Op_Seq_sub, P.Bad_Qty FROM P_SANGSAN_MASTER P WHERE EXISTS (SELECT 1 FROM P_BADQTY B WHERE "
         "B.Op_seq_sub = P.Op_Seq_sub) AND P.Bad_Qty <> (SELECT SUM(Bad_Qty) FROM P_BADQTY B WHERE B.Op_seq_sub = "
         "P.Op_Seq_sub)");
    each(QStringLiteral("two inspection headers"),
         "SELECT product_code, process_juya, seq, COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT "
         "GROUP BY product_code, process_juya, seq HAVING COUNT(*) > 1");
    each(QStringLiteral("an inspection line twice or without its header"),
         "SELECT seq, process_test_num_sub, COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB L GROUP BY seq, product_code, "
         "process_juya, process_test_num_sub HAVING COUNT(*) > 1 OR NOT EXISTS (SELECT 1 FROM "
         "Q_CHOJUNGJONGTEST_RESULT H WHERE H.seq = L.seq AND H.product_code = L.product_code AND H.process_juya = "
         "L.process_juya AND H.process_num = L.process_num)");
    return out;
}

} // namespace groads
