// The T-SQL compatibility layer: statement texts as the screens send them,
// run through a real embedded engine, must give what SQL Server gives.

#include "common/clock.h"
#include "db/tsql/functions.h"
#include "db/tsql/lexer.h"
#include "db/tsql/translator.h"
#include "testfolder.h"
#include "tsqlfixture.h"

#include <QTest>

#include <sqlite3.h>

using vel::db::ResultSet;
using vel::test::lines;
using vel::tsql::Translator;

// Registers QMetaType with Qt's metatype system so a QMetaType value can be held in a QVariant.
Q_DECLARE_METATYPE(QMetaType)

namespace {
// Expected values are built with exact QVariant types because values() checks the metatype before
// the value. dbl gives double, which numeric and float results are expected as.
QVariant dbl(double v) { return QVariant(v); }
// Integer results are expected as qlonglong, so a plain int literal in a data row would fail the
// type check.
QVariant num(qlonglong v) { return QVariant(v); }
// Decodes from UTF-8 so Korean and accented expectations arrive as the same QString the engine
// returns.
QVariant str(const char *s) { return QVariant(QString::fromUtf8(s)); }
// A typed null built by the database layer's own sqlNull, so a null expectation still carries the
// metatype that values() compares first.
QVariant nullOf(QMetaType t) { return vel::db::sqlNull(t); }
} // namespace

// Qt Test runs these private slots in declaration order against one shared fixture, so later slots
// inherit the rows earlier ones leave. For example, updateFromTouchesOnlyMatchedRows leaves T_VAL
// with one row whose txt is 'B'. ifObjectIdChoosesTheBranch then relies on that row when it joins
// to a temporary table holding 'b'.
class TstTsql : public QObject {
    Q_OBJECT

    vel::test::TestFolder m_folder;
    // Held by pointer so it can be created in initTestCase, after the clock scope exists, and
    // destroyed in cleanupTestCase before that scope is released.
    std::unique_ptr<vel::test::TsqlFixture> m_db;
    // Every GETDATE expectation derives from this instant. CONVERT style 108 gives "09:05:07", and
    // DATEDIFF in minutes from the stored 08:00:00 gives 65.
    vel::FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7, 123))};
    // Kept alive from initTestCase until after the fixture is gone, so the fixture never runs
    // without it.
    std::unique_ptr<vel::ScopedClock> m_scoped;

    // Produces the translated script text for failure messages only. A failed translation still
    // yields readable output, prefixed with "ERROR: " and followed by the translator's message.
    QString translated(const QString &sql)
    {
        QString error;
        auto script = m_db->engine->translator().translateUncached(sql, error);
        // A null script means translation failed and error was filled instead.
        return script ? script->text() : QStringLiteral("ERROR: ") + error;
    }

private slots:
    // Runs once before all test functions: it installs the clock scope first, then builds the
    // fixture on a database file inside the test folder.
    void initTestCase()
    {
        m_scoped = std::make_unique<vel::ScopedClock>(m_clock);
        m_db = std::make_unique<vel::test::TsqlFixture>(m_folder.file(QStringLiteral("tsql.db")));
        // The columns left out here (nnum, ntxt, ni, nb and the like) stay null, which the ISNULL,
        // COALESCE and LEN-of-null rows rely on. This row later reads back as id 1.
        m_db->run(QStringLiteral(
            "INSERT INTO T_VAL (txt, num, i, b, f, dt) VALUES ('abc', 12, 7, 1, 2.5, '2026-12-12 08:00:00')"));
        // Four rows with ids 1 to 4: groups 'a', 'a', 'B', 'b', values 1, 2, 4, 8 (sum 15), and
        // notes one, two, NULL, eight. The groups differ only in case, so case-insensitive
        // grouping sees two groups.
        m_db->run(QStringLiteral("INSERT INTO T_MANY (grp, v, note) VALUES ('a', 1, 'one'), ('a', 2, 'two'), ('B', 4, "
                                 "NULL), ('b', 8, 'eight')"));
    }
    void cleanupTestCase()
    {
        // Reverse of the setup order: the fixture goes first, then the clock scope it was built
        // under.
        m_db.reset();
        m_scoped.reset();
    }

    // One value out of a statement: value and type as SQL Server gives them.
    void values_data()
    {
        // Each row pairs one statement text with the first cell of its first row, as type and
        // value.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        const QMetaType S = QMetaType::fromType<QString>();
        const QMetaType D = QMetaType::fromType<double>();
        const QMetaType I = QMetaType::fromType<qlonglong>();

        // ISNULL takes the type of its first argument
        QTest::newRow("isnull numeric column, text zero") << "SELECT ISNULL(nnum,'0') FROM T_VAL" << dbl(0);
        QTest::newRow("isnull numeric column keeps value") << "SELECT ISNULL(num,'0') FROM T_VAL" << dbl(12);
        QTest::newRow("isnull text column, number") << "SELECT ISNULL(ntxt, 0) FROM T_VAL" << str("0");
        // The result is cut to the first argument's declared length. Sixteen characters come back
        // as the ten the expectation shows, following ntxt's width in the fixture schema.
        QTest::newRow("isnull cut to first type")
            << "SELECT ISNULL(ntxt, 'abcdefghijklmnop') FROM T_VAL" << str("abcdefghij");
        QTest::newRow("isnull int column") << "SELECT ISNULL(ni, '5') FROM T_VAL" << num(5);
        // A bit column comes back as a bool, and '0' converts to false.
        QTest::newRow("isnull bit column") << "SELECT ISNULL(nb, '0') FROM T_VAL" << QVariant(false);
        QTest::newRow("bit column") << "SELECT b FROM T_VAL" << QVariant(true);
        // A null read from a numeric column must still report double as its type.
        QTest::newRow("null numeric keeps its type") << "SELECT nnum FROM T_VAL" << nullOf(D);
        QTest::newRow("null text of a case") << "SELECT CASE WHEN 1=0 THEN 'x' END FROM T_VAL" << nullOf(S);

        // + joins texts, adds numbers
        QTest::newRow("text + text") << "SELECT '20261212'+'001'" << str("20261212001");
        QTest::newRow("column text + text") << "SELECT txt + 'x' FROM T_VAL" << str("abcx");
        // With an int on either side, + converts the text operand to int and adds: 7 + '3' gives
        // 10.
        QTest::newRow("int + text") << "SELECT i + '3' FROM T_VAL" << num(10);
        QTest::newRow("text + int") << "SELECT '3' + i FROM T_VAL" << num(10);
        // Leading zeros vanish in the conversion: '009' becomes 9, and 9 + 1 gives 10. This is the
        // step the day's numbering builds on.
        QTest::newRow("text literal + 1") << "SELECT '009' + 1" << num(10);
        QTest::newRow("numeric + text") << "SELECT num + '1.5' FROM T_VAL" << dbl(13.5);
        // Concatenating with NULL yields NULL, typed as text.
        QTest::newRow("text + null") << "SELECT 'a' + NULL" << nullOf(S);
        QTest::newRow("numbers") << "SELECT 1 + 2 * 3 - 4" << num(3);

        // / divides integers as integers only
        QTest::newRow("int / int") << "SELECT 7/2" << num(3);
        QTest::newRow("negative int / int") << "SELECT -7/2" << num(-3);
        // One decimal operand makes the whole division decimal.
        QTest::newRow("int / decimal") << "SELECT 7/2.0" << dbl(3.5);
        QTest::newRow("int column / int") << "SELECT i/2 FROM T_VAL" << num(3);
        QTest::newRow("numeric column / int") << "SELECT num/8 FROM T_VAL" << dbl(1.5);
        // Numeric values that happen to be stored as whole numbers must still divide as decimals:
        // 12/12 gives the double 1, not an integer.
        QTest::newRow("numeric / numeric stored as integers") << "SELECT num/num FROM T_VAL" << dbl(1);
        QTest::newRow("modulo") << "SELECT 7 % 3" << num(1);
        // Decimal literals must add exactly; binary floating point would make 0.1 + 0.2 differ
        // from 0.3.
        QTest::newRow("decimals add exactly") << "SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 1 ELSE 0 END" << num(1);
        QTest::newRow("decimal columns subtract exactly")
            << "SELECT CASE WHEN CAST(0.3 AS NUMERIC(18,3)) - CAST(0.1 AS NUMERIC(18,3)) - CAST(0.2 AS NUMERIC(18,3)) "
               "> 0 THEN 1 ELSE 0 END"
            << num(0);
        // SUM over two NUMERIC(18,3) values must also stay exact.
        QTest::newRow("sum of decimals") << "SELECT CASE WHEN SUM(x) = 0.3 THEN 1 ELSE 0 END FROM (SELECT CAST(0.1 AS "
                                            "NUMERIC(18,3)) AS x UNION ALL SELECT CAST(0.2 AS NUMERIC(18,3))) t"
                                         << num(1);

        // comparisons with text literals convert as SQL Server does
        QTest::newRow("ratio <> '1' compares numbers")
            << "SELECT CASE WHEN (num/ISNULL(nnum,num)) <> '1' THEN 1 ELSE 0 END FROM T_VAL" << num(0);
        // 12 <> '0' compares numerically, so the single T_VAL row is counted.
        QTest::newRow("numeric <> '0'") << "SELECT COUNT(*) FROM T_VAL WHERE num <> '0'" << num(1);
        // MIN(v) is 1. Compared numerically, 1 < '3' is true and 1 < '1' is false.
        QTest::newRow("MIN(int) < '3'") << "SELECT CASE WHEN MIN(v) < '3' THEN 1 ELSE 0 END FROM T_MANY" << num(1);
        QTest::newRow("MIN(int) < '1'") << "SELECT CASE WHEN MIN(v) < '1' THEN 1 ELSE 0 END FROM T_MANY" << num(0);
        QTest::newRow("text ignores case") << "SELECT COUNT(*) FROM T_VAL WHERE txt = 'ABC'" << num(1);
        // Trailing blanks in either text operand are ignored by = under this collation.
        QTest::newRow("text ignores trailing blanks") << "SELECT COUNT(*) FROM T_VAL WHERE txt = 'abc   '" << num(1);
        QTest::newRow("function result ignores case")
            << "SELECT COUNT(*) FROM T_VAL WHERE LEFT(txt,2) = 'AB'" << num(1);
        QTest::newRow("literal compare ignores case") << "SELECT CASE WHEN 'abc' = 'ABC ' THEN 1 ELSE 0 END" << num(1);
        // 'A' matches both 'a' rows.
        QTest::newRow("in list ignores case") << "SELECT COUNT(*) FROM T_MANY WHERE grp IN ('A')" << num(2);
        // GROUP BY treats 'B' and 'b' as one group, so the groups are a and B.
        QTest::newRow("group by ignores case")
            << "SELECT COUNT(*) FROM (SELECT grp FROM T_MANY GROUP BY grp) x" << num(2);
        QTest::newRow("distinct ignores case")
            << "SELECT COUNT(*) FROM (SELECT DISTINCT UPPER(grp) AS g FROM T_MANY) x" << num(2);
        // A bit column compared with 'True' converts the text to 1, so the row with b = 1 matches.
        QTest::newRow("bit = 'False'") << "SELECT COUNT(*) FROM T_VAL WHERE b = 'True'" << num(1);
        // '2' is converted to a number, so the range is 2 to 4 and matches v 2 and 4.
        QTest::newRow("between") << "SELECT COUNT(*) FROM T_MANY WHERE v BETWEEN '2' AND 4" << num(2);
        // 'one' and 'eight' contain e. 'two' does not, and the NULL note never matches.
        QTest::newRow("like is case-insensitive") << "SELECT COUNT(*) FROM T_MANY WHERE note LIKE '%E%'" << num(2);
        QTest::newRow("like class") << "SELECT COUNT(*) FROM T_VAL WHERE txt LIKE '[a]%'" << num(1);
        QTest::newRow("like negated class") << "SELECT COUNT(*) FROM T_VAL WHERE txt LIKE '[^a]%'" << num(0);
        // '[a-c]' at the end must match the final 'B' case-insensitively.
        QTest::newRow("like range ignores case") << "SELECT CASE WHEN 'xB' LIKE '%[a-c]' THEN 1 ELSE 0 END" << num(1);
        QTest::newRow("like digit class") << "SELECT CASE WHEN 'A1' LIKE '_[0-9]' THEN 1 ELSE 0 END" << num(1);
        QTest::newRow("like underscore") << "SELECT COUNT(*) FROM T_VAL WHERE txt LIKE 'A_C'" << num(1);
        QTest::newRow("like whole text") << "SELECT COUNT(*) FROM T_VAL WHERE txt LIKE 'ab'" << num(0);
        // Trailing blanks in the value are ignored by LIKE. A trailing blank in the pattern is
        // significant, so 'abc' does not match 'abc '.
        QTest::newRow("like value's trailing blanks")
            << "SELECT CASE WHEN 'abc  ' LIKE 'abc' THEN 1 ELSE 0 END" << num(1);
        QTest::newRow("like pattern's trailing blank")
            << "SELECT CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END" << num(0);
        // '!%' makes the percent sign literal: '10%' matches, while '100' does not.
        QTest::newRow("like escape") << "SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END" << num(1);
        QTest::newRow("like escape, no match")
            << "SELECT CASE WHEN '100' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END" << num(0);
        // Of 'one', 'two', NULL and 'eight', only 'two' and 'eight' qualify. NOT LIKE on the NULL
        // note is unknown, so it is not counted.
        QTest::newRow("not like") << "SELECT COUNT(*) FROM T_MANY WHERE note NOT LIKE 'o%'" << num(2);
        // N'...' literals and non-ASCII wildcard patterns must match character by character.
        QTest::newRow("like korean") << "SELECT CASE WHEN N'선진행재고-01' LIKE '%선진행재고%' THEN 1 ELSE 0 END"
                                     << num(1);

        // CASE: mixed result types take the highest type
        QTest::newRow("case numeric then, text else")
            << "SELECT CASE WHEN 1=1 THEN num ELSE '0' END FROM T_VAL" << dbl(12);
        // The text else branch is converted to the numeric result type, giving double 0.
        QTest::newRow("case numeric, else text taken")
            << "SELECT CASE WHEN 1=0 THEN num ELSE '0' END FROM T_VAL" << dbl(0);
        QTest::newRow("case simple") << "SELECT CASE i WHEN 7 THEN 'seven' ELSE 'other' END FROM T_VAL" << str("seven");
        // The simple CASE operand is compared under the collation, so txt 'abc' matches 'ABC'.
        QTest::newRow("case simple text operand")
            << "SELECT CASE txt WHEN 'ABC' THEN 1 ELSE 2 END FROM T_VAL" << num(1);
        QTest::newRow("case no match no else") << "SELECT CASE i WHEN 1 THEN 'one' END FROM T_VAL" << nullOf(S);
        // The untaken branch must not be evaluated. Converting 'abc' to INT raises the conversion
        // error checked in errors_data.
        QTest::newRow("case branch not taken is not converted")
            << "SELECT CASE WHEN 1=0 THEN CAST('abc' AS INT) ELSE 5 END" << num(5);
        // 12 - 7 = 5 is not negative, so the first branch is taken. Its numeric type makes the
        // result double 5.
        QTest::newRow("case order qty") << "SELECT CASE WHEN ISNULL(num,0) - ISNULL(i,0) >= 0 then ISNULL(num,0) - "
                                           "ISNULL(i,0) else '0' end FROM T_VAL"
                                        << dbl(5);

        // CAST and CONVERT
        QTest::newRow("cast numeric rounds half away") << "SELECT CAST(12.345 AS NUMERIC(10,2))" << dbl(12.35);
        QTest::newRow("cast negative numeric rounds") << "SELECT CAST(-12.345 AS NUMERIC(10,2))" << dbl(-12.35);
        // The float 2.5 rounds up to 3 at scale 0.
        QTest::newRow("cast column numeric") << "SELECT CAST(f AS NUMERIC(10,0)) FROM T_VAL" << dbl(3);
        // Casting a decimal to INT truncates instead of rounding.
        QTest::newRow("cast decimal to int truncates") << "SELECT CAST(2.7 AS INT)" << num(2);
        // Surrounding blanks are dropped before conversion, and the empty text converts to 0.
        QTest::newRow("cast text to int") << "SELECT CAST(' 12 ' AS INT)" << num(12);
        QTest::newRow("cast empty text to int") << "SELECT CAST('' AS INT)" << num(0);
        // The column's scale shows in the text: 12 is stored in a numeric column and casts to
        // "12.000".
        QTest::newRow("cast numeric column to varchar")
            << "SELECT CAST(num AS VARCHAR(20)) FROM T_VAL" << str("12.000");
        QTest::newRow("cast int column to varchar") << "SELECT CAST(i AS VARCHAR(12)) FROM T_VAL" << str("7");
        // An integer too wide for the target length gives "*" instead of being cut.
        QTest::newRow("cast int to short varchar") << "SELECT CAST(12345 AS VARCHAR(3))" << str("*");
        QTest::newRow("cast text cuts") << "SELECT CAST('abcdef' AS VARCHAR(3))" << str("abc");
        // CHAR(4) pads "ab" with two blanks, made visible by the appended '|'.
        QTest::newRow("cast char pads") << "SELECT CAST('ab' AS CHAR(4)) + '|'" << str("ab  |");
        QTest::newRow("cast float to varchar") << "SELECT CAST(f AS VARCHAR(20)) FROM T_VAL" << str("2.5");
        // A float of this size is written with six significant digits and a three-digit exponent.
        QTest::newRow("cast big float to varchar") << "SELECT CAST(1234567.0E0 AS VARCHAR(20))" << str("1.23457e+006");
        // VARCHAR without a length means 30 in a CAST, so the 33-character text is cut to 30.
        QTest::newRow("varchar without length is 30")
            << "SELECT LEN(CAST('123456789012345678901234567890123' AS VARCHAR))" << num(30);
        // Styles 108, 114, 120 and 121 all format the fixed clock instant 2026-12-12 09:05:07.123.
        QTest::newRow("convert 108") << "SELECT CONVERT(VARCHAR, GETDATE(), 108)" << str("09:05:07");
        QTest::newRow("convert 114") << "SELECT CONVERT(VARCHAR, GETDATE(), 114)" << str("09:05:07:123");
        QTest::newRow("convert 120") << "SELECT CONVERT(VARCHAR, GETDATE(), 120)" << str("2026-12-12 09:05:07");
        QTest::newRow("convert 121") << "SELECT CONVERT(VARCHAR, GETDATE(), 121)" << str("2026-12-12 09:05:07.123");
        // dt is 2026-12-12 08:00, and style 112 gives the compact yyyymmdd form.
        QTest::newRow("convert 112 of a column")
            << "SELECT CONVERT(VARCHAR(10), dt, 112) FROM T_VAL" << str("20261212");
        // CHAR(10) keeps only the date part of style 120, and CHAR(8) keeps only hh:mm:ss of style
        // 114.
        QTest::newRow("convert char(10) 120") << "select convert(char(10),getdate(),120) As SDATE" << str("2026-12-12");
        QTest::newRow("convert char(8) 114") << "select convert(char(8),getdate(),114) as STIME" << str("09:05:07");
        QTest::newRow("substring of 121")
            << "SELECT substring(convert(varchar, getdate(), 121),1,10)" << str("2026-12-12");
        QTest::newRow("replace of 108") << "SELECT replace(convert(varchar, getdate(), 108),':','')" << str("090507");
        // The null bit becomes '0' through ISNULL, and CONVERT to varchar keeps the text "0".
        QTest::newRow("convert bit to varchar") << "SELECT CONVERT(varchar,ISNULL(nb,'0')) FROM T_VAL" << str("0");
        QTest::newRow("getdate is a date and time")
            << "SELECT GETDATE()" << QVariant(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7, 123)));
        QTest::newRow("datetime column") << "SELECT dt FROM T_VAL"
                                         << QVariant(QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
        // 2026-12-12 plus 20 days passes the 19 remaining December days and lands on 2027-01-01.
        QTest::newRow("dateadd") << "SELECT CONVERT(VARCHAR(10), DATEADD(day, 20, dt), 120) FROM T_VAL"
                                 << str("2027-01-01");
        // From 08:00:00 to 09:05:07 is 65 whole minutes.
        QTest::newRow("datediff minutes") << "SELECT DATEDIFF(mi, dt, GETDATE()) FROM T_VAL" << num(65);

        // ISNUMERIC as SQL Server defines it
        QTest::newRow("isnumeric digit") << "SELECT ISNUMERIC('1')" << num(1);
        QTest::newRow("isnumeric letters") << "SELECT ISNUMERIC('abc')" << num(0);
        QTest::newRow("isnumeric decimal") << "SELECT ISNUMERIC(' 1.5 ')" << num(1);
        QTest::newRow("isnumeric empty") << "SELECT ISNUMERIC('')" << num(0);
        // A lone sign, an exponent form and a currency text with a thousands separator all count
        // as numeric. The empty text, NULL and a trailing letter do not.
        QTest::newRow("isnumeric sign alone") << "SELECT ISNUMERIC('-')" << num(1);
        QTest::newRow("isnumeric exponent") << "SELECT ISNUMERIC('1e5')" << num(1);
        QTest::newRow("isnumeric money") << "SELECT ISNUMERIC('$1,000')" << num(1);
        QTest::newRow("isnumeric null") << "SELECT ISNUMERIC(NULL)" << num(0);
        QTest::newRow("isnumeric trailing letter") << "SELECT ISNUMERIC('12a')" << num(0);
        QTest::newRow("isnumeric number") << "SELECT ISNUMERIC(i) FROM T_VAL" << num(1);
        // SUBSTRING('AB3', 3, 1) is '3', which is numeric.
        QTest::newRow("isnumeric substring") << "SELECT ISNUMERIC(SUBSTRING('AB3', 3, 1))" << num(1);

        // strings
        QTest::newRow("len ignores trailing blanks") << "SELECT LEN('abc  ')" << num(3);
        // LEN of a null text is a null typed as integer.
        QTest::newRow("len of null") << "SELECT LEN(ntxt) FROM T_VAL" << nullOf(I);
        QTest::newRow("right longer than text") << "SELECT RIGHT('abc', 5)" << str("abc");
        // The number 12345 is converted to text before RIGHT takes its last three characters.
        QTest::newRow("right of number") << "SELECT RIGHT(12345, 3)" << str("345");
        QTest::newRow("left zero") << "SELECT LEFT('abc', 0)" << str("");
        // Positions run from start to start + length - 1, and only the part from position 1 onward
        // exists. Start 0 with length 3 covers positions 0 to 2 and gives "ab". Start -1 covers -1
        // to 1 and gives "a".
        QTest::newRow("substring before start") << "SELECT SUBSTRING('abcdef', 0, 3)" << str("ab");
        QTest::newRow("substring") << "SELECT SUBSTRING('abcdef', 2, 3)" << str("bcd");
        QTest::newRow("substring negative start") << "SELECT SUBSTRING('abcdef', -1, 3)" << str("a");
        // The trailing '|' shows which blanks each trim keeps.
        QTest::newRow("ltrim") << "SELECT LTRIM('  a ') + '|'" << str("a |");
        QTest::newRow("rtrim") << "SELECT RTRIM(' a  ') + '|'" << str(" a|");
        QTest::newRow("upper lower") << "SELECT UPPER('abc') + LOWER('DEF')" << str("ABCdef");
        // Case mapping works beyond ASCII: σ becomes Σ, and ÄÖÜ become äöü. ß stays as it is, and
        // Hangul has no case, so it is unchanged.
        QTest::newRow("upper lower beyond ASCII")
            << "SELECT UPPER(N'straße ä ß σ') + '|' + LOWER(N'ÄÖÜ Σ ΑΒΓ') + '|' + UPPER(N'김민수 e1001')"
            << str("STRAßE Ä ß Σ|äöü σ αβγ|김민수 E1001");
        // REPLACE matches under the collation, so both 'X' and 'x' are replaced.
        QTest::newRow("replace ignores case") << "SELECT REPLACE('aXbx','x','-')" << str("a-b-");
        QTest::newRow("korean text") << "SELECT N'완료' + '됨'" << str("완료됨");
        // A doubled quote inside a literal stands for one quote.
        QTest::newRow("quotes in text") << "SELECT 'it''s'" << str("it's");
        // NULLIF of equal integers yields a null typed as integer.
        QTest::newRow("nullif equal") << "SELECT NULLIF(1,1)" << nullOf(I);
        QTest::newRow("nullif different") << "SELECT NULLIF(i, 8) FROM T_VAL" << num(7);
        // The first non-null argument is 5, but the numeric column in the list makes the result
        // type double.
        QTest::newRow("coalesce") << "SELECT COALESCE(NULL, nnum, 5) FROM T_VAL" << dbl(5);

        // aggregates
        QTest::newRow("sum") << "SELECT SUM(v) FROM T_MANY" << num(15);
        QTest::newRow("count") << "SELECT COUNT(note) FROM T_MANY" << num(3);
        // AVG over integers stays integer: 15 / 4 gives 3.
        QTest::newRow("avg of int is int") << "SELECT AVG(v) FROM T_MANY" << num(3);
        // 'B' and 'b' remain and are equal under the collation. The expectation is 'B'.
        QTest::newRow("max text ignores case") << "SELECT MAX(grp) FROM T_MANY WHERE grp <> 'a'" << str("B");
        // SUM over no rows is a null typed as integer, not 0.
        QTest::newRow("sum of nothing") << "SELECT SUM(v) FROM T_MANY WHERE 1=0" << nullOf(I);
        // Group a sums to 3, and group B/b sums to 12, so only one group passes HAVING.
        QTest::newRow("having") << "SELECT COUNT(*) FROM (SELECT grp FROM T_MANY GROUP BY grp HAVING SUM(v) > 5) x"
                                << num(1);

        // TOP, hints, comments, names
        QTest::newRow("top with order by") << "SELECT TOP 1 v FROM T_MANY ORDER BY v DESC" << num(8);
        // TOP and the rest of the select list sit on separate lines. Ordering by id descending
        // picks id 4, whose v is 8.
        QTest::newRow("top on its own line")
            << lines({"SELECT", "    Top 1", "    v AS [값]", "FROM T_MANY", "Order by id desc"}) << num(8);
        // TOP (2) over a single aggregate row still yields that one row, 4.
        QTest::newRow("top in parentheses") << "SELECT TOP (2) COUNT(*) FROM T_MANY" << num(4);
        QTest::newRow("nolock hint") << "SELECT COUNT(*) FROM T_MANY WITH (NOLOCK)" << num(4);
        // The hint in parentheses directly follows the alias t. v > 1 keeps 2, 4 and 8.
        QTest::newRow("old-style hint") << "SELECT COUNT(*) FROM T_MANY t (NOLOCK) WHERE t.v > 1" << num(3);
        QTest::newRow("updlock holdlock hint")
            << "SELECT COUNT(*) FROM T_MANY WITH (UPDLOCK, HOLDLOCK) WHERE v = 1" << num(1);
        // The line comment ends at the line break, so "AND v > 1" on the next line still applies
        // and gives 3.
        QTest::newRow("comment at end of line")
            << lines({"SELECT COUNT(*)", "FROM T_MANY", "WHERE 1=1 -- AND v = 99", "AND v > 1"}) << num(3);
        QTest::newRow("block comment") << "SELECT /* a comment */ COUNT(*) FROM T_MANY" << num(4);
        QTest::newRow("bracketed alias order by") << "SELECT TOP 1 v AS [값] FROM T_MANY ORDER BY [값] DESC" << num(8);
        // An unbracketed Korean alias must be read as a name. Row id 1 has v 1.
        QTest::newRow("korean alias without brackets") << "SELECT v as 값 FROM T_MANY WHERE id = 1" << num(1);
        // "As[값]" has no blank before the bracket, yet it must still be read as an alias.
        QTest::newRow("alias with no blank") << "SELECT ISNULL(v,0) As[값] FROM T_MANY WHERE id = 2" << num(2);
        QTest::newRow("keyword as column name") << "SELECT TOP 1 t.note FROM T_MANY t ORDER BY t.id" << str("one");
        // CRLF line ends are whitespace. id = '3' compares numerically and finds v 4.
        QTest::newRow("crlf line ends") << "SELECT v\r\nFROM T_MANY\r\nWHERE id = \r\n'3'" << num(4);
        QTest::newRow("exists") << "SELECT CASE WHEN EXISTS (SELECT 1 FROM T_MANY WHERE grp = 'B') THEN 1 ELSE 0 END"
                                << num(1);
        // The subquery gives 7 - 5 = 2, which matches one row.
        QTest::newRow("in subquery") << "SELECT COUNT(*) FROM T_MANY WHERE v IN (SELECT i - 5 FROM T_VAL)" << num(1);
        // The group sums are 3 and 12, and MAX gives 12.
        QTest::newRow("derived table") << "SELECT MAX(x.s) FROM (SELECT grp, SUM(v) AS s FROM T_MANY GROUP BY grp) x"
                                       << num(12);
        // Four T_MANY rows plus one T_VAL row make 5.
        QTest::newRow("union all") << "SELECT COUNT(*) FROM (SELECT v FROM T_MANY UNION ALL SELECT i FROM T_VAL) u"
                                   << num(5);
    }

    // Runs one data row through the fixture. Every failure message includes the translated script,
    // so a mismatch shows what the engine actually ran.
    void values()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        QString error;
        ResultSet rs;
        QVERIFY2(m_db->query(sql, rs, &error), qPrintable(error + QStringLiteral("\n") + translated(sql)));
        // Only the first cell of the first row is checked, so at least one row must exist.
        QVERIFY2(rs.rowCount() >= 1, qPrintable(translated(sql)));
        const QVariant got = rs.at(0, 0);
        // The type is checked before the value. This catches results that are numerically equal
        // but of the wrong type, such as an integer where numeric is expected.
        QVERIFY2(got.metaType() == expected.metaType(),
                 qPrintable(QStringLiteral("type %1, expected %2\n%3")
                                .arg(QLatin1String(got.metaType().name()), QLatin1String(expected.metaType().name()),
                                     translated(sql))));
        QCOMPARE(got.isNull(), expected.isNull());
        // Doubles are compared fuzzily with both sides shifted by 1, because qFuzzyCompare does
        // not work when one value is exactly zero.
        if (expected.metaType() == QMetaType::fromType<double>())
            QVERIFY2(qFuzzyCompare(got.toDouble() + 1, expected.toDouble() + 1),
                     qPrintable(QStringLiteral("%1 <> %2").arg(got.toDouble()).arg(expected.toDouble())));
        else
            QCOMPARE(got, expected);
    }

    // What fails on SQL Server fails here too, with its message; what the
    // layer does not know fails with a message naming the construct.
    void errors_data()
    {
        // Each row pairs a statement with the exact error text the fixture must report. The
        // expected messages are either the server's own wording or "Unsupported T-SQL:" plus the
        // construct.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("divide by zero") << "SELECT 1/0"
                                        << "Divide by zero error encountered.";
        QTest::newRow("decimal divide by zero") << "SELECT num/0 FROM T_VAL"
                                                << "Divide by zero error encountered.";
        QTest::newRow("modulo by zero") << "SELECT i % 0 FROM T_VAL"
                                        << "Divide by zero error encountered.";
        QTest::newRow("text to int") << "SELECT i + 'x' FROM T_VAL"
                                     << "Conversion failed when converting the varchar value 'x' to data type int.";
        // RIGHT yields 'abc', which cannot become an int for + 1. This is the numbering query
        // applied to a non-numeric suffix.
        QTest::newRow("numbering on a non-number")
            << "SELECT RIGHT('20261212abc', 3) + 1"
            << "Conversion failed when converting the varchar value 'abc' to data type int.";
        QTest::newRow("decimal text to int")
            << "SELECT CAST('1.5' AS INT)"
            << "Conversion failed when converting the varchar value '1.5' to data type int.";
        QTest::newRow("text to numeric") << "SELECT CAST('abc' AS NUMERIC(10,2))"
                                         << "Error converting data type varchar to numeric.";
        // An empty text fails conversion to numeric. The same '' assigned to int or float columns
        // gives 0, as assignmentConverts shows.
        QTest::newRow("empty text into numeric column") << "UPDATE T_VAL SET num = ''"
                                                        << "Error converting data type varchar to numeric.";
        // NUMERIC(4,2) leaves two digits before the point, and 123 needs three.
        QTest::newRow("numeric overflow") << "SELECT CAST(123.456 AS NUMERIC(4,2))"
                                          << "Arithmetic overflow error converting numeric to data type numeric.";
        QTest::newRow("text to bit") << "UPDATE T_VAL SET b = 'yes'"
                                     << "Conversion failed when converting the varchar value 'yes' to data type bit.";
        // Sixteen characters exceed txt's declared width, so the insert is rejected rather than
        // cut.
        QTest::newRow("text too long") << "INSERT INTO T_VAL (txt) VALUES ('abcdefghijklmnop')"
                                       << "String or binary data would be truncated.";
        QTest::newRow("text minus text")
            << "SELECT 'a' - 'b'"
            << "The data types varchar and varchar are incompatible in the subtract operator.";
        QTest::newRow("unknown column") << "SELECT nothing_here FROM T_VAL"
                                        << "Invalid column name 'nothing_here'.";
        QTest::newRow("unknown qualified column") << "SELECT v.nothing_here FROM T_VAL v"
                                                  << "Invalid column name 'nothing_here'.";
        QTest::newRow("unknown qualifier") << "SELECT x.txt FROM T_VAL v"
                                           << "The multi-part identifier \"x.txt\" could not be bound.";
        QTest::newRow("unknown table") << "SELECT a FROM NO_SUCH_TABLE"
                                       << "Invalid object name 'NO_SUCH_TABLE'.";
        QTest::newRow("missing temporary table") << "SELECT a FROM ##NO_SUCH_TEMP"
                                                 << "Invalid object name '##NO_SUCH_TEMP'.";
        // m.nope is not a column of T_MANY. The error names the column, even though the outer
        // query has a v alias in scope.
        QTest::newRow("correlated name found outside")
            << "SELECT COUNT(*) FROM T_VAL v WHERE EXISTS (SELECT 1 FROM T_MANY m WHERE m.nope = v.i)"
            << "Invalid column name 'nope'.";
        QTest::newRow("syntax") << "SELECT FROM T_VAL"
                                << "Incorrect syntax near the keyword 'FROM'.";
        // ORDER BY inside the first branch of a UNION is a syntax error at UNION.
        QTest::newRow("ORDER BY before UNION") << "SELECT i FROM T_VAL ORDER BY i UNION ALL SELECT 1"
                                               << "Incorrect syntax near the keyword 'UNION'.";
        QTest::newRow("open string") << "SELECT 'abc"
                                     << "Unclosed quotation mark after the character string 'abc'.";
        QTest::newRow("declare") << "DECLARE @x INT"
                                 << "Unsupported T-SQL: DECLARE statement";
        QTest::newRow("variable") << "SELECT @x"
                                  << "Unsupported T-SQL: variable @x";
        QTest::newRow("unknown function") << "SELECT SOUNDEX('a')"
                                          << "Unsupported T-SQL: function SOUNDEX";
        QTest::newRow("window function") << "SELECT ROW_NUMBER() OVER (ORDER BY id) FROM T_VAL"
                                         << "Unsupported T-SQL: window function ROW_NUMBER(...) OVER";
        QTest::newRow("for xml") << "SELECT txt FROM T_VAL FOR XML PATH"
                                 << "Unsupported T-SQL: FOR XML";
        // Transactions belong to the connection, so a BEGIN TRAN inside a statement text is
        // refused.
        QTest::newRow("transaction in text")
            << "BEGIN TRAN UPDATE T_VAL SET i = 1"
            << "Unsupported T-SQL: BEGIN TRANSACTION inside a statement text (the connection manages transactions)";
        QTest::newRow("compound assignment") << "UPDATE T_VAL SET i += 1"
                                             << "Unsupported T-SQL: compound assignment +=";
        QTest::newRow("top percent") << "SELECT TOP 10 PERCENT i FROM T_VAL"
                                     << "Unsupported T-SQL: TOP ... PERCENT";
        QTest::newRow("select into") << "SELECT i INTO #t FROM T_VAL"
                                     << "Unsupported T-SQL: SELECT ... INTO";
        QTest::newRow("cross apply") << "SELECT 1 FROM T_VAL CROSS APPLY T_MANY"
                                     << "Unsupported T-SQL: CROSS APPLY";
        // Only known CONVERT styles are accepted, and an unknown style number is reported.
        QTest::newRow("unknown style") << "SELECT CONVERT(VARCHAR, GETDATE(), 999)"
                                       << "Unsupported T-SQL: CONVERT style 999";
        QTest::newRow("unknown type") << "SELECT CAST(1 AS UNIQUEIDENTIFIER)"
                                      << "Unsupported T-SQL: conversion to UNIQUEIDENTIFIER";
        // A statement that describes many tables the catalog has not seen: the
        // catalog grows while the statement still holds the tables it resolved
        // first (T_VAL), and those must stay where they were.
        QString manyTables = QStringLiteral("SELECT v.txt FROM T_VAL v");
        for (int i = 1; i <= 70; ++i)
            manyTables += QStringLiteral(" LEFT JOIN NOT_YET_%1 n%1 ON n%1.id = v.i").arg(i);
        manyTables += QStringLiteral(" WHERE v.txt = 'abc'");
        // The tables are resolved in order, so the error names the first unknown one, NOT_YET_1.
        QTest::newRow("many tables not described yet") << manyTables << "Invalid object name 'NOT_YET_1'.";
    }

    // The statement must fail, and the error text must match exactly, character for character.
    void errors()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QString error;
        // A statement that unexpectedly succeeds prints its translation to show what was run.
        QVERIFY2(!m_db->exec(sql, &error), qPrintable(translated(sql)));
        QCOMPARE(error, message);
    }

    // Texts that differ only in their strings share a translation; where the
    // translation depends on a string's value, each value gets its own.
    void shapesShareTranslations_data()
    {
        // Each row lists texts of one shape differing only in string literals, with each text's
        // expected first cell.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QVariantList>("expected");
        // 'a' matches two rows, and 'B' also matches two (B and b) through the collation. 'zz'
        // matches none, and the doubled quote in 'it''s' must be read as one quote, giving 0.
        QTest::newRow("plain values") << QStringList{"SELECT COUNT(*) FROM T_MANY WHERE grp = 'a'",
                                                     "SELECT COUNT(*) FROM T_MANY WHERE grp = 'B'",
                                                     "SELECT COUNT(*) FROM T_MANY WHERE grp = 'zz'",
                                                     "SELECT COUNT(*) FROM T_MANY WHERE grp = 'it''s'"}
                                      << QVariantList{2LL, 2LL, 0LL, 0LL};
        // The literal is converted to a number before comparing. '2' keeps 4 and 8, and '4' keeps
        // 8. The empty text converts to 0 and keeps all four rows.
        QTest::newRow("folded into numbers")
            << QStringList{"SELECT COUNT(*) FROM T_MANY WHERE v > '2'", "SELECT COUNT(*) FROM T_MANY WHERE v > '4'",
                           "SELECT COUNT(*) FROM T_MANY WHERE v > ''"}
            << QVariantList{2LL, 1LL, 4LL};
        // LEFT(note,2) = 'tw' finds 'two', 'on' finds 'one', and '12' finds nothing.
        QTest::newRow("prefix ranges") << QStringList{"SELECT COUNT(*) FROM T_MANY WHERE LEFT(note,2) = '12'",
                                                      "SELECT COUNT(*) FROM T_MANY WHERE LEFT(note,2) = 'tw'",
                                                      "SELECT COUNT(*) FROM T_MANY WHERE LEFT(note,2) = 'on'"}
                                       << QVariantList{0LL, 1LL, 1LL};
        // '%e%' matches one and eight. '[ot]%' matches one and two. 'x%' matches none.
        QTest::newRow("like patterns") << QStringList{"SELECT COUNT(*) FROM T_MANY WHERE note LIKE '%e%'",
                                                      "SELECT COUNT(*) FROM T_MANY WHERE note LIKE '[ot]%'",
                                                      "SELECT COUNT(*) FROM T_MANY WHERE note LIKE 'x%'"}
                                       << QVariantList{2LL, 2LL, 0LL};
        // Literals holding private-use code points U+E000 and U+E001 must come back exactly as
        // written. The plain text of the same shape must still give its own "ab".
        QTest::newRow("texts with markers")
            << QStringList{QString::fromUtf8("SELECT '\uE0001\uE001' + 'b'"), QString::fromUtf8("SELECT 'a' + 'b'")}
            << QVariantList{QString::fromUtf8("\uE0001\uE001b"), QStringLiteral("ab")};
        // A string after a value is a column alias. Although the texts share a shape, each must
        // report its own column name, which the loop checks.
        QTest::newRow("string aliases") << QStringList{"SELECT 1 'first'", "SELECT 2 'second'"}
                                        << QVariantList{1LL, 2LL};
    }

    // Restores T_MANY to the four rows from initTestCase, then runs every text twice. The first
    // round translates, and the second must give the same results from what the first round left
    // behind.
    void shapesShareTranslations()
    {
        QFETCH(QStringList, texts);
        QFETCH(QVariantList, expected);
        // Deleting and reinserting for each data row makes the expected counts independent of
        // anything earlier slots did to T_MANY.
        m_db->run(QStringLiteral("DELETE FROM T_MANY"));
        m_db->run(QStringLiteral("INSERT INTO T_MANY (grp, v, note) VALUES ('a', 1, 'one'), ('a', 2, 'two'), ('B', 4, "
                                 "NULL), ('b', 8, 'eight')"));
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                ResultSet rs;
                QString error;
                QVERIFY2(m_db->query(texts[i], rs, &error), qPrintable(error));
                QCOMPARE(rs.at(0, 0), expected[i]);
                // Only the alias rows check column names. For every other text, the value check is
                // enough.
                if (texts[i].contains(QLatin1String("'first'")))
                    QCOMPARE(rs.names.first(), QStringLiteral("first"));
                if (texts[i].contains(QLatin1String("'second'")))
                    QCOMPARE(rs.names.first(), QStringLiteral("second"));
            }
        }
    }

    // Conversions on stored values follow the column's declared type.
    void assignmentConverts()
    {
        // Removes rows an earlier run may have left above id 1, so the insert below is the only
        // row selected.
        m_db->run(QStringLiteral("DELETE FROM T_VAL WHERE id > 1"));
        // Each value has the wrong type for its column. The number 12 goes into text, '12.5' into
        // numeric, '' into int, float and datetime, and 'False' into bit.
        m_db->run(QStringLiteral("INSERT INTO T_VAL (txt, num, i, b, f, dt) VALUES (12, '12.5', '', 'False', '', '')"));
        ResultSet rs;
        QString error;
        QVERIFY2(m_db->query(QStringLiteral("SELECT txt, num, i, b, f, dt FROM T_VAL WHERE id > 1"), rs, &error),
                 qPrintable(error));
        // The values come back in the column's declared types. '' becomes 0 for int and 0.0 for
        // float, and the empty datetime becomes 1900-01-01 00:00.
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("12")));
        QCOMPARE(rs.at(0, 1), QVariant(12.5));
        QCOMPARE(rs.at(0, 2), QVariant(qlonglong(0)));
        QCOMPARE(rs.at(0, 3), QVariant(false));
        QCOMPARE(rs.at(0, 4), QVariant(0.0));
        QCOMPARE(rs.at(0, 5), QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
        // 1.23456 is rounded to the column's scale of 3 and gives 1.235. '1' becomes true, and
        // GETDATE() stores the fixed clock instant.
        m_db->run(QStringLiteral("UPDATE T_VAL SET num = 1.23456, b = '1', dt = GETDATE() WHERE id > 1"));
        QVERIFY(m_db->query(QStringLiteral("SELECT num, b, dt FROM T_VAL WHERE id > 1"), rs, &error));
        QCOMPARE(rs.at(0, 0), QVariant(1.235));
        QCOMPARE(rs.at(0, 1), QVariant(true));
        QCOMPARE(rs.at(0, 2), QVariant(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7, 123))));
        // DELETE without FROM is accepted. Only the original id 1 row remains afterwards.
        m_db->run(QStringLiteral("DELETE T_VAL WHERE id > 1"));
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM T_VAL")), QVariant(qlonglong(1)));
    }

    // The day's numbering: the first record, a step past 9 and the wrap
    // after 999 (which the program guards elsewhere).
    void numbering_data()
    {
        // Existing sub-sequence values go into the table, followed by the screen's query for the
        // next number with the date prefix 20261212.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the day") << QStringList{"20261211001", "20261211002"} << "20261212001";
        QTest::newRow("second") << QStringList{"20261212001"} << "20261212002";
        // Rows from another day are excluded by the LEFT(...,8) filter. The max is ...009: RIGHT
        // gives '009', and + 1 gives 10, cast to '10'. Then '000' + '10' gives '00010', and RIGHT
        // 3 gives '010'.
        QTest::newRow("009 to 010") << QStringList{"20261212008", "20261212009", "20261211055"} << "20261212010";
        QTest::newRow("099 to 100") << QStringList{"20261212099"} << "20261212100";
        // 999 + 1 = 1000, and '000' + '1000' keeps its last three characters, '000'.
        QTest::newRow("999 wraps") << QStringList{"20261212999"} << "20261212000";
    }

    void numbering()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        // The table starts empty for each data row, so only the listed values count.
        m_db->run(QStringLiteral("DELETE FROM P_SANGSAN_MASTER"));
        for (const QString &n : existing)
            m_db->run(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub) VALUES ('%1', '%1')").arg(n));
        const QString sql =
            lines({"SELECT ",
                   "    CASE WHEN MAX(OP_SEQ_Sub) IS NULL THEN '20261212'+'001' ELSE  LEFT(max(OP_SEQ_SUB),8) + "
                   "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ_SUB),3) + 1 AS VARCHAR(12)),3) END",
                   "From", "    P_SANGSAN_MASTER", "WHERE", "    LEFT(OP_SEQ_SUB,8) = '20261212'"});
        QString error;
        const QVariant v = m_db->value(sql, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(v, QVariant(expected));
    }

    // LEFT(col, n) = 'yyyymmdd' is answered from the index on col.
    void prefixComparisonUsesIndex()
    {
        // The cache is cleared after the index is created, so translate() builds a fresh script
        // instead of returning one made before the index existed.
        m_db->run(QStringLiteral("CREATE INDEX IX_T_OPSEQ ON P_SANGSAN_MASTER(Op_Seq_sub)"));
        m_db->engine->translator().clearCache();
        QString error;
        auto script =
            m_db->engine->translator().translate(lines({"SELECT MAX(OP_SEQ_SUB)", "From", "    P_SANGSAN_MASTER",
                                                        "WHERE", "    LEFT(OP_SEQ_SUB,8) = '20261212'"}),
                                                 error);
        QVERIFY2(script, qPrintable(error));
        // Only the first step's SQL is planned. Its plan must mention an index lookup rather than
        // rely on LEFT over every row.
        const QByteArray detail = planOf(script->steps.first().sql);
        QVERIFY2(detail.contains("USING") && detail.contains("INDEX"), detail.constData());
        // and the rows are the same as LEFT would give
        m_db->run(QStringLiteral("DELETE FROM P_SANGSAN_MASTER"));
        // LEFT 8 = '20261212' holds for "20261212", "20261212001" and "20261212-ab", but not for
        // the 7-character, next-day or shifted values: 3 in all. LEFT 4 = '2026' holds for all but
        // "120261212": 5 in all.
        for (const char *n : {"20261212", "2026121", "20261212001", "20261213001", "20261212-ab", "120261212"})
            m_db->run(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub) VALUES ('%1')").arg(QLatin1String(n)));
        QCOMPARE(
            m_db->value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE LEFT(Op_Seq_sub,8) = '20261212'")),
            QVariant(qlonglong(3)));
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE LEFT(Op_Seq_sub,4) = '2026'")),
                 QVariant(qlonglong(5)));
        // Leaves the table empty for any later use.
        m_db->run(QStringLiteral("DELETE FROM P_SANGSAN_MASTER"));
    }

    // col <> 'text' is answered from the index on col, with the rows "<>"
    // gives: case and trailing blanks do not count, accents do, Null is
    // neither equal nor unequal.
    void unequalTextUsesIndex()
    {
        // Both columns use the TSQL collation, so the <> and = comparisons follow the case and
        // trailing-blank rules checked below.
        m_db->run(QStringLiteral("CREATE TABLE T_NE (k VARCHAR(10) COLLATE TSQL, other VARCHAR(10) COLLATE TSQL)"));
        m_db->run(QStringLiteral("CREATE INDEX IX_T_NE ON T_NE(k)"));
        m_db->engine->translator().clearCache();
        QString error;
        // The OR mixes <> on k with an equality on k. The plan must still use IX_T_NE on every
        // part, with no bare full scan.
        auto script = m_db->engine->translator().translate(
            QStringLiteral("SELECT COUNT(*) FROM T_NE WHERE k <> '3' OR (k = '3' AND other = 'x')"), error);
        QVERIFY2(script, qPrintable(error));
        const QByteArray detail = planOf(script->steps.first().sql);
        // planOf ends each plan line with a newline. "SCAN T_NE\n" therefore matches only a scan
        // line with no index, not "SCAN T_NE USING INDEX".
        QVERIFY2(detail.contains("USING INDEX IX_T_NE") && !detail.contains("SCAN T_NE\n"), detail.constData());

        // Seven rows: 'a', 'A', 'a  ', 'b', '', 'ä' and NULL, all with other = 'x'.
        for (const char *k : {"'a'", "'A'", "'a  '", "'b'", "''", "N'ä'", "NULL"})
            m_db->run(QStringLiteral("INSERT INTO T_NE (k, other) VALUES (%1, 'x')").arg(QString::fromUtf8(k)));
        const struct {
            const char *where;
            qlonglong rows;
        } cases[] = {
            {"k <> 'a'", 3},                  // 'b', '', 'ä'
            {"k <> 'A  '", 3},                // the same
            {"NOT (k <> 'a')", 3},            // 'a', 'A', 'a  '
            {"k <> 'a' OR k IS NULL", 4},     //
            {"k <> 'a' AND other <> 'x'", 0}, //
            {"other <> 'y' AND k <> ''", 5},  // all but '' and Null
        };
        // The expected counts follow the collation. Trailing blanks and case make 'a', 'A' and 'a
        // ' equal, while 'ä' differs. NULL passes neither k <> 'a' nor its negation. other is 'x'
        // everywhere, so the AND case gives 0.
        for (const auto &c : cases)
            QVERIFY2(m_db->value(QStringLiteral("SELECT COUNT(*) FROM T_NE WHERE ") + QLatin1String(c.where))
                         == QVariant(c.rows),
                     c.where);
        // Dropped so no later slot sees this table.
        m_db->run(QStringLiteral("DROP TABLE T_NE"));
    }

    // UPDATE alias SET ... FROM table alias JOIN ...: only the matched rows.
    void updateFromTouchesOnlyMatchedRows()
    {
        // Sets up three T_MANY rows, grp a, b and c, and one T_VAL row with txt 'B' and i 20. The
        // join matches only grp 'b' (id 2) through case-insensitive comparison.
        m_db->run(QStringLiteral("DELETE FROM T_MANY"));
        m_db->run(QStringLiteral(
            "INSERT INTO T_MANY (id, grp, v, note) VALUES (1, 'a', 1, 'x'), (2, 'b', 2, 'x'), (3, 'c', 3, 'x')"));
        m_db->run(QStringLiteral("DELETE FROM T_VAL"));
        m_db->run(QStringLiteral("INSERT INTO T_VAL (id, txt, i) VALUES (1, 'B', 20)"));
        // Starts at a value no statement could report, so the check below shows the count was
        // written.
        qint64 rows = -5;
        QString error;
        QVERIFY2(m_db->exec(lines({"UPDATE M", "SET", "    v = V2.i + M.v,", "    note = 'joined'", "FROM T_MANY M",
                                   "JOIN T_VAL V2 ON V2.txt = M.grp", "WHERE M.id > 1"}),
                            &error, &rows),
                 qPrintable(error));
        // Only id 2 is joined and passes id > 1. Its v becomes 20 + 2 = 22 and its note 'joined',
        // while ids 1 and 3 stay unchanged.
        QCOMPARE(rows, qint64(1));
        ResultSet rs;
        QVERIFY(m_db->query(QStringLiteral("SELECT id, v, note FROM T_MANY ORDER BY id"), rs));
        QCOMPARE(rs.rowCount(), 3);
        QCOMPARE(rs.at(0, 1).toLongLong(), 1);
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("x"));
        QCOMPARE(rs.at(1, 1).toLongLong(), 22);
        QCOMPARE(rs.at(1, 2).toString(), QStringLiteral("joined"));
        QCOMPARE(rs.at(2, 1).toLongLong(), 3);
        QCOMPARE(rs.at(2, 2).toString(), QStringLiteral("x"));
        // the single-table form with an alias
        QVERIFY(
            m_db->exec(lines({"UPDATE P_M", "SET", "    note = 'alias'", "FROM T_MANY P_M", "WHERE", "    P_M.id='3'"}),
                       &error, &rows));
        QCOMPARE(rows, qint64(1));
        QCOMPARE(m_db->value(QStringLiteral("SELECT note FROM T_MANY WHERE id = 3")),
                 QVariant(QStringLiteral("alias")));
        // DELETE alias FROM ... JOIN
        QVERIFY2(m_db->exec(QStringLiteral("DELETE M FROM T_MANY M JOIN T_VAL V2 ON V2.txt = M.grp"), &error, &rows),
                 qPrintable(error));
        QCOMPARE(rows, qint64(1));
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM T_MANY")), QVariant(qlonglong(2)));
    }

    // IF OBJECT_ID(N'TEMPDB..##name', N'U') IS NULL BEGIN ... END ELSE BEGIN ... END
    void ifObjectIdChoosesTheBranch()
    {
        // The statement picks a branch by whether the global temporary table exists. Both branches
        // return one column named by the bracketed alias "LOT NO", which includes a blank.
        const QString sql =
            lines({"IF OBJECT_ID(N'TEMPDB..##TEMP_REAL_LOT', N'U') IS NULL", "BEGIN", "SELECT '0' AS [LOT NO]", "END",
                   "ELSE", "BEGIN", "SELECT ISNULL(TRT.lot_no, 'none') AS [LOT NO]", "FROM T_VAL V",
                   "LEFT JOIN ##TEMP_REAL_LOT TRT On V.txt = TRT.product_code", "END"});
        // The first run happens with no temporary table, so the IS NULL branch returns '0'.
        ResultSet rs;
        QString error;
        QVERIFY2(m_db->query(sql, rs, &error), qPrintable(error));
        QCOMPARE(rs.names, QStringList{QStringLiteral("LOT NO")});
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("0")));
        // The table gets product 'b' with lot 'L-1'. T_VAL's only row has txt 'B' from the
        // previous slot, so the case-insensitive join finds 'L-1'.
        m_db->run(QStringLiteral("CREATE TABLE ##TEMP_REAL_LOT (product_code VARCHAR(20), op_seq_sub VARCHAR(20), "
                                 "lot_no VARCHAR(30), lot_su NUMERIC(18,3))"));
        m_db->run(
            QStringLiteral("INSERT INTO ##TEMP_REAL_LOT (product_code, lot_no, lot_su) VALUES ('b', 'L-1', '5')"));
        QVERIFY2(m_db->query(sql, rs, &error), qPrintable(error));
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("L-1")));
        // After the drop, the same text takes the first branch again. OBJECT_ID is checked on each
        // run rather than fixed at translation time.
        m_db->run(QStringLiteral("DROP TABLE ##TEMP_REAL_LOT"));
        QVERIFY2(m_db->query(sql, rs, &error), qPrintable(error));
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("0")));
        // IF with a single statement and no ELSE
        QVERIFY(m_db->exec(QStringLiteral("IF OBJECT_ID('T_VAL') IS NOT NULL UPDATE T_VAL SET i = 99"), &error));
        QCOMPARE(m_db->value(QStringLiteral("SELECT i FROM T_VAL")), QVariant(qlonglong(99)));
        // NO_TABLE does not exist, so the UPDATE is skipped. The text still succeeds, and i stays
        // 99.
        QVERIFY(m_db->exec(QStringLiteral("IF OBJECT_ID('NO_TABLE') IS NOT NULL UPDATE T_VAL SET i = 1"), &error));
        QCOMPARE(m_db->value(QStringLiteral("SELECT i FROM T_VAL")), QVariant(qlonglong(99)));
    }

    // Several statements in one text, with or without semicolons.
    void severalStatements()
    {
        // Four statements in one text, separated by line breaks and one semicolon.
        qint64 rows = 0;
        QString error;
        QVERIFY2(m_db->exec(lines({"UPDATE T_VAL SET i = 1", "UPDATE T_VAL SET i = i + 1;",
                                   "INSERT INTO T_MANY (grp, v) VALUES ('z', 1)",
                                   "INSERT INTO T_MANY (grp, v) SELECT 'z', i FROM T_VAL"}),
                            &error, &rows),
                 qPrintable(error));
        // Each statement touches one row. The reported count is 1, so it is not a sum over the
        // statements.
        QCOMPARE(rows, qint64(1));
        // i is set to 1 and then incremented to 2. The two inserted 'z' rows hold 1 and that 2,
        // and 'Z' matches them case-insensitively for a sum of 3.
        QCOMPARE(m_db->value(QStringLiteral("SELECT i FROM T_VAL")), QVariant(qlonglong(2)));
        QCOMPARE(m_db->value(QStringLiteral("SELECT SUM(v) FROM T_MANY WHERE grp = 'Z'")), QVariant(qlonglong(3)));
    }

    // Result columns carry the names SQL Server gives them.
    void columnNames()
    {
        // Uses B_EMPLOYEE, a table from the fixture schema that no other slot touches.
        ResultSet rs;
        QString error;
        QVERIFY2(
            m_db->query(QStringLiteral(
                            "SELECT B_EMP.idx, employee_no, employee_Name, 1 + 1, 'x' AS [a b] FROM B_EMPLOYEE B_EMP"),
                        rs, &error),
            qPrintable(error));
        // The expected names for employee_no and employee_Name do not follow the query's spelling.
        // An unaliased expression gets an empty name, and the bracketed alias keeps its blank.
        QCOMPARE(rs.names, (QStringList{"idx", "EMPLOYEE_NO", "employee_NAME", "", "a b"}));
    }

    // Translations are cached by text; a cold translation gives the same.
    void translationCache()
    {
        // Starts from an empty cache, so the size checked below counts only this text.
        auto &tr = m_db->engine->translator();
        tr.clearCache();
        QString error;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM T_MANY WHERE grp = 'a'");
        auto first = tr.translate(sql, error);
        auto second = tr.translate(sql, error);
        QVERIFY(first);
        // A second translate of the same text returns the same object, not an equal copy.
        QCOMPARE(first.get(), second.get());
        QCOMPARE(tr.cacheSize(), qsizetype(1));
        auto cold = tr.translateUncached(sql, error);
        // translateUncached bypasses the cache and must produce the same script text.
        QCOMPARE(cold->text(), first->text());
    }

    // A run of one-off texts (every record number makes its own) neither
    // grows the cache past its bound nor pushes out the statement that keeps
    // coming back, as the home list's refresh does all day.
    void translationCacheKeepsTheHotText()
    {
        // Translates one hot text first, then 3 × kCachedTexts distinct one-off texts. After every
        // one-off, the cache must stay within its bound.
        auto &tr = m_db->engine->translator();
        tr.clearCache();
        QString error;
        const QString hot = QStringLiteral("SELECT COUNT(*) FROM T_MANY WHERE grp = 'a'");
        const auto first = tr.translate(hot, error);
        QVERIFY2(first, qPrintable(error));
        // Every 100th one-off, the hot text is requested again and must still be the object first
        // returned, so it was never dropped in between.
        for (int i = 0; i < 3 * Translator::kCachedTexts; ++i) {
            const auto once = tr.translate(QStringLiteral("SELECT v FROM T_MANY WHERE grp = 'r%1'").arg(i), error);
            QVERIFY2(once, qPrintable(error));
            QVERIFY(tr.cacheSize() <= Translator::kCachedTexts);
            if (i % 100 == 0)
                QCOMPARE(tr.translate(hot, error).get(), first.get());
        }
        // After the run, the cache is exactly full. Each distinct text took an entry even though
        // the texts differ only in one string.
        QCOMPARE(tr.cacheSize(), qsizetype(Translator::kCachedTexts));
        QCOMPARE(tr.translate(hot, error).get(), first.get());
    }

    // The quick scan for strings finds what the tokenizer finds.
    void scannerAgreesWithTokenizer_data()
    {
        // Each row holds only a statement text. Both scanners must find the same string literals
        // in it.
        QTest::addColumn<QString>("sql");
        // N and n prefixes, doubled quotes, an empty literal and a literal that is a single quote.
        QTest::newRow("national and doubled") << "SELECT N'a', n'b', 'b''c', '' + ''''";
        // Quotes inside line and nested block comments are not strings. Only 'y' and 'v' are.
        QTest::newRow("comments") << "SELECT 1 -- 'x'\n, 'y' /* 'z' /* 'w' */ */ + 'v'";
        // Quotes inside bracketed and double-quoted names are not strings, nor is a "]]" escape
        // inside brackets. Only 'r' is.
        QTest::newRow("names") << "SELECT [it's] AS \"q'\", 'r' AS [a]]'b]";
        // N or digits run into a quote after a word or a dot, to check where each scanner begins a
        // literal.
        QTest::newRow("quote after a word") << "SELECT abcN'd', 12'e', N'f', x.N'g'";
        QTest::newRow("korean") << QString::fromUtf8("SELECT '완료' AS [완료여부], N'진행중'");
    }

    // Collects the text and position of every String token from the full tokenizer. The quick
    // scanStrings pass must report the same values and start positions.
    void scannerAgreesWithTokenizer()
    {
        QFETCH(QString, sql);
        QList<vel::tsql::Token> tokens;
        QString error;
        QVERIFY2(vel::tsql::tokenize(sql, tokens, error), qPrintable(error));
        std::vector<QString> fromTokens;
        std::vector<int> positions;
        for (const vel::tsql::Token &t : tokens)
            if (t.kind == vel::tsql::Token::String) {
                fromTokens.push_back(t.text);
                positions.push_back(t.pos);
            }
        std::vector<vel::tsql::StringSpan> spans;
        std::vector<QString> values;
        QVERIFY(vel::tsql::scanStrings(sql, spans, values));
        // Comparing the vectors also checks their sizes, so positions[i] is in range for every
        // span in the loop below.
        QCOMPARE(values, fromTokens);
        for (size_t i = 0; i < spans.size(); ++i)
            QCOMPARE(spans[i].pos, positions[i]);
    }

    // compareTsql takes UTF-8 bytes with explicit lengths. Case and trailing blanks do not count:
    // "abc" equals "ABC  ", and "ab" sorts before "ab c".
    void collationOrder()
    {
        QCOMPARE(vel::tsql::compareTsql("abc", 3, "ABC  ", 5), 0);
        QVERIFY(vel::tsql::compareTsql("abc", 3, "abd", 3) < 0);
        QVERIFY(vel::tsql::compareTsql("b", 1, "A", 1) > 0);
        QVERIFY(vel::tsql::compareTsql("ab", 2, "ab c", 4) < 0);
    }

    // Case-insensitive and accent-sensitive: base letters order first, the
    // accents only tell apart texts equal in those; Hangul keeps its
    // syllable order.
    void collationAccents_data()
    {
        // Each row holds two texts and the expected sign of their comparison.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The base letters u and x decide first, so the accented ü still sorts before X.
        QTest::newRow("accent between base letters") << "Mülle"
                                                     << "MX Systems" << -1;
        // The bases "muffler" and "mulle" differ at f versus l, before any accent counts.
        QTest::newRow("accent after the plain letter") << "Muffler"
                                                       << "Mülle" << -1;
        // The bases are equal, so the accent decides, and the plain letter sorts first.
        QTest::newRow("accents tell equal bases apart") << "Muller"
                                                        << "Müller" << -1;
        QTest::newRow("case still ignored with accents") << "MÜLLER"
                                                         << "müller" << 0;
        QTest::newRow("cedilla") << "Garçon"
                                 << "Garcon" << 1;
        // The bases "resume" and "resumf" differ at e versus f. That outranks the accents that
        // appear earlier in the text.
        QTest::newRow("accent beats a later letter") << "résumé"
                                                     << "resumf" << -1;
        // Hangul compares by whole syllables, and 가 sorts before 각.
        QTest::newRow("hangul by syllables") << "가나"
                                             << "각가" << -1;
        // A trailing blank is ignored for Hangul too.
        QTest::newRow("hangul equal") << "강"
                                      << "강 " << 0;
        // Texts sharing their first bytes: the comparison starts where they
        // part, at the start of that character.
        QTest::newRow("long shared key") << "WO-2026-12-01-00001"
                                         << "WO-2026-12-01-00002" << -1;
        QTest::newRow("long key equal but for case") << "WO-2026-12-01-0000A"
                                                     << "wo-2026-12-01-0000a" << 0;
        QTest::newRow("long key and its extension") << "WO-2026-12-01"
                                                    << "WO-2026-12-01-1" << -1;
        // ú and ü share their first UTF-8 byte. The comparison must restart at the start of the
        // character, not at the differing byte.
        QTest::newRow("accents sharing a lead byte") << "Múller"
                                                     << "Müller" << -1;
        // 각 and 갂 share their first two UTF-8 bytes, and the syllable order must still hold.
        QTest::newRow("syllables sharing two bytes") << "작업각"
                                                     << "작업갂" << -1;
        // After the shared Korean prefix and blank, B sorts after a regardless of case.
        QTest::newRow("case after a shared prefix") << "작업지시 B"
                                                    << "작업지시 a" << 1;
    }
    // Compares the texts in both directions, with the results reduced to -1, 0 or 1. Any magnitude
    // counts, but the reversed call must give the opposite sign.
    void collationAccents()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        const int r = vel::tsql::compareTsql(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
        QCOMPARE((r > 0) - (r < 0), order);
        const int back = vel::tsql::compareTsql(ub.constData(), int(ub.size()), ua.constData(), int(ua.size()));
        QCOMPARE((back > 0) - (back < 0), -order);
    }

private:
    // SQLite's query plan of a translated statement, a line per step of it.
    QByteArray planOf(const QString &sql)
    {
        // Prefixing EXPLAIN QUERY PLAN makes SQLite return the plan rows instead of running the
        // statement.
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        QByteArray detail;
        // A statement that cannot be prepared returns SQLite's message as the detail. That text
        // contains neither USING nor INDEX, so the caller's check fails and prints it.
        if (sqlite3_prepare_v2(m_db->engine->handle(), explain.constData(), -1, &st, nullptr) != SQLITE_OK)
            return "not prepared: " + QByteArray(sqlite3_errmsg(m_db->engine->handle()));
        // Column 3 of an EXPLAIN QUERY PLAN row is its detail text. Each row is appended with a
        // newline, which the "SCAN T_NE\n" check relies on.
        while (sqlite3_step(st) == SQLITE_ROW)
            detail += reinterpret_cast<const char *>(sqlite3_column_text(st, 3)) + QByteArray("\n");
        // Releases the prepared statement on the success path once every plan row is read.
        sqlite3_finalize(st);
        return detail;
    }
};

// Builds main for this test class without a GUI application object.
QTEST_GUILESS_MAIN(TstTsql)
#include "tst_tsql.moc"
