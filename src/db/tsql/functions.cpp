#include "functions.h"

#include "errors.h"
#include "values.h"

#include <QChar>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel::tsql {
namespace {

struct FunctionContext {
    NowFunction now;
};

int collateTsql(void *, int na, const void *a, int nb, const void *b)
{
    return compareTsql(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

void destroyContext(void *p) { delete static_cast<FunctionContext *>(p); }

std::string_view textOf(sqlite3_value *v)
{
    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return p ? std::string_view(p, size_t(n)) : std::string_view();
}

void error(sqlite3_context *c, const QString &msg)
{
    const QByteArray m = msg.toUtf8();
    sqlite3_result_error(c, m.constData(), int(m.size()));
}

void resultText(sqlite3_context *c, const QByteArray &b)
{
    sqlite3_result_text(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A number out of any value; text must convert as `kind` says.
enum class NumKind { Int, BigInt, Decimal, Float };

bool toNumber(sqlite3_context *c, sqlite3_value *v, NumKind kind, bool &isInt, qint64 &i, double &d)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        isInt = true;
        i = sqlite3_value_int64(v);
        d = double(i);
        return true;
    case SQLITE_FLOAT:
        isInt = false;
        d = sqlite3_value_double(v);
        return true;
    default: {
        const std::string_view s = textOf(v);
        switch (kind) {
        case NumKind::Int:
        case NumKind::BigInt:
            if (!textToInt(s, i)) {
                error(c, conversionFailed(s, kind == NumKind::Int ? "int" : "bigint"));
                return false;
            }
            isInt = true;
            d = double(i);
            return true;
        case NumKind::Decimal:
            if (!textToDecimal(s, d)) {
                error(c, decimalConversionFailed());
                return false;
            }
            isInt = false;
            return true;
        case NumKind::Float:
            if (!textToFloat(s, d)) {
                error(c, floatConversionFailed());
                return false;
            }
            isInt = false;
            return true;
        }
    }
    }
    return false;
}

void intConversion(sqlite3_context *c, sqlite3_value *v, bool big)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!toNumber(c, v, big ? NumKind::BigInt : NumKind::Int, isInt, i, d))
        return;
    if (!isInt) {
        d = std::trunc(d);
        if (d >= 9.3e18 || d <= -9.3e18)
            return error(c, intOverflow(big ? "bigint" : "int"));
        i = qint64(d);
    }
    if (!big && (i > std::numeric_limits<qint32>::max() || i < std::numeric_limits<qint32>::min()))
        return error(c, intOverflow("int"));
    sqlite3_result_int64(c, i);
}

void fnInt(sqlite3_context *c, int, sqlite3_value **a) { intConversion(c, a[0], false); }

// tsql_len(text): characters as SQL Server counts them (UTF-16 code units),
// trailing blanks left out.
void fnLen(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    std::string_view s = textOf(a[0]);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    qint64 units = 0;
    for (const char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if ((u & 0xC0) != 0x80)
            units += u >= 0xF0 ? 2 : 1; // four-byte characters are surrogate pairs
    }
    sqlite3_result_int64(c, units);
}

// tsql_upper(x) / tsql_lower(x): the case of every letter, not of ASCII
// alone (SQLite's own upper() and lower() leave "ä" or "Σ" as they are;
// SQL Server's collations change them).
template <bool Upper>
void fnCase(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const std::string_view s = textOf(a[0]);
    const bool ascii = std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    QByteArray out;
    if (ascii) {
        out = QByteArray(s.data(), qsizetype(s.size()));
        out = Upper ? out.toUpper() : out.toLower();
    } else {
        // One character for one, as the server maps them ("ß" stays "ß";
        // QString::toUpper would make it "SS").
        const QList<uint> points = QString::fromUtf8(s.data(), qsizetype(s.size())).toUcs4();
        QString mapped;
        mapped.reserve(points.size());
        for (const uint cp : points) {
            const char32_t m = Upper ? QChar::toUpper(char32_t(cp)) : QChar::toLower(char32_t(cp));
            mapped += QString::fromUcs4(&m, 1);
        }
        out = mapped.toUtf8();
    }
    sqlite3_result_text(c, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tsql_datalength(x, national): bytes as SQL Server stores the value:
// nvarchar two per UTF-16 code unit; varchar one per ASCII character and two
// for the others (the database's double-byte code page).
void fnDataLength(sqlite3_context *c, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_BLOB: return sqlite3_result_int64(c, sqlite3_value_bytes(a[0]));
    default: break;
    }
    const bool national = sqlite3_value_int(a[1]) != 0;
    qint64 bytes = 0;
    for (const char ch : textOf(a[0])) {
        const auto u = static_cast<unsigned char>(ch);
        if ((u & 0xC0) == 0x80)
            continue;
        const int units = u >= 0xF0 ? 2 : 1;
        bytes += national ? 2 * units : (u < 0x80 ? 1 : 2);
    }
    sqlite3_result_int64(c, bytes);
}

// tsql_narrow(x, n): x as TINYINT (n 1) or SMALLINT (n 2).
void fnNarrow(sqlite3_context *c, int, sqlite3_value **a)
{
    const int n = sqlite3_value_int(a[1]);
    const char *name = n == 1 ? "tinyint" : "smallint";
    const qint64 lo = n == 1 ? 0 : -32768, hi = n == 1 ? 255 : 32767;
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(a[0]);
        if (i < lo || i > hi)
            return error(c, valueOverflow(name, QString::number(i)));
        return sqlite3_result_int64(c, i);
    }
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(a[0]));
        if (d < double(lo) || d > double(hi))
            return error(c, intOverflow(name));
        return sqlite3_result_int64(c, qint64(d));
    }
    default: {
        const std::string_view s = textOf(a[0]);
        qint64 i = 0;
        if (!textToInt(s, i))
            return error(c, conversionFailed(s, name));
        if (i < lo || i > hi)
            return error(c, valueOverflow(name, QString::number(i)));
        return sqlite3_result_int64(c, i);
    }
    }
}

// tsql_top(n): TOP (n) with n worked out when the statement runs.
void fnTop(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_int64(a[0]) < 0)
        return error(c, invalidTop());
    sqlite3_result_int64(c, sqlite3_value_int64(a[0]));
}

// tsql_raise(message): an error found while translating, raised only where
// the statement evaluates the expression that has it.
void fnRaise(sqlite3_context *c, int, sqlite3_value **a)
{
    const std::string_view m = textOf(a[0]);
    sqlite3_result_error(c, m.data(), int(m.size()));
}

// tsql_ovf(x, kind): the result of integer (kind 0: int, 1: bigint) or float
// (2) arithmetic, refused where it leaves the type's range. 64-bit integer
// overflow makes SQLite give a float.
void fnOvf(sqlite3_context *c, int, sqlite3_value **a)
{
    const int kind = sqlite3_value_int(a[1]);
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(a[0]);
        if (kind == 0 && (i > std::numeric_limits<qint32>::max() || i < std::numeric_limits<qint32>::min()))
            return error(c, intOverflow("int"));
        return sqlite3_result_int64(c, i);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(a[0]);
        if (kind != 2)
            return error(c, intOverflow(kind == 0 ? "int" : "bigint"));
        if (!std::isfinite(d))
            return error(c, intOverflow("float"));
        return sqlite3_result_double(c, d);
    }
    default: sqlite3_result_value(c, a[0]);
    }
}
void fnBigInt(sqlite3_context *c, int, sqlite3_value **a) { intConversion(c, a[0], true); }

// tsql_dec(x) or tsql_dec(x, precision, scale)
void fnDec(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    if (argc == 3 && sqlite3_value_type(a[0]) == SQLITE_TEXT && significantDigits(textOf(a[0])) > 15) {
        // more digits than a double keeps: the exact value, as text
        QByteArray exact;
        bool overflow = false;
        if (exactDecimal(textOf(a[0]), sqlite3_value_int(a[1]), sqlite3_value_int(a[2]), exact, overflow))
            return resultText(c, exact);
        if (overflow)
            return error(c, numericOverflow());
    }
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!toNumber(c, a[0], NumKind::Decimal, isInt, i, d))
        return;
    if (argc < 3) {
        if (isInt)
            return sqlite3_result_int64(c, i);
        return sqlite3_result_double(c, d);
    }
    const int p = sqlite3_value_int(a[1]);
    const int s = sqlite3_value_int(a[2]);
    if (isInt) {
        if (!fitsDecimal(double(i), p, s))
            return error(c, numericOverflow());
        return sqlite3_result_int64(c, i);
    }
    d = roundHalfAway(d, s);
    if (!fitsDecimal(d, p, s))
        return error(c, numericOverflow());
    if (s == 0 && std::abs(d) < 9e18)
        return sqlite3_result_int64(c, qint64(d));
    sqlite3_result_double(c, d);
}

void fnFlt(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!toNumber(c, a[0], NumKind::Float, isInt, i, d))
        return;
    sqlite3_result_double(c, d);
}

void fnBit(sqlite3_context *c, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_INTEGER: return sqlite3_result_int(c, sqlite3_value_int64(a[0]) != 0 ? 1 : 0);
    case SQLITE_FLOAT: return sqlite3_result_int(c, sqlite3_value_double(a[0]) != 0 ? 1 : 0);
    default: {
        const std::string_view s = textOf(a[0]);
        int b = 0;
        if (!textToBit(s, b))
            return error(c, conversionFailed(s, "bit"));
        sqlite3_result_int(c, b);
    }
    }
}

bool dateTimeOf(sqlite3_context *c, sqlite3_value *v, QDateTime &t, int style = -1)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: t = daysToDateTime(sqlite3_value_double(v)); return true;
    default:
        if (!textToDateTime(textOf(v), t, style)) {
            error(c, dateConversionFailed());
            return false;
        }
        if (!dateTimeInRange(t)) {
            error(c, dateOutOfRange());
            return false;
        }
        return true;
    }
}

// tsql_dt(x) or tsql_dt(x, style)
void fnDt(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    QDateTime t;
    if (!dateTimeOf(c, a[0], t, argc > 1 ? sqlite3_value_int(a[1]) : -1))
        return;
    resultText(c, canonicalDateTime(t));
}

// tsql_dtstr(datetime, style) or tsql_dtstr(date, style, 1)
void fnDtStr(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    QDateTime t;
    if (!dateTimeOf(c, a[0], t))
        return;
    const int style = sqlite3_value_type(a[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(a[1]);
    QByteArray out;
    if (!dateTimeToText(t, style, out))
        return error(
            c,
            QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.")
                .arg(style));
    if (argc > 2 && sqlite3_value_int(a[2]) == 1) {
        // a date: the styles that write a time of day leave it out
        const int base = style % 100;
        if (base == 0)
            out = out.left(11); // Aug 25 2017
        else if (base == 20 || base == 21 || base == 25 || style == 126 || style == 127)
            out = out.left(10);
        out = out.trimmed();
    }
    resultText(c, out);
}

// tsql_dstr(x, scale): a decimal as text with its scale
void fnDStr(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT)
        return sqlite3_result_value(c, a[0]);
    resultText(c, decimalToText(sqlite3_value_double(a[0]), sqlite3_value_int(a[1])));
}

// tsql_fstr(x) or tsql_fstr(x, style)
void fnFStr(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT)
        return sqlite3_result_value(c, a[0]);
    resultText(c, floatToText(sqlite3_value_double(a[0]), argc > 1 ? sqlite3_value_int(a[1]) : 0));
}

// Text of a value whose type is not known before run time.
void fnStr(sqlite3_context *c, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_INTEGER: return resultText(c, intToText(sqlite3_value_int64(a[0])));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(a[0]);
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return resultText(c, intToText(qint64(d)));
        return resultText(c, QByteArray::number(d, 'g', 15));
    }
    default: return sqlite3_result_value(c, a[0]);
    }
}

qsizetype utf8Length(std::string_view s)
{
    qsizetype n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    return n;
}

// tsql_fit(text, n, mode): a number's text into VARCHAR(n). Mode 1 (int):
// "*" when it does not fit; mode 2 (decimal, float): overflow error.
void fnFit(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const std::string_view s = textOf(a[0]);
    const qsizetype n = sqlite3_value_int(a[1]);
    if (utf8Length(s) <= n)
        return sqlite3_result_value(c, a[0]);
    if (sqlite3_value_int(a[2]) == 1)
        return sqlite3_result_text(c, "*", 1, SQLITE_STATIC);
    error(c, QStringLiteral("Arithmetic overflow error converting numeric to data type varchar."));
}

// tsql_vchk(text, n): a text stored into VARCHAR(n). Blanks at its end that
// do not fit are dropped; anything else that does not fit is an error.
void fnVchk(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    std::string_view s = textOf(a[0]);
    const qsizetype n = sqlite3_value_int(a[1]);
    if (utf8Length(s) <= n)
        return sqlite3_result_value(c, a[0]);
    while (!s.empty() && s.back() == ' ' && utf8Length(s) > n)
        s.remove_suffix(1);
    if (utf8Length(s) > n)
        return error(c, QStringLiteral("String or binary data would be truncated."));
    sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void fnIsNumeric(sqlite3_context *c, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_int(c, 0);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_result_int(c, 1);
    default: return sqlite3_result_int(c, isNumericText(textOf(a[0])) ? 1 : 0);
    }
}

// Division and modulo with SQL Server's zero check. tsql_idiv: both operands
// integer types (truncating); tsql_div: decimal or float; tsql_rdiv: types
// known only at run time.
void divide(sqlite3_context *c, sqlite3_value **a, int mode)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool li = false, ri = false;
    qint64 lv = 0, rv = 0;
    double ld = 0, rd = 0;
    const NumKind k = mode == 0 ? NumKind::BigInt : NumKind::Decimal;
    if (!toNumber(c, a[0], k, li, lv, ld) || !toNumber(c, a[1], k, ri, rv, rd))
        return;
    const bool integer = mode == 0 || (mode == 2 && li && ri);
    if (integer) {
        if (!li)
            lv = qint64(std::trunc(ld));
        if (!ri)
            rv = qint64(std::trunc(rd));
        if (rv == 0)
            return error(c, divideByZero());
        if (rv == -1)
            return sqlite3_result_int64(c, -lv);
        return sqlite3_result_int64(c, lv / rv);
    }
    if (rd == 0)
        return error(c, divideByZero());
    sqlite3_result_double(c, ld / rd);
}

// tsql_div(a, b, scale): decimal division, its quotient cut to the scale of
// its type as SQL Server's is (2/3.0 is 0.666666). A quotient within a
// rounding error of the next step is that step (0.7/0.1 is 7).
void fnDivScale(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool li = false, ri = false;
    qint64 lv = 0, rv = 0;
    double ld = 0, rd = 0;
    if (!toNumber(c, a[0], NumKind::Decimal, li, lv, ld) || !toNumber(c, a[1], NumKind::Decimal, ri, rv, rd))
        return;
    if (rd == 0)
        return error(c, divideByZero());
    const int scale = std::clamp(sqlite3_value_int(a[2]), 0, 17);
    const double unit = powerOfTen(scale);
    const double scaled = ld / rd * unit;
    const double nearest = std::nearbyint(scaled);
    const double kept =
        std::abs(scaled - nearest) <= 1e-9 * std::max(1.0, std::abs(scaled)) ? nearest : std::trunc(scaled);
    sqlite3_result_double(c, kept / unit);
}

void fnIDiv(sqlite3_context *c, int, sqlite3_value **a) { divide(c, a, 0); }
void fnDiv(sqlite3_context *c, int, sqlite3_value **a) { divide(c, a, 1); }
void fnRDiv(sqlite3_context *c, int, sqlite3_value **a) { divide(c, a, 2); }

void fnMod(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool li = false, ri = false;
    qint64 lv = 0, rv = 0;
    double ld = 0, rd = 0;
    if (!toNumber(c, a[0], NumKind::Decimal, li, lv, ld) || !toNumber(c, a[1], NumKind::Decimal, ri, rv, rd))
        return;
    if (li && ri) {
        if (rv == 0)
            return error(c, divideByZero());
        if (rv == -1)
            return sqlite3_result_int64(c, 0);
        return sqlite3_result_int64(c, lv % rv);
    }
    if (rd == 0)
        return error(c, divideByZero());
    sqlite3_result_double(c, std::fmod(ld, rd));
}

// `+` when neither operand's type is known before run time: two texts are
// joined, otherwise the text converts to the other operand's number type.
void fnAdd(sqlite3_context *c, int, sqlite3_value **a)
{
    const int lt = sqlite3_value_type(a[0]);
    const int rt = sqlite3_value_type(a[1]);
    if (lt == SQLITE_NULL || rt == SQLITE_NULL)
        return sqlite3_result_null(c);
    if ((lt == SQLITE_TEXT || lt == SQLITE_BLOB) && (rt == SQLITE_TEXT || rt == SQLITE_BLOB)) {
        const std::string_view l = textOf(a[0]);
        QByteArray out(l.data(), qsizetype(l.size()));
        const std::string_view r = textOf(a[1]);
        out.append(r.data(), qsizetype(r.size()));
        return resultText(c, out);
    }
    const bool intContext = lt == SQLITE_INTEGER || rt == SQLITE_INTEGER;
    const bool anyFloat = lt == SQLITE_FLOAT || rt == SQLITE_FLOAT;
    const NumKind k = anyFloat ? NumKind::Decimal : (intContext ? NumKind::Int : NumKind::Decimal);
    bool li = false, ri = false;
    qint64 lv = 0, rv = 0;
    double ld = 0, rd = 0;
    if (!toNumber(c, a[0], k, li, lv, ld) || !toNumber(c, a[1], k, ri, rv, rd))
        return;
    if (li && ri)
        return sqlite3_result_int64(c, lv + rv);
    sqlite3_result_double(c, ld + rd);
}

// Exact decimals: a value of up to 38 digits as an integer scaled by 10^scale.
__extension__ typedef __int128 Scaled;

Scaled pow10(int n)
{
    Scaled p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// A value read at `scale` decimals (rounded half away from zero); false when
// it is not a number or does not fit 38 digits.
bool scaledOf(sqlite3_value *v, int scale, Scaled &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const Scaled f = pow10(scale);
        out = Scaled(sqlite3_value_int64(v)) * f;
        return true;
    }
    case SQLITE_FLOAT: {
        // a double carries at most 15 significant digits of the decimal it stands for
        char buf[80];
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(scale, 0, 38), sqlite3_value_double(v));
        QByteArray exact;
        bool overflow = false;
        if (!exactDecimal(buf, 38, std::clamp(scale, 0, 38), exact, overflow))
            return false;
        out = 0;
        bool neg = false;
        for (const char ch : exact) {
            if (ch == '-')
                neg = true;
            else if (ch >= '0' && ch <= '9')
                out = out * 10 + (ch - '0');
        }
        if (neg)
            out = -out;
        return true;
    }
    default: {
        QByteArray exact;
        bool overflow = false;
        if (!exactDecimal(textOf(v), 38, std::clamp(scale, 0, 38), exact, overflow))
            return false;
        out = 0;
        bool neg = false;
        for (const char ch : exact) {
            if (ch == '-')
                neg = true;
            else if (ch >= '0' && ch <= '9')
                out = out * 10 + (ch - '0');
        }
        if (neg)
            out = -out;
        return true;
    }
    }
}

// The result of exact arithmetic: a number as SQLite keeps it when a double
// holds it exactly enough (15 digits), else exact text, as CAST gives it.
void resultScaled(sqlite3_context *c, Scaled v, int scale)
{
    const bool neg = v < 0;
    Scaled m = neg ? -v : v;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    while (int(digits.size()) <= scale)
        digits.insert(digits.begin(), '0');
    std::string text = digits.substr(0, digits.size() - size_t(scale));
    if (scale > 0)
        text += '.' + digits.substr(digits.size() - size_t(scale));
    if (neg)
        text.insert(text.begin(), '-');
    if (significantDigits(text) <= 15) {
        if (scale == 0)
            return sqlite3_result_int64(c, qint64(v));
        return sqlite3_result_double(c, std::strtod(text.c_str(), nullptr));
    }
    resultText(c, QByteArray::fromStdString(text));
}

// tsql_dx(a, a's scale, b, b's scale, op, precision, scale): + - * / of
// decimals where one of them holds more digits than a double keeps, exactly,
// into the result type SQL Server gives (division cut at its scale).
void fnExactArith(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const int sa = std::clamp(sqlite3_value_int(a[1]), 0, 38), sb = std::clamp(sqlite3_value_int(a[3]), 0, 38);
    const int op = sqlite3_value_int(a[4]);
    const int p = std::clamp(sqlite3_value_int(a[5]), 1, 38), s = std::clamp(sqlite3_value_int(a[6]), 0, 38);
    Scaled x = 0, y = 0;
    if (!scaledOf(a[0], sa, x) || !scaledOf(a[2], sb, y))
        return error(c, decimalConversionFailed());
    Scaled r = 0;
    int rs = 0; // the scale of r
    bool over = false;
    switch (op) {
    case 0:
    case 1: {
        rs = std::max(sa, sb);
        over = __builtin_mul_overflow(x, pow10(rs - sa), &x) || __builtin_mul_overflow(y, pow10(rs - sb), &y);
        over = over || (op == 0 ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r));
        break;
    }
    case 2:
        rs = sa + sb;
        over = __builtin_mul_overflow(x, y, &r);
        break;
    default: {
        if (y == 0)
            return error(c, divideByZero());
        // x * 10^(s - sa + sb) / y, cut at scale s
        const int shift = s - sa + sb;
        if (shift >= 0)
            over = __builtin_mul_overflow(x, pow10(shift), &x);
        else
            x /= pow10(-shift);
        r = over ? 0 : x / y;
        rs = s;
        break;
    }
    }
    if (over)
        return error(c, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
    // to the result's scale: rounded half away from zero (a product may have more decimals)
    if (rs > s) {
        const Scaled f = pow10(rs - s);
        const Scaled q = r / f, rem = r % f;
        r = q + ((rem < 0 ? -rem : rem) * 2 >= f ? (r < 0 ? -1 : 1) : 0);
    } else if (rs < s) {
        r *= pow10(s - rs);
    }
    const Scaled limit = pow10(p);
    if (r >= limit || r <= -limit)
        return error(c, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
    resultScaled(c, r, s);
}

// A decimal value for comparing exactly: 0.digits x 10^exp (no leading or
// trailing zeros in digits; empty digits for zero). Numbers SQLite keeps are
// read with the 15 digits a double carries of the decimal it stands for.
struct DecKey {
    bool neg = false;
    std::string digits;
    int exp = 0;
};

bool decKeyOfText(std::string_view s, DecKey &k)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    k = DecKey();
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        k.neg = s.front() == '-';
        s.remove_prefix(1);
    }
    bool point = false, any = false;
    int intDigits = 0;
    for (const char ch : s) {
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (ch < '0' || ch > '9')
            return false;
        any = true;
        if (k.digits.empty() && ch == '0') {
            if (point)
                --k.exp; // a leading zero after the point
            continue;
        }
        k.digits += ch;
        if (!point)
            ++intDigits;
    }
    if (!any)
        return false;
    k.exp += intDigits;
    while (!k.digits.empty() && k.digits.back() == '0')
        k.digits.pop_back();
    if (k.digits.empty()) {
        k.neg = false;
        k.exp = 0;
    }
    return true;
}

bool decKeyOf(sqlite3_value *v, DecKey &k)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const QByteArray t = intToText(sqlite3_value_int64(v));
        return decKeyOfText(std::string_view(t.constData(), size_t(t.size())), k);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (!std::isfinite(d))
            return false;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", d); // d.dddddddddddddde+xx
        const char *e = std::strchr(buf, 'e');
        if (!e)
            return false;
        const std::string mantissa(buf, size_t(e - buf));
        if (!decKeyOfText(mantissa, k))
            return false;
        if (!k.digits.empty())
            k.exp += std::atoi(e + 1);
        return true;
    }
    case SQLITE_NULL: return false;
    default: return decKeyOfText(textOf(v), k);
    }
}

int compareDecKeys(const DecKey &a, const DecKey &b)
{
    const int sa = a.digits.empty() ? 0 : a.neg ? -1 : 1;
    const int sb = b.digits.empty() ? 0 : b.neg ? -1 : 1;
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    int c = a.exp != b.exp ? (a.exp < b.exp ? -1 : 1) : a.digits.compare(b.digits);
    c = c < 0 ? -1 : c > 0 ? 1 : 0;
    return sa < 0 ? -c : c;
}

// tsql_dcmp(a, b): -1, 0 or 1 as the decimals a and b compare, either of
// which may be exact text of more digits than a double keeps.
void fnDecCompare(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    DecKey x, y;
    if (!decKeyOf(a[0], x) || !decKeyOf(a[1], y))
        return error(c, decimalConversionFailed());
    sqlite3_result_int(c, compareDecKeys(x, y));
}

// tsql_dkey(x): a blob that sorts as the decimal x does (ORDER BY of values
// that may be exact text). Sign class, then the exponent, then the digits;
// negative values have both inverted and a terminator, so that -1.2 sorts
// after -1.23.
void fnDecKey(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    DecKey k;
    if (!decKeyOf(a[0], k))
        return error(c, decimalConversionFailed());
    QByteArray out;
    if (k.digits.empty()) {
        out.append(char(1));
    } else if (!k.neg) {
        out.append(char(2));
        out.append(char(std::clamp(k.exp + 128, 0, 255)));
        out.append(k.digits.data(), qsizetype(k.digits.size()));
    } else {
        out.append(char(0));
        out.append(char(255 - std::clamp(k.exp + 128, 0, 255)));
        for (const char d : k.digits)
            out.append(char('9' - d + 1));
        out.append(char(0xFF));
    }
    sqlite3_result_blob(c, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tsql_dsum(x, scale): SUM of decimals at `scale` decimals, exactly, into
// DECIMAL(38, scale) (overflow past 38 digits is SQL Server's 8115).
struct DecSum {
    Scaled total = 0;
    int scale = 0;
    bool any = false;
    bool failed = false;
};

void decSumStep(sqlite3_context *c, int, sqlite3_value **a)
{
    auto *st = static_cast<DecSum *>(sqlite3_aggregate_context(c, sizeof(DecSum)));
    if (!st || st->failed || sqlite3_value_type(a[0]) == SQLITE_NULL)
        return;
    st->scale = std::clamp(sqlite3_value_int(a[1]), 0, 38);
    Scaled v = 0;
    if (!scaledOf(a[0], st->scale, v)) {
        st->failed = true;
        return error(c, decimalConversionFailed());
    }
    const Scaled limit = pow10(38);
    if (__builtin_add_overflow(st->total, v, &st->total) || st->total >= limit || st->total <= -limit) {
        st->failed = true;
        return error(c, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
    }
    st->any = true;
}

void decSumFinal(sqlite3_context *c)
{
    auto *st = static_cast<DecSum *>(sqlite3_aggregate_context(c, 0));
    if (!st || !st->any || st->failed)
        return sqlite3_result_null(c);
    resultScaled(c, st->total, st->scale);
}

// tsql_dmin(x) and tsql_dmax(x): MIN and MAX of decimals that may be exact text.
struct DecBest {
    sqlite3_value *best = nullptr;
};

template <bool Max>
void decBestStep(sqlite3_context *c, int, sqlite3_value **a)
{
    auto *st = static_cast<DecBest *>(sqlite3_aggregate_context(c, sizeof(DecBest)));
    if (!st || sqlite3_value_type(a[0]) == SQLITE_NULL)
        return;
    DecKey x;
    if (!decKeyOf(a[0], x))
        return error(c, decimalConversionFailed());
    if (st->best) {
        DecKey b;
        decKeyOf(st->best, b);
        const int cmp = compareDecKeys(x, b);
        if (Max ? cmp <= 0 : cmp >= 0)
            return;
        sqlite3_value_free(st->best);
    }
    st->best = sqlite3_value_dup(a[0]);
}

void decBestFinal(sqlite3_context *c)
{
    auto *st = static_cast<DecBest *>(sqlite3_aggregate_context(c, 0));
    if (!st || !st->best)
        return sqlite3_result_null(c);
    sqlite3_result_value(c, st->best);
    sqlite3_value_free(st->best);
    st->best = nullptr;
}

// tsql_can(value, kind, a, b): whether CAST would convert the value (for
// TRY_CAST and TRY_CONVERT). kind 1 int (a: 0 int, 1 tinyint, 2 smallint),
// 2 bigint, 3 decimal(a, b), 4 float, 5 bit, 6 datetime or date (a: style),
// 7 time.
void fnCan(sqlite3_context *c, int, sqlite3_value **a)
{
    sqlite3_value *v = a[0];
    const int kind = sqlite3_value_int(a[1]), x = sqlite3_value_int(a[2]), y = sqlite3_value_int(a[3]);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return sqlite3_result_int(c, 1);
    const std::string_view text = type == SQLITE_TEXT || type == SQLITE_BLOB ? textOf(v) : std::string_view();
    const bool isText = type == SQLITE_TEXT || type == SQLITE_BLOB;
    double d = 0;
    bool ok = true;
    switch (kind) {
    case 1:
    case 2: {
        if (isText) {
            qint64 i = 0;
            ok = textToInt(text, i);
            d = double(i);
        } else {
            d = std::trunc(sqlite3_value_double(v));
        }
        const double lo = kind == 2 ? -9223372036854775808.0 : x == 1 ? 0 : x == 2 ? -32768 : -2147483648.0;
        const double hi = kind == 2 ? 9223372036854775807.0 : x == 1 ? 255 : x == 2 ? 32767 : 2147483647.0;
        ok = ok && d >= lo && d <= hi;
        break;
    }
    case 3:
        if (isText && significantDigits(text) > 15) {
            QByteArray exact;
            bool overflow = false;
            ok = exactDecimal(text, x, y, exact, overflow);
        } else {
            if (isText)
                ok = textToDecimal(text, d);
            else
                d = sqlite3_value_double(v);
            ok = ok && fitsDecimal(roundHalfAway(d, y), x, y);
        }
        break;
    case 4: ok = !isText || textToFloat(text, d); break;
    case 5: {
        int b = 0;
        ok = !isText || textToBit(text, b);
        break;
    }
    case 6:
    case 7: {
        if (!isText)
            break;
        QDateTime t;
        ok = textToDateTime(text, t, x) && (kind == 7 || dateTimeInRange(t));
        break;
    }
    default: break;
    }
    sqlite3_result_int(c, ok ? 1 : 0);
}

// ---- strings ------------------------------------------------------------

QString stringOf(sqlite3_value *v)
{
    const std::string_view s = textOf(v);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void resultString(sqlite3_context *c, const QString &s) { resultText(c, s.toUtf8()); }

// SUBSTRING(s, start, length) with SQL Server's handling of a start before 1.
void fnSubstring(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL
        || sqlite3_value_type(a[2]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const qint64 start = sqlite3_value_int64(a[1]);
    const qint64 len = sqlite3_value_int64(a[2]);
    if (len < 0)
        return error(c, QStringLiteral("Invalid length parameter passed to the substring function."));
    const QString s = stringOf(a[0]);
    qint64 from = start - 1;
    qint64 to = start - 1 + len; // exclusive
    if (from < 0)
        from = 0;
    if (to > s.size())
        to = s.size();
    if (to <= from)
        return sqlite3_result_text(c, "", 0, SQLITE_STATIC);
    resultString(c, s.mid(from, to - from));
}

void leftRight(sqlite3_context *c, sqlite3_value **a, bool left)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return error(c,
                     QStringLiteral("Invalid length parameter passed to the %1 function.")
                         .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const QString s = stringOf(a[0]);
    resultString(c, left ? s.left(n) : s.right(n));
}

void fnLeft(sqlite3_context *c, int, sqlite3_value **a) { leftRight(c, a, true); }
void fnRight(sqlite3_context *c, int, sqlite3_value **a) { leftRight(c, a, false); }

// REPLACE and CHARINDEX follow the case-insensitive collation.
void fnReplace(sqlite3_context *c, int, sqlite3_value **a)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(a[i]) == SQLITE_NULL)
            return sqlite3_result_null(c);
    const QString s = stringOf(a[0]);
    const QString from = stringOf(a[1]);
    if (from.isEmpty())
        return resultString(c, s);
    QString out = s;
    out.replace(from, stringOf(a[2]), Qt::CaseInsensitive);
    resultString(c, out);
}

void fnCharIndex(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    qint64 start = argc > 2 && sqlite3_value_type(a[2]) != SQLITE_NULL ? sqlite3_value_int64(a[2]) : 1;
    if (start < 1)
        start = 1;
    const QString needle = stringOf(a[0]);
    const QString hay = stringOf(a[1]);
    if (needle.isEmpty())
        return sqlite3_result_int(c, 0);
    const qsizetype k = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(c, k < 0 ? 0 : k + 1);
}

// ---- LIKE ---------------------------------------------------------------

// A compiled LIKE pattern: '%' runs, and single-character matchers.
struct LikePattern {
    struct Item {
        enum Kind { Percent, AnyOne, Literal, Class };
        explicit Item(Kind k) : kind(k) {}
        Kind kind;
        char16_t ch = 0;
        bool negate = false;
        std::vector<std::pair<char16_t, char16_t>> ranges;
    };
    std::vector<Item> items;
};

// A character as the collation compares it (see collationKey): LIKE
// ignores case and width as comparisons do.
char16_t foldLike(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        c = char16_t(c - 0xFEE0);
    else if (c == 0x3000)
        c = ' ';
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

LikePattern compileLike(const QString &p, char16_t escape, bool hasEscape)
{
    LikePattern out;
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p.at(i).unicode();
        LikePattern::Item it(LikePattern::Item::Literal);
        if (hasEscape && c == escape && i + 1 < n) {
            it.ch = foldLike(p.at(++i).unicode());
        } else if (c == '%') {
            if (out.items.empty() || out.items.back().kind != LikePattern::Item::Percent)
                out.items.emplace_back(LikePattern::Item::Percent);
            continue;
        } else if (c == '_') {
            it.kind = LikePattern::Item::AnyOne;
        } else if (c == '[') {
            const qsizetype close = p.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                it.ch = c; // no closing bracket: a plain '['
            } else {
                it.kind = LikePattern::Item::Class;
                qsizetype j = i + 1;
                if (p.at(j) == QLatin1Char('^')) {
                    it.negate = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    const char16_t a = p.at(j).unicode();
                    if (j + 2 < close && p.at(j + 1) == QLatin1Char('-')) {
                        it.ranges.emplace_back(a, p.at(j + 2).unicode());
                        j += 2;
                    } else {
                        it.ranges.emplace_back(a, a);
                    }
                }
                i = close;
            }
        } else {
            it.ch = foldLike(c);
        }
        out.items.push_back(it);
    }
    return out;
}

bool itemMatches(const LikePattern::Item &it, char16_t c)
{
    switch (it.kind) {
    case LikePattern::Item::AnyOne: return true;
    case LikePattern::Item::Literal: return foldLike(c) == it.ch;
    case LikePattern::Item::Class: {
        const char16_t lower = foldLike(c);
        const char16_t upper = c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
        bool in = false;
        for (const auto &r : it.ranges)
            if ((lower >= r.first && lower <= r.second) || (upper >= r.first && upper <= r.second)
                || (c >= r.first && c <= r.second))
                in = true;
        return in != it.negate;
    }
    case LikePattern::Item::Percent: break;
    }
    return false;
}

bool likeMatch(const LikePattern &p, QStringView s)
{
    size_t pi = 0;
    qsizetype si = 0;
    size_t starP = size_t(-1);
    qsizetype starS = 0;
    const size_t pn = p.items.size();
    while (si < s.size()) {
        if (pi < pn && p.items[pi].kind == LikePattern::Item::Percent) {
            starP = pi++;
            starS = si;
        } else if (pi < pn && itemMatches(p.items[pi], s.at(si).unicode())) {
            ++pi;
            ++si;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pn && p.items[pi].kind == LikePattern::Item::Percent)
        ++pi;
    return pi == pn;
}

void deletePattern(void *p) { delete static_cast<LikePattern *>(p); }

// tsql_like(value, pattern[, escape])
void fnLike(sqlite3_context *c, int argc, sqlite3_value **a)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(a[i]) == SQLITE_NULL)
            return sqlite3_result_null(c);
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(c, 1));
    if (!pattern) {
        char16_t esc = 0;
        if (argc > 2) {
            const QString e = stringOf(a[2]);
            if (e.size() != 1)
                return error(
                    c, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.").arg(e));
            esc = e.at(0).unicode();
        }
        pattern = new LikePattern(compileLike(stringOf(a[1]), esc, argc > 2));
        sqlite3_set_auxdata(c, 1, pattern, deletePattern);
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(c, 1));
        if (!pattern)
            return sqlite3_result_error_nomem(c);
    }
    const QString v = stringOf(a[0]);
    if (likeMatch(*pattern, v))
        return sqlite3_result_int(c, 1);
    // blanks at the end of the value do not count
    QStringView trimmed(v);
    while (!trimmed.isEmpty() && trimmed.back() == QLatin1Char(' '))
        trimmed.chop(1);
    sqlite3_result_int(c, trimmed.size() != v.size() && likeMatch(*pattern, trimmed) ? 1 : 0);
}

// ROUND(x, n[, truncate]) half away from zero; n may be negative.
void fnRound(sqlite3_context *c, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!toNumber(c, a[0], NumKind::Decimal, isInt, i, d))
        return;
    const int n = sqlite3_value_int(a[1]);
    const bool truncate = argc > 2 && sqlite3_value_int(a[2]) != 0;
    const double f = powerOfTen(n);
    double r;
    if (truncate)
        r = std::trunc(d * f) / f;
    else
        r = n >= 0 ? roundHalfAway(d, n) : std::round(d * f) / f;
    if (isInt)
        return sqlite3_result_int64(c, qint64(r));
    sqlite3_result_double(c, r);
}

void ceilFloor(sqlite3_context *c, sqlite3_value **a, bool ceil)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!toNumber(c, a[0], NumKind::Float, isInt, i, d))
        return;
    if (isInt)
        return sqlite3_result_int64(c, i);
    sqlite3_result_double(c, ceil ? std::ceil(d) : std::floor(d));
}
void fnCeiling(sqlite3_context *c, int, sqlite3_value **a) { ceilFloor(c, a, true); }
void fnFloor(sqlite3_context *c, int, sqlite3_value **a) { ceilFloor(c, a, false); }

// ---- dates --------------------------------------------------------------

enum class DatePart {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    IsoWeek,
    Hour,
    Minute,
    Second,
    Millisecond,
    Unknown
};

DatePart datePart(std::string_view p)
{
    QByteArray u = QByteArray(p.data(), qsizetype(p.size())).toUpper();
    if (u == "YEAR" || u == "YY" || u == "YYYY")
        return DatePart::Year;
    if (u == "QUARTER" || u == "QQ" || u == "Q")
        return DatePart::Quarter;
    if (u == "MONTH" || u == "MM" || u == "M")
        return DatePart::Month;
    if (u == "DAYOFYEAR" || u == "DY" || u == "Y")
        return DatePart::DayOfYear;
    if (u == "DAY" || u == "DD" || u == "D")
        return DatePart::Day;
    if (u == "WEEK" || u == "WK" || u == "WW")
        return DatePart::Week;
    if (u == "WEEKDAY" || u == "DW" || u == "W")
        return DatePart::Weekday;
    if (u == "ISO_WEEK" || u == "ISOWK" || u == "ISOWW")
        return DatePart::IsoWeek;
    if (u == "HOUR" || u == "HH")
        return DatePart::Hour;
    if (u == "MINUTE" || u == "MI" || u == "N")
        return DatePart::Minute;
    if (u == "SECOND" || u == "SS" || u == "S")
        return DatePart::Second;
    if (u == "MILLISECOND" || u == "MS")
        return DatePart::Millisecond;
    return DatePart::Unknown;
}

void fnDateAdd(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[1]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const DatePart part = datePart(textOf(a[0]));
    bool isInt = false;
    qint64 n = 0;
    double d = 0;
    if (!toNumber(c, a[1], NumKind::Int, isInt, n, d))
        return;
    if (!isInt)
        n = qint64(std::trunc(d));
    QDateTime t;
    if (!dateTimeOf(c, a[2], t))
        return;
    switch (part) {
    case DatePart::Year: t = t.addYears(int(n)); break;
    case DatePart::Quarter: t = t.addMonths(int(n * 3)); break;
    case DatePart::Month: t = t.addMonths(int(n)); break;
    case DatePart::DayOfYear:
    case DatePart::Weekday:
    case DatePart::Day: t = t.addDays(n); break;
    case DatePart::Week: t = t.addDays(n * 7); break;
    case DatePart::Hour: t = t.addSecs(n * 3600); break;
    case DatePart::Minute: t = t.addSecs(n * 60); break;
    case DatePart::Second: t = t.addSecs(n); break;
    case DatePart::Millisecond: t = t.addMSecs(n); break;
    case DatePart::IsoWeek:
    case DatePart::Unknown: return error(c, QStringLiteral("Invalid parameter 1 specified for dateadd."));
    }
    if (!dateTimeInRange(t))
        return error(c, dateAddOverflow());
    resultText(c, canonicalDateTime(t));
}

// DATEDIFF counts the boundaries crossed between the two values.
void fnDateDiff(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[1]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const DatePart part = datePart(textOf(a[0]));
    QDateTime s, e;
    if (!dateTimeOf(c, a[1], s) || !dateTimeOf(c, a[2], e))
        return;
    qint64 r = 0;
    const qint64 days = s.date().daysTo(e.date());
    auto truncSecs = [](const QDateTime &t, qint64 unit) {
        const qint64 secs = QDate(1900, 1, 1).daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
        return secs >= 0 ? secs / unit : -((-secs + unit - 1) / unit);
    };
    switch (part) {
    case DatePart::Year: r = e.date().year() - s.date().year(); break;
    case DatePart::Quarter:
        r = (e.date().year() - s.date().year()) * 4 + (e.date().month() - 1) / 3 - (s.date().month() - 1) / 3;
        break;
    case DatePart::Month: r = (e.date().year() - s.date().year()) * 12 + e.date().month() - s.date().month(); break;
    case DatePart::DayOfYear:
    case DatePart::Weekday:
    case DatePart::Day: r = days; break;
    case DatePart::IsoWeek: return error(c, QStringLiteral("Invalid parameter 1 specified for datediff."));
    case DatePart::Week: {
        // weeks start on Sunday
        auto sunday = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        r = sunday(s.date()).daysTo(sunday(e.date())) / 7;
        break;
    }
    case DatePart::Hour: r = truncSecs(e, 3600) - truncSecs(s, 3600); break;
    case DatePart::Minute: r = truncSecs(e, 60) - truncSecs(s, 60); break;
    case DatePart::Second: r = truncSecs(e, 1) - truncSecs(s, 1); break;
    case DatePart::Millisecond: r = s.msecsTo(e); break;
    case DatePart::Unknown: return error(c, QStringLiteral("Invalid parameter 1 specified for datediff."));
    }
    sqlite3_result_int64(c, r);
}

void fnDatePart(sqlite3_context *c, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[1]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    QDateTime t;
    if (!dateTimeOf(c, a[1], t))
        return;
    qint64 r = 0;
    switch (datePart(textOf(a[0]))) {
    case DatePart::Year: r = t.date().year(); break;
    case DatePart::Quarter: r = (t.date().month() - 1) / 3 + 1; break;
    case DatePart::Month: r = t.date().month(); break;
    case DatePart::DayOfYear: r = t.date().dayOfYear(); break;
    case DatePart::Day: r = t.date().day(); break;
    case DatePart::Week: r = (t.date().dayOfYear() + QDate(t.date().year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1; break;
    // the week starts on Sunday (SQL Server's default first day, us_english)
    case DatePart::Weekday: r = t.date().dayOfWeek() % 7 + 1; break;
    case DatePart::IsoWeek: r = t.date().weekNumber(); break;
    case DatePart::Hour: r = t.time().hour(); break;
    case DatePart::Minute: r = t.time().minute(); break;
    case DatePart::Second: r = t.time().second(); break;
    case DatePart::Millisecond: r = t.time().msec(); break;
    case DatePart::Unknown: return error(c, QStringLiteral("Invalid parameter 1 specified for datepart."));
    }
    sqlite3_result_int64(c, r);
}

void fnGetDate(sqlite3_context *c, int, sqlite3_value **)
{
    auto *fc = static_cast<FunctionContext *>(sqlite3_user_data(c));
    const QDateTime t = fc->now ? fc->now().toLocalTime() : QDateTime::currentDateTime();
    resultText(c, canonicalDateTime(t));
}

} // namespace

namespace {

// One UTF-8 character at p (before end); a malformed byte stands for itself
// (as a value no well-formed character has).
char32_t nextChar(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - p < extra)
        return 0xDC00 + c;
    char32_t v = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0xDC00 + c;
        v = (v << 6) | (p[k] & 0x3F);
    }
    p += extra;
    return v;
}

// A character as the database's collation sees it: case-insensitive and
// width-insensitive (full-width letters and digits are their ASCII forms,
// the ideographic space a blank).
char32_t collationKey(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    else if (c == 0x3000)
        c = ' ';
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

} // namespace

namespace {

// An accented Latin letter's base letter ('ü' -> 'u', 'Ç' -> 'C'); any other
// character as it is. Only the Latin ranges: Hangul syllables decompose
// canonically too, into jamo, which must keep their syllable order.
char32_t baseLetter(char32_t c)
{
    if (!((c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)))
        return c;
    if (QChar::decompositionTag(c) != QChar::Canonical)
        return c;
    const QString d = QChar::decomposition(c);
    const char32_t first = d.isEmpty() ? c : d.at(0).unicode();
    return first < 0x80 ? first : c;
}

// One pass over both texts (trailing blanks already dropped); `accents`
// false compares base letters only.
int comparePass(const unsigned char *pa, const unsigned char *ea, const unsigned char *pb, const unsigned char *eb,
                bool accents, bool &sawAccent)
{
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            unsigned char ca = *pa++, cb = *pb++;
            if (ca >= 'A' && ca <= 'Z')
                ca = static_cast<unsigned char>(ca + 32);
            if (cb >= 'A' && cb <= 'Z')
                cb = static_cast<unsigned char>(cb + 32);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        char32_t ca = nextChar(pa, ea);
        char32_t cb = nextChar(pb, eb);
        if (!accents) {
            const char32_t ba = baseLetter(ca), bb = baseLetter(cb);
            sawAccent = sawAccent || ba != ca || bb != cb;
            ca = ba;
            cb = bb;
        }
        ca = collationKey(ca);
        cb = collationKey(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return pa == ea && pb == eb ? 0 : (pa == ea ? -1 : 1);
}

// The length of the longest run of bytes at the start of both texts that is
// the same in both and ends where a character starts in both (a byte that
// is not a UTF-8 continuation byte always starts one, see nextChar()).
int commonPrefix(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const int n = na < nb ? na : nb;
    int i = 0;
    // Eight bytes at a time; on a little-endian machine the lowest differing
    // bit of the two words names the first differing byte.
    while (i + 8 <= n) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                i += std::countr_zero(x ^ y) / 8;
                goto parted;
            }
            break;
        }
        i += 8;
    }
    while (i < n && a[i] == b[i])
        ++i;
parted:
    auto continues = [](const unsigned char *t, int len, int at) { return at < len && (t[at] & 0xC0) == 0x80; };
    while (i > 0 && (continues(a, na, i) || continues(b, nb, i)))
        --i;
    return i;
}

} // namespace

int compareTsql(const char *a, int na, const char *b, int nb)
{
    // Trailing blanks do not count (SQL Server pads the shorter operand).
    while (na > 0 && a[na - 1] == ' ')
        --na;
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    auto *pa = reinterpret_cast<const unsigned char *>(a);
    auto *pb = reinterpret_cast<const unsigned char *>(b);
    // Bytes both texts share from their start compare equal in either pass:
    // skip them (keys compared in index searches share long prefixes, and an
    // equal key is nearly all of it), back to the start of a character.
    const int same = commonPrefix(pa, na, pb, nb);
    pa += same;
    pb += same;
    na -= same;
    nb -= same;
    if (na == 0 && nb == 0)
        return 0;
    // Case-insensitive, accent-sensitive: texts are ordered by their base
    // letters first (Mülle between Muffler and MX Systems), and only texts
    // equal in those are told apart by their accents (Muller before Müller).
    bool sawAccent = false;
    const int primary = comparePass(pa, pa + na, pb, pb + nb, false, sawAccent);
    if (primary != 0 || !sawAccent)
        return primary;
    return comparePass(pa, pa + na, pb, pb + nb, true, sawAccent);
}

bool registerFunctions(sqlite3 *db, NowFunction now, QString *errorText)
{
    auto fail = [&](int rc) {
        if (errorText)
            *errorText = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    };
    int rc = sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, collateTsql, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);

    using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
    struct Def {
        const char *name;
        int args;
        Fn fn;
    };
    // Functions that can raise a conversion error are registered without
    // SQLITE_DETERMINISTIC: a deterministic call on constants may be worked
    // out once before the rows are read, which would raise the error even
    // where SQL Server never evaluates the expression.
    static const Def raising[] = {
        {"tsql_int", 1, fnInt},
        {"tsql_bigint", 1, fnBigInt},
        {"tsql_dec", 1, fnDec},
        {"tsql_dec", 3, fnDec},
        {"tsql_flt", 1, fnFlt},
        {"tsql_bit", 1, fnBit},
        {"tsql_dt", 1, fnDt},
        {"tsql_dt", 2, fnDt},
        {"tsql_dtstr", 2, fnDtStr},
        {"tsql_dtstr", 3, fnDtStr},
        {"tsql_fit", 3, fnFit},
        {"tsql_vchk", 2, fnVchk},
        {"tsql_idiv", 2, fnIDiv},
        {"tsql_div", 2, fnDiv},
        {"tsql_div", 3, fnDivScale},
        {"tsql_rdiv", 2, fnRDiv},
        {"tsql_mod", 2, fnMod},
        {"tsql_add", 2, fnAdd},
        {"tsql_can", 4, fnCan},
        {"tsql_dx", 7, fnExactArith},
        {"tsql_substring", 3, fnSubstring},
        {"tsql_left", 2, fnLeft},
        {"tsql_right", 2, fnRight},
        {"tsql_round", 2, fnRound},
        {"tsql_round", 3, fnRound},
        {"tsql_ceiling", 1, fnCeiling},
        {"tsql_floor", 1, fnFloor},
        {"tsql_dateadd", 3, fnDateAdd},
        {"tsql_datediff", 3, fnDateDiff},
        {"tsql_datepart", 2, fnDatePart},
        {"tsql_raise", 1, fnRaise},
        {"tsql_ovf", 2, fnOvf},
        {"tsql_top", 1, fnTop},
        {"tsql_narrow", 2, fnNarrow},
        {"tsql_dcmp", 2, fnDecCompare},
        {"tsql_dkey", 1, fnDecKey},
    };
    static const Def pure[] = {
        {"tsql_dstr", 2, fnDStr},
        {"tsql_fstr", 1, fnFStr},
        {"tsql_fstr", 2, fnFStr},
        {"tsql_str", 1, fnStr},
        {"tsql_isnumeric", 1, fnIsNumeric},
        {"tsql_replace", 3, fnReplace},
        {"tsql_charindex", 2, fnCharIndex},
        {"tsql_charindex", 3, fnCharIndex},
        {"tsql_like", 2, fnLike},
        {"tsql_like", 3, fnLike},
        {"tsql_len", 1, fnLen},
        {"tsql_upper", 1, fnCase<true>},
        {"tsql_lower", 1, fnCase<false>},
        {"tsql_datalength", 2, fnDataLength},
    };
    for (const Def &d : raising) {
        rc = sqlite3_create_function_v2(db, d.name, d.args, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, d.fn, nullptr,
                                        nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    for (const Def &d : pure) {
        rc = sqlite3_create_function_v2(db, d.name, d.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, d.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    struct Aggregate {
        const char *name;
        int args;
        Fn step;
        void (*final)(sqlite3_context *);
    };
    static const Aggregate aggregates[] = {
        {"tsql_dsum", 2, decSumStep, decSumFinal},
        {"tsql_dmin", 1, decBestStep<false>, decBestFinal},
        {"tsql_dmax", 1, decBestStep<true>, decBestFinal},
    };
    for (const Aggregate &d : aggregates) {
        rc = sqlite3_create_function_v2(db, d.name, d.args, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, d.step,
                                        d.final, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    auto *ctx = new FunctionContext{std::move(now)};
    rc = sqlite3_create_function_v2(db, "tsql_getdate", 0, SQLITE_UTF8, ctx, fnGetDate, nullptr, nullptr,
                                    destroyContext);
    if (rc != SQLITE_OK)
        return fail(rc);
    return true;
}

} // namespace vel::tsql
