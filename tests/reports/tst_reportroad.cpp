// The operator's road through the report screens on a fresh copy of the
// demo plant, from the packing line's terminal (192.168.10.61) with the
// report tabs on and a label printer on a pseudo-terminal pair:
//   - a packing job started on the home screen, ten minutes of 작업준비 and
//     50 good parts recorded, the job ended;
//   - the downtime list shows those ten minutes, the defect list is empty;
//   - the results of three days ago show the 50 parts; their route sheet is
//     refused for want of a lot, and the list works on;
//   - the results of four days ago: the route sheet of the 300 packed glove
//     box doors, printed to PDF and read back, its work-table row gone;
//   - two large-pack labels of that record, byte for byte where it matters,
//     and a small-pack label refused for a count of 0;
//   - without the key the home screen's top bar is as before.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "printcheck.h"
#include "ptypair.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "shots.h"

#include "db/demodata.h"
#include "db/localip.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_s_bigadong2.h"
#include "grid/spreadview.h"
#include "reports/frm_s_report_badqty.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "reports/routesheet.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QDateEdit>
#include <QPdfWriter>
#include <QTest>

using vel::test::clickLabel;
using vel::test::keypad;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryValue;
using vel::test::toolOutput;
using vel::test::touchRowWith;
using vel::test::withoutBlanks;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));
const QString kPackingLine = QStringLiteral("192.168.10.61");

// The grid's rows as "a|b|..." of the columns `ids`.
QStringList rowsOf(vel::grid::SpreadView *view, const QStringList &ids)
{
    QStringList out;
    for (int r = 1; r <= view->maxRows(); ++r) {
        QStringList cells;
        for (const QString &id : ids)
            cells << view->text(view->colFromId(id), r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class tst_ReportRoad : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_ReportRoad() : ScreenCase(kNow) {}

private:
    vel::test::PtyPair m_printer;

    QStringList shownTexts() const { return m_plant->sink().texts(); }

    QWidget *home(bool reports)
    {
        auto &t = vel::startup::terminalSettings();
        t = vel::startup::TerminalSettings();
        t.TERMINALIP = kPackingLine;
        t.REPORTSCREENS = reports ? QStringLiteral("1") : QStringLiteral("0");
        t.LABELPORT = m_printer.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        vel::db::setConfiguredAddress(kPackingLine);
        QWidget *w = vel::startup::openFirstWindow();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("the home screen was not exposed");
        return w;
    }

private slots:
    void initTestCase()
    {
        startCase();
        QString why;
        QVERIFY2(m_printer.start(why), qPrintable(why));
    }
    void cleanupTestCase()
    {
        m_printer.stop();
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::db::setConfiguredAddress(QString());
        endCase();
    }
    void init()
    {
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        ModalDriver::watch();
    }
    void cleanup()
    {
        vel::reports::setRouteSheetOutput({});
        endTest();
    }

    void road()
    {
        auto *list = qobject_cast<frm_S_jakupjisi_list_Velmorak *>(home(true));
        QVERIFY(list);
        auto *tabResults = list->findChild<vel::ui::TouchButton *>(QStringLiteral("btnJakupList"));
        auto *tabDefects = list->findChild<vel::ui::TouchButton *>(QStringLiteral("btnBadList"));
        auto *tabDowntime = list->findChild<vel::ui::TouchButton *>(QStringLiteral("btnBigadongList"));
        QVERIFY(tabResults && tabDefects && tabDowntime);

        // 1. A packing job: started, ten minutes of 작업준비, 50 good, ended.
        const QString order = vel::db::demoWorkOrderNo(kNow.date().addDays(-3), 1);
        const QString step = order + QStringLiteral("-04");
        QVERIFY(touchRowWith(list->ss, QStringLiteral("작업지시번호"), order, QStringLiteral("작업지시번호")));
        QVERIFY(touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), step, QStringLiteral("작업지시세부번호")));
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        auto *run = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        QVERIFY(run && QTest::qWaitForWindowExposed(run));
        const QString record = run->lblOp_seq_sub->text();
        QVERIFY(!record.isEmpty());
        ModalDriver::onNext<frm_S_bigadong2>([](frm_S_bigadong2 *d) {
            keypad(QStringLiteral("10"));
            QVERIFY(touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B05"), QStringLiteral("분")));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        keypad(QStringLiteral("50"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        QString ended;
        ModalDriver::onNext<frm_MSG_001>([&ended](frm_MSG_001 *d) {
            ended = d->Lb_msg->text();
            press(d, QStringLiteral("Command14"));
        });
        QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(ended, QStringLiteral("저장이 완료되었습니다."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list->isVisible());

        // 2. The downtime list: the ten minutes on the packing line; no defects.
        QTest::mouseClick(tabDowntime, Qt::LeftButton);
        auto *downtime = vel::ui::loadedForm<frm_S_Report_bigadong>();
        QVERIFY(downtime && downtime->isVisible());
        QCOMPARE(rowsOf(downtime->ss, {"설비명", "비가동명", "경과시간"}), QStringList{"포장 라인|작업준비|10"});
        QTest::mouseClick(downtime->btnBadList, Qt::LeftButton);
        auto *defects = vel::ui::loadedForm<frm_S_Report_badqty>();
        QVERIFY(defects && defects->isVisible());
        QCOMPARE(defects->ss->maxRows(), 0);
        QCOMPARE(shownTexts(), QStringList());

        // 3. Three days ago, the whole day: the 50 parts; no lot, no sheet.
        QTest::mouseClick(defects->btnJakupList, Qt::LeftButton);
        auto *results = vel::ui::loadedForm<frm_S_Report_Sangsan>();
        QVERIFY(results && results->isVisible());
        results->dtpSt_date->setDate(kNow.date().addDays(-3));
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        const QStringList ids = {"생산실적순번", "작업지시번호", "공정명", "설비명", "양품수량"};
        QCOMPARE(rowsOf(results->ss, ids), QStringList{record + "|" + order + "|포장|포장 라인|50"});
        QVERIFY(touchRowWith(results->ss, QStringLiteral("생산실적순번"), record, QStringLiteral("품명")));
        QTest::mouseClick(results->btn_gongjung, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{"LOT NO가 없습니다."});
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        QCOMPARE(results->ss->maxRows(), 1);
        QCOMPARE(shownTexts().size(), 1);

        // 4. Four days ago: the packed glove box doors' route sheet, as printed.
        m_plant->sink().clear();
        const QString doors = vel::db::demoWorkOrderNo(kNow.date().addDays(-4), 6);
        const QString doorsRecord = queryValue(
            QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1' AND Process_Code = 'P50'")
                .arg(doors));
        results->dtpSt_date->setDate(kNow.date().addDays(-4));
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        QVERIFY(rowsOf(results->ss, ids).contains(doorsRecord + "|" + doors + "|포장|포장 라인|300"));
        const QString pdf = m_plant->folder().file(QStringLiteral("route-sheet.pdf"));
        int staged = -1;
        vel::reports::setRouteSheetOutput([&](const vel::reports::RouteSheetPage &page, QWidget *) {
            staged = queryValue(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1")).toInt();
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageLayout(vel::reports::routeSheetPageLayout());
            vel::reports::paintRouteSheetPage(writer, page);
        });
        QVERIFY(touchRowWith(results->ss, QStringLiteral("생산실적순번"), doorsRecord, QStringLiteral("품명")));
        QTest::mouseClick(results->btn_gongjung, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(staged, 1);
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1")), QStringLiteral("0"));
        const QString text = withoutBlanks(toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        const QDate packed = QDate::fromString(
            queryValue(QStringLiteral("SELECT Edate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(doorsRecord)),
            QStringLiteral("yyyy-MM-dd"));
        QVERIFY(packed.isValid());
        for (const QString &value : {QStringLiteral("포장"), QStringLiteral("SK500-CAR"), QStringLiteral("300"),
                                     packed.toString(QStringLiteral("yyyy년MM월dd일")), QStringLiteral("84510-SK000"),
                                     QStringLiteral("글로브박스도어"), doorsRecord})
            QVERIFY2(text.count(value) >= 2, qPrintable(value + QStringLiteral(" not on both sheets: ") + text));

        // 5. Two large-pack labels; a small-pack count of 0 prints nothing.
        const auto doubleTouch = [results](const char *id, int row) {
            const QPoint at = results->ss->cellRect(results->ss->colFromId(QString::fromUtf8(id)), row).center();
            QTest::mouseClick(results->ss->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(results->ss->viewport(), Qt::LeftButton, {}, at);
        };
        const int row = vel::test::rowWith(results->ss, QStringLiteral("생산실적순번"), doorsRecord);
        QVERIFY(row > 0);
        keypad(QStringLiteral("2"));
        doubleTouch("대출력수", row);
        QVERIFY(ModalDriver::finish());
        QVERIFY(touchRowWith(results->ss, QStringLiteral("생산실적순번"), doorsRecord, QStringLiteral("바코드대포장")));
        const QByteArray label = m_printer.received(600);
        QVERIFY2(label.startsWith(QByteArray::fromHex("1043547e7e43442c")), label.left(16).toHex(' ').constData());
        QVERIFY(label.contains("^FD>;" + doorsRecord.toLatin1() + "^FS"));
        QVERIFY(label.contains("^FT230,255^A0N,70,50^FH\\^FD84510SK000^FS"));
        QVERIFY2(label.endsWith("^PQ2,0,1,Y^XZ"), label.right(20).constData());
        QCOMPARE(shownTexts(), QStringList());
        QVERIFY(touchRowWith(results->ss, QStringLiteral("생산실적순번"), doorsRecord, QStringLiteral("바코드소포장")));
        QTRY_COMPARE(shownTexts().size(), 1);
        QVERIFY(shownTexts().first().startsWith(QStringLiteral("출력할 수 없습니다.")));
        QCOMPARE(m_printer.received(), QByteArray());
        vel::test::shoot(results, QStringLiteral("report_road_results"));
    }

    // Without the key the home screen's top bar carries no report tab.
    void homeWithoutTheKey()
    {
        QWidget *w = home(false);
        for (const char *name : {"btnJakupList", "btnBadList", "btnBigadongList"})
            QVERIFY(!w->findChild<QWidget *>(QString::fromLatin1(name)));
    }
};

QTEST_MAIN(tst_ReportRoad)
#include "tst_reportroad.moc"
