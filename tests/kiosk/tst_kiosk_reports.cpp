// The report screens walked on the kiosk display (REPORTSCREENS=1): the
// downtime list's spreadsheet export and the notice that names the file,
// the results list's date picker, and the route sheet's preview left by a
// touch.

#include "kioskcase.h"
#include "kioskgrid.h"

#include "dbrows.h"

#include "common/spreadsheetapp.h"
#include "db/demodata.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/systembox.h"
#include "ui/touchbutton.h"
#include "ui/touchprintpreview.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTableView>

using namespace vel::kiosk;
using Home = frm_S_jakupjisi_list_Velmorak;

namespace {

class ShownFiles : public vel::SpreadsheetApp {
public:
    QStringList shown;
    QString defaultPrinter() override { return QString(); }
    bool show(const QString &file, QString &) override
    {
        shown << file;
        return true;
    }
    bool print(const QString &, QString &reason) override
    {
        reason = QStringLiteral("no printer");
        return false;
    }
};

} // namespace

class tst_KioskReports : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init()
    {
        // On the packing line's panel: its packed parts have lots for a route sheet.
        startRoad([](vel::startup::TerminalSettings &t) {
            t.REPORTSCREENS = QStringLiteral("1");
            t.TERMINALIP = QStringLiteral("192.168.10.61");
        });
    }
    void cleanup() { endRoad(); }

    void exportAndRouteSheet()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; the road's 인쇄 would print on it");
        const QDate day = kKioskNow.date().addDays(-4);
        const QString record = vel::test::queryValue(
            QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1' AND Process_Code = 'P50'")
                .arg(vel::db::demoWorkOrderNo(day, 6)));
        QVERIFY(!record.isEmpty());
        // The spreadsheet application only notes what it was asked to show.
        ShownFiles app;
        vel::setSpreadsheetApp(&app);
        firstWindow();
        const auto results = [] { return shown<frm_S_Report_Sangsan>(); };
        KioskRoad road(m_display, QStringLiteral("reports"));

        // The results four days ago, picked on the calendar's own days.
        road.touch(QStringLiteral("실적내역"), [] {
            return shown<Home>() ? shown<Home>()->findChild<QWidget *>(QStringLiteral("btnJakupList")) : nullptr;
        });
        road.touchAt(
            QStringLiteral("the date box's arrow"), [results] { return results() ? results()->dtpSt_date : nullptr; },
            [](QWidget *w) { return QPoint(w->width() - 18, w->height() / 2); });
        road.touchAt(
            QStringLiteral("day four days ago"),
            [results]() -> QWidget * {
                QCalendarWidget *c = results() ? results()->dtpSt_date->calendarWidget() : nullptr;
                return c && c->isVisible() ? c->findChild<QTableView *>() : nullptr;
            },
            [day](QWidget *w) {
                // The first cell showing the day's number: the days of the
                // month before, shown first, are all above 20.
                auto *days = static_cast<QTableView *>(w);
                for (int r = 1; r < days->model()->rowCount(); ++r)
                    for (int c = 0; c < days->model()->columnCount(); ++c)
                        if (days->model()->index(r, c).data().toInt() == day.day())
                            return days->visualRect(days->model()->index(r, c)).center();
                return QPoint(-1, -1);
            });
        road.waitFor(QStringLiteral("the day chosen"),
                     [results, day] { return results() && results()->dtpSt_date->date() == day; });
        road.touch(QStringLiteral("작업 전체조회"), [results] { return results() ? results()->btnFind : nullptr; });

        // The export: the notice that names the file, over the list.
        road.touch(QStringLiteral("엑셀"), [results] { return results() ? results()->btnExcel : nullptr; });
        road.waitFor(QStringLiteral("a notice naming the file"), [] {
            frm_MSG_001 *n = modal<frm_MSG_001>();
            return n && n->Lb_msg->text().contains(QStringLiteral(".xlsx"));
        });
        confirmAnyNotice(road, QStringLiteral("export"));
        road.check(QStringLiteral("the file shown"),
                   [&app] { return app.shown.size() == 1 && QFileInfo::exists(app.shown.first()); });

        // That day's packed glove box doors: the route sheet's preview, 인쇄
        // without a printer, and out by 닫기.
        touchGridRow(
            road, QStringLiteral("the doors' record"), [results] { return results() ? results()->ss : nullptr; },
            QStringLiteral("생산실적순번"), record, QStringLiteral("품명"));
        road.touch(QStringLiteral("공정이동표 출력"),
                   [results] { return results() ? results()->btn_gongjung : nullptr; });
        road.touch(QStringLiteral("preview 인쇄"),
                   [] { return inModal<vel::ui::TouchPrintPreview>(QStringLiteral("btnPrint")); });
        road.touch(QStringLiteral("no printer: 확인"), []() -> QWidget * {
            auto *box = modal<vel::ui::SystemMessageBox>();
            return box && box->textLabel()->text() == vel::ui::TouchPrintPreview::noPrinterMessage()
                    && !box->buttons().isEmpty()
                ? box->buttons().first()
                : nullptr;
        });
        road.touch(QStringLiteral("preview 닫기"),
                   [] { return inModal<vel::ui::TouchPrintPreview>(QStringLiteral("btnClose")); });
        road.waitFor(QStringLiteral("back on the list"), [results] {
            return QApplication::activeModalWidget() == nullptr && results() && results()->isVisible();
        });
        const bool walked = road.walk();
        vel::setSpreadsheetApp(nullptr);
        QVERIFY2(walked, qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_KioskReports)
#include "tst_kiosk_reports.moc"
