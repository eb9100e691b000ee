// The process sheet and its Code 39 symbol as a reader of the printed page
// sees them: the sheet painted into a PDF, its text extracted (pdftotext)
// and its page rendered at 300 dpi and decoded (pdftoppm, zbarimg); the
// encoder's table against the published patterns and its geometry.

#include "printcheck.h"

#include "print/code39.h"
#include "print/processsheet.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vel::print;

namespace {

void writePdf(const QString &path, const ProcessSheet &sheet)
{
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    pdf.setPageLayout(processSheetPageLayout());
    paintProcessSheetPage(pdf, sheet);
}

ProcessSheet sheetFor(const QString &lot, const QString &product)
{
    return ProcessSheet{.title = processSheetTitle(QStringLiteral("사출")),
                        .productName = QStringLiteral("프론트 범퍼 브라켓 LH"),
                        .carCode = QStringLiteral("HV300"),
                        .quantity = QStringLiteral("120EA"),
                        .worker = QStringLiteral("김민수"),
                        .date = QStringLiteral("2026-12-12"),
                        .barcode = processSheetBarcode(lot, product),
                        .lotNo = lot};
}

} // namespace

class tst_ProcessSheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every character's nine elements: five bars and four spaces, exactly
    // three wide, no two characters alike; a few against the published
    // table (B bar, S space; upper case wide).
    void encoderTable()
    {
        const QString all = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
        QSet<QString> seen;
        for (QChar c : all) {
            const QString p = code39Pattern(c);
            QCOMPARE(p.size(), 9);
            QCOMPARE(p.count(QLatin1Char('w')), 3);
            QCOMPARE(p.count(QLatin1Char('n')), 6);
            seen.insert(p);
        }
        QCOMPARE(seen.size(), 44);

        const auto published = [](const char *bs) {
            QString out;
            for (const char *c = bs; *c; ++c)
                out += QChar::isUpper(*c) ? QLatin1Char('w') : QLatin1Char('n');
            return out;
        };
        QCOMPARE(code39Pattern(QLatin1Char('*')), published("bSbsBsBsb"));
        QCOMPARE(code39Pattern(QLatin1Char('0')), published("bsbSBsBsb"));
        QCOMPARE(code39Pattern(QLatin1Char('A')), published("BsbsbSbsB"));
        QCOMPARE(code39Pattern(QLatin1Char('W')), published("BSBsbsbsb"));
        QCOMPARE(code39Pattern(QLatin1Char('$')), published("bSbSbSbsb"));
        QCOMPARE(code39Pattern(QLatin1Char('%')), published("bsbSbSbSb"));

        for (const QString &other :
             {QStringLiteral("a"), QStringLiteral("가"), QStringLiteral("_"), QStringLiteral("#"), QStringLiteral("é")})
            QVERIFY2(code39Pattern(other.at(0)).isEmpty(), qPrintable(other));
        QVERIFY(isCode39Data(QStringLiteral("W1-1/P10/PA")));
        for (const QString &text :
             {QString(), QStringLiteral("A*B"), QStringLiteral("lot/P1"), QStringLiteral("로트/P1")})
            QVERIFY2(!isCode39Data(text), qPrintable(text));
    }

    // Sizes in millimetres: quiet zones of ten narrow elements, a character
    // of 6 narrow + 3 wide (2.5x) + a narrow gap, none after the stop.
    void encoderGeometry()
    {
        const QList<QRectF> bars = code39Bars(QStringLiteral("A"));
        QCOMPARE(bars.size(), 15); // start, A, stop
        QCOMPARE(bars.first().left(), 10 * 0.33);
        QCOMPARE(bars.first().height(), 15.0);
        QCOMPARE(bars.first().width(), 0.33);     // "*" starts narrow
        QCOMPARE(bars.at(5).width(), 0.33 * 2.5); // "A" starts wide
        QCOMPARE(bars.at(5).left(), (10 + 14.5) * 0.33);
        const double symbol = 3 * 14.5 - 1;
        QVERIFY(qFuzzyCompare(code39WidthMm(QStringLiteral("A")), (symbol + 20) * 0.33));
        QVERIFY(qFuzzyCompare(bars.last().right() + 10 * 0.33, code39WidthMm(QStringLiteral("A"))));
        QVERIFY(code39Bars(QStringLiteral("a")).isEmpty());
        QCOMPARE(code39WidthMm(QStringLiteral("가")), 0.0);
    }

    // The sheet's texts as extracted from the PDF (blanks dropped: the
    // extraction loses those between Korean words) and its symbol as a
    // barcode reader decodes the page at 300 dpi. Text that Code 39 cannot
    // carry is printed as text with no bars.
    void pdfReadsBack_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("decoded"); // empty: no symbol on the page
        QTest::newRow("an output lot") << "261212/P10"
                                       << "P0006"
                                       << "CODE-39:261212/P10/P0006";
        QTest::newRow("digits and letters") << "0123456789"
                                            << "ABCDEFGHIJKLM"
                                            << "CODE-39:0123456789/ABCDEFGHIJKLM";
        QTest::newRow("letters and signs") << "NOPQRSTUVWXYZ"
                                           << "-. $+%"
                                           << "CODE-39:NOPQRSTUVWXYZ/-. $+%";
        QTest::newRow("lower case") << "261212/p10"
                                    << "P0006"
                                    << "";
        QTest::newRow("Korean") << "선진행재고-01"
                                << "C1"
                                << "";
    }
    void pdfReadsBack()
    {
        QFETCH(QString, lot);
        QFETCH(QString, product);
        QFETCH(QString, decoded);
        QVERIFY(m_dir.isValid());
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        const ProcessSheet sheet = sheetFor(lot, product);
        writePdf(pdf, sheet);

        const QString text =
            vel::test::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(vel::test::withoutBlanks(text),
                 vel::test::withoutBlanks(QStringList{sheet.title, "품명", sheet.productName, "차종", sheet.carCode,
                                                      "수량", sheet.quantity, "작업자", sheet.worker, "일자",
                                                      sheet.date, "바코드", sheet.barcode, "LOTNO", sheet.lotNo}
                                              .join(QString())));

        const QString png = m_dir.filePath(name);
        vel::test::toolOutput(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, png});
        QVERIFY2(QFile::exists(png + QStringLiteral(".png")), "pdftoppm gave no page");
        int exit = -1;
        const QString read = vel::test::toolOutput(QStringLiteral("zbarimg"),
                                                   {QStringLiteral("-q"), png + QStringLiteral(".png")}, &exit);
        QCOMPARE(read.trimmed(), decoded);
        QCOMPARE(exit, decoded.isEmpty() ? 4 : 0); // 4: no symbol found

        const QString shots = qEnvironmentVariable("VELMORAK_SHOTS");
        if (!shots.isEmpty() && QTest::currentDataTag() == QByteArray("an output lot")) {
            QDir().mkpath(shots);
            QFile::remove(QDir(shots).filePath(QStringLiteral("process_sheet_pdf.png")));
            QFile::copy(png + QStringLiteral(".png"), QDir(shots).filePath(QStringLiteral("process_sheet_pdf.png")));
        }
    }
};

QTEST_MAIN(tst_ProcessSheet)
#include "tst_processsheet.moc"
