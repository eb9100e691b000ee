// The process sheet offered by the general run screen's "작업종료" on a
// fresh embedded plant: only after a saved end with good output, with the
// ended job's values and its output lot while the screen still shows the
// job; "발행" opens the print preview of one page, closing it (or the
// dialog's close picture) returns to the emptied screen.

#include "dbrows.h"
#include "generalfixture.h"
#include "modaldriver.h"
#include "notices.h"
#include "screencase.h"
#include "shots.h"

#include "dialogs/frm_msg_001.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_operation_sheet.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"
#include "ui/touchprintpreview.h"

#include <QPrintPreviewWidget>
#include <QTest>

#include <memory>

using namespace generalfixture;
using vel::print::ProcessSheet;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryValue;
using Run = frm_S_dayReport;

namespace {

const QString kRecord = QStringLiteral("20261212001001");

// W1-1 (PA on P10, machine M1) running under kRecord with the given good
// and bad quantities already counted.
QStringList plant(int good, int bad)
{
    QStringList s = masters();
    s << workOrder("W1", "2")
      << step("W1-1", "W1", 1, "PA", "P10", "M1", QStringLiteral("2026-12-12"), 200, "0", "", 1, "E01", "2");
    s << QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                        "Equipment_Code, Product_Code, Qty, Bad_Qty, Sdate, Stime, employee_Su, employee_No) "
                        "VALUES ('W1', 'W1-1', '20261212001', '%1', 'P10', 'M1', 'PA', %2, %3, '2026-12-12', "
                        "'08:00', 1, 'E01')")
             .arg(kRecord)
             .arg(good)
             .arg(bad);
    return s;
}

QString joined(const ProcessSheet &s)
{
    return QStringList{s.title, s.productName, s.carCode, s.quantity, s.worker, s.date, s.barcode, s.lotNo}.join(
        QLatin1Char('|'));
}

} // namespace

class tst_OperationSheet : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_OperationSheet() : ScreenCase(kNow) {}

private:
    Run *open()
    {
        vel::general::GeneralRunJob job;
        job.lvEquipment_code = QStringLiteral("M1");
        job.lblOp_seq_sub = kRecord;
        vel::general::openGeneralRunScreen(job, nullptr);
        auto *s = vel::ui::loadedForm<Run>();
        if (s && !QTest::qWaitForWindowExposed(s))
            qWarning("the run screen was not exposed");
        return s;
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void cleanup()
    {
        ModalDriver::reset();
        endTest();
    }

    // A refused end and an end of bad parts alone offer no sheet: the
    // notice is the only dialog (any other would be reported by the driver).
    void noSheetWithoutGoodOutput_data()
    {
        QTest::addColumn<int>("bad");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("recorded"); // the record's Qty|Bad_Qty|lot_no afterwards
        QTest::newRow("bad parts alone") << 5 << "저장이 완료되었습니다."
                                         << "0|5|W1-1/P10";
        QTest::newRow("nothing produced") << 0 << "생산수량이 0입니다."
                                          << "0|0|";
    }
    void noSheetWithoutGoodOutput()
    {
        QFETCH(int, bad);
        QFETCH(QString, notice);
        QFETCH(QString, recorded);
        QVERIFY(startTest(plant(0, bad)));
        Run *s = open();
        QVERIFY(s);
        ModalDriver::setStrayTimeout(1500);
        QCOMPARE(vel::test::noticeOf([s] { QTest::mouseClick(s->btnEnd, Qt::LeftButton); }), notice);
        ModalDriver::setStrayTimeout(ModalDriver::kDefaultTimeoutMs);
        QCOMPARE(vel::test::queryLines(
                     QStringLiteral("SELECT Qty, Bad_Qty, lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                         .arg(kRecord)),
                 QStringList{recorded});
    }

    // After a saved end with good output the sheet is offered while the
    // screen still shows the ended job; it carries that job and the lot the
    // end gave its output. "발행" shows a one-page preview; the close picture
    // shows none. Either way the screen is empty afterwards.
    void sheetOfTheEndedJob_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::newRow("issued") << true;
        QTest::newRow("closed") << false;
    }
    void sheetOfTheEndedJob()
    {
        QFETCH(bool, issue);
        QVERIFY(startTest(plant(120, 3)));
        Run *s = open();
        QVERIFY(s);
        QCOMPARE(s->lblOk_Cnt->text(), QStringLiteral("120"));
        const QString car = s->lblCar_name->text();

        auto notice = std::make_shared<QString>();
        auto sheet = std::make_shared<ProcessSheet>();
        auto onScreen = std::make_shared<QString>();
        auto pages = std::make_shared<int>(-1);
        ModalDriver::onNext<frm_MSG_001>([notice](frm_MSG_001 *d) {
            *notice = d->Lb_msg->text();
            press(d, QStringLiteral("Command14"));
        });
        ModalDriver::onNext<frm_S_operation_sheet>([=](frm_S_operation_sheet *d) {
            *sheet = d->sheet();
            *onScreen = s->lblOp_seq_sub->text() + QLatin1Char('|') + s->lblOk_Cnt->text();
            vel::test::shoot(d, QStringLiteral("operation_sheet"));
            press(d, issue ? QStringLiteral("cmdmakestatement") : QStringLiteral("cmdUnload"));
        });
        if (issue)
            ModalDriver::onNext<vel::ui::TouchPrintPreview>([pages](vel::ui::TouchPrintPreview *p) {
                *pages = p->view->pageCount();
                vel::test::shoot(p, QStringLiteral("operation_sheet_preview"));
                press(p, QStringLiteral("btnClose"));
            });
        QTest::mouseClick(s->btnEnd, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());

        QCOMPARE(*notice, QStringLiteral("저장이 완료되었습니다."));
        QCOMPARE(*onScreen, kRecord + QStringLiteral("|120"));
        const QString lot =
            queryValue(QStringLiteral("SELECT lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(kRecord));
        QCOMPARE(lot, QStringLiteral("W1-1/P10"));
        QCOMPARE(joined(*sheet),
                 QStringList({"공정이동표(공정명 :사출 (사출기 1호기))", "프론트 범퍼 브라켓 LH", car, "120EA",
                              "김민수", "2026-12-12", "*W1-1/P10/PA*", "W1-1/P10"})
                     .join(QLatin1Char('|')));
        QVERIFY(!car.isEmpty());
        QCOMPARE(*pages, issue ? 1 : -1);
        QCOMPARE(s->lblOp_seq_sub->text() + s->lblWC_name->text(), QString());
        QVERIFY(s->isVisible());
    }
};

QTEST_MAIN(tst_OperationSheet)
#include "tst_operationsheet.moc"
