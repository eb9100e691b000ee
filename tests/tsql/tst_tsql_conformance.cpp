// The embedded engine is where statements are tried before they meet the
// plant's server: one table of statements with what SQL Server gives for
// each, its first value or its error number and message, run through a real
// embedded database.

#include "db/tsql/errors.h"
#include "db/tsql/translator.h"
#include "testfolder.h"
#include "tsqlfixture.h"

#include <QTest>

#include <sqlite3.h>

namespace {

// A statement of `times` repeats of `part` between `head` and `tail`.
QString repeated(const char *head, const char *part, int times, const char *tail)
{
    // Concatenates head, `times` copies of part, and tail; e.g. repeated("SELECT ", "- ", 3, "i")
    // gives "SELECT - - - i". A count of zero leaves just head and tail, which is how "SELECT
    // DATALENGTH(0x)"-style boundaries could be built.
    return QString::fromLatin1(head) + QString::fromLatin1(part).repeated(times) + QString::fromLatin1(tail);
}

// How a value reads in the table below: numbers as SQL Server's client
// shows them, text as it is.
QString shown(const QVariant &v)
{
    // An invalid QVariant is what value() hands back when the statement produced no row, so
    // "HAVING ... false" rows expect "<no row>" rather than an empty text.
    if (!v.isValid())
        return QStringLiteral("<no row>");
    // A valid but null QVariant is a SQL NULL, kept apart from the invalid no-row case above so
    // the table can tell the two apart.
    if (v.isNull())
        return QStringLiteral("NULL");
    // Binary values read as upper-case hex with a 0x prefix; the constant 0x141 is stored as the
    // two bytes 01 41 and so reads "0x0141".
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex().toUpper());
    // Doubles are printed with 17 significant digits, enough to tell any two distinct doubles
    // apart, so a value just off the expected one does not round to the same text; 2.5 still
    // prints as "2.5".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    // Everything else, including integers, decimals and texts, is compared in the form
    // QVariant::toString gives it.
    return v.toString();
}

} // namespace

// A data-driven Qt test: each *_data slot fills a table of rows, and the slot of the same name
// runs once per row against one embedded database made in initTestCase and shared by every row, so
// each row that makes tables drops them again before the next.
class TstTsqlConformance : public QObject {
    Q_OBJECT

    vel::test::TestFolder m_folder;
    // Owns the fixture for the whole run; every slot reaches the database through it, and it is
    // reset in cleanupTestCase.
    std::unique_ptr<vel::test::TsqlFixture> m_db;

private slots:
    // Runs once before any row; B_CAR and T_VAL are filled without being created here, so their
    // schema comes with the fixture, and the rows inserted here are what every expected value
    // below is computed from.
    void initTestCase()
    {
        // The database file lives in the test folder, under the name the NOT NULL messages later
        // quote as the database 'conformance'.
        m_db = std::make_unique<vel::test::TsqlFixture>(m_folder.file(QStringLiteral("conformance.db")));
        // Two cars, CAR01 and CAR02; the COUNT(*) results of 2, the ORDER BY results and the
        // duplicate-key rows all rest on exactly these two codes.
        m_db->run(
            QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('CAR01', 'first'), ('CAR02', 'second')"));
        // One row whose values the arithmetic rows are traced from: i is 7, num 12, f 2.5, txt
        // 'abc', and ni is left NULL so its DATALENGTH reads NULL.
        m_db->run(QStringLiteral(
            "INSERT INTO T_VAL (txt, num, i, b, f, dt) VALUES ('abc', 12, 7, 1, 2.5, '2026-12-12 08:00:00')"));
    }
    // Closes the database at the end of the run, while the folder holding its file still exists.
    void cleanupTestCase() { m_db.reset(); }

    // error 0: the statement runs and its first value reads `expected`, or
    // fails with exactly that "Unsupported T-SQL: ..." message; otherwise it
    // fails with that number and exactly that message.
    void statements_data()
    {
        // Each row carries the statement, the SQL Server error number (0 when it should run or
        // when the layer refuses it in its own words) and either the first value or the exact
        // message.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");
        // Rows that must run; `value` is the text shown() must produce for the first column of the
        // first row.
        auto ok = [](const char *name, const QString &sql, const char *value) {
            QTest::newRow(name) << sql << 0 << QString::fromUtf8(value);
        };
        // Rows that must fail; number is the SQL Server error that sqlServerErrorNumber must read
        // back from the message, or 0 for an "Unsupported T-SQL:" refusal.
        auto refused = [](const char *name, const QString &sql, int number, const QString &message) {
            QTest::newRow(name) << sql << number << message;
        };
        // The message shared by every row refused for nesting with error 191; it is taken from the
        // layer itself rather than written out here.
        const QString tooDeep = vel::tsql::nestedTooDeeply();

        // deep and long expressions: SQL Server's limits, no crash, and flat
        // chains of any length
        refused("11 nested CASE",
                repeated("SELECT ", "CASE WHEN 1=1 THEN ", 11, "1") + QStringLiteral(" END").repeated(11), 125,
                QStringLiteral("Case expressions may only be nested to level 10."));
        // Ten nested CASE is the last depth SQL Server accepts, so this row and the one above pin
        // the limit from both sides.
        ok("10 nested CASE", repeated("SELECT ", "CASE WHEN 1=1 THEN ", 10, "1") + QStringLiteral(" END").repeated(10),
           "1");
        // Far past the limit the CASE depth error must still win over the generic 191 and must
        // come without the parser running out of stack.
        refused("10000 nested CASE",
                repeated("SELECT ", "CASE WHEN 1=1 THEN ", 10000, "1") + QStringLiteral(" END").repeated(10000), 125,
                QStringLiteral("Case expressions may only be nested to level 10."));
        // 10000 NOTs, minus signs, function calls, subqueries, derived tables, parentheses and IFs
        // each have to be turned away with 191 instead of crashing the translator or reaching the
        // engine.
        refused("10000 nested NOT", repeated("SELECT 1 WHERE ", "NOT ", 10000, "1=1"), 191, tooDeep);
        refused("10000 unary minus", repeated("SELECT ", "- ", 10000, "i FROM T_VAL"), 191, tooDeep);
        refused("10000 nested ISNULL",
                repeated("SELECT ", "ISNULL(", 10000, "1") + QStringLiteral(",0)").repeated(10000), 191, tooDeep);
        refused("10000 nested CONVERT",
                repeated("SELECT ", "CONVERT(INT, ", 10000, "1") + QStringLiteral(")").repeated(10000), 191, tooDeep);
        refused("10000 nested subqueries",
                repeated("SELECT ", "(SELECT ", 10000, "1") + QStringLiteral(")").repeated(10000), 191, tooDeep);
        refused("10000 nested derived tables",
                repeated("SELECT * FROM ", "(SELECT * FROM ", 10000, "B_CAR") + QStringLiteral(") t").repeated(10000),
                191, tooDeep);
        refused("10000 nested parentheses", repeated("SELECT ", "(", 10000, "1") + QStringLiteral(")").repeated(10000),
                191, tooDeep);
        // IF statements are nested with nothing between them: repeated("", "IF 1=1 ", 10000,
        // "SELECT 1") is a single statement of 10000 IFs.
        refused("10000 nested IF", repeated("", "IF 1=1 ", 10000, "SELECT 1"), 191, tooDeep);
        // Moderate depths have to keep working: 200 parentheses, 30 ISNULL, 15 subqueries and 30
        // NOT all run, while 40 ISNULL is already refused, so a depth limit lies between 30 and 40
        // for that form.
        ok("200 nested parentheses", repeated("SELECT ", "(", 200, "1") + QStringLiteral(")").repeated(200), "1");
        ok("30 nested ISNULL", repeated("SELECT ", "ISNULL(", 30, "1") + QStringLiteral(",0)").repeated(30), "1");
        refused("40 nested ISNULL", repeated("SELECT ", "ISNULL(", 40, "1") + QStringLiteral(",0)").repeated(40), 191,
                tooDeep);
        ok("15 nested subqueries", repeated("SELECT ", "(SELECT ", 15, "1") + QStringLiteral(")").repeated(15), "1");
        ok("30 nested NOT", repeated("SELECT 1 WHERE ", "NOT ", 30, "1=1"), "1");
        // Thirty minus signs around i=7 cancel in pairs, so the value is 7, not -7.
        ok("30 unary minus", repeated("SELECT ", "- ", 30, "i FROM T_VAL"), "7");
        // One literal plus 94 "+1" terms is 95 ones, so the sum reads 95; the 5000-term row checks
        // that a flat chain has no length limit, unlike nesting.
        ok("95 + terms", repeated("SELECT 1", "+1", 94, ""), "95");
        ok("5000 + terms", repeated("SELECT 1", "+1", 4999, ""), "5000");
        // i plus 94 more i is 95 × 7 = 665.
        ok("95 + terms on a column", repeated("SELECT i", "+i", 94, " FROM T_VAL"), "665");
        // The first test fails and one of the 89 OR terms matches CAR01, so exactly one car
        // counts.
        ok("90 OR terms", repeated("SELECT COUNT(*) FROM B_CAR WHERE car_code = 'x'", " OR car_code = 'CAR01'", 89, ""),
           "1");
        // Every AND term holds for both cars, so however long the chain, the count stays 2.
        ok("200 AND terms", repeated("SELECT COUNT(*) FROM B_CAR WHERE 1=1", " AND car_code <> 'x'", 199, ""), "2");
        ok("5000 AND terms", repeated("SELECT COUNT(*) FROM B_CAR WHERE 1=1", " AND car_code <> 'x'", 4999, ""), "2");
        // 'abc' followed by 99 'a' characters; the expected text is built the same way so it is
        // compared at full length.
        ok("100 text parts", repeated("SELECT txt", " + 'a'", 99, " FROM T_VAL"),
           QByteArray("abc").append(QByteArray(99, 'a')).constData());
        // LEN of 'abc' plus 4999 single-letter parts is 3 + 4999 = 5002.
        ok("5000 text parts",
           QStringLiteral("SELECT LEN(txt") + QStringLiteral(" + 'a'").repeated(4999) + QStringLiteral(") FROM T_VAL"),
           "5002");
        // Each of the 1250 runs "+i-i+3" adds 3 to i, giving 7 + 3750 = 3757; the chain has to
        // stay left-associative for the i's to cancel.
        ok("5000 terms added and subtracted on a column", repeated("SELECT i", "+i-i+3", 1250, " FROM T_VAL"), "3757");
        // Each run adds 0.5 to num, so 12 + 1250 × 0.5 = 637.
        ok("5000 decimal terms on a column", repeated("SELECT num", "+num-num+0.5", 1250, " FROM T_VAL"), "637");
        // A thousand multiplications are refused with 191 while 5000 additions run, so long
        // multiplicative chains count against the depth limit here.
        refused("1000 multiplications on a column", repeated("SELECT i", "*1", 999, " FROM T_VAL"), 191, tooDeep);
        // Zero minus 7 two thousand times is -14000; reading the minus signs as right-associative
        // would flip every other sign.
        ok("a subtraction first in every run", repeated("SELECT 0", "-i", 2000, " FROM T_VAL"), "-14000");
        // 10 - (2 - 3) * (4 + 1) - 2 * 3 is 10 - (-5) - 6 = 9.
        ok("precedence kept", QStringLiteral("SELECT 10 - (2 - 3) * (4 + 1) - 2 * 3"), "9");
        // With i=7: 7 - 4 * 8 - 7 * 3 = 7 - 32 - 21 = -46.
        ok("precedence kept on columns", QStringLiteral("SELECT i - (i - 3) * (i + 1) - i * 3 FROM T_VAL"), "-46");

        // accepted by SQLite, refused by SQL Server
        const QString intOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type int.");
        // SQLite would pick some car_code here; SQL Server rejects it with 8120 and names the
        // column qualified by its table.
        refused("column neither grouped nor aggregated", QStringLiteral("SELECT car_code, COUNT(*) FROM B_CAR"), 8120,
                QStringLiteral("Column 'B_CAR.car_code' is invalid in the select list because it is not contained in "
                               "either an aggregate function or the GROUP BY clause."));
        // With an alias, the message qualifies the column by the alias c rather than by the table
        // name.
        refused("aliased table, other column than grouped",
                QStringLiteral("SELECT c.car_name FROM B_CAR c GROUP BY c.car_code"), 8120,
                QStringLiteral("Column 'c.car_name' is invalid in the select list because it is not contained in "
                               "either an aggregate function or the GROUP BY clause."));
        // The HAVING form of the same rule is error 8121 with its own wording.
        refused("having on a column not grouped",
                QStringLiteral("SELECT COUNT(*) FROM B_CAR GROUP BY car_code HAVING car_name = 'x'"), 8121,
                QStringLiteral("Column 'B_CAR.car_name' is invalid in the HAVING clause because it is not contained in "
                               "either an aggregate function or the GROUP BY clause."));
        // A column qualified in the select list but not in GROUP BY is still the grouped column;
        // ORDER BY 1 makes CAR01 the first value.
        ok("grouped column, qualified once",
           QStringLiteral("SELECT B_CAR.car_code, COUNT(*) FROM B_CAR GROUP BY car_code ORDER BY 1"), "CAR01");
        // Grouping by an expression lets the same expression be used in the select list:
        // LEFT('CAR01', 3) + '-' is "CAR-".
        ok("grouped expression", QStringLiteral("SELECT LEFT(car_code, 3) + '-' FROM B_CAR GROUP BY LEFT(car_code, 3)"),
           "CAR-");
        // An outer column inside an aggregating subquery is a constant to it: COUNT(*) of B_CAR is
        // 2, plus o.i of 7, gives 9.
        ok("outer column in a grouped subquery",
           QStringLiteral("SELECT (SELECT COUNT(*) + o.i FROM B_CAR) FROM T_VAL o"), "9");
        // 2147483647 is the largest int, so adding 1 has to fail with 8115 rather than widening
        // the way SQLite does.
        refused("int + int overflow", QStringLiteral("SELECT 2147483647 + 1"), 8115, intOverflow);
        refused("int column arithmetic overflow", QStringLiteral("SELECT i * 2147483647 FROM T_VAL"), 8115,
                intOverflow);
        // Overflow is raised only for an expression actually evaluated; the ELSE branch gives 5.
        ok("overflow in a branch never taken", QStringLiteral("SELECT CASE WHEN 1 = 0 THEN 2147483647 + 1 ELSE 5 END"),
           "5");
        // A literal just past int range is typed bigint, so the sum does not overflow.
        ok("bigint arithmetic", QStringLiteral("SELECT 2147483648 + 1"), "2147483649");
        refused("bigint overflow", QStringLiteral("SELECT 9223372036854775807 + 1"), 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
        refused("float overflow", QStringLiteral("SELECT 1e308*10"), 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type float."));
        refused("float column overflow", QStringLiteral("SELECT f * 1e308 FROM T_VAL"), 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type float."));
        // Division by zero is an error (8134) rather than NULL.
        refused("divide by zero of literals", QStringLiteral("SELECT 1/0"), 8134,
                QStringLiteral("Divide by zero error encountered."));
        // 39 digits are past numeric's maximum precision of 38 and fail with 1007, while the
        // 38-digit row below is accepted.
        refused("39-digit literal", QStringLiteral("SELECT 123456789012345678901234567890123456789"), 1007,
                QStringLiteral("The number '123456789012345678901234567890123456789' is out of the range for numeric "
                               "representation (maximum precision 38)."));
        ok("38-digit literal", QStringLiteral("SELECT CASE WHEN 12345678901234567890123456789012345678 > 0 THEN 1 END"),
           "1");
        // When every COALESCE argument or CASE result is the bare NULL constant, SQL Server
        // refuses the statement (4127 and 8133) instead of returning NULL.
        refused("COALESCE of NULL constants", QStringLiteral("SELECT COALESCE(NULL, NULL)"), 4127,
                QStringLiteral(
                    "At least one of the arguments to COALESCE must be an expression that is not the NULL constant."));
        refused("CASE of NULL constants", QStringLiteral("SELECT CASE WHEN 1 = 1 THEN NULL ELSE NULL END"), 8133,
                QStringLiteral("At least one of the result expressions in a CASE specification must be an expression "
                               "other than the NULL constant."));
        // TOP has to reject a negative count whether it is written as a literal, as an expression
        // (1 - 3) or read from a table.
        refused("TOP (-1)", QStringLiteral("SELECT TOP (-1) car_code FROM B_CAR"), 1014,
                QStringLiteral("A TOP or FETCH clause contains an invalid value."));
        refused("TOP of a negative expression", QStringLiteral("SELECT TOP (1 - 3) car_code FROM B_CAR"), 1014,
                QStringLiteral("A TOP or FETCH clause contains an invalid value."));
        // The subquery returns -i, that is -7, which the TOP check has to catch at run time.
        refused("TOP of a negative value read",
                QStringLiteral("SELECT TOP ((SELECT -i FROM T_VAL)) car_code FROM B_CAR"), 1014,
                QStringLiteral("A TOP or FETCH clause contains an invalid value."));
        // 3 - 2 is 1 row; with car_code DESC that row is CAR02.
        ok("TOP of an expression", QStringLiteral("SELECT TOP (3 - 2) car_code FROM B_CAR ORDER BY car_code DESC"),
           "CAR02");
        // Names of other databases and of SQLite's own tables are reported as unknown objects
        // (208), keeping the schema prefix as written.
        refused("another database", QStringLiteral("SELECT car_code FROM OtherDb.dbo.B_CAR"), 208,
                QStringLiteral("Invalid object name 'OtherDb.dbo.B_CAR'."));
        refused("SQLite's own tables", QStringLiteral("SELECT name FROM sqlite_master"), 208,
                QStringLiteral("Invalid object name 'sqlite_master'."));
        refused("SQLite's own tables, with a schema", QStringLiteral("SELECT * FROM dbo.sqlite_sequence"), 208,
                QStringLiteral("Invalid object name 'dbo.sqlite_sequence'."));
        // OBJECT_ID does not see sqlite_master either, so ISNULL turns its NULL into 0; a real
        // table gives a non-NULL id.
        ok("OBJECT_ID of SQLite's own table", QStringLiteral("SELECT ISNULL(OBJECT_ID('sqlite_master'), 0)"), "0");
        ok("OBJECT_ID of a table", QStringLiteral("SELECT CASE WHEN OBJECT_ID('dbo.B_CAR') IS NULL THEN 0 ELSE 1 END"),
           "1");
        ok("schema-qualified table", QStringLiteral("SELECT COUNT(*) FROM dbo.B_CAR"), "2");
        // A 0x constant with non-hex letters is a syntax error near the whole token.
        refused("binary constant with other letters", QStringLiteral("SELECT 0xZZ"), 102,
                QStringLiteral("Incorrect syntax near '0xZZ'."));
        ok("binary constant", QStringLiteral("SELECT 0x41"), "0x41");
        // An odd number of hex digits is padded with a leading zero: 0x141 becomes the bytes 01
        // 41.
        ok("binary constant of odd length", QStringLiteral("SELECT 0x141"), "0x0141");
        // 0x with no digits is an empty binary value, zero bytes long.
        ok("empty binary constant", QStringLiteral("SELECT DATALENGTH(0x)"), "0");
        // Constants out of a narrow integer type's range fail with 220, and the message quotes the
        // value; -1 is out of range for tinyint, whose range starts at 0.
        refused("int constant into SMALLINT", QStringLiteral("SELECT CAST(40000 AS SMALLINT)"), 220,
                QStringLiteral("Arithmetic overflow error for data type smallint, value = 40000."));
        refused("int constant into TINYINT", QStringLiteral("SELECT CAST(300 AS TINYINT)"), 220,
                QStringLiteral("Arithmetic overflow error for data type tinyint, value = 300."));
        refused("negative into TINYINT", QStringLiteral("SELECT CONVERT(TINYINT, -1)"), 220,
                QStringLiteral("Arithmetic overflow error for data type tinyint, value = -1."));
        // The quoted value is the computed one: 7 × 10000 = 70000.
        refused("int column into SMALLINT", QStringLiteral("SELECT CAST(i * 10000 AS SMALLINT) FROM T_VAL"), 220,
                QStringLiteral("Arithmetic overflow error for data type smallint, value = 70000."));
        // From a decimal the same overflow is 8115 with the generic wording, not 220.
        refused("decimal into SMALLINT", QStringLiteral("SELECT CAST(num * 10000 AS SMALLINT) FROM T_VAL"), 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type smallint."));
        // -32768 is the smallest smallint; adding tinyint 255 gives -32513.
        ok("SMALLINT in range", QStringLiteral("SELECT CAST(-32768 AS SMALLINT) + CAST(255 AS TINYINT)"), "-32513");
        // Values too wide for an int column fail with 8115 whether they arrive as a constant, a
        // CAST or a bigint expression; in the UPDATE, 7 × 1000000000 is past int.
        refused("wide constant into an INT column",
                QStringLiteral("INSERT INTO T_MANY (grp, v) VALUES ('x', 99999999999)"), 8115, intOverflow);
        refused("wide constant into INT", QStringLiteral("SELECT CAST(99999999999 AS INT)"), 8115, intOverflow);
        // ni is an INT column of T_VAL, so storing a bigint product there has to be checked
        // against int range.
        refused("bigint column value into an INT column",
                QStringLiteral("UPDATE T_VAL SET ni = CAST(i AS BIGINT) * 1000000000"), 8115, intOverflow);
        refused(
            "datetime before 1753", QStringLiteral("SELECT CAST('0001-01-01' AS DATETIME)"), 242,
            QStringLiteral(
                "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."));
        refused(
            "datetime column from a text before 1753", QStringLiteral("UPDATE T_VAL SET dt = '1752-12-31'"), 242,
            QStringLiteral(
                "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."));
        // DATEADD past 9999-12-31 is error 517, while one day back is still a valid datetime.
        refused("DATEADD past 9999", QStringLiteral("SELECT DATEADD(day, 1, '9999-12-31')"), 517,
                QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        ok("DATEADD to the last day",
           QStringLiteral("SELECT CONVERT(VARCHAR(10), DATEADD(day, -1, '9999-12-31'), 120)"), "9999-12-30");
        // A UNION takes the int type of the other term, so 'a' has to convert and fails with 245.
        refused("UNION of int and text", QStringLiteral("SELECT 1 UNION SELECT 'a'"), 245,
                QStringLiteral("Conversion failed when converting the varchar value 'a' to data type int."));
        // With text first and int second, the int type still wins, and the message quotes the
        // first text that fails to convert, 'CAR01'.
        refused("UNION of text and int", QStringLiteral("SELECT car_code FROM B_CAR UNION ALL SELECT 2"), 245,
                QStringLiteral("Conversion failed when converting the varchar value 'CAR01' to data type int."));
        // '2' converts to int, so the sum is 1 + 2 = 3.
        ok("UNION of int and a number as text",
           QStringLiteral("SELECT SUM(x) FROM (SELECT 1 AS x UNION ALL SELECT '2') t"), "3");
        // ORDER BY after a compound select orders the whole of it (each
        // first value is the row that neither term order nor the engine's
        // duplicate removal would put first)
        ok("UNION ORDER BY a column name",
           QStringLiteral("SELECT car_code, car_name FROM B_CAR UNION SELECT 'CAR03', 'third' ORDER BY car_name DESC"),
           "CAR03");
        // CAR00 comes from the second term; DESC on car_code puts CAR02 above CAR01 and CAR00.
        ok("UNION ALL ORDER BY a column name",
           QStringLiteral(
               "SELECT car_code, car_name FROM B_CAR UNION ALL SELECT 'CAR00', 'zero' ORDER BY car_code DESC"),
           "CAR02");
        ok("UNION ORDER BY an alias",
           QStringLiteral("SELECT car_code AS code, car_name AS nm FROM B_CAR UNION SELECT 'CAR09', 'zero' ORDER BY nm "
                          "DESC, code"),
           "CAR09");
        // Ascending by nm, 'after' sorts before 'first' and 'second'.
        ok("UNION ALL ORDER BY an alias, ascending",
           QStringLiteral("SELECT car_name AS nm FROM B_CAR UNION ALL SELECT 'after' ORDER BY nm"), "after");
        // The alias is a bracketed Hangul name and the ORDER BY has to resolve it; the Hangul
        // value sorts after the Latin names when descending.
        ok("UNION ORDER BY a bracketed Korean alias",
           QStringLiteral("SELECT car_name AS [차량명] FROM B_CAR UNION SELECT N'한국' ORDER BY [차량명] DESC"),
           "한국");
        ok("UNION ALL ORDER BY a bracketed Korean alias",
           QStringLiteral("SELECT N'가' AS [구분], 1 AS n UNION ALL SELECT N'다', 2 UNION ALL SELECT N'나', 3 ORDER BY "
                          "[구분] DESC"),
           "다");
        // Ordinal 2 is car_name; descending puts 'zero' first, on row CAR09.
        ok("UNION ORDER BY an ordinal",
           QStringLiteral("SELECT car_code, car_name FROM B_CAR UNION SELECT 'CAR09', 'zero' ORDER BY 2 DESC"),
           "CAR09");
        ok("UNION ALL ORDER BY an ordinal",
           QStringLiteral("SELECT car_code, car_name FROM B_CAR UNION ALL SELECT 'CAR00', 'zero' ORDER BY 1 DESC"),
           "CAR02");
        // Descending and case-insensitive gives C, then B, then a; a binary order would put
        // lower-case 'a' first.
        ok("UNION ORDER BY ignores case as the collation does",
           QStringLiteral("SELECT 'B' AS x UNION SELECT 'a' UNION SELECT 'C' ORDER BY x DESC"), "C");
        // ORDER BY may name a column with the first term's alias, c.car_name, even though it
        // applies to the whole compound.
        ok("UNION ORDER BY a column as the first term qualifies it",
           QStringLiteral(
               "SELECT c.car_code, c.car_name FROM B_CAR c UNION SELECT 'CAR03', 'third' ORDER BY c.car_name "
               "DESC"),
           "CAR03");
        const QString notShown = QStringLiteral(
            "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT "
            "operator.");
        // After a compound select, ORDER BY may only name a column in the select list (error 104),
        // qualified or not.
        refused("UNION ORDER BY a column not shown",
                QStringLiteral("SELECT car_code FROM B_CAR UNION SELECT 'CAR03' ORDER BY car_name"), 104, notShown);
        refused("UNION ALL ORDER BY a qualified column not shown",
                QStringLiteral("SELECT c.car_code FROM B_CAR c UNION ALL SELECT 'CAR03' ORDER BY c.car_name"), 104,
                notShown);
        // A position past the select list, or position 0, is error 108 with the number quoted.
        refused("UNION ORDER BY a position past the select list",
                QStringLiteral("SELECT car_code FROM B_CAR UNION SELECT 'CAR03' ORDER BY 2"), 108,
                QStringLiteral(
                    "The ORDER BY position number 2 is out of range of the number of items in the select list."));
        // Position 0 is refused even without a UNION.
        refused("ORDER BY position 0", QStringLiteral("SELECT car_code FROM B_CAR ORDER BY 0"), 108,
                QStringLiteral(
                    "The ORDER BY position number 0 is out of range of the number of items in the select list."));
        refused("unknown date part", QStringLiteral("SELECT DATEPART(fortnight, dt) FROM T_VAL"), 155,
                QStringLiteral("'fortnight' is not a recognized datepart option."));

        // clear words for what the layer does not do
        refused(
            "COLLATE", QStringLiteral("SELECT txt COLLATE Latin1_General_CS_AS FROM T_VAL"), 0,
            QStringLiteral("Unsupported T-SQL: COLLATE in an expression (comparisons use the database's collation)"));
        // Features the layer does not translate are refused with its own "Unsupported T-SQL:" text
        // and error 0; statements() checks that text alone.
        refused("PIVOT", QStringLiteral("SELECT * FROM T_MANY PIVOT (SUM(v) FOR grp IN ([a], [b])) p"), 0,
                QStringLiteral("Unsupported T-SQL: PIVOT"));
        refused("sys.tables", QStringLiteral("SELECT name FROM sys.tables"), 0,
                QStringLiteral("Unsupported T-SQL: system catalog view sys.tables"));
        refused("INFORMATION_SCHEMA", QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES"), 0,
                QStringLiteral("Unsupported T-SQL: system catalog view INFORMATION_SCHEMA.TABLES"));
        // DATEADD with iso_week is refused, while DATEPART of iso_week below is supported.
        refused("DATEADD of iso_week", QStringLiteral("SELECT DATEADD(iso_week, 1, dt) FROM T_VAL"), 0,
                QStringLiteral("Unsupported T-SQL: date part iso_week in DATEADD"));
        // weekday counts from Sunday as 1, so this Sunday is 1 and the Saturday below is 7.
        ok("weekday, weeks from Sunday", QStringLiteral("SELECT DATEPART(weekday, '2026-12-13')"), "1");
        ok("dw of a Saturday", QStringLiteral("SELECT DATEPART(dw, CAST('2026-12-12' AS DATETIME))"), "7");
        // 2027-01-01 still falls in ISO week 53 of the year before; dt of T_VAL, 2026-12-12, is in
        // ISO week 50.
        ok("iso_week", QStringLiteral("SELECT DATEPART(iso_week, '2027-01-01')"), "53");
        ok("isowk", QStringLiteral("SELECT DATEPART(isowk, dt) FROM T_VAL"), "50");
        // results as SQL Server gives them
        ok("CONVERT input style 103",
           QStringLiteral("SELECT CONVERT(VARCHAR(10), CONVERT(DATETIME, '01/02/2026', 103), 120)"), "2026-02-01");
        ok("CONVERT input style 101",
           QStringLiteral("SELECT CONVERT(VARCHAR(10), CONVERT(DATETIME, '01/02/2026', 101), 120)"), "2026-01-02");
        ok("CONVERT input style 104 of a column",
           QStringLiteral("SELECT CONVERT(VARCHAR(10), CONVERT(DATETIME, txt + '13.01.2026', 104), 120) FROM (SELECT "
                          "'' AS txt) t"),
           "2026-01-13");
        // With style 3, a two-digit year of 49 is read as 2049.
        ok("CONVERT input style 3, two-digit year",
           QStringLiteral("SELECT CONVERT(VARCHAR(10), CONVERT(DATETIME, '31/12/49', 3), 120)"), "2049-12-31");
        // Style 103 is day first, so '31/02/2026' names a day February does not have and fails
        // with 241.
        refused("CONVERT input style 103, no such day", QStringLiteral("SELECT CONVERT(DATETIME, '31/02/2026', 103)"),
                241, QStringLiteral("Conversion failed when converting date and/or time from character string."));
        // Float styles 1 and 2 print in exponent form with 8 and 16 significant digits and a
        // three-digit exponent.
        ok("float style 2", QStringLiteral("SELECT CONVERT(VARCHAR(30), CAST(0.1 AS FLOAT), 2)"),
           "1.000000000000000e-001");
        ok("float style 1 of a column", QStringLiteral("SELECT CONVERT(VARCHAR(30), f, 1) FROM T_VAL"),
           "2.5000000e+000");
        // A plain CAST of a float to text keeps six significant digits: 123456789 reads
        // 1.23457e+008.
        ok("float as text", QStringLiteral("SELECT CAST(CAST(123456789 AS FLOAT) AS VARCHAR(30))"), "1.23457e+008");
        // Float styles other than the known ones fail with 281, quoting the style number.
        refused("float style that does not exist", QStringLiteral("SELECT CONVERT(VARCHAR(30), f, 7) FROM T_VAL"), 281,
                QStringLiteral("7 is not a valid style number when converting from float to a character string."));
        // 1/3.0 is a decimal with six decimals, 0.333333, not a double.
        ok("decimal division keeps six decimals", QStringLiteral("SELECT 1 WHERE 1/3.0 = 0.333333"), "1");
        // 2/3.0 is cut to 0.666666 rather than rounded to 0.666667.
        ok("decimal division is cut, not rounded", QStringLiteral("SELECT CAST(2/3.0 AS VARCHAR(20))"), "0.666666");
        // num / 7, that is 12/7, keeps more than six decimals, so it equals the 14-decimal text
        // and not 1.714285.
        ok("decimal division of a column",
           QStringLiteral("SELECT COUNT(*) FROM T_VAL WHERE num / 7 = 1.71428571428571"), "1");
        ok("decimal division of a column, its scale",
           QStringLiteral("SELECT COUNT(*) FROM T_VAL WHERE num / 7 = 1.714285"), "0");
        // Decimal division gives exactly 7 here, where binary floating point gives a quotient just
        // under 7.
        ok("decimal division exact at its scale", QStringLiteral("SELECT CASE WHEN 0.7 / 0.1 = 7 THEN 1 ELSE 0 END"),
           "1");
        ok("exact DECIMAL(38,2)", QStringLiteral("SELECT CAST(12345678901234567.89 AS DECIMAL(38,2))"),
           "12345678901234567.89");
        // CAST to scale 2 rounds .895 away from zero to .90, and the full 17 integer digits
        // survive.
        ok("exact DECIMAL(38,2), rounded", QStringLiteral("SELECT CAST(-12345678901234567.895 AS DECIMAL(38,2))"),
           "-12345678901234567.90");
        ok("exact DECIMAL(38,2) from text",
           QStringLiteral("SELECT CAST(txt + '12345678901234567.891' AS DECIMAL(38,2)) FROM (SELECT '' AS txt) t"),
           "12345678901234567.89");
        // The same value does not fit DECIMAL(18,2), which leaves 16 integer digits, so it fails
        // with 8115.
        refused("exact decimal too wide for its type",
                QStringLiteral("SELECT CAST(12345678901234567.89 AS DECIMAL(18,2))"), 8115,
                QStringLiteral("Arithmetic overflow error converting numeric to data type numeric."));
        // Under the case-insensitive collation UNION removes 'A' as a duplicate of 'a', leaving
        // one row.
        ok("text UNION ignores case", QStringLiteral("SELECT COUNT(*) FROM (SELECT 'a' AS x UNION SELECT 'A') t"), "1");
        ok("accented letters ignore case", QStringLiteral("SELECT CASE WHEN N'é' = N'É' THEN 1 ELSE 0 END"), "1");
        ok("accents still count", QStringLiteral("SELECT CASE WHEN N'é' = N'e' THEN 1 ELSE 0 END"), "0");
        // Full-width letters and digits compare equal to ASCII under the collation, in upper and
        // in lower case.
        ok("full-width letters equal ASCII", QStringLiteral("SELECT COUNT(*) FROM B_CAR WHERE car_code = N'ＣＡＲ01'"),
           "1");
        ok("full-width, lower case", QStringLiteral("SELECT COUNT(*) FROM B_CAR WHERE car_code = N'ｃａｒ０１'"), "1");
        ok("LIKE ignores case of accented letters",
           QStringLiteral("SELECT CASE WHEN N'ÉCOLE' LIKE N'éc%' THEN 1 ELSE 0 END"), "1");
        ok("LIKE ignores width", QStringLiteral("SELECT COUNT(*) FROM B_CAR WHERE car_code LIKE N'ｃａｒ%'"), "2");
        // The emoji is one character outside the Basic Multilingual Plane, stored as a surrogate
        // pair, so LEN counts 2.
        ok("LEN counts UTF-16 units", QStringLiteral("SELECT LEN(N'😀')"), "2");
        // Two Hangul syllables and two trailing blanks: LEN drops the blanks and counts 2.
        ok("LEN leaves out trailing blanks", QStringLiteral("SELECT LEN(N'한국  ')"), "2");
        // nvarchar stores two bytes per UTF-16 unit, so three syllables are 6 bytes; varchar 'abc'
        // is 3.
        ok("DATALENGTH of nvarchar", QStringLiteral("SELECT DATALENGTH(N'한국어')"), "6");
        ok("DATALENGTH of varchar", QStringLiteral("SELECT DATALENGTH('abc')"), "3");
        // ISNULL takes its type from the first argument, varchar(2), so 'abcdef' is cut to 'ab'.
        ok("ISNULL takes the first type's length", QStringLiteral("SELECT ISNULL(CAST(NULL AS VARCHAR(2)), 'abcdef')"),
           "ab");
        // With the bare NULL constant first, the second argument's type is kept and nothing is
        // cut.
        ok("ISNULL of the NULL constant", QStringLiteral("SELECT ISNULL(NULL, 'abcdef')"), "abcdef");
        // A NUL character ends the literal as SQL Server reads it, so the statement fails as an
        // unclosed string after 'a'.
        refused("NUL inside a literal", QStringLiteral("SELECT 'a") + QChar(0) + QStringLiteral("b'"), 105,
                QStringLiteral("Unclosed quotation mark after the character string 'a'."));

        // text to datetime under us_english (month, day, year)
        const char *const dateTexts[][2] = {
            {"Apr 12 2000", "2000-04-12 00:00:00"},
            {"April 12, 2000", "2000-04-12 00:00:00"},
            {"12 Apr 2000", "2000-04-12 00:00:00"},
            {"2000 Apr 12", "2000-04-12 00:00:00"},
            {"Apr 2000", "2000-04-01 00:00:00"},
            {"Apr 12 00", "2000-04-12 00:00:00"},
            {"3-12-2024", "2024-03-12 00:00:00"},
            {"07-18-2022", "2022-07-18 00:00:00"},
            {"7.18.22", "2022-07-18 00:00:00"},
            {"1/2/49", "2049-01-02 00:00:00"},
            {"1/2/50", "1950-01-02 00:00:00"},
            {"2024/3/12", "2024-03-12 00:00:00"},
            {"20240312", "2024-03-12 00:00:00"},
            {"240312", "2024-03-12 00:00:00"},
            {"2024", "2024-01-01 00:00:00"},
            {"Apr 12 2000 11:59PM", "2000-04-12 23:59:00"},
            {"12 April, 2000 10:11:12 PM", "2000-04-12 22:11:12"},
            {"2017-08-25T10:00:05", "2017-08-25 10:00:05"},
            {"10AM", "1900-01-01 10:00:00"},
            {"12:30 AM", "1900-01-01 00:30:00"},
            {"2000-04-12 13:14:15:123", "2000-04-12 13:14:15"},
        };
        // Each pair is a text and the style 120 form of the datetime it must cast to; a two-digit
        // year of 49 or less lands in the 2000s and 50 in the 1900s, and a time alone takes the
        // date 1900-01-01.
        for (const auto &d : dateTexts)
            ok(d[0],
               QStringLiteral("SELECT CONVERT(VARCHAR(19), CAST('%1' AS DATETIME), 120)").arg(QLatin1String(d[0])),
               d[1]);
        // Every text in the list below has to fail with 241 and this exact message.
        const QString badDate =
            QStringLiteral("Conversion failed when converting date and/or time from character string.");
        // Each bad text is also its row's name: a month of 13, 30 February, a misspelled month,
        // minute 61, 13 PM and four fractional digits.
        for (const char *bad :
             {"13/01/2017", "2017-02-30", "Apz 12 2000", "12:61", "13 PM", "2000-04-12 10:00:00.1234"})
            refused(bad, QStringLiteral("SELECT CAST('%1' AS DATETIME)").arg(QLatin1String(bad)), 241, badDate);
        // Dashed text is read month first, so '07-18-2022' is 18 July and its day is 18.
        ok("DATEPART of a text with dashes", QStringLiteral("SELECT DATEPART(dd, '07-18-2022')"), "18");
        ok("week of the year", QStringLiteral("SELECT DATEPART(week, '2007-04-21')"), "16");
        ok("weekday of a date", QStringLiteral("SELECT DATEPART(weekday, CAST('2007-04-21' AS DATE))"), "7");

        // date and time values and their styles
        ok("date in style 102", QStringLiteral("SELECT CONVERT(VARCHAR(30), CAST('2017-08-25' AS DATE), 102)"),
           "2017.08.25");
        ok("date in style 0 has no time", QStringLiteral("SELECT CONVERT(VARCHAR(30), CAST('2017-08-25' AS DATE), 0)"),
           "Aug 25 2017");
        ok("date in style 121 has no time",
           QStringLiteral("SELECT CONVERT(VARCHAR(30), CAST('2017-08-25' AS DATE), 121)"), "2017-08-25");
        ok("date as text", QStringLiteral("SELECT CAST(CAST('08/25/2017' AS DATE) AS VARCHAR(20))"), "2017-08-25");
        // Casting a datetime to TIME keeps seven fractional digits: .500 becomes .5000000.
        ok("time of a datetime", QStringLiteral("SELECT CAST(CAST('1900-05-06 23:59:29.500' AS DATETIME) AS TIME)"),
           "23:59:29.5000000");
        ok("time from text", QStringLiteral("SELECT CAST(CAST('10:11' AS TIME) AS VARCHAR(20))"), "10:11:00.0000000");

        // TRY_CAST and TRY_CONVERT: NULL where CAST fails
        ok("TRY_CAST of a date text", QStringLiteral("SELECT TRY_CAST('08/25/2017' AS DATE)"), "2017-08-25");
        // Each entry is appended to SELECT and must give the shown value: NULL wherever the
        // matching CAST or CONVERT would fail; ' 12 ' has blanks around it and still converts.
        const char *const attempts[][2] = {
            {"TRY_CAST('x' AS INT)", "NULL"},
            {"TRY_CAST(' 12 ' AS INT)", "12"},
            {"TRY_CAST(300 AS TINYINT)", "NULL"},
            {"TRY_CAST(40000 AS SMALLINT)", "NULL"},
            {"TRY_CAST(3000000000.5 AS INT)", "NULL"},
            {"TRY_CAST('12.5' AS DECIMAL(3,2))", "NULL"},
            {"TRY_CAST('1.25' AS DECIMAL(3,2))", "1.25"},
            {"TRY_CAST('1e5' AS FLOAT)", "100000"},
            {"TRY_CAST('yes' AS BIT)", "NULL"},
            {"TRY_CAST('1752-12-31' AS DATETIME)", "NULL"},
            {"CONVERT(VARCHAR(19), TRY_CONVERT(DATETIME, '31/12/2020', 103), 120)", "2020-12-31 00:00:00"},
            {"TRY_CONVERT(DATETIME, '31/12/2020')", "NULL"},
            {"TRY_CAST(i AS TINYINT) FROM T_VAL", "7"},
            {"TRY_CAST(txt AS INT) FROM T_VAL", "NULL"},
        };
        // The expression itself serves as the row name, and some entries carry their own FROM
        // T_VAL.
        for (const auto &a : attempts)
            ok(a[0], QStringLiteral("SELECT ") + QLatin1String(a[0]), a[1]);
        // TRY_PARSE is refused; the message points to CAST and CONVERT instead.
        refused("TRY_PARSE", QStringLiteral("SELECT TRY_PARSE('1' AS INT)"), 0,
                QStringLiteral("Unsupported T-SQL: TRY_PARSE (CAST or CONVERT read the us_english forms)"));

        // exact decimals beyond a double's 15 digits, in the result type of each operator
        const char *const exact[][2] = {
            {"CAST(CAST(1234567890123456789.12 AS DECIMAL(38,2)) + 1 AS VARCHAR(50))", "1234567890123456790.12"},
            {"CAST(CAST(12345678901234567.89 AS DECIMAL(38,2)) * 2 AS VARCHAR(50))", "24691357802469135.78"},
            {"CAST(12345678901234567.89 + 0.01 AS VARCHAR(50))", "12345678901234567.90"},
            {"CAST(12345678901234567.89 - 12345678901234567 AS VARCHAR(50))", "0.89"},
            {"CAST(CAST(1 AS DECIMAL(38,10)) / 3 AS VARCHAR(60))", "0.3333333333"},
            {"CAST(10.00 / 4 AS VARCHAR(30))", "2.5000000000000"},
            {"CAST(CAST(123456789012345678 AS DECIMAL(18,0)) * 10 AS VARCHAR(40))", "1234567890123456780"},
        };
        // Each entry checks exact decimal arithmetic past 15 digits: 1234567890123456789.12 + 1
        // keeps its .12, and 10.00 / 4 comes out at scale 13, as 2.5000000000000.
        for (const auto &x : exact)
            ok(x[0], QStringLiteral("SELECT ") + QLatin1String(x[0]), x[1]);
        // 38 nines plus 1 needs 39 digits and so fails.
        refused("exact sum past 38 digits",
                QStringLiteral("SELECT CAST(99999999999999999999999999999999999999 AS DECIMAL(38,0)) + 1"), 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
        // The money value is about 9.2e14, well past int range.
        refused("money past int", QStringLiteral("SELECT CAST(CAST(922337203685477.5807 AS MONEY) AS INT)"), 8115,
                intOverflow);
        refused("decimal past int", QStringLiteral("SELECT CAST(3000000000.5 AS INT)"), 8115, intOverflow);
        // The typed NULL makes ISNULL numeric(18,3), so '1.5' converts to 1.500 and compares equal
        // to 1.5.
        ok("ISNULL of a typed NULL number and a text",
           QStringLiteral("SELECT CASE WHEN ISNULL(CAST(NULL AS NUMERIC(18,3)), '1.5') = 1.5 THEN 1 END"), "1");
        // An empty text does not convert to numeric, which is error 8114.
        refused("ISNULL of a typed NULL number and an empty text",
                QStringLiteral("SELECT ISNULL(CAST(NULL AS NUMERIC(18,3)), '')"), 8114,
                QStringLiteral("Error converting data type varchar to numeric."));

        // DATALENGTH of the fixed-size types
        const char *const sizes[][2] = {{"i", "4"},
                                        {"CAST(i AS BIGINT)", "8"},
                                        {"CAST(i AS TINYINT)", "1"},
                                        {"CAST(i AS SMALLINT)", "2"},
                                        {"b", "1"},
                                        {"f", "8"},
                                        {"dt", "8"},
                                        {"num", "9"},
                                        {"CAST(num AS DECIMAL(5,1))", "5"},
                                        {"CAST(num AS DECIMAL(38,1))", "17"},
                                        {"ni", "NULL"}};
        // Each entry is DATALENGTH of an expression on the T_VAL row: 4, 8, 1 and 2 bytes for the
        // integer types, 8 for float and datetime, and for decimals a size that grows with the
        // declared precision (5, 9 or 17).
        for (const auto &z : sizes)
            ok(z[0], QStringLiteral("SELECT DATALENGTH(%1) FROM T_VAL").arg(QLatin1String(z[0])), z[1]);

        // syntax errors name a keyword as a keyword, as written
        refused("keyword where a condition belongs", QStringLiteral("SELECT i FROM T_VAL WHERE ORDER BY i"), 156,
                QStringLiteral("Incorrect syntax near the keyword 'ORDER'."));
        // The keyword in the message keeps the case it was written in.
        refused("keyword in lower case", QStringLiteral("select i from T_VAL where order by i"), 156,
                QStringLiteral("Incorrect syntax near the keyword 'order'."));
        // A second name after an alias is a plain name, so the message has no "the keyword".
        refused("name after an alias", QStringLiteral("SELECT i x y FROM T_VAL"), 102,
                QStringLiteral("Incorrect syntax near 'y'."));

        // HAVING without GROUP BY: the whole input is one group
        ok("HAVING without GROUP BY, true", QStringLiteral("SELECT 1 AS one FROM T_MANY HAVING 1 < 2"), "1");
        // Without GROUP BY, HAVING treats the whole input as one group, so a false condition
        // leaves no row and a true one gives exactly one.
        ok("HAVING without GROUP BY, false", QStringLiteral("SELECT 1 AS one FROM B_CAR HAVING 1 > 2"), "<no row>");
        // COUNT(*) over the single group is 2, so the constant 'x' is returned once.
        ok("HAVING without GROUP BY on rows", QStringLiteral("SELECT 'x' FROM B_CAR HAVING COUNT(*) = 2"), "x");
        ok("HAVING with an aggregate shown", QStringLiteral("SELECT COUNT(*) FROM B_CAR HAVING COUNT(*) > 1"), "2");
        // Once HAVING makes the query a grouped one, a bare column in the select list is error
        // 8120 as with GROUP BY.
        refused("HAVING without GROUP BY, a column shown", QStringLiteral("SELECT car_code FROM B_CAR HAVING 1 = 1"),
                8120,
                QStringLiteral("Column 'B_CAR.car_code' is invalid in the select list because it is not contained in "
                               "either an aggregate function or the GROUP BY clause."));
    }
    // Runs one row: value() returns the first value and fills message only on failure, and the
    // expected text decides how the result is checked.
    void statements()
    {
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(QString, expected);
        QString message;
        // v is read only when the row expects success; on failure, message carries the text whose
        // number is checked.
        const QVariant v = m_db->value(sql, &message);
        // Tested before error == 0 because "Unsupported T-SQL:" refusals carry 0 as well; they
        // have no SQL Server number to compare.
        if (expected.startsWith(QLatin1String("Unsupported T-SQL: "))) {
            QCOMPARE(message, expected); // the layer's own words: SQL Server has no number for them
        } else if (error == 0) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QCOMPARE(shown(v), expected);
        } else {
            // The message is compared word for word first, then sqlServerErrorNumber has to map it
            // back to the row's number.
            QCOMPARE(message, expected);
            QCOMPARE(vel::tsql::sqlServerErrorNumber(message), error);
        }
    }

    // Tables made by CREATE TABLE in the forms SQL Server takes, each in a
    // batch of its own (as a script runs them), then one statement on them:
    // its first value, or SQL Server's error number and message.
    void declaredTables_data()
    {
        // Each row: statements run one by one before the test, the statement tested, its error and
        // its expected value or message.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");
        const QString truncated = QStringLiteral("String or binary data would be truncated.");
        // A column declared integer PRIMARY KEY beside a numeric(6,2) column: the table is made,
        // the row goes in and is counted.
        QTest::newRow("INTEGER PRIMARY KEY is a column of its own")
            << QStringList{"CREATE TABLE X_T (id integer PRIMARY KEY, v numeric(6,2))",
                           "INSERT INTO X_T VALUES (1, 5000.00)"}
            << "SELECT COUNT(*) FROM X_T" << 0 << "1";
        QTest::newRow("a comma before the closing parenthesis")
            << QStringList{"CREATE TABLE X_T (id int, v varchar(max),)", "INSERT INTO X_T VALUES (1, 'abc')"}
            << "SELECT v FROM X_T" << 0 << "abc";
        // 9000 characters are past the 8000 limit of a sized varchar but fit varchar(max).
        QTest::newRow("VARCHAR(MAX) holds long texts")
            << QStringList{"CREATE TABLE X_T (v varchar(max))",
                           QStringLiteral("INSERT INTO X_T VALUES ('%1')").arg(QString(9000, QLatin1Char('a')))}
            << "SELECT LEN(v) FROM X_T" << 0 << "9000";
        // nvarchar with no length means length 1, so 'ab' is truncated, which is error 8152.
        QTest::newRow("NVARCHAR without a length holds one character")
            << QStringList{"CREATE TABLE X_T (v nvarchar)"} << "INSERT INTO X_T VALUES ('ab')" << 8152 << truncated;
        QTest::newRow("CHAR without a length holds one character")
            << QStringList{"CREATE TABLE X_T (v char, w int)", "INSERT INTO X_T VALUES ('a', 1)"}
            << "SELECT v + '|' FROM X_T" << 0 << "a|";
        QTest::newRow("TINYINT column refuses 1000")
            << QStringList{"CREATE TABLE X_T (a tinyint)"} << "INSERT INTO X_T (a) VALUES (1000)" << 220
            << "Arithmetic overflow error for data type tinyint, value = 1000.";
        // char(10) pads 'ghi' with seven blanks, and the padding is kept when two values are
        // joined.
        QTest::newRow("CHAR keeps its padding")
            << QStringList{"CREATE TABLE X_T (c char(10))", "INSERT INTO X_T VALUES ('ghi')"} << "SELECT c + c FROM X_T"
            << 0 << "ghi       ghi       ";
        // The padding applies to values written by UPDATE too: 'bc' in nchar(4) gains two blanks.
        QTest::newRow("CHAR padded by UPDATE")
            << QStringList{"CREATE TABLE X_T (c nchar(4))", "INSERT INTO X_T VALUES (N'a')", "UPDATE X_T SET c = N'bc'"}
            << "SELECT c + '|' FROM X_T" << 0 << "bc  |";
        // Comparison and LEN both ignore the trailing blanks, so the padded value equals 'ghi' and
        // has length 3.
        QTest::newRow("CHAR compares without its padding")
            << QStringList{"CREATE TABLE X_T (c char(10))", "INSERT INTO X_T VALUES ('ghi')"}
            << "SELECT COUNT(*) FROM X_T WHERE c = 'ghi' AND LEN(c) = 3" << 0 << "1";
        // The four sizes 4, 8, 1, 2 are joined as text, so "4812".
        QTest::newRow("DATALENGTH of declared integer types")
            << QStringList{"CREATE TABLE X_T (a int, b bigint, c tinyint, d smallint)",
                           "INSERT INTO X_T VALUES (1, 1, 1, 1)"}
            << "SELECT CAST(DATALENGTH(a) AS VARCHAR) + CAST(DATALENGTH(b) AS VARCHAR) + CAST(DATALENGTH(c) AS "
               "VARCHAR) + CAST(DATALENGTH(d) AS VARCHAR) FROM X_T"
            << 0 << "4812";
        // Shared setup for the UPDATE and DELETE rows: X_T has ids 1 and 2 with v = 0, and X_U
        // matches only id 1, with w = 5.
        const QStringList joined{"CREATE TABLE X_T (id int, v int)", "CREATE TABLE X_U (id int, w int)",
                                 "INSERT INTO X_T VALUES (1, 0), (2, 0)", "INSERT INTO X_U VALUES (1, 5)"};
        // Only id 1 joins, so its v becomes 0 + 5; SUM and MAX are both 5, proving that id 2 was
        // left alone.
        QTest::newRow("UPDATE of a table FROM names once under an alias")
            << (joined + QStringList{"UPDATE X_T SET v = x.v + u.w FROM X_T x JOIN X_U u ON u.id = x.id"})
            << "SELECT CAST(SUM(v) AS VARCHAR) + '/' + CAST(MAX(v) AS VARCHAR) FROM X_T" << 0 << "5/5";
        // The join deletes id 1 only, leaving 2 as the smallest id.
        QTest::newRow("DELETE of a table FROM names once under an alias")
            << (joined + QStringList{"DELETE X_T FROM X_T x JOIN X_U u ON u.id = x.id"}) << "SELECT MIN(id) FROM X_T"
            << 0 << "2";
        // When the target table appears twice in FROM, even with each copy aliased, the target is
        // ambiguous (8154).
        QTest::newRow("UPDATE of a table FROM names twice, each aliased")
            << joined << "UPDATE X_T SET v = 1 FROM X_T a JOIN X_T b ON a.id = b.id" << 8154
            << "The table 'X_T' is ambiguous.";
        // -1 marks the layer's own refusal: the slot compares the message only and checks no
        // number.
        QTest::newRow("UPDATE of a table FROM does not name")
            << joined << "UPDATE X_T SET v = 1 FROM X_U u" << -1
            << "Unsupported T-SQL: UPDATE of a table that its FROM clause does not name";
    }
    // Runs the setup, the statement, then the drops, and compares only afterwards, so a failing
    // row still leaves no X_T or X_U behind for the next.
    void declaredTables()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(QString, expected);
        // Setup statements run one at a time, each as its own batch.
        for (const QString &s : setup)
            m_db->run(s);
        QString message;
        const QVariant v = m_db->value(sql, &message);
        // Run before any check, since a failing QCOMPARE returns from the slot at once.
        m_db->run(QStringLiteral("DROP TABLE IF EXISTS X_T"));
        m_db->run(QStringLiteral("DROP TABLE IF EXISTS X_U"));
        // error < 0 is the unsupported case, where only the message is compared.
        if (error < 0) {
            QCOMPARE(message, expected);
        } else if (error == 0) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QCOMPARE(shown(v), expected);
        } else {
            QCOMPARE(message, expected);
            QCOMPARE(vel::tsql::sqlServerErrorNumber(message), error);
        }
    }

    // Decimals of up to 38 digits in a table made and filled by one batch:
    // stored, compared, ordered and added exactly (each value's rows in the
    // order of the query, joined by '|'), or SQL Server's error.
    void exactDecimals_data()
    {
        // Each row: a statement on X_D, its error, and either its values joined by '|' or the
        // error message.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");
        // Rows expected to succeed; the expected text lists the first column of every row in query
        // order.
        auto rows = [](const char *name, const char *sql, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(sql) << 0 << QString::fromLatin1(expected);
        };
        // The 37-digit value stored in X_D, used as the expected text of several rows.
        const char *big = "1234567890123456789012345678901234567";
        rows("37 digits come back", "SELECT v FROM X_D WHERE v > 1000", big);
        // Ordering has to be numeric and exact: the 20-digit negative comes first and 5 before 10,
        // which a text order would not give.
        rows("ordered", "SELECT v FROM X_D ORDER BY v",
             "-98765432109876543210|5|10|1234567890123456789012345678901234567");
        rows("ordered downwards", "SELECT v FROM X_D ORDER BY v DESC",
             "1234567890123456789012345678901234567|10|5|-98765432109876543210");
        // w holds 1.50, 2, the 32-digit value and -0.01; they come back at scale 2 only where it
        // is not trailing zeros, e.g. 1.5 and 2.
        rows("ordered with decimals", "SELECT w FROM X_D ORDER BY w",
             "-0.01|1.5|2|12345678901234567890123456789012.99");
        rows("ordered by its alias", "SELECT v AS x FROM X_D ORDER BY x",
             "-98765432109876543210|5|10|"
             "1234567890123456789012345678901234567");
        rows("equal to a 37-digit literal", "SELECT COUNT(*) FROM X_D WHERE v = 1234567890123456789012345678901234567",
             "1");
        rows("not equal to the next one", "SELECT COUNT(*) FROM X_D WHERE v = 1234567890123456789012345678901234568",
             "0");
        // -98765432109876543210 is less than ...209, and the difference lies only in the last
        // digit.
        rows("less than a negative literal", "SELECT COUNT(*) FROM X_D WHERE v < -98765432109876543209", "1");
        // A text compared with the numeric column is read as a number, so it matches the 37-digit
        // value exactly.
        rows("compared with a text", "SELECT COUNT(*) FROM X_D WHERE v >= '1234567890123456789012345678901234567'",
             "1");
        // The 37-digit value minus 98765432109876543210, plus 10 and 5, computed without loss.
        rows("sum", "SELECT SUM(v) FROM X_D", "1234567890123456690246913569024691372");
        // 1.50 + 2 - 0.01 = 3.49, added to ...012.99, gives ...016.48.
        rows("sum with decimals", "SELECT SUM(w) FROM X_D", "12345678901234567890123456789016.48");
        rows("max", "SELECT MAX(v) FROM X_D", big);
        rows("min", "SELECT MIN(v) FROM X_D", "-98765432109876543210");
        rows("plus one", "SELECT v + 1 FROM X_D WHERE v > 1000", "1234567890123456789012345678901234568");
        rows("as text", "SELECT CAST(v AS VARCHAR(40)) FROM X_D WHERE v > 1000", big);
        const QString numericOverflow =
            QStringLiteral("Arithmetic overflow error converting numeric to data type numeric.");
        // numeric(38,2) leaves 36 integer digits, so a 37-digit value fails whether given as a
        // number or as a text.
        QTest::newRow("past the declared precision")
            << QStringLiteral("INSERT INTO X_D (w) VALUES (1234567890123456789012345678901234567.5)") << 8115
            << numericOverflow;
        QTest::newRow("text past the declared precision")
            << QStringLiteral("INSERT INTO X_D (w) VALUES ('1234567890123456789012345678901234567')") << 8115
            << numericOverflow;
        // The five-way cross join has 4^5 = 1024 rows, each v appearing 256 times; 256 times the
        // 37-digit value is about 3.2e38, past 38 digits.
        QTest::newRow("sum past 38 digits")
            << QStringLiteral("SELECT SUM(a.v) FROM X_D a, X_D b, X_D c, X_D d, X_D e") << 8115
            << QStringLiteral("Arithmetic overflow error converting expression to data type numeric.");
    }
    // Makes and fills X_D in one batch for each row, queries it, drops it, then checks the result.
    void exactDecimals()
    {
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(QString, expected);
        // Made per row so no row's inserts are seen by the next; this also covers creating a table
        // and inserting into it in the same batch.
        m_db->run(QStringLiteral("CREATE TABLE X_D (v numeric(38,0), w decimal(38,2)); "
                                 "INSERT INTO X_D VALUES (1234567890123456789012345678901234567, 1.50), "
                                 "(-98765432109876543210, 2), (10, 12345678901234567890123456789012.99), (5, -0.01)"));
        vel::db::ResultSet rs;
        QString message;
        // query() fills a full result set rather than one value, so every row's first column can
        // be checked.
        const bool ok = m_db->query(sql, rs, &message);
        // Dropped before any check, so a failing row cannot leave X_D for the next one, which
        // would make the next CREATE fail.
        m_db->run(QStringLiteral("DROP TABLE X_D"));
        // An error row must make query() fail, and its message must match the number as well.
        if (error != 0) {
            QVERIFY(!ok);
            QCOMPARE(message, expected);
            QCOMPARE(vel::tsql::sqlServerErrorNumber(message), error);
            return;
        }
        QVERIFY2(ok, qPrintable(message));
        QStringList got;
        // Every row's first column goes through shown(), so the joined text lists the values in
        // the query's order.
        for (int r = 0; r < rs.rowCount(); ++r)
            got << shown(rs.at(r, 0));
        QCOMPARE(got.join(QLatin1Char('|')), expected);
    }

    // A table made earlier in the same batch takes its declared types at once.
    void tableMadeInTheSameBatch_data()
    {
        // Each row: a batch that makes X_T and writes to it, a query run after it, and the batch's
        // error or the query's value.
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");
        // The INSERT in the same batch as the CREATE must already apply the tinyint range and the
        // varchar length.
        QTest::newRow("TINYINT refuses 1000")
            << "CREATE TABLE X_T (a tinyint); INSERT INTO X_T (a) VALUES (1000)"
            << "SELECT COUNT(*) FROM X_T" << 220 << "Arithmetic overflow error for data type tinyint, value = 1000.";
        QTest::newRow("VARCHAR(2) refuses 'abc'")
            << "CREATE TABLE X_T (a varchar(2)); INSERT INTO X_T VALUES ('abc')"
            << "SELECT COUNT(*) FROM X_T" << 8152 << "String or binary data would be truncated.";
        QTest::newRow("CHAR(5) padded") << "CREATE TABLE X_T (c char(5)); INSERT INTO X_T VALUES ('ab')"
                                        << "SELECT c + '|' FROM X_T" << 0 << "ab   |";
        // The identity column is left out of VALUES, so 7 goes into a and id gets its seed, 1.
        QTest::newRow("identity left out of the values")
            << "CREATE TABLE X_T (id int IDENTITY(1,1), a int); INSERT INTO X_T VALUES (7)"
            << "SELECT CAST(id AS VARCHAR) + '/' + CAST(a AS VARCHAR) FROM X_T" << 0 << "1/7";
        // 38 nines is the largest numeric(38,0) and must come back digit for digit.
        QTest::newRow("NUMERIC(38,0) exact") << "CREATE TABLE X_T (v numeric(38,0)); INSERT INTO X_T VALUES "
                                                "(99999999999999999999999999999999999999)"
                                             << "SELECT v FROM X_T" << 0 << "99999999999999999999999999999999999999";
        // The second CREATE's types have to replace the first's: a is varchar(1) by the time the
        // INSERT runs.
        QTest::newRow("dropped and made again")
            << "CREATE TABLE X_T (a int); DROP TABLE X_T; CREATE TABLE X_T (a varchar(1)); INSERT INTO X_T VALUES "
               "('ab')"
            << "SELECT COUNT(*) FROM X_T" << 8152 << "String or binary data would be truncated.";
    }
    // exec() runs the whole batch and reports its failure; the follow-up query is read without a
    // message, and then X_T is dropped.
    void tableMadeInTheSameBatch()
    {
        QFETCH(QString, batch);
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(QString, expected);
        QString message;
        // A failed statement fails the whole exec, and its message is that statement's.
        const bool ok = m_db->exec(batch, &message);
        // Read before the drop, so it sees what the batch left behind.
        const QVariant v = m_db->value(sql);
        m_db->run(QStringLiteral("DROP TABLE IF EXISTS X_T"));
        // On error the batch must report failure, and the CREATE must have taken effect, since
        // COUNT(*) over X_T reads 0 and not an error.
        if (error != 0) {
            QVERIFY(!ok);
            QCOMPARE(message, expected);
            QCOMPARE(vel::tsql::sqlServerErrorNumber(message), error);
            QCOMPARE(shown(v), QStringLiteral("0")); // the failed insert left no row
        } else {
            QVERIFY2(ok, qPrintable(message));
            QCOMPARE(shown(v), expected);
        }
    }

    // Broken constraints give SQL Server's number and words, not SQLite's.
    // CHECK and FOREIGN KEY constraints come from SQLite scripts (`raw`).
    void constraintErrors_data()
    {
        // raw holds SQLite statements run directly on the engine, which is how the CHECK and
        // FOREIGN KEY tables are made; setup holds T-SQL run through the fixture.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");
        // 'car01' equals the existing 'CAR01' under the case-insensitive collation, so it is a
        // duplicate key.
        QTest::newRow("primary key of the schema")
            << QString() << QStringList() << "INSERT INTO B_CAR (car_code, car_name) VALUES ('car01', 'again')" << 2627
            << "Violation of PRIMARY KEY constraint 'PK_B_CAR'. Cannot insert duplicate key in object 'dbo.B_CAR'.";
        // 'e1' duplicates 'E1' in the unique column; the constraint is named from the table and
        // column.
        QTest::newRow("UNIQUE column of the schema")
            << QString() << QStringList{"INSERT INTO B_EMPLOYEE (EMPLOYEE_NO) VALUES ('E1')"}
            << "INSERT INTO B_EMPLOYEE (EMPLOYEE_NO) VALUES ('e1')" << 2627
            << "Violation of UNIQUE KEY constraint 'UQ_B_EMPLOYEE_EMPLOYEE_NO'. Cannot insert duplicate key in object "
               "'dbo.B_EMPLOYEE'.";
        // A primary key declared in CREATE TABLE is named PK_ followed by the table name.
        QTest::newRow("primary key declared by CREATE TABLE")
            << QString() << QStringList{"CREATE TABLE X_T (id int PRIMARY KEY)", "INSERT INTO X_T VALUES (1)"}
            << "INSERT INTO X_T VALUES (1)" << 2627
            << "Violation of PRIMARY KEY constraint 'PK_X_T'. Cannot insert duplicate key in object 'dbo.X_T'.";
        QTest::newRow("unique index")
            << QString()
            << QStringList{"CREATE TABLE X_T (a int, b int)", "CREATE UNIQUE INDEX IX_X_T_a ON X_T (a)",
                           "INSERT INTO X_T VALUES (1, 1)"}
            << "INSERT INTO X_T VALUES (1, 2)" << 2601
            << "Cannot insert duplicate key row in object 'dbo.X_T' with unique index 'IX_X_T_a'.";
        // The NOT NULL message names the database, schema and table, and ends with the kind of
        // statement: INSERT fails here, UPDATE fails in the row below.
        QTest::newRow("NULL into NOT NULL by INSERT")
            << QString() << QStringList{"CREATE TABLE X_T (a int NOT NULL, b int)"} << "INSERT INTO X_T (b) VALUES (1)"
            << 515
            << "Cannot insert the value NULL into column 'a', table 'conformance.dbo.X_T'; column does not allow "
               "nulls. "
               "INSERT fails.";
        QTest::newRow("NULL into NOT NULL by UPDATE")
            << QString() << QStringList{"CREATE TABLE X_T (a int NOT NULL, b int)", "INSERT INTO X_T VALUES (1, 1)"}
            << "UPDATE X_T SET a = NULL" << 515
            << "Cannot insert the value NULL into column 'a', table 'conformance.dbo.X_T'; column does not allow "
               "nulls. "
               "UPDATE fails.";
        // The CHECK message quotes the constraint by the name given in its CONSTRAINT clause.
        QTest::newRow("CHECK constraint")
            << "CREATE TABLE X_T (a INT, b INT, CONSTRAINT CK_X_T_ab CHECK (a < b))" << QStringList()
            << "INSERT INTO X_T VALUES (2, 1)" << 547
            << "The INSERT statement conflicted with the CHECK constraint \"CK_X_T_ab\". The conflict occurred in "
               "database \"conformance\", table \"dbo.X_T\".";
        // The foreign key has no name of its own, yet the message names it FK_X_T_X_U;
        // foreign_keys is switched on so SQLite enforces it at all.
        QTest::newRow("FOREIGN KEY constraint")
            << "CREATE TABLE X_U (id INT PRIMARY KEY); CREATE TABLE X_T (a INT REFERENCES X_U (id)); "
               "PRAGMA foreign_keys = ON"
            << QStringList() << "INSERT INTO X_T VALUES (5)" << 547
            << "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_X_T_X_U\". The conflict occurred "
               "in database \"conformance\", table \"dbo.X_U\", column 'id'.";
        // Deleting a row that X_T still refers to is the REFERENCE form of error 547, naming the
        // referring table and column.
        QTest::newRow("row still referred to")
            << "CREATE TABLE X_U (id INT PRIMARY KEY); CREATE TABLE X_T (a INT REFERENCES X_U (id)); "
               "PRAGMA foreign_keys = ON; INSERT INTO X_U VALUES (5); INSERT INTO X_T VALUES (5)"
            << QStringList() << "DELETE FROM X_U" << 547
            << "The DELETE statement conflicted with the REFERENCE constraint \"FK_X_T_X_U\". The conflict occurred in "
               "database \"conformance\", table \"dbo.X_T\", column 'a'.";
    }
    // Runs the raw and T-SQL setup, the statement on the engine directly, then cleans up before
    // checking the error description and native number.
    void constraintErrors()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, setup);
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(QString, expected);
        vel::db::DbError err;
        // Without the raw part, only the T-SQL setup runs.
        if (!raw.isEmpty())
            QVERIFY2(m_db->engine->executeRaw(raw, err), qPrintable(err.description));
        // T-SQL setup statements run after the raw script, one at a time.
        for (const QString &s : setup)
            m_db->run(s);
        // The engine's execute is called directly so err carries both the description and
        // nativeNumber, which the assertions below compare.
        const bool ok = m_db->engine->execute(sql, nullptr, nullptr, err);
        // foreign_keys is switched off first and stays off for later rows; the tables and the
        // B_EMPLOYEE rows are removed so every row starts from the same state.
        QVERIFY(m_db->engine->executeRaw(QStringLiteral("PRAGMA foreign_keys = OFF; DROP TABLE IF EXISTS X_T; "
                                                        "DROP TABLE IF EXISTS X_U; DELETE FROM B_EMPLOYEE"),
                                         err));
        // Every row here expects the statement to fail.
        QVERIFY(!ok);
        QCOMPARE(err.description, expected);
        // The native number the engine reports has to be SQL Server's, not SQLite's.
        QCOMPARE(err.nativeNumber, error);
    }

    // Nested forms at every depth up to far past the limits: each statement
    // runs or is refused with SQL Server's nesting errors, never with the
    // words of the engine below (its parser's stack, its expression depth).
    void nestingAtEveryDepth_data()
    {
        // Each row gives a form that wraps one level around the inner text; the slot repeats open
        // and close around inner to reach each depth.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("close");
        QTest::newRow("ISNULL") << "ISNULL("
                                << "i"
                                << ", 0)";
        QTest::newRow("CONVERT") << "CONVERT(INT, "
                                 << "i"
                                 << ")";
        // NOT and EXISTS nest inside CASE so that each level is still a valid expression in the
        // select list.
        QTest::newRow("NOT") << "CASE WHEN NOT "
                             << "1=1"
                             << " THEN 1 END";
        QTest::newRow("unary minus") << "-("
                                     << "i"
                                     << ")";
        QTest::newRow("CASE") << "CASE WHEN i > 0 THEN "
                              << "i"
                              << " END";
        QTest::newRow("CASE in ISNULL") << "ISNULL(CASE WHEN i > 0 THEN "
                                        << "i"
                                        << " END, 0)";
        QTest::newRow("scalar subquery") << "(SELECT "
                                         << "i"
                                         << ")";
        QTest::newRow("IN subquery") << "CASE WHEN i IN (SELECT "
                                     << "i"
                                     << ") THEN 1 END";
        QTest::newRow("EXISTS") << "CASE WHEN EXISTS (SELECT "
                                << "i"
                                << ") THEN 1 END";
        // The derived-table form nests in FROM and so is built into a different statement in the
        // slot.
        QTest::newRow("derived table") << "(SELECT * FROM "
                                       << "T_VAL"
                                       << ") d";
        QTest::newRow("parentheses") << "("
                                     << "i"
                                     << ")";
        QTest::newRow("arithmetic") << "(i + "
                                    << "i"
                                    << " - 1)";
    }
    // For each form and each depth tried, the statement has to run or fail with 191 or 125, so no
    // depth lets an error from the engine below through.
    void nestingAtEveryDepth()
    {
        QFETCH(QString, open);
        QFETCH(QString, inner);
        QFETCH(QString, close);
        // The derived-table row is told apart by its tag, since it has to sit in FROM, not in the
        // select list.
        const bool derived = QTest::currentDataTag() == QLatin1String("derived table");
        // Depths 1 to 40 one by one, then steps of 37 (77, 114, 151, 188, 225, 262, 299), 47
        // depths in all, reaching past the limits without running every depth to 300.
        for (int depth = 1; depth <= 300; depth += depth < 40 ? 1 : 37) {
            // E.g. "ISNULL(" at depth 2 gives ISNULL(ISNULL(i, 0), 0).
            const QString nested = open.repeated(depth) + inner + close.repeated(depth);
            // Every other form reads i, so it runs against T_VAL.
            const QString sql = derived ? QStringLiteral("SELECT COUNT(*) FROM ") + nested
                                        : QStringLiteral("SELECT ") + nested + QStringLiteral(" FROM T_VAL");
            QString message;
            m_db->value(sql, &message);
            // An empty message reads as no number and passes only through message.isEmpty() below.
            const int number = vel::tsql::sqlServerErrorNumber(message);
            // The failure text carries the depth, so a failing run tells which depth broke.
            QVERIFY2(message.isEmpty() || number == 191 || number == 125,
                     qPrintable(QStringLiteral("depth %1: %2").arg(depth).arg(message)));
        }
    }

    // A statement after another of the same shape: each text gets its own
    // result, whatever the translations kept from before.
    void cachedTranslations_data()
    {
        // Each row: a first statement with its result, then a second of the same shape whose
        // result must be its own and not the first one's.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstResult");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondResult");
        const QString abc = QStringLiteral("SELECT 'abc' AS x");
        // A private-use character standing alone where the string literal was in the first
        // statement must be a syntax error, not be taken for the cached literal.
        QTest::newRow("placeholder mark where the string was")
            << abc << "abc" << (QStringLiteral("SELECT ") + QChar(0xE002) + QStringLiteral(" AS x"))
            << QStringLiteral("Incorrect syntax near '%1'.").arg(QChar(0xE002));
        // The trailing byte is a lone UTF-8 lead byte, which fromUtf8 turns into U+FFFD, so the
        // error names that character.
        QTest::newRow("bytes that are not UTF-8 after the text")
            << abc << "abc" << QString::fromUtf8("SELECT 'abc' AS x\xC3")
            << QStringLiteral("Incorrect syntax near '\uFFFD'.");
        // A lone low surrogate inside the literal is reported as U+FFFD.
        QTest::newRow("a surrogate without its pair in the string")
            << abc << "abc" << (QStringLiteral("SELECT '") + QChar(0xDCFF) + QStringLiteral("' AS x"))
            << QStringLiteral("Incorrect syntax near '\uFFFD'.");
        // The NUL ends the string here as in the statements table, even though a statement
        // differing only in its literal was translated just before.
        QTest::newRow("NUL in the string")
            << abc << "abc" << (QStringLiteral("SELECT 'a") + QChar(0) + QStringLiteral("bc' AS x"))
            << "Unclosed quotation mark after the character string 'a'.";
        // N'ab' is 4 bytes and 'ab' is 2: the literal's kind, not only its text, has to be part of
        // what a cached translation is matched on.
        QTest::newRow("N'...' after '...'") << "SELECT DATALENGTH('ab')"
                                            << "2"
                                            << "SELECT DATALENGTH(N'ab')"
                                            << "4";
        QTest::newRow("'...' after N'...'") << "SELECT LEN(N'xy') + DATALENGTH(N'xy')"
                                            << "6"
                                            << "SELECT LEN('xy') + DATALENGTH('xy')"
                                            << "4";
        // The same shape with another literal has to give the new value, 'de'.
        QTest::newRow("another value") << abc << "abc"
                                       << "SELECT 'de' AS x"
                                       << "de";
    }
    // Clears the cache, then runs both statements twice, so the first round translates each one
    // and the second reads both from the cache.
    void cachedTranslations()
    {
        QFETCH(QString, first);
        QFETCH(QString, firstResult);
        QFETCH(QString, second);
        QFETCH(QString, secondResult);
        // Starts from an empty cache so the first round cannot reuse what an earlier row left.
        m_db->engine->translator().clearCache();
        for (int round = 0; round < 2; ++round) { // the second round from the cache
            QString error;
            QVariant v = m_db->value(first, &error);
            // A result or error message is compared as one text, so a row can expect either.
            QCOMPARE(error.isEmpty() ? shown(v) : error, firstResult);
            v = m_db->value(second, &error);
            QCOMPARE(error.isEmpty() ? shown(v) : error, secondResult);
        }
    }

    // The database's collation is case- and width-insensitive: a key written
    // in full-width letters is the key written in ASCII.
    void fullWidthKeyHitsTheUniqueKey()
    {
        // The error has to name a unique or duplicate-key violation: the full-width 'ＣＡＲ01' is the
        // stored key CAR01.
        QString error;
        QVERIFY(!m_db->exec(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES (N'ＣＡＲ01', 'again')"),
                            &error));
        // Accepts either wording, so the check holds whatever message the violation produces.
        QVERIFY2(error.contains(QLatin1String("UNIQUE")) || error.contains(QLatin1String("duplicate key")),
                 qPrintable(error));
        // Lower case collides with CAR02 in the same way.
        QVERIFY(
            !m_db->exec(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('car02', 'again')"), &error));
        // Neither insert may have left a row: the table still holds the two cars of initTestCase.
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM B_CAR")).toLongLong(), 2);
        // Lookup by a full-width, lower-case key finds CAR02, whose name is 'second'.
        QCOMPARE(m_db->value(QStringLiteral("SELECT car_name FROM B_CAR WHERE car_code = N'ｃａｒ０２'")).toString(),
                 QStringLiteral("second"));
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TstTsqlConformance)
#include "tst_tsql_conformance.moc"
