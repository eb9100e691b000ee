#pragma once
// The parsed form of a T-SQL text. Nodes live in an Arena owned by the parse
// result; pointers between them stay valid as long as the arena lives.

#include <QString>

#include <deque>
#include <vector>

namespace vel::tsql {

struct Select;

// A type as written in CAST/CONVERT/CREATE TABLE: VARCHAR(10), NUMERIC(18,3), INT...
struct TypeName {
    QString name;     // upper case
    int arg1 = -1;    // length or precision
    int arg2 = -1;    // scale
    bool max = false; // VARCHAR(MAX)
};

struct Expr {
    enum Kind {
        NullLit,
        IntLit,   // text: digits
        DecLit,   // text: 12.5
        FloatLit, // text: 1e5
        StrLit,   // text: the value
        BinLit,   // text: the hex digits of 0x...
        Column,   // qual (may be empty) . text
        Star,     // * or qual.*  (only inside COUNT(*) and select lists)
        Unary,    // text: "-", "+", "~", "NOT"; args[0]
        Binary,   // text: operator or "AND"/"OR"; args[0], args[1]
        IsNull,   // args[0] IS [NOT] NULL  (negated)
        Between,  // args[0] [NOT] BETWEEN args[1] AND args[2]
        InList,   // args[0] [NOT] IN (args[1..])
        InSelect, // args[0] [NOT] IN (select)
        Exists,   // EXISTS (select)
        Like,     // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
        Func,     // text: upper-case name; args; distinct; star (COUNT(*))
        Cast,     // CAST(args[0] AS type)
        Convert,  // CONVERT(type, args[0] [, args[1] style])
        Case,     // operand (optional), whens: pairs in args (when, then) from index 0, elseExpr
        Subquery, // (select)
    };
    Kind kind = NullLit;
    int pos = 0;
    QString text;
    QString qual;
    bool negated = false;
    bool distinct = false;
    bool national = false;
    bool attempt = false; // TRY_CAST, TRY_CONVERT: NULL where the conversion fails
    int ordinal = -1; // StrLit: the string's place in the text (-1: made by the translator)
    std::vector<Expr *> args;
    Expr *operand = nullptr;  // CASE operand
    Expr *elseExpr = nullptr; // CASE ELSE
    TypeName type;            // CAST/CONVERT target
    Select *select = nullptr; // subqueries
};

struct TableRef {
    QString name;              // table name (last part), as written
    QString database;          // the database part of db.schema.table, when written
    QString written;           // every part, as written (for messages)
    bool temp = false;         // #name / ##name
    Select *derived = nullptr; // (select) alias
    QString alias;
    int pos = 0;
};

struct Join {
    enum Type { First, Inner, Left, Right, Full, Cross, Comma };
    Type type = First;
    TableRef source;
    Expr *on = nullptr;
};

struct SelectItem {
    Expr *expr = nullptr; // null for * / qual.*
    QString alias;
    bool hasAlias = false;
    bool star = false;
    QString starQual;
};

struct OrderItem {
    Expr *expr = nullptr;
    bool desc = false;
};

struct Select {
    int pos = 0;
    bool distinct = false;
    Expr *top = nullptr;
    std::vector<SelectItem> items;
    std::vector<Join> from;
    Expr *where = nullptr;
    std::vector<Expr *> groupBy;
    Expr *having = nullptr;
    std::vector<OrderItem> orderBy;
    // UNION / UNION ALL / EXCEPT / INTERSECT followed by the next select
    std::vector<std::pair<QString, Select *>> compound;
};

struct ColumnDef {
    QString name;
    TypeName type;
    bool identity = false;
    bool notNull = false;
    bool primaryKey = false;
    Expr *defaultValue = nullptr;
};

struct SetItem {
    QString qual;
    QString column;
    Expr *value = nullptr;
};

struct Stmt {
    enum Kind { SelectStmt, Insert, Update, Delete, If, Block, CreateTable, CreateIndex, DropTable, Truncate };
    Kind kind = SelectStmt;
    int pos = 0;
    Select *select = nullptr;                // SELECT, INSERT ... SELECT
    TableRef table;                          // INSERT/DELETE/CREATE/DROP/TRUNCATE target; UPDATE target name
    std::vector<QString> columns;            // INSERT column list
    std::vector<std::vector<Expr *>> values; // INSERT VALUES rows
    std::vector<SetItem> sets;               // UPDATE SET
    std::vector<Join> from;                  // UPDATE/DELETE ... FROM
    Expr *where = nullptr;
    Expr *cond = nullptr;         // IF
    std::vector<Stmt *> body;     // IF then / BEGIN..END
    std::vector<Stmt *> elseBody; // IF else
    bool hasElse = false;
    std::vector<ColumnDef> columnDefs; // CREATE TABLE
    bool ifExists = false;             // DROP TABLE IF EXISTS
    QString indexName;                 // CREATE INDEX (columns: `columns`, " DESC" appended)
    bool unique = false;
};

class Arena {
public:
    Expr *expr() { return &m_exprs.emplace_back(); }
    Select *select() { return &m_selects.emplace_back(); }
    Stmt *stmt() { return &m_stmts.emplace_back(); }

private:
    std::deque<Expr> m_exprs;
    std::deque<Select> m_selects;
    std::deque<Stmt> m_stmts;
};

} // namespace vel::tsql
