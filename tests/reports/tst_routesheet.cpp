// The process route sheet of a production record on a fresh embedded plant:
// the row staged in S_DATAREPORT1 while the page is shown, the page as a
// reader sees it (PDF text, the two Code 39 symbols decoded from the page
// rendered at 300 dpi), the row gone afterwards while another terminal's
// row stays, and the refusals, each leaving the table and the shared record
// set as they were.

#include "dbrows.h"
#include "modaldriver.h"
#include "plantfixture.h"
#include "plantrows.h"
#include "printcheck.h"
#include "shots.h"

#include "common/busycursor.h"
#include "db/sqltext.h"
#include "recordingmessagesink.h"
#include "reports/routesheet.h"
#include "ui/touchprintpreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vel::reports;
using vel::test::ModalDriver;
using vel::test::PlantFixture;
using vel::test::queryCells;
using vel::test::queryLines;

namespace {

const QString kOther = QStringLiteral("20261205077"); // another terminal's sheet

QString record(const QString &number, const char *qty, const std::optional<QString> &lot)
{
    return QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Product_Code, Qty, lot_no, Edate) "
                          "VALUES ('%1', '%2', 'PA', %3, %4, '2026-12-05')")
        .arg(number.left(11), number, QLatin1String(qty),
             lot ? QLatin1Char('\'') + gfSqlStr(*lot) + QLatin1Char('\'') : QStringLiteral("NULL"));
}

QStringList plantRows()
{
    QStringList rows = vel::test::plant::masterRows({QStringLiteral("PA")}, {}, {});
    rows << record(QStringLiteral("20261205001"), "300", QStringLiteral("0"))
         << record(QStringLiteral("20261205001001"), "12", QStringLiteral("W1-1/P10"))
         << record(QStringLiteral("20261205002"), "50", std::nullopt)
         << QStringLiteral("INSERT INTO S_DATAREPORT1 (idx, Process_name, Qty, op_seq_sub, Process_name2, Qty2, "
                           "op_seq_sub2) VALUES (1, '도장', '7', '%1', '도장', '7', '%1')")
                .arg(kOther);
    return rows;
}

RouteSheetInput input(const QString &recordNo, const QString &endDate = QStringLiteral("2026-12-05"))
{
    return RouteSheetInput{.recordNo = recordNo,
                           .productCode = QStringLiteral("PA"),
                           .processName = QStringLiteral("포장"),
                           .carName = QStringLiteral("SK500"),
                           .goodQty = QStringLiteral("300"),
                           .endDate = endDate,
                           .pumbun = QStringLiteral("84510-SK000"),
                           .productName = QStringLiteral("글로브 박스 도어"),
                           .employeeName = QStringLiteral("김민수")};
}

const QString kTable = QStringLiteral("SELECT * FROM S_DATAREPORT1 ORDER BY op_seq_sub");

// The staged row of `recordNo`, both halves.
QStringList stagedRow(const QString &recordNo)
{
    return queryLines(QStringLiteral("SELECT idx, Process_name, Car_Name, Car_Name3, Qty, Palette_ea, Jakup_Date, "
                                     "Product_code, Pumbun, Product_name, Lot_no, BarCode, employee_name, "
                                     "ISNULL(Bigo, '<null>'), op_seq_sub, Process_name2, Car_Name2, Qty2, Palette_ea2, "
                                     "Jakup_Date2, Product_code2, Pumbun2, Product_name2, Lot_no2, BarCode2, "
                                     "employee_name2, ISNULL(Bigo2, '<null>'), op_seq_sub2 FROM S_DATAREPORT1 "
                                     "WHERE op_seq_sub = '%1'")
                          .arg(recordNo));
}

bool sharedRecordSetClosed() { return !gRs || gRs->State() == vel::db::Recordset::adStateClosed; }

} // namespace

class tst_RouteSheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;

    QStringList shown() const
    {
        QStringList out;
        for (const auto &r : m_plant->sink().shown())
            out << QStringLiteral("%1|%2|%3").arg(r.text, r.caption).arg(int(r.icon));
        return out;
    }
    static QString errorBox(const QString &text)
    {
        return QStringLiteral("%1|오류|%2").arg(text).arg(int(vel::MsgIcon::Critical));
    }

private slots:
    void init()
    {
        m_plant = PlantFixture::open(plantRows());
        QVERIFY(m_plant);
    }
    void cleanup()
    {
        setRouteSheetOutput({});
        ModalDriver::reset();
        m_plant.reset();
    }

    // While the page is shown, the record's row holds both sheets (the good
    // quantity twice, the end date written out, no remark); the page's
    // text has every value on both sheets and the page decodes to the
    // record number twice. Afterwards the row is gone and the other
    // terminal's row is as it was.
    void pageReadsBack_data()
    {
        QTest::addColumn<QString>("recordNo");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("customer record") << "20261205001"
                                         << "2026-12-05"
                                         << "0"
                                         << "2026년 12월 05일 ";
        QTest::newRow("general record, no end date") << "20261205001001"
                                                     << ""
                                                     << "W1-1/P10"
                                                     << "";
    }
    void pageReadsBack()
    {
        QFETCH(QString, recordNo);
        QFETCH(QString, endDate);
        QFETCH(QString, lot);
        QFETCH(QString, dateText);
        const QString before = queryCells(kTable);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));

        int shownPages = 0;
        QStringList staged;
        RouteSheetPage page;
        setRouteSheetOutput([&](const RouteSheetPage &p, QWidget *) {
            ++shownPages;
            page = p;
            staged = stagedRow(recordNo);
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(routeSheetPageLayout());
            paintRouteSheetPage(writer, p);
        });
        QVERIFY(printRouteSheet(input(recordNo, endDate), nullptr));
        QCOMPARE(shown(), QStringList());
        QCOMPARE(shownPages, 1);
        QVERIFY(!vel::isHourglass());

        const QString star = QLatin1Char('*') + recordNo + QLatin1Char('*');
        const QStringList first{"1",     "포장",        "SK500 - CAR",      "SK500", "300", "300",    dateText,
                                "PA",    "84510-SK000", "글로브 박스 도어", lot,     star,  "김민수", "",
                                recordNo};
        const QStringList second{"포장",        "SK500 - CAR",      "300", "300", dateText, "PA",
                                 "84510-SK000", "글로브 박스 도어", lot,   star,  "김민수", "",
                                 recordNo};
        QCOMPARE(staged, QStringList{(first + second).join(QLatin1Char('|'))});
        QCOMPARE(page.carName3, QStringLiteral("SK500"));
        QCOMPARE(page.first.qty + page.second.qty + page.second.barCode, QStringLiteral("300300") + star);
        QCOMPARE(stagedRow(recordNo), QStringList());
        QCOMPARE(queryCells(kTable), before);
        QVERIFY(sharedRecordSetClosed());

        // Text: the two sheets side by side, so every line holds a label and
        // its value twice.
        const QString text =
            vel::test::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QStringList expected{QStringLiteral("공정이동표")};
        const QStringList labels{"공정명",   "차종",     "품번",   "품명",   "제품코드", "수량",
                                 "적재수량", "작업일자", "LOT NO", "작업자", "비고"};
        const QStringList values{"포장", "SK500 - CAR", "84510-SK000", "글로브 박스 도어", "PA", "300",
                                 "300",  dateText,      lot,           "김민수",           ""};
        for (qsizetype i = 0; i < labels.size(); ++i)
            expected << labels.at(i) + values.at(i);
        expected << QLatin1Char('*') + recordNo + QLatin1Char('*');
        QString twice;
        for (const QString &line : expected)
            twice += line + line;
        QCOMPARE(vel::test::withoutBlanks(text), vel::test::withoutBlanks(twice));

        // Each half of the page rendered on its own (a reader reports one
        // symbol for equal ones): one symbol of the record on either sheet.
        const QString png = m_dir.filePath(name);
        for (const char *side : {"left", "right"}) {
            const QString out = png + QLatin1Char('_') + QLatin1String(side);
            const int x = side == QByteArrayView("left") ? 0 : 1754; // A4 landscape at 300 dpi: 3508 wide
            vel::test::toolOutput(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(x),
                                   QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
                                   QStringLiteral("1754"), QStringLiteral("-H"), QStringLiteral("2480"), pdf, out});
            QVERIFY2(QFile::exists(out + QStringLiteral(".png")), "pdftoppm gave no page");
            int exit = -1;
            const QString read = vel::test::toolOutput(
                QStringLiteral("zbarimg"),
                {QStringLiteral("--raw"), QStringLiteral("-q"), out + QStringLiteral(".png")}, &exit);
            QCOMPARE(read.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{recordNo});
            QCOMPARE(exit, 0);
        }
        vel::test::toolOutput(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, png});

        const QString shots = qEnvironmentVariable("VELMORAK_SHOTS");
        if (!shots.isEmpty() && QTest::currentDataTag() == QByteArray("customer record")) {
            QDir().mkpath(shots);
            QFile::remove(QDir(shots).filePath(QStringLiteral("route_sheet_pdf.png")));
            QFile::copy(png + QStringLiteral(".png"), QDir(shots).filePath(QStringLiteral("route_sheet_pdf.png")));
        }
    }

    // The screen's way: a one-page print preview while the row is staged;
    // closing it removes the row.
    void previewThenRowGone()
    {
        auto pages = std::make_shared<int>(-1);
        auto stagedWhileShown = std::make_shared<QStringList>();
        ModalDriver::onNext<vel::ui::TouchPrintPreview>([=](vel::ui::TouchPrintPreview *d) {
            *pages = d->view->pageCount();
            *stagedWhileShown = queryLines(QStringLiteral("SELECT op_seq_sub, op_seq_sub2 FROM S_DATAREPORT1 "
                                                          "WHERE op_seq_sub = '20261205001'"));
            vel::test::shoot(d, QStringLiteral("route_sheet_preview"));
            vel::test::press(d, QStringLiteral("btnClose"));
        });
        QVERIFY(printRouteSheet(input(QStringLiteral("20261205001")), nullptr));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(*pages, 1);
        QCOMPARE(*stagedWhileShown, QStringList{QStringLiteral("20261205001|20261205001")});
        QCOMPARE(stagedRow(QStringLiteral("20261205001")), QStringList());
        QCOMPARE(queryLines(QStringLiteral("SELECT op_seq_sub FROM S_DATAREPORT1")), QStringList{kOther});
    }

    // "인쇄" with no printer set up says so and the preview stays for "닫기";
    // with a printer (a PDF here) the page goes to it and the preview
    // closes. No desktop print dialog comes between.
    void previewPrintsOrSaysThereIsNoPrinter()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; the test would print on it");
        vel::test::RecordingMessageSink sink;
        const QString pdf = m_plant->folder().file(QStringLiteral("printed.pdf"));
        auto boxesWhileShown = std::make_shared<QStringList>();
        auto stillShown = std::make_shared<bool>(false);
        ModalDriver::onNext<vel::ui::TouchPrintPreview>([=, &sink](vel::ui::TouchPrintPreview *d) {
            vel::test::press(d, QStringLiteral("btnPrint"));
            *boxesWhileShown = sink.texts();
            *stillShown = d->isVisible();
            vel::ui::TouchPrintPreview::setPrintToFileForTests(pdf);
            vel::test::press(d, QStringLiteral("btnPrint"));
            vel::ui::TouchPrintPreview::setPrintToFileForTests(QString());
        });
        QVERIFY(printRouteSheet(input(QStringLiteral("20261205001")), nullptr));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(*boxesWhileShown, QStringList{vel::ui::TouchPrintPreview::noPrinterMessage()});
        QVERIFY(*stillShown);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(vel::test::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("20261205001")));
    }

    // Refused before anything is written (no record, no lot) or not saved
    // (a failing write): the "오류" box last, no page, the table as it was,
    // the shared record set closed and the next query served.
    void refused_data()
    {
        QTest::addColumn<QString>("recordNo");
        QTest::addColumn<QString>("trigger"); // raw SQLite, before the print
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("boxes"); // the error handler's own box comes first
        QTest::newRow("no such record") << "20261205009"
                                        << ""
                                        << "생산이 완료된 품번이 아닙니다. 확인후 다시 출력하세요." << 1;
        QTest::newRow("record without a lot") << "20261205002"
                                              << ""
                                              << "LOT NO가 없습니다." << 1;
        QTest::newRow("second half not written")
            << "20261205001"
            << "CREATE TRIGGER no_sheet BEFORE UPDATE ON S_DATAREPORT1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << "저장실패" << 2;
        QTest::newRow("first half not written")
            << "20261205001"
            << "CREATE TRIGGER no_sheet BEFORE INSERT ON S_DATAREPORT1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << "저장실패" << 2;
    }
    void refused()
    {
        QFETCH(QString, recordNo);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        QFETCH(int, boxes);
        if (!trigger.isEmpty())
            vel::test::execRaw(trigger);
        const QString before = queryCells(kTable);
        int pages = 0;
        setRouteSheetOutput([&pages](const RouteSheetPage &, QWidget *) { ++pages; });

        QVERIFY(!printRouteSheet(input(recordNo), nullptr));
        const QStringList boxesShown = shown();
        QCOMPARE(boxesShown.size(), boxes);
        QCOMPARE(boxesShown.last(), errorBox(message));
        QCOMPARE(pages, 0);
        QCOMPARE(queryCells(kTable), before);
        QVERIFY(sharedRecordSetClosed());
        QVERIFY(!vel::isHourglass());
        QCOMPARE(
            gfGetValue(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1"), gCon, QStringLiteral("test")).toString(),
            QStringLiteral("1"));
    }

    // The row cannot be removed after the page was shown: "저장실패", and
    // still no other row touched.
    void removalFails()
    {
        vel::test::execRaw(QStringLiteral("CREATE TRIGGER keep_sheet BEFORE DELETE ON S_DATAREPORT1 "
                                          "WHEN OLD.Lot_no = '0' BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        int pages = 0;
        setRouteSheetOutput([&pages](const RouteSheetPage &, QWidget *) { ++pages; });
        QVERIFY(printRouteSheet(input(QStringLiteral("20261205001")), nullptr));
        QCOMPARE(pages, 1);
        const QStringList boxesShown = shown();
        QVERIFY(!boxesShown.isEmpty());
        QCOMPARE(boxesShown.last(), errorBox(QStringLiteral("저장실패")));
        QCOMPARE(queryLines(QStringLiteral("SELECT op_seq_sub, Process_name, Qty2 FROM S_DATAREPORT1 "
                                           "ORDER BY op_seq_sub")),
                 QStringList({QStringLiteral("20261205001|포장|300"), kOther + QStringLiteral("|도장|7")}));
    }
};

QTEST_MAIN(tst_RouteSheet)
#include "tst_routesheet.moc"
