// SELECT: select lists, FROM, WHERE, GROUP BY, HAVING, ORDER BY, TOP and the
// compound forms (UNION, EXCEPT, INTERSECT).

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include "errors.h"

#include <utility>

namespace vel::tsql {

namespace {

// Only function nodes count as aggregates. The name is compared case-sensitively, so the node text
// must be in this upper-case form.
bool isAggregate(const Expr *e)
{
    if (e->kind != Expr::Func)
        return false;
    static const char *const names[] = {"COUNT",  "COUNT_BIG", "SUM",  "AVG",        "MIN",          "MAX",     "STDEV",
                                        "STDEVP", "VAR",       "VARP", "STRING_AGG", "CHECKSUM_AGG", "GROUPING"};
    for (const char *n : names)
        if (e->text == QLatin1String(n))
            return true;
    return false;
}

// The parts of an expression of the same query (subqueries are queries of
// their own), for walks without recursion.
void pushParts(const Expr *e, std::vector<const Expr *> &todo)
{
    for (const Expr *a : e->args)
        todo.push_back(a);
    // operand and elseExpr are followed as well as args; the select field is not, which keeps each
    // subquery out of the walk.
    if (e->operand)
        todo.push_back(e->operand);
    if (e->elseExpr)
        todo.push_back(e->elseExpr);
}

// This is a stack-based walk through pushParts. An aggregate inside a subquery, as in `(SELECT
// max(x) FROM t)`, does not make the outer query aggregating.
bool hasAggregate(const Expr *root)
{
    std::vector<const Expr *> todo{root};
    while (!todo.empty()) {
        const Expr *e = todo.back();
        todo.pop_back();
        if (isAggregate(e))
            return true;
        pushParts(e, todo);
    }
    return false;
}

QString unquoted(const QString &quoted)
{
    // Drops the first and last character and undoubles inner double quotes: `"my""t"` becomes
    // `my"t`.
    return quoted.mid(1, quoted.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

} // namespace

// Whether two expressions are the same (a select-list term and a GROUP BY
// term): columns compare by what they resolve to.
bool Emitter::sameExpr(const Expr *a, const Expr *b, const Scope &scope) const
{
    std::vector<std::pair<const Expr *, const Expr *>> todo{{a, b}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // The same node, or both null, needs no further comparison.
        if (x == y)
            continue;
        // Any subquery makes two expressions differ, even identical ones. Differing shapes
        // (argument counts, presence of operand or else part) also end the comparison.
        if (!x || !y || x->kind != y->kind || x->negated != y->negated || x->distinct != y->distinct || x->select
            || y->select || x->args.size() != y->args.size() || !x->operand != !y->operand
            || !x->elseExpr != !y->elseExpr)
            return false;
        if (x->kind == Expr::Column) {
            const Resolved rx = resolve(x->qual, x->text, scope), ry = resolve(y->qual, y->text, scope);
            // When both resolve, they match on the same source and name. With x as `t.a` and y as
            // `a`, where a resolves to t, they are the same. Otherwise the written name and
            // qualifier must match, ignoring case.
            if (rx.found && ry.found) {
                if (rx.source != ry.source || rx.name.compare(ry.name, Qt::CaseInsensitive) != 0)
                    return false;
            } else if (x->text.compare(y->text, Qt::CaseInsensitive) != 0
                       || x->qual.compare(y->qual, Qt::CaseInsensitive) != 0) {
                return false;
            }
            continue;
        }
        // String literals compare exactly, including the national prefix. Other node text such as
        // function names, operators and numbers compares ignoring case.
        if (x->kind == Expr::StrLit ? (x->text != y->text || x->national != y->national)
                                    : x->text.compare(y->text, Qt::CaseInsensitive) != 0)
            return false;
        // CAST and CONVERT must also target the same type, length and precision.
        if ((x->kind == Expr::Cast || x->kind == Expr::Convert)
            && (x->type.name != y->type.name || x->type.arg1 != y->type.arg1 || x->type.arg2 != y->type.arg2
                || x->type.max != y->type.max))
            return false;
        for (size_t i = 0; i < x->args.size(); ++i)
            todo.emplace_back(x->args[i], y->args[i]);
        if (x->operand)
            todo.emplace_back(x->operand, y->operand);
        if (x->elseExpr)
            todo.emplace_back(x->elseExpr, y->elseExpr);
    }
    return true;
}

// A grouped query (GROUP BY, or an aggregate in its select list or HAVING)
// may show a column of its own tables only inside an aggregate or as part
// of a GROUP BY term.
void Emitter::checkGrouping(const Select *s, const Scope &scope) const
{
    // HAVING without GROUP BY makes the whole input one group
    bool grouped = !s->groupBy.empty() || s->having;
    for (const SelectItem &it : s->items)
        grouped = grouped || (it.expr && hasAggregate(it.expr));
    if (!grouped)
        return;
    auto check = [&](const Expr *root, bool having) {
        std::vector<const Expr *> todo{root};
        while (!todo.empty()) {
            const Expr *e = todo.back();
            todo.pop_back();
            // An aggregate's arguments are not inspected at all, so `sum(x)` passes for any x.
            if (isAggregate(e))
                continue;
            // A subexpression equal to a GROUP BY term passes as a whole. GROUP BY a + b allows `a
            // + b` in the select list, but a bare `a` is still checked.
            if (std::any_of(s->groupBy.begin(), s->groupBy.end(), [&](const Expr *g) { return sameExpr(e, g, scope); }))
                continue;
            if (e->kind == Expr::Column) {
                const Resolved r = resolve(e->qual, e->text, scope);
                // Only columns of this SELECT's own FROM entries are rejected. Outer, correlated
                // columns and unresolved names pass.
                const bool own = r.found
                    && std::any_of(scope.sources.begin(), scope.sources.end(),
                                   [&](const Source &src) { return &src == r.source; });
                if (own) {
                    const QString name = unquoted(r.source->quotedKey) + QLatin1Char('.') + r.name;
                    fail(having ? notGroupedHaving(name) : notGrouped(name));
                }
                continue;
            }
            pushParts(e, todo);
        }
    };
    for (const SelectItem &it : s->items) {
        // A star in a grouped query fails unless its expansion is empty or begins with the opaque
        // "*" placeholder. The message joins the first source whose key matches the star's
        // qualifier with the first expanded column.
        if (it.star) {
            std::vector<OutCol> cols;
            expandStar(scope, it.starQual, cols);
            for (const Source &src : scope.sources)
                if (!cols.empty() && cols.front().name != QLatin1String("*")
                    && (it.starQual.isEmpty() || src.key.compare(it.starQual, Qt::CaseInsensitive) == 0))
                    fail(notGrouped(unquoted(src.quotedKey) + QLatin1Char('.') + cols.front().name));
            continue;
        }
        check(it.expr, false);
    }
    if (s->having)
        check(s->having, true);
}

void Emitter::expandStar(const Scope &scope, const QString &qual, std::vector<OutCol> &out) const
{
    const QString q = qual.toLower();
    for (const Source &s : scope.sources) {
        // The qualifier must equal the lowercased key exactly, since both sides are lowercase.
        if (!q.isEmpty() && s.key != q)
            continue;
        if (s.opaque) {
            // An opaque source adds one "*" placeholder of unknown type. Position checks and type
            // merging look for this placeholder to skip themselves.
            out.push_back({QStringLiteral("*"), SqlType(), false});
            continue;
        }
        if (s.table) {
            for (const ColumnInfo &c : s.table->columns)
                out.push_back({c.name, c.type, c.tsqlCollated});
        } else {
            for (const OutCol &c : s.cols)
                out.push_back(c);
        }
    }
}

QString Emitter::selectTerm(const Select *s, const Scope *parent, std::vector<OutCol> *outCols,
                            const std::vector<SqlType> *assignTypes, Scope &scope)
{
    scope.parent = parent;
    // The compared-term flag is taken and cleared at once, so derived tables and subqueries
    // translated below do not inherit it.
    const bool compared = std::exchange(m_comparedTerm, false);
    QString fromSql;
    // FROM is built first so the scope holds every source before pushdown, the grouping check and
    // the select items use it.
    if (!s->from.empty()) {
        FromParts parts;
        fromParts(s->from, scope, parts);
        pushFilters(s, scope, parts);
        fromSql = joinParts(s->from, parts);
    }
    checkGrouping(s, scope);
    QString sql = QStringLiteral("SELECT ");
    if (s->distinct)
        sql += QStringLiteral("DISTINCT ");
    std::vector<OutCol> cols;
    QStringList items;
    // position is the select-list column index into assignTypes; a star advances it by the number
    // of columns it expands to.
    size_t position = 0;
    // One group without GROUP BY: SQLite takes HAVING only in a query it
    // sees aggregating, so the first item is read through an aggregate that
    // leaves its value as it is (and gives the one row of an empty input).
    bool oneGroup = s->having && s->groupBy.empty()
        && std::none_of(s->items.begin(), s->items.end(),
                        [](const SelectItem &it) { return it.expr && hasAggregate(it.expr); });
    for (const SelectItem &it : s->items) {
        if (it.star) {
            if (assignTypes)
                unsupported(QStringLiteral("INSERT ... SELECT *"));
            items << (it.starQual.isEmpty() ? QStringLiteral("*") : quoteName(it.starQual) + QStringLiteral(".*"));
            expandStar(scope, it.starQual, cols);
            position = cols.size();
            continue;
        }
        Em e = expr(it.expr, scope);
        QString name;
        if (it.hasAlias)
            name = it.alias;
        else if (it.expr->kind == Expr::Column)
            name = e.name;
        if (assignTypes && position < assignTypes->size())
            e = assign(e, (*assignTypes)[position]);
        QString item = e.sql;
        // Only the first item is wrapped. count(*) >= 0 always holds, so `SELECT 1 HAVING 1 = 1`
        // still yields 1.
        if (std::exchange(oneGroup, false))
            item = fmt(u"CASE WHEN count(*) >= 0 THEN %1 END", {sv(item)});
        // Under DISTINCT or a row-comparing compound, text not taken from a collated column gets
        // the TSQL collation. Duplicates are then found as T-SQL compares them.
        if ((s->distinct || compared) && e.type.kind == SqlType::Text && !(e.column && e.collated))
            item += QStringLiteral(" COLLATE TSQL");
        item += QStringLiteral(" AS ") + quoteName(name);
        items << item;
        // The collated flag is recorded only for plain column references.
        cols.push_back({name, e.type, e.column && e.collated});
        ++position;
    }
    sql += items.join(QStringLiteral(", "));
    if (!fromSql.isEmpty())
        sql += QStringLiteral(" FROM ") + fromSql;
    if (s->where)
        sql += QStringLiteral(" WHERE ") + expr(s->where, scope).sql;
    if (!s->groupBy.empty()) {
        QStringList g;
        for (const Expr *x : s->groupBy) {
            Em e = expr(x, scope);
            QString gs = e.sql;
            // GROUP BY keys get the same collation rule, so grouping matches T-SQL's comparison of
            // texts.
            if (e.type.kind == SqlType::Text && !(e.column && e.collated))
                gs += QStringLiteral(" COLLATE TSQL");
            g << gs;
        }
        sql += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s->having)
        sql += QStringLiteral(" HAVING ") + expr(s->having, scope).sql;
    *outCols = std::move(cols);
    return sql;
}

QString Emitter::orderBy(const std::vector<OrderItem> &items, Scope &scope, const std::vector<OutCol> &cols)
{
    if (items.empty())
        return QString();
    // The aliases are visible to column() only during this call.
    scope.aliases = &cols;
    QStringList o;
    for (const OrderItem &it : items) {
        QString os;
        // An integer literal is a select-list position. With three output columns, ORDER BY 4 or 0
        // fails. The check is skipped when an opaque star hides the real column count.
        if (it.expr->kind == Expr::IntLit) {
            os = it.expr->text; // position in the select list
            bool known = true;
            for (const OutCol &c : cols)
                known = known && c.name != QLatin1String("*");
            bool number = false;
            const qlonglong at = os.toLongLong(&number);
            if (known && (!number || at < 1 || at > qlonglong(cols.size())))
                fail(orderByPositionOutOfRange(os));
        } else {
            Em e = expr(it.expr, scope, true);
            os = e.sql;
            if (e.type.kind == SqlType::Text && !(e.column && e.collated))
                os += QStringLiteral(" COLLATE TSQL");
            else if (e.type.kind == SqlType::Decimal && (e.exact || e.type.exact))
                os = fmt(u"tsql_dkey(%1)", {sv(os)}); // numbers and exact texts in one order
        }
        if (it.desc)
            os += QStringLiteral(" DESC");
        o << os;
    }
    scope.aliases = nullptr;
    return QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
}

// The ORDER BY of a compound select names its output columns (by their
// names or positions), or a column of the first term as that term writes
// it (`t.name`, taken as its position); any other name is not there.
std::vector<OrderItem> Emitter::compoundOrder(const Select *s, const std::vector<OutCol> &cols)
{
    // Works on a copy. Qualified names are replaced by position literals allocated from m_arena,
    // and unqualified names stay for orderBy to match against the aliases.
    std::vector<OrderItem> out = s->orderBy;
    const bool anyStar =
        std::any_of(cols.begin(), cols.end(), [](const OutCol &c) { return c.name == QLatin1String("*"); });
    for (OrderItem &it : out) {
        const Expr *e = it.expr;
        // When a star is present the output names are not all known, so nothing is checked.
        if (e->kind != Expr::Column || anyStar)
            continue;
        if (e->qual.isEmpty()) {
            if (std::none_of(cols.begin(), cols.end(),
                             [&](const OutCol &c) { return c.name.compare(e->text, Qt::CaseInsensitive) == 0; }))
                fail(orderByNotInSelectList());
            continue;
        }
        size_t at = 0;
        while (at < s->items.size()) {
            const Expr *x = s->items[at].expr;
            // Matches a first-term item with the same column name whose qualifier is absent or
            // equal. In `SELECT t.a FROM t UNION SELECT b FROM u ORDER BY t.a`, t.a becomes
            // position 1.
            if (x && x->kind == Expr::Column && x->text.compare(e->text, Qt::CaseInsensitive) == 0
                && (x->qual.isEmpty() || x->qual.compare(e->qual, Qt::CaseInsensitive) == 0))
                break;
            ++at;
        }
        if (at == s->items.size())
            fail(orderByNotInSelectList());
        Expr *position = m_arena.expr();
        position->kind = Expr::IntLit;
        position->text = QString::number(at + 1);
        it.expr = position;
    }
    return out;
}

QString Emitter::select(const Select *s, const Scope *parent, std::vector<OutCol> *outCols,
                        const std::vector<SqlType> *assignTypes)
{
    std::vector<OutCol> cols;
    Scope scope;
    // UNION, EXCEPT and INTERSECT compare rows (UNION ALL does not)
    const bool compares = std::any_of(s->compound.begin(), s->compound.end(),
                                      [](const auto &c) { return c.first != QLatin1String("UNION ALL"); });
    // Set before each term because selectTerm clears it on entry.
    m_comparedTerm = compares;
    QString sql = selectTerm(s, parent, &cols, assignTypes, scope);
    std::vector<std::vector<OutCol>> termCols;
    QStringList terms;
    for (const auto &[op, term] : s->compound) {
        if (term->top)
            unsupported(fmt(u"TOP inside %1", {sv(op)}));
        Scope other;
        std::vector<OutCol> otherCols;
        m_comparedTerm = compares;
        terms << selectTerm(term, parent, &otherCols, assignTypes, other);
        termCols.push_back(std::move(otherCols));
    }
    // With assignTypes the target types already drive the conversions, so the merge is skipped.
    if (!s->compound.empty() && !assignTypes) {
        // The columns of a compound select take the type of highest
        // precedence among its terms: a text in a number's column converts
        // (and fails as SQL Server fails for 'a' into int).
        std::vector<SqlType> merged;
        for (const OutCol &c : cols)
            merged.push_back(c.type);
        bool comparable = true;
        for (const auto &tc : termCols) {
            // Terms with different column counts turn the re-translation off. A column of unknown
            // type on either side leaves its merged type unknown.
            comparable = comparable && tc.size() == merged.size();
            for (size_t j = 0; comparable && j < tc.size(); ++j)
                merged[j] = merged[j].known() && tc[j].type.known() ? higher(merged[j], tc[j].type) : SqlType();
        }
        // Collects, per column, the merged type a text item must convert to when that type is
        // numeric or date/time. A star column cancels the whole term.
        auto needs = [&](const std::vector<OutCol> &tc, std::vector<SqlType> &conv) {
            bool any = false;
            conv.assign(merged.size(), SqlType());
            for (size_t j = 0; j < tc.size() && j < merged.size(); ++j) {
                if (tc[j].type.kind == SqlType::Text
                    && (merged[j].isNumeric() || merged[j].kind == SqlType::DateTime)) {
                    conv[j] = merged[j];
                    any = true;
                }
                if (tc[j].name == QLatin1String("*"))
                    return false;
            }
            return any;
        };
        std::vector<SqlType> conv;
        // In `SELECT 1 UNION SELECT 'a'`, the second term is translated again with its text column
        // assigned to the merged type. Each re-translation starts from a fresh scope.
        if (comparable && needs(cols, conv)) {
            Scope again;
            m_comparedTerm = compares;
            sql = selectTerm(s, parent, &cols, &conv, again);
        }
        for (size_t k = 0; comparable && k < termCols.size(); ++k) {
            if (needs(termCols[k], conv)) {
                Scope again;
                std::vector<OutCol> otherCols;
                m_comparedTerm = compares;
                terms[qsizetype(k)] = selectTerm(s->compound[k].second, parent, &otherCols, &conv, again);
            }
        }
    }
    // The terms are joined with the operator text as the parser stored it.
    for (size_t k = 0; k < s->compound.size(); ++k)
        sql += QLatin1Char(' ') + s->compound[k].first + QLatin1Char(' ') + terms[qsizetype(k)];
    if (!s->compound.empty() && s->top)
        unsupported(fmt(u"TOP with %1", {sv(s->compound.front().first)}));
    // A compound ORDER BY resolves against one synthetic derived source holding the first term's
    // output columns. Outer scopes stay reachable through parent.
    if (!s->compound.empty()) {
        // ORDER BY of a compound select names its output columns
        Scope names;
        names.parent = parent;
        Source src;
        src.derived = true;
        src.cols = cols;
        names.sources.push_back(src);
        sql += orderBy(compoundOrder(s, cols), names, cols);
    } else {
        sql += orderBy(s->orderBy, scope, cols);
    }
    if (s->top) {
        Scope empty;
        // TOP is converted to bigint. A NULL literal or a negative integer literal fails. Any
        // other expression passes through tsql_top.
        Em t = toNumber(expr(s->top, empty), SqlType::of(SqlType::BigInt));
        if (isNullLit(t) || (isLiteral(t, Expr::IntLit) && t.lit->text.startsWith(QLatin1Char('-'))))
            fail(invalidTop());
        // SQLite takes a negative LIMIT for no limit at all
        sql += QStringLiteral(" LIMIT ") + (isLiteral(t, Expr::IntLit) ? t.sql : fmt(u"tsql_top(%1)", {sv(t.sql)}));
    }
    // Unlike selectTerm, outCols is optional here.
    if (outCols)
        *outCols = std::move(cols);
    return sql;
}

} // namespace vel::tsql
