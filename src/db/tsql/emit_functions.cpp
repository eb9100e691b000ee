// The T-SQL functions: a table from the function's name to its handler.
// Names whose calls have one shape (LTRIM/RTRIM/TRIM, YEAR/MONTH/DAY...)
// share a handler, which reads the name where the output differs.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include "errors.h"

#include <QHash>
#include <QStringList>

namespace vel::tsql {

// Checks that the call has between lo and hi arguments, both inclusive, and calls fail with a
// T-SQL style message otherwise; the wording names a single count when lo equals hi. The function
// name is lowercased for the message, so COUNT(a, b) reads "The count function requires 1
// argument(s)."
void Emitter::argCount(const Expr *e, size_t lo, size_t hi)
{
    if (e->args.size() < lo || e->args.size() > hi) {
        if (lo == hi)
            fail(fmt(u"The %1 function requires %2 argument(s).", {sv(e->text.toLower()), sv(lo)}));
        fail(fmt(u"The %1 function requires %2 to %3 arguments.", {sv(e->text.toLower()), sv(lo), sv(hi)}));
    }
}

// Turns the date-part argument of DATEADD, DATEDIFF or DATEPART into its name. Valid names are
// returned in their original spelling, not uppercased. Any other name leads to unsupported or
// fail.
QString Emitter::datePartName(const Expr *e, const Expr *call)
{
    QString name;
    // A date part may be written as a bare identifier, such as year, which the parser gives as an
    // unqualified column, or as a string literal such as 'year'; a qualified name like t.year goes
    // to unsupported.
    if (e->kind == Expr::Column && e->qual.isEmpty())
        name = e->text;
    else if (e->kind == Expr::StrLit)
        name = litText(e);
    else
        unsupported(QStringLiteral("date part that is not a name"));
    // Date parts handled for every date function. The match is case-insensitive because the name
    // is uppercased before comparison.
    static const char *const known[] = {
        "YEAR", "YY",     "YYYY", "QUARTER", "QQ",     "Q",  "MONTH", "MM",          "M",  "DAYOFYEAR", "DY",
        "Y",    "DAY",    "DD",   "D",       "WEEK",   "WK", "WW",    "WEEKDAY",     "DW", "W",         "HOUR",
        "HH",   "MINUTE", "MI",   "N",       "SECOND", "SS", "S",     "MILLISECOND", "MS"};
    const QString upper = name.toUpper();
    if (std::any_of(std::begin(known), std::end(known), [&](const char *k) { return upper == QLatin1String(k); }))
        return name;
    // Date parts that T-SQL knows but that are only partly handled here.
    static const char *const other[] = {"ISO_WEEK",   "ISOWK", "ISOWW",    "MICROSECOND", "MCS",
                                        "NANOSECOND", "NS",    "TZOFFSET", "TZ"};
    if (std::any_of(std::begin(other), std::end(other), [&](const char *k) { return upper == QLatin1String(k); })) {
        // The ISO week parts are accepted only in DATEPART. For example, DATEPART(isowk, d)
        // returns "isowk", but DATEADD(isowk, 1, d) reaches unsupported, as does any microsecond,
        // nanosecond or offset part.
        if (upper.startsWith(QLatin1String("ISO")) && call->text == QLatin1String("DATEPART"))
            return name;
        unsupported(fmt(u"date part %1 in %2", {sv(name), sv(call->text)}));
    }
    fail(fmt(u"'%1' is not a recognized datepart option.", {sv(name)}));
}

Em Emitter::function(const Expr *e, const Scope &scope)
{
    // One row of the dispatch table: the member function that emits the call, and whether the name
    // may take DISTINCT.
    struct Entry {
        Em (Emitter::*handler)(const Expr *, const Scope &);
        bool aggregate = false; // takes DISTINCT
    };
    // Built once and keyed by e->text exactly as stored, so the lookup is case-sensitive. Several
    // names map to one handler, which reads e->text where the output differs.
    static const QHash<QString, Entry> handlers = {
        {QStringLiteral("COUNT"), {&Emitter::fnCount, true}},
        {QStringLiteral("COUNT_BIG"), {&Emitter::fnCount, true}},
        {QStringLiteral("SUM"), {&Emitter::fnSumAvg, true}},
        {QStringLiteral("AVG"), {&Emitter::fnSumAvg, true}},
        {QStringLiteral("MIN"), {&Emitter::fnMinMax, true}},
        {QStringLiteral("MAX"), {&Emitter::fnMinMax, true}},
        {QStringLiteral("ISNULL"), {&Emitter::fnIsNull}},
        {QStringLiteral("COALESCE"), {&Emitter::fnCoalesce}},
        {QStringLiteral("NULLIF"), {&Emitter::fnNullIf}},
        {QStringLiteral("IIF"), {&Emitter::fnIif}},
        {QStringLiteral("LEFT"), {&Emitter::fnLeftRight}},
        {QStringLiteral("RIGHT"), {&Emitter::fnLeftRight}},
        {QStringLiteral("SUBSTRING"), {&Emitter::fnSubstring}},
        {QStringLiteral("LEN"), {&Emitter::fnLen}},
        {QStringLiteral("DATALENGTH"), {&Emitter::fnDataLength}},
        {QStringLiteral("LTRIM"), {&Emitter::fnTrim}},
        {QStringLiteral("RTRIM"), {&Emitter::fnTrim}},
        {QStringLiteral("TRIM"), {&Emitter::fnTrim}},
        {QStringLiteral("UPPER"), {&Emitter::fnUpperLower}},
        {QStringLiteral("LOWER"), {&Emitter::fnUpperLower}},
        {QStringLiteral("REPLACE"), {&Emitter::fnReplace}},
        {QStringLiteral("CHARINDEX"), {&Emitter::fnCharIndex}},
        {QStringLiteral("CONCAT"), {&Emitter::fnConcat}},
        {QStringLiteral("GETDATE"), {&Emitter::fnGetDate}},
        {QStringLiteral("SYSDATETIME"), {&Emitter::fnGetDate}},
        {QStringLiteral("CURRENT_TIMESTAMP"), {&Emitter::fnGetDate}},
        {QStringLiteral("ISNUMERIC"), {&Emitter::fnIsNumeric}},
        {QStringLiteral("ABS"), {&Emitter::fnAbs}},
        {QStringLiteral("ROUND"), {&Emitter::fnRound}},
        {QStringLiteral("CEILING"), {&Emitter::fnCeilingFloor}},
        {QStringLiteral("FLOOR"), {&Emitter::fnCeilingFloor}},
        {QStringLiteral("DATEADD"), {&Emitter::fnDateAdd}},
        {QStringLiteral("DATEDIFF"), {&Emitter::fnDateDiff}},
        {QStringLiteral("DATEPART"), {&Emitter::fnDatePart}},
        {QStringLiteral("YEAR"), {&Emitter::fnDatePart}},
        {QStringLiteral("MONTH"), {&Emitter::fnDatePart}},
        {QStringLiteral("DAY"), {&Emitter::fnDatePart}},
        {QStringLiteral("OBJECT_ID"), {&Emitter::fnObjectId}},
    };
    const auto it = handlers.constFind(e->text);
    const bool known = it != handlers.constEnd();
    // DISTINCT is checked before the name is looked up, so DISTINCT on an unknown function reports
    // the aggregate error rather than unsupported.
    if (e->distinct && !(known && it->aggregate))
        fail(fmt(u"The function %1 is not an aggregate; DISTINCT is not allowed.", {sv(e->text)}));
    if (!known)
        unsupported(fmt(u"function %1", {sv(e->text)}));
    // Calls the handler through the pointer-to-member on this emitter.
    return (this->*it->handler)(e, scope);
}

// ---- aggregates -------------------------------------------------------------

Em Emitter::fnCount(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em out;
    const QString d = e->distinct ? QStringLiteral("DISTINCT ") : QString();
    // Only an unqualified star becomes count(*), and no DISTINCT prefix is added in that form. A
    // qualified star such as t.* goes through arg like any other argument.
    out.sql = e->args[0]->kind == Expr::Star && e->args[0]->qual.isEmpty()
        ? QStringLiteral("count(*)")
        : fmt(u"count(%1%2)", {sv(d), sv(arg(e, 0, scope).sql)});
    // COUNT gives Int and COUNT_BIG gives BigInt.
    out.type = SqlType::of(e->text == QLatin1String("COUNT") ? SqlType::Int : SqlType::BigInt);
    return out;
}

Em Emitter::fnSumAvg(const Expr *e, const Scope &scope)
{
    const QString &n = e->text;
    argCount(e, 1, 1);
    Em a = arg(e, 0, scope);
    Em out;
    const QString d = e->distinct ? QStringLiteral("DISTINCT ") : QString();
    // Text and datetime operands are rejected for both SUM and AVG; every other type goes on.
    if (a.type.kind == SqlType::Text || a.type.kind == SqlType::DateTime)
        fail(fmt(u"Operand data type %1 is invalid for %2 operator.",
                 {sv(QLatin1String(a.type.name())), sv(n.toLower())}));
    // An exact decimal SUM without DISTINCT goes to tsql_dsum, which is given the scale. The
    // result is decimal(38, scale) and is marked exact on both the type and the value, so outer
    // code such as fnMinMax keeps treating it as exact.
    if (n == QLatin1String("SUM") && a.type.kind == SqlType::Decimal && (a.exact || a.type.exact) && d.isEmpty()) {
        // values that may be exact text add up exactly
        out.sql = fmt(u"tsql_dsum(%1, %2)", {sv(a.sql), sv(a.type.decScale())});
        out.type = SqlType::decimal(38, a.type.decScale());
        out.type.exact = true;
        out.exact = true;
    } else if (n == QLatin1String("SUM")) {
        out.sql = fmt(u"sum(%1%2)", {sv(d), sv(a.sql)});
        // Decimal sums with a scale of 10 or less are rounded to that scale. For example, summing
        // a decimal(10,2) column emits round(sum(x), 2).
        if (a.type.kind == SqlType::Decimal && a.type.decScale() <= 10)
            out.sql = fmt(u"round(%1, %2)", {sv(out.sql), sv(a.type.decScale())});
        // Decimals widen to precision 38 and keep their scale, bit sums count as Int, and other
        // types keep the operand type.
        out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(38, a.type.decScale())
            : a.type.kind == SqlType::Bit          ? SqlType::of(SqlType::Int)
                                                   : a.type;
    } else if (a.type.isIntegral()) {
        // Integer AVG truncates the way T-SQL does: the average of 1 and 2 is 1.5, and the CAST
        // gives 1. A BigInt operand keeps BigInt, and every other integral type gives Int.
        out.sql = fmt(u"CAST(avg(%1%2) AS INTEGER)", {sv(d), sv(a.sql)});
        out.type = SqlType::of(a.type.kind == SqlType::BigInt ? SqlType::BigInt : SqlType::Int);
    } else {
        out.sql = fmt(u"avg(%1%2)", {sv(d), sv(a.sql)});
        // A decimal average keeps at least six places. For example, decimal(10,2) gives
        // decimal(38,6) and decimal(18,8) gives decimal(38,8).
        out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(38, std::max(6, a.type.decScale())) : a.type;
    }
    return out;
}

Em Emitter::fnMinMax(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em a = arg(e, 0, scope);
    Em out;
    const QString d = e->distinct ? QStringLiteral("DISTINCT ") : QString();
    QString as = a.sql;
    // Text that is not a column already carrying a collation gets COLLATE TSQL, so the text
    // compares under that collation when finding the MIN or MAX.
    if (a.type.kind == SqlType::Text && !(a.column && a.collated))
        as += QStringLiteral(" COLLATE TSQL");
    const bool exact = a.type.kind == SqlType::Decimal && (a.exact || a.type.exact);
    // Exact decimals use tsql_dmin or tsql_dmax, formed by putting "tsql_d" before the lowercased
    // name. Other types use the built-in min or max. The result keeps the argument's type and
    // exact flag.
    const QString fn = exact ? QStringLiteral("tsql_d") + e->text.toLower() : e->text.toLower();
    out.sql = fmt(u"%1(%2%3)", {sv(fn), sv(d), sv(as)});
    out.type = a.type;
    out.exact = exact;
    return out;
}

// ---- nulls and choices ------------------------------------------------------

Em Emitter::fnIsNull(const Expr *e, const Scope &scope)
{
    argCount(e, 2, 2);
    Em a = arg(e, 0, scope), b = arg(e, 1, scope);
    Em out;
    // The result type is the first argument's, unless that argument is a NULL literal; then the
    // second argument's type is used.
    SqlType t = isNullLit(a) ? b.type : a.type;
    Em bc = convert(b, t);
    // When the result is text with a non-negative length, a replacement that is longer or has a
    // negative length is cut with substr. For example, with a varchar(3) first argument and
    // 'abcdef' as the second, the output is substr('abcdef', 1, 3).
    if (t.kind == SqlType::Text && t.length >= 0 && bc.type.kind == SqlType::Text) {
        if (bc.type.length < 0 || bc.type.length > t.length) {
            bc.sql = fmt(u"substr(%1, 1, %2)", {sv(bc.sql), sv(t.length)});
        }
    }
    out.sql = fmt(u"ifnull(%1, %2)", {sv(a.sql), sv(bc.sql)});
    out.type = t;
    return out;
}

Em Emitter::fnCoalesce(const Expr *e, const Scope &scope)
{
    if (e->args.size() < 2)
        fail(QStringLiteral("The coalesce function requires at least 2 arguments."));
    // COALESCE(NULL, NULL) has no type to give, so it is an error; coalesceAllNull supplies the
    // message.
    if (std::all_of(e->args.begin(), e->args.end(), [](const Expr *a) { return a->kind == Expr::NullLit; }))
        fail(coalesceAllNull());
    Em out;
    std::vector<Em> args;
    // The common type starts at Null and is raised through higher by each argument whose type is
    // known.
    SqlType t = SqlType::of(SqlType::Null);
    bool unknown = false;
    for (size_t i = 0; i < e->args.size(); ++i) {
        args.push_back(arg(e, i, scope));
        if (args.back().type.kind == SqlType::Unknown)
            unknown = true;
        else
            t = higher(t, args.back().type);
    }
    // Any argument of Unknown type makes the whole result the default SqlType, whatever the other
    // arguments were.
    if (unknown)
        t = SqlType();
    QStringList parts;
    for (const Em &a : args)
        parts << convert(a, t).sql;
    out.sql = fmt(u"coalesce(%1)", {sv(parts.join(QStringLiteral(", ")))});
    // A result that is still Null, which happens when no argument has a known type, is reported as
    // the default SqlType.
    out.type = t.kind == SqlType::Null ? SqlType() : t;
    return out;
}

Em Emitter::fnNullIf(const Expr *e, const Scope &scope)
{
    argCount(e, 2, 2);
    Em a = arg(e, 0, scope), b = arg(e, 1, scope);
    Em out;
    // Uses compare for "=", so the equality test follows the same typing and collation rules as a
    // written comparison. The first argument's SQL appears both in that test and in the ELSE
    // branch.
    const Em c = compare(QStringLiteral("="), a, b);
    out.sql = fmt(u"(CASE WHEN %1 THEN NULL ELSE %2 END)", {sv(c.sql), sv(a.sql)});
    out.type = a.type;
    return out;
}

Em Emitter::fnIif(const Expr *e, const Scope &scope)
{
    argCount(e, 3, 3);
    Em c = arg(e, 0, scope), a = arg(e, 1, scope), b = arg(e, 2, scope);
    Em out;
    // Both branches are converted to the higher of their two types; if either branch is Unknown,
    // both are converted to the default SqlType.
    SqlType t =
        (a.type.kind == SqlType::Unknown || b.type.kind == SqlType::Unknown) ? SqlType() : higher(a.type, b.type);
    out.sql = fmt(u"(CASE WHEN %1 THEN %2 ELSE %3 END)", {sv(c.sql), sv(convert(a, t).sql), sv(convert(b, t).sql)});
    out.type = t.kind == SqlType::Null ? SqlType() : t;
    return out;
}

// ---- text -------------------------------------------------------------------

Em Emitter::fnLeftRight(const Expr *e, const Scope &scope)
{
    argCount(e, 2, 2);
    Em s = toText(arg(e, 0, scope));
    Em k = toNumber(arg(e, 1, scope), SqlType::of(SqlType::Int));
    Em out;
    const bool left = e->text == QLatin1String("LEFT");
    // A non-negative integer literal length is emitted with the built-in substr, and its value
    // becomes the text length of the result. Any other length goes to tsql_left or tsql_right at
    // run time, and the result keeps the source length.
    if (isLiteral(k, Expr::IntLit) && k.lit->text.toLongLong() >= 0) {
        const qlonglong len = k.lit->text.toLongLong();
        // A zero length still gives NULL for a NULL input and '' otherwise.
        if (len == 0)
            out.sql = fmt(u"(CASE WHEN %1 IS NULL THEN NULL ELSE '' END)", {sv(s.sql)});
        else
            out.sql =
                left ? fmt(u"substr(%1, 1, %2)", {sv(s.sql), sv(len)}) : fmt(u"substr(%1, -%2)", {sv(s.sql), sv(len)});
        out.type = SqlType::text(int(len));
    } else {
        out.sql = fmt(u"%1(%2, %3)",
                      {sv(left ? QStringLiteral("tsql_left") : QStringLiteral("tsql_right")), sv(s.sql), sv(k.sql)});
        out.type = SqlType::text(s.type.length);
    }
    return out;
}

Em Emitter::fnSubstring(const Expr *e, const Scope &scope)
{
    argCount(e, 3, 3);
    Em s = toText(arg(e, 0, scope));
    Em a = toNumber(arg(e, 1, scope), SqlType::of(SqlType::Int));
    Em b = toNumber(arg(e, 2, scope), SqlType::of(SqlType::Int));
    Em out;
    // The built-in substr is used only when the start is an integer literal of at least 1 and the
    // length is an integer literal of at least 0. Any other case goes to tsql_substring.
    if (isLiteral(a, Expr::IntLit) && a.lit->text.toLongLong() >= 1 && isLiteral(b, Expr::IntLit)
        && b.lit->text.toLongLong() >= 0)
        out.sql = fmt(u"substr(%1, %2, %3)", {sv(s.sql), sv(a.sql), sv(b.sql)});
    else
        out.sql = fmt(u"tsql_substring(%1, %2, %3)", {sv(s.sql), sv(a.sql), sv(b.sql)});
    // A literal length becomes the result's text length; otherwise the source length is used.
    out.type = SqlType::text(isLiteral(b, Expr::IntLit) ? b.lit->text.toInt() : s.type.length);
    return out;
}

Em Emitter::fnLen(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em out;
    out.sql = fmt(u"tsql_len(%1)", {sv(toText(arg(e, 0, scope)).sql)});
    out.type = SqlType::of(SqlType::Int);
    return out;
}

Em Emitter::fnDataLength(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em out;
    const Em a = arg(e, 0, scope);
    // fixed-size types take their storage size, whatever the value
    int fixed = 0;
    switch (a.type.kind) {
    case SqlType::Bit: fixed = 1; break;
    case SqlType::Int: fixed = a.type.narrow == 1 ? 1 : a.type.narrow == 2 ? 2 : 4; break;
    case SqlType::BigInt:
    case SqlType::Float:
    case SqlType::DateTime: fixed = 8; break;
    case SqlType::Decimal: {
        const int p = a.type.decPrecision();
        fixed = p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17;
        break;
    }
    default: break;
    }
    // A fixed size is returned through CASE so that NULL input still gives NULL. A NULL literal is
    // left out of this case and goes to tsql_datalength instead. Binary values use length. All
    // other values are measured as text by tsql_datalength, with 1 passed for national types and 0
    // otherwise.
    if (fixed > 0 && !isNullLit(a))
        out.sql = fmt(u"CASE WHEN %1 IS NULL THEN NULL ELSE %2 END", {sv(a.sql), sv(fixed)});
    else if (a.type.kind == SqlType::Binary)
        out.sql = fmt(u"length(%1)", {sv(a.sql)});
    else
        out.sql = fmt(u"tsql_datalength(%1, %2)", {sv(toText(a).sql), sv(a.type.national ? 1 : 0)});
    out.type = SqlType::of(SqlType::Int);
    return out;
}

Em Emitter::fnTrim(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em s = toText(arg(e, 0, scope));
    Em out;
    // The lowercased name becomes ltrim, rtrim or trim. The second argument ' ' limits the trim to
    // spaces only, and the result keeps the source text type.
    out.sql = fmt(u"%1(%2, ' ')", {sv(e->text.toLower()), sv(s.sql)});
    out.type = s.type;
    return out;
}

Em Emitter::fnUpperLower(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em s = toText(arg(e, 0, scope));
    Em out;
    // Becomes tsql_upper or tsql_lower, and the result keeps the source text type.
    out.sql = fmt(u"tsql_%1(%2)", {sv(e->text.toLower()), sv(s.sql)});
    out.type = s.type;
    return out;
}

Em Emitter::fnReplace(const Expr *e, const Scope &scope)
{
    argCount(e, 3, 3);
    Em out;
    out.sql =
        fmt(u"tsql_replace(%1, %2, %3)",
            {sv(toText(arg(e, 0, scope)).sql), sv(toText(arg(e, 1, scope)).sql), sv(toText(arg(e, 2, scope)).sql)});
    // The result is text of the default length, because a replacement can make the string longer.
    out.type = SqlType::text();
    return out;
}

Em Emitter::fnCharIndex(const Expr *e, const Scope &scope)
{
    argCount(e, 2, 3);
    Em out;
    // The optional third argument is the start position and is converted to Int; both search
    // arguments are converted to text.
    out.sql = e->args.size() == 2
        ? fmt(u"tsql_charindex(%1, %2)", {sv(toText(arg(e, 0, scope)).sql), sv(toText(arg(e, 1, scope)).sql)})
        : QStringLiteral("tsql_charindex(%1, %2, %3)")
              .arg(toText(arg(e, 0, scope)).sql, toText(arg(e, 1, scope)).sql,
                   toNumber(arg(e, 2, scope), SqlType::of(SqlType::Int)).sql);
    out.type = SqlType::of(SqlType::Int);
    return out;
}

Em Emitter::fnConcat(const Expr *e, const Scope &scope)
{
    // Only the lower bound is checked here.
    if (e->args.size() < 2)
        fail(QStringLiteral("The concat function requires 2 to 254 arguments."));
    Em out;
    QStringList parts;
    for (size_t i = 0; i < e->args.size(); ++i)
        parts << fmt(u"ifnull(%1, '')", {sv(toText(arg(e, i, scope)).sql)});
    out.sql = QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
    out.type = SqlType::text();
    return out;
}

// ---- numbers ----------------------------------------------------------------

Em Emitter::fnIsNumeric(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em out;
    // The argument is passed through unconverted, so tsql_isnumeric sees the original value.
    out.sql = fmt(u"tsql_isnumeric(%1)", {sv(arg(e, 0, scope).sql)});
    out.type = SqlType::of(SqlType::Int);
    return out;
}

Em Emitter::fnAbs(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em a = arg(e, 0, scope);
    // A non-numeric argument is converted to Float first, and the result type follows the
    // converted value.
    if (!a.type.isNumeric())
        a = toNumber(a, SqlType::of(SqlType::Float));
    Em out;
    out.sql = fmt(u"abs(%1)", {sv(a.sql)});
    out.type = a.type;
    return out;
}

Em Emitter::fnRound(const Expr *e, const Scope &scope)
{
    // The optional third argument is passed on to tsql_round as a third Int.
    argCount(e, 2, 3);
    Em a = arg(e, 0, scope);
    // A non-numeric value is converted to Float first, and the result type follows the converted
    // value.
    if (!a.type.isNumeric())
        a = toNumber(a, SqlType::of(SqlType::Float));
    const Em k = toNumber(arg(e, 1, scope), SqlType::of(SqlType::Int));
    Em out;
    out.sql = e->args.size() == 2
        ? fmt(u"tsql_round(%1, %2)", {sv(a.sql), sv(k.sql)})
        : fmt(u"tsql_round(%1, %2, %3)",
              {sv(a.sql), sv(k.sql), sv(toNumber(arg(e, 2, scope), SqlType::of(SqlType::Int)).sql)});
    out.type = a.type;
    return out;
}

Em Emitter::fnCeilingFloor(const Expr *e, const Scope &scope)
{
    argCount(e, 1, 1);
    Em a = arg(e, 0, scope);
    Em out;
    out.sql = fmt(u"tsql_%1(%2)", {sv(e->text.toLower()), sv(a.sql)});
    // A decimal keeps its precision and loses its scale; for example, decimal(10,2) becomes
    // decimal(10,0). Other types pass through.
    out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(a.type.decPrecision(), 0) : a.type;
    return out;
}

// ---- dates ------------------------------------------------------------------

Em Emitter::fnGetDate(const Expr *e, const Scope &)
{
    // GETDATE, SYSDATETIME and CURRENT_TIMESTAMP all emit tsql_getdate and take no arguments.
    argCount(e, 0, 0);
    Em out;
    out.sql = QStringLiteral("tsql_getdate()");
    out.type = SqlType::of(SqlType::DateTime);
    return out;
}

Em Emitter::fnDateAdd(const Expr *e, const Scope &scope)
{
    argCount(e, 3, 3);
    Em out;
    // The checked date part is passed as a quoted string in the spelling the user wrote, such as
    // 'yy'. The amount is converted to Int and the date to datetime.
    out.sql = QStringLiteral("tsql_dateadd(%1, %2, %3)")
                  .arg(quoteString(datePartName(e->args[0], e)),
                       toNumber(arg(e, 1, scope), SqlType::of(SqlType::Int)).sql, toDateTime(arg(e, 2, scope)).sql);
    out.type = SqlType::of(SqlType::DateTime);
    return out;
}

Em Emitter::fnDateDiff(const Expr *e, const Scope &scope)
{
    argCount(e, 3, 3);
    Em out;
    // The date part is checked and quoted as in DATEADD. The start and end values are both
    // converted to datetime before tsql_datediff.
    out.sql = QStringLiteral("tsql_datediff(%1, %2, %3)")
                  .arg(quoteString(datePartName(e->args[0], e)), toDateTime(arg(e, 1, scope)).sql,
                       toDateTime(arg(e, 2, scope)).sql);
    out.type = SqlType::of(SqlType::Int);
    return out;
}

// DATEPART(part, d), and YEAR(d), MONTH(d), DAY(d) with the part in the name.
Em Emitter::fnDatePart(const Expr *e, const Scope &scope)
{
    QString part;
    Em d;
    if (e->text == QLatin1String("DATEPART")) {
        argCount(e, 2, 2);
        part = datePartName(e->args[0], e);
        d = toDateTime(arg(e, 1, scope));
    } else {
        argCount(e, 1, 1);
        // For YEAR, MONTH and DAY, the function name itself is the part, so YEAR(d) emits
        // tsql_datepart('YEAR', d).
        part = e->text;
        d = toDateTime(arg(e, 0, scope));
    }
    Em out;
    out.sql = fmt(u"tsql_datepart(%1, %2)", {sv(quoteString(part)), sv(d.sql)});
    out.type = SqlType::of(SqlType::Int);
    return out;
}

// ---- the catalog ------------------------------------------------------------

Em Emitter::fnObjectId(const Expr *e, const Scope &)
{
    argCount(e, 1, 2);
    if (e->args[0]->kind != Expr::StrLit)
        unsupported(QStringLiteral("OBJECT_ID of a name that is not a literal"));
    QString name = litText(e->args[0]);
    // The name is split at its last dot. The prefix is lowercased and used only to spot tempdb,
    // and bracket quoting is removed only from the last part.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString prefix = dot >= 0 ? name.left(dot).toLower() : QString();
    name = name.mid(dot + 1);
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    // A '#' name or a tempdb prefix looks in the temp schema. For example, 'tempdb..#t' gives the
    // prefix "tempdb." and the name "#t", which keeps its '#'.
    const bool temp = name.startsWith(QLatin1Char('#')) || prefix.startsWith(QLatin1String("tempdb"));
    // Without a type argument, tables and views both match. Type 'U' limits the search to tables
    // and 'V' to views; any other type is unsupported.
    QString types = QStringLiteral("'table', 'view'");
    if (e->args.size() > 1) {
        if (e->args[1]->kind != Expr::StrLit)
            unsupported(QStringLiteral("OBJECT_ID with an object type that is not a literal"));
        const QString ty = litText(e->args[1]).trimmed().toUpper();
        if (ty == QLatin1String("U"))
            types = QStringLiteral("'table'");
        else if (ty == QLatin1String("V"))
            types = QStringLiteral("'view'");
        else
            unsupported(fmt(u"OBJECT_ID object type '%1'", {sv(ty)}));
    }
    Em out;
    // Names beginning with sqlite_, in any case, give NULL without a catalog lookup.
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        // SQLite's own tables are not there for T-SQL
        out.sql = QStringLiteral("NULL");
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    // The rowid of the matching sqlite_master row stands in for the object id. The name is matched
    // case-insensitively, and no matching row gives NULL.
    out.sql = QStringLiteral("(SELECT rowid FROM %1.sqlite_master WHERE type IN (%2) AND name = %3 COLLATE NOCASE)")
                  .arg(temp ? QStringLiteral("temp") : QStringLiteral("main"), types, quoteString(name));
    out.type = SqlType::of(SqlType::Int);
    return out;
}

} // namespace vel::tsql
