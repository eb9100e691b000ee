// The grid as a spreadsheet file, read back with openpyxl (tests/grid/
// xlsxdump.py): header rows with merged captions, typed cells, hidden
// columns, page set-up and page-header codes; the grid left as it was; the
// file name and never overwriting; the failures (no rows, a folder that
// cannot be made, no printer, the application failing) with their boxes and
// log records; a decimal-comma locale. Showing and printing go through the
// recording seam; nothing is ever printed.

#include "gridfixture.h"

#include "grid/cellformat.h"
#include "grid/clsspread.h"
#include "grid/spreadexport.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/spreadsheetapp.h"
#include "plantfixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <clocale>
#include <cstdlib>

#include <unistd.h>

using namespace vel;
using namespace vel::grid;

namespace {

// One call the code under test made to the spreadsheet application; tests check the kind and the
// full file path, in call order.
struct AppRequest {
    QString kind; // "show" or "print"
    QString file;
};

// Records what the program asks of the spreadsheet application.
class RecordingApp : public SpreadsheetApp {
public:
    // Returned as the default printer; the "no printer" row of printing sets it to an empty
    // string.
    QString printer = QStringLiteral("Office-Laser");
    // When set, both show and print report failure with a fixed reason, but the request is still
    // recorded, so tests can read back the file that was asked for.
    bool fail = false;
    // Every show or print request in order; an empty list means the application was never reached.
    QList<AppRequest> requests;

    QString defaultPrinter() override { return printer; }
    bool show(const QString &file, QString &reason) override { return answer(QStringLiteral("show"), file, reason); }
    bool print(const QString &file, QString &reason) override { return answer(QStringLiteral("print"), file, reason); }

private:
    // Records before deciding, so failed requests are counted too; reason is written only on
    // failure and left untouched on success.
    bool answer(const QString &kind, const QString &file, QString &reason)
    {
        requests.append({kind, file});
        if (fail)
            reason = QStringLiteral("soffice 종료 코드 81");
        return !fail;
    }
};

// Runs the Python reader from VELMORAK_SOURCE_DIR on the file and parses its JSON; on a timeout
// after 60 s or a non-zero exit it warns with the reader's stderr and returns an empty object, so
// later lookups read defaults rather than crash.
QJsonObject dump(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("VELMORAK_SOURCE_DIR") + QStringLiteral("/tests/grid/xlsxdump.py"), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    // Output that is not a JSON object parses to a null document whose object() is empty, which
    // callers catch with isEmpty.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A missing reference yields an empty object, so value(...) is undefined; undefined is not null in
// QJsonValue, so the C4 null check needs the reader to write the key with a JSON null.
QJsonObject cell(const QJsonObject &d, const char *ref)
{
    return d.value(QStringLiteral("cells")).toObject().value(QString::fromLatin1(ref)).toObject();
}

} // namespace

// init builds a fresh plant, form, view and grid for each test function and cleanup tears them
// down, so no file, request or message carries over between tests.
class TestGridExport : public QObject {
    Q_OBJECT

private:
    // Holds the message sink and the scratch folder; opened in init and reset last in cleanup.
    std::unique_ptr<test::PlantFixture> m_plant;
    // A fixed time makes export file names and log timestamps exact and makes two exports fall in
    // the same second.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9))};
    // Installed as the spreadsheet application by address, so resetting it by assignment clears
    // state without reinstalling.
    RecordingApp m_app;
    SpreadView *m_view = nullptr;
    clsSpread *m_spread = nullptr;
    // Parent of the view, so deleting the form also deletes the view.
    QWidget *m_form = nullptr;

    test::RecordingMessageSink &sink() { return m_plant->sink(); }
    // The folder the exports land in; folderCannotBeMade puts a plain file at this path.
    QString excelDir() const { return programFile(QStringLiteral("excel")); }
    // Files only, sorted by name, which the two-file comparison in twoExportsInOneSecond relies
    // on.
    QStringList excelFiles() const { return QDir(excelDir()).entryList(QDir::Files, QDir::Name); }

    // Two header rows as the self-inspection sheet has them: "측정값" over
    // x1..x3, the other captions over both rows. Eight columns, one hidden.
    void layOutInspection()
    {
        // The grid must be set up before the columns are declared; the SetInit arguments are
        // passed as they stand.
        m_spread->SetInit(0, 8, 35, 0, 12, false, true, false, QStringLiteral("2"), true);
        // One row per column: caption, id, type code, decimals, separator flag, hidden flag;
        // readBack shows what each type code turns into in the file.
        struct C {
            const char *head, *id;
            int type, dec;
            bool sep, hidden;
        };
        const C cols[] = {{"검사항목", "항목", 1, 0, false, false}, {"x1", "x1", 13, 2, true, false},
                          {"x2", "x2", 13, 2, true, false},         {"x3", "x3", 13, 0, false, false},
                          {"검사일", "일자", 0, 0, false, false},   {"시각", "시각", 6, 0, false, false},
                          {"확인", "확인", 10, 0, false, false},    {"코드", "코드", 1, 0, false, true}};
        // SetColType counts columns from 1, hence i + 1; the eighth entry is the hidden one.
        for (int i = 0; i < 8; ++i)
            m_spread->SetColType(i + 1, QString::fromUtf8(cols[i].head), QString::fromUtf8(cols[i].id), 10 + i,
                                 QString(), cols[i].type, 100, cols[i].dec, cols[i].sep, 0, 2, cols[i].hidden, true,
                                 false, false, QVariant(), QStringLiteral("-999"));
        // Spans column 2 across three columns in header row 1, which the file shows as merge B1:D1
        // with the caption over x1..x3.
        m_spread->SPCellSpan(QStringLiteral("2"), 3, QStringLiteral("측정값"), QStringLiteral("-1000"),
                             QStringLiteral("1"));
        // Each remaining caption is spanned over both header rows using its own row-1 text, giving
        // A1:A2 and E1:E2 through H1:H2; hidden column 8 is merged too.
        for (int c : {1, 5, 6, 7, 8})
            m_spread->SPCellSpan(QString::number(c), 1, m_view->spreadModel()->headerText(c, 1),
                                 QStringLiteral("-1000"), QStringLiteral("2"));
    }

    void fillInspection()
    {
        // Two rows: the first has an ampersand, a number, a number written with a separator,
        // unreadable text, a date, a time, 1 and a zero-padded code; the second has formula-like
        // text, a negative fraction, NULLs and 0.
        const int n = m_spread->fillSpread(
            QStringLiteral("SELECT N'외경 & 높이', 1234.5, '1,234.5', 'abc', '2026-12-13', '08:05:09', 1, '0012'"
                           " UNION ALL SELECT '=SUM(A1)', -0.125, NULL, '7', NULL, NULL, 0, 'K-2'"));
        // Joins the sink texts into the failure message so a query error is visible; a failure
        // here leaves only this helper, and the calling test goes on.
        QVERIFY2(n == 2, qPrintable(sink().texts().join(QLatin1Char('|'))));
    }

    // Left and right page-header texts are always the same fixed pair; orientation reaches only
    // Excel_Print, and an empty center lets the export fall back to the form title.
    bool exportOnce(const QString &center = QString(), bool print = false, int orientation = 2)
    {
        return print
            ? m_spread->Excel_Print(m_form, center, QStringLiteral("왼쪽"), QStringLiteral("오른쪽"), orientation)
            : m_spread->Excel_Convert(m_form, center, QStringLiteral("왼쪽"), QStringLiteral("오른쪽"));
    }

private Q_SLOTS:
    void init()
    {
        m_plant = test::PlantFixture::open();
        QVERIFY(m_plant);
        setClock(&m_clock);
        setSpreadsheetApp(&m_app);
        // Assigning after installing keeps the same address installed while clearing the previous
        // test's requests, printer and fail flag.
        m_app = RecordingApp{};
        m_form = new QWidget;
        m_form->setWindowTitle(QStringLiteral("자주검사 12/13"));
        m_view = new SpreadView(m_form);
        // The grid is bound to the view before layOutInspection, which reads header text back
        // through the view's model.
        m_spread = new clsSpread;
        m_spread->Spr(m_view);
        layOutInspection();
    }

    // The grid is deleted before the form that owns the view, then the app and clock are
    // uninstalled so nothing points at freed or stale members.
    void cleanup()
    {
        delete m_spread;
        delete m_form;
        setSpreadsheetApp(nullptr);
        setClock(nullptr);
        m_plant.reset();
    }

    void readBack()
    {
        fillInspection();
        // A row-header mark on the second data row checks that export leaves row headers alone.
        m_view->spreadModel()->setRowHeaderText(2, QStringLiteral("√"));
        QVERIFY(exportOnce());
        QVERIFY(sink().shown().isEmpty());
        // The expected name is the window title with its slash dropped, then twelve digits that
        // follow the fixed clock as two-digit year, month, day, hour, minute and second.
        QCOMPARE(excelFiles(), QStringList{QStringLiteral("자주검사 1213261213080509.xlsx")});
        QCOMPARE(m_app.requests.size(), 1);
        QCOMPARE(m_app.requests.first().kind, QStringLiteral("show"));
        // The path handed to the application is the full path of the only file in the export
        // folder.
        QCOMPARE(m_app.requests.first().file, QDir(excelDir()).filePath(excelFiles().first()));

        const QJsonObject d = dump(m_app.requests.first().file);
        QVERIFY(!d.isEmpty());
        QCOMPARE(d.value("sheet").toString(), QStringLiteral("Sheet1"));
        // Header rows: texts and merges as on screen.
        QCOMPARE(cell(d, "B1").value("v").toString(), QStringLiteral("측정값"));
        QCOMPARE(cell(d, "B2").value("v").toString(), QStringLiteral("x1"));
        QCOMPARE(cell(d, "A1").value("v").toString(), QStringLiteral("검사항목"));
        const QStringList merges = d.value("merges").toVariant().toStringList();
        // Every column except the three under the span is merged over the two header rows; the
        // span itself is one row high.
        QCOMPARE(merges, (QStringList{"A1:A2", "B1:D1", "E1:E2", "F1:F2", "G1:G2", "H1:H2"}));
        // Typed cells.
        QCOMPARE(cell(d, "A3").value("v").toString(), QStringLiteral("외경 & 높이"));
        QCOMPARE(cell(d, "B3").value("v").toDouble(), 1234.5);
        QCOMPARE(cell(d, "B3").value("t").toString(), QStringLiteral("n"));
        QCOMPARE(cell(d, "B3").value("fmt").toString(), QStringLiteral("#,##0.00"));
        // Column 3 got the text "1,234.5" yet holds 1234.5 as a number, so separator text in a
        // number column is read as a number.
        QCOMPARE(cell(d, "C3").value("v").toDouble(), 1234.5);                // a number cell's text with separators
        QCOMPARE(cell(d, "D3").value("v").toString(), QStringLiteral("abc")); // unreadable: text
        QCOMPARE(cell(d, "D3").value("t").toString(), QStringLiteral("s"));
        // The "7" in the zero-decimal column becomes a number with format "0", while "abc" in the
        // same column stays text.
        QCOMPARE(cell(d, "D4").value("fmt").toString(), QStringLiteral("0"));
        // The date comes back as a datetime at midnight, formatted as a date.
        QCOMPARE(cell(d, "E3").value("v").toString(), QStringLiteral("2026-12-13T00:00:00"));
        QCOMPARE(cell(d, "E3").value("fmt").toString(), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(cell(d, "F3").value("v").toString(), QStringLiteral("08:05:09"));
        // Column 7's 1 and 0 stay integers.
        QCOMPARE(cell(d, "G3").value("v").toInt(), 1);
        QCOMPARE(cell(d, "G4").value("v").toInt(), 0);
        // Leading zeros survive because the hidden code column keeps text.
        QCOMPARE(cell(d, "H3").value("v").toString(), QStringLiteral("0012"));
        QCOMPARE(cell(d, "A4").value("v").toString(), QStringLiteral("=SUM(A1)"));
        // Text starting with "=" is written as a string, so the file never runs it as a formula.
        QCOMPARE(cell(d, "A4").value("t").toString(), QStringLiteral("s")); // text, never a formula
        QCOMPARE(cell(d, "B4").value("v").toDouble(), -0.125);
        // The NULL in the separator column leaves an empty cell, not zero.
        QVERIFY(cell(d, "C4").value("v").isNull());
        // Number cells are set to shrink to fit their column.
        QVERIFY(cell(d, "B3").value("shrink").toBool());
        // Columns.
        const QJsonObject cols = d.value("cols").toObject();
        // Column 8's hidden flag carries over as a hidden column in the file.
        QVERIFY(cols.value("H").toObject().value("hidden").toBool());
        QVERIFY(!cols.value("A").toObject().value("hidden").toBool());
        // Page set-up.
        QCOMPARE(d.value("orientation").toString(), QStringLiteral("landscape"));
        // One page wide and any number of pages tall: fitToHeight 0 leaves the height free.
        QCOMPARE(d.value("fitToWidth").toInt(), 1);
        QCOMPARE(d.value("fitToHeight").toInt(), 0);
        QVERIFY(d.value("fitToPage").toBool());
        // Margins in the order the reader lists them; decimalCommaLocale repeats this check.
        QCOMPARE(d.value("margins").toVariant().toList(), (QVariantList{0.5, 0.5, 1.0, 0.5}));
        QVERIFY(d.value("centerH").toBool());
        QVERIFY(!d.value("centerV").toBool());
        // Two header rows plus two data rows give row 4; eight columns give H, hidden column
        // included.
        QCOMPARE(d.value("defined:_xlnm.Print_Area").toString(), QStringLiteral("Sheet1!$A$1:$H$4"));
        // Rows 1 and 2 repeat on every printed page; extendedPdf checks this on real pages.
        QCOMPARE(d.value("defined:_xlnm.Print_Titles").toString(), QStringLiteral("Sheet1!$1:$2"));
        // Left, center and right sections with font codes &10 and &24; with no center given, the
        // form title is used.
        QCOMPARE(d.value("oddHeader").toString(), QStringLiteral("&L&10왼쪽&C&24자주검사 12/13&R&10오른쪽"));
        // &N is the page count and &P the page number.
        QCOMPARE(d.value("oddFooter").toString(), QStringLiteral("&C&N페이지 중 &P페이지"));
        QVERIFY(d.value("protected").toBool());

        // The grid is as it was: no header rows turned into data.
        QCOMPARE(m_view->maxRows(), 2);
        QCOMPARE(m_view->text(1, 1), QStringLiteral("외경 & 높이"));
        QCOMPARE(m_view->spreadModel()->rowHeaderText(2), QStringLiteral("√"));
        QCOMPARE(m_view->spreadModel()->headerText(2, 0), QStringLiteral("측정값"));
        QCOMPARE(m_view->colHeaderRows(), 2);
        // No file with ".part" appended is left beside the finished export.
        QVERIFY(!QFileInfo::exists(m_app.requests.first().file + QStringLiteral(".part")));
    }

    // Each row is one rule of pageHeader's escaping.
    void pageHeaderCodes_data()
    {
        QTest::addColumn<QString>("center");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("expected");
        // A single "&" would start a header code, so it is doubled to "&&" and prints as one
        // ampersand.
        QTest::newRow("ampersand doubled") << "A&P"
                                           << ""
                                           << "&L&10&C&24A&&P&R&10";
        // A text starting with a digit gets a space first, since "&10" followed by "1공장" would
        // read as the size code "&101".
        QTest::newRow("leading digit") << "2026 실적"
                                       << "1공장"
                                       << "&L&10 1공장&C&24 2026 실적&R&10";
        QTest::newRow("plain") << "일보"
                               << "라인"
                               << "&L&10라인&C&24일보&R&10";
    }

    // pageHeader is called directly; an empty right side still gives its bare "&R&10" code.
    void pageHeaderCodes()
    {
        QFETCH(QString, center);
        QFETCH(QString, left);
        QFETCH(QString, expected);
        ExportPage page;
        page.center = center;
        page.left = left;
        QCOMPARE(pageHeader(page), expected);
    }

    // pageHeader must cut an over-long header to at most 255 characters without splitting an
    // escape.
    void longHeaderIsShortened()
    {
        ExportPage page;
        // 200 ampersands double to 400 characters, well past the limit on their own.
        page.center = QString(200, QLatin1Char('&'));
        page.left = QString(100, QChar(0xAC00));
        page.right = QStringLiteral("R");
        const QString h = pageHeader(page);
        // The right section is kept whole, so the cut falls in the center or left text.
        QVERIFY(h.size() <= 255);
        QVERIFY(h.endsWith(QStringLiteral("&R&10R")));
        // No single "&" is left at a cut.
        const QString center = h.section(QStringLiteral("&C&24"), 1).section(QStringLiteral("&R&10"), 0, 0);
        // The center is all ampersands, so an even length means only whole "&&" pairs remain; an
        // odd length would leave a lone "&" that starts a code.
        QCOMPARE(center.size() % 2, 0);
        QVERIFY(center.size() > 0);
        // And the library takes it: a whole file comes out.
        fillInspection();
        // 300 ampersands through the real export; the file's header must equal pageHeader for the
        // same page, so the writer uses the same shortening.
        QVERIFY(exportOnce(QString(300, QLatin1Char('&'))));
        const QJsonObject d = dump(m_app.requests.first().file);
        ExportPage written;
        written.center = QString(300, QLatin1Char('&'));
        written.left = QStringLiteral("왼쪽");
        written.right = QStringLiteral("오른쪽");
        QCOMPARE(d.value("oddHeader").toString(), pageHeader(written));
        // At least two escaped ampersands survive the cut.
        QVERIFY(d.value("oddHeader").toString().contains(QStringLiteral("&C&24&&&&")));
        QVERIFY(d.value("oddHeader").toString().size() <= 255);
    }

    // With the clock fixed, both exports get the same timestamp; the second takes a "_2" suffix
    // rather than overwriting the first.
    void twoExportsInOneSecond()
    {
        fillInspection();
        QVERIFY(exportOnce());
        QVERIFY(exportOnce());
        // Name order puts the plain name before the "_2" one.
        QCOMPARE(excelFiles(),
                 (QStringList{QStringLiteral("자주검사 1213261213080509.xlsx"),
                              QStringLiteral("자주검사 1213261213080509_2.xlsx")}));
        QCOMPARE(m_app.requests.size(), 2);
        QVERIFY(m_app.requests.at(0).file != m_app.requests.at(1).file);
        for (const AppRequest &r : m_app.requests)
            QCOMPARE(dump(r.file).value("max_row").toInt(), 4);
    }

    // No fillInspection, so the grid has no rows; convert and print both refuse before any file or
    // application call.
    void noRows()
    {
        QVERIFY(!exportOnce());
        QVERIFY(!exportOnce(QString(), true));
        // Each refusal shows the same two-line text once, hence two equal entries.
        QCOMPARE(sink().texts(),
                 QStringList(2, QStringLiteral("현재 레코드가 존재하지 않습니다\n엑셀로 변환할 데이터가 없습니다")));
        QCOMPARE(sink().shown().first().icon, MsgIcon::Exclamation);
        QVERIFY(m_app.requests.isEmpty());
        QVERIFY(excelFiles().isEmpty());
    }

    // A plain file sits where the export folder must go, so the folder cannot be made and the
    // export fails before the application is called.
    void folderCannotBeMade()
    {
        fillInspection();
        // QFile creates the file on open for writing; the close leaves it empty.
        QFile blocker(excelDir()); // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!exportOnce());
        QCOMPARE(sink().shown().size(), 1);
        const MessageRequest box = sink().shown().first();
        // The box starts with a fixed line and goes on with the failure reason, which the next
        // check proves is not empty.
        QVERIFY2(box.text.startsWith(QStringLiteral("엑셀 파일을 만들 수 없습니다.\n")), qPrintable(box.text));
        QVERIFY(box.text.size() > QStringLiteral("엑셀 파일을 만들 수 없습니다.\n").size());
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.caption, QStringLiteral("오류"));
        QVERIFY(m_app.requests.isEmpty());
        // The record names the screen, the time and the reason shown.
        const QString log = QString::fromUtf8(m_plant->folder().read(QStringLiteral("202612.err")));
        const QString time = QStringLiteral("[2026년12월13일 08시05분09초]\r\n");
        // Each record starts with a bracketed timestamp line ended by CRLF, then "ERR LOCATION :",
        // the form title, " / " and the box text with its newlines turned into spaces.
        QVERIFY2(log.startsWith(time + QStringLiteral("ERR LOCATION : 자주검사 12/13 / ")
                                + QString(box.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + "\r\n"),
                 qPrintable(log));
        // The grid keeps its rows after a failed export.
        QCOMPARE(m_view->maxRows(), 2);
    }

    // box holds the expected message text; files is both the number of exported files and of
    // application requests.
    void printing_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("appFails");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("box"); // empty: none
        QTest::addColumn<int>("files");
        QTest::newRow("portrait") << "Office-Laser" << false << 1 << QString() << 1;
        // With no default printer nothing is written: the check comes before the file.
        QTest::newRow("no printer") << "" << false << 2
                                    << QStringLiteral(
                                           "엑셀 파일을 인쇄할 수 없습니다.\n기본 프린터가 설정되어 있지 않습니다.")
                                    << 0;
        // An application failure shows the print message followed by the reason the application
        // gave, and the file it was handed stays.
        QTest::newRow("application fails")
            << "Office-Laser" << true << 2 << QStringLiteral("엑셀 파일을 인쇄할 수 없습니다.\nsoffice 종료 코드 81")
            << 1;
    }

    void printing()
    {
        QFETCH(QString, printer);
        QFETCH(bool, appFails);
        QFETCH(int, orientation);
        QFETCH(QString, box);
        QFETCH(int, files);
        fillInspection();
        m_app.printer = printer;
        m_app.fail = appFails;
        // The result is true exactly when no box is expected.
        QCOMPARE(exportOnce(QString(), true, orientation), box.isEmpty());
        QCOMPARE(sink().texts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(excelFiles().size(), files);
        // Every written file was handed to the application once; with no printer, neither happens.
        QCOMPARE(m_app.requests.size(), files);
        if (files) {
            QCOMPARE(m_app.requests.first().kind, QStringLiteral("print"));
            // The file is whole even when printing failed.
            const QJsonObject d = dump(m_app.requests.first().file);
            // Orientation 1 gives portrait and 2 landscape.
            QCOMPARE(d.value("orientation").toString(),
                     orientation == 1 ? QStringLiteral("portrait") : QStringLiteral("landscape"));
            QCOMPARE(d.value("max_row").toInt(), 4);
        }
    }

    // A failed show is reported with its own opening line plus the application's reason; the file
    // is still complete with four rows.
    void showFails()
    {
        fillInspection();
        m_app.fail = true;
        QVERIFY(!exportOnce());
        QCOMPARE(sink().texts(), QStringList{QStringLiteral("엑셀 파일을 열 수 없습니다.\nsoffice 종료 코드 81")});
        QCOMPARE(dump(m_app.requests.first().file).value("max_row").toInt(), 4);
    }

    // PATH points at a folder that does not exist, so soffice cannot be found.
    void withoutLibreOffice()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_plant->folder().file(QStringLiteral("nothing")).toLocal8Bit());
        LibreOfficeApp lo;
        QString reason;
        const bool shown = lo.show(QStringLiteral("/tmp/x.xlsx"), reason);
        const bool printed = lo.print(QStringLiteral("/tmp/x.xlsx"), reason);
        // PATH is restored before any check, since a failing QVERIFY returns at once and would
        // leave it changed for later tests.
        qputenv("PATH", path);
        QVERIFY(!shown);
        QVERIFY(!printed);
        QVERIFY2(reason.contains(QStringLiteral("soffice")), qPrintable(reason));
    }

    // The LibreOffice commands, run against a stand-in "soffice" that writes
    // down its arguments (and for the hung case never ends).
    void libreOfficeCommands()
    {
        // The script writes each argument on its own line to args.txt and, when SOFFICE_HANG is
        // set, sleeps 30 s instead of exiting.
        const QString bin = m_plant->folder().file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString args = m_plant->folder().file(QStringLiteral("args.txt"));
        QFile script(bin + QStringLiteral("/soffice"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The path is put in single quotes so a space in the scratch folder stays one word for the
        // shell.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"
                                    "[ -n \"$SOFFICE_HANG\" ] && exec /bin/sleep 30\nexit 0\n")
                         .arg(args)
                         .toUtf8());
        script.close();
        // Without the owner's execute bit the PATH lookup would not take the script.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the bin folder, so the script is the only soffice found.
        qputenv("PATH", bin.toLocal8Bit());
        // Restores PATH and clears SOFFICE_HANG however the test ends, early returns from failed
        // checks included.
        auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            qunsetenv("SOFFICE_HANG");
        });
        // Gives an empty list while args.txt does not exist yet, which lets QTRY_COMPARE keep
        // polling.
        auto readArgs = [&] {
            QFile f(args);
            return f.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList();
        };
        LibreOfficeApp lo;
        QString reason;
        QVERIFY2(lo.print(QStringLiteral("/x/a b.xlsx"), reason), qPrintable(reason));
        // Printing runs headless with a per-user profile under /tmp named by the uid, then -p and
        // the path, whose space stays within one argument.
        QCOMPARE(readArgs(),
                 (QStringList{"--headless", "--norestore",
                              QStringLiteral("-env:UserInstallation=file:///tmp/velmorak-lo-%1").arg(getuid()), "-p",
                              "/x/a b.xlsx"}));
        // Removing the file keeps print's arguments from satisfying the show check.
        QFile::remove(args);
        QVERIFY2(lo.show(QStringLiteral("/x/a b.xlsx"), reason), qPrintable(reason));
        // Polled rather than compared at once, as the arguments may be written after show returns.
        QTRY_COMPARE(readArgs(), (QStringList{"--nologo", "--norestore", "--calc", "/x/a b.xlsx"}));
        // A print that does not end is stopped and reported.
        qputenv("SOFFICE_HANG", "1");
        // With a 1 s limit against a 30 s sleep, print must stop the process and fail; the reason
        // names the limit as "1초".
        lo.printTimeoutMs = 1000;
        QVERIFY(!lo.print(QStringLiteral("/x/a.xlsx"), reason));
        QVERIFY2(reason.contains(QStringLiteral("1초")), qPrintable(reason));
    }

    // Debian's library writes numbers with the C library: under a
    // decimal-comma locale the file must still hold "1234.5".
    void decimalCommaLocale()
    {
        // de_DE.UTF-8 is built into a private folder with localedef; the test is skipped if that
        // cannot be done.
        const QString locDir = m_plant->folder().file(QStringLiteral("locale"));
        QDir().mkpath(locDir);
        QProcess def;
        def.start(QStringLiteral("localedef"),
                  {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                   locDir + QStringLiteral("/de_DE.UTF-8")});
        if (!def.waitForFinished(60000) || !QFileInfo::exists(locDir + QStringLiteral("/de_DE.UTF-8")))
            QSKIP("localedef could not build de_DE.UTF-8");
        // LOCPATH makes the C library look for locales in that folder.
        qputenv("LOCPATH", locDir.toLocal8Bit());
        // Only LC_NUMERIC changes, the category that sets the decimal sign in C number formatting.
        const char *set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        if (!set) {
            qunsetenv("LOCPATH");
            QSKIP("de_DE.UTF-8 not loadable");
        }
        // Formats 0.5 while the locale is in force; it is checked only after the locale is put
        // back.
        char probe[32];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        fillInspection();
        const bool ok = exportOnce();
        // The C locale and LOCPATH are restored before any check, so a failure cannot leave them
        // set.
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        // "0,5" proves the decimal comma was in force during the export.
        QCOMPARE(QString::fromLatin1(probe), QStringLiteral("0,5")); // the locale really was in force
        QVERIFY(ok);
        const QJsonObject d = dump(m_app.requests.first().file);
        QCOMPARE(cell(d, "B3").value("v").toDouble(), 1234.5);
        QCOMPARE(cell(d, "B4").value("v").toDouble(), -0.125);
        QCOMPARE(d.value("margins").toVariant().toList(), (QVariantList{0.5, 0.5, 1.0, 0.5}));
    }

    // With LibreOffice at hand (VELMORAK_EXTENDED_TESTS): the printed page
    // as PDF, landscape, the header rows on every page.
    void extendedPdf()
    {
        // Runs only when VELMORAK_EXTENDED_TESTS is set and both the LibreOffice program and
        // pdftotext are found.
        if (qEnvironmentVariableIsEmpty("VELMORAK_EXTENDED_TESTS") || LibreOfficeApp::program().isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("extended run with soffice and poppler-utils only");
        layOutInspection();
        QStringList parts;
        // 120 rows, row i holding "항목 i" and i.5, enough for at least two pages.
        for (int i = 0; i < 120; ++i)
            parts << QStringLiteral("SELECT N'항목 %1', %1.5, '1', 'x', '2026-12-13', '08:00:00', 1, 'K'").arg(i);
        QCOMPARE(m_spread->fillSpread(parts.join(QStringLiteral(" UNION ALL "))), 120);
        QVERIFY(exportOnce(QStringLiteral("자주검사 기록")));
        const QString file = m_app.requests.first().file;
        const QString outDir = m_plant->folder().file(QStringLiteral("pdf"));
        QProcess lo;
        // Conversion uses a profile inside the scratch folder so no user profile is touched.
        lo.start(LibreOfficeApp::program(),
                 {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("-env:UserInstallation=file://") + m_plant->folder().file(QStringLiteral("lo")),
                  QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir, file});
        QVERIFY(lo.waitForFinished(120000));
        // The PDF keeps the spreadsheet's base name in outDir.
        const QString pdf = outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
        QVERIFY(QFileInfo::exists(pdf));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext separates pages with form feeds.
        const QStringList pages = all.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        for (const QString &p : pages)
            QVERIFY(p.contains(QStringLiteral("측정값")));
        // The footer's page count comes first; with 3 pages the second reads "3페이지 중 2페이지".
        QVERIFY(all.contains(QStringLiteral("%1페이지 중 2페이지").arg(pages.size())));
        // Landscape: the page is wider than high.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        // pdfinfo prints the width, then the height, in points.
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                                 .match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY(size.hasMatch());
        // Landscape means the first number is the larger.
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
        // The PDF is kept in VELMORAK_SHOTS, or in a screenshots folder next to the test binary.
        QString shots = qEnvironmentVariable("VELMORAK_SHOTS");
        if (shots.isEmpty())
            shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        // QFile::copy does not overwrite, so an older copy is removed first.
        QFile::remove(shots + QStringLiteral("/gridexport_page.pdf"));
        QVERIFY(QFile::copy(pdf, shots + QStringLiteral("/gridexport_page.pdf")));
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
