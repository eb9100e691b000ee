#pragma once
// Constant filters carried into grouped derived tables.
//
// SQLite groups every row of a derived table such as
//   (SELECT PRODUCT_CODE, MAX(reg_date) AS reg_date FROM S_PRODUCT_STORE
//    GROUP BY PRODUCT_CODE) A ... WHERE AA.PRODUCT_CODE = 'P-001'
// before the outer query keeps the one product it joins on, so the cost grows
// with the whole ledger. When the outer query pins a grouped column of the
// derived table to a constant (through equalities in its WHERE and the ON
// conditions that join the derived table), the same constant filter may go
// inside the derived table, where an index serves it.
//
// The proof works on the FROM list as SQLite runs it (left-deep) and only
// with equalities between plain columns and literals of one kind (text with
// text, whole numbers with whole numbers; text compares case-blind and
// without trailing blanks everywhere, so equality stays transitive). Facts
// flow from the WHERE down to the FROM entries:
//   - inner and cross joins: the WHERE and the ON conditions together hold for
//     both sides;
//   - LEFT JOIN: the WHERE speaks for the preserved left side only; the right
//     side gets what its ON condition implies given the left side's facts (its
//     rows that no left row can match are never used);
//   - RIGHT JOIN: the same, mirrored;
//   - FULL JOIN: nothing.
// OR, comparisons other than =, expressions, conversions between kinds and
// classes of equal columns that meet two different constants give nothing.

#include "ast.h"

#include <QString>

#include <functional>
#include <vector>

namespace vel::tsql::pushdown {

// What an equality may relate: text only with text, whole numbers only with
// whole numbers.
enum class Kind { None, Text, Integer };

// A column of one of the FROM entries: its index in the FROM list and its
// name in lower case. source < 0 or kind None: not usable.
struct ColumnRef {
    int source = -1;
    QString column;
    Kind kind = Kind::None;
};

// Resolves a column expression of the WHERE or an ON condition against the
// FROM list of the same SELECT (never an enclosing query).
using Resolver = std::function<ColumnRef(const Expr *)>;

// One filter: FROM entry `source`, its column `column` (lower case), equal to
// the literal `value` (an expression of the statement).
struct Filter {
    int source = -1;
    QString column;
    const Expr *value = nullptr;
};

// The column = constant filters that each FROM entry may be restricted by
// without changing the result of the SELECT.
std::vector<Filter> constantFilters(const std::vector<Join> &from, const Expr *where, const Resolver &resolve);

// A copy of the derived table's SELECT with those of `filters` (all for this
// derived table) that name one of its plain GROUP BY columns added to its
// WHERE; null when none applies. Refused whole: TOP, UNION and the like, no
// GROUP BY, a * in the select list.
const Select *withFilters(const Select *derived, const std::vector<Filter> &filters, Arena &arena);

} // namespace vel::tsql::pushdown
