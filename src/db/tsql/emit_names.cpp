// Tables and column names: FROM lists, the columns they offer, and constant
// filters carried into grouped derived tables.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include "errors.h"

namespace vel::tsql {

// Resolves a plain table reference to its column information. Any name starting with sqlite_ (in
// any case) is refused as an invalid object name. So is a database qualifier that differs from
// currentDatabase, ignoring case. The error reports the name as written when the parser kept that
// form. A table recorded in m_created under createdKey(t) wins over the catalog.
const TableInfo &Emitter::tableInfo(const TableRef &t)
{
    // Another database's tables, and SQLite's own, are not there for T-SQL.
    if ((!t.database.isEmpty() && t.database.compare(currentDatabase, Qt::CaseInsensitive) != 0)
        || t.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        fail(invalidObjectName(t.written.isEmpty() ? t.name : t.written));
    // The empty() test skips building the created-table key when nothing has been recorded.
    if (!m_created.empty()) {
        const auto made = m_created.find(createdKey(t));
        if (made != m_created.end())
            return *made->second;
    }
    const TableInfo &info = m_cat.table(t.name, t.temp);
    // A missing table still gives a TableInfo. sourceFor marks its Source opaque, so column
    // lookups against it are not reported as errors.
    if (!info.exists)
        sawMissingTable = true;
    return info;
}

// Builds the scope entry for one FROM item and writes its SQL into sql. key is the lowercased
// alias, or else the table name, and qualifiers are matched against it. quotedKey is the qualifier
// printed before column references. A derived table is translated recursively with outer as its
// parent scope, so it cannot see its sibling FROM entries.
Source Emitter::sourceFor(const TableRef &t, const Scope *outer, QString &sql)
{
    Source src;
    if (t.derived) {
        src.derived = true;
        std::vector<OutCol> cols;
        sql = QLatin1Char('(') + select(t.derived, outer, &cols, nullptr) + QLatin1Char(')');
        src.cols = std::move(cols);
        // A "*" output column is the placeholder for an opaque star, so the derived table's real
        // column list is not known.
        for (const OutCol &c : src.cols)
            if (c.name == QLatin1String("*"))
                src.opaque = true;
        src.key = t.alias.toLower();
        src.quotedKey = quoteName(t.alias);
        sql += QStringLiteral(" AS ") + quoteName(t.alias);
        return src;
    }
    const TableInfo &info = tableInfo(t);
    src.table = &info;
    // An unknown table makes the source opaque. checkUnknownColumn then stays silent, and
    // fromColumn gives up on any name that could belong to it.
    src.opaque = !info.exists;
    src.key = (t.alias.isEmpty() ? t.name : t.alias).toLower();
    src.quotedKey = quoteName(t.alias.isEmpty() ? t.name : t.alias);
    sql = tableSql(t);
    if (!t.alias.isEmpty())
        sql += QStringLiteral(" AS ") + quoteName(t.alias);
    return src;
}

void Emitter::fromParts(const std::vector<Join> &joins, Scope &scope, FromParts &parts)
{
    for (const Join &j : joins) {
        QString src;
        Source s = sourceFor(j.source, scope.parent, src);
        scope.sources.push_back(std::move(s));
        parts.sources.push_back(src);
        parts.ons.push_back(j.on ? expr(j.on, scope).sql : QString());
    }
}

// Expects parts to hold one entry per join at the same index. The First entry gets no separator
// before it.
QString Emitter::joinParts(const std::vector<Join> &joins, const FromParts &parts)
{
    QString sql;
    for (size_t i = 0; i < joins.size(); ++i) {
        switch (joins[i].type) {
        case Join::First: break;
        case Join::Comma: sql += QStringLiteral(", "); break;
        case Join::Inner: sql += QStringLiteral(" JOIN "); break;
        case Join::Left: sql += QStringLiteral(" LEFT JOIN "); break;
        case Join::Right: sql += QStringLiteral(" RIGHT JOIN "); break;
        case Join::Full: sql += QStringLiteral(" FULL JOIN "); break;
        case Join::Cross: sql += QStringLiteral(" CROSS JOIN "); break;
        }
        sql += parts.sources[i];
        if (joins[i].on)
            sql += QStringLiteral(" ON ") + parts.ons[i];
    }
    return sql;
}

// Builds FROM without the filter pushdown that selectTerm applies between these two steps.
QString Emitter::from(const std::vector<Join> &joins, Scope &scope)
{
    FromParts parts;
    fromParts(joins, scope, parts);
    return joinParts(joins, parts);
}

// A column of the WHERE or an ON condition as one of this SELECT's own
// FROM entries gives it; unusable when it is not found there, when the
// name could belong to more than one entry or to one whose columns are
// not known, and when its type is neither text nor a whole number.
pushdown::ColumnRef Emitter::fromColumn(const Expr *e, const Scope &scope)
{
    pushdown::ColumnRef out;
    Resolved r;
    // at is the index of the single FROM entry found holding the column; -1 means none so far.
    int at = -1;
    for (size_t i = 0; i < scope.sources.size(); ++i) {
        const Source &s = scope.sources[i];
        if (!e->qual.isEmpty() && s.key.compare(e->qual, Qt::CaseInsensitive) != 0)
            continue;
        // An opaque source might also hold the name, so the reference cannot be pinned to one
        // entry.
        if (s.opaque)
            return out;
        Resolved here;
        if (lookIn(s, e->text, here)) {
            // A second match is ambiguous, for example an unqualified id present in both a and b.
            if (at >= 0)
                return out;
            at = int(i);
            r = here;
        }
    }
    if (at < 0)
        return out;
    if (r.type.kind == SqlType::Text)
        out.kind = pushdown::Kind::Text;
    else if (r.type.kind == SqlType::Int || r.type.kind == SqlType::BigInt)
        out.kind = pushdown::Kind::Integer;
    else
        return out;
    // source is the FROM index that pushFilters compares with each Filter's source.
    out.source = at;
    out.column = r.name.toLower();
    return out;
}

// Derived tables that the WHERE and the joins pin to a constant on one of
// their grouped columns are translated again with that filter inside
// (see pushdown.h). A budget keeps deeply nested statements linear.
void Emitter::pushFilters(const Select *s, const Scope &scope, FromParts &parts)
{
    if (!m_pushdown || m_pushBudget <= 0)
        return;
    bool anyDerived = false;
    for (const Join &j : s->from)
        anyDerived = anyDerived || j.source.derived;
    if (!anyDerived)
        return;
    // The callback ties each column lookup to this SELECT's own scope.
    const std::vector<pushdown::Filter> filters =
        pushdown::constantFilters(s->from, s->where, [&scope](const Expr *e) { return fromColumn(e, scope); });
    for (size_t i = 0; i < s->from.size() && m_pushBudget > 0; ++i) {
        const TableRef &ref = s->from[i].source;
        if (!ref.derived)
            continue;
        std::vector<pushdown::Filter> mine;
        for (const pushdown::Filter &f : filters)
            if (f.source == int(i))
                mine.push_back(f);
        if (mine.empty())
            continue;
        // A null result leaves that derived table's original SQL in place.
        const Select *narrowed = pushdown::withFilters(ref.derived, mine, m_arena);
        if (!narrowed)
            continue;
        --m_pushBudget;
        TableRef copy = ref;
        copy.derived = const_cast<Select *>(narrowed);
        QString sql;
        // The returned Source is dropped. scope.sources keeps the names and types from the
        // unfiltered translation, and only the SQL text in parts changes.
        sourceFor(copy, scope.parent, sql);
        parts.sources[i] = sql;
    }
}

// A table source asks TableInfo::column and carries the catalog's quoted spelling. A derived
// source scans its output columns ignoring case, and the first match wins. For derived columns
// r.quoted is left untouched.
bool Emitter::lookIn(const Source &s, const QString &name, Resolved &r)
{
    if (s.table) {
        if (const ColumnInfo *c = s.table->column(name)) {
            r.found = true;
            r.type = c->type;
            r.collated = c->tsqlCollated;
            r.name = c->name;
            r.quoted = c->quoted;
            r.source = &s;
            return true;
        }
        return false;
    }
    for (const OutCol &c : s.cols) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            r.found = true;
            r.type = c.type;
            r.collated = c.collated;
            r.name = c.name;
            r.source = &s;
            return true;
        }
    }
    return false;
}

Emitter::Resolved Emitter::resolve(const QString &qual, const QString &name, const Scope &scope) const
{
    Resolved r;
    // The search runs from the innermost scope outward, with sources in FROM order. An outer
    // column is reached only when no inner source has the name.
    for (const Scope *sc = &scope; sc; sc = sc->parent) {
        for (const Source &s : sc->sources) {
            if (!qual.isEmpty() && s.key.compare(qual, Qt::CaseInsensitive) != 0)
                continue;
            if (lookIn(s, name, r))
                return r;
            // With a qualifier, the first source whose key matches ends the search even without
            // the column. found stays false, but source lets column() print its quotedKey and lets
            // checkUnknownColumn tell a bound qualifier from an unbound one.
            if (!qual.isEmpty()) {
                r.source = &s;
                return r; // the qualifier names this source; the column is unknown to us
            }
        }
    }
    return r;
}

// A name that no table of the statement has is SQL Server's error, not a
// guess: unless some table's columns are not known here.
void Emitter::checkUnknownColumn(const Expr *e, const Resolved &r, const Scope &scope)
{
    bool anySource = false;
    for (const Scope *sc = &scope; sc; sc = sc->parent) {
        for (const Source &s : sc->sources) {
            // One opaque source anywhere in the scope chain might hold the name, so no error is
            // raised.
            if (s.opaque)
                return;
            anySource = true;
        }
    }
    // A statement without any FROM source, in any enclosing scope, also raises nothing here.
    if (!anySource)
        return;
    if (!e->qual.isEmpty() && !r.source)
        fail(fmt(u"The multi-part identifier \"%1.%2\" could not be bound.", {sv(e->qual), sv(e->text)}));
    fail(fmt(u"Invalid column name '%1'.", {sv(e->text)}));
}

Em Emitter::column(const Expr *e, const Scope &scope, bool orderBy)
{
    Em out;
    out.column = true;
    // In ORDER BY, unqualified names match select-list aliases first. scope.aliases is set only
    // while orderBy runs. The alias is printed without a qualifier.
    if (orderBy && e->qual.isEmpty() && scope.aliases) {
        for (const OutCol &c : *scope.aliases) {
            if (c.name.compare(e->text, Qt::CaseInsensitive) == 0) {
                out.sql = quoteName(c.name);
                out.type = c.type;
                out.exact = c.type.exact;
                out.collated = c.collated;
                out.name = c.name;
                return out;
            }
        }
    }
    const Resolved r = resolve(e->qual, e->text, scope);
    if (!r.found)
        checkUnknownColumn(e, r, scope);
    out.type = r.type;
    out.exact = r.type.exact;
    out.collated = r.collated;
    // An unresolved name is kept as written and then quoted.
    out.name = r.found ? r.name : QString(e->text.constData(), e->text.size());
    // The catalog's quoted spelling is preferred over re-quoting the resolved name.
    const QString col = !r.quoted.isEmpty() ? r.quoted : quoteName(out.name);
    if (e->qual.isEmpty())
        out.sql = col;
    else
        out.sql = (r.source ? r.source->quotedKey : quoteName(e->qual)) + QLatin1Char('.') + col;
    return out;
}

} // namespace vel::tsql
