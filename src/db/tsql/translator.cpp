#define QT_USE_QSTRINGBUILDER
#include "translator.h"

#include "lexer.h"
#include "parser.h"
#include "pushdown.h"
#include "textfmt.h"
#include "values.h"

#include <sqlite3.h>

#include <algorithm>

namespace vel::tsql {
namespace {

struct TranslateError {
    QString message;
};

[[noreturn]] void unsupported(const QString &what)
{
    throw TranslateError{fmt(u"Unsupported T-SQL: %1", {sv(what)})};
}
[[noreturn]] void fail(const QString &message) { throw TranslateError{message}; }

QString quoteName(const QString &n)
{
    QString q;
    q.reserve(n.size() + 2);
    q += QLatin1Char('"');
    if (n.contains(QLatin1Char('"')))
        q += QString(n).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        q += n;
    q += QLatin1Char('"');
    return q;
}

QString quoteString(const QString &s)
{
    QString q;
    q.reserve(s.size() + 2);
    q += QLatin1Char('\'');
    if (s.contains(QLatin1Char('\'')))
        q += QString(s).replace(QLatin1Char('\''), QLatin1String("''"));
    else
        q += s;
    q += QLatin1Char('\'');
    return q;
}

// Where the n-th string of the text goes in a translation that does not
// depend on its value: U+E000, n, U+E001 (private-use characters).
QString placeholder(int ordinal)
{
    return QChar(0xE000) + QString::number(ordinal) + QChar(0xE001);
}

// The largest character there is: an upper bound for every text that starts
// with a given prefix.
const QString &maxChar()
{
    static const QString s = QString::fromUcs4(U"\U0010FFFF", 1);
    return s;
}

struct OutCol {
    QString name;
    SqlType type;
    bool collated = false;
};

struct Source {
    QString key;                      // qualifier that names it (alias or table name), lower case
    QString quotedKey;                // the same, quoted for SQL text
    const TableInfo *table = nullptr; // base table
    std::vector<OutCol> cols;         // derived table
    bool derived = false;
    bool opaque = false;              // columns not known (missing table, or derived with *)
};

struct Scope {
    const Scope *parent = nullptr;
    std::vector<Source> sources;
    const std::vector<OutCol> *aliases = nullptr;   // select-list names (ORDER BY)
};

// An emitted expression: its SQLite text, its T-SQL type, and what the
// conversions around it need to know.
struct Em {
    QString sql;
    SqlType type;
    const Expr *lit = nullptr;   // a literal (for folding conversions at translation time)
    bool column = false;         // a plain column reference
    bool collated = false;       // ... declared COLLATE TSQL
    QString name;                // ... its declared name
};

bool isLiteral(const Em &e, Expr::Kind k) { return e.lit && e.lit->kind == k; }
bool isNullLit(const Em &e) { return isLiteral(e, Expr::NullLit); }
bool isNumberLit(const Em &e)
{
    return e.lit && (e.lit->kind == Expr::IntLit || e.lit->kind == Expr::DecLit || e.lit->kind == Expr::FloatLit);
}

SqlType literalType(const Expr *e)
{
    switch (e->kind) {
    case Expr::NullLit: return SqlType::of(SqlType::Null);
    case Expr::IntLit: {
        bool ok = false;
        const qlonglong v = e->text.toLongLong(&ok);
        if (ok && v >= -2147483648LL && v <= 2147483647LL)
            return SqlType::of(SqlType::Int);
        if (ok)
            return SqlType::of(SqlType::BigInt);
        return SqlType::decimal(38, 0);
    }
    case Expr::DecLit: {
        QString digits = e->text;
        digits.remove(QLatin1Char('-'));
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        const int scale = dot < 0 ? 0 : int(digits.size() - dot - 1);
        int prec = int(digits.size()) - (dot < 0 ? 0 : 1);
        if (prec < scale)
            prec = scale;
        if (prec < 1)
            prec = 1;
        return SqlType::decimal(prec, scale);
    }
    case Expr::FloatLit: return SqlType::of(SqlType::Float);
    case Expr::StrLit: return SqlType::text();   // its length is not part of the text's shape
    default: return SqlType();
    }
}

SqlType higher(const SqlType &a, const SqlType &b) { return a.kind >= b.kind ? a : b; }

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

class Emitter {
public:
    Emitter(Catalog &catalog, bool pushdown) : m_cat(catalog), m_pushdown(pushdown) {}

    bool sawMissingTable = false;
    // Strings of the text whose value the translation depends on (it folded
    // or inspected them); the others are placeholders in the output.
    std::vector<int> dependsOn;

    void statement(const Stmt *s, Script &out)
    {
        switch (s->kind) {
        case Stmt::SelectStmt: {
            std::vector<OutCol> cols;
            Step st;
            st.sql = select(s->select, nullptr, &cols, nullptr);
            for (const OutCol &c : cols)
                st.columnTypes.append(c.type.metaType());
            out.steps.append(st);
            break;
        }
        case Stmt::Insert: out.steps.append(sqlStep(insert(s))); break;
        case Stmt::Update: out.steps.append(sqlStep(update(s))); break;
        case Stmt::Delete: out.steps.append(sqlStep(remove(s))); break;
        case Stmt::Block:
            for (const Stmt *b : s->body)
                statement(b, out);
            break;
        case Stmt::If: {
            Scope empty;
            Step test;
            test.kind = Step::JumpIfFalse;
            test.sql = fmt(u"SELECT CASE WHEN %1 THEN 1 ELSE 0 END", {sv(expr(s->cond, empty).sql)});
            const qsizetype testIndex = out.steps.size();
            out.steps.append(test);
            for (const Stmt *b : s->body)
                statement(b, out);
            if (s->hasElse) {
                Step jump;
                jump.kind = Step::Jump;
                const qsizetype jumpIndex = out.steps.size();
                out.steps.append(jump);
                out.steps[testIndex].target = int(out.steps.size());
                for (const Stmt *b : s->elseBody)
                    statement(b, out);
                out.steps[jumpIndex].target = int(out.steps.size());
            } else {
                out.steps[testIndex].target = int(out.steps.size());
            }
            break;
        }
        case Stmt::CreateTable:
            out.steps.append(sqlStep(createTable(s)));
            out.changesSchema = true;
            break;
        case Stmt::CreateIndex: {
            QStringList cols;
            for (const QString &c : s->columns) {
                const bool desc = c.endsWith(QLatin1String(" DESC"));
                cols << quoteName(desc ? c.chopped(5) : c) + (desc ? QStringLiteral(" DESC") : QString());
            }
            QString name = quoteName(s->indexName);
            if (s->table.temp)
                name.prepend(QStringLiteral("temp."));
            out.steps.append(sqlStep(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                         .arg(s->unique ? QStringLiteral("UNIQUE ") : QString(), name, quoteName(s->table.name),
                                              cols.join(QStringLiteral(", ")))));
            out.changesSchema = true;
            break;
        }
        case Stmt::DropTable:
            out.steps.append(sqlStep(QStringLiteral("DROP TABLE %1%2")
                                         .arg(s->ifExists ? QStringLiteral("IF EXISTS ") : QString(), tableSql(s->table))));
            out.changesSchema = true;
            break;
        case Stmt::Truncate:
            out.steps.append(sqlStep(fmt(u"DELETE FROM %1", {sv(tableSql(s->table))})));
            break;
        }
    }

private:
    Catalog &m_cat;
    Arena m_arena;   // literals made while folding conversions; filters carried into derived tables
    bool m_pushdown = true;
    int m_pushBudget = 64;   // derived tables translated again with filters, per statement text

    // The value of a string literal: the translation now depends on it.
    const QString &litText(const Expr *e)
    {
        if (e->kind == Expr::StrLit && e->ordinal >= 0
            && std::find(dependsOn.begin(), dependsOn.end(), e->ordinal) == dependsOn.end())
            dependsOn.push_back(e->ordinal);
        return e->text;
    }

    static Step sqlStep(const QString &sql)
    {
        Step s;
        s.sql = sql;
        return s;
    }

    // ---- names and tables -------------------------------------------------

    static QString tableSql(const TableRef &t)
    {
        return t.temp ? QStringLiteral("temp.") + quoteName(t.name) : quoteName(t.name);
    }

    const TableInfo &tableInfo(const TableRef &t)
    {
        const TableInfo &info = m_cat.table(t.name, t.temp);
        if (!info.exists)
            sawMissingTable = true;
        return info;
    }

    Source sourceFor(const TableRef &t, const Scope *outer, QString &sql)
    {
        Source src;
        if (t.derived) {
            src.derived = true;
            std::vector<OutCol> cols;
            sql = QLatin1Char('(') + select(t.derived, outer, &cols, nullptr) + QLatin1Char(')');
            src.cols = std::move(cols);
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
        src.opaque = !info.exists;
        src.key = (t.alias.isEmpty() ? t.name : t.alias).toLower();
        src.quotedKey = quoteName(t.alias.isEmpty() ? t.name : t.alias);
        sql = tableSql(t);
        if (!t.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(t.alias);
        return src;
    }

    // The translated FROM entries and their ON conditions, apart, so that a
    // derived table can be translated again with filters added.
    struct FromParts {
        std::vector<QString> sources;
        std::vector<QString> ons;
    };

    void fromParts(const std::vector<Join> &joins, Scope &scope, FromParts &parts)
    {
        for (const Join &j : joins) {
            QString src;
            Source s = sourceFor(j.source, scope.parent, src);
            scope.sources.push_back(std::move(s));
            parts.sources.push_back(src);
            parts.ons.push_back(j.on ? expr(j.on, scope).sql : QString());
        }
    }

    static QString joinParts(const std::vector<Join> &joins, const FromParts &parts)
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

    QString from(const std::vector<Join> &joins, Scope &scope)
    {
        FromParts parts;
        fromParts(joins, scope, parts);
        return joinParts(joins, parts);
    }

    // A column of the WHERE or an ON condition as one of this SELECT's own
    // FROM entries gives it; unusable when it is not found there, when the
    // name could belong to more than one entry or to one whose columns are
    // not known, and when its type is neither text nor a whole number.
    static pushdown::ColumnRef fromColumn(const Expr *e, const Scope &scope)
    {
        pushdown::ColumnRef out;
        Resolved r;
        int at = -1;
        for (size_t i = 0; i < scope.sources.size(); ++i) {
            const Source &s = scope.sources[i];
            if (!e->qual.isEmpty() && s.key.compare(e->qual, Qt::CaseInsensitive) != 0)
                continue;
            if (s.opaque)
                return out;
            Resolved here;
            if (lookIn(s, e->text, here)) {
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
        out.source = at;
        out.column = r.name.toLower();
        return out;
    }

    // Derived tables that the WHERE and the joins pin to a constant on one of
    // their grouped columns are translated again with that filter inside
    // (see pushdown.h). A budget keeps deeply nested statements linear.
    void pushFilters(const Select *s, const Scope &scope, FromParts &parts)
    {
        if (!m_pushdown || m_pushBudget <= 0)
            return;
        bool anyDerived = false;
        for (const Join &j : s->from)
            anyDerived = anyDerived || j.source.derived;
        if (!anyDerived)
            return;
        const std::vector<pushdown::Filter> filters = pushdown::constantFilters(
            s->from, s->where, [&scope](const Expr *e) { return fromColumn(e, scope); });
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
            const Select *narrowed = pushdown::withFilters(ref.derived, mine, m_arena);
            if (!narrowed)
                continue;
            --m_pushBudget;
            TableRef copy = ref;
            copy.derived = const_cast<Select *>(narrowed);
            QString sql;
            sourceFor(copy, scope.parent, sql);
            parts.sources[i] = sql;
        }
    }

    struct Resolved {
        bool found = false;
        SqlType type;
        bool collated = false;
        QString name;
        QString quoted;                 // the column's name, quoted
        const Source *source = nullptr; // where it was found (or the source the qualifier names)
    };

    static bool lookIn(const Source &s, const QString &name, Resolved &r)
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

    Resolved resolve(const QString &qual, const QString &name, const Scope &scope) const
    {
        Resolved r;
        for (const Scope *sc = &scope; sc; sc = sc->parent) {
            for (const Source &s : sc->sources) {
                if (!qual.isEmpty() && s.key.compare(qual, Qt::CaseInsensitive) != 0)
                    continue;
                if (lookIn(s, name, r))
                    return r;
                if (!qual.isEmpty()) {
                    r.source = &s;
                    return r;   // the qualifier names this source; the column is unknown to us
                }
            }
        }
        return r;
    }

    // A name that no table of the statement has is SQL Server's error, not a
    // guess: unless some table's columns are not known here.
    static void checkUnknownColumn(const Expr *e, const Resolved &r, const Scope &scope)
    {
        bool anySource = false;
        for (const Scope *sc = &scope; sc; sc = sc->parent) {
            for (const Source &s : sc->sources) {
                if (s.opaque)
                    return;
                anySource = true;
            }
        }
        if (!anySource)
            return;
        if (!e->qual.isEmpty() && !r.source)
            fail(fmt(u"The multi-part identifier \"%1.%2\" could not be bound.", {sv(e->qual), sv(e->text)}));
        fail(fmt(u"Invalid column name '%1'.", {sv(e->text)}));
    }

    Em column(const Expr *e, const Scope &scope, bool orderBy)
    {
        Em out;
        out.column = true;
        if (orderBy && e->qual.isEmpty() && scope.aliases) {
            for (const OutCol &c : *scope.aliases) {
                if (c.name.compare(e->text, Qt::CaseInsensitive) == 0) {
                    out.sql = quoteName(c.name);
                    out.type = c.type;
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
        out.collated = r.collated;
        out.name = r.found ? r.name : QString(e->text.constData(), e->text.size());
        const QString col = !r.quoted.isEmpty() ? r.quoted : quoteName(out.name);
        if (e->qual.isEmpty())
            out.sql = col;
        else
            out.sql = (r.source ? r.source->quotedKey : quoteName(e->qual)) + QLatin1Char('.') + col;
        return out;
    }

    // ---- literals and conversions -----------------------------------------

    Em literal(const Expr *e)
    {
        Em out;
        out.lit = e;
        out.type = literalType(e);
        switch (e->kind) {
        case Expr::NullLit: out.sql = QStringLiteral("NULL"); break;
        case Expr::StrLit: out.sql = e->ordinal >= 0 ? placeholder(e->ordinal) : quoteString(e->text); break;
        default: out.sql = e->text; break;
        }
        return out;
    }

    Em madeLiteral(Expr::Kind k, const QString &text, const SqlType &type)
    {
        Expr *e = m_arena.expr();
        e->kind = k;
        e->text = text;
        Em out = literal(e);
        out.type = type;
        return out;
    }

    static Em call(const char *fn, const Em &arg, const SqlType &type)
    {
        Em out;
        out.sql = QLatin1String(fn) + QLatin1Char('(') + arg.sql + QLatin1Char(')');
        out.type = type;
        return out;
    }

    Em toText(const Em &e)
    {
        if (isNullLit(e)) {
            Em n = e;
            n.type = SqlType::text();
            return n;
        }
        if (e.type.kind == SqlType::Text)
            return e;
        if (e.lit && (e.lit->kind == Expr::IntLit || e.lit->kind == Expr::DecLit))
            return madeLiteral(Expr::StrLit, e.lit->text, SqlType::text());
        if (e.lit && e.lit->kind == Expr::FloatLit) {
            const QString t = QString::fromLatin1(floatToText(e.lit->text.toDouble()));
            return madeLiteral(Expr::StrLit, t, SqlType::text(int(t.size())));
        }
        switch (e.type.kind) {
        case SqlType::Bit:
        case SqlType::Int:
        case SqlType::BigInt: {
            Em out;
            out.sql = fmt(u"CAST(%1 AS TEXT)", {sv(e.sql)});
            out.type = SqlType::text(e.type.kind == SqlType::BigInt ? 20 : 12);
            return out;
        }
        case SqlType::Decimal: {
            Em out;
            out.sql = fmt(u"tsql_dstr(%1, %2)", {sv(e.sql), sv(e.type.decScale())});
            out.type = SqlType::text(e.type.decPrecision() + 2);
            return out;
        }
        case SqlType::Float: return call("tsql_fstr", e, SqlType::text(30));
        case SqlType::DateTime: {
            Em out;
            out.sql = fmt(u"tsql_dtstr(%1, 0)", {sv(e.sql)});
            out.type = SqlType::text(19);
            return out;
        }
        default: return call("tsql_str", e, SqlType::text());
        }
    }

    Em toNumber(const Em &e, const SqlType &t)
    {
        if (isNullLit(e)) {
            Em n = e;
            n.type = t;
            return n;
        }
        if (isLiteral(e, Expr::StrLit)) {
            const QByteArray v = litText(e.lit).toUtf8();
            const std::string_view sv(v.constData(), size_t(v.size()));
            switch (t.kind) {
            case SqlType::Int:
            case SqlType::BigInt: {
                qint64 i = 0;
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
            if (t.kind == SqlType::Bit)
                return madeLiteral(Expr::IntLit, e.lit->text.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0"), t);
            if ((t.kind == SqlType::Int || t.kind == SqlType::BigInt) && e.lit->kind != Expr::IntLit) {
                const double d = e.lit->text.toDouble();
                return madeLiteral(Expr::IntLit, QString::number(qint64(d)), t);
            }
            Em out = e;
            out.type = t;
            return out;
        }
        if (e.type.isNumeric()) {
            if ((t.kind == SqlType::Int || t.kind == SqlType::BigInt)
                && (e.type.kind == SqlType::Decimal || e.type.kind == SqlType::Float))
                return call(t.kind == SqlType::Int ? "tsql_int" : "tsql_bigint", e, t);
            if (t.kind == SqlType::Bit && e.type.kind != SqlType::Bit)
                return call("tsql_bit", e, t);
            Em out = e;
            out.type = t;
            out.column = false;
            return out;
        }
        switch (t.kind) {
        case SqlType::Int: return call("tsql_int", e, t);
        case SqlType::BigInt: return call("tsql_bigint", e, t);
        case SqlType::Decimal: return call("tsql_dec", e, t);
        case SqlType::Float: return call("tsql_flt", e, t);
        case SqlType::Bit: return call("tsql_bit", e, t);
        default: return e;
        }
    }

    Em toDateTime(const Em &e)
    {
        const SqlType t = SqlType::of(SqlType::DateTime);
        if (isNullLit(e) || e.type.kind == SqlType::DateTime) {
            Em n = e;
            n.type = t;
            return n;
        }
        if (isLiteral(e, Expr::StrLit)) {
            const QByteArray v = litText(e.lit).toUtf8();
            QDateTime dt;
            if (textToDateTime(std::string_view(v.constData(), size_t(v.size())), dt))
                return madeLiteral(Expr::StrLit, QString::fromLatin1(canonicalDateTime(dt)), t);
        }
        return call("tsql_dt", e, t);
    }

    // Implicit conversion to `t` (comparison, ISNULL, CASE branches, assignment).
    Em convert(const Em &e, const SqlType &t)
    {
        if (!t.known())
            return e;
        if (e.type.kind == t.kind && !isNullLit(e))
            return e;
        switch (t.kind) {
        case SqlType::Text: return toText(e);
        case SqlType::DateTime: return toDateTime(e);
        default: return toNumber(e, t);
        }
    }

    // Conversion of a value stored into a column of type `t`.
    Em assign(const Em &value, const SqlType &t)
    {
        if (!t.known() || isNullLit(value))
            return value;
        Em e = convert(value, t);
        const bool decimalFits = value.type.kind == SqlType::Decimal && !isNumberLit(value) && value.type.scale >= 0
                                 && value.type.scale <= t.decScale() && value.type.decPrecision() - value.type.decScale() <= t.decPrecision() - t.decScale();
        if (t.kind == SqlType::Decimal && !value.type.isIntegral() && !decimalFits) {
            const int p = t.decPrecision(), s = t.decScale();
            if (isNumberLit(e)) {
                const double d = roundHalfAway(e.lit->text.toDouble(), s);
                if (fitsDecimal(d, p, s)) {
                    const QString text = s == 0 ? QString::number(qint64(d)) : QString::number(d, 'f', s);
                    return madeLiteral(s == 0 ? Expr::IntLit : Expr::DecLit, text, t);
                }
            }
            Em out;
            out.sql = fmt(u"tsql_dec(%1, %2, %3)", {sv(e.sql), sv(p), sv(s)});
            out.type = t;
            return out;
        }
        if (t.kind == SqlType::Text && t.length >= 0) {
            if (!e.lit && e.type.kind == SqlType::Text && e.type.length >= 0 && e.type.length <= t.length)
                return e;
            Em out;
            out.sql = fmt(u"tsql_vchk(%1, %2)", {sv(e.sql), sv(t.length)});
            out.type = t;
            return out;
        }
        return e;
    }

    // ---- expressions ------------------------------------------------------

    Em expr(const Expr *e, const Scope &scope, bool orderBy = false)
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

    Em unary(const Expr *e, const Scope &scope)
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

    Em binary(const Expr *e, const Scope &scope)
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
    bool prefixRange(const Expr *fn, const Expr *lit, const Scope &scope, Em &out)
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

    Em compare(const QString &op, Em l, Em r)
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

    Em arith(const QString &op, Em l, Em r)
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

    Em caseExpr(const Expr *e, const Scope &scope)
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

    Em castTo(const Em &v, const TypeName &tn, const Expr *styleExpr, const Scope &scope)
    {
        bool ok = false;
        SqlType t = SqlType::fromTypeName(tn, ok);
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
            Em n = v;
            n.type = t;
            return n;
        }
        const bool fixedChar = tn.name == QLatin1String("CHAR") || tn.name == QLatin1String("NCHAR");
        switch (t.kind) {
        case SqlType::Text: {
            int len = tn.max ? -1 : (tn.arg1 >= 0 ? tn.arg1 : 30);
            if (tn.name == QLatin1String("DATE")) {
                Em d = toDateTime(v);
                Em out;
                out.sql = fmt(u"substr(%1, 1, 10)", {sv(d.sql)});
                out.type = SqlType::text(10);
                return out;
            }
            if (tn.name == QLatin1String("TEXT") || tn.name == QLatin1String("NTEXT"))
                len = -1;
            Em text;
            int fitMode = 0;
            if (v.type.kind == SqlType::DateTime || (style >= 0 && isDateish(v))) {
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
                    out.sql = fmt(u"substr(%1 || %2, 1, %3)", {sv(out.sql), sv(quoteString(QString(len, QLatin1Char(' ')))), sv(len)});
                    out.lit = nullptr;
                }
            }
            out.type = SqlType::text(len);
            return out;
        }
        case SqlType::Decimal: {
            const int p = t.decPrecision(), s = t.decScale();
            Em n = toNumber(v, SqlType::of(SqlType::Decimal));
            if (isNumberLit(n)) {
                const double d = roundHalfAway(n.lit->text.toDouble(), s);
                if (fitsDecimal(d, p, s)) {
                    const QString text = s == 0 ? QString::number(qint64(d)) : QString::number(d, 'f', s);
                    return madeLiteral(s == 0 ? Expr::IntLit : Expr::DecLit, text, t);
                }
            }
            Em out;
            out.sql = fmt(u"tsql_dec(%1, %2, %3)", {sv(n.sql), sv(p), sv(s)});
            out.type = t;
            return out;
        }
        case SqlType::DateTime:
            return toDateTime(v);
        default: {
            Em out = toNumber(v, t);
            if ((t.kind == SqlType::Int || t.kind == SqlType::BigInt) && v.type.kind == SqlType::Unknown)
                out = call(t.kind == SqlType::Int ? "tsql_int" : "tsql_bigint", v, t);
            out.column = false;
            return out;
        }
        }
    }

    static bool isDateish(const Em &v) { return v.type.kind == SqlType::DateTime || v.type.kind == SqlType::Unknown; }

    void argCount(const Expr *e, size_t lo, size_t hi)
    {
        if (e->args.size() < lo || e->args.size() > hi) {
            if (lo == hi)
                fail(fmt(u"The %1 function requires %2 argument(s).", {sv(e->text.toLower()), sv(lo)}));
            fail(fmt(u"The %1 function requires %2 to %3 arguments.", {sv(e->text.toLower()), sv(lo), sv(hi)}));
        }
    }

    QString datePartName(const Expr *e)
    {
        if (e->kind == Expr::Column && e->qual.isEmpty())
            return e->text;
        if (e->kind == Expr::StrLit)
            return litText(e);
        unsupported(QStringLiteral("date part that is not a name"));
    }

    Em function(const Expr *e, const Scope &scope)
    {
        const QString &n = e->text;
        Em out;
        auto arg = [&](size_t i) { return expr(e->args[i], scope); };

        if (n == QLatin1String("COUNT") || n == QLatin1String("COUNT_BIG")) {
            argCount(e, 1, 1);
            const QString d = e->distinct ? QStringLiteral("DISTINCT ") : QString();
            out.sql = e->args[0]->kind == Expr::Star && e->args[0]->qual.isEmpty()
                          ? QStringLiteral("count(*)")
                          : fmt(u"count(%1%2)", {sv(d), sv(arg(0).sql)});
            out.type = SqlType::of(n == QLatin1String("COUNT") ? SqlType::Int : SqlType::BigInt);
            return out;
        }
        if (n == QLatin1String("SUM") || n == QLatin1String("AVG") || n == QLatin1String("MIN") || n == QLatin1String("MAX")) {
            argCount(e, 1, 1);
            Em a = arg(0);
            const QString d = e->distinct ? QStringLiteral("DISTINCT ") : QString();
            if (n == QLatin1String("SUM") || n == QLatin1String("AVG")) {
                if (a.type.kind == SqlType::Text || a.type.kind == SqlType::DateTime)
                    fail(fmt(u"Operand data type %1 is invalid for %2 operator.", {sv(QLatin1String(a.type.name())), sv(n.toLower())}));
                if (n == QLatin1String("SUM")) {
                    out.sql = fmt(u"sum(%1%2)", {sv(d), sv(a.sql)});
                    if (a.type.kind == SqlType::Decimal && a.type.decScale() <= 10)
                        out.sql = fmt(u"round(%1, %2)", {sv(out.sql), sv(a.type.decScale())});
                    out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(38, a.type.decScale())
                             : a.type.kind == SqlType::Bit     ? SqlType::of(SqlType::Int)
                                                               : a.type;
                } else if (a.type.isIntegral()) {
                    out.sql = fmt(u"CAST(avg(%1%2) AS INTEGER)", {sv(d), sv(a.sql)});
                    out.type = SqlType::of(a.type.kind == SqlType::BigInt ? SqlType::BigInt : SqlType::Int);
                } else {
                    out.sql = fmt(u"avg(%1%2)", {sv(d), sv(a.sql)});
                    out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(38, std::max(6, a.type.decScale())) : a.type;
                }
                return out;
            }
            QString as = a.sql;
            if (a.type.kind == SqlType::Text && !(a.column && a.collated))
                as += QStringLiteral(" COLLATE TSQL");
            out.sql = fmt(u"%1(%2%3)", {sv(n.toLower()), sv(d), sv(as)});
            out.type = a.type;
            return out;
        }
        if (e->distinct)
            fail(fmt(u"The function %1 is not an aggregate; DISTINCT is not allowed.", {sv(n)}));
        if (n == QLatin1String("ISNULL")) {
            argCount(e, 2, 2);
            Em a = arg(0), b = arg(1);
            SqlType t = isNullLit(a) ? b.type : a.type;
            Em bc = convert(b, t);
            if (t.kind == SqlType::Text && t.length >= 0 && bc.type.kind == SqlType::Text) {
                if (bc.type.length < 0 || bc.type.length > t.length) {
                    bc.sql = fmt(u"substr(%1, 1, %2)", {sv(bc.sql), sv(t.length)});
                }
            }
            out.sql = fmt(u"ifnull(%1, %2)", {sv(a.sql), sv(bc.sql)});
            out.type = t;
            return out;
        }
        if (n == QLatin1String("COALESCE")) {
            if (e->args.size() < 2)
                fail(QStringLiteral("The coalesce function requires at least 2 arguments."));
            std::vector<Em> args;
            SqlType t = SqlType::of(SqlType::Null);
            bool unknown = false;
            for (size_t i = 0; i < e->args.size(); ++i) {
                args.push_back(arg(i));
                if (args.back().type.kind == SqlType::Unknown)
                    unknown = true;
                else
                    t = higher(t, args.back().type);
            }
            if (unknown)
                t = SqlType();
            QStringList parts;
            for (const Em &a : args)
                parts << convert(a, t).sql;
            out.sql = fmt(u"coalesce(%1)", {sv(parts.join(QStringLiteral(", ")))});
            out.type = t.kind == SqlType::Null ? SqlType() : t;
            return out;
        }
        if (n == QLatin1String("NULLIF")) {
            argCount(e, 2, 2);
            Em a = arg(0), b = arg(1);
            const Em c = compare(QStringLiteral("="), a, b);
            out.sql = fmt(u"(CASE WHEN %1 THEN NULL ELSE %2 END)", {sv(c.sql), sv(a.sql)});
            out.type = a.type;
            return out;
        }
        if (n == QLatin1String("IIF")) {
            argCount(e, 3, 3);
            Em c = arg(0), a = arg(1), b = arg(2);
            SqlType t = (a.type.kind == SqlType::Unknown || b.type.kind == SqlType::Unknown) ? SqlType() : higher(a.type, b.type);
            out.sql = fmt(u"(CASE WHEN %1 THEN %2 ELSE %3 END)", {sv(c.sql), sv(convert(a, t).sql), sv(convert(b, t).sql)});
            out.type = t.kind == SqlType::Null ? SqlType() : t;
            return out;
        }
        if (n == QLatin1String("LEFT") || n == QLatin1String("RIGHT")) {
            argCount(e, 2, 2);
            Em s = toText(arg(0));
            Em k = toNumber(arg(1), SqlType::of(SqlType::Int));
            const bool left = n == QLatin1String("LEFT");
            if (isLiteral(k, Expr::IntLit) && k.lit->text.toLongLong() >= 0) {
                const qlonglong len = k.lit->text.toLongLong();
                if (len == 0)
                    out.sql = fmt(u"(CASE WHEN %1 IS NULL THEN NULL ELSE '' END)", {sv(s.sql)});
                else
                    out.sql = left ? fmt(u"substr(%1, 1, %2)", {sv(s.sql), sv(len)})
                                   : fmt(u"substr(%1, -%2)", {sv(s.sql), sv(len)});
                out.type = SqlType::text(int(len));
            } else {
                out.sql = fmt(u"%1(%2, %3)", {sv(left ? QStringLiteral("tsql_left") : QStringLiteral("tsql_right")), sv(s.sql), sv(k.sql)});
                out.type = SqlType::text(s.type.length);
            }
            return out;
        }
        if (n == QLatin1String("SUBSTRING")) {
            argCount(e, 3, 3);
            Em s = toText(arg(0));
            Em a = toNumber(arg(1), SqlType::of(SqlType::Int));
            Em b = toNumber(arg(2), SqlType::of(SqlType::Int));
            if (isLiteral(a, Expr::IntLit) && a.lit->text.toLongLong() >= 1 && isLiteral(b, Expr::IntLit) && b.lit->text.toLongLong() >= 0)
                out.sql = fmt(u"substr(%1, %2, %3)", {sv(s.sql), sv(a.sql), sv(b.sql)});
            else
                out.sql = fmt(u"tsql_substring(%1, %2, %3)", {sv(s.sql), sv(a.sql), sv(b.sql)});
            out.type = SqlType::text(isLiteral(b, Expr::IntLit) ? b.lit->text.toInt() : s.type.length);
            return out;
        }
        if (n == QLatin1String("LEN")) {
            argCount(e, 1, 1);
            out.sql = fmt(u"length(rtrim(%1, ' '))", {sv(toText(arg(0)).sql)});
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("DATALENGTH")) {
            argCount(e, 1, 1);
            out.sql = fmt(u"length(CAST(%1 AS BLOB))", {sv(toText(arg(0)).sql)});
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("LTRIM") || n == QLatin1String("RTRIM") || n == QLatin1String("TRIM")) {
            argCount(e, 1, 1);
            Em s = toText(arg(0));
            out.sql = fmt(u"%1(%2, ' ')", {sv(n.toLower()), sv(s.sql)});
            out.type = s.type;
            return out;
        }
        if (n == QLatin1String("UPPER") || n == QLatin1String("LOWER")) {
            argCount(e, 1, 1);
            Em s = toText(arg(0));
            out.sql = fmt(u"%1(%2)", {sv(n.toLower()), sv(s.sql)});
            out.type = s.type;
            return out;
        }
        if (n == QLatin1String("REPLACE")) {
            argCount(e, 3, 3);
            out.sql = fmt(u"tsql_replace(%1, %2, %3)", {sv(toText(arg(0)).sql), sv(toText(arg(1)).sql), sv(toText(arg(2)).sql)});
            out.type = SqlType::text();
            return out;
        }
        if (n == QLatin1String("CHARINDEX")) {
            argCount(e, 2, 3);
            out.sql = e->args.size() == 2
                          ? fmt(u"tsql_charindex(%1, %2)", {sv(toText(arg(0)).sql), sv(toText(arg(1)).sql)})
                          : QStringLiteral("tsql_charindex(%1, %2, %3)")
                                .arg(toText(arg(0)).sql, toText(arg(1)).sql, toNumber(arg(2), SqlType::of(SqlType::Int)).sql);
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("CONCAT")) {
            if (e->args.size() < 2)
                fail(QStringLiteral("The concat function requires 2 to 254 arguments."));
            QStringList parts;
            for (size_t i = 0; i < e->args.size(); ++i)
                parts << fmt(u"ifnull(%1, '')", {sv(toText(arg(i)).sql)});
            out.sql = QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
            out.type = SqlType::text();
            return out;
        }
        if (n == QLatin1String("GETDATE") || n == QLatin1String("SYSDATETIME") || n == QLatin1String("CURRENT_TIMESTAMP")) {
            argCount(e, 0, 0);
            out.sql = QStringLiteral("tsql_getdate()");
            out.type = SqlType::of(SqlType::DateTime);
            return out;
        }
        if (n == QLatin1String("ISNUMERIC")) {
            argCount(e, 1, 1);
            out.sql = fmt(u"tsql_isnumeric(%1)", {sv(arg(0).sql)});
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("ABS")) {
            argCount(e, 1, 1);
            Em a = arg(0);
            if (!a.type.isNumeric())
                a = toNumber(a, SqlType::of(SqlType::Float));
            out.sql = fmt(u"abs(%1)", {sv(a.sql)});
            out.type = a.type;
            return out;
        }
        if (n == QLatin1String("ROUND")) {
            argCount(e, 2, 3);
            Em a = arg(0);
            if (!a.type.isNumeric())
                a = toNumber(a, SqlType::of(SqlType::Float));
            const Em k = toNumber(arg(1), SqlType::of(SqlType::Int));
            out.sql = e->args.size() == 2 ? fmt(u"tsql_round(%1, %2)", {sv(a.sql), sv(k.sql)})
                                          : fmt(u"tsql_round(%1, %2, %3)", {sv(a.sql), sv(k.sql), sv(toNumber(arg(2), SqlType::of(SqlType::Int)).sql)});
            out.type = a.type;
            return out;
        }
        if (n == QLatin1String("CEILING") || n == QLatin1String("FLOOR")) {
            argCount(e, 1, 1);
            Em a = arg(0);
            out.sql = fmt(u"tsql_%1(%2)", {sv(n.toLower()), sv(a.sql)});
            out.type = a.type.kind == SqlType::Decimal ? SqlType::decimal(a.type.decPrecision(), 0) : a.type;
            return out;
        }
        if (n == QLatin1String("DATEADD")) {
            argCount(e, 3, 3);
            out.sql = QStringLiteral("tsql_dateadd(%1, %2, %3)")
                          .arg(quoteString(datePartName(e->args[0])), toNumber(arg(1), SqlType::of(SqlType::Int)).sql, toDateTime(arg(2)).sql);
            out.type = SqlType::of(SqlType::DateTime);
            return out;
        }
        if (n == QLatin1String("DATEDIFF")) {
            argCount(e, 3, 3);
            out.sql = QStringLiteral("tsql_datediff(%1, %2, %3)")
                          .arg(quoteString(datePartName(e->args[0])), toDateTime(arg(1)).sql, toDateTime(arg(2)).sql);
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("DATEPART") || n == QLatin1String("YEAR") || n == QLatin1String("MONTH") || n == QLatin1String("DAY")) {
            QString part;
            Em d;
            if (n == QLatin1String("DATEPART")) {
                argCount(e, 2, 2);
                part = datePartName(e->args[0]);
                d = toDateTime(arg(1));
            } else {
                argCount(e, 1, 1);
                part = n;
                d = toDateTime(arg(0));
            }
            out.sql = fmt(u"tsql_datepart(%1, %2)", {sv(quoteString(part)), sv(d.sql)});
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        if (n == QLatin1String("OBJECT_ID")) {
            argCount(e, 1, 2);
            if (e->args[0]->kind != Expr::StrLit)
                unsupported(QStringLiteral("OBJECT_ID of a name that is not a literal"));
            QString name = litText(e->args[0]);
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            const QString prefix = dot >= 0 ? name.left(dot).toLower() : QString();
            name = name.mid(dot + 1);
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            const bool temp = name.startsWith(QLatin1Char('#')) || prefix.startsWith(QLatin1String("tempdb"));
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
            out.sql = QStringLiteral("(SELECT rowid FROM %1.sqlite_master WHERE type IN (%2) AND name = %3 COLLATE NOCASE)")
                          .arg(temp ? QStringLiteral("temp") : QStringLiteral("main"), types, quoteString(name));
            out.type = SqlType::of(SqlType::Int);
            return out;
        }
        unsupported(fmt(u"function %1", {sv(n)}));
    }

    // ---- SELECT -----------------------------------------------------------

    void expandStar(const Scope &scope, const QString &qual, std::vector<OutCol> &out)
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

    QString selectTerm(const Select *s, const Scope *parent, std::vector<OutCol> *outCols, const std::vector<SqlType> *assignTypes,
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

    QString orderBy(const std::vector<OrderItem> &items, Scope &scope, const std::vector<OutCol> &cols)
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

    QString select(const Select *s, const Scope *parent, std::vector<OutCol> *outCols, const std::vector<SqlType> *assignTypes)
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

    // ---- writes -----------------------------------------------------------

    QString insert(const Stmt *s)
    {
        const TableInfo &info = tableInfo(s->table);
        std::vector<QString> columns = s->columns;
        if (columns.empty() && info.exists) {
            for (const ColumnInfo &c : info.columns)
                if (!c.identity)
                    columns.push_back(c.name);
        }
        std::vector<SqlType> types;
        for (const QString &c : columns) {
            const ColumnInfo *ci = info.column(c);
            if (info.exists && !ci)
                fail(fmt(u"Invalid column name '%1'.", {sv(c)}));
            types.push_back(ci ? ci->type : SqlType());
        }
        QString sql = QStringLiteral("INSERT INTO ") + tableSql(s->table);
        if (!columns.empty()) {
            QStringList names;
            for (const QString &c : columns) {
                const ColumnInfo *ci = info.column(c);
                names << quoteName(ci ? ci->name : c);
            }
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (s->select) {
            sql += QLatin1Char(' ') + select(s->select, nullptr, nullptr, &types);
            return sql;
        }
        Scope empty;
        QStringList rows;
        for (const std::vector<Expr *> &row : s->values) {
            if (!columns.empty() && row.size() != columns.size())
                fail(row.size() > columns.size()
                         ? QStringLiteral("There are more columns in the INSERT statement than values specified in the VALUES clause. The number of values in the VALUES clause must match the number of columns specified in the INSERT statement.")
                         : QStringLiteral("There are fewer columns in the INSERT statement than values specified in the VALUES clause. The number of values in the VALUES clause must match the number of columns specified in the INSERT statement."));
            QStringList vals;
            for (size_t i = 0; i < row.size(); ++i) {
                Em v = expr(row[i], empty);
                if (i < types.size())
                    v = assign(v, types[i]);
                vals << v.sql;
            }
            rows << QLatin1Char('(') + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        sql += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        return sql;
    }

    // The FROM entry that the UPDATE/DELETE target names, or -1.
    static int targetIndex(const Stmt *s)
    {
        const QString target = s->table.name.toLower();
        for (size_t i = 0; i < s->from.size(); ++i) {
            const TableRef &r = s->from[i].source;
            if (r.derived)
                continue;
            if ((!r.alias.isEmpty() && r.alias.toLower() == target) || (r.alias.isEmpty() && r.name.toLower() == target))
                return int(i);
        }
        return -1;
    }

    QString update(const Stmt *s)
    {
        static const QString outer = QStringLiteral("__tsql_target");
        TableRef target = s->table;
        int ti = -1;
        if (!s->from.empty()) {
            ti = targetIndex(s);
            if (ti < 0)
                unsupported(QStringLiteral("UPDATE of a table that its FROM clause does not name"));
            target = s->from[size_t(ti)].source;
            if (s->from[size_t(ti)].type != Join::First && s->from[size_t(ti)].type != Join::Inner
                && s->from[size_t(ti)].type != Join::Comma && s->from[size_t(ti)].type != Join::Cross)
                unsupported(QStringLiteral("UPDATE of the outer side of an outer join"));
        }
        const TableInfo &info = tableInfo(target);
        const bool joined = s->from.size() > 1;
        Scope scope;
        QString fromSql;
        if (!s->from.empty())
            fromSql = from(s->from, scope);
        else {
            Source src;
            src.table = &info;
            src.opaque = !info.exists;
            src.key = target.name.toLower();
            src.quotedKey = quoteName(target.name);
            scope.sources.push_back(src);
        }
        const QString where = s->where ? expr(s->where, scope).sql : QString();
        const QString targetKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
        QStringList sets;
        for (const SetItem &it : s->sets) {
            const ColumnInfo *ci = info.column(it.column);
            if (info.exists && !ci)
                fail(fmt(u"Invalid column name '%1'.", {sv(it.column)}));
            Em v = expr(it.value, scope);
            v = assign(v, ci ? ci->type : SqlType());
            const QString col = quoteName(ci ? ci->name : it.column);
            if (joined) {
                // the value may read the joined tables: take it from the matched row
                QString sub = fmt(u"(SELECT %1 FROM %2 WHERE %3.rowid = %4.rowid", {sv(v.sql), sv(fromSql), sv(targetKey), sv(quoteName(outer))});
                if (!where.isEmpty())
                    sub += QStringLiteral(" AND ") + where;
                sub += QStringLiteral(" LIMIT 1)");
                sets << col + QStringLiteral(" = ") + sub;
            } else {
                sets << col + QStringLiteral(" = ") + v.sql;
            }
        }
        if (joined) {
            // Only the rows the join matches are touched.
            QString sql = QStringLiteral("UPDATE %1 AS %2 SET %3 WHERE %2.rowid IN (SELECT %4.rowid FROM %5")
                              .arg(tableSql(target), quoteName(outer), sets.join(QStringLiteral(", ")), targetKey, fromSql);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            return sql + QLatin1Char(')');
        }
        QString sql = QStringLiteral("UPDATE ") + tableSql(target);
        if (!target.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(target.alias);
        sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql;
    }

    QString remove(const Stmt *s)
    {
        TableRef target = s->table;
        if (!s->from.empty()) {
            const int ti = targetIndex(s);
            if (ti < 0)
                unsupported(QStringLiteral("DELETE of a table that its FROM clause does not name"));
            target = s->from[size_t(ti)].source;
        }
        const TableInfo &info = tableInfo(target);
        Scope scope;
        QString fromSql;
        if (!s->from.empty()) {
            fromSql = from(s->from, scope);
        } else {
            Source src;
            src.table = &info;
            src.opaque = !info.exists;
            src.key = (target.alias.isEmpty() ? target.name : target.alias).toLower();
            src.quotedKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
            scope.sources.push_back(src);
        }
        const QString where = s->where ? expr(s->where, scope).sql : QString();
        if (s->from.size() > 1) {
            const QString targetKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
            QString sql = fmt(u"DELETE FROM %1 WHERE rowid IN (SELECT %2.rowid FROM %3", {sv(tableSql(target)), sv(targetKey), sv(fromSql)});
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            return sql + QLatin1Char(')');
        }
        QString sql = QStringLiteral("DELETE FROM ") + tableSql(target);
        if (!target.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(target.alias);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql;
    }

    QString createTable(const Stmt *s)
    {
        QStringList cols;
        for (const ColumnDef &c : s->columnDefs) {
            bool ok = false;
            const SqlType t = SqlType::fromTypeName(c.type, ok);
            if (!ok)
                unsupported(fmt(u"column type %1", {sv(c.type.name)}));
            QString def = quoteName(c.name) + QLatin1Char(' ');
            if (c.identity) {
                def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
                cols << def;
                continue;
            }
            def += c.type.name;
            if (c.type.max)
                def += QStringLiteral("(MAX)");
            else if (c.type.arg1 >= 0)
                def += c.type.arg2 >= 0 ? fmt(u"(%1,%2)", {sv(c.type.arg1), sv(c.type.arg2)}) : fmt(u"(%1)", {sv(c.type.arg1)});
            if (c.notNull)
                def += QStringLiteral(" NOT NULL");
            if (c.primaryKey)
                def += QStringLiteral(" PRIMARY KEY");
            if (c.defaultValue) {
                Scope empty;
                def += QStringLiteral(" DEFAULT (") + assign(expr(c.defaultValue, empty), t).sql + QLatin1Char(')');
            }
            if (t.kind == SqlType::Text)
                def += QStringLiteral(" COLLATE TSQL");
            cols << def;
        }
        return fmt(u"CREATE TABLE %1 (%2)", {sv(tableSql(s->table)), sv(cols.join(QStringLiteral(", ")))});
    }
};

} // namespace

namespace {

// Fills the placeholders of a translation with the strings of a text.
QString instantiate(const QString &sql, const std::vector<QString> &strings)
{
    if (!sql.contains(QChar(0xE000)))
        return sql;
    QString out;
    out.reserve(sql.size() + 64);
    const QChar *p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() != 0xE000)
            continue;
        out.append(p + run, i - run);
        qsizetype j = i + 1;
        int ordinal = 0;
        while (j < n && p[j].unicode() != 0xE001)
            ordinal = ordinal * 10 + (p[j++].unicode() - '0');
        out += quoteString(size_t(ordinal) < strings.size() ? strings[size_t(ordinal)] : QString());
        i = j;
        run = j + 1;
    }
    out.append(p + run, n - run);
    return out;
}

std::shared_ptr<const Script> instantiate(const Script &tmpl, const std::vector<QString> &strings)
{
    auto out = std::make_shared<Script>(tmpl);
    for (Step &s : out->steps)
        s.sql = instantiate(s.sql, strings);
    return out;
}

// The text with the contents of its strings left out: texts of one shape
// differ only in the values of their strings.
QString shapeOf(const QString &sql, const std::vector<StringSpan> &spans)
{
    QString key;
    key.reserve(sql.size());
    qsizetype run = 0;
    for (const StringSpan &t : spans) {
        key.append(sql.constData() + run, t.pos - run);
        key += QChar(0xE002);
        run = t.end;
    }
    key.append(sql.constData() + run, sql.size() - run);
    return key;
}

QString dependentValues(const std::vector<int> &ordinals, const std::vector<QString> &strings)
{
    QString k;
    for (int o : ordinals) {
        k += strings[size_t(o)];
        k += QChar(0xE001);
    }
    return k;
}

} // namespace

struct Translator::Shape {
    // Each way the translation of this shape depended on string values:
    // which strings it read, and the translation for each set of their values.
    struct Variant {
        std::vector<int> dependsOn;
        QHash<QString, std::shared_ptr<const Script>> byValues;
    };
    std::vector<Variant> variants;
};

Translator::Translator(sqlite3 *db) : m_db(db), m_catalog(db) {}
Translator::~Translator() = default;

void Translator::setDatabase(sqlite3 *db)
{
    m_db = db;
    m_catalog.setDatabase(db);
    m_cache.clear();
    m_shapes.clear();
}

void Translator::setFilterPushdown(bool on)
{
    if (m_pushdown == on)
        return;
    m_pushdown = on;
    m_cache.clear();
    m_shapes.clear();
}

void Translator::clearCache()
{
    m_cache.clear();
    m_shapes.clear();
    m_catalog.clear();
}

std::shared_ptr<const Script> Translator::translate(const QString &sql, QString &error)
{
    if (const auto *hit = m_cache.object(sql))
        return *hit;
    error.clear();

    std::vector<StringSpan> spans;
    std::vector<QString> strings;
    bool usable = scanStrings(sql, spans, strings);
    for (const QString &v : strings)
        if (v.contains(QChar(0xE000)))
            usable = false;   // would be taken for a placeholder
    const QString shape = usable ? shapeOf(sql, spans) : QString();

    // A text of a known shape: its strings go into the translation made before.
    if (usable) {
        if (const Shape *sh = m_shapes.object(shape)) {
            for (const Shape::Variant &v : sh->variants) {
                auto t = v.byValues.constFind(dependentValues(v.dependsOn, strings));
                if (t != v.byValues.constEnd()) {
                    auto script = instantiate(*t.value(), strings);
                    m_cache.insert(sql, new std::shared_ptr<const Script>(script));
                    return script;
                }
            }
        }
    }

    QList<Token> tokens;
    if (!tokenize(sql, tokens, error))
        return nullptr;
    std::vector<QString> scanned;
    scanned.swap(strings);
    for (const Token &t : tokens)
        if (t.kind == Token::String)
            strings.push_back(t.text);
    if (scanned != strings)
        usable = false;   // the quick scan must see the strings the tokenizer sees
    std::vector<int> dependsOn;
    bool cacheable = false;
    auto tmpl = translateTokens(tokens, error, dependsOn, cacheable);
    if (!tmpl)
        return nullptr;
    auto script = instantiate(*tmpl, strings);
    if (!cacheable)
        return script;
    m_cache.insert(sql, new std::shared_ptr<const Script>(script));
    if (usable) {
        std::sort(dependsOn.begin(), dependsOn.end());
        Shape *entry = m_shapes.object(shape);
        if (!entry) {
            entry = new Shape;
            m_shapes.insert(shape, entry);
        }
        Shape::Variant *variant = nullptr;
        for (Shape::Variant &v : entry->variants)
            if (v.dependsOn == dependsOn)
                variant = &v;
        if (!variant) {
            entry->variants.push_back({dependsOn, {}});
            variant = &entry->variants.back();
        }
        if (variant->byValues.size() < 256)
            variant->byValues.insert(dependentValues(dependsOn, strings), tmpl);
    }
    return script;
}

std::shared_ptr<const Script> Translator::translateUncached(const QString &sql, QString &error)
{
    error.clear();
    QList<Token> tokens;
    if (!tokenize(sql, tokens, error))
        return nullptr;
    std::vector<QString> strings;
    for (const Token &t : tokens)
        if (t.kind == Token::String)
            strings.push_back(t.text);
    std::vector<int> dependsOn;
    bool cacheable = false;
    auto tmpl = translateTokens(tokens, error, dependsOn, cacheable);
    return tmpl ? instantiate(*tmpl, strings) : nullptr;
}

std::shared_ptr<Script> Translator::translateTokens(const QList<Token> &tokens, QString &error, std::vector<int> &dependsOn,
                                                    bool &cacheable)
{
    ParseResult parsed;
    if (!parse(tokens, parsed, error))
        return nullptr;
    auto script = std::make_shared<Script>();
    Emitter em(m_catalog, m_pushdown);
    try {
        for (const Stmt *s : parsed.statements)
            em.statement(s, *script);
    } catch (const TranslateError &e) {
        error = e.message;
        return nullptr;
    }
    dependsOn = em.dependsOn;
    // A text naming a table that does not exist yet (a temporary table made
    // later) is translated again next time, with that table's column types.
    cacheable = !script->changesSchema && !em.sawMissingTable && !parsed.stringAsName;
    if (parsed.stringAsName) {
        // a 'string' used as an alias: every string is part of the shape
        dependsOn.clear();
        for (const Token &t : tokens)
            if (t.kind == Token::String)
                dependsOn.push_back(t.ordinal);
        cacheable = !script->changesSchema && !em.sawMissingTable;
    }
    return script;
}

} // namespace vel::tsql
