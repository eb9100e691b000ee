/*
 * Converts text to SQL Server's integer, decimal, float, bit and datetime values, writes such
 * values back as text in its formats and styles, and words its conversion and overflow errors. The
 * readers take byte strings as std::string_view, trim ASCII blanks, and return false for text they
 * reject, putting the value in an out-parameter; exactDecimal() also reports overflow apart from a
 * bad format. Datetime text is read by textToDateTime(), which finds where a time begins and hands
 * the two parts to parseDate() and parseTime(). The styled reader rewrites a numeric date as
 * yyyy-mm-dd and reads it again.
 */
#include "values.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace vel::tsql {
namespace {

// Only the six ASCII white-space bytes count; bytes of non-ASCII blanks are kept by trimmed().
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// sign, digits, optional point and digits, optional exponent (when allowed)
bool scanNumber(std::string_view s, bool allowExponent, bool allowPoint)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.' && allowPoint) {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed somewhere in the mantissa: ".", "+" and empty text fail.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && allowExponent) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t ed = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++ed;
        }
        // An exponent needs its own digits: "1e" and "1e+" fail.
        if (ed == 0)
            return false;
    }
    // Any byte left over, such as the inner blank in "1 2", rejects the text.
    return i == s.size();
}

double toDouble(std::string_view s)
{
    // strtod needs a NUL-terminated string; callers check the text with scanNumber() first, so all
    // of it is read.
    const std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

bool textToInt(std::string_view s, qint64 &out)
{
    s = trimmed(s);
    // Blank text converts to 0 rather than failing.
    if (s.empty()) {
        out = 0;
        return true;
    }
    // No point or exponent: "1.0" and "1e3" are not integers here.
    if (!scanNumber(s, false, false))
        return false;
    bool neg = false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        v = v * 10 + quint64(s[i] - '0');
        // The bound is 9223372036854775807, one higher for a negative number so that
        // "-9223372036854775808" is accepted.
        if (v > quint64(9223372036854775807LL) + (neg ? 1 : 0))
            return false;
    }
    // Subtracting the magnitude from 0 in unsigned arithmetic and converting back gives the
    // negative value, down to the minimum.
    out = neg ? qint64(0 - v) : qint64(v);
    return true;
}

bool textToDecimal(std::string_view s, double &out)
{
    s = trimmed(s);
    if (!scanNumber(s, false, true)) {
        // "12." and ".5" are fine; scanNumber covers ".5" but needs digits before or after
        return false;
    }
    // Unlike the integer and float readers, blank text fails here, and "1e3" is rejected because
    // no exponent is allowed.
    out = toDouble(s);
    return true;
}

bool textToFloat(std::string_view s, double &out)
{
    s = trimmed(s);
    // Blank text converts to 0; an exponent is allowed, so " 1.5E3 " gives 1500.
    if (s.empty()) {
        out = 0;
        return true;
    }
    if (!scanNumber(s, true, true))
        return false;
    out = toDouble(s);
    return true;
}

bool textToBit(std::string_view s, int &out)
{
    s = trimmed(s);
    // ASCII letters are upper-cased before comparing with the upper-case word, so "true" and
    // "True" match.
    auto eq = [&](const char *w) {
        size_t n = std::char_traits<char>::length(w);
        if (s.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            char c = s[i];
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
            if (c != w[i])
                return false;
        }
        return true;
    };
    if (eq("TRUE")) {
        out = 1;
        return true;
    }
    if (eq("FALSE")) {
        out = 0;
        return true;
    }
    double d = 0;
    if (s.empty()) {
        out = 0;
        return true;
    }
    if (!scanNumber(s, false, true))
        return false;
    d = toDouble(s);
    // Any non-zero number gives 1: "0.0" gives 0, "-2" and "0.5" give 1; an exponent is not
    // accepted.
    out = d != 0 ? 1 : 0;
    return true;
}

// Accepts a currency sign before or after the plus or minus, digits with commas anywhere among the
// integer digits, a fraction, and an exponent marked e or d: "-$1,234.5" and "1d5" pass, "1 2"
// fails.
bool isNumericText(std::string_view s)
{
    s = trimmed(s);
    // Blank text is not numeric.
    if (s.empty())
        return false;
    size_t i = 0;
    auto currency = [&]() {
        if (i < s.size() && s[i] == '$') {
            ++i;
            return;
        }
        // multi-byte currency signs: ₩ (E2 82 A9), € (E2 82 AC), £ (C2 A3), ¥ (C2 A5), ￦ (EF BF A6)
        static const char *const signs[] = {"\xE2\x82\xA9", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5", "\xEF\xBF\xA6"};
        for (const char *c : signs) {
            const std::string_view cs(c);
            if (s.substr(i, cs.size()) == cs) {
                i += cs.size();
                return;
            }
        }
    };
    currency();
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    currency();
    size_t digits = 0;
    while (i < s.size() && (isDigit(s[i]) || s[i] == ',')) {
        if (s[i] != ',')
            ++digits;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // An exponent needs a digit before it and at least one after: "e5" and "1e" fail.
        if (digits == 0)
            return false;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t ed = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++ed;
        }
        if (ed == 0)
            return false;
    }
    return i == s.size();
}

QString conversionFailed(std::string_view value, const char *typeName)
{
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
        .arg(QString::fromUtf8(value.data(), qsizetype(value.size())), QLatin1String(typeName));
}

QString decimalConversionFailed() { return QStringLiteral("Error converting data type varchar to numeric."); }
QString floatConversionFailed() { return QStringLiteral("Error converting data type varchar to float."); }
QString dateConversionFailed()
{
    return QStringLiteral("Conversion failed when converting date and/or time from character string.");
}
QString divideByZero() { return QStringLiteral("Divide by zero error encountered."); }
QString numericOverflow()
{
    return QStringLiteral("Arithmetic overflow error converting numeric to data type numeric.");
}
QString intOverflow(const char *typeName)
{
    return QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
        .arg(QLatin1String(typeName));
}

// Counts digits after skipping leading signs, blanks, zeros and points; later zeros count, so
// "-0.0120" skips "-0.0" and gives 3 for "120".
int significantDigits(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == '-' || s[i] == '+' || s[i] == ' '))
        ++i;
    while (i < s.size() && (s[i] == '0' || s[i] == '.'))
        ++i;
    int n = 0;
    for (; i < s.size(); ++i)
        n += isDigit(s[i]) ? 1 : 0;
    return n;
}

// Writes `s` as fixed-point text with exactly `scale` decimals, rounding half away from zero on
// the digits themselves rather than through a double. Fails on inner blanks, an exponent, a second
// point or no digits; fails with `overflow` set when more than precision - scale integer digits
// remain. Example: "9.995" at scale 2 rounds "999" to "1000" and gives "10.00", which overflows at
// precision 3.
bool exactDecimal(std::string_view s, int precision, int scale, QByteArray &out, bool &overflow)
{
    overflow = false;
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string intPart, fracPart;
    bool point = false;
    for (const char c : s) {
        // Only the first point is taken; a second one falls through to the rejection below.
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            (point ? fracPart : intPart) += c;
        } else {
            return false;
        }
    }
    if (intPart.empty() && fracPart.empty())
        return false;
    // round half away from zero at `scale` decimals
    const bool up = int(fracPart.size()) > scale && fracPart[size_t(scale)] >= '5';
    // Once the digit that decides the rounding has been read, the fraction is cut or padded with
    // zeros to `scale` digits.
    fracPart.resize(size_t(scale), '0');
    std::string digits = intPart + fracPart;
    if (up) {
        int k = int(digits.size()) - 1;
        while (k >= 0 && digits[size_t(k)] == '9')
            digits[size_t(k--)] = '0';
        // The carry runs through trailing nines; with all nines a leading 1 is added, so "99.9" at
        // scale 0 gives "100".
        if (k >= 0)
            ++digits[size_t(k)];
        else
            digits.insert(digits.begin(), '1');
    }
    const size_t intDigits = digits.size() - size_t(scale);
    std::string whole = digits.substr(0, intDigits);
    const std::string frac = digits.substr(intDigits);
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string("0") : whole.substr(firstNonZero);
    // A zero integer part never overflows, so "0.5" fits precision 2, scale 2.
    if (whole != "0" && int(whole.size()) > precision - scale) {
        overflow = true;
        return false;
    }
    // A value that rounds to zero loses its minus sign: "-0.001" at scale 2 gives "0.00".
    const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    out = QByteArray(negative && !zero ? "-" : "") + QByteArray::fromStdString(whole);
    if (scale > 0)
        out += '.' + QByteArray::fromStdString(frac);
    return true;
}

double powerOfTen(int n)
{
    // Powers up to 1e22 are exact doubles and are looked up; others come from std::pow.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n < int(std::size(kPowers)))
        return kPowers[n];
    return std::pow(10.0, n);
}

double roundHalfAway(double v, int scale)
{
    if (scale < 0)
        scale = 0;
    // Beyond 15 decimals the value is returned unrounded.
    if (scale > 15)
        return v;
    const double f = powerOfTen(scale);
    // nudge by a relative epsilon so that 2.345 (stored as 2.34499999...) rounds up as its decimal text does
    const double x = v * f;
    // std::round takes halves away from zero. For 2.345 at scale 2, x is just under 234.5, the
    // nudge of about 2.3e-13 lifts it over, and the result is 2.35.
    const double r = std::round(x + (x >= 0 ? 1 : -1) * std::abs(x) * 1e-15);
    return r / f;
}

bool fitsDecimal(double v, int precision, int scale)
{
    // A precision of 0 or less sets no limit.
    if (precision <= 0)
        return true;
    const int intDigits = precision - (scale < 0 ? 0 : scale);
    // The bound is 10 to the number of integer digits: precision 5, scale 2 allows an absolute
    // value below 1000.
    return std::abs(v) < powerOfTen(intDigits);
}

QByteArray intToText(qint64 v) { return QByteArray::number(v); }

QByteArray decimalToText(double v, int scale)
{
    if (scale < 0)
        scale = 0;
    if (scale > 38)
        scale = 38;
    // Fixed notation then writes exactly `scale` decimals of the rounded value.
    QByteArray b = QByteArray::number(roundHalfAway(v, scale), 'f', scale);
    // A text with only zeros after its minus sign, such as "-0.00" from -0.001, loses the sign.
    if (b.startsWith('-')) {
        bool allZero = true;
        for (qsizetype i = 1; i < b.size(); ++i)
            if (b.at(i) != '0' && b.at(i) != '.')
                allZero = false;
        if (allZero)
            b.remove(0, 1);
    }
    return b;
}

QByteArray floatToText(double v)
{
    // Both zero and negative zero print as "0".
    if (v == 0)
        return QByteArrayLiteral("0");
    char buf[64];
    // Six significant digits in the form %g chooses; 1234567 gives "1.23457e+06", padded below to
    // "1.23457e+006".
    std::snprintf(buf, sizeof buf, "%.6g", v);
    QByteArray b(buf);
    const qsizetype e = b.indexOf('e');
    if (e >= 0) {
        // SQL Server writes three exponent digits: 1.23457e+006
        QByteArray mant = b.left(e);
        const char sign = b.at(e + 1);
        QByteArray digits = b.mid(e + 2);
        while (digits.size() < 3)
            digits.prepend('0');
        b = mant + 'e' + sign + digits;
    }
    return b;
}

QByteArray floatToText(double v, int style)
{
    // Style 1 writes 8 significant digits and style 2 writes 16, always in exponent form; other
    // styles use the general form. For example, 1234.5 in style 1 gives "1.2345000e+003".
    if (style != 1 && style != 2)
        return floatToText(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, style == 1 ? "%.7e" : "%.15e", v);
    QByteArray b(buf);
    const qsizetype e = b.indexOf('e');
    if (e >= 0) {
        QByteArray digits = b.mid(e + 2);
        while (digits.size() < 3)
            digits.prepend('0');
        // left(e + 2) keeps the 'e' and its sign; only the exponent digits are padded.
        b = b.left(e + 2) + digits;
    }
    return b;
}

QByteArray canonicalDateTime(const QDateTime &t)
{
    // datetime keeps time in 1/300 s ticks: .000, .003, .007, .010 ...
    const QTime tm = t.time();
    const int ms = tm.msec();
    // Milliseconds go to the nearest 1/300 s tick and back. 5 ms is 1.5 ticks, rounded to 2, and
    // is written as .007. 999 ms becomes 300 ticks, that is 1000 ms, which moves to the next
    // second as .000.
    const int ticks = int(std::lround(ms * 0.3));
    int rounded = int(std::lround(ticks * 10.0 / 3.0));
    QDateTime base(t.date(), QTime(tm.hour(), tm.minute(), tm.second()));
    if (rounded >= 1000) {
        base = base.addSecs(1);
        rounded = 0;
    }
    QByteArray out = base.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    char msbuf[16];
    std::snprintf(msbuf, sizeof msbuf, ".%03d", rounded);
    out += msbuf;
    return out;
}

namespace {

int twoDigitYear(int y) { return y < 50 ? 2000 + y : 1900 + y; } // the default cut-off year 2049

// A month's name or its first three letters (us_english).
int monthNamed(std::string_view w)
{
    static const char *const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    // Fewer than three letters never match; otherwise the word must be the whole name or exactly
    // its first three letters, so "Sept" matches nothing.
    if (w.size() < 3)
        return 0;
    std::string lower(w);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    for (int m = 0; m < 12; ++m) {
        const std::string_view n(names[m]);
        if (lower == n || lower == n.substr(0, 3))
            return m + 1;
    }
    return 0;
}

// hh[:mi[:ss[.fff | :fff]]][ ][AM|PM], or hh AM|PM; ms from the fraction (at most 3 digits).
bool parseTime(std::string_view t, QTime &out)
{
    t = trimmed(t);
    int half = 0; // 1 AM, 2 PM
    if (t.size() >= 2) {
        // OR-ing 0x20 lower-cases ASCII letters; the AM or PM suffix is removed together with the
        // blanks before it.
        const char a = char(t[t.size() - 2] | 0x20), m = char(t[t.size() - 1] | 0x20);
        if ((a == 'a' || a == 'p') && m == 'm') {
            half = a == 'a' ? 1 : 2;
            t = trimmed(t.substr(0, t.size() - 2));
        }
    }
    int parts[3] = {0, 0, 0};
    int n = 0;
    size_t i = 0;
    while (n < 3) {
        size_t digits = 0;
        int v = 0;
        // Up to three digits are read so that a three-digit part is seen and rejected rather than
        // split.
        while (i < t.size() && isDigit(t[i]) && digits < 3) {
            v = v * 10 + (t[i++] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 2)
            return false;
        parts[n++] = v;
        // A colon is taken only when a digit follows and fewer than three parts are read;
        // otherwise it stays, and it must mark a fraction or the text fails.
        if (i < t.size() && t[i] == ':' && n < 3 && i + 1 < t.size() && isDigit(t[i + 1]))
            ++i;
        else
            break;
    }
    if (n == 1 && half == 0)
        return false; // a bare number is not a time
    int ms = 0;
    // After a dot the digits are a fraction (".5" is 500 ms); after a third colon they are
    // milliseconds as written (":5" is 5 ms). More than three digits fail.
    if (i < t.size() && (t[i] == '.' || (t[i] == ':' && n == 3))) {
        const bool dot = t[i] == '.';
        ++i;
        int digits = 0;
        int v = 0;
        while (i < t.size() && isDigit(t[i])) {
            if (digits < 3)
                v = v * 10 + (t[i] - '0');
            ++digits;
            ++i;
        }
        if (digits > 3)
            return false;
        if (dot)
            for (int k = digits; k < 3; ++k)
                v *= 10;
        ms = v;
    }
    if (i != t.size())
        return false;
    int h = parts[0];
    // 12 AM becomes hour 0 and 1 PM hour 13; an hour above 12 with AM or PM fails.
    if (half) {
        if (h > 12)
            return false;
        if (half == 1 && h == 12)
            h = 0;
        else if (half == 2 && h < 12)
            h += 12;
    }
    if (h > 23 || parts[1] > 59 || parts[2] > 59)
        return false;
    out = QTime(h, parts[1], parts[2], ms);
    return out.isValid();
}

// The date part as SQL Server reads it under us_english (month, day, year).
bool parseDate(std::string_view t, QDate &out)
{
    t = trimmed(t);
    struct Piece {
        bool word;
        std::string_view text;
    };
    std::vector<Piece> pieces;
    std::vector<char> seps;
    // Splits the text into runs of digits and runs of ASCII letters, each followed by its run of
    // separators; any other byte fails the whole text.
    size_t i = 0;
    while (i < t.size()) {
        const size_t from = i;
        if (isDigit(t[i])) {
            while (i < t.size() && isDigit(t[i]))
                ++i;
            pieces.push_back({false, t.substr(from, i - from)});
        } else if ((t[i] | 0x20) >= 'a' && (t[i] | 0x20) <= 'z') {
            while (i < t.size() && (t[i] | 0x20) >= 'a' && (t[i] | 0x20) <= 'z')
                ++i;
            pieces.push_back({true, t.substr(from, i - from)});
        } else {
            return false;
        }
        char sep = 0;
        // The separator kept for a run is its first '/', '-' or '.', else its last blank or comma,
        // so " - " records '-'.
        while (i < t.size() && (t[i] == ' ' || t[i] == ',' || t[i] == '/' || t[i] == '-' || t[i] == '.')) {
            if (sep == 0 || sep == ' ' || sep == ',')
                sep = t[i];
            ++i;
        }
        seps.push_back(sep);
    }
    auto num = [](std::string_view d) {
        int v = 0;
        for (char c : d)
            v = v * 10 + (c - '0');
        return v;
    };
    int y = 0, m = 0, d = 0;
    int month = 0;
    std::vector<std::string_view> numbers;
    for (const Piece &p : pieces) {
        if (p.word) {
            // At most one month name may appear, and monthNamed() must know it.
            if (month || !(month = monthNamed(p.text)))
                return false;
        } else {
            numbers.push_back(p.text);
        }
    }
    if (month) {
        // Mon dd yyyy, dd Mon yyyy, yyyy Mon dd, Mon yyyy ...: a number of four digits is the year
        m = month;
        if (numbers.empty() || numbers.size() > 2)
            return false;
        // The last four-digit number is the year; with none, the second number is.
        int yearAt = -1;
        for (size_t k = 0; k < numbers.size(); ++k)
            if (numbers[k].size() == 4)
                yearAt = int(k);
        // A month with a single number needs that number to be a four-digit year, and the date
        // takes the first day: "Jan 2024" is 2024-01-01.
        if (numbers.size() == 1) {
            if (yearAt != 0)
                return false;
            y = num(numbers[0]);
            d = 1;
        } else {
            if (yearAt < 0)
                yearAt = 1; // Mon dd yy, dd Mon yy
            // "Jan 5 24" and "5 Jan 2024" both give 2024-01-05; a day of more than two digits or a
            // year of three fails.
            const std::string_view yt = numbers[size_t(yearAt)], dt = numbers[size_t(1 - yearAt)];
            if (dt.size() > 2 || (yt.size() != 2 && yt.size() != 4))
                return false;
            y = yt.size() == 2 ? twoDigitYear(num(yt)) : num(yt);
            d = num(dt);
        }
    } else if (numbers.size() == 1) {
        const std::string_view n = numbers[0];
        // A lone number is yyyymmdd, yymmdd or a four-digit year; "240105" is 2024-01-05.
        if (n.size() == 8) {
            y = num(n.substr(0, 4));
            m = num(n.substr(4, 2));
            d = num(n.substr(6, 2));
        } else if (n.size() == 6) {
            y = twoDigitYear(num(n.substr(0, 2)));
            m = num(n.substr(2, 2));
            d = num(n.substr(4, 2));
        } else if (n.size() == 4) {
            y = num(n);
            m = d = 1;
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        // Three numbers need '/', '-' or '.' after the first and the same one after the second, so
        // "2024-01/05" fails.
        if (seps[0] == ' ' || seps[0] == ',' || seps[1] != seps[0])
            return false;
        if (numbers[0].size() == 4) { // yyyy-mm-dd, yyyy/mm/dd, yyyy.mm.dd
            if (numbers[1].size() > 2 || numbers[2].size() > 2)
                return false;
            y = num(numbers[0]);
            m = num(numbers[1]);
            d = num(numbers[2]);
        } else { // mm/dd/[yy]yy, mm-dd-[yy]yy, mm.dd.[yy]yy
            if (numbers[0].size() > 2 || numbers[1].size() > 2 || (numbers[2].size() != 2 && numbers[2].size() != 4))
                return false;
            m = num(numbers[0]);
            d = num(numbers[1]);
            y = numbers[2].size() == 2 ? twoDigitYear(num(numbers[2])) : num(numbers[2]);
        }
    } else {
        return false;
    }
    // QDate rejects days the month lacks, such as 02/30/2024.
    out = QDate(y, m, d);
    return out.isValid();
}

} // namespace

bool textToDateTime(std::string_view s, QDateTime &out)
{
    s = trimmed(s);
    if (s.empty()) {
        // Blank text is midnight of 1900-01-01.
        out = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        return true;
    }
    // Where the time begins: ISO's 'T', the number before the first ':', or
    // a number followed by AM/PM.
    size_t timeAt = std::string_view::npos;
    // ISO form yyyy-mm-ddThh:mm...: both parts are read separately and must both be valid.
    if (s.size() > 10 && s[10] == 'T' && s[4] == '-' && s[7] == '-') {
        QDate d;
        QTime tm;
        if (!parseDate(s.substr(0, 10), d) || !parseTime(s.substr(11), tm))
            return false;
        out = QDateTime(d, tm);
        return true;
    }
    const size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        timeAt = colon;
        // The time starts at the digit run before the first colon: in "Jan 5 2024 10:30" it starts
        // at "10".
        while (timeAt > 0 && isDigit(s[timeAt - 1]))
            --timeAt;
    } else {
        // 10AM, 10 PM at the end
        size_t e = s.size();
        if (e >= 2 && (char(s[e - 1] | 0x20) == 'm')
            && (char(s[e - 2] | 0x20) == 'a' || char(s[e - 2] | 0x20) == 'p')) {
            size_t k = e - 2;
            while (k > 0 && s[k - 1] == ' ')
                --k;
            size_t b = k;
            while (b > 0 && isDigit(s[b - 1]))
                --b;
            // The hour must follow a blank or start the text, as in "2024-01-05 10PM"; otherwise
            // no time is taken and the whole text is read as a date.
            if (b < k && (b == 0 || s[b - 1] == ' '))
                timeAt = b;
        }
    }
    QDate d(1900, 1, 1);
    QTime tm(0, 0);
    if (timeAt != std::string_view::npos) {
        // A time glued to the text before it fails the whole reading.
        if (timeAt > 0 && s[timeAt - 1] != ' ' && s[timeAt - 1] != 'T')
            return false;
        if (!parseTime(s.substr(timeAt), tm))
            return false;
        // The date part is what precedes the time, minus the blank or 'T' before it; an empty date
        // keeps 1900-01-01, so "10:30" gives 1900-01-01 10:30.
        const std::string_view datePart = trimmed(s.substr(0, timeAt == 0 ? 0 : timeAt - 1));
        if (!datePart.empty() && !parseDate(datePart, d))
            return false;
    } else if (!parseDate(s, d)) {
        return false;
    }
    // Years outside 1753..9999 are accepted here; dateTimeInRange() tells them apart.
    out = QDateTime(d, tm);
    return true;
}

bool dateTimeInRange(const QDateTime &t) { return t.date().year() >= 1753 && t.date().year() <= 9999; }

bool textToDateTime(std::string_view s, QDateTime &out, int style)
{
    // Styles 1 and 10 (101, 110) read month first and styles 3, 4 and 5 (103 to 105) read day
    // first; other styles and negative ones use the reading without a style.
    const int base = style % 100;
    const bool monthFirst = base == 1 || base == 10;
    const bool dayFirst = base == 3 || base == 4 || base == 5;
    if (style < 0 || (!monthFirst && !dayFirst))
        return textToDateTime(s, out);
    s = trimmed(s);
    // the date part: three numbers between / . or -
    size_t i = 0;
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    // Three numbers of at most four digits each, separated by '/', '.' or '-'; unlike in
    // parseDate() the separators need not match.
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= s.size() || (s[i] != '/' && s[i] != '.' && s[i] != '-'))
                return false;
            ++i;
        }
        while (i < s.size() && isDigit(s[i]) && digits[k] < 4) {
            parts[k] = parts[k] * 10 + (s[i++] - '0');
            ++digits[k];
        }
        if (digits[k] == 0)
            return false;
    }
    // After the date only a blank, 'T' or the end may follow.
    if (i < s.size() && s[i] != ' ' && s[i] != 'T')
        return false;
    int year = parts[2];
    // Years of one or two digits fall in 1950..2049.
    if (digits[2] <= 2)
        year += year < 50 ? 2000 : 1900; // two-digit years: 1950 to 2049
    const int month = monthFirst ? parts[0] : parts[1];
    const int day = monthFirst ? parts[1] : parts[0];
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "%04d-%02d-%02d", year, month, day);
    // The date is rewritten as yyyy-mm-dd and read again with the rest, so "05/01/2024 10:30" in
    // style 103 becomes "2024-01-05 10:30".
    const std::string text = std::string(canonical) + std::string(s.substr(i));
    return textToDateTime(text, out);
}

QDateTime daysToDateTime(double days)
{
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(QDate(1900, 1, 1).addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

// Exactly the styles dateTimeToText() can write.
bool isKnownDateStyle(int style)
{
    switch (style) {
    case 0:
    case 100:
    case 1:
    case 101:
    case 2:
    case 102:
    case 3:
    case 103:
    case 4:
    case 104:
    case 5:
    case 105:
    case 8:
    case 108:
    case 10:
    case 110:
    case 11:
    case 111:
    case 12:
    case 112:
    case 14:
    case 114:
    case 20:
    case 120:
    case 21:
    case 121:
    case 23:
    case 24:
    case 25:
    case 126: return true;
    default: return false;
    }
}

// Styles under 100 write two-digit years and their 100s counterparts four; several styles share
// one format. Style 0 pads day and hour with blanks, so 2024-01-05 14:07 gives "Jan  5 2024
// 2:07PM". An unknown style returns false and leaves `out` unchanged.
bool dateTimeToText(const QDateTime &t, int style, QByteArray &out)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    char buf[64];
    auto yy = [&](int y) { return y % 100; };
    switch (style) {
    case 0:
    case 100: {
        static const char *const mon[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        int h = tm.hour() % 12;
        // Hour 0 prints as 12 with AM.
        if (h == 0)
            h = 12;
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon[d.month() - 1], d.day(), d.year(), h, tm.minute(),
                      tm.hour() < 12 ? "AM" : "PM");
        break;
    }
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month(), d.day(), yy(d.year())); break;
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month(), d.day(), d.year()); break;
    case 2: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy(d.year()), d.month(), d.day()); break;
    case 102: std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", d.year(), d.month(), d.day()); break;
    case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day(), d.month(), yy(d.year())); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year()); break;
    case 4: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d.day(), d.month(), yy(d.year())); break;
    case 104: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year()); break;
    case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.day(), d.month(), yy(d.year())); break;
    case 105: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day(), d.month(), d.year()); break;
    case 8:
    case 24:
    case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.hour(), tm.minute(), tm.second()); break;
    case 10: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month(), d.day(), yy(d.year())); break;
    case 110: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month(), d.day(), d.year()); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy(d.year()), d.month(), d.day()); break;
    case 111: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year(), d.month(), d.day()); break;
    case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy(d.year()), d.month(), d.day()); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day()); break;
    case 14:
    case 114:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", tm.hour(), tm.minute(), tm.second(), tm.msec());
        break;
    case 20:
    case 120:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), tm.hour(),
                      tm.minute(), tm.second());
        break;
    case 21:
    case 25:
    case 121:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), tm.hour(),
                      tm.minute(), tm.second(), tm.msec());
        break;
    case 23: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day()); break;
    case 126:
        // Style 126 writes milliseconds only when they are not zero.
        if (tm.msec() == 0)
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), tm.hour(),
                          tm.minute(), tm.second());
        else
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                          tm.hour(), tm.minute(), tm.second(), tm.msec());
        break;
    default: return false;
    }
    out = QByteArray(buf);
    return true;
}

} // namespace vel::tsql
