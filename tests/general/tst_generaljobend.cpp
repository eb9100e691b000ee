// The general-edition job end on fresh embedded plants: the output's lot,
// the work-in-process ledger rows (output in, every component row out under
// its lot, later-dated balances shifted), the lot history, the step's added
// quantity and status, the record, the finished-product postings of a "완"
// step, a single-table job, and what must write nothing: two ends of one
// record, unreadable labels, a failing batch.

#include "dbrows.h"
#include "plantfixture.h"
#include "plantrows.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/connection.h"
#include "db/sqltext.h"
#include "general/generaljobend.h"
#include "screens/run/completion.h"

#include <QTest>

// Drives the general job end through lsGeneralJobEnd, or through planGeneralJobEnd and then
// runGeneralJobEnd, against a plant rebuilt in each slot from plantRows, and reads the written
// tables back with small SQL helpers. init fixes the clock at kNow and sets the user id, so end
// dates, times, minutes and user ids can be predicted; cleanup drops the plant, the clock and the
// user id. input turns a Job and its quantities into the screen's label values, and each slot
// changes only the labels it tests. Refusals and double ends are judged by comparing snapshot
// before and after the call. The metatype lets GeneralEndOutcome be a data column in refused_data.
Q_DECLARE_METATYPE(vel::general::GeneralEndOutcome)

using namespace vel::general;
using vel::test::queryLines;
using vel::test::queryValue;

namespace {

// Every date, time and minute count expected below follows from this instant: ends are dated
// 2026-12-12 at 10:30, so ledger rows dated 2026-12-13 count as later.
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30, 25));
// The whole message list of a successful end.
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
// The single message of a refused save, unlike the named messages for entries that are too large
// or wrong.
const QString kFailed = QStringLiteral("저장 실패");

// The running jobs of the plant, as the run screen shows them loaded.
struct Job {
    // input() maps these fields: record to lblOp_seq_sub, step to lbl_jakupjisi_num, order to
    // lblProd_No, process to lblWC_code, and lastNo and sun to lblLast_No and lblJakup_Sun. The
    // start date and time are the base for the record's minutes.
    QString record, step, order, process, lastNo, sun, startDate, startTime;
};
// S1: first of W1's two steps, 20 made by an earlier record.
const Job kS1{"20261212001", "ABCDEFGHIJ", "W1", "P10", "3", "1", "2026-12-12", "08:00"};
// S2: W1's last step, yielding the finished product.
const Job kS2{"20261212002", "W1-02", "W1", "P20", "3", "2", "2026-12-12", "09:00"};
// A single-table job (no step row), started yesterday evening, 5 made.
const Job kJob{"20261212003", "202612120011", "202612120011", "P10", "", "", "2026-12-11", "22:50"};

// The plant; S1's step number and process can be chosen.
QStringList plantRows(const QString &s1 = kS1.step, const QString &s1Process = kS1.process)
{
    using namespace vel::test::plant;
    // Masters built from the codes the inputs use: product PA, processes P10 and P20, employee
    // E01.
    QStringList s = masterRows({"PA"}, {"P10", "P20"}, {"E01"});
    // M1 and M2 are the components. MX, which refused swaps in, has no row here.
    s << QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name) VALUES ('M1', '수지'), "
                        "('M2', '인서트')");
    // W1 has two steps at status '2': S1 with 20 already made and W1-02 with none. W1's header
    // starts at 0, and the single-table job's header starts at 5 of 50.
    s << row(Order{.seq = "W1", .orderQty = 100, .qty = 0, .endYn = "2"})
      << row(Step{.seqSub = s1, .seq = "W1", .jakupSun = 1, .process = s1Process, .qty = 20, .endYn = "2"})
      << row(Step{.seqSub = "W1-02", .seq = "W1", .jakupSun = 2, .process = "P20", .qty = 0, .endYn = "2"})
      << row(Order{.seq = kJob.step, .orderQty = 50, .qty = 5, .endYn = "2"});
    // Each record is open, with quantity 0 and no end date, and starts at its Job's start date and
    // time.
    const auto record = [](const QString &number, const QString &seq, const Job &j) {
        return row(Record{.prodNo = j.order,
                          .seq = seq,
                          .opSeq = number,
                          .productCode = "PA",
                          .qty = "0",
                          .sdate = j.startDate,
                          .edate = "",
                          .stime = j.startTime});
    };
    // S1's record takes the chosen step number, so in outputLot the lot follows it.
    s << record(kS1.record, s1, kS1) << record(kS2.record, kS2.step, kS2) << record(kJob.record, kJob.step, kJob);
    // Work in process: M1's lot A, and rows dated tomorrow that the end
    // must shift.
    const auto ledger = [](const char *product, const char *lot, const char *date, int in, int balance) {
        // Raw rows that carry only product, lot, date, received and balance. The other columns
        // stay NULL and read back as empty or 0 in wipRows.
        return QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, REG_DATE, IPGO_SU, JEGO_SU) "
                              "VALUES ('%1', '%2', '%3', %4, %5)")
            .arg(QString::fromUtf8(product), QString::fromUtf8(lot), QString::fromUtf8(date))
            .arg(in)
            .arg(balance);
    };
    // Lot A is dated before today, so no shift reaches it. Lot B and PA's lot X are dated
    // 2026-12-13, after the end date, so every M1 consumption shifts B and every PA posting shifts
    // X.
    s << ledger("M1", "A", "2026-12-10", 50, 50) << ledger("M1", "B", "2026-12-13", 40, 90)
      << ledger("PA", "X", "2026-12-13", 100, 100);
    return s;
}

// A component row "component|lot|투입수량", named "부품 {component}".
LotRow component(const QString &entry)
{
    // value() returns empty text for a missing field, so "M2|C'7|" gives an empty take, and
    // ledgerAndHistory shows that empty take posted as 0.
    const QStringList f = entry.split(QLatin1Char('|'));
    LotRow r;
    r.component = f.value(0);
    // This name labels the component in the too-large message, for example "부품 M2 투입수량".
    r.name = QStringLiteral("부품 ") + r.component;
    r.lotNo = f.value(1);
    r.take = f.value(2);
    return r;
}

// Only the labels the end reads are filled. Date, shift and product PA are fixed to match
// plantRows.
GeneralEndInput input(const Job &j, const QString &good, const QString &bad, const QString &toProduce,
                      const QStringList &components = {}, const QString &wan = QString())
{
    GeneralEndInput in;
    in.lblJakupdate = QStringLiteral("2026-12-12");
    in.lbl_juya = QStringLiteral("주간");
    in.lblOp_seq_sub = j.record;
    in.lblProduct_name = QStringLiteral("프론트 범퍼 브라켓 LH");
    in.lbl_jakupjisi_num = j.step;
    in.lblProd_No = j.order;
    in.lblWC_code = j.process;
    in.lblProduct_code = QStringLiteral("PA");
    in.lvEquipment_code = QStringLiteral("INJ-1");
    in.lblWan_Yn = wan;
    in.lblLast_No = j.lastNo;
    in.lblJakup_Sun = j.sun;
    in.lblOk_Cnt = good;
    in.lblBad_Cnt = bad;
    // The worked quantity is good plus bad: 30 and 2 give 32. refused overrides it on its own to
    // reach the zero-quantity case.
    in.lblJakup_Cnt = vel::numberText(good.toDouble() + bad.toDouble());
    in.lblJisi_Cnt = toProduce;
    // Two workers, which the record keeps as employee_Su.
    in.lblJakupsu = QStringLiteral("2");
    in.lblemployee_no = QStringLiteral("E01");
    // The record's minutes count from here: 08:00 to the clock's 10:30 gives 150.
    in.lblStDate = j.startDate;
    in.lblStTime = j.startTime;
    // Component rows keep the given order, and refused relies on index 1 being M2.
    for (const QString &c : components)
        in.components << component(c);
    return in;
}

// Everything the job end may write.
QStringList snapshot()
{
    // Each table name comes before its rows. Equal snapshots before and after a call therefore
    // show that no table gained, lost or changed a row.
    QStringList out;
    for (const char *t : {"P_SANGSAN_MASTER", "B_JAKUPJISI_MASTER", "B_JAKUPJISI_MASTER_SUB", "S_PRODUCT_STORE",
                          "P_PRODUCT_STORE", "P_PRODUCT_IPGO", "S_LOT_HISTORY"})
        out << QString::fromLatin1(t) << queryLines(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t));
    return out;
}

QStringList wipRows()
{
    // A NULL text reads as empty text, a NULL number as 0.
    return queryLines("SELECT PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_NO, IPGO_NO_SUB, IPGO_SU, culgo_no, "
                      "culgo_no_sub, culgo_su, lot_no, JEGO_SU FROM S_PRODUCT_STORE ORDER BY idx");
}

// "Qty|Bad_Qty|EDATE|ETIME|MIN|EMPLOYEE_SU|employee_no|lot_no" of a record.
QString recordOf(const QString &record)
{
    // Edate and Etime come from the clock, not from lblEdTime, which changes only Min.
    return queryLines("SELECT Qty, Bad_Qty, Edate, Etime, Min, employee_Su, employee_No, ISNULL(lot_no,'') "
                      "FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '"
                      + record + "'")
        .value(0);
}

// "Qty|end_date|end_yn" of a step.
QString stepOf(const QString &step)
{
    // When no step matches, value(0) gives empty text, so the comparison fails cleanly instead of
    // reading past the list.
    return queryLines("SELECT qty, ISNULL(end_date,''), END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '" + step
                      + "'")
        .value(0);
}

// "QTY|end_date|end_yn" of a work-order header.
QString headerOf(const QString &seq)
{
    // '0||2' is W1's header as plantRows inserts it, so seeing it means the end left the header
    // alone.
    return queryLines("SELECT QTY, ISNULL(end_date,''), end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '" + seq + "'")
        .value(0);
}

} // namespace

// Each slot opens its own plant. init resets the clock, so a slot that advances it does not affect
// the next slot.
class tst_GeneralJobEnd : public QObject {
    Q_OBJECT

    vel::FixedClock m_clock{kNow};
    // Keeps the fixed clock in effect from init to cleanup.
    std::unique_ptr<vel::ScopedClock> m_scoped;
    std::unique_ptr<vel::test::PlantFixture> m_plant;

    // Returns false when the fixture cannot open, so QVERIFY stops the slot before any end is
    // tried.
    bool openPlant(const QStringList &rows = plantRows())
    {
        m_plant = vel::test::PlantFixture::open(rows);
        return bool(m_plant);
    }

private slots:
    void init()
    {
        // Undoes the minute that twoEndsOfOneRecord adds with advanceSecs.
        m_clock.set(kNow);
        m_scoped = std::make_unique<vel::ScopedClock>(m_clock);
        // The quote in the user id checks that user_id is written unchanged, which
        // ledgerAndHistory compares.
        gUserID = QStringLiteral("U'1");
    }
    void cleanup()
    {
        // Drops the plant, then the clock, and clears the user id, so no slot inherits another
        // slot's state.
        m_plant.reset();
        m_scoped.reset();
        gUserID.clear();
    }

    // The output's lot as the record, the ledger and the history get it.
    void outputLot_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("historyProcess");
        // The lot is characters 3 to 8 of the step number, a slash, then the process: "ABCDEFGHIJ"
        // gives "CDEFGH", so the lot is "CDEFGH/P10".
        QTest::newRow("characters 3 to 8, process") << "ABCDEFGHIJ"
                                                    << "P10"
                                                    << "CDEFGH/P10"
                                                    << "P10";
        // An empty process is written as "Empty" in both the lot and the history's process_code.
        QTest::newRow("no process: Empty") << "ABCDEFGHIJ"
                                           << ""
                                           << "CDEFGH/Empty"
                                           << "Empty";
        // A four-character step number is kept whole rather than sliced.
        QTest::newRow("short step number") << "W1-1"
                                           << "P10"
                                           << "W1-1/P10"
                                           << "P10";
        // "O'NEILL-01" gives the characters "NEILL-", and the quote in the process is stored as
        // typed.
        QTest::newRow("quotes kept") << "O'NEILL-01"
                                     << "P'1"
                                     << "NEILL-/P'1"
                                     << "P'1";
    }
    void outputLot()
    {
        QFETCH(QString, step);
        QFETCH(QString, process);
        QFETCH(QString, lot);
        QFETCH(QString, historyProcess);
        // The planted S1 row and its record use the same step and process as the input.
        QVERIFY(openPlant(plantRows(step, process)));
        Job j = kS1;
        j.step = step;
        j.process = process;
        // One component row, so the history gets exactly one row.
        const GeneralEndResult r = lsGeneralJobEnd(input(j, "30", "0", "80", {"M1|A|25"}));
        QCOMPARE(r.messages, QStringList{kSaved});
        QCOMPARE(r.lot, lot);
        QCOMPARE(queryValue("SELECT lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212001'"), lot);
        // The output's addition row carries the lot.
        QCOMPARE(queryValue("SELECT lot_no FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가'"), lot);
        QCOMPARE(queryLines("SELECT lot_no, process_code FROM S_LOT_HISTORY"), QStringList{lot + "|" + historyProcess});
    }

    // A component's consumption is the output's addition with its own
    // lines: upper-case out columns, the quantity taken without sign, the
    // component's lot, its balance, and two spellings of the inner query.
    void consumptionText()
    {
        // The product and lot contain quotes, so the doubled-quote forms can be checked.
        vel::screens::run::CompletionValues v;
        v.product = QStringLiteral("M'1");
        v.record = QStringLiteral("20261212001");
        v.quantity = QStringLiteral("3");
        v.today = QStringLiteral("2026-12-12");
        v.user = QStringLiteral("U1");
        v.lot = QStringLiteral("L'7");
        // The expected consumption text starts as the addition text split into its lines.
        QStringList expected = vel::screens::run::sqlWipAddition(v).split(QChar(10));
        const QStringList out{"    CULGO_NO,",   "    CULGO_NO_SUB,", "    PRODUCT_CODE,", "    CULGO_SU,",
                              "    CULGO_TYPE,", "    lot_no,",       "    JEGO_SU,",      "    REG_DATE,",
                              "    last_date,",  "    last_time,",    "    user_id"};
        // The eleven upper-case out columns replace the addition's column list from entry 3
        // onward.
        for (int i = 0; i < out.size(); ++i)
            expected[3 + i] = out.at(i);
        // Entries 20 and 22 hold the consumption type and the balance lowered by 3. When there is
        // no earlier balance, it becomes -3.
        expected[20] = QStringLiteral(" '재공품소모',");
        expected[22] = QStringLiteral("     isnull(C.jego_su-3, - 3), ");
        // Entries 35 and 38 are where the two inner queries differ: a date filter, and a right
        // join to B_PRODUCT_MASTER.
        expected[35] = QStringLiteral("  Where reg_date <='2026-12-12'");
        expected[38] = QStringLiteral("RIGHT JOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE");
        // These checks pin that entries 21 and 39, kept from the addition, already hold the lot
        // and product with doubled quotes.
        QCOMPARE(expected.value(21), QStringLiteral(" 'L''7',"));
        QCOMPARE(expected.value(39), QStringLiteral(" WHERE AA.PRODUCT_CODE = 'M''1'"));
        QCOMPARE(vel::screens::run::sqlWipConsumption(v).split(QChar(10)), expected);
        // The shift lowers every later-dated row of the product by the quantity, with no lot
        // condition.
        QCOMPARE(vel::screens::run::sqlWipConsumedShift(v),
                 QStringLiteral("\n Update S_PRODUCT_STORE\n Set Jego_Su = Jego_Su - 3\n WHERE product_code = "
                                "'M''1'  And reg_date > '2026-12-12'"));
    }

    // One end of a step that is not the last: the output in, every
    // component row out under its lot (later-dated rows shifted), one
    // history row per component row, no finished-product postings, the
    // header untouched.
    void ledgerAndHistory()
    {
        QVERIFY(openPlant());
        // Three component rows: M1 lot A taking 25, M1 lot "0" taking -3.5, and M2 with a quoted
        // lot and no quantity.
        const GeneralEndResult r = lsGeneralJobEnd(input(kS1, "30", "2", "80", {"M1|A|25", "M1|0|-3.5", "M2|C'7|"}));
        QCOMPARE(r.outcome, GeneralEndOutcome::Ended);
        QVERIFY(r.clearsScreen());
        // Status '1', because the step reaches 20 + 30 = 50, short of 80.
        QCOMPARE(r.status, QStringLiteral("1"));
        const QString lot = QStringLiteral("CDEFGH/P10");
        const QString rec = QStringLiteral("20261212001|20261212001|");
        // Later rows shift: M1 lot B goes 90 - 25 - 4 = 61, and PA lot X goes 100 + 30 = 130. The
        // -3.5 is taken without sign and rounds half to even to 4. Consumption balances chain on
        // M1's last balance: 50 - 25 = 25, then 25 - 4 = 21. M2's empty take posts 0 with balance
        // 0.
        QCOMPARE(wipRows(),
                 (QStringList{
                     "M1|2026-12-10||||50|||0|A|50",
                     "M1|2026-12-13||||40|||0|B|61",
                     "PA|2026-12-13||||100|||0|X|130",
                     "PA|2026-12-12|재공품추가|" + rec + "30|||0|" + lot + "|30",
                     "M1|2026-12-12|재공품소모|||0|" + rec + "25|A|25",
                     "M1|2026-12-12|재공품소모|||0|" + rec + "4|0|21",
                     "M2|2026-12-12|재공품소모|||0|" + rec + "0|C'7|0",
                 }));
        // Each history row ties the record and PA's output lot to one component row and its lot,
        // with the process, equipment and date.
        const QString h = QStringLiteral("20261212001|PA||");
        const QString tail = QStringLiteral("|P10|INJ-1|2026-12-12");
        QCOMPARE(queryLines("SELECT ipgo_no_sub, ipgo_product_code, culgo_no_sub, culgo_product_code, lot_no, "
                            "culgo_lot_no, process_code, equipment_code, reg_date FROM S_LOT_HISTORY ORDER BY idx"),
                 (QStringList{h + "M1|" + lot + "|A" + tail, h + "M1|" + lot + "|0" + tail,
                              h + "M2|" + lot + "|C'7" + tail}));
        // A step without "완" posts nothing to finished products.
        QCOMPARE(queryValue("SELECT COUNT(*) FROM P_PRODUCT_STORE"), QStringLiteral("0"));
        QCOMPARE(queryValue("SELECT COUNT(*) FROM P_PRODUCT_IPGO"), QStringLiteral("0"));
        QCOMPARE(headerOf("W1"), QStringLiteral("0||2"));
        // Only rows the end wrote have a CULGO_TYPE, and all of them carry the user id from init.
        QCOMPARE(queryValue("SELECT DISTINCT user_id FROM S_PRODUCT_STORE WHERE CULGO_TYPE <> ''"),
                 QStringLiteral("U'1"));
    }

    // The step adds the good quantity to what earlier records brought; the
    // record gets this run's figures.
    void stepAndRecord_data()
    {
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("toProduce");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("record");
        // Step: 20 + 30 = 50, no end date, status '1'. Record: 30 good, 2 bad, ended 2026-12-12 at
        // 10:30, 150 minutes from 08:00, 2 workers, E01, and the S1 lot.
        QTest::newRow("short of the target: '1', no end date") << "30"
                                                               << "2"
                                                               << "80"
                                                               << ""
                                                               << "50||1"
                                                               << "30|2|2026-12-12|10:30|150|2|E01|CDEFGH/P10";
        // The step reaches 20 + 80 = 100 against 80 to produce, so it gets status '3' and today as
        // its end date.
        QTest::newRow("target reached: '3' with today") << "80"
                                                        << "0"
                                                        << "80"
                                                        << ""
                                                        << "100|2026-12-12|3"
                                                        << "80|0|2026-12-12|10:30|150|2|E01|CDEFGH/P10";
        // Bad pieces only: the step stays at 20 with status '1', and the record has 0 good and 5
        // bad.
        QTest::newRow("bad only") << "0"
                                  << "5"
                                  << "80"
                                  << ""
                                  << "20||1"
                                  << "0|5|2026-12-12|10:30|150|2|E01|CDEFGH/P10";
        // The step adds 30.5 as entered, giving 50.5, but the record rounds it half to even to 30.
        // An end time of 10:00 makes the minutes 120, while Etime still shows the clock's 10:30.
        QTest::newRow("half to even on the record, as entered on the step; end time for the minutes")
            << "30.5"
            << "0"
            << "80"
            << "10:00"
            << "50.5||1"
            << "30|0|2026-12-12|10:30|120|2|E01|CDEFGH/P10";
    }
    void stepAndRecord()
    {
        QFETCH(QString, good);
        QFETCH(QString, bad);
        QFETCH(QString, toProduce);
        QFETCH(QString, endTime);
        QFETCH(QString, step);
        QFETCH(QString, record);
        QVERIFY(openPlant());
        // One small consumption keeps every row the same apart from the quantities under test.
        GeneralEndInput in = input(kS1, good, bad, toProduce, {"M1|A|1"});
        in.lblEdTime = endTime;
        QCOMPARE(lsGeneralJobEnd(in).messages, QStringList{kSaved});
        QCOMPARE(stepOf(kS1.step), step);
        QCOMPARE(recordOf(kS1.record), record);
        // S2 keeps the planted '0||2', so the end touches only its own step.
        QCOMPARE(stepOf(kS2.step), QStringLiteral("0||2"));
    }

    // The last step yields the finished product: the output lot passes on to
    // finished products, and the header gets the quantity and the status.
    void finishedProductStep()
    {
        QVERIFY(openPlant());
        // S2 with "완": 100 good against 100 to produce, taking 10 from M1 lot A.
        const GeneralEndResult r = lsGeneralJobEnd(input(kS2, "100", "0", "100", {"M1|A|10"}, "완"));
        QCOMPARE(r.messages, QStringList{kSaved});
        // "W1-02" has five characters and is kept whole.
        const QString lot = QStringLiteral("W1-02/P20");
        const QString rec = QStringLiteral("20261212002|20261212002|");
        // PA's addition of 100 is followed by a "제품투입" removal of the same lot. That leaves PA's
        // balance at 0 and lot X at 100 + 100 - 100 = 100. M1 lot B shifts to 90 - 10 = 80, and
        // the consumption row shows 50 - 10 = 40.
        QCOMPARE(wipRows(),
                 (QStringList{
                     "M1|2026-12-10||||50|||0|A|50",
                     "M1|2026-12-13||||40|||0|B|80",
                     "PA|2026-12-13||||100|||0|X|100",
                     "PA|2026-12-12|재공품추가|" + rec + "100|||0|" + lot + "|100",
                     "M1|2026-12-12|재공품소모|||0|" + rec + "10|A|40",
                     "PA|2026-12-12|제품투입|||0|" + rec + "100|" + lot + "|0",
                 }));
        // The same lot and 100 go into P_PRODUCT_STORE as "제품입고" and into P_PRODUCT_IPGO.
        QCOMPARE(queryLines("SELECT PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_NO_SUB, IPGO_SU, lot_no, JEGO_SU "
                            "FROM P_PRODUCT_STORE"),
                 QStringList{"PA|2026-12-12|제품입고|20261212002|100|" + lot + "|100"});
        QCOMPARE(queryLines("SELECT ipgo_no_sub, product_code, lot_no, ipgo_su FROM P_PRODUCT_IPGO"),
                 QStringList{"20261212002|PA|" + lot + "|100"});
        QCOMPARE(stepOf(kS2.step), QStringLiteral("100|2026-12-12|3"));
        // As the last step, S2 also sets the header to 100, today and '3', unlike
        // ledgerAndHistory, where the header stays '0||2'.
        QCOMPARE(headerOf("W1"), QStringLiteral("100|2026-12-12|3"));
    }

    // A job of the single-table kind has no step row: its header gets the
    // quantity and status. The end time counts on the start date.
    void singleTableJob_data()
    {
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("record");
        // The header goes 5 + 45 = 50 against 45 to produce, so '3'. Minutes run from 2026-12-11
        // 22:50 to 10:30, which is 700. The lot is characters 3 to 8 of "202612120011", "261212",
        // then P10.
        QTest::newRow("finished") << "45"
                                  << ""
                                  << "50|2026-12-12|3"
                                  << "45|0|2026-12-12|10:30|700|2|E01|261212/P10";
        // The header goes 5 + 10 = 15, so '1'. The end time 23:40 is read on the start date: 22:50
        // to 23:40 is 50 minutes.
        QTest::newRow("short, end time on the start date") << "10"
                                                           << "23:40"
                                                           << "15||1"
                                                           << "10|0|2026-12-12|10:30|50|2|E01|261212/P10";
    }
    void singleTableJob()
    {
        QFETCH(QString, good);
        QFETCH(QString, endTime);
        QFETCH(QString, header);
        QFETCH(QString, record);
        QVERIFY(openPlant());
        GeneralEndInput in = input(kJob, good, "0", "45", {"M1|A|2"});
        in.lblEdTime = endTime;
        // The plan is checked for the single-table kind before it runs.
        const GeneralEndPlan plan = planGeneralJobEnd(in);
        QVERIFY(plan.singleTable);
        QCOMPARE(runGeneralJobEnd(plan).messages, QStringList{kSaved});
        QCOMPARE(headerOf(kJob.step), header);
        QCOMPARE(recordOf(kJob.record), record);
        // One history row for the one component row.
        QCOMPARE(queryValue("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = '20261212003'"),
                 QStringLiteral("1"));
        // W1's header and S1's step stay as planted.
        QCOMPARE(headerOf("W1"), QStringLiteral("0||2"));
        QCOMPARE(stepOf(kS1.step), QStringLiteral("20||2"));
    }

    // Two ends of one record: one set of postings; the other is refused
    // whole with "저장 실패".
    void twoEndsOfOneRecord_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("two terminals, both planned before either saved") << "together";
        QTest::newRow("a second terminal after the first saved") << "after";
        QTest::newRow("a screen left on the old record after the step restarted") << "restarted";
    }
    void twoEndsOfOneRecord()
    {
        QFETCH(QString, how);
        QVERIFY(openPlant());
        // A second connection to the same database stands in for another terminal.
        auto other = std::make_unique<vel::db::Connection>();
        vel::db::DbError err;
        QVERIFY(other->Open(err) && other->setDefaultDatabase(QStringLiteral("VELMORAK"), err));
        // Two component rows give the one successful end two history rows to count.
        const GeneralEndInput in = input(kS1, "30", "0", "80", {"M1|A|25", "M2|C|1"});

        GeneralEndPlan second;
        const GeneralEndPlan first = planGeneralJobEnd(in);
        QVERIFY(first.ready);
        if (how == QLatin1String("together")) {
            // Both plans are made before either runs, so the second plan cannot see the first end.
            second = planGeneralJobEnd(in, other);
            QVERIFY(second.ready);
        }
        QCOMPARE(runGeneralJobEnd(first).outcome, GeneralEndOutcome::Ended);
        if (how == QLatin1String("restarted")) {
            // The step goes back to '2' and a new open record 20261212009 is added, while the
            // input still names the old record.
            vel::test::execSql("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '2' WHERE SEQ_SUB = 'ABCDEFGHIJ'");
            vel::test::execSql(vel::test::plant::row(vel::test::plant::Record{
                .prodNo = "W1", .seq = "ABCDEFGHIJ", .opSeq = "20261212009", .sdate = "2026-12-12", .edate = ""}));
        }
        // A minute later, any write would carry a different time, so an equal snapshot also shows
        // that no row was rewritten.
        m_clock.advanceSecs(60);
        const QStringList before = snapshot();
        GeneralEndResult r;
        if (how == QLatin1String("together"))
            r = runGeneralJobEnd(second, other);
        else if (how == QLatin1String("after"))
            r = lsGeneralJobEnd(in, other);
        else
            r = lsGeneralJobEnd(in);
        // Every route is refused with the plain save-failed message.
        QCOMPARE(r.outcome, GeneralEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        QCOMPARE(snapshot(), before);
        // Only the first end's addition row and its two history rows exist.
        QCOMPARE(queryValue("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가'"),
                 QStringLiteral("1"));
        QCOMPARE(queryValue("SELECT COUNT(*) FROM S_LOT_HISTORY"), QStringLiteral("2"));
        // The step holds 20 + 30 = 50 once. In the restarted case its status is the '2' set above.
        QCOMPARE(stepOf(kS1.step),
                 how == QLatin1String("restarted") ? QStringLiteral("50||2") : QStringLiteral("50||1"));
        // The extra connection closes before cleanup drops the plant.
        other.reset();
    }

    // Labels that cannot be read, or say there is nothing to end: the
    // message, and nothing written.
    void refused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // This column needs the metatype declared at the top.
        QTest::addColumn<GeneralEndOutcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QStringList failed{kFailed};
        // "nojob" clears the date, shift, record and product name labels, and that outcome carries
        // no message.
        QTest::newRow("no job loaded") << "nojob"
                                       << "" << GeneralEndOutcome::NoJob << QStringList{};
        // A worked quantity of 0 has its own outcome and message.
        QTest::newRow("nothing produced")
            << "lblJakup_Cnt"
            << "0" << GeneralEndOutcome::ZeroQuantity << QStringList{QStringLiteral("생산수량이 0입니다.")};
        QTest::newRow("empty 작업 인원") << "lblJakupsu"
                                         << "" << GeneralEndOutcome::SaveFailed << failed;
        QTest::newRow("no start time: no 경과시간") << "lblStTime"
                                                    << "" << GeneralEndOutcome::SaveFailed << failed;
        // 07:59 is one minute before S1's 08:00 start.
        QTest::newRow("end before the start") << "lblEdTime"
                                              << "07:59" << GeneralEndOutcome::WrongEndTime
                                              << QStringList{QStringLiteral("종료시간이 잘못 입력되었습니다.")};
        QTest::newRow("negative good quantity") << "lblOk_Cnt"
                                                << "-5" << GeneralEndOutcome::SaveFailed << failed;
        // A thousands separator makes the text unreadable as a number.
        QTest::newRow("투입수량 no number") << "take"
                                            << "1,200" << GeneralEndOutcome::SaveFailed << failed;
        // Entries too large for where the end writes them: named, nothing sent.
        const auto tooLarge = [](const char *field) {
            return QStringList{QString::fromUtf8(field) + QStringLiteral(": 값이 너무 큽니다.")};
        };
        QTest::newRow("양품 수량 of sixteen digits")
            << "lblOk_Cnt"
            << "1000000000000000" << GeneralEndOutcome::Refused << tooLarge("양품 수량");
        // Rounding counts: 999999999999999.6 becomes 1000000000000000, which has sixteen digits.
        QTest::newRow("양품 수량 rounding to sixteen digits")
            << "lblOk_Cnt"
            << "999999999999999.6" << GeneralEndOutcome::Refused << tooLarge("양품 수량");
        QTest::newRow("불량 수량 of twenty digits")
            << "lblBad_Cnt"
            << "99999999999999999999" << GeneralEndOutcome::Refused << tooLarge("불량 수량");
        QTest::newRow("작업 인원 beyond 16 bits") << "lblJakupsu"
                                                  << "40000" << GeneralEndOutcome::Refused << tooLarge("작업 인원");
        // For a component, the message names the row's name plus 투입수량, here "부품 M2".
        QTest::newRow("투입수량 of sixteen digits")
            << "take"
            << "1000000000000000" << GeneralEndOutcome::Refused << tooLarge("부품 M2 투입수량");
        // No record has this number.
        QTest::newRow("record gone") << "lblOp_seq_sub"
                                     << "20261299999" << GeneralEndOutcome::SaveFailed << failed;
        // MX has no B_PRODUCT_MASTER row.
        QTest::newRow("component not in the product master") << "component"
                                                             << "MX" << GeneralEndOutcome::SaveFailed << failed;
        // The failure comes after earlier statements of the batch ran, and the unchanged snapshot
        // shows none of them remain.
        QTest::newRow("a statement fails mid-batch") << "trigger"
                                                     << "" << GeneralEndOutcome::SaveFailed << failed;
    }
    void refused()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(GeneralEndOutcome, outcome);
        QFETCH(QStringList, messages);
        QVERIFY(openPlant());
        // With two component rows, "take" and "component" can change the second row, M2, and the
        // trigger hits the second history row.
        GeneralEndInput in = input(kS1, "30", "0", "80", {"M1|A|25", "M2|C|1"});
        if (label == QLatin1String("nojob")) {
            in.lblJakupdate.clear();
            in.lbl_juya.clear();
            in.lblOp_seq_sub.clear();
            in.lblProduct_name.clear();
        } else if (label == QLatin1String("take")) {
            in.components[1].take = value;
        } else if (label == QLatin1String("component")) {
            in.components[1].component = value;
        } else if (label == QLatin1String("trigger")) {
            // The history's second row fails, after the ledger rows went in.
            vel::test::execRaw("CREATE TRIGGER fail_history BEFORE INSERT ON S_LOT_HISTORY "
                               "WHEN NEW.culgo_product_code = 'M2' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        } else {
            // Member pointers let one table set whichever label the data row names.
            const QHash<QString, QString GeneralEndInput::*> labels{
                {"lblJakup_Cnt", &GeneralEndInput::lblJakup_Cnt}, {"lblJakupsu", &GeneralEndInput::lblJakupsu},
                {"lblStTime", &GeneralEndInput::lblStTime},       {"lblEdTime", &GeneralEndInput::lblEdTime},
                {"lblOk_Cnt", &GeneralEndInput::lblOk_Cnt},       {"lblOp_seq_sub", &GeneralEndInput::lblOp_seq_sub},
                {"lblBad_Cnt", &GeneralEndInput::lblBad_Cnt},
            };
            // An unknown label stops the row instead of running an unchanged input.
            QVERIFY(labels.contains(label));
            in.*labels.value(label) = value;
        }
        // The snapshot is taken after any trigger is created, so the trigger itself does not count
        // as a change.
        const QStringList before = snapshot();
        const GeneralEndResult r = lsGeneralJobEnd(in);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.messages, messages);
        // No refusal clears the screen, so the entered values stay.
        QVERIFY(!r.clearsScreen());
        QCOMPARE(snapshot(), before);
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(tst_GeneralJobEnd)
#include "tst_generaljobend.moc"
