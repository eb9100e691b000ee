// Expressions: operators, comparisons with SQL Server's collation and type
// precedence, arithmetic with its decimal rules, CASE.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include <QHash>

namespace vel::tsql {

namespace {

// The largest character there is: an upper bound for every text that starts
// with a given prefix.
const QString &maxChar()
{
    static const QString s = QString::fromUcs4(U"\U0010FFFF", 1);
    return s;
}

// Result type of + - * / % on two numbers, with SQL Server's decimal
// precision and scale rules.
SqlType arithType(const QString &op, const SqlType &l, const SqlType &r)
{
    if (l.kind == SqlType::Float || r.kind == SqlType::Float)
        return SqlType::of(SqlType::Float);
    if (l.kind != SqlType::Decimal && r.kind != SqlType::Decimal) {
        if (l.kind == SqlType::BigInt || r.kind == SqlType::BigInt)
            return SqlType::of(SqlType::BigInt);
        return SqlType::of(SqlType::Int);
    }
    const int p1 = l.decPrecision(), s1 = l.decScale(), p2 = r.decPrecision(), s2 = r.decScale();
    int p, s;
    if (op == QLatin1String("+") || op == QLatin1String("-")) {
        s = std::max(s1, s2);
        p = std::max(p1 - s1, p2 - s2) + s + 1;
    } else if (op == QLatin1String("*")) {
        p = p1 + p2 + 1;
        s = s1 + s2;
    } else if (op == QLatin1String("/")) {
        s = std::max(6, s1 + p2 + 1);
        p = p1 - s1 + s2 + s;
    } else {
        s = std::max(s1, s2);
        p = std::min(p1 - s1, p2 - s2) + s;
    }
    if (p > 38) {
        const int intDigits = p - s;
        s = std::max(std::min(s, 6), 38 - intDigits);
        if (s < 0)
            s = 0;
        p = 38;
    }
    return SqlType::decimal(p, s);
}

} // namespace

Em Emitter::expr(const Expr *e, const Scope &scope, bool orderBy)
{
    switch (e->kind) {
    case Expr::NullLit:
    case Expr::IntLit:
    case Expr::DecLit:
    case Expr::FloatLit:
    case Expr::StrLit:
        return literal(e);
    case Expr::Column: return column(e, scope, orderBy);
    case Expr::Star: fail(QStringLiteral("Incorrect syntax near '*'."));
    case Expr::Unary: return unary(e, scope);
    case Expr::Binary: return binary(e, scope);
    case Expr::IsNull: {
        Em out;
        out.sql = fmt(u"(%1 IS %2NULL)", {sv(expr(e->args[0], scope).sql), sv(e->negated ? QStringLiteral("NOT ") : QString())});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::Between: {
        Em v = expr(e->args[0], scope);
        Em lo = expr(e->args[1], scope);
        Em hi = expr(e->args[2], scope);
        Em a = compare(QStringLiteral(">="), v, lo);
        Em b = compare(QStringLiteral("<="), v, hi);
        Em out;
        out.sql = fmt(u"(%1%2 AND %3)", {sv(e->negated ? QStringLiteral("NOT ") : QString()), sv(a.sql), sv(b.sql)});
        if (e->negated)
            out.sql = fmt(u"(NOT (%1 AND %2))", {sv(a.sql), sv(b.sql)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::InList: {
        Em v = expr(e->args[0], scope);
        std::vector<Em> items;
        SqlType common = v.type;
        for (size_t i = 1; i < e->args.size(); ++i) {
            items.push_back(expr(e->args[i], scope));
            common = higher(common, items.back().type);
        }
        if (common.kind == SqlType::Null)
            common = SqlType();
        Em left = convert(v, common);
        QString list;
        bool text = common.kind == SqlType::Text;
        for (const Em &it : items) {
            if (!list.isEmpty())
                list += QStringLiteral(", ");
            list += convert(it, common).sql;
        }
        QString l = left.sql;
        if (text && !(left.column && left.collated))
            l += QStringLiteral(" COLLATE TSQL");
        Em out;
        out.sql = fmt(u"(%1 %2IN (%3))", {sv(l), sv(e->negated ? QStringLiteral("NOT ") : QString()), sv(list)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::InSelect: {
        Em v = expr(e->args[0], scope);
        std::vector<OutCol> cols;
        const QString sub = select(e->select, &scope, &cols, nullptr);
        if (cols.size() != 1)
            fail(QStringLiteral("Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."));
        QString l = v.sql;
        const SqlType st = cols[0].type;
        if (v.type.isNumeric() && st.kind == SqlType::Text)
            unsupported(QStringLiteral("IN (subquery) comparing a number with text"));
        if (st.kind == SqlType::Text && v.type.isNumeric() == false && !(v.column && v.collated))
            l += QStringLiteral(" COLLATE TSQL");
        Em out;
        out.sql = fmt(u"(%1 %2IN (%3))", {sv(l), sv(e->negated ? QStringLiteral("NOT ") : QString()), sv(sub)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::Exists: {
        Em out;
        out.sql = fmt(u"EXISTS (%1)", {sv(select(e->select, &scope, nullptr, nullptr))});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::Like: {
        // SQL Server's LIKE: case-insensitive, [a-f] and [^...] classes,
        // blanks at the end of the value not counted.
        Em v = toText(expr(e->args[0], scope));
        Em p = toText(expr(e->args[1], scope));
        Em out;
        if (e->args.size() > 2)
            out.sql = fmt(u"tsql_like(%1, %2, %3)", {sv(v.sql), sv(p.sql), sv(toText(expr(e->args[2], scope)).sql)});
        else
            out.sql = fmt(u"tsql_like(%1, %2)", {sv(v.sql), sv(p.sql)});
        if (e->negated)
            out.sql = QStringLiteral("(NOT ") + out.sql + QLatin1Char(')');
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    case Expr::Func: return function(e, scope);
    case Expr::Cast: return castTo(expr(e->args[0], scope), e->type, nullptr, scope);
    case Expr::Convert: return castTo(expr(e->args[0], scope), e->type, e->args.size() > 1 ? e->args[1] : nullptr, scope);
    case Expr::Case: return caseExpr(e, scope);
    case Expr::Subquery: {
        std::vector<OutCol> cols;
        Em out;
        out.sql = QLatin1Char('(') + select(e->select, &scope, &cols, nullptr) + QLatin1Char(')');
        if (cols.size() != 1)
            fail(QStringLiteral("Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."));
        out.type = cols[0].type;
        return out;
    }
    }
    fail(QStringLiteral("Incorrect syntax."));
}

Em Emitter::unary(const Expr *e, const Scope &scope)
{
    const Em a = expr(e->args[0], scope);
    Em out;
    if (e->text == QLatin1String("NOT")) {
        out.sql = fmt(u"(NOT %1)", {sv(a.sql)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    Em v = a;
    if (a.type.kind == SqlType::Text)
        unsupported(fmt(u"unary %1 on text", {sv(e->text)}));
    out.sql = fmt(u"(%1%2)", {sv(e->text), sv(v.sql)});
    out.type = v.type;
    return out;
}

Em Emitter::binary(const Expr *e, const Scope &scope)
{
    const QString &op = e->text;
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        Em out;
        out.sql = fmt(u"(%1 %2 %3)", {sv(expr(e->args[0], scope).sql), sv(op), sv(expr(e->args[1], scope).sql)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">=")) {
        if (op == QLatin1String("=")) {
            Em ranged;
            if (prefixRange(e->args[0], e->args[1], scope, ranged) || prefixRange(e->args[1], e->args[0], scope, ranged))
                return ranged;
        }
        return compare(op, expr(e->args[0], scope), expr(e->args[1], scope));
    }
    return arith(op, expr(e->args[0], scope), expr(e->args[1], scope));
}

// LEFT(col, n) = 'literal of n digits/dashes' -> a range on col, so an
// index on col serves it. Same rows: every text starting with the
// literal lies in [literal, literal + U+10FFFF).
bool Emitter::prefixRange(const Expr *fn, const Expr *lit, const Scope &scope, Em &out)
{
    if (fn->kind != Expr::Func || fn->text != QLatin1String("LEFT") || fn->args.size() != 2 || lit->kind != Expr::StrLit)
        return false;
    const Expr *col = fn->args[0];
    const Expr *len = fn->args[1];
    if (col->kind != Expr::Column || len->kind != Expr::IntLit)
        return false;
    const QString &v = litText(lit);
    if (v.isEmpty() || v.size() != len->text.toInt())
        return false;
    for (QChar c : v)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-'))
            return false;
    const Em c = column(col, scope, false);
    if (c.type.kind != SqlType::Text)
        return false;
    out.sql = fmt(u"(%1 >= %2 AND %1 < %3)", {sv(c.sql), sv(quoteString(v)), sv(quoteString(v + maxChar()))});
    out.type = SqlType::of(SqlType::Int);
    return true;
}

Em Emitter::compare(const QString &op, Em l, Em r)
{
    if (l.type.isNumeric() && (r.type.kind == SqlType::Text || isLiteral(r, Expr::StrLit)))
        r = convert(r, l.type);
    else if (r.type.isNumeric() && (l.type.kind == SqlType::Text || isLiteral(l, Expr::StrLit)))
        l = convert(l, r.type);
    else if (l.type.kind == SqlType::DateTime && r.type.kind != SqlType::DateTime && r.type.known())
        r = toDateTime(r);
    else if (r.type.kind == SqlType::DateTime && l.type.kind != SqlType::DateTime && l.type.known())
        l = toDateTime(l);
    QString ls = l.sql;
    const bool lText = l.type.kind == SqlType::Text;
    const bool rText = r.type.kind == SqlType::Text;
    if ((lText || rText) && !l.type.isNumeric() && !r.type.isNumeric()) {
        const bool leftCollated = l.column && l.collated;
        const bool rightDecides = !l.column && r.column && r.collated;
        if (!leftCollated && !rightDecides)
            ls += QStringLiteral(" COLLATE TSQL");
    }
    Em out;
    out.sql = fmt(u"(%1 %2 %3)", {sv(ls), sv(op), sv(r.sql)});
    out.type = SqlType::of(SqlType::Int);
    return out;
}

Em Emitter::arith(const QString &op, Em l, Em r)
{
    Em out;
    if (l.type.kind == SqlType::DateTime || r.type.kind == SqlType::DateTime)
        unsupported(QStringLiteral("arithmetic on datetime values"));
    const bool lNull = isNullLit(l), rNull = isNullLit(r);
    if (op == QLatin1String("+")) {
        const bool lText = l.type.kind == SqlType::Text, rText = r.type.kind == SqlType::Text;
        if ((lText || lNull) && (rText || rNull)) {
            out.sql = fmt(u"(%1 || %2)", {sv(l.sql), sv(r.sql)});
            out.type = SqlType::text(l.type.length >= 0 && r.type.length >= 0 ? l.type.length + r.type.length : -1);
            return out;
        }
        if (!l.type.isNumeric() && !r.type.isNumeric() && !lNull && !rNull) {
            out.sql = fmt(u"tsql_add(%1, %2)", {sv(l.sql), sv(r.sql)});
            out.type = SqlType();
            return out;
        }
    }
    if (op == QLatin1String("&") || op == QLatin1String("|") || op == QLatin1String("^")) {
        const Em a = toNumber(l, SqlType::of(SqlType::BigInt));
        const Em b = toNumber(r, SqlType::of(SqlType::BigInt));
        out.sql = op == QLatin1String("^") ? fmt(u"((%1 | %2) - (%1 & %2))", {sv(a.sql), sv(b.sql)})
                                           : fmt(u"(%1 %2 %3)", {sv(a.sql), sv(op), sv(b.sql)});
        out.type = higher(l.type, r.type).isIntegral() ? higher(l.type, r.type) : SqlType::of(SqlType::Int);
        return out;
    }
    if (l.type.kind == SqlType::Text && r.type.kind == SqlType::Text) {
        static const QHash<QString, QString> names = {
            {QStringLiteral("-"), QStringLiteral("subtract")}, {QStringLiteral("*"), QStringLiteral("multiply")},
            {QStringLiteral("/"), QStringLiteral("divide")}, {QStringLiteral("%"), QStringLiteral("modulo")}};
        fail(fmt(u"The data types varchar and varchar are incompatible in the %1 operator.", {sv(names.value(op))}));
    }
    // A text operand converts to the number type of the other one.
    SqlType numType;
    if (l.type.isNumeric() && r.type.isNumeric())
        numType = arithType(op, l.type, r.type);
    else if (l.type.isNumeric())
        numType = l.type;
    else if (r.type.isNumeric())
        numType = r.type;
    if (l.type.isNumeric() && !r.type.isNumeric() && !rNull)
        r = r.type.kind == SqlType::Text || isLiteral(r, Expr::StrLit) ? convert(r, l.type) : call("tsql_dec", r, SqlType());
    else if (r.type.isNumeric() && !l.type.isNumeric() && !lNull)
        l = l.type.kind == SqlType::Text || isLiteral(l, Expr::StrLit) ? convert(l, r.type) : call("tsql_dec", l, SqlType());
    if (l.type.isNumeric() && r.type.isNumeric())
        numType = arithType(op, l.type.kind == SqlType::Unknown ? r.type : l.type, r.type.kind == SqlType::Unknown ? l.type : r.type);
    const bool known = l.type.isNumeric() && r.type.isNumeric();
    if (op == QLatin1String("/")) {
        const char *fn = !known ? "tsql_rdiv" : (l.type.isIntegral() && r.type.isIntegral()) ? "tsql_idiv" : "tsql_div";
        out.sql = fmt(u"%1(%2, %3)", {sv(QLatin1String(fn)), sv(l.sql), sv(r.sql)});
    } else if (op == QLatin1String("%")) {
        out.sql = fmt(u"tsql_mod(%1, %2)", {sv(l.sql), sv(r.sql)});
    } else {
        out.sql = fmt(u"(%1 %2 %3)", {sv(l.sql), sv(op), sv(r.sql)});
        // Decimals are exact on SQL Server; here they are doubles, so the
        // sum of 0.1 and 0.2 is brought back to the scale of its type.
        if (known && numType.kind == SqlType::Decimal && numType.decScale() <= 10)
            out.sql = fmt(u"round(%1, %2)", {sv(out.sql), sv(numType.decScale())});
    }
    out.type = known ? numType : (numType.known() ? numType : SqlType());
    return out;
}

Em Emitter::caseExpr(const Expr *e, const Scope &scope)
{
    std::vector<Em> conds, results;
    Em operand;
    if (e->operand)
        operand = expr(e->operand, scope);
    for (size_t i = 0; i + 1 < e->args.size(); i += 2) {
        if (e->operand)
            conds.push_back(compare(QStringLiteral("="), operand, expr(e->args[i], scope)));
        else
            conds.push_back(expr(e->args[i], scope));
        results.push_back(expr(e->args[i + 1], scope));
    }
    Em elseEm;
    if (e->elseExpr)
        elseEm = expr(e->elseExpr, scope);
    SqlType t = SqlType::of(SqlType::Null);
    bool unknown = false;
    auto consider = [&](const Em &r) {
        if (r.type.kind == SqlType::Unknown)
            unknown = true;
        else
            t = higher(t, r.type);
    };
    for (const Em &r : results)
        consider(r);
    if (e->elseExpr)
        consider(elseEm);
    if (unknown)
        t = SqlType();
    Em out;
    out.sql = QStringLiteral("(CASE");
    for (size_t i = 0; i < conds.size(); ++i)
        out.sql += fmt(u" WHEN %1 THEN %2", {sv(conds[i].sql), sv(convert(results[i], t).sql)});
    if (e->elseExpr)
        out.sql += QStringLiteral(" ELSE ") + convert(elseEm, t).sql;
    out.sql += QStringLiteral(" END)");
    out.type = t.kind == SqlType::Null ? SqlType() : t;
    if (t.kind == SqlType::Text) {
        // the longest branch
        int len = 0;
        for (const Em &r : results)
            len = r.type.length < 0 || len < 0 ? -1 : std::max(len, r.type.length);
        out.type.length = len;
    }
    return out;
}

} // namespace vel::tsql
