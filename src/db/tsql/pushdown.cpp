/*
 * Works out which column = literal filters each FROM entry of a SELECT may carry, and copies a
 * grouped derived table's SELECT with such filters added to its WHERE. equalities() gathers the
 * plain equalities of a condition's AND chain, with columns placed by the caller's Resolver.
 * restrictTo() joins them into classes of equal terms with a union-find and keeps what those
 * classes say about a range of FROM entries. constantFilters() runs that over the joins from the
 * last entry to the first and reads the column = literal facts left for each entry. withFilters()
 * builds its new nodes in the caller's Arena.
 */
#include "pushdown.h"

#include <QHash>

namespace vel::tsql::pushdown {
namespace {

// One side of an equality: a column of a FROM entry or a literal.
struct Term {
    const Expr *value = nullptr; // the literal; null for a column
    int source = -1;
    QString column;
    Kind kind = Kind::None;

    // Identifies the node in restrictTo(). A column is keyed by entry index and name, e.g.
    // "2.product_code". A literal is keyed by the address of its expression, so two literals are
    // never one node even when their text matches, and a class holding both counts as having two
    // literals.
    QString key() const
    {
        return value ? QStringLiteral("#") + QString::number(quintptr(value))
                     : QString::number(source) + QLatin1Char('.') + column;
    }
};

struct Equality {
    Term a, b;
};
using Facts = std::vector<Equality>;

// Fills `t` from a string or integer literal, or from a column the resolver places in a FROM entry
// with a usable kind; false for anything else, which drops the whole equality.
bool term(const Expr *e, const Resolver &resolve, Term &t)
{
    switch (e->kind) {
    case Expr::StrLit:
        t.value = e;
        t.kind = Kind::Text;
        return true;
    case Expr::IntLit:
        t.value = e;
        t.kind = Kind::Integer;
        return true;
    case Expr::Column: {
        const ColumnRef r = resolve(e);
        if (r.source < 0 || r.kind == Kind::None)
            return false;
        t.source = r.source;
        t.column = r.column;
        t.kind = r.kind;
        return true;
    }
    default: return false;
    }
}

// The equalities among the AND-ed terms of a condition; anything else
// (OR, NOT, <, functions...) says nothing.
void equalities(const Expr *root, const Resolver &resolve, Facts &out)
{
    // An explicit stack: a WHERE of thousands of AND-ed terms is one long chain.
    std::vector<const Expr *> todo{root};
    while (!todo.empty()) {
        const Expr *e = todo.back();
        todo.pop_back();
        if (!e || e->kind != Expr::Binary)
            continue;
        if (e->text == QLatin1String("AND")) {
            todo.push_back(e->args[1]);
            todo.push_back(e->args[0]);
            continue;
        }
        if (e->text != QLatin1String("="))
            continue;
        Equality eq;
        if (!term(e->args[0], resolve, eq.a) || !term(e->args[1], resolve, eq.b))
            continue;
        // Text may only equal text and a whole number a whole number; an equality between two
        // literals relates no column.
        if (eq.a.kind != eq.b.kind || (eq.a.value && eq.b.value))
            continue;
        out.push_back(eq);
    }
}

// What `facts` imply about the FROM entries lo..hi-1 alone: for each class of
// equal terms, its columns there equal to each other and to the class's
// literal. A class with two literals is left out (they may differ).
Facts restrictTo(const Facts &facts, int lo, int hi)
{
    // Union-find over the distinct terms: `index` maps a key to its node, `parent` links each node
    // towards its class root.
    QHash<QString, int> index;
    std::vector<Term> terms;
    std::vector<int> parent;
    auto node = [&](const Term &t) {
        const QString k = t.key();
        auto it = index.constFind(k);
        if (it != index.constEnd())
            return it.value();
        const int n = int(terms.size());
        index.insert(k, n);
        terms.push_back(t);
        parent.push_back(n);
        return n;
    };
    auto find = [&](int n) {
        while (parent[size_t(n)] != n)
            n = parent[size_t(n)] = parent[size_t(parent[size_t(n)])];
        return n;
    };
    for (const Equality &eq : facts) {
        const int a = find(node(eq.a));
        const int b = find(node(eq.b));
        if (a != b)
            parent[size_t(a)] = b;
    }
    // per class: its literal (-2 when it has two) and its first column in range
    QHash<int, int> literal, first;
    for (int n = 0; n < int(terms.size()); ++n) {
        if (!terms[size_t(n)].value)
            continue;
        const int root = find(n);
        // The first literal of a class is recorded by its node; a second one marks the class with
        // -2.
        literal.insert(root, literal.contains(root) ? -2 : n);
    }
    Facts out;
    for (int n = 0; n < int(terms.size()); ++n) {
        const Term &t = terms[size_t(n)];
        if (t.value || t.source < lo || t.source >= hi)
            continue;
        const int root = find(n);
        const int lit = literal.value(root, -1);
        // A class meeting two literals gives nothing, not even its column-to-column equalities.
        if (lit == -2)
            continue;
        // Example: a.x = b.y and b.y = 'P-001' form one class; restricted to b's entry they give
        // b.y = 'P-001', restricted to a's they give a.x = 'P-001'.
        if (lit >= 0)
            out.push_back({t, terms[size_t(lit)]});
        // Each later in-range column of the class is tied to the first one, so equalities between
        // columns inside the range survive.
        auto f = first.constFind(root);
        if (f == first.constEnd())
            first.insert(root, n);
        else
            out.push_back({terms[size_t(f.value())], t});
    }
    return out;
}

Facts joined(Facts a, const Facts &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool sameColumn(const Expr *a, const Expr *b)
{
    return a->kind == Expr::Column && b->kind == Expr::Column && a->qual.compare(b->qual, Qt::CaseInsensitive) == 0
        && a->text.compare(b->text, Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<Filter> constantFilters(const std::vector<Join> &from, const Expr *where, const Resolver &resolve)
{
    const int n = int(from.size());
    std::vector<Facts> perSource(static_cast<size_t>(n));
    // what holds for every row of the entries 0..i that the result uses
    Facts above;
    equalities(where, resolve, above);
    // Entry i is treated as joined to the result of entries 0..i-1; after each step `above` keeps
    // only what holds for 0..i-1 and perSource[i] what holds for entry i alone.
    for (int i = n - 1; i >= 1; --i) {
        const Join &j = from[size_t(i)];
        Facts on;
        equalities(j.on, resolve, on);
        switch (j.type) {
        case Join::First:
        case Join::Inner:
        case Join::Cross:
        case Join::Comma: {
            const Facts all = joined(above, on);
            perSource[size_t(i)] = restrictTo(all, i, i + 1);
            above = restrictTo(all, 0, i);
            break;
        }
        case Join::Left:
            // The WHERE's facts about the right entry are dropped first; the left side's facts,
            // with ON, decide what the right entry needs.
            above = restrictTo(above, 0, i);
            perSource[size_t(i)] = restrictTo(joined(on, above), i, i + 1);
            break;
        case Join::Right:
            perSource[size_t(i)] = restrictTo(above, i, i + 1);
            above = restrictTo(joined(on, perSource[size_t(i)]), 0, i);
            break;
        // After a FULL join nothing is known about the earlier entries either, so none of them
        // gets filters from above.
        case Join::Full: above.clear(); break;
        }
    }
    if (n > 0)
        perSource[0] = restrictTo(above, 0, 1);

    std::vector<Filter> out;
    for (int i = 0; i < n; ++i) {
        for (const Equality &eq : perSource[size_t(i)]) {
            const Term &col = eq.a.value ? eq.b : eq.a;
            const Term &lit = eq.a.value ? eq.a : eq.b;
            if (!lit.value || col.value)
                continue;
            // One filter per entry and column; the first literal found is kept.
            bool seen = false;
            for (const Filter &f : out)
                seen = seen || (f.source == i && f.column == col.column);
            if (!seen)
                out.push_back({i, col.column, lit.value});
        }
    }
    return out;
}

const Select *withFilters(const Select *derived, const std::vector<Filter> &filters, Arena &arena)
{
    if (!derived || derived->top || !derived->compound.empty() || derived->groupBy.empty())
        return nullptr;
    for (const SelectItem &it : derived->items)
        if (it.star)
            return nullptr;
    Expr *where = derived->where;
    bool added = false;
    for (const Filter &f : filters) {
        // the select-list entry that gives the column its name: exactly one
        const SelectItem *item = nullptr;
        int named = 0;
        for (const SelectItem &it : derived->items) {
            // A column is named by its alias, or by its own name when it is a plain column without
            // one; names compare case-blind with the filter's lower-case column.
            const QString name = it.hasAlias ? it.alias : it.expr->kind == Expr::Column ? it.expr->text : QString();
            if (name.compare(f.column, Qt::CaseInsensitive) == 0) {
                item = &it;
                ++named;
            }
        }
        if (named != 1 || item->expr->kind != Expr::Column)
            continue;
        bool grouped = false;
        // The item must appear in GROUP BY with the same qualifier and name; a filter on a grouped
        // column keeps or removes whole groups, so the aggregates of the kept groups do not
        // change.
        for (const Expr *g : derived->groupBy)
            grouped = grouped || sameColumn(g, item->expr);
        if (!grouped)
            continue;
        Expr *eq = arena.expr();
        eq->kind = Expr::Binary;
        eq->text = QStringLiteral("=");
        eq->pos = item->expr->pos;
        eq->args = {item->expr, const_cast<Expr *>(f.value)};
        if (where) {
            Expr *both = arena.expr();
            both->kind = Expr::Binary;
            both->text = QStringLiteral("AND");
            both->pos = where->pos;
            both->args = {where, eq};
            where = both;
        } else {
            where = eq;
        }
        added = true;
    }
    if (!added)
        return nullptr;
    // The derived SELECT itself is left untouched: the arena copy differs only in its WHERE and
    // shares every other node.
    Select *copy = arena.select();
    *copy = *derived;
    copy->where = where;
    return copy;
}

} // namespace vel::tsql::pushdown
