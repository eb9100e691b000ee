/*
 * Builds the messages the T-SQL layer raises and maps a message back to its number. Each message
 * is a fixed sentence whose %1, %2… placeholders QString::arg fills with names or values.
 * sqlServerErrorNumber tests a message against the kKnown rows from top to bottom with matches(),
 * where '*' in a pattern spans any run of characters. It returns the number of the first row that
 * matches, or 0. The wording here lines up with rows of that table, so a sentence edited in one
 * place and not the other maps to 0 or to another row.
 */
#include "errors.h"

#include <QStringView>

namespace vel::tsql {

QString nestedTooDeeply()
{
    return QStringLiteral(
        "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.");
}

// The level is fixed in this text, but its row, 125, has '*' in that place, so "level 10." still
// matches.
QString caseNestedTooDeeply() { return QStringLiteral("Case expressions may only be nested to level 10."); }

QString numberOutOfRange(const QString &digits)
{
    // The digits go in as given, with no formatting; row 1007 matches whatever text fills the
    // quotes.
    return QStringLiteral("The number '%1' is out of the range for numeric representation (maximum precision 38).")
        .arg(digits);
}

QString notGrouped(const QString &column)
{
    return QStringLiteral(
               "Column '%1' is invalid in the select list because it is not contained in either an aggregate "
               "function or the GROUP BY clause.")
        .arg(column);
}

QString notGroupedHaving(const QString &column)
{
    return QStringLiteral(
               "Column '%1' is invalid in the HAVING clause because it is not contained in either an aggregate "
               "function or the GROUP BY clause.")
        .arg(column);
}

QString coalesceAllNull()
{
    return QStringLiteral(
        "At least one of the arguments to COALESCE must be an expression that is not the NULL constant.");
}

QString caseAllNull()
{
    return QStringLiteral("At least one of the result expressions in a CASE specification must be an expression other "
                          "than the NULL constant.");
}

QString invalidTop() { return QStringLiteral("A TOP or FETCH clause contains an invalid value."); }

QString invalidObjectName(const QString &name) { return QStringLiteral("Invalid object name '%1'.").arg(name); }

QString valueOverflow(const char *typeName, const QString &value)
{
    // QLatin1String reads typeName as a zero-terminated Latin-1 string, so it must not be null;
    // the two-argument arg fills %1 and %2 in one pass.
    return QStringLiteral("Arithmetic overflow error for data type %1, value = %2.")
        .arg(QLatin1String(typeName), value);
}

QString dateOutOfRange()
{
    return QStringLiteral(
        "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.");
}

QString dateAddOverflow() { return QStringLiteral("Adding a value to a 'datetime' column caused an overflow."); }

QString incorrectSyntaxNear(const QString &near) { return QStringLiteral("Incorrect syntax near '%1'.").arg(near); }

QString incorrectSyntaxNearKeyword(const QString &keyword)
{
    return QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(keyword);
}

QString duplicateKey(const QString &kind, const QString &constraint, const QString &object)
{
    // The three-argument arg replaces %1, %2 and %3 in a single pass, so a "%1" inside a
    // constraint or object name stays as text and is not substituted again.
    return QStringLiteral("Violation of %1 constraint '%2'. Cannot insert duplicate key in object '%3'.")
        .arg(kind, constraint, object);
}

QString duplicateKeyRow(const QString &object, const QString &index)
{
    return QStringLiteral("Cannot insert duplicate key row in object '%1' with unique index '%2'.").arg(object, index);
}

QString nullNotAllowed(const QString &column, const QString &qualified, const QString &statement)
{
    return QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls. %3 "
                          "fails.")
        .arg(column, qualified, statement);
}

QString constraintConflict(const QString &statement, const QString &kind, const QString &constraint,
                           const QString &database, const QString &object, const QString &column)
{
    QString m = QStringLiteral("The %1 statement conflicted with the %2 constraint \"%3\". The conflict occurred in "
                               "database \"%4\", table \"%5\"")
                    .arg(statement, kind, constraint, database, object);
    // With column empty the sentence ends right after the table's closing quote, as in `table
    // "dbo.T".`. Row 547's trailing `"*".` matches both forms, because its last '*' can span ",
    // column 'c'" or nothing.
    if (!column.isEmpty())
        m += QStringLiteral(", column '%1'").arg(column);
    // The period goes on last, so it ends the sentence whether or not the column clause was
    // appended.
    return m + QLatin1Char('.');
}

QString orderByNotInSelectList()
{
    return QStringLiteral("ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT "
                          "or EXCEPT operator.");
}

QString orderByPositionOutOfRange(const QString &position)
{
    return QStringLiteral("The ORDER BY position number %1 is out of range of the number of items in the select list.")
        .arg(position);
}

namespace {

// One row of the lookup table; the char16_t literal lets QStringView wrap the pattern with no
// conversion.
struct Known {
    int number;
    const char16_t *pattern; // '*' stands for any text (a value or a name)
};

// Longer, more specific patterns first where two could match.
const Known kKnown[] = {
    {191,
     u"Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."},
    {125, u"Case expressions may only be nested to level *."},
    {1007, u"The number '*' is out of the range for numeric representation (maximum precision 38)."},
    {8120,
     u"Column '*' is invalid in the select list because it is not contained in either an aggregate function or the "
     u"GROUP BY clause."},
    {8121,
     u"Column '*' is invalid in the HAVING clause because it is not contained in either an aggregate function or the "
     u"GROUP BY clause."},
    {4127, u"At least one of the arguments to COALESCE must be an expression that is not the NULL constant."},
    {8133,
     u"At least one of the result expressions in a CASE specification must be an expression other than the NULL "
     u"constant."},
    {1014, u"A TOP or FETCH clause contains an invalid value."},
    {104,
     u"ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT "
     u"operator."},
    {108, u"The ORDER BY position number * is out of range of the number of items in the select list."},
    {208, u"Invalid object name '*'."},
    {207, u"Invalid column name '*'."},
    {209, u"Ambiguous column name '*'."},
    {220, u"Arithmetic overflow error for data type *, value = *."},
    {8115, u"Arithmetic overflow error converting * to data type *."},
    {242, u"The conversion of a * data type to a * data type resulted in an out-of-range value."},
    {517, u"Adding a value to a 'datetime' column caused an overflow."},
    {245, u"Conversion failed when converting the * value '*' to data type *."},
    {109, u"There are more columns in the INSERT statement than values specified in the VALUES clause.*"},
    {110, u"There are fewer columns in the INSERT statement than values specified in the VALUES clause.*"},
    {515, u"Cannot insert the value NULL into column '*', table '*'; column does not allow nulls. * fails."},
    {2627, u"Violation of * constraint '*'. Cannot insert duplicate key in object '*'.*"},
    {2601, u"Cannot insert duplicate key row in object '*' with unique index '*'.*"},
    {547,
     u"The * statement conflicted with the * constraint \"*\". The conflict occurred in database \"*\", table "
     u"\"*\"*."},
    {8116, u"Argument data type * is invalid for argument * of * function."},
    {402, u"The data types * and * are incompatible in the * operator."},
    {195, u"'*' is not a recognized built-in function name."},
    {174, u"The * function requires * argument(s)."},
    {189, u"The * function requires * to * arguments."},
    {156, u"Incorrect syntax near the keyword '*'."},
    {8154, u"The table '*' is ambiguous."},
    {241, u"Conversion failed when converting date and/or time from character string."},
    {8114, u"Error converting data type * to *."},
    {8134, u"Divide by zero error encountered."},
    {8152, u"String or binary data would be truncated."},
    {105, u"Unclosed quotation mark after the character string '*'."},
    {281, u"* is not a valid style number when converting from * to a character string."},
    {155, u"'*' is not a recognized datepart option."},
    {102, u"Incorrect syntax near '*'."},
    {102, u"Incorrect syntax near the end of the statement."},
};

// Whether `text` matches `pattern`, '*' matching any run of characters.
bool matches(QStringView text, QStringView pattern)
{
    // t and p walk the text and the pattern. starP is the pattern index of the latest '*' (-1
    // before any), and starT is the text index where that star's span currently ends.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // A star first matches nothing: remember where it is and go on with the pattern's next
        // character.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            // A mismatch with no star before it means the literal part differs, and no later
            // position can help.
            return false;
        }
    }
    // Once the text is used up, stars left in the pattern may match nothing. So the trailing ".*"
    // of rows 2627 and 2601 also accepts a message that stops at the period.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

int sqlServerErrorNumber(const QString &message)
{
    // Rows are tried in table order and the first match wins. Where two rows could both match one
    // message, the more specific row must stay first.
    for (const Known &k : kKnown)
        if (matches(message, QStringView(k.pattern)))
            return k.number;
    // A message that no row matches gives 0.
    return 0;
}

} // namespace vel::tsql
