// What a cell shows and reads back for each cell type: number formats with
// decimals and thousands separators, dates, times, check boxes, and what
// text written into a cell is stored as.

#include "grid/cellformat.h"

#include <QtTest>

using namespace vel::grid;

// Checks the text a grid cell shows and the value text it stores for each cell type: numbers with
// decimals and separators, currency, dates, times, check boxes and edit cells, and how typed text
// is read back. Each test builds a CellFormat through one of the two helpers below. It passes a
// QVariant or a string to cellText, cellValueText, parseNumber or parseCellInput and compares the
// result. The metatype declaration lets std::optional<double> serve as a QTest data column, which
// parseNumber_data needs to carry "no number" rows.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Sets only the type, decimal places and separator flag and leaves every other field at its
// CellFormat default; the type defaults to a plain number, and currencyAlwaysGroups overrides it.
CellFormat numberFormat(int decimals, bool sep, int type = CellTypeNumber)
{
    CellFormat f;
    f.type = type;
    f.decimalPlaces = decimals;
    f.showSeparator = sep;
    return f;
}
// Leaves decimals and separator at their defaults, so formats built here test the type alone.
CellFormat ofType(int type)
{
    CellFormat f;
    f.type = type;
    return f;
}
} // namespace

class TestCellFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "text" is what the cell shows and "valueText" is what it stores. The stored value is never
    // rounded: 12.5 at 0 decimals shows "13" but keeps "12.5". The 1.005 row expects "1.01" even
    // though the binary double lies just below 1.005, so rounding must follow the decimal form.
    // 999.96 at one decimal carries into a new digit and gains a separator: "1,000.0". -0.4 shows
    // "0", not "-0".
    void numberText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("sep");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("valueText");

        QTest::newRow("int, separators") << QVariant(qlonglong(1234567)) << 0 << true << "1,234,567"
                                         << "1234567";
        QTest::newRow("int, no separators") << QVariant(qlonglong(1234567)) << 0 << false << "1234567"
                                            << "1234567";
        QTest::newRow("double rounds half up") << QVariant(12.5) << 0 << true << "13"
                                               << "12.5";
        QTest::newRow("negative half away from zero") << QVariant(-12.5) << 0 << true << "-13"
                                                      << "-12.5";
        QTest::newRow("1.005 shown as typed") << QVariant(1.005) << 2 << false << "1.01"
                                              << "1.005";
        QTest::newRow("two decimals padded") << QVariant(1234.5) << 2 << true << "1,234.50"
                                             << "1234.5";
        QTest::newRow("carry into new digit") << QVariant(999.96) << 1 << true << "1,000.0"
                                              << "999.96";
        QTest::newRow("negative thousands") << QVariant(-1234567.25) << 2 << true << "-1,234,567.25"
                                            << "-1234567.25";
        QTest::newRow("small negative rounds to zero") << QVariant(-0.4) << 0 << true << "0"
                                                       << "-0.4";
        QTest::newRow("text from a varchar column") << QVariant(QStringLiteral("1500")) << 0 << true << "1,500"
                                                    << "1500";
        QTest::newRow("text with separators") << QVariant(QStringLiteral(" 1,500.25 ")) << 1 << true << "1,500.3"
                                              << "1500.25";
        // A typed null double gives empty text on both sides, so null stays distinct from zero.
        QTest::newRow("null is empty") << QVariant(QMetaType::fromType<double>()) << 0 << true << ""
                                       << "";
        QTest::newRow("empty text is empty") << QVariant(QString()) << 0 << true << ""
                                             << "";
        QTest::newRow("unreadable kept as it came") << QVariant(QStringLiteral("N/A")) << 0 << true << "N/A"
                                                    << "N/A";
        // 9007199254740991 is 2^53 - 1, the largest integer a double holds exactly; the row checks
        // that grouping does not lose digits.
        QTest::newRow("large integer exact")
            << QVariant(qlonglong(9007199254740991LL)) << 0 << true << "9,007,199,254,740,991"
            << "9007199254740991";
    }
    void numberText()
    {
        QFETCH(QVariant, value);
        QFETCH(int, decimals);
        QFETCH(bool, sep);
        QFETCH(QString, text);
        QFETCH(QString, valueText);
        // The same format goes to both functions, so one row checks the display and the stored
        // value together.
        const CellFormat f = numberFormat(decimals, sep);
        QCOMPARE(cellText(f, value), text);
        QCOMPARE(cellValueText(f, value), valueText);
    }

    // Currency groups thousands even though the separator flag is false: 1234.5 at two decimals
    // shows "1,234.50", while the stored value stays "1234.5".
    void currencyAlwaysGroups()
    {
        const CellFormat f = numberFormat(2, false, CellTypeCurrency);
        QCOMPARE(cellText(f, QVariant(1234.5)), QStringLiteral("1,234.50"));
        QCOMPARE(cellValueText(f, QVariant(1234.5)), QStringLiteral("1234.5"));
    }

    // Only plain decimals count as numbers: an optional leading sign, commas and surrounding
    // blanks are allowed. Exponents, "inf", a second dot, a sign inside the digits or a lone sign
    // give an empty optional, as does empty text.
    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("number");
        QTest::newRow("plain") << "12" << std::optional<double>(12);
        QTest::newRow("separators and blanks") << " 1,234.5 " << std::optional<double>(1234.5);
        QTest::newRow("plus sign") << "+7" << std::optional<double>(7);
        QTest::newRow("minus") << "-0.25" << std::optional<double>(-0.25);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("letters") << "12a" << std::optional<double>();
        QTest::newRow("exponent is not a cell number") << "1e5" << std::optional<double>();
        QTest::newRow("two dots") << "1.2.3" << std::optional<double>();
        QTest::newRow("minus inside") << "1-2" << std::optional<double>();
        QTest::newRow("lone sign") << "-" << std::optional<double>();
        QTest::newRow("infinity") << "inf" << std::optional<double>();
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, number);
        QCOMPARE(vel::grid::parseNumber(text), number);
    }

    // Dates are shown and stored as yyyy-MM-dd; eight compact digits are split, and a time part is
    // dropped. Text that is not a valid date, such as "2026-02-30", is kept as it came. Times show
    // hh:mm but store hh:mm:ss, so "08:05" stores "08:05:00".
    void dateAndTime_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("valueText");
        QTest::newRow("date text") << int(CellTypeDate) << QVariant("2026-12-12") << "2026-12-12"
                                   << "2026-12-12";
        QTest::newRow("date compact") << int(CellTypeDate) << QVariant("20261201") << "2026-12-01"
                                      << "2026-12-01";
        QTest::newRow("date with time") << int(CellTypeDate) << QVariant("2026-12-12 08:30:00") << "2026-12-12"
                                        << "2026-12-12";
        QTest::newRow("QDate") << int(CellTypeDate) << QVariant(QDate(2026, 1, 2)) << "2026-01-02"
                               << "2026-01-02";
        QTest::newRow("not a date kept") << int(CellTypeDate) << QVariant("미정") << "미정"
                                         << "미정";
        QTest::newRow("impossible date kept") << int(CellTypeDate) << QVariant("2026-02-30") << "2026-02-30"
                                              << "2026-02-30";
        QTest::newRow("null date") << int(CellTypeDate) << QVariant() << ""
                                   << "";
        QTest::newRow("time hh:mm") << int(CellTypeTime) << QVariant("08:05") << "08:05"
                                    << "08:05:00";
        QTest::newRow("time with seconds") << int(CellTypeTime) << QVariant("17:45:09") << "17:45"
                                           << "17:45:09";
        QTest::newRow("time of a datetime") << int(CellTypeTime) << QVariant("2026-12-12 23:59:59") << "23:59"
                                            << "23:59:59";
    }
    void dateAndTime()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, valueText);
        QCOMPARE(cellText(ofType(type), value), text);
        QCOMPARE(cellValueText(ofType(type), value), valueText);
    }

    // Ticked inputs are true, "1", -1 and "True", and each stores "1". False, 0, null and empty
    // text store "0". checkBox expects the shown text to equal the stored text.
    void checkBox_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("valueText");
        QTest::newRow("true") << QVariant(true) << "1";
        QTest::newRow("false") << QVariant(false) << "0";
        QTest::newRow("1 text") << QVariant("1") << "1";
        QTest::newRow("-1 number") << QVariant(-1) << "1";
        QTest::newRow("0 number") << QVariant(0) << "0";
        QTest::newRow("True text") << QVariant("True") << "1";
        QTest::newRow("null") << QVariant() << "0";
        QTest::newRow("empty") << QVariant("") << "0";
    }
    void checkBox()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, valueText);
        QCOMPARE(cellValueText(ofType(CellTypeCheckBox), value), valueText);
        QCOMPARE(cellText(ofType(CellTypeCheckBox), value), valueText);
    }

    // Edit cells show the QVariant's own text conversion, so a bool reads "True" and a null string
    // shows empty.
    void editCellsShowValuesAsTextConversionGivesThem()
    {
        const CellFormat f = ofType(CellTypeEdit);
        QCOMPARE(cellText(f, QVariant(qlonglong(42))), QStringLiteral("42"));
        QCOMPARE(cellText(f, QVariant(12.5)), QStringLiteral("12.5"));
        QCOMPARE(cellText(f, QVariant(true)), QStringLiteral("True"));
        QCOMPARE(cellText(f, QVariant(QMetaType::fromType<QString>())), QString());
        QCOMPARE(cellText(f, QVariant(QStringLiteral("작업지시"))), QStringLiteral("작업지시"));
    }

    // parseCellInput returns an empty optional for refused input. Accepted input is checked
    // through cellValueText: "2026/12/12" becomes "2026-12-12" and "7:05" becomes "07:05:00".
    // "25:00" and "12-12" are refused. Empty text unticks a check box, and edit and combo cells
    // keep their blanks.
    void input_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("valueText");
        QTest::newRow("number") << int(CellTypeNumber) << "1,234.5" << true << "1234.5";
        QTest::newRow("number empty") << int(CellTypeNumber) << "" << true << "";
        QTest::newRow("number refused") << int(CellTypeNumber) << "abc" << false << "";
        QTest::newRow("date") << int(CellTypeDate) << "2026/12/12" << true << "2026-12-12";
        QTest::newRow("date refused") << int(CellTypeDate) << "12-12" << false << "";
        QTest::newRow("time") << int(CellTypeTime) << "7:05" << true << "07:05:00";
        QTest::newRow("time refused") << int(CellTypeTime) << "25:00" << false << "";
        QTest::newRow("check") << int(CellTypeCheckBox) << "1" << true << "1";
        QTest::newRow("check empty unticks") << int(CellTypeCheckBox) << "" << true << "0";
        QTest::newRow("edit keeps text") << int(CellTypeEdit) << " a b " << true << " a b ";
        QTest::newRow("combo keeps text") << int(CellTypeComboBox) << "야간" << true << "야간";
    }
    void input()
    {
        QFETCH(int, type);
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(QString, valueText);
        const auto stored = parseCellInput(ofType(type), input);
        QCOMPARE(stored.has_value(), accepted);
        // Refused rows have no stored value to format, so their empty valueText is never compared.
        if (stored)
            QCOMPARE(cellValueText(ofType(type), *stored), valueText);
    }
};

// No widget is built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCellFormat)
#include "tst_cellformat.moc"
