// The general-edition run screen (frm_S_dayReport) driven offscreen on fresh
// embedded plants: the job a record loads (a step's or a single-table job's,
// the empty state, the quantity still to produce never below 0, the record's
// own bad quantity), the component grid with and without lots chosen
// beforehand, the lots allocated to it and split over rows as the good and
// bad quantities change, the quantity mirror and the elapsed minutes, more
// machines than buttons, the job end through "작업종료", and the hand-over
// from both general work-order screens and back.

#include "dbrows.h"
#include "generalfixture.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"

#include "db/localip.h"
#include "dialogs/frmkey2.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadmodel.h"
#include "grid/spreadpalette.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace generalfixture;
using vel::test::clickLabel;
using vel::test::keypad;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::press;
using vel::test::queryValue;
using Run = frm_S_dayReport;

namespace {

const QString kR0 = QStringLiteral("20261211001001"); // W1-1, ended yesterday: 30 good, 1 bad
const QString kR1 = QStringLiteral("20261212001001"); // W1-1 on M1, running, nothing yet
const QString kR2 = QStringLiteral("20261212002001"); // W2-1 on M2, running, 3 good, 5 bad
const QString kR3 = QStringLiteral("20261212003001"); // W3-1 on M1, its step completed
const QString kR4 = QStringLiteral("20261212004001"); // single-table job J on M3
const QString kJob = QStringLiteral("202612120091");  // the single-table job's SEQ

QString record(const QString &number, const QString &seq, const QString &prodNo, const QString &machine,
               const QString &process, const QString &product, int qty, int bad, const QString &edate = QString())
{
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                          "Equipment_Code, Product_Code, Qty, Bad_Qty, Sdate, Stime, Edate, employee_Su, employee_No, "
                          "EMPLOYEE_No2) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', '%7', %8, %9, '2026-12-12', "
                          "'08:00', %10, 2, 'E01', 'E02')")
        .arg(prodNo, seq, number.left(11), number, process, machine, product)
        .arg(qty)
        .arg(bad)
        .arg(edate.isEmpty() ? QStringLiteral("NULL") : "'" + edate + "'");
}

// Product PA is made of C1 (usage 2: 선진행재고-01 5, A 8, B 30 in stock)
// and C2 (usage 0.5: L1 100), both in use (the lot dialog lists their lots).
QStringList components()
{
    return {
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, eono, type, car_code, "
                       "unit_code, use_yn) VALUES ('C1', 'PP 레진', 'R-100', '01', '원자재', 'K1', 'KG', 1)"),
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, eono, type, car_code, "
                       "unit_code, use_yn) VALUES ('C2', '인서트 너트', 'N-200', '02', '부자재', 'K1', 'EA', 1)"),
        QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA', '', 'PA', 1)"),
        QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA-1', 'B-PA', "
                       "'C1', 2)"),
        QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA-2', 'B-PA', "
                       "'C2', 0.5)"),
        QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES ('C1', "
                       "'B', 30, 0, '2026-12-01')"),
        QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES ('C1', "
                       "'A', 10, 2, '2026-12-02')"),
        QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES ('C1', "
                       "'선진행재고-01', 5, 0, '2026-12-05')"),
        QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES ('C2', "
                       "'L1', 100, 0, '2026-12-03')"),
        QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('D01', '미성형')"),
        QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('D02', '이물')"),
        QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES ('D01', 'P10')"),
        QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES ('D02', 'P10')"),
    };
}

QStringList runPlant()
{
    const QString today = QStringLiteral("2026-12-12");
    QStringList s = masters() + components();
    s << workOrder("W1", "2") << workOrder("W2", "2") << workOrder("W3", "3");
    s << step("W1-1", "W1", 1, "PA", "P10", "M1", today, 100, "30", "", 2, "E01", "2")
      << step("W2-1", "W2", 1, "PB", "P10", "M2", today, 50, "80", "", 1, "E01", "2")
      << step("W3-1", "W3", 1, "PA", "P10", "M1", today, 10, "10", "", 1, "E01", "3", today);
    s << job("20261212009", "1", "P20", "M3", "PA", today, "", 40, 10, 0, "2");
    s << record(kR0, "W1-1", "W1", "M1", "P10", "PA", 30, 1, "2026-12-11")
      << record(kR1, "W1-1", "W1", "M1", "P10", "PA", 0, 0) << record(kR2, "W2-1", "W2", "M2", "P10", "PB", 3, 5)
      << record(kR3, "W3-1", "W3", "M1", "P10", "PA", 10, 0)
      << record(kR4, kJob, "20261212009", "M3", "P20", "PA", 0, 0);
    return s;
}

// The grid's rows: "component|lot|stock|take|marker", and "|hand" when the
// lot cell shows a lot chosen by hand (house orange instead of the lot
// column's green; any other colour is named).
QStringList gridLines(Run *s)
{
    QStringList out;
    clsSpread &g = s->spread();
    const int lotCol = s->ss->colFromId(QStringLiteral("LOT NO"));
    for (int r = 1; r <= s->ss->maxRows(); ++r) {
        QString line =
            QStringList{g.TextWithColID(QStringLiteral("제품코드"), r), g.TextWithColID(QStringLiteral("LOT NO"), r),
                        g.TextWithColID(QStringLiteral("LOT재고"), r), g.TextWithColID(QStringLiteral("투입수량"), r),
                        s->ss->spreadModel()->rowHeaderText(r)}
                .join(QLatin1Char('|'));
        const QColor lotBack = s->ss->spreadModel()->backColor(lotCol, r);
        if (lotBack == vel::ui::colors::orange())
            line += QStringLiteral("|hand");
        else if (lotBack != vel::grid::palette::pickerColumn())
            line += QStringLiteral("|") + lotBack.name();
        out << line;
    }
    return out;
}

} // namespace

class tst_GeneralRun : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_GeneralRun() : ScreenCase(kNow) {}

private:
    Run *open(const QString &record, const QString &machine)
    {
        vel::general::GeneralRunJob job;
        job.lvEquipment_code = machine;
        job.lblOp_seq_sub = record;
        vel::general::openGeneralRunScreen(job, nullptr);
        auto *s = vel::ui::loadedForm<Run>();
        if (s && !QTest::qWaitForWindowExposed(s))
            qWarning("the run screen was not exposed");
        return s;
    }

    // The good quantity by keypad.
    static void enterGood(Run *s, const QString &digits)
    {
        keypad(digits);
        clickLabel(s->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
    }

    // The bad-quantity dialog: `qty` of 미성형, saved.
    static void enterBad(Run *s, const QString &qty)
    {
        ModalDriver::onNext<frm_S_badqty>([qty](frm_S_badqty *d) {
            keypad(qty);
            vel::test::touch(d->ss, vel::test::rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형")),
                             d->ss->colFromId(QStringLiteral("수량")));
            press(d, QStringLiteral("cmdSave"));
        });
        clickLabel(s->lblBad_Cnt);
        QVERIFY(ModalDriver::finish());
    }

    // The step list, or the 22-inch list bound to the test's machines.
    static vel::general::GeneralListScreen *listScreen(bool singleTable)
    {
        if (!singleTable)
            return vel::ui::form<frm_S_jakupjisi_list>();
        vel::db::setConfiguredAddress(kAddress);
        return vel::ui::form<frm_S_jakupjisi_list_22inch>();
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init() { QVERIFY(startTest(runPlant())); }
    void cleanup()
    {
        ModalDriver::reset();
        vel::general::setGeneralRunHandler({});
        vel::db::setConfiguredAddress(QString());
        endTest();
    }

    // ---- load ------------------------------------------------------------------

    void loadShowsTheRecordsJob_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("machine");
        // step|date|worker|worker2|workers|start|to produce|good|bad|bad as loaded|produced|order|last|sequence
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("totals"); // the step's records: good|bad
        QTest::addColumn<int>("components");

        QTest::newRow("a step") << kR1 << "M1"
                                << "W1-1|2026-12-12|김민수|이서연|2|08:00|70|0|0|0|0|W1|4|1"
                                << "사출 (사출기 1호기)"
                                << "30|1" << 2;
        QTest::newRow("more produced than ordered, a bad quantity recorded")
            << kR2 << "M2"
            << "W2-1|2026-12-12|김민수|이서연|2|08:00|0|3|5|0|8|W2|4|1"
            << "사출 (사출기 2호기)"
            << "3|5" << 0;
        QTest::newRow("a single-table job") << kR4 << "M3"
                                            << "202612120091|2026-12-12|김민수|이서연|2|08:00|30|0|0|0|0|"
                                               "202612120091|1|0"
                                            << "도장 (도장 라인 1)"
                                            << "0|0" << 2;
        QTest::newRow("its step completed") << kR3 << "M1"
                                            << "||||||0|0|0|0|0|||"
                                            << "사출 (사출기 1호기)"
                                            << "0|0" << 0;
        QTest::newRow("on another machine") << kR1 << "M2"
                                            << "||||||0|0|0|0|0|||"
                                            << "사출 (사출기 2호기)"
                                            << "0|0" << 0;
    }
    void loadShowsTheRecordsJob()
    {
        QFETCH(QString, record);
        QFETCH(QString, machine);
        QFETCH(QString, labels);
        QFETCH(QString, title);
        QFETCH(QString, totals);
        QFETCH(int, components);

        Run *s = open(record, machine);
        QVERIFY(s);
        const bool found = !labels.startsWith(QLatin1Char('|'));
        const QString shown =
            QStringList{s->lbl_jakupjisi_num->text(), s->lblJakupdate->text(), s->lblEmployee_name->text(),
                        s->lblEmployee_name2->text(), s->lblJakupsu->text(),   s->lblStTime->text(),
                        s->lblJisi_Cnt->text(),       s->lblOk_Cnt->text(),    s->lblBad_Cnt->text(),
                        s->lblBad_Cnt2->text(),       s->lblJakup_Cnt->text(), s->lblProd_No->text(),
                        s->lblLast_No->text(),        s->lblJakup_Sun->text()}
                .join(QLatin1Char('|'));
        QCOMPARE(shown, labels);
        QCOMPARE(s->lblWC_name->text(), title);
        QCOMPARE(s->lbl_okcnt2->text() + "|" + s->lbl_badcnt2->text(), totals);
        QCOMPARE(s->ss->maxRows(), components);
        QCOMPARE(s->lblOp_seq_sub->text(), found ? record : QString());
        QCOMPARE(s->lbl_juya->text(), found ? QStringLiteral("주간") : QString());
        QCOMPARE(s->Timer2->isActive(), found);
        QCOMPARE(s->lvEquipment_code, machine);
        // The selected machine's button is the orange one.
        QStringList orange;
        for (vel::ui::TouchButton *b : s->btnEquipment2)
            if (!b->isHidden() && b->backColor() == QColor(255, 128, 0))
                orange << b->tag();
        QCOMPARE(orange, QStringList{machine});
        QCOMPARE(shownButtons(s->btnEquipment2), QStringList({"도장 라인 1", "사출기 1호기", "사출기 2호기"}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A job loaded after one with a bad quantity shows its own (none), so
    // the clock's mirror keeps its good quantity and nothing extra is
    // consumed.
    void aLoadedJobShowsItsOwnBadQuantity()
    {
        Run *s = open(kR2, QStringLiteral("M2"));
        QCOMPARE(s->lblBad_Cnt->text(), QStringLiteral("5"));
        execSqlBad(kR1, 0);
        open(kR1, QStringLiteral("M1"));
        QCOMPARE(s->lblBad_Cnt->text(), QStringLiteral("0"));
        s->tickClock();
        QCOMPARE(s->lblOk_Cnt->text() + "|" + s->lblJakup_Cnt->text(), QStringLiteral("0|0"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|5|0|", "C2|L1|100|0|"}));

        // A record whose bad pieces were recorded before this load consumes
        // them at the end: they count as produced since the load.
        execSqlBad(kR1, 3);
        open(kR1, QStringLiteral("M1"));
        QCOMPARE(s->lblBad_Cnt->text() + "|" + s->lblBad_Cnt2->text() + "|" + s->lblJakup_Cnt->text(),
                 QStringLiteral("3|0|3"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|5|5|√", "C1|A|8|1|▶", "C2|L1|100|1|√"}));
    }

    // Without lots chosen beforehand every component starts on lot "0";
    // with the server's ##TEMP_REAL_LOT its chosen lot, or none.
    void componentGridShowsTheBillOfMaterials()
    {
        Run *s = open(kR1, QStringLiteral("M1"));
        s->lsBottomQuery();
        clsSpread &g = s->spread();
        const QStringList ids = {"제품코드", "차종명", "구분", "품번", "Rev.No", "제품명", "usage", "단위"};
        QStringList c1;
        for (const QString &id : ids)
            c1 << g.TextWithColID(id, 1);
        QCOMPARE(c1.join(QLatin1Char('|')), QStringLiteral("C1|HV300|원자재|R-100|01|PP 레진|2|KG"));
        QCOMPARE(gridLines(s), QStringList({"C1|0|0|0|", "C2|0|0|0|"}));
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
        QVERIFY(s->ss->colHidden(s->ss->colFromId(QStringLiteral("제품코드"))));

        vel::test::execSql(QStringLiteral("CREATE TABLE ##TEMP_REAL_LOT (product_code VARCHAR(20), op_seq_sub "
                                          "VARCHAR(20), lot_no VARCHAR(50), lot_su NUMERIC(18,3))"));
        vel::test::execSql(QStringLiteral("INSERT INTO ##TEMP_REAL_LOT VALUES ('C1', '%1', 'A', 8)").arg(kR1));
        vel::test::execSql(QStringLiteral("INSERT INTO ##TEMP_REAL_LOT VALUES ('C2', 'X', 'L1', 9)"));
        s->lsBottomQuery();
        QCOMPARE(gridLines(s), QStringList({"C1|A|8||", "C2||0||"}));
        vel::test::execSql(QStringLiteral("DROP TABLE ##TEMP_REAL_LOT"));
    }

    // ---- quantities and lots ----------------------------------------------------

    // The good quantity splits a component over its lots in order, advance
    // stock first; a bad quantity through its dialog adds to what is
    // consumed; the clock keeps good + bad = produced; a quantity taken can
    // be overwritten.
    void quantitiesAllocateTheLotsOverTheGrid()
    {
        Run *s = open(kR1, QStringLiteral("M1"));
        enterGood(s, QStringLiteral("10"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|5|5|√", "C1|A|8|8|▶", "C1|B|30|7|▶", "C2|L1|100|5|√"}));
        // Inserted rows carry the other cells of their component.
        clsSpread &g = s->spread();
        for (int r = 2; r <= 3; ++r)
            QCOMPARE(g.TextWithColID(QStringLiteral("제품명"), r) + "|" + g.TextWithColID(QStringLiteral("usage"), r),
                     QStringLiteral("PP 레진|2"));
        QVERIFY(!s->Timer2->isActive());
        s->lblOk_Cnt->setText(QStringLiteral("11"));
        s->tickClock();
        QCOMPARE(s->lblJakup_Cnt->text(), QStringLiteral("11"));
        s->lblOk_Cnt->setText(QStringLiteral("10"));
        s->tickClock();
        vel::test::shoot(s, QStringLiteral("frm_S_dayReport_split"));

        // Bad 2: 24 of C1, 6 of C2; the record holds the total.
        enterBad(s, QStringLiteral("2"));
        QCOMPARE(s->lblBad_Cnt->text() + "|" + s->lblJakup_Cnt->text(), QStringLiteral("2|12"));
        QCOMPARE(queryValue(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kR1)),
                 QStringLiteral("2"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|5|5|√", "C1|A|8|8|▶", "C1|B|30|11|▶", "C2|L1|100|6|√"}));
        QVERIFY(s->Timer2->isActive());
        s->tickClock();
        QCOMPARE(s->lblOk_Cnt->text(), QStringLiteral("10"));

        // The operator's own quantity for a row.
        keypad(QStringLiteral("3"));
        vel::test::touch(s->ss, 4, s->ss->colFromId(QStringLiteral("투입수량")));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(gridLines(s).value(3), QStringLiteral("C2|L1|100|3|√"));
    }

    // A lot the operator picks for a row is kept through every later
    // allocation, shown orange: at most its stock (also when another
    // terminal took some since), the rest first in, first out from the
    // other lots, never the chosen lot twice, taking less when the quantity
    // goes down; the job end books exactly those rows.
    void aLotChosenByHandIsKeptAndBooked()
    {
        Run *s = open(kR1, QStringLiteral("M1"));
        enterGood(s, QStringLiteral("10"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|5|5|√", "C1|A|8|8|▶", "C1|B|30|7|▶", "C2|L1|100|5|√"}));

        // Lot A on C1's first row, against first in, first out (B is older): 예.
        m_plant->sink().queueAnswer(vel::MsgAnswer::Yes);
        ModalDriver::onNext<frm_S_lot_select>([](frm_S_lot_select *d) {
            QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("LOT NO"), QStringLiteral("A"),
                                            QStringLiteral("LOT NO")));
            press(d, QStringLiteral("cmdSave"));
        });
        vel::test::touch(s->ss, 1, s->ss->colFromId(QStringLiteral("LOT NO")));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_plant->sink().texts(),
                 QStringList{QStringLiteral("LOT NO (B) 가 먼저 투입 되어야 합니다.\n무시하고 투입 하시겠습니까?")});
        // A's 8, the other 12 from the others in order.
        QCOMPARE(gridLines(s),
                 QStringList({"C1|A|8|8|√|hand", "C1|선진행재고-01|5|5|▶", "C1|B|30|7|▶", "C2|L1|100|5|√"}));
        vel::test::shoot(s, QStringLiteral("frm_S_dayReport_chosen_lot"));

        // The record opened again (its good quantity as saved, 0): still A.
        open(kR1, QStringLiteral("M1"));
        QCOMPARE(gridLines(s), QStringList({"C1|A|8|0||hand", "C2|L1|100|0|"}));

        // The good quantity up: A stays, the rest grows.
        enterGood(s, QStringLiteral("12"));
        QCOMPARE(gridLines(s),
                 QStringList({"C1|A|8|8|√|hand", "C1|선진행재고-01|5|5|▶", "C1|B|30|11|▶", "C2|L1|100|6|√"}));

        // Another terminal takes 5 of A; a bad quantity: A gives what it has left.
        vel::test::execSql(QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, "
                                          "REG_DATE) VALUES ('C1', 'A', 0, 5, '2026-12-12')"));
        enterBad(s, QStringLiteral("1"));
        QCOMPARE(gridLines(s),
                 QStringList({"C1|A|3|3|√|hand", "C1|선진행재고-01|5|5|▶", "C1|B|30|18|▶", "C2|L1|100|6|√"}));

        // The good quantity down: A still first, the rest shrinks.
        enterGood(s, QStringLiteral("1"));
        QCOMPARE(gridLines(s), QStringList({"C1|A|3|3|√|hand", "C1|선진행재고-01|5|1|▶", "C2|L1|100|1|√"}));

        // The job end books the rows shown, and only those.
        m_plant->sink().clear();
        QCOMPARE(noticeOf([s] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(s->btnEnd, Qt::LeftButton);
                 }),
                 QStringLiteral("저장이 완료되었습니다."));
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT culgo_product_code, culgo_lot_no, lot_no FROM "
                                                      "S_LOT_HISTORY WHERE ipgo_no_sub = '%1' ORDER BY idx")
                                           .arg(kR1)),
                 QStringList({"C1|A|W1-1/P10", "C1|선진행재고-01|W1-1/P10", "C2|L1|W1-1/P10"}));
        QCOMPARE(vel::test::queryLines(
                     QStringLiteral("SELECT PRODUCT_CODE, lot_no, CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = "
                                    "'재공품소모' AND CULGO_NO_SUB = '%1' ORDER BY idx")
                         .arg(kR1)),
                 QStringList({"C1|A|3", "C1|선진행재고-01|1", "C2|L1|1"}));
        // A used up, nothing below zero.
        QCOMPARE(
            vel::test::queryLines(QStringLiteral("SELECT lot_no, SUM(IPGO_SU) - SUM(culgo_su) FROM S_PRODUCT_STORE "
                                                 "WHERE PRODUCT_CODE = 'C1' GROUP BY lot_no ORDER BY lot_no")),
            QStringList({"A|0", "B|30", "선진행재고-01|4"}));
        QCOMPARE(s->ss->maxRows(), 0);

        // The next job on the screen starts without the choice.
        open(kR4, QStringLiteral("M3"));
        enterGood(s, QStringLiteral("1"));
        QCOMPARE(gridLines(s), QStringList({"C1|선진행재고-01|4|2|√", "C2|L1|99|0|√"}));
    }

    // The elapsed minutes run to now, or to an end time on the start date.
    void clockCountsTheElapsedMinutes_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("running") << ""
                                 << "65분";
        QTest::newRow("an end time") << "08:30"
                                     << "30분";
        QTest::newRow("an end before the start") << "07:50"
                                                 << "-10분";
    }
    void clockCountsTheElapsedMinutes()
    {
        QFETCH(QString, end);
        QFETCH(QString, minutes);
        Run *s = open(kR1, QStringLiteral("M1"));
        // Shown as soon as the job is loaded, not only from the clock's
        // first tick.
        QCOMPARE(s->lblMin->text(), QStringLiteral("65분"));
        s->lblEdTime->setText(end);
        s->tickClock();
        QCOMPARE(s->lblMin->text(), minutes);
    }

    // ---- machines ------------------------------------------------------------------

    // Past 14 machines the last button turns the page; the page of the
    // selected machine is shown at load.
    void moreMachinesThanButtonsArePaged()
    {
        QStringList rows;
        for (int i = 1; i <= 16; ++i) {
            const QString code = QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
            rows << QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code) VALUES "
                                   "('%1', '설비 %1', 'P10')")
                        .arg(code)
                 << step("WX-" + code, "W1", 2, "PA", "P10", code, "2026-12-12", 10, "0", "", 1, "E01", "2");
        }
        for (const QString &r : rows)
            vel::test::execSql(r);
        Run *s = open(QString(), QStringLiteral("X15"));
        QCOMPARE(s->machines().size(), 19);
        QCOMPARE(s->machinePage(), 1);
        QCOMPARE(shownButtons(s->btnEquipment2),
                 QStringList({"설비 X11", "설비 X12", "설비 X13", "설비 X14", "설비 X15", "설비 X16", "다음 2/2 ▶"}));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList({"설비 X15"}));

        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("다음 2/2 ▶")));
        QCOMPARE(s->machinePage(), 0);
        const QStringList first = shownButtons(s->btnEquipment2);
        QCOMPARE(first.size(), 14);
        QCOMPARE(first.first(), QStringLiteral("도장 라인 1"));
        QCOMPARE(first.last(), QStringLiteral("다음 1/2 ▶"));
        QCOMPARE(s->lvEquipment_code, QStringLiteral("X15")); // paging selects nothing

        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("사출기 1호기")));
        QCOMPARE(s->lvEquipment_code, QStringLiteral("M1"));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList({"사출기 1호기"}));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기)"));
    }

    // ---- job end ----------------------------------------------------------------------

    // "작업종료" books the grid's rows and ends the record; the screen stays
    // open and empty.
    void jobEndBooksTheGridAndEmptiesTheScreen_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("owner"); // the row whose status and quantity the end writes
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("lot"); // of the output
        QTest::newRow("a step") << kR1 << "M1"
                                << "SELECT END_YN, qty FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'W1-1'"
                                << "1|40"
                                << "W1-1/P10";
        QTest::newRow("a single-table job") << kR4 << "M3"
                                            << "SELECT end_yn, QTY FROM B_JAKUPJISI_MASTER WHERE SEQ = '202612120091'"
                                            << "1|20"
                                            << "261212/P20";
    }
    void jobEndBooksTheGridAndEmptiesTheScreen()
    {
        QFETCH(QString, record);
        QFETCH(QString, machine);
        QFETCH(QString, owner);
        QFETCH(QString, written);
        QFETCH(QString, lot);

        Run *s = open(record, machine);
        enterGood(s, QStringLiteral("10"));
        const int rows = s->ss->maxRows();
        QCOMPARE(rows, 4);
        QCOMPARE(noticeOf([s] {
                     // The end with good output offers the process sheet: closed unprinted.
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(s->btnEnd, Qt::LeftButton);
                 }),
                 QStringLiteral("저장이 완료되었습니다."));

        QCOMPARE(vel::test::queryLines(
                     QStringLiteral("SELECT Qty, Bad_Qty, lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                         .arg(record)),
                 QStringList{QStringLiteral("10|0|") + lot});
        QCOMPARE(vel::test::queryLines(owner), QStringList{written});
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = '%1'").arg(record)),
                 QString::number(rows));
        QCOMPARE(vel::test::queryLines(
                     QStringLiteral("SELECT lot_no, CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품소모' "
                                    "ORDER BY idx")),
                 QStringList({"선진행재고-01|5", "A|8", "B|7", "L1|5"}));

        QCOMPARE(s->lblOp_seq_sub->text() + s->lbl_jakupjisi_num->text() + s->lblWC_name->text(), QString());
        QCOMPARE(s->lblOk_Cnt->text() + "|" + s->lblBad_Cnt->text() + "|" + s->lblJisi_Cnt->text(),
                 QStringLiteral("0|0|0"));
        QCOMPARE(s->ss->maxRows(), 0);
        QVERIFY(!s->Timer2->isActive());
        QVERIFY(s->isVisible());
    }

    // ---- hand-over -----------------------------------------------------------------

    // Both general work-order screens open this screen on the running job;
    // "작업지시목록" brings the opener back in front, this screen stays.
    void bothListScreensOpenThisScreenAndGetItBack_data()
    {
        QTest::addColumn<bool>("singleTable");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("record");
        QTest::newRow("step list") << false << "W1-1" << kR1;
        QTest::newRow("22-inch list") << true << kJob << kR4;
    }
    void bothListScreensOpenThisScreenAndGetItBack()
    {
        QFETCH(bool, singleTable);
        QFETCH(QString, row);
        QFETCH(QString, record);

        vel::general::GeneralListScreen *list = listScreen(singleTable);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QVERIFY(touchRow(list, singleTable ? QStringLiteral("지시순번") : QStringLiteral("작업지시번호"), row));
        QTest::mouseClick(list->topBar->btnDayReport, Qt::LeftButton);

        Run *s = vel::ui::loadedForm<Run>();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->lblOp_seq_sub->text(), record);
        QCOMPARE(s->lbl_jakupjisi_num->text(), row);
        QCOMPARE(s->opener(), list);

        QTest::mouseClick(s->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(list->isVisible());
        QVERIFY(s->isVisible());
        QCOMPARE(QApplication::activeWindow(), list);
    }

    // After a job end the run screen's machines are those still running, and
    // "작업지시목록" brings the list back as the operator left it: the same
    // process and machine chosen, its rows read again.
    void aJobEndLeavesTheListAsItWasLeft_data()
    {
        QTest::addColumn<bool>("singleTable");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("listed");      // the row back on the list: status|good
        QTest::addColumn<QStringList>("running"); // the run screen's machines after the end
        QTest::newRow("step list") << false << "사출"
                                   << "사출기 1호기"
                                   << "W1-1"
                                   << "미완료|40" << QStringList({"도장 라인 1", "사출기 2호기"});
        QTest::newRow("22-inch list") << true << "도장"
                                      << "도장 라인 1" << kJob << "미완료|20"
                                      << QStringList({"사출기 1호기", "사출기 2호기"});
    }
    void aJobEndLeavesTheListAsItWasLeft()
    {
        QFETCH(bool, singleTable);
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QString, row);
        QFETCH(QString, listed);
        QFETCH(QStringList, running);

        vel::general::GeneralListScreen *list = listScreen(singleTable);
        const QString idCol = singleTable ? QStringLiteral("지시순번") : QStringLiteral("작업지시번호");
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QVERIFY(pressButton(list->btnEquipment, process));
        QVERIFY(pressButton(list->btnEquipment2, machine));
        const QStringList rows = vel::test::column(list->ss, idCol);
        QVERIFY(touchRow(list, idCol, row));
        QTest::mouseClick(list->topBar->btnDayReport, Qt::LeftButton);
        Run *s = vel::ui::loadedForm<Run>();
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->lbl_jakupjisi_num->text(), row);

        enterGood(s, QStringLiteral("10"));
        QCOMPARE(noticeOf([s] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(s->btnEnd, Qt::LeftButton);
                 }),
                 QStringLiteral("저장이 완료되었습니다."));
        QCOMPARE(shownButtons(s->btnEquipment2), running);

        QTest::mouseClick(s->topBar->btnJakupJisi, Qt::LeftButton);
        QVERIFY(list->isVisible());
        QCOMPARE(list->lblWC_name->text(), process + " (" + machine + ")");
        QCOMPARE(orangeButtons(list->btnEquipment), QStringList{process});
        QCOMPARE(orangeButtons(list->btnEquipment2), QStringList{machine});
        QCOMPARE(list->btnFind->backColor(), vel::general::GeneralListScreen::plainColor());
        QCOMPARE(vel::test::column(list->ss, idCol), rows);
        const int r = vel::test::rowWith(list->ss, idCol, row);
        QCOMPARE(list->spread().TextWithColID(QStringLiteral("완료여부"), r) + "|"
                     + list->spread().ValueWithColID(QStringLiteral("양품수량"), r),
                 listed);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

private:
    static void execSqlBad(const QString &record, int bad)
    {
        vel::test::execSql(
            QStringLiteral("UPDATE P_SANGSAN_MASTER SET Bad_Qty = %1 WHERE Op_Seq_sub = '%2'").arg(bad).arg(record));
    }
};

QTEST_MAIN(tst_GeneralRun)
#include "tst_generalrun.moc"
