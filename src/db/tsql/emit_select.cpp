// SELECT: select lists, FROM, WHERE, GROUP BY, HAVING, ORDER BY, TOP and the
// compound forms (UNION, EXCEPT, INTERSECT).

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

namespace vel::tsql {

void Emitter::expandStar(const Scope &scope, const QString &qual, std::vector<OutCol> &out)
{
    const QString q = qual.toLower();
    for (const Source &s : scope.sources) {
        if (!q.isEmpty() && s.key != q)
            continue;
        if (s.opaque) {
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

QString Emitter::selectTerm(const Select *s, const Scope *parent, std::vector<OutCol> *outCols, const std::vector<SqlType> *assignTypes,
                            Scope &scope)
{
    scope.parent = parent;
    QString fromSql;
    if (!s->from.empty()) {
        FromParts parts;
        fromParts(s->from, scope, parts);
        pushFilters(s, scope, parts);
        fromSql = joinParts(s->from, parts);
    }
    QString sql = QStringLiteral("SELECT ");
    if (s->distinct)
        sql += QStringLiteral("DISTINCT ");
    std::vector<OutCol> cols;
    QStringList items;
    size_t position = 0;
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
        if (s->distinct && e.type.kind == SqlType::Text && !(e.column && e.collated))
            item += QStringLiteral(" COLLATE TSQL");
        item += QStringLiteral(" AS ") + quoteName(name);
        items << item;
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
    scope.aliases = &cols;
    QStringList o;
    for (const OrderItem &it : items) {
        QString os;
        if (it.expr->kind == Expr::IntLit) {
            os = it.expr->text;   // position in the select list
        } else {
            Em e = expr(it.expr, scope, true);
            os = e.sql;
            if (e.type.kind == SqlType::Text && !(e.column && e.collated))
                os += QStringLiteral(" COLLATE TSQL");
        }
        if (it.desc)
            os += QStringLiteral(" DESC");
        o << os;
    }
    scope.aliases = nullptr;
    return QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
}

QString Emitter::select(const Select *s, const Scope *parent, std::vector<OutCol> *outCols, const std::vector<SqlType> *assignTypes)
{
    std::vector<OutCol> cols;
    Scope scope;
    QString sql = selectTerm(s, parent, &cols, assignTypes, scope);
    for (const auto &[op, term] : s->compound) {
        if (term->top)
            unsupported(fmt(u"TOP inside %1", {sv(op)}));
        Scope other;
        std::vector<OutCol> otherCols;
        sql += QLatin1Char(' ') + op + QLatin1Char(' ') + selectTerm(term, parent, &otherCols, assignTypes, other);
    }
    if (!s->compound.empty() && s->top)
        unsupported(fmt(u"TOP with %1", {sv(s->compound.front().first)}));
    if (!s->compound.empty()) {
        // ORDER BY of a compound select names its output columns
        Scope names;
        names.parent = parent;
        Source src;
        src.derived = true;
        src.cols = cols;
        names.sources.push_back(src);
        sql += orderBy(s->orderBy, names, cols);
    } else {
        sql += orderBy(s->orderBy, scope, cols);
    }
    if (s->top) {
        Scope empty;
        Em t = toNumber(expr(s->top, empty), SqlType::of(SqlType::BigInt));
        sql += QStringLiteral(" LIMIT ") + t.sql;
    }
    if (outCols)
        *outCols = std::move(cols);
    return sql;
}

} // namespace vel::tsql
