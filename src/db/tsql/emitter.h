#pragma once
// The emitter: writes the SQLite text of a parsed T-SQL statement, with the
// types and conversions SQL Server would apply. Private to the T-SQL layer;
// the translator is its only user.
//
// Its parts live in files of their own:
//   emit_names.cpp        tables, FROM lists, column names
//   emit_conversions.cpp  literals, implicit conversions, CAST and CONVERT
//   emit_expressions.cpp  operators, comparisons, CASE
//   emit_functions.cpp    the T-SQL functions, one handler per shape of call
//   emit_select.cpp       SELECT
//   emit_statements.cpp   statement kinds: INSERT, UPDATE, DELETE, IF, CREATE, DROP
//
// Every file that includes this one defines QT_USE_QSTRINGBUILDER first, so
// that the inline helpers below mean the same everywhere.
#ifndef QT_USE_QSTRINGBUILDER
#error "define QT_USE_QSTRINGBUILDER before including emitter.h"
#endif

#include "ast.h"
#include "catalog.h"
#include "pushdown.h"
#include "script.h"
#include "textfmt.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vel::tsql {

// Why a text cannot be translated: the message the caller gets.
struct TranslateError {
    QString message;
};

[[noreturn]] inline void unsupported(const QString &what)
{
    throw TranslateError{fmt(u"Unsupported T-SQL: %1", {sv(what)})};
}
[[noreturn]] inline void fail(const QString &message) { throw TranslateError{message}; }

inline QString quoteName(const QString &n)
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

inline QString quoteString(const QString &s)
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
// depend on its value: U+E000, n, U+E001 (private-use characters). The
// translator puts the values in (or the text's strings, for its shape).
inline QString placeholder(int ordinal) { return QChar(0xE000) + QString::number(ordinal) + QChar(0xE001); }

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
    bool opaque = false; // columns not known (missing table, or derived with *)
};

struct Scope {
    const Scope *parent = nullptr;
    std::vector<Source> sources;
    const std::vector<OutCol> *aliases = nullptr; // select-list names (ORDER BY)
};

// An emitted expression: its SQLite text, its T-SQL type, and what the
// conversions around it need to know.
struct Em {
    QString sql;
    SqlType type;
    const Expr *lit = nullptr; // a literal (for folding conversions at translation time)
    bool column = false;       // a plain column reference
    bool collated = false;     // ... declared COLLATE TSQL
    QString name;              // ... its declared name
    // How tightly the top operator of `sql` binds when it is written without
    // parentheses (a chain of + or ||, see Emitter::binary); 0: self-contained.
    int prec = 0;
    // A decimal of more digits than a double keeps, which may be exact text:
    // arithmetic on it runs exactly (tsql_dx).
    bool exact = false;
};

inline bool isLiteral(const Em &e, Expr::Kind k) { return e.lit && e.lit->kind == k; }
inline bool isNullLit(const Em &e) { return isLiteral(e, Expr::NullLit); }
inline bool isNumberLit(const Em &e)
{
    return e.lit && (e.lit->kind == Expr::IntLit || e.lit->kind == Expr::DecLit || e.lit->kind == Expr::FloatLit);
}

inline SqlType higher(const SqlType &a, const SqlType &b) { return a.kind >= b.kind ? a : b; }

class Emitter {
public:
    Emitter(Catalog &catalog, bool pushdown) : m_cat(catalog), m_pushdown(pushdown) {}

    bool sawMissingTable = false;
    // The database that db.schema.table names may name (others are not there).
    QString currentDatabase;
    // Strings of the text whose value the translation depends on (it folded
    // or inspected them); the others are placeholders in the output.
    std::vector<int> dependsOn;

    // Appends the steps of one statement; throws TranslateError.
    void statement(const Stmt *s, Script &out);

private:
    Catalog &m_cat;
    // Tables made by CREATE TABLE earlier in the text (by createdKey()).
    std::unordered_map<QString, std::unique_ptr<TableInfo>> m_created;
    Arena m_arena; // literals made while folding conversions; filters carried into derived tables
    bool m_pushdown = true;
    int m_pushBudget = 64; // derived tables translated again with filters, per statement text
    // The next select term is part of a UNION, EXCEPT or INTERSECT that
    // compares its rows: its text columns take the database's collation.
    bool m_comparedTerm = false;
    // The operands of the last operator arith() wrote without parentheses,
    // as written (for regrouping long chains).
    QString m_chainLeft, m_chainRight;
    // Text-column inequalities written as two ranges so far (see compare):
    // SQLite's OR planning nests each one into the others' expressions, so a
    // text of hundreds of them would pass its depth limit.
    int m_unequalRanges = 0;

    // The value of a string literal: the translation now depends on it.
    const QString &litText(const Expr *e)
    {
        if (e->kind == Expr::StrLit && e->ordinal >= 0
            && std::find(dependsOn.begin(), dependsOn.end(), e->ordinal) == dependsOn.end())
            dependsOn.push_back(e->ordinal);
        return e->text;
    }

    // ---- names and tables (emit_names.cpp) ---------------------------------

    static QString tableSql(const TableRef &t)
    {
        return t.temp ? QStringLiteral("temp.") + quoteName(t.name) : quoteName(t.name);
    }

    const TableInfo &tableInfo(const TableRef &t);
    Source sourceFor(const TableRef &t, const Scope *outer, QString &sql);

    // The translated FROM entries and their ON conditions, apart, so that a
    // derived table can be translated again with filters added.
    struct FromParts {
        std::vector<QString> sources;
        std::vector<QString> ons;
    };

    void fromParts(const std::vector<Join> &joins, Scope &scope, FromParts &parts);
    static QString joinParts(const std::vector<Join> &joins, const FromParts &parts);
    QString from(const std::vector<Join> &joins, Scope &scope);
    static pushdown::ColumnRef fromColumn(const Expr *e, const Scope &scope);
    void pushFilters(const Select *s, const Scope &scope, FromParts &parts);

    struct Resolved {
        bool found = false;
        SqlType type;
        bool collated = false;
        QString name;
        QString quoted;                 // the column's name, quoted
        const Source *source = nullptr; // where it was found (or the source the qualifier names)
    };

    static bool lookIn(const Source &s, const QString &name, Resolved &r);
    Resolved resolve(const QString &qual, const QString &name, const Scope &scope) const;
    static void checkUnknownColumn(const Expr *e, const Resolved &r, const Scope &scope);
    Em column(const Expr *e, const Scope &scope, bool orderBy);

    // ---- literals and conversions (emit_conversions.cpp) ------------------

    Em literal(const Expr *e);
    // A value whose evaluation fails with `message`: SQL Server raises such
    // errors only where the statement evaluates the expression.
    static Em raising(const QString &message, const SqlType &type)
    {
        Em out;
        out.sql = QStringLiteral("tsql_raise(") + quoteString(message) + QLatin1Char(')');
        out.type = type;
        return out;
    }
    Em madeLiteral(Expr::Kind k, const QString &text, const SqlType &type);

    static Em call(const char *fn, const Em &arg, const SqlType &type)
    {
        Em out;
        out.sql = QLatin1String(fn) + QLatin1Char('(') + arg.sql + QLatin1Char(')');
        out.type = type;
        return out;
    }

    Em toText(const Em &e);
    Em toNumber(const Em &e, const SqlType &t);
    Em toDateTime(const Em &e, int style = -1); // style: CONVERT's input style
    Em convert(const Em &e, const SqlType &t);
    Em assign(const Em &value, const SqlType &t);
    Em castTo(const Em &v, const TypeName &tn, const Expr *styleExpr, const Scope &scope);
    Em castToDecimal(const Em &v, const SqlType &t);
    Em attempted(const Em &v, const Em &converted, const Expr *styleExpr);

    static bool isDateish(const Em &v) { return v.type.kind == SqlType::DateTime || v.type.kind == SqlType::Unknown; }

    // ---- expressions (emit_expressions.cpp) --------------------------------

    Em expr(const Expr *e, const Scope &scope, bool orderBy = false);
    Em unary(const Expr *e, const Scope &scope);
    Em binary(const Expr *e, const Scope &scope);
    Em logicChain(const Expr *e, const Scope &scope);
    Em arithChain(const Expr *e, const Scope &scope);
    Em foldArith(const QString &op, const Em &l, const Em &r, bool &folded);
    bool prefixRange(const Expr *fn, const Expr *lit, const Scope &scope, Em &out);
    Em compare(const QString &op, Em l, Em r);
    Em arith(const QString &op, Em l, Em r);
    Em caseExpr(const Expr *e, const Scope &scope);

    // ---- functions (emit_functions.cpp) ------------------------------------

    // A call goes to the handler its name has in a table (see function()).
    Em function(const Expr *e, const Scope &scope);
    void argCount(const Expr *e, size_t lo, size_t hi);
    QString datePartName(const Expr *e, const Expr *call);
    Em arg(const Expr *call, size_t i, const Scope &scope) { return expr(call->args[i], scope); }

    Em fnCount(const Expr *e, const Scope &scope);  // COUNT, COUNT_BIG
    Em fnSumAvg(const Expr *e, const Scope &scope); // SUM, AVG
    Em fnMinMax(const Expr *e, const Scope &scope); // MIN, MAX
    Em fnIsNull(const Expr *e, const Scope &scope);
    Em fnCoalesce(const Expr *e, const Scope &scope);
    Em fnNullIf(const Expr *e, const Scope &scope);
    Em fnIif(const Expr *e, const Scope &scope);
    Em fnLeftRight(const Expr *e, const Scope &scope); // LEFT, RIGHT
    Em fnSubstring(const Expr *e, const Scope &scope);
    Em fnLen(const Expr *e, const Scope &scope);
    Em fnDataLength(const Expr *e, const Scope &scope);
    Em fnTrim(const Expr *e, const Scope &scope);       // LTRIM, RTRIM, TRIM
    Em fnUpperLower(const Expr *e, const Scope &scope); // UPPER, LOWER
    Em fnReplace(const Expr *e, const Scope &scope);
    Em fnCharIndex(const Expr *e, const Scope &scope);
    Em fnConcat(const Expr *e, const Scope &scope);
    Em fnIsNumeric(const Expr *e, const Scope &scope);
    Em fnAbs(const Expr *e, const Scope &scope);
    Em fnRound(const Expr *e, const Scope &scope);
    Em fnCeilingFloor(const Expr *e, const Scope &scope); // CEILING, FLOOR
    Em fnGetDate(const Expr *e, const Scope &scope);      // GETDATE, SYSDATETIME, CURRENT_TIMESTAMP
    Em fnDateAdd(const Expr *e, const Scope &scope);
    Em fnDateDiff(const Expr *e, const Scope &scope);
    Em fnDatePart(const Expr *e, const Scope &scope); // DATEPART, YEAR, MONTH, DAY
    Em fnObjectId(const Expr *e, const Scope &scope);

    // ---- SELECT (emit_select.cpp) ------------------------------------------

    void expandStar(const Scope &scope, const QString &qual, std::vector<OutCol> &out) const;
    bool sameExpr(const Expr *a, const Expr *b, const Scope &scope) const;
    void checkGrouping(const Select *s, const Scope &scope) const;
    QString selectTerm(const Select *s, const Scope *parent, std::vector<OutCol> *outCols,
                       const std::vector<SqlType> *assignTypes, Scope &scope);
    QString orderBy(const std::vector<OrderItem> &items, Scope &scope, const std::vector<OutCol> &cols);
    std::vector<OrderItem> compoundOrder(const Select *s, const std::vector<OutCol> &cols);
    QString select(const Select *s, const Scope *parent, std::vector<OutCol> *outCols,
                   const std::vector<SqlType> *assignTypes);

    // ---- statements (emit_statements.cpp) ----------------------------------

    static Step sqlStep(const QString &sql)
    {
        Step s;
        s.sql = sql;
        return s;
    }

    QString insert(const Stmt *s);
    static int targetIndex(const Stmt *s);
    QString update(const Stmt *s);
    QString remove(const Stmt *s);
    QString createTable(const Stmt *s);
    void declareTable(const Stmt *s);
    static QString createdKey(const TableRef &t);
};

} // namespace vel::tsql
