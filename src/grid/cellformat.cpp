/*
 * Interprets a cell's stored QVariant by the cell's type each time it is read, and turns written
 * input back into what a cell stores. The private readers numberOf, dateOf, timeOf and checkedOf
 * accept either a typed value or its text, so a bound field and a typed entry read alike. cellText
 * and cellValueText go from storage to text, the first rounded and grouped for showing, the second
 * plain. parseCellInput and parseCellValue go the other way: they store numbers as doubles, dates
 * and times as fixed-format strings and check boxes as "1" or "0", and give an empty optional when
 * a number, date or time cannot be read.
 */
#include "cellformat.h"

#include "db/sqltext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace vel::grid {

namespace {

// Only strings are trimmed; a zero number or a false Boolean counts as present, so a number cell
// shows it instead of a blank.
bool isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

// Bool and text are not in this list, so each caller handles them in its own branch.
bool isNumberVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Typed numbers convert directly, and infinities or NaN give nothing. Anything else is read
// through its text, so a string "1,234.5" gives 1234.5, while a date's "yyyy-MM-dd" text is
// refused by parseNumber because its minus signs are not leading.
std::optional<double> numberOf(const QVariant &value)
{
    if (isNumberVariant(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0; // a Boolean read as a number, as VB reads it
    return parseNumber(variantText(value));
}

// Rounds a plain decimal text ("-12.345") to `decimals` places, half away
// from zero, working on the digits so that what was shown is what is rounded.
QString roundDecimalText(const QString &plain, int decimals)
{
    // The sign is taken off first so the carry and the digit tests see only digits. It is put back
    // only when some kept digit is non-zero, so "-0.001" at 2 places gives "0.00", not "-0.00".
    QString text = plain;
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? text : text.left(dot);
    QString fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");

    // Only the first dropped digit decides, compared as a character. For example, "-12.345" at 2
    // places keeps "34", sees '5' and carries to "-12.35". Shorter fractions are padded with zeros
    // instead.
    bool roundUp = false;
    if (fracPart.size() > decimals) {
        roundUp = fracPart.at(decimals) >= QLatin1Char('5');
        fracPart.truncate(decimals);
    } else {
        fracPart = fracPart.leftJustified(decimals, QLatin1Char('0'));
    }

    // Integer and fraction digits are joined so a carry can run from the fraction into the
    // integer. For example, "9.995" at 2 places gives "999"; every 9 turns to 0, the loop ends at
    // i = -1, and a leading 1 makes "1000", which is split back as "10.00".
    QString digits = intPart + fracPart;
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        while (i >= 0) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    // The last `decimals` characters are the fraction again; with 0 places the fraction is empty
    // and no dot is written.
    intPart = digits.left(digits.size() - decimals);
    fracPart = digits.right(decimals);

    bool allZero = true;
    for (const QChar c : std::as_const(digits))
        if (c != QLatin1Char('0')) {
            allZero = false;
            break;
        }
    QString result = intPart;
    if (decimals > 0)
        result += QLatin1Char('.') + fracPart;
    if (negative && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

// Commas go in from the dot leftward every three digits, stopping before any sign. For example,
// "-1234567.5" (start 1, dot 8) gets a comma at 5 and then at 2, giving "-1,234,567.5". Inserting
// right to left keeps the earlier positions valid.
QString groupThousands(const QString &number)
{
    qsizetype start = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype dot = number.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = number.size();
    QString result = number;
    for (qsizetype i = dot - 3; i > start; i -= 3)
        result.insert(i, QLatin1Char(','));
    return result;
}

// Formats are tried in order. The three separated ones compare the first ten characters and the
// compact one the first eight, and a text shorter than a format skips that format.
std::optional<QDate> parseDate(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const char *const formats[] = {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy.MM.dd", "yyyyMMdd"};
    const QString head = text.left(10);
    for (const char *f : formats) {
        const QString fmt = QLatin1String(f);
        const QString candidate = fmt.size() == 8 ? text.left(8) : head;
        if (candidate.size() != fmt.size())
            continue;
        // Whatever follows the date must be a time part, not more digits.
        const QString rest = text.mid(candidate.size());
        // So a fourteen-digit stamp is refused: its first eight digits are followed by another
        // digit.
        if (!rest.isEmpty() && !rest.at(0).isSpace() && rest.at(0) != QLatin1Char('T'))
            continue;
        const QDate d = QDate::fromString(candidate, fmt);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Typed dates and date-times are used directly, and an invalid one gives nothing; every other type
// is read from its text.
std::optional<QDate> dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? std::optional<QDate>(value.toDateTime().date()) : std::nullopt;
    return parseDate(variantText(value));
}

std::optional<QTime> parseTime(const QString &raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A date and time: take the time part.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank > 0 && parseDate(text.left(blank)))
        text = text.mid(blank + 1);
    else if (text.size() > 10 && text.at(10) == QLatin1Char('T') && parseDate(text.left(10)))
        text = text.mid(11);
    // The first format that gives a valid time wins; a time with milliseconds matches only the
    // last one.
    static const char *const formats[] = {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HHmmss", "HHmm", "HH:mm:ss.zzz"};
    for (const char *f : formats) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

std::optional<QTime> timeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().isValid() ? std::optional<QTime>(value.toTime()) : std::nullopt;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? std::optional<QTime>(value.toDateTime().time()) : std::nullopt;
    return parseTime(variantText(value));
}

// Numbers and numeric text decide by zero or non-zero, so "-1" and "2" tick the box. Other text
// ticks it only when it is "true" in any letter case, so "yes" leaves it unticked.
bool checkedOf(const QVariant &value)
{
    if (isEmptyValue(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumberVariant(value))
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed();
    if (const auto n = parseNumber(text))
        return *n != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isKnownCellType(int type)
{
    switch (type) {
    case CellTypeDate:
    case CellTypeEdit:
    case CellTypeTime:
    case CellTypeButton:
    case CellTypeComboBox:
    case CellTypeCheckBox:
    case CellTypeCurrency:
    case CellTypeNumber: return true;
    default: return false;
    }
}

std::optional<double> parseNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Commas are removed wherever they stand, so "1,2,3" reads as 123; one leading plus is then
    // dropped.
    t.remove(QLatin1Char(','));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // A lone "+" or a text made only of commas ends here as empty.
    if (t.isEmpty())
        return std::nullopt;
    // Only plain decimal notation: digits, one dot, a leading minus.
    int digits = 0, dots = 0;
    // Only ASCII digits, dots and a minus in first place pass, which rules out exponents, inner
    // blanks and non-ASCII digits before the C-locale conversion.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++dots;
        else if (!(c == QLatin1Char('-') && i == 0))
            return std::nullopt;
    }
    // "-" or "." alone has no digit, and "1.2.3" has two dots, so both give nothing.
    if (digits == 0 || dots > 1)
        return std::nullopt;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString formatNumber(double value, int decimals, bool separators)
{
    if (!std::isfinite(value))
        return QString();
    // Rounding works on the shortest decimal text of the value, not on its binary form, so a value
    // whose shortest text is "2.675" shows as "2.68" at 2 places. Negative place counts are
    // treated as 0.
    const QString rounded = roundDecimalText(vel::numberText(value), qMax(0, decimals));
    return separators ? groupThousands(rounded) : rounded;
}

// Null and invalid values give empty text before the switch. Integers fall to the default and use
// QVariant's own conversion.
QString variantText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return vel::numberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

QString cellText(const CellFormat &format, const QVariant &value)
{
    switch (format.type) {
    case CellTypeNumber:
    case CellTypeCurrency: {
        if (isEmptyValue(value))
            return QString();
        const auto n = numberOf(value);
        if (!n)
            return variantText(value); // unreadable content is shown as it came, never dropped
        // Currency cells always group thousands, whatever showSeparator says: 1234.5 at 2 places
        // shows "1,234.50".
        return formatNumber(*n, format.decimalPlaces, format.showSeparator || format.type == CellTypeCurrency);
    }
    case CellTypeDate: {
        if (isEmptyValue(value))
            return QString();
        const auto d = dateOf(value);
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : variantText(value);
    }
    case CellTypeTime: {
        if (isEmptyValue(value))
            return QString();
        const auto t = timeOf(value);
        if (!t)
            return variantText(value);
        // Neither form shows seconds; the 12-hour form gives, for example, "01:30 PM".
        return t->toString(format.hour24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));
    }
    case CellTypeCheckBox: return checkedOf(value) ? QStringLiteral("1") : QStringLiteral("0");
    default: return variantText(value);
    }
}

QString cellValueText(const CellFormat &format, const QVariant &value)
{
    switch (format.type) {
    case CellTypeNumber:
    case CellTypeCurrency: {
        if (isEmptyValue(value))
            return QString();
        const auto n = numberOf(value);
        // Numbers come back unrounded in their shortest form, whatever decimalPlaces says, and
        // times keep their seconds, unlike in cellText.
        return n ? vel::numberText(*n) : variantText(value);
    }
    case CellTypeDate: {
        if (isEmptyValue(value))
            return QString();
        const auto d = dateOf(value);
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : variantText(value);
    }
    case CellTypeTime: {
        if (isEmptyValue(value))
            return QString();
        const auto t = timeOf(value);
        return t ? t->toString(QStringLiteral("HH:mm:ss")) : variantText(value);
    }
    case CellTypeCheckBox: return checkedOf(value) ? QStringLiteral("1") : QStringLiteral("0");
    default: return variantText(value);
    }
}

std::optional<QVariant> parseCellInput(const CellFormat &format, const QString &text)
{
    switch (format.type) {
    case CellTypeNumber:
    case CellTypeCurrency: {
        // Blank input clears the cell with an invalid QVariant rather than failing; only non-blank
        // text that cannot be read gives nothing.
        if (text.trimmed().isEmpty())
            return QVariant();
        const auto n = parseNumber(text);
        if (!n)
            return std::nullopt;
        return QVariant(*n);
    }
    case CellTypeDate: {
        if (text.trimmed().isEmpty())
            return QVariant();
        const auto d = parseDate(text);
        if (!d)
            return std::nullopt;
        // Dates and times are stored as normalized strings, not as QDate or QTime, so they read
        // back through the text branches of dateOf and timeOf.
        return QVariant(d->toString(QStringLiteral("yyyy-MM-dd")));
    }
    case CellTypeTime: {
        if (text.trimmed().isEmpty())
            return QVariant();
        const auto t = parseTime(text);
        if (!t)
            return std::nullopt;
        return QVariant(t->toString(QStringLiteral("HH:mm:ss")));
    }
    case CellTypeCheckBox: return QVariant(checkedOf(text) ? QStringLiteral("1") : QStringLiteral("0"));
    // Other types store the text exactly as written, blanks included.
    default: return QVariant(text);
    }
}

std::optional<QVariant> parseCellValue(const CellFormat &format, const QVariant &value)
{
    // Null input clears the cell, except that a check box becomes an unticked "0".
    if (!value.isValid() || value.isNull())
        return format.type == CellTypeCheckBox ? QVariant(QStringLiteral("0")) : QVariant();
    switch (format.type) {
    case CellTypeNumber:
    case CellTypeCurrency:
        if (isNumberVariant(value)) {
            const double d = value.toDouble();
            return std::isfinite(d) ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
        }
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? -1.0 : 0.0);
        // Other values, text included, fall through to the text path below, so "1,234" is read as
        // 1234 by parseNumber.
        break;
    case CellTypeDate:
        if (const auto d = dateOf(value))
            return QVariant(d->toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case CellTypeTime:
        if (const auto t = timeOf(value))
            return QVariant(t->toString(QStringLiteral("HH:mm:ss")));
        break;
    case CellTypeCheckBox: return QVariant(checkedOf(value) ? QStringLiteral("1") : QStringLiteral("0"));
    // Other types store the value as text, so true becomes "True".
    default: return QVariant(variantText(value));
    }
    // A date or time that could not be read reaches parseCellInput as the same text. There,
    // whitespace-only text clears the cell and any other text gives nothing.
    return parseCellInput(format, variantText(value));
}

} // namespace vel::grid
