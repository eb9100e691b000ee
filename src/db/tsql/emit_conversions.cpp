// Literals and conversions: implicit ones (comparisons, assignments, CASE
// branches) and CAST/CONVERT, folded at translation time where the value is a
// literal.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include "errors.h"
#include "values.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace vel::tsql {

namespace {

// Types a literal from its text alone: an integer literal that fits 32 bits is int, one that fits
// 64 bits is bigint, and one whose text does not parse as a qlonglong (20 or more digits, say) is
// numeric(38,0).
SqlType literalType(const Expr *e)
{
    switch (e->kind) {
    case Expr::NullLit: return SqlType::of(SqlType::Null);
    case Expr::IntLit: {
        bool ok = false;
        const qlonglong v = e->text.toLongLong(&ok);
        // For example "2147483648" parses but lies above the int range, so it is typed bigint.
        if (ok && v >= -2147483648LL && v <= 2147483647LL)
            return SqlType::of(SqlType::Int);
        if (ok)
            return SqlType::of(SqlType::BigInt);
        return SqlType::decimal(38, 0);
    }
    case Expr::DecLit: {
        // Precision counts every digit without the sign or the point, and scale counts the digits
        // after the point: "-12.345" gives digits "12.345", the point at 2, scale 6-2-1 = 3 and
        // precision 6-1 = 5, so numeric(5,3); ".5" gives numeric(1,1).
        QString digits = e->text;
        digits.remove(QLatin1Char('-'));
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        const int scale = dot < 0 ? 0 : int(digits.size() - dot - 1);
        int prec = int(digits.size()) - (dot < 0 ? 0 : 1);
        // Keeps the precision at least the scale and at least 1, so a text such as "." still
        // yields a usable numeric(1,0).
        if (prec < scale)
            prec = scale;
        if (prec < 1)
            prec = 1;
        return SqlType::decimal(prec, scale);
    }
    case Expr::FloatLit: return SqlType::of(SqlType::Float);
    case Expr::BinLit: return SqlType::of(SqlType::Binary);
    case Expr::StrLit: {
        SqlType t = SqlType::text(); // its length is not part of the text's shape
        t.national = e->national;
        return t;
    }
    // Any other kind is not a literal, so its type is Unknown.
    default: return SqlType();
    }
}

// A rounded decimal as a literal of `scale` decimals (an integer of 19 or
// more digits is not a qint64).
QString decimalLiteral(double d, int scale)
{
    // With no decimals and a value well inside the qint64 range, the value is printed through
    // qint64 so no point or exponent appears (1234.0 gives "1234"); larger values use fixed
    // notation with `scale` decimals, so 3.14159 at scale 2 gives "3.14".
    if (scale == 0 && std::abs(d) < 9e18)
        return QString::number(qint64(d));
    return QString::number(d, 'f', scale);
}

} // namespace

Em Emitter::literal(const Expr *e)
{
    // Keeping the literal node in `lit` lets later conversions fold the value at translation time
    // instead of emitting a call.
    Em out;
    out.lit = e;
    out.type = literalType(e);
    switch (e->kind) {
    case Expr::NullLit: out.sql = QStringLiteral("NULL"); break;
    // A string literal with an ordinal is emitted as a placeholder; any other string literal is
    // quoted inline.
    case Expr::StrLit: out.sql = e->ordinal >= 0 ? placeholder(e->ordinal) : quoteString(e->text); break;
    case Expr::BinLit:
        // SQLite's X'' blob literal needs whole bytes, so an odd count of hex digits gets a
        // leading zero: "ABC" becomes X'0ABC'.
        out.sql =
            QStringLiteral("X'") + (e->text.size() % 2 ? QStringLiteral("0") : QString()) + e->text + QLatin1Char('\'');
        break;
    default: out.sql = e->text; break;
    }
    return out;
}

Em Emitter::madeLiteral(Expr::Kind k, const QString &text, const SqlType &type)
{
    // The new node lives in the emitter's arena, so the returned Em's `lit` stays valid and
    // behaves like a parsed literal; the requested type then replaces the one literal() derived
    // from the text.
    Expr *e = m_arena.expr();
    e->kind = k;
    e->text = text;
    Em out = literal(e);
    out.type = type;
    return out;
}

Em Emitter::toText(const Em &e)
{
    // A NULL constant stays NULL but is now typed as text.
    if (isNullLit(e)) {
        Em n = e;
        n.type = SqlType::text();
        return n;
    }
    if (e.type.kind == SqlType::Text)
        return e;
    // An integer or decimal literal keeps its own digits as the string, so 12.50 becomes '12.50';
    // a float-typed literal is excluded and formatted below instead.
    if (e.lit && (e.lit->kind == Expr::IntLit || e.lit->kind == Expr::DecLit) && e.type.kind != SqlType::Float)
        return madeLiteral(Expr::StrLit, e.lit->text, SqlType::text());
    // A float literal is turned into text now, and that text's size becomes the known length.
    if (isNumberLit(e)) {
        const QString t = QString::fromLatin1(floatToText(e.lit->text.toDouble()));
        return madeLiteral(Expr::StrLit, t, SqlType::text(int(t.size())));
    }
    switch (e.type.kind) {
    case SqlType::Bit:
    case SqlType::Int:
    case SqlType::BigInt: {
        Em out;
        out.sql = fmt(u"CAST(%1 AS TEXT)", {sv(e.sql)});
        // A bigint gets a length of 20 and the other integer kinds 12.
        out.type = SqlType::text(e.type.kind == SqlType::BigInt ? 20 : 12);
        return out;
    }
    case SqlType::Decimal: {
        Em out;
        // The decimal's scale goes to tsql_dstr; the length is the precision plus two.
        out.sql = fmt(u"tsql_dstr(%1, %2)", {sv(e.sql), sv(e.type.decScale())});
        out.type = SqlType::text(e.type.decPrecision() + 2);
        return out;
    }
    case SqlType::Float: return call("tsql_fstr", e, SqlType::text(30));
    case SqlType::DateTime: {
        Em out;
        // A datetime is written with style 0, which this code takes to be 19 characters long.
        out.sql = fmt(u"tsql_dtstr(%1, 0)", {sv(e.sql)});
        out.type = SqlType::text(19);
        return out;
    }
    // Unknown and binary values are left to tsql_str, and their length is not known.
    default: return call("tsql_str", e, SqlType::text());
    }
}

Em Emitter::toNumber(const Em &e, const SqlType &t)
{
    if (isNullLit(e)) {
        Em n = e;
        n.type = t;
        return n;
    }
    // A string literal that parses as the target number is folded into a number literal; one that
    // does not falls through to the run-time conversions below.
    if (isLiteral(e, Expr::StrLit)) {
        const QByteArray v = litText(e.lit).toUtf8();
        const std::string_view sv(v.constData(), size_t(v.size()));
        switch (t.kind) {
        case SqlType::Int:
        case SqlType::BigInt: {
            qint64 i = 0;
            // An int target takes only values in the 32-bit range; a bigint target takes any
            // qint64.
            if (textToInt(sv, i) && (t.kind == SqlType::BigInt || (i >= -2147483648LL && i <= 2147483647LL)))
                return madeLiteral(Expr::IntLit, QString::number(i), t);
            break;
        }
        case SqlType::Bit: {
            int b = 0;
            if (textToBit(sv, b))
                return madeLiteral(Expr::IntLit, QString::number(b), t);
            break;
        }
        case SqlType::Decimal: {
            double d = 0;
            if (textToDecimal(sv, d)) {
                // The text is normalised into a valid literal: "+.5" becomes "0.5", "-.5" becomes
                // "-0.5", and "12." becomes "12", which is then emitted as an integer literal.
                QString s = litText(e.lit).trimmed();
                if (s.startsWith(QLatin1Char('+')))
                    s.remove(0, 1);
                if (s.startsWith(QLatin1Char('.')))
                    s.prepend(QLatin1Char('0'));
                if (s.startsWith(QLatin1String("-.")))
                    s.insert(1, QLatin1Char('0'));
                if (s.endsWith(QLatin1Char('.')))
                    s.chop(1);
                return madeLiteral(s.contains(QLatin1Char('.')) ? Expr::DecLit : Expr::IntLit, s, t);
            }
            break;
        }
        case SqlType::Float: {
            double d = 0;
            if (textToFloat(sv, d))
                return madeLiteral(Expr::FloatLit, QString::number(d, 'g', 17), t);
            break;
        }
        default: break;
        }
        // not convertible: let it fail when SQL Server would, at run time
    }
    if (isNumberLit(e)) {
        // Any nonzero number converts to bit 1: 0.0 gives 0 and -3 gives 1.
        if (t.kind == SqlType::Bit)
            return madeLiteral(Expr::IntLit, e.lit->text.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0"),
                               t);
        if (t.kind == SqlType::Int || t.kind == SqlType::BigInt) {
            // An integer literal is parsed exactly; any other number is truncated toward zero (3.9
            // gives 3, -3.9 gives -3) and is accepted only inside ±9.2e18, so the cast to qint64
            // is defined. An integer literal too long for toLongLong leaves `ok` false and is
            // reported as an overflow.
            const bool exact = e.lit->kind == Expr::IntLit;
            bool ok = exact;
            qint64 v = exact ? e.lit->text.toLongLong(&ok) : 0;
            double d = exact && ok ? double(v) : std::trunc(e.lit->text.toDouble());
            if (!exact && d > -9.2e18 && d < 9.2e18) {
                v = qint64(d);
                ok = true;
            }
            // The bounds per target are 0..255 for tinyint, -32768..32767 for smallint, then the
            // 32-bit and 64-bit ranges.
            const qint64 lo = t.kind == SqlType::BigInt ? std::numeric_limits<qint64>::min()
                : t.narrow == 1                         ? 0
                : t.narrow == 2                         ? -32768
                                                        : std::numeric_limits<qint32>::min();
            const qint64 hi = t.kind == SqlType::BigInt ? std::numeric_limits<qint64>::max()
                : t.narrow == 1                         ? 255
                : t.narrow == 2                         ? 32767
                                                        : std::numeric_limits<qint32>::max();
            if (!ok || v < lo || v > hi) {
                // an int constant into a smaller integer names the value; a
                // wider one (numeric on SQL Server) does not
                if (exact && ok && e.type.kind == SqlType::Int && t.narrow)
                    return raising(valueOverflow(t.name(), e.lit->text), t);
                // raising() gives an expression that raises the overflow only when it is
                // evaluated, so a branch that never runs does not fail.
                return raising(intOverflow(t.name()), t);
            }
            // A truncated non-integer becomes a new integer literal; an integer literal in range
            // is kept as it is, with only its type changed below.
            if (!exact)
                return madeLiteral(Expr::IntLit, QString::number(v), t);
        }
        Em out = e;
        out.type = t;
        return out;
    }
    // A non-literal number going into tinyint or smallint is range-checked by tsql_narrow, unless
    // it is already a narrow int no wider than the target: a tinyint into a smallint (1 <= 2)
    // needs no check.
    if (e.type.isNumeric() && t.kind == SqlType::Int && t.narrow
        && !(e.type.kind == SqlType::Int && e.type.narrow && e.type.narrow <= t.narrow)) {
        Em out;
        out.sql = fmt(u"tsql_narrow(%1, %2)", {sv(e.sql), sv(int(t.narrow))});
        out.type = t;
        return out;
    }
    if (e.type.isNumeric()) {
        if (t.kind == SqlType::Int && e.type.kind == SqlType::BigInt)
            return call("tsql_int", e, t);
        if ((t.kind == SqlType::Int || t.kind == SqlType::BigInt)
            && (e.type.kind == SqlType::Decimal || e.type.kind == SqlType::Float)) {
            // a decimal of more digits than a double keeps may be exact text: read as a number, not as varchar
            const Em n =
                e.type.kind == SqlType::Decimal && e.type.decPrecision() > 15 ? call("tsql_dec", e, e.type) : e;
            return call(t.kind == SqlType::Int ? "tsql_int" : "tsql_bigint", n, t);
        }
        if (t.kind == SqlType::Bit && e.type.kind != SqlType::Bit)
            return call("tsql_bit", e, t);
        // A conversion between other numeric kinds only relabels the type; clearing `column` marks
        // the result as no longer a bare column reference.
        Em out = e;
        out.type = t;
        out.column = false;
        return out;
    }
    // Values that are not numeric, such as text columns and unknown types, are converted at run
    // time by one helper per target kind.
    switch (t.kind) {
    case SqlType::Int:
        if (t.narrow) {
            Em out;
            out.sql = fmt(u"tsql_narrow(%1, %2)", {sv(e.sql), sv(int(t.narrow))});
            out.type = t;
            return out;
        }
        return call("tsql_int", e, t);
    case SqlType::BigInt: return call("tsql_bigint", e, t);
    case SqlType::Decimal: return call("tsql_dec", e, t);
    case SqlType::Float: return call("tsql_flt", e, t);
    case SqlType::Bit: return call("tsql_bit", e, t);
    default: return e;
    }
}

Em Emitter::toDateTime(const Em &e, int style)
{
    const SqlType t = SqlType::of(SqlType::DateTime);
    if (isNullLit(e) || e.type.kind == SqlType::DateTime) {
        Em n = e;
        n.type = t;
        return n;
    }
    // A string literal that parses in the given style and lies within the datetime range is
    // replaced now by its canonical text.
    if (isLiteral(e, Expr::StrLit)) {
        const QByteArray v = litText(e.lit).toUtf8();
        QDateTime dt;
        // out of range: the error comes when (and if) the conversion runs
        if (textToDateTime(std::string_view(v.constData(), size_t(v.size())), dt, style) && dateTimeInRange(dt))
            return madeLiteral(Expr::StrLit, QString::fromLatin1(canonicalDateTime(dt)), t);
    }
    // A style is passed to tsql_dt only when one was given; otherwise the one-argument call is
    // used.
    if (style >= 0 && e.type.kind != SqlType::DateTime) {
        Em out;
        out.sql = fmt(u"tsql_dt(%1, %2)", {sv(e.sql), sv(style)});
        out.type = t;
        return out;
    }
    return call("tsql_dt", e, t);
}

// Implicit conversion to `t` (comparison, ISNULL, CASE branches, assignment).
Em Emitter::convert(const Em &e, const SqlType &t)
{
    // An unknown or NULL target leaves the value unchanged.
    if (!t.known())
        return e;
    // This is true when the target is tinyint or smallint and the value is not already a narrow
    // int that fits, so an int into a smallint is converted even though both have the Int kind.
    const bool narrower = t.kind == SqlType::Int && t.narrow
        && !(e.type.kind == SqlType::Int && e.type.narrow && e.type.narrow <= t.narrow);
    // A NULL constant always goes on, so that it picks up the target type.
    if (e.type.kind == t.kind && !isNullLit(e) && !narrower)
        return e;
    switch (t.kind) {
    case SqlType::Text: return toText(e);
    case SqlType::DateTime: return toDateTime(e);
    default: return toNumber(e, t);
    }
}

// Conversion of a value stored into a column of type `t`.
Em Emitter::assign(const Em &value, const SqlType &t)
{
    if (!t.known() || isNullLit(value))
        return value;
    Em e = convert(value, t);
    // A non-literal decimal whose scale and integer digits both fit the target's needs no
    // rounding: numeric(5,2) into numeric(10,3) has scale 2 <= 3 and integer digits 3 <= 7. A
    // scale of -1 never counts as fitting.
    const bool decimalFits = value.type.kind == SqlType::Decimal && !isNumberLit(value) && value.type.scale >= 0
        && value.type.scale <= t.decScale()
        && value.type.decPrecision() - value.type.decScale() <= t.decPrecision() - t.decScale();
    // Any other non-integral value stored into a decimal is rounded to the column's precision and
    // scale.
    if (t.kind == SqlType::Decimal && !value.type.isIntegral() && !decimalFits) {
        const int p = t.decPrecision(), s = t.decScale();
        if (isNumberLit(e)) {
            // more digits than a double keeps: stored as exact text
            if (p > 15 && e.lit->kind != Expr::FloatLit && significantDigits(e.lit->text.toStdString()) > 15)
                return castToDecimal(e, t);
            // A literal is rounded half away from zero now, so 1.5 into numeric(3,0) becomes 2. A
            // value that does not fit falls through to the tsql_dec call below.
            const double d = roundHalfAway(e.lit->text.toDouble(), s);
            if (fitsDecimal(d, p, s))
                return madeLiteral(s == 0 ? Expr::IntLit : Expr::DecLit, decimalLiteral(d, s), t);
        }
        Em out;
        out.sql = fmt(u"tsql_dec(%1, %2, %3)", {sv(e.sql), sv(p), sv(s)});
        out.type = t;
        // The column's exact flag is carried on, so later comparisons and arithmetic on this value
        // use the exact helpers.
        out.exact = t.exact;
        return out;
    }
    if (t.kind == SqlType::Text && t.length >= 0) {
        Em out;
        // Only a non-literal text whose known length already fits skips tsql_vchk; a literal is
        // always checked.
        if (!e.lit && e.type.kind == SqlType::Text && e.type.length >= 0 && e.type.length <= t.length)
            out = e;
        else
            out.sql = fmt(u"tsql_vchk(%1, %2)", {sv(e.sql), sv(t.length)});
        // For example, CHAR(3) given 'a' becomes substr('a' || '   ', 1, 3), which is 'a  '.
        if (t.fixed && t.length > 0) // CHAR(n) keeps its value padded with blanks to n
            out.sql = fmt(u"substr(%1 || %2, 1, %3)",
                          {sv(out.sql), sv(quoteString(QString(t.length, QLatin1Char(' ')))), sv(t.length)});
        out.type = t;
        return out;
    }
    return e;
}

Em Emitter::castTo(const Em &v, const TypeName &tn, const Expr *styleExpr, const Scope &scope)
{
    bool ok = false;
    SqlType t = SqlType::fromTypeName(tn, ok);
    // An unsupported target type, or a style that is not an integer literal, stops the translation
    // here.
    if (!ok)
        unsupported(fmt(u"conversion to %1", {sv(tn.name)}));
    int style = -1;
    if (styleExpr) {
        Em s = expr(styleExpr, scope);
        if (!s.lit || s.lit->kind != Expr::IntLit)
            unsupported(QStringLiteral("CONVERT with a style that is not a number"));
        style = s.lit->text.toInt();
    }
    if (isNullLit(v)) {
        // a typed NULL, no longer the NULL constant
        Em n = v;
        n.type = t;
        n.lit = nullptr;
        // An untyped NULL cast to a CHAR type with no length gets 30, the same default length used
        // by the text branch below.
        if (t.kind == SqlType::Text && !tn.max && tn.arg1 < 0 && tn.name.contains(QLatin1String("CHAR")))
            n.type.length = 30;
        return n;
    }
    const bool fixedChar = tn.name == QLatin1String("CHAR") || tn.name == QLatin1String("NCHAR");
    switch (t.kind) {
    case SqlType::Text: {
        // MAX means no limit (-1); without an argument the length defaults to 30.
        int len = tn.max ? -1 : (tn.arg1 >= 0 ? tn.arg1 : 30);
        if (t.temporal == 1) {
            Em d = toDateTime(v, style);
            Em out;
            // For a DATE, the value goes through a datetime and keeps only the first ten
            // characters of its text.
            out.sql = fmt(u"substr(%1, 1, 10)", {sv(d.sql)});
            out.type = t;
            return out;
        }
        if (t.temporal == 2) {
            // hh:mm:ss.fffffff, from a datetime's time of day
            Em d = v.type.temporal == 2 ? v : toDateTime(v, style);
            Em out;
            // A TIME takes twelve characters from position 12 of the datetime's text
            // (hh:mm:ss.fff), then four zeros to make seven fraction digits; a value that is
            // already a TIME is passed through.
            out.sql = v.type.temporal == 2 ? d.sql : fmt(u"substr(%1, 12, 12) || '0000'", {sv(d.sql)});
            out.type = t;
            return out;
        }
        if (tn.name == QLatin1String("TEXT") || tn.name == QLatin1String("NTEXT"))
            len = -1;
        Em text;
        // Records the kind of number being turned into text: 1 for an integer, 2 for any other
        // number, passed to tsql_fit; 0 means the text is simply cut to the length.
        int fitMode = 0;
        if (v.type.kind == SqlType::Float && style > 0) {
            // For a float only styles 1 and 2 are produced; 3, 126, 128 and 129 are reported as
            // unsupported, and every other style fails with SQL Server's own message.
            if (style != 1 && style != 2) {
                if (style == 3 || style == 126 || style == 128 || style == 129)
                    unsupported(fmt(u"CONVERT style %1 for float", {sv(style)}));
                fail(fmt(u"%1 is not a valid style number when converting from float to a character string.",
                         {sv(style)}));
            }
            if (isNumberLit(v)) {
                const QString t = QString::fromLatin1(floatToText(v.lit->text.toDouble(), style));
                text = madeLiteral(Expr::StrLit, t, SqlType::text(int(t.size())));
            } else {
                text.sql = fmt(u"tsql_fstr(%1, %2)", {sv(v.sql), sv(style)});
                text.type = SqlType::text();
            }
            fitMode = 2;
        } else if (v.type.temporal == 1 && style >= 0) {
            // a date written in a style leaves out the time of day
            if (!isKnownDateStyle(style))
                unsupported(fmt(u"CONVERT style %1", {sv(style)}));
            // The trailing 1 is passed to tsql_dtstr only for a date value given a style.
            text.sql = fmt(u"tsql_dtstr(%1, %2, 1)", {sv(v.sql), sv(style)});
            text.type = SqlType::text();
        } else if (v.type.kind == SqlType::DateTime || (style >= 0 && isDateish(v))) {
            // A datetime with no style is written in style 0.
            const int st = style < 0 ? 0 : style;
            if (!isKnownDateStyle(st))
                unsupported(fmt(u"CONVERT style %1", {sv(st)}));
            text.sql = fmt(u"tsql_dtstr(%1, %2)", {sv(v.sql), sv(st)});
            text.type = SqlType::text();
        } else {
            text = toText(v);
            if (v.type.isIntegral() && !isNumberLit(v))
                fitMode = 1;
            else if (v.type.isNumeric() && !isNumberLit(v))
                fitMode = 2;
            else if (isNumberLit(v))
                fitMode = v.lit->kind == Expr::IntLit ? 1 : 2;
        }
        Em out = text;
        out.column = false;
        out.collated = false;
        if (len >= 0) {
            // A string literal with no fitMode is cut now: CAST('abcdef' AS VARCHAR(3)) becomes
            // 'abc'.
            if (isLiteral(text, Expr::StrLit) && fitMode == 0) {
                out = madeLiteral(Expr::StrLit, litText(text.lit).left(len), SqlType::text(len));
            } else if (fitMode != 0) {
                out.sql = fmt(u"tsql_fit(%1, %2, %3)", {sv(text.sql), sv(len), sv(fitMode)});
                out.lit = nullptr;
            } else {
                out.sql = fmt(u"substr(%1, 1, %2)", {sv(text.sql), sv(len)});
                out.lit = nullptr;
            }
            if (fixedChar) {
                out.sql = fmt(u"substr(%1 || %2, 1, %3)",
                              {sv(out.sql), sv(quoteString(QString(len, QLatin1Char(' ')))), sv(len)});
                out.lit = nullptr;
            }
        }
        // The result's type is always a plain text of the cast's length.
        out.type = SqlType::text(len);
        return out;
    }
    case SqlType::Decimal: {
        Em out = castToDecimal(v, t);
        // A precision above 15 marks the result as exact, so later comparisons and arithmetic use
        // tsql_dcmp and tsql_dx on it.
        out.exact = t.decPrecision() > 15;
        out.type.exact = out.exact;
        return out;
    }
    case SqlType::DateTime: return toDateTime(v, style);
    default: {
        Em out = toNumber(v, t);
        // An int or bigint cast from a value of unknown type is emitted as a direct helper call on
        // the original value.
        if ((t.kind == SqlType::Int || t.kind == SqlType::BigInt) && !t.narrow && v.type.kind == SqlType::Unknown)
            out = call(t.kind == SqlType::Int ? "tsql_int" : "tsql_bigint", v, t);
        out.column = false;
        return out;
    }
    }
}

Em Emitter::castToDecimal(const Em &v, const SqlType &t)
{
    {
        const int p = t.decPrecision(), s = t.decScale();
        // A first conversion to an unsized decimal folds a string literal into a number literal,
        // so the literal paths below can handle it.
        Em n = toNumber(v, SqlType::of(SqlType::Decimal));
        if (isNumberLit(n) && n.lit->kind != Expr::FloatLit && significantDigits(n.lit->text.toStdString()) > 15) {
            // more digits than a double keeps: the exact value, as text
            QByteArray exact;
            bool overflow = false;
            // More than 15 significant digits go through exactDecimal, which gives the exact text
            // for numeric(p,s). An overflow becomes an error raised at run time; any other failure
            // falls back to the double path.
            if (exactDecimal(n.lit->text.toStdString(), p, s, exact, overflow)) {
                Em out;
                out.sql = quoteString(QString::fromLatin1(exact));
                out.type = t;
                return out;
            }
            if (overflow)
                return raising(numericOverflow(), t);
        }
        // A literal that fits after rounding becomes a new literal, as in assign().
        if (isNumberLit(n)) {
            const double d = roundHalfAway(n.lit->text.toDouble(), s);
            if (fitsDecimal(d, p, s))
                return madeLiteral(s == 0 ? Expr::IntLit : Expr::DecLit, decimalLiteral(d, s), t);
        }
        Em out;
        // a text goes in as it is: tsql_dec reads more digits than a double keeps
        const bool text = !isNumberLit(n) && (v.type.kind == SqlType::Text || v.type.kind == SqlType::Unknown);
        // Any number that is not a literal is passed as converted, together with the target's
        // precision and scale.
        out.sql = fmt(u"tsql_dec(%1, %2, %3)", {sv(text ? v.sql : n.sql), sv(p), sv(s)});
        out.type = t;
        return out;
    }
}

} // namespace vel::tsql
