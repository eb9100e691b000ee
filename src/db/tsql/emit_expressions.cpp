// Expressions: operators, comparisons with SQL Server's collation and type
// precedence, arithmetic with its decimal rules, CASE.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include "errors.h"
#include "values.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <limits>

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
    case Expr::BinLit: return literal(e);
    case Expr::Column: return column(e, scope, orderBy);
    case Expr::Star: fail(QStringLiteral("Incorrect syntax near '*'."));
    case Expr::Unary: return unary(e, scope);
    case Expr::Binary: return binary(e, scope);
    case Expr::IsNull: {
        Em out;
        out.sql = fmt(u"(%1 IS %2NULL)",
                      {sv(expr(e->args[0], scope).sql), sv(e->negated ? QStringLiteral("NOT ") : QString())});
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
            fail(QStringLiteral("Only one expression can be specified in the select list when the subquery is not "
                                "introduced with EXISTS."));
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
    case Expr::Cast:
    case Expr::Convert: {
        const Expr *style = e->kind == Expr::Convert && e->args.size() > 1 ? e->args[1] : nullptr;
        const Em v = expr(e->args[0], scope);
        Em out = castTo(v, e->type, style, scope);
        if (e->attempt)
            out = attempted(v, out, style);
        return out;
    }
    case Expr::Case: return caseExpr(e, scope);
    case Expr::Subquery: {
        std::vector<OutCol> cols;
        Em out;
        out.sql = QLatin1Char('(') + select(e->select, &scope, &cols, nullptr) + QLatin1Char(')');
        if (cols.size() != 1)
            fail(QStringLiteral("Only one expression can be specified in the select list when the subquery is not "
                                "introduced with EXISTS."));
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
    if (op == QLatin1String("AND") || op == QLatin1String("OR"))
        return logicChain(e, scope);
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">=")) {
        if (op == QLatin1String("=")) {
            Em ranged;
            if (prefixRange(e->args[0], e->args[1], scope, ranged)
                || prefixRange(e->args[1], e->args[0], scope, ranged))
                return ranged;
        }
        return compare(op, expr(e->args[0], scope), expr(e->args[1], scope));
    }
    return arithChain(e, scope);
}

namespace {

// SQLite's binding strengths of the operators written without parentheses.
constexpr int kPrecAdd = 7;    // + -
constexpr int kPrecMul = 8;    // * /
constexpr int kPrecConcat = 9; // ||

// The operand as it goes next to an operator binding `prec` strongly; the
// right operand of a left-associative operator needs parentheses at the
// same strength too.
QString operand(const Em &e, int prec, bool right)
{
    if (e.prec == 0 || e.prec > prec || (!right && e.prec == prec))
        return e.sql;
    return QLatin1Char('(') + e.sql + QLatin1Char(')');
}

// The left spine of a chain: `a op b op c` is parsed as ((a op b) op c); the
// nodes from the innermost out. A chain of any length is walked without
// recursion.
template <typename InChain>
std::vector<const Expr *> spine(const Expr *e, InChain inChain)
{
    std::vector<const Expr *> nodes;
    while (e->kind == Expr::Binary && inChain(e->text)) {
        nodes.push_back(e);
        e = e->args[0];
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

bool isArithOp(const QString &op)
{
    return op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/")
        || op == QLatin1String("%") || op == QLatin1String("&") || op == QLatin1String("|") || op == QLatin1String("^");
}

} // namespace

// AND / OR chains: one pair of parentheses around the whole chain. SQLite's
// expression trees are at most 1000 deep, so a very long chain is grouped
// into parenthesised runs (AND and OR are associative).
Em Emitter::logicChain(const Expr *e, const Scope &scope)
{
    const QString op = e->text;
    const std::vector<const Expr *> nodes = spine(e, [&](const QString &t) { return t == op; });
    QStringList terms;
    terms.reserve(qsizetype(nodes.size()) + 1);
    terms << expr(nodes.front()->args[0], scope).sql;
    for (const Expr *n : nodes)
        terms << expr(n->args[1], scope).sql;
    const QString glue = QLatin1Char(' ') + op + QLatin1Char(' ');
    constexpr qsizetype kRun = 256;
    while (terms.size() > kRun) {
        QStringList grouped;
        for (qsizetype i = 0; i < terms.size(); i += kRun)
            grouped << QLatin1Char('(') + terms.mid(i, kRun).join(glue) + QLatin1Char(')');
        terms.swap(grouped);
    }
    Em out;
    out.sql = QLatin1Char('(') + terms.join(glue) + QLatin1Char(')');
    out.type = SqlType::of(SqlType::Int);
    return out;
}

// + - * / % & | ^ chains, worked out from the left as SQL Server does, each
// step with the types of its operands. Steps on two number literals are
// worked out here; the others are written without parentheses where
// SQLite's precedence gives the same grouping, and the whole chain gets one
// pair (and one overflow check for integer and float results).
Em Emitter::arithChain(const Expr *e, const Scope &scope)
{
    const std::vector<const Expr *> nodes = spine(e, isArithOp);
    Em acc = expr(nodes.front()->args[0], scope);
    bool unchecked = false; // a step whose result was not checked for overflow
    // The parts of a run of text joins, or of additions and subtractions of
    // exact numbers (each but the first with its sign), for regrouping.
    QStringList parts;
    for (const Expr *n : nodes) {
        const Em r = expr(n->args[1], scope);
        bool folded = false;
        Em f = foldArith(n->text, acc, r, folded);
        if (folded) {
            acc = f;
            parts.clear();
            continue;
        }
        const int before = acc.prec;
        // The step is worked out on the left's type with an empty text: where
        // it writes `left op right` with the left as it stands, the chain's
        // text is extended in place (rebuilding it at every step made a long
        // chain cost the square of its length); any other form of the step
        // is made again with the left's text.
        Em lite = acc;
        lite.sql = QString();
        m_chainLeft = QStringLiteral("\x01");
        Em step = arith(n->text, lite, r);
        const QString glue =
            step.prec == kPrecConcat ? QStringLiteral(" || ") : QLatin1Char(' ') + n->text + QLatin1Char(' ');
        if (m_chainLeft.isEmpty() && step.prec != 0 && step.sql == glue + m_chainRight) {
            // The left's text is kept only where a run of parts starts (see below).
            const bool joins = step.prec == kPrecConcat;
            const bool sums = step.prec == kPrecAdd && step.type.kind != SqlType::Float;
            const bool starts = (joins || sums) && (parts.isEmpty() || (before != 0 && before != step.prec));
            m_chainLeft = starts ? acc.sql : QString();
            QString text = std::move(acc.sql);
            text += step.sql;
            step.sql = std::move(text);
            acc = std::move(step);
        } else {
            acc = arith(n->text, acc, r);
        }
        unchecked = true;
        const bool join = acc.prec == kPrecConcat;
        const bool sum = acc.prec == kPrecAdd && acc.type.kind != SqlType::Float;
        if ((!join && !sum) || (before != 0 && before != acc.prec)) {
            parts.clear();
            if (!join && !sum)
                continue;
        }
        if (parts.isEmpty())
            parts << m_chainLeft;
        parts << (join ? m_chainRight : n->text + m_chainRight);
    }
    // SQLite's expression trees are at most 1000 deep: a long run is grouped
    // into parenthesised runs (joining texts and adding exact numbers are
    // associative; a run that starts with "-x" starts with a negation).
    constexpr qsizetype kRun = 256;
    if ((acc.prec == kPrecConcat || acc.prec == kPrecAdd) && parts.size() > kRun) {
        const bool join = acc.prec == kPrecConcat;
        const QString glue = join ? QStringLiteral(" || ") : QStringLiteral(" ");
        while (parts.size() > kRun) {
            QStringList grouped;
            for (qsizetype i = 0; i < parts.size(); i += kRun) {
                const QString run = QLatin1Char('(') + parts.mid(i, kRun).join(glue) + QLatin1Char(')');
                grouped << (join || i == 0 ? run : QLatin1Char('+') + run);
            }
            parts.swap(grouped);
        }
        acc.sql = parts.join(glue);
    }
    if (acc.prec != 0) {
        if (acc.prec != kPrecConcat && acc.type.kind == SqlType::Decimal && acc.type.decScale() <= 10) {
            // Decimals are doubles here: the sum of 0.1 and 0.2 is brought
            // back to the scale of its type.
            acc.sql = fmt(u"round(%1, %2)", {sv(acc.sql), sv(acc.type.decScale())});
        } else {
            acc.sql = QLatin1Char('(') + acc.sql + QLatin1Char(')');
        }
        acc.prec = 0;
    }
    if (unchecked && !acc.lit) {
        const char *check = acc.type.kind == SqlType::Int ? "0"
            : acc.type.kind == SqlType::BigInt            ? "1"
            : acc.type.kind == SqlType::Float             ? "2"
                                                          : nullptr;
        if (check)
            acc.sql = fmt(u"tsql_ovf(%1, %2)", {sv(acc.sql), sv(QLatin1String(check))});
    }
    return acc;
}

// A step on two number literals, worked out now. SQL Server raises an error
// only when the step is evaluated, so a step that fails becomes a call that
// raises that error when (and if) it runs.
Em Emitter::foldArith(const QString &op, const Em &l, const Em &r, bool &folded)
{
    folded = false;
    if (!isNumberLit(l) || !isNumberLit(r) || op.size() != 1)
        return Em();
    const bool ints = l.type.isIntegral() && r.type.isIntegral();
    const bool floats = l.type.kind == SqlType::Float || r.type.kind == SqlType::Float;
    if (!ints && !floats)
        return Em();
    const char o = char(op.at(0).unicode());
    QString error;
    Em out;
    if (ints) {
        const SqlType t = arithType(op, l.type, r.type);
        const qint64 a = l.lit->text.toLongLong(), b = r.lit->text.toLongLong();
        qint64 v = 0;
        bool overflow = false;
        switch (o) {
        case '+': overflow = __builtin_add_overflow(a, b, &v); break;
        case '-': overflow = __builtin_sub_overflow(a, b, &v); break;
        case '*': overflow = __builtin_mul_overflow(a, b, &v); break;
        case '/':
        case '%':
            if (b == 0) {
                error = divideByZero();
                break;
            }
            if (a == std::numeric_limits<qint64>::min() && b == -1) {
                overflow = true;
                break;
            }
            v = o == '/' ? a / b : a % b;
            break;
        default: return Em();
        }
        if (t.kind == SqlType::Int
            && (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()))
            overflow = true;
        if (overflow)
            error = intOverflow(t.kind == SqlType::Int ? "int" : "bigint");
        if (error.isEmpty())
            out = madeLiteral(Expr::IntLit, QString::number(v), t);
    } else {
        const double a = l.lit->text.toDouble(), b = r.lit->text.toDouble();
        double v = 0;
        switch (o) {
        case '+': v = a + b; break;
        case '-': v = a - b; break;
        case '*': v = a * b; break;
        case '/':
            if (b == 0)
                error = divideByZero();
            else
                v = a / b;
            break;
        default: return Em();
        }
        if (error.isEmpty() && !std::isfinite(v))
            error = intOverflow("float");
        if (error.isEmpty()) {
            QString text = QString::number(v, 'g', 17);
            if (!text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('.')))
                text += QStringLiteral(".0");
            out = madeLiteral(Expr::FloatLit, text, SqlType::of(SqlType::Float));
        }
    }
    if (!error.isEmpty())
        out = raising(error, ints ? arithType(op, l.type, r.type) : SqlType::of(SqlType::Float));
    folded = true;
    return out;
}

// LEFT(col, n) = 'literal of n digits/dashes' -> a range on col, so an
// index on col serves it. Same rows: every text starting with the
// literal lies in [literal, literal + U+10FFFF).
bool Emitter::prefixRange(const Expr *fn, const Expr *lit, const Scope &scope, Em &out)
{
    if (fn->kind != Expr::Func || fn->text != QLatin1String("LEFT") || fn->args.size() != 2
        || lit->kind != Expr::StrLit)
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

namespace {
// A literal of more digits than a double keeps: exact arithmetic and
// comparison read it as its text.
bool bigLiteral(const Em &e)
{
    return e.lit && (e.lit->kind == Expr::IntLit || e.lit->kind == Expr::DecLit) && e.type.kind == SqlType::Decimal
        && significantDigits(e.lit->text.toStdString()) > 15;
}
} // namespace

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
    if (l.type.isNumeric() && r.type.isNumeric() && (l.exact || r.exact)) {
        // either may be exact text of more digits than a double keeps
        Em out;
        out.sql = fmt(u"(tsql_dcmp(%1, %2) %3 0)",
                      {sv(bigLiteral(l) ? quoteString(l.lit->text) : l.sql),
                       sv(bigLiteral(r) ? quoteString(r.lit->text) : r.sql), sv(op)});
        out.type = SqlType::of(SqlType::Int);
        return out;
    }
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
    out.type = SqlType::of(SqlType::Int);
    // A text column unequal to a text literal: written as "below or above
    // it", which SQLite can read from an index on the column (the open orders
    // of a list among ten times as many completed ones) where "<>" makes it
    // read every row. The same truth for every value: the collation orders
    // exactly the texts it does not call equal, and Null is neither. Only
    // the first few of a text (m_unequalRanges).
    constexpr int kUnequalRanges = 16;
    if (op == QLatin1String("<>") && lText && isLiteral(r, Expr::StrLit) && l.column && l.collated
        && m_unequalRanges < kUnequalRanges) {
        ++m_unequalRanges;
        out.sql = fmt(u"(%1 < %2 OR %1 > %2)", {sv(ls), sv(r.sql)});
        return out;
    }
    out.sql = fmt(u"(%1 %2 %3)", {sv(ls), sv(op), sv(r.sql)});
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
            m_chainLeft = operand(l, kPrecConcat, false);
            m_chainRight = operand(r, kPrecConcat, true);
            out.sql = fmt(u"%1 || %2", {sv(m_chainLeft), sv(m_chainRight)});
            out.prec = kPrecConcat;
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
        static const QHash<QString, QString> names = {{QStringLiteral("-"), QStringLiteral("subtract")},
                                                      {QStringLiteral("*"), QStringLiteral("multiply")},
                                                      {QStringLiteral("/"), QStringLiteral("divide")},
                                                      {QStringLiteral("%"), QStringLiteral("modulo")}};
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
        r = r.type.kind == SqlType::Text || isLiteral(r, Expr::StrLit) ? convert(r, l.type)
                                                                       : call("tsql_dec", r, SqlType());
    else if (r.type.isNumeric() && !l.type.isNumeric() && !lNull)
        l = l.type.kind == SqlType::Text || isLiteral(l, Expr::StrLit) ? convert(l, r.type)
                                                                       : call("tsql_dec", l, SqlType());
    if (l.type.isNumeric() && r.type.isNumeric())
        numType = arithType(op, l.type.kind == SqlType::Unknown ? r.type : l.type,
                            r.type.kind == SqlType::Unknown ? l.type : r.type);
    const bool known = l.type.isNumeric() && r.type.isNumeric();
    if (known && numType.kind == SqlType::Decimal && (l.exact || r.exact || bigLiteral(l) || bigLiteral(r))
        && op != QLatin1String("%")) {
        const int code = op == QLatin1String("+") ? 0 : op == QLatin1String("-") ? 1 : op == QLatin1String("*") ? 2 : 3;
        const QString ls = bigLiteral(l) ? quoteString(l.lit->text) : l.sql;
        const QString rs = bigLiteral(r) ? quoteString(r.lit->text) : r.sql;
        out.sql = fmt(u"tsql_dx(%1, %2, %3, %4, %5, %6, %7)",
                      {sv(ls), sv(l.type.decScale()), sv(rs), sv(r.type.decScale()), sv(code),
                       sv(numType.decPrecision()), sv(numType.decScale())});
        out.type = numType;
        out.type.exact = true;
        out.exact = true;
        return out;
    }
    if (op == QLatin1String("/")) {
        const char *fn = !known ? "tsql_rdiv" : (l.type.isIntegral() && r.type.isIntegral()) ? "tsql_idiv" : "tsql_div";
        if (known && numType.kind == SqlType::Decimal)
            out.sql = fmt(u"tsql_div(%1, %2, %3)", {sv(l.sql), sv(r.sql), sv(numType.decScale())});
        else
            out.sql = fmt(u"%1(%2, %3)", {sv(QLatin1String(fn)), sv(l.sql), sv(r.sql)});
    } else if (op == QLatin1String("%")) {
        out.sql = fmt(u"tsql_mod(%1, %2)", {sv(l.sql), sv(r.sql)});
    } else {
        const int prec = op == QLatin1String("*") ? kPrecMul : kPrecAdd;
        m_chainLeft = operand(l, prec, false);
        m_chainRight = operand(r, prec, true);
        out.sql = fmt(u"%1 %2 %3", {sv(m_chainLeft), sv(op), sv(m_chainRight)});
        out.prec = prec;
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
    bool allNull = !e->elseExpr || e->elseExpr->kind == Expr::NullLit;
    for (size_t i = 1; i < e->args.size(); i += 2)
        allNull = allNull && e->args[i]->kind == Expr::NullLit;
    if (allNull)
        fail(caseAllNull());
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

// TRY_CAST, TRY_CONVERT: the conversion where the value converts, else NULL
// (tsql_can answers whether it does, without raising).
Em Emitter::attempted(const Em &v, const Em &converted, const Expr *styleExpr)
{
    const SqlType &t = converted.type;
    int code = 0, a = 0, b = 0;
    switch (t.kind) {
    case SqlType::Int:
        code = 1;
        a = t.narrow;
        break;
    case SqlType::BigInt: code = 2; break;
    case SqlType::Decimal:
        code = 3;
        a = t.decPrecision();
        b = t.decScale();
        break;
    case SqlType::Float: code = 4; break;
    case SqlType::Bit: code = 5; break;
    case SqlType::DateTime: code = 6; break;
    case SqlType::Text: code = t.temporal == 1 ? 6 : t.temporal == 2 ? 7 : 0; break;
    default: break;
    }
    if (code == 0 || isNullLit(v))
        return converted;
    if (code >= 6 && styleExpr && styleExpr->kind == Expr::IntLit)
        a = styleExpr->text.toInt();
    else if (code >= 6)
        a = -1;
    Em out = converted;
    out.sql =
        fmt(u"CASE WHEN tsql_can(%1, %2, %3, %4) THEN %5 END", {sv(v.sql), sv(code), sv(a), sv(b), sv(converted.sql)});
    out.lit = nullptr;
    out.prec = 0;
    return out;
}

} // namespace vel::tsql
