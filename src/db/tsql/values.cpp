#include "values.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vel::tsql {
namespace {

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
        if (ed == 0)
            return false;
    }
    return i == s.size();
}

double toDouble(std::string_view s)
{
    const std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

bool textToInt(std::string_view s, qint64 &out)
{
    s = trimmed(s);
    if (s.empty()) {
        out = 0;
        return true;
    }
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
        if (v > quint64(9223372036854775807LL) + (neg ? 1 : 0))
            return false;
    }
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
    out = toDouble(s);
    return true;
}

bool textToFloat(std::string_view s, double &out)
{
    s = trimmed(s);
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
    out = d != 0 ? 1 : 0;
    return true;
}

bool isNumericText(std::string_view s)
{
    s = trimmed(s);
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
    fracPart.resize(size_t(scale), '0');
    std::string digits = intPart + fracPart;
    if (up) {
        int k = int(digits.size()) - 1;
        while (k >= 0 && digits[size_t(k)] == '9')
            digits[size_t(k--)] = '0';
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
    if (whole != "0" && int(whole.size()) > precision - scale) {
        overflow = true;
        return false;
    }
    const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    out = QByteArray(negative && !zero ? "-" : "") + QByteArray::fromStdString(whole);
    if (scale > 0)
        out += '.' + QByteArray::fromStdString(frac);
    return true;
}

double roundHalfAway(double v, int scale)
{
    if (scale < 0)
        scale = 0;
    if (scale > 15)
        return v;
    const double f = std::pow(10.0, scale);
    // nudge by a relative epsilon so that 2.345 (stored as 2.34499999...) rounds up as its decimal text does
    const double x = v * f;
    const double r = std::round(x + (x >= 0 ? 1 : -1) * std::abs(x) * 1e-15);
    return r / f;
}

bool fitsDecimal(double v, int precision, int scale)
{
    if (precision <= 0)
        return true;
    const int intDigits = precision - (scale < 0 ? 0 : scale);
    return std::abs(v) < std::pow(10.0, intDigits);
}

QByteArray intToText(qint64 v) { return QByteArray::number(v); }

QByteArray decimalToText(double v, int scale)
{
    if (scale < 0)
        scale = 0;
    if (scale > 38)
        scale = 38;
    QByteArray b = QByteArray::number(roundHalfAway(v, scale), 'f', scale);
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
    if (v == 0)
        return QByteArrayLiteral("0");
    char buf[64];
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
        b = b.left(e + 2) + digits;
    }
    return b;
}

QByteArray canonicalDateTime(const QDateTime &t)
{
    // datetime keeps time in 1/300 s ticks: .000, .003, .007, .010 ...
    const QTime tm = t.time();
    const int ms = tm.msec();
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

bool textToDateTime(std::string_view s, QDateTime &out)
{
    s = trimmed(s);
    if (s.empty()) {
        out = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        return true;
    }
    const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
    static const char *const dateFormats[] = {"yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd", "yyyy.MM.dd",
                                              "MM/dd/yyyy", "yyyy-M-d", "M/d/yyyy"};
    static const char *const timeFormats[] = {"HH:mm:ss.zzz", "HH:mm:ss.zz", "HH:mm:ss.z", "HH:mm:ss",
                                              "HH:mm",        "H:mm:ss",     "H:mm"};
    QString datePart = text;
    QString timePart;
    const qsizetype sp = text.indexOf(QLatin1Char(' '));
    const qsizetype tpos = text.indexOf(QLatin1Char('T'));
    if (sp > 0) {
        datePart = text.left(sp);
        timePart = text.mid(sp + 1).trimmed();
    } else if (tpos == 10) {
        datePart = text.left(tpos);
        timePart = text.mid(tpos + 1);
    } else if (text.contains(QLatin1Char(':'))) {
        datePart.clear();
        timePart = text;
    }
    QDate d(1900, 1, 1);
    if (!datePart.isEmpty()) {
        d = QDate();
        for (const char *f : dateFormats) {
            d = QDate::fromString(datePart, QLatin1String(f));
            if (d.isValid())
                break;
        }
        if (!d.isValid())
            return false;
    }
    QTime tm(0, 0);
    if (!timePart.isEmpty()) {
        QString tp = timePart;
        bool pm = false, am = false;
        if (tp.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
            pm = true;
            tp.chop(2);
        } else if (tp.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
            am = true;
            tp.chop(2);
        }
        tp = tp.trimmed();
        tm = QTime();
        for (const char *f : timeFormats) {
            tm = QTime::fromString(tp, QLatin1String(f));
            if (tm.isValid())
                break;
        }
        if (!tm.isValid())
            return false;
        if (pm && tm.hour() < 12)
            tm = tm.addSecs(12 * 3600);
        if (am && tm.hour() == 12)
            tm = tm.addSecs(-12 * 3600);
    }
    out = QDateTime(d, tm);
    return true;
}

bool dateTimeInRange(const QDateTime &t) { return t.date().year() >= 1753 && t.date().year() <= 9999; }

bool textToDateTime(std::string_view s, QDateTime &out, int style)
{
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
    if (i < s.size() && s[i] != ' ' && s[i] != 'T')
        return false;
    int year = parts[2];
    if (digits[2] <= 2)
        year += year < 50 ? 2000 : 1900; // two-digit years: 1950 to 2049
    const int month = monthFirst ? parts[0] : parts[1];
    const int day = monthFirst ? parts[1] : parts[0];
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "%04d-%02d-%02d", year, month, day);
    const std::string text = std::string(canonical) + std::string(s.substr(i));
    return textToDateTime(text, out);
}

QDateTime daysToDateTime(double days)
{
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(QDate(1900, 1, 1).addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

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
