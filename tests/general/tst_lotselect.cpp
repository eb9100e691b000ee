// The lot-selection dialog (frm_S_lot_select) reached by touching a
// component row's lot cell on the general-edition run screen, driven
// offscreen on a fresh embedded plant: the lots listed (each once, in lot
// order, none without a number), the first-in-first-out question and its
// answers, also beside a ledger group without a lot number, the scanner's
// "*<lot>/<product>*" or plain lot number with Enter (a lot with "/" in it,
// another product's lot, an unknown lot), and the lot taken kept by the run
// screen through its quantities and booked by the job end.

#include "dbrows.h"
#include "generalfixture.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"
#include "wedgescan.h"

#include "general/frm_s_dayreport.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/systembox.h"
#include "ui/widgetmessagesink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace generalfixture;
using vel::MsgAnswer;
using vel::test::ModalDriver;
using vel::test::press;
using Run = frm_S_dayReport;
using Dialog = frm_S_lot_select;

namespace {

const QString kRecord = QStringLiteral("20261212001001"); // W1-1 on M1, running

QString product(const QString &code, const QString &name)
{
    return QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, "
                          "unit_code, abc, use_yn) VALUES ('%1', '%2', 'R-%1', '원자재', 'K1', 'KG', 'R', 1)")
        .arg(code, name);
}

QString ledger(const QString &component, const QString &lot, int in, int out, const QString &date)
{
    return QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES "
                          "('%1', %2, %3, %4, '%5')")
        .arg(component, lot.isNull() ? QStringLiteral("NULL") : "'" + lot + "'")
        .arg(in)
        .arg(out)
        .arg(date);
}

// PA is made of C1 (usage 1). C1's ledger, in entry order:
//   (no lot)     0 - 0   11-01  a group without a lot number, oldest of all
//   ''           3       11-01  a lot number of empty text, with stock
//   AB-OLD      10       11-02  the oldest lot with stock
//   AB1X         5       11-03  received in two M_MATERIAL_IPHA rows
//   AA9          4       11-04
//   ZZ-EMPTY     3 - 3   11-04  used up
//   CDEFGH/P10   7       11-05  an output lot: "/" in its number
//   AB-LATE      9       12-20  after today
// and C2 (a product of its own) lot C2-LOT 6.
QStringList plant()
{
    const QString today = QStringLiteral("2026-12-12");
    QStringList s = masters();
    s << QStringLiteral("INSERT INTO B_ABC (abc, abc_gubun) VALUES ('R', '자재')")
      << product(QStringLiteral("C1"), QStringLiteral("PP 레진"))
      << product(QStringLiteral("C2"), QStringLiteral("너트"))
      << QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA', '', 'PA', 1)")
      << QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES ('B-PA-1', 'B-PA', "
                        "'C1', 1)");
    s << ledger("C1", QString(), 0, 0, "2026-11-01")
      << QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, culgo_su, REG_DATE) VALUES "
                        "('C1', '', 3, 0, '2026-11-01')")
      << ledger("C1", "AB-OLD", 10, 0, "2026-11-02") << ledger("C1", "AB1X", 5, 0, "2026-11-03")
      << ledger("C1", "AA9", 4, 0, "2026-11-04") << ledger("C1", "ZZ-EMPTY", 3, 3, "2026-11-04")
      << ledger("C1", "CDEFGH/P10", 7, 0, "2026-11-05") << ledger("C1", "AB-LATE", 9, 0, "2026-12-20")
      << ledger("C2", "C2-LOT", 6, 0, "2026-11-01");
    for (int i = 0; i < 2; ++i)
        s << QStringLiteral("INSERT INTO M_MATERIAL_IPHA (product_code, lot_no, ipha_date, ipha_su) VALUES ('C1', "
                            "'AB1X', '2026-11-03', 2.5)");
    s << workOrder("W1", "2") << step("W1-1", "W1", 1, "PA", "P10", "M1", today, 100, "0", "", 1, "E01", "2");
    s << QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                        "Equipment_Code, Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No) VALUES "
                        "('W1', 'W1-1', '%1', '%2', 'P10', 'M1', 'PA', 0, 0, '2026-12-12', '08:00', 1, 'E01')")
             .arg(kRecord.left(11), kRecord);
    return s;
}

// The run screen's C1 row: "lot|stock".
QString c1Row(Run *s)
{
    const int r = vel::test::rowWith(s->ss, QStringLiteral("제품코드"), QStringLiteral("C1"));
    return s->spread().TextWithColID(QStringLiteral("LOT NO"), r) + "|"
        + s->spread().TextWithColID(QStringLiteral("LOT재고"), r);
}

// Every row of the run screen: "component|lot|stock|take", and "|hand" when
// the lot cell shows a lot chosen by hand (house orange).
QStringList runRows(Run *s)
{
    QStringList out;
    clsSpread &g = s->spread();
    const int lotCol = s->ss->colFromId(QStringLiteral("LOT NO"));
    for (int r = 1; r <= s->ss->maxRows(); ++r)
        out << QStringList{g.TextWithColID(QStringLiteral("제품코드"), r), g.TextWithColID(QStringLiteral("LOT NO"), r),
                           g.TextWithColID(QStringLiteral("LOT재고"), r),
                           g.TextWithColID(QStringLiteral("투입수량"), r)}
                    .join(QLatin1Char('|'))
                + (s->ss->spreadModel()->backColor(lotCol, r) == vel::ui::colors::orange() ? QStringLiteral("|hand")
                                                                                           : QString());
    return out;
}

// The dialog's list: "lot|stock" a row.
QStringList listed(Dialog *d)
{
    QStringList out;
    for (int r = 1; r <= d->ss->maxRows(); ++r)
        out << d->ss->text(1, r) + "|" + d->ss->text(2, r);
    return out;
}

} // namespace

class tst_LotSelect : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_LotSelect() : ScreenCase(kNow) {}

private:
    Run *m_run = nullptr;

    // Touches C1's lot cell; `action` runs on the dialog it opens.
    void onLotCell(std::function<void(Dialog *)> action)
    {
        ModalDriver::onNext<Dialog>(std::move(action));
        vel::test::touch(m_run->ss, vel::test::rowWith(m_run->ss, QStringLiteral("제품코드"), QStringLiteral("C1")),
                         m_run->ss->colFromId(QStringLiteral("LOT NO")));
        QVERIFY(ModalDriver::finish());
    }

    // Touches the listed lot `lot` and saves.
    static void choose(Dialog *d, const QString &lot)
    {
        QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("LOT NO"), lot, QStringLiteral("LOT NO")));
        press(d, QStringLiteral("cmdSave"));
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init()
    {
        QVERIFY(startTest(plant()));
        vel::general::GeneralRunJob job;
        job.lvEquipment_code = QStringLiteral("M1");
        job.lblOp_seq_sub = kRecord;
        vel::general::openGeneralRunScreen(job, nullptr);
        m_run = vel::ui::loadedForm<Run>();
        QVERIFY(m_run && QTest::qWaitForWindowExposed(m_run));
        // The allocation starts the row on the first lot by number.
        QCOMPARE(c1Row(m_run), QStringLiteral("AA9|4"));
    }
    void cleanup()
    {
        ModalDriver::reset();
        endTest();
    }

    // Every lot with stock up to today once, by its first two characters,
    // then a non-digit third character first; the dialog knows the row it
    // was opened for; closing changes nothing.
    void listsTheComponentsLots()
    {
        QStringList lots, labels;
        onLotCell([&](Dialog *d) {
            lots = listed(d);
            labels = QStringList{d->lblProduct_code->text(), d->lbl_lot_no->text(), d->lblSProduct_code->text(),
                                 d->lblOp_seq_sub->text(), d->lblequipment_code->text()};
            vel::test::shoot(d, QStringLiteral("lot_select"));
            press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(lots, QStringList({"AA9|4.00", "AB-OLD|10.00", "AB1X|5.00", "CDEFGH/P10|7.00"}));
        QCOMPARE(labels, QStringList({"C1", "AA9", "PA", kRecord, "M1"}));
        QCOMPARE(c1Row(m_run), QStringLiteral("AA9|4"));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // The run screen keeps one dialog for its picks, and each pick sets it up
    // afresh: a scan left without Enter, a touched row and the list of the
    // pick before do not carry over, and a closed dialog again refuses every
    // way out but its buttons.
    void everyPickStartsAfresh()
    {
        Dialog *first = nullptr;
        QString typed;
        onLotCell([&](Dialog *d) {
            first = d;
            QTest::keyClicks(d, QStringLiteral("AB1"));
            typed = d->txtBarcode->text();
            QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("LOT NO"), QStringLiteral("AB1X"),
                                            QStringLiteral("LOT NO")));
            QCOMPARE(d->ss->activeRow(), 3);
            press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(typed, QStringLiteral("AB1"));
        vel::test::execSql(ledger("C1", "AB-NEW", 2, 0, "2026-12-01"));

        Dialog *second = nullptr;
        QString box;
        int row = 0;
        QStringList lots;
        bool stayed = false;
        onLotCell([&](Dialog *d) {
            second = d;
            box = d->txtBarcode->text();
            row = d->ss->activeRow();
            lots = listed(d);
            d->close();
            stayed = d->isVisible();
            press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(second, first);
        QCOMPARE(m_run->findChildren<Dialog *>(), QList<Dialog *>{first});
        QCOMPARE(box, QString());
        QCOMPARE(row, 1);
        QCOMPARE(lots, QStringList({"AA9|4.00", "AB-NEW|2.00", "AB-OLD|10.00", "AB1X|5.00", "CDEFGH/P10|7.00"}));
        QVERIFY(stayed);
        QCOMPARE(c1Row(m_run), QStringLiteral("AA9|4"));
    }

    // The oldest lot with stock is taken without a question; a younger one
    // asks, naming the oldest (the lot-less group, older still, never hides
    // it), and is taken only on 예.
    void firstInFirstOut_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("answer"); // MsgAnswer; -1: no question expected
        QTest::addColumn<QString>("row");
        QTest::newRow("the oldest") << "AB-OLD" << -1 << "AB-OLD|10";
        QTest::newRow("a younger one, 아니오") << "AB1X" << int(MsgAnswer::No) << "AA9|4";
        QTest::newRow("a younger one, 예") << "CDEFGH/P10" << int(MsgAnswer::Yes) << "CDEFGH/P10|7";
    }
    void firstInFirstOut()
    {
        QFETCH(QString, lot);
        QFETCH(int, answer);
        QFETCH(QString, row);
        if (answer >= 0)
            m_plant->sink().queueAnswer(MsgAnswer(answer));
        bool open = false;
        onLotCell([&](Dialog *d) {
            choose(d, lot);
            open = d->isVisible();
            if (open)
                press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(c1Row(m_run), row);
        QCOMPARE(open, answer == int(MsgAnswer::No));
        const auto &shown = m_plant->sink().shown();
        QCOMPARE(shown.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(shown.first().text,
                     QStringLiteral("LOT NO (AB-OLD) 가 먼저 투입 되어야 합니다.\n무시하고 투입 하시겠습니까?"));
            QCOMPARE(shown.first().caption, QStringLiteral("입력오류"));
            QCOMPARE(shown.first().icon, vel::MsgIcon::Critical);
            QCOMPARE(shown.first().buttons, vel::MsgButtons::YesNo);
        }
    }

    // The question as the operator sees it, answered 예 on its own button.
    void theQuestionOnTheSystemBox()
    {
        vel::ui::installWidgetMessageSink();
        QString title;
        onLotCell([&](Dialog *d) {
            ModalDriver::onNext<vel::ui::SystemMessageBox>([&](vel::ui::SystemMessageBox *b) {
                title = b->titleLabel()->text();
                vel::test::shoot(b, QStringLiteral("lot_select_question"));
                press(b, vel::ui::standardButtonText(MsgAnswer::Yes));
            });
            choose(d, QStringLiteral("AA9"));
        });
        vel::setMessageSink(&m_plant->sink());
        QCOMPARE(title, QStringLiteral("입력오류"));
        QCOMPARE(c1Row(m_run), QStringLiteral("AA9|4"));
    }

    // A scan takes the lot after the last "/"'s product check, or a plain
    // lot number of the row's component, without the question; another
    // product's lot, a lot the ledger does not hold (or holds used up, or
    // only after today) and an empty lot are refused and the dialog waits
    // for the next scan.
    void scannerPicksTheLot_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("row"); // empty: refused, unchanged
        QTest::newRow("a lot with /") << "*CDEFGH/P10/C1*"
                                      << "CDEFGH/P10|7";
        QTest::newRow("a younger lot, no question") << "*AB1X/C1*"
                                                    << "AB1X|5";
        QTest::newRow("another product's lot") << "*C2-LOT/C2*"
                                               << "";
        QTest::newRow("an unknown lot") << "*NO-SUCH/C1*"
                                        << "";
        QTest::newRow("a used-up lot") << "*ZZ-EMPTY/C1*"
                                       << "";
        QTest::newRow("a plain lot") << "AB1X"
                                     << "AB1X|5";
        QTest::newRow("a plain lot between asterisks") << "*AB-OLD*"
                                                       << "AB-OLD|10";
        QTest::newRow("a plain lot with /") << "CDEFGH/P10"
                                            << "CDEFGH/P10|7";
        QTest::newRow("a plain lot in small letters, as the ledger spells it") << "ab1x"
                                                                               << "AB1X|5";
        QTest::newRow("another product's plain lot") << "C2-LOT"
                                                     << "";
        QTest::newRow("a plain unknown lot") << "NO-SUCH"
                                             << "";
        QTest::newRow("a plain used-up lot") << "ZZ-EMPTY"
                                             << "";
        QTest::newRow("a plain lot received after today") << "AB-LATE"
                                                          << "";
        QTest::newRow("an empty lot of the product") << "*/C1*"
                                                     << "";
    }
    void scannerPicksTheLot()
    {
        QFETCH(QString, scanned);
        QFETCH(QString, row);
        bool open = false;
        QString left = QStringLiteral("<not read>");
        onLotCell([&](Dialog *d) {
            // A touch on the list first: the keys still reach the barcode box.
            vel::test::touch(d->ss, 2, 1);
            vel::test::wedgeScan(d, scanned);
            open = d->isVisible();
            if (open) {
                left = d->txtBarcode->text();
                press(d, QStringLiteral("Command14"));
            }
        });
        const bool refused = row.isEmpty();
        QCOMPARE(c1Row(m_run), refused ? QStringLiteral("AA9|4") : row);
        QCOMPARE(open, refused);
        QCOMPARE(m_plant->sink().texts(), refused ? QStringList{Dialog::notThisProductMessage()} : QStringList());
        if (refused) {
            QCOMPARE(left, QString());
            QCOMPARE(m_plant->sink().shown().first().caption, QStringLiteral("오류"));
        }
    }

    // The lot taken (here by a plain scan) stays on the row through the
    // good quantity, at most its stock, the rest first in, first out; a lot
    // picked on that row later takes its place; the job end books the rows
    // shown.
    void theLotTakenStaysAndIsBooked()
    {
        onLotCell([](Dialog *d) { vel::test::wedgeScan(d, QStringLiteral("AB1X")); });
        QCOMPARE(runRows(m_run), QStringList{"C1|AB1X|5|0|hand"});

        vel::test::keypad(QStringLiteral("8"));
        vel::test::clickLabel(m_run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(runRows(m_run), QStringList({"C1|AB1X|5|5|hand", "C1|AA9|4|3"}));

        // The oldest lot on the row of the lot taken: no question, in its place.
        onLotCell([](Dialog *d) { choose(d, QStringLiteral("AB-OLD")); });
        QCOMPARE(runRows(m_run), QStringList{"C1|AB-OLD|10|8|hand"});
        vel::test::keypad(QStringLiteral("12"));
        vel::test::clickLabel(m_run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(runRows(m_run), QStringList({"C1|AB-OLD|10|10|hand", "C1|AA9|4|2"}));
        QVERIFY(m_plant->sink().shown().isEmpty());

        QCOMPARE(vel::test::noticeOf([this] {
                     ModalDriver::onNext<frm_S_operation_sheet>(
                         [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
                     QTest::mouseClick(m_run->btnEnd, Qt::LeftButton);
                 }),
                 QStringLiteral("저장이 완료되었습니다."));
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT culgo_product_code, culgo_lot_no FROM S_LOT_HISTORY "
                                                      "WHERE ipgo_no_sub = '%1' ORDER BY idx")
                                           .arg(kRecord)),
                 QStringList({"C1|AB-OLD", "C1|AA9"}));
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT lot_no, CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = "
                                                      "'재공품소모' AND CULGO_NO_SUB = '%1' ORDER BY idx")
                                           .arg(kRecord)),
                 QStringList({"AB-OLD|10", "AA9|2"}));
    }
};

QTEST_MAIN(tst_LotSelect)
#include "tst_lotselect.moc"
