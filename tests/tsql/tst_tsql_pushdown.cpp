// Constant filters carried into grouped derived tables: where the outer query
// pins a grouped column to a constant, the translation filters inside the
// derived table too (and the ledger index serves it); in the shapes where
// that could change the result it leaves the statement alone. Results are
// compared with the translation that never does it, on the real schema with
// a small ledger: several products and dates, Nulls, a product without
// ledger rows, one spelt in lower case.

#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"
#include "screens/run/completion.h"
#include "statementlines.h"
#include "testfolder.h"

#include <QTest>

#include <sqlite3.h>

using vel::db::DbError;
using vel::db::ResultSet;
using vel::db::SqliteEngine;

namespace {

using vel::test::lines;

// The balance look-up of a completion posting (its ledger row at the day),
// with the ledger row's values in the select list.
QString balanceLookUp(const QString &product)
{
    // The product is spliced in as a literal. isnull(C.jego_su +5, 5) gives 5 when no ledger row
    // matches or the balance is Null, and otherwise balance + 5. For example, P-001's 12 becomes
    // 17.
    return lines({
        " SELECT C.idx, C.REG_DATE, isnull(C.jego_su +5, 5) As balance, AA.PRODUCT_CODE",
        "From (  Select PRODUCT_CODE,",
        "   Max(reg_date) As reg_date",
        " From S_PRODUCT_STORE",
        "  Where reg_date <='2026-12-12'",
        " Group by PRODUCT_CODE) A",
        " Join ( Select PRODUCT_CODE,reg_date,",
        "  Max(idx) As idx",
        "  From S_PRODUCT_STORE",
        "  Where reg_date <= '2026-12-12'",
        "  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date",
        "Join S_PRODUCT_STORE C On B.idx = C.idx",
        "RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE",
        " WHERE AA.PRODUCT_CODE = '" + product + "'",
    });
}

// Derived table A: for each product, its latest ledger date up to 2026-12-12.
const QString kLatest = QStringLiteral(
    "(Select PRODUCT_CODE, Max(reg_date) As reg_date From S_PRODUCT_STORE Where reg_date <= '2026-12-12' "
    "Group by PRODUCT_CODE) A");
// Derived table B: for each product and date, the highest idx, with no date filter.
const QString kDays = QStringLiteral(
    "(Select PRODUCT_CODE, reg_date, Max(idx) As idx From S_PRODUCT_STORE Group by PRODUCT_CODE, reg_date) B");

QString filterOn(const char *product)
{
    // The text a pushed filter takes in the translated SQL, with the column quoted. For example,
    // filterOn("P-001") gives ("PRODUCT_CODE" = 'P-001'), which rewrite() counts.
    return QStringLiteral("(\"PRODUCT_CODE\" = '%1')").arg(QLatin1String(product));
}

// Rows as sorted lines of text (Null as <null>), for comparing results.
QStringList rowLines(const ResultSet &rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << (rs.at(r, c).isNull() ? QStringLiteral("<null>") : rs.at(r, c).toString());
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of row order, which the two translations need not
    // share.
    out.sort();
    return out;
}

} // namespace

class TstTsqlPushdown : public QObject {
    Q_OBJECT

    vel::test::TestFolder m_folder;
    std::unique_ptr<SqliteEngine> m_engine;

    QString translation(const QString &sql, bool pushdown)
    {
        // Pushdown is switched only for this one translation and then set back to true, which is
        // what every other call here expects. A failed translation comes back as "ERROR: " plus
        // the message, so it can be shown by QVERIFY2.
        m_engine->translator().setFilterPushdown(pushdown);
        QString error;
        auto script = m_engine->translator().translateUncached(sql, error);
        m_engine->translator().setFilterPushdown(true);
        return script ? script->text() : QStringLiteral("ERROR: ") + error;
    }

    QStringList results(const QString &sql, bool pushdown)
    {
        // The engine translates the statement itself, so the setting is switched around execute()
        // and restored before an error is returned.
        m_engine->translator().setFilterPushdown(pushdown);
        ResultSet rs;
        DbError err;
        const bool ok = m_engine->execute(sql, &rs, nullptr, err);
        m_engine->translator().setFilterPushdown(true);
        if (!ok)
            return {QStringLiteral("ERROR: ") + err.description};
        return rowLines(rs);
    }

    void run(const QString &sql)
    {
        DbError err;
        if (!m_engine->execute(sql, nullptr, nullptr, err))
            QFAIL(qPrintable(err.description + QLatin1Char('\n') + sql));
    }

    // Both sets of shapes: statement, the text of the filter that goes in,
    // how many derived tables take it (0: the translation must not change).
    void shapes()
    {
        // Shared by rewrite() and sameResults(). pushed counts the derived tables that should
        // receive the filter, and 0 means the translated text must stay identical.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("pushed");

        // where the filter goes in
        QTest::newRow("completion look-up: right join, constant on the preserved side")
            << balanceLookUp(QStringLiteral("P-001")) << filterOn("P-001") << 2;
        QTest::newRow("completion look-up, product without ledger rows")
            << balanceLookUp(QStringLiteral("P-003")) << filterOn("P-003") << 2;
        QTest::newRow("completion look-up, product only in later rows")
            << balanceLookUp(QStringLiteral("P-004")) << filterOn("P-004") << 2;
        QTest::newRow("completion look-up, product not in the master")
            << balanceLookUp(QStringLiteral("P-999")) << filterOn("P-999") << 2;
        QTest::newRow("completion look-up, product spelt in lower case")
            << balanceLookUp(QStringLiteral("p-001")) << filterOn("p-001") << 2;
        // AA is preserved, and the WHERE pins AA's product, which the ON equality carries into A.
        QTest::newRow("left join, derived table on the null-supplying side")
            << "Select AA.product_code, A.reg_date From B_PRODUCT_MASTER AA Left Join " + kLatest
                + " On A.PRODUCT_CODE = AA.product_code Where AA.product_code = 'P-001'"
            << filterOn("P-001") << 1;
        QTest::newRow("inner join, constant on the derived table's column")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.type From " + kLatest
                + " Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE Where A.PRODUCT_CODE = 'P-002'"
            << filterOn("P-002") << 1;
        QTest::newRow("inner join, constant in the ON condition") << "Select A.PRODUCT_CODE, A.reg_date From " + kLatest
                + " Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE And AA.product_code = 'P-001'"
                                                                  << filterOn("P-001") << 1;
        // The constant on B reaches A through the product equality, so both derived tables take
        // it.
        QTest::newRow("through two derived tables")
            << "Select A.PRODUCT_CODE, A.reg_date, B.idx From " + kLatest + " Join " + kDays
                + " On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date Where B.PRODUCT_CODE = 'P-001'"
            << filterOn("P-001") << 2;
        QTest::newRow("comma join, equalities in the WHERE")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.type From B_PRODUCT_MASTER AA, " + kLatest
                + " Where A.PRODUCT_CODE = AA.product_code And AA.product_code = 'P-002'"
            << filterOn("P-002") << 1;
        QTest::newRow("grouped column under another name")
            << QStringLiteral("Select A.pc, A.n From (Select PRODUCT_CODE As pc, Count(*) As n From S_PRODUCT_STORE "
                              "Group by PRODUCT_CODE) A Where A.pc = 'P-001'")
            << filterOn("P-001") << 1;
        // The filter text keeps the number unquoted: ("idx" = 3).
        QTest::newRow("whole numbers") << QStringLiteral(
            "Select D.idx, D.m From (Select idx, Max(JEGO_SU) As m From S_PRODUCT_STORE Group by idx) D "
            "Join S_PRODUCT_STORE C On C.idx = D.idx Where C.idx = 3")
                                       << QStringLiteral("(\"idx\" = 3)") << 1;
        // Counted twice: once in X and once in the derived table Y inside it.
        QTest::newRow("derived table inside a derived table")
            << QStringLiteral("Select X.PRODUCT_CODE, X.d From (Select PRODUCT_CODE, Max(reg_date) As d From "
                              "(Select PRODUCT_CODE, reg_date From S_PRODUCT_STORE Group by PRODUCT_CODE, reg_date) Y "
                              "Group by PRODUCT_CODE) X Where X.PRODUCT_CODE = 'P-001'")
            << filterOn("P-001") << 2;

        // where it must not
        QTest::newRow("left join, derived table preserved, constant in the ON on the other side")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.type From " + kLatest
                + " Left Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE And AA.product_code = 'P-001'"
            << filterOn("P-001") << 0;
        QTest::newRow("left join, derived table preserved, constant in the WHERE on the other side")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.type From " + kLatest
                + " Left Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE Where AA.product_code = 'P-001'"
            << filterOn("P-001") << 0;
        QTest::newRow("right join, derived table preserved")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.type From B_PRODUCT_MASTER AA Right Join " + kLatest
                + " On A.PRODUCT_CODE = AA.product_code And AA.product_code = 'P-001'"
            << filterOn("P-001") << 0;
        QTest::newRow("full join")
            << "Select A.PRODUCT_CODE, A.reg_date, AA.product_code From B_PRODUCT_MASTER AA Full Join " + kLatest
                + " On A.PRODUCT_CODE = AA.product_code Where AA.product_code = 'P-001'"
            << filterOn("P-001") << 0;
        QTest::newRow("or") << "Select A.PRODUCT_CODE, A.reg_date From " + kLatest
                + " Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE"
                  " Where AA.product_code = 'P-001' Or AA.product_code = 'P-002'"
                            << filterOn("P-001") << 0;
        QTest::newRow("joined by a comparison other than =") << "Select A.PRODUCT_CODE, A.reg_date From " + kLatest
                + " Join B_PRODUCT_MASTER AA On A.PRODUCT_CODE >= AA.product_code Where AA.product_code = 'P-002'"
                                                             << filterOn("P-002") << 0;
        QTest::newRow("like") << "Select A.PRODUCT_CODE, A.reg_date From " + kLatest
                + " Where A.PRODUCT_CODE Like 'P-001'"
                              << filterOn("P-001") << 0;
        QTest::newRow("aggregate, not a grouped column") << QStringLiteral(
            "Select A.d, A.pc From (Select reg_date As d, Max(PRODUCT_CODE) As pc From S_PRODUCT_STORE "
            "Group by reg_date) A Where A.pc = 'P-001'") << filterOn("P-001")
                                                         << 0;
        // With pushed 0, rewrite() only compares the two texts in full, so this row's filter
        // string is never counted.
        QTest::newRow("grouped by an expression") << QStringLiteral(
            "Select A.pc, A.n From (Select Upper(PRODUCT_CODE) As pc, Count(*) As n From S_PRODUCT_STORE "
            "Group by Upper(PRODUCT_CODE)) A Where A.pc = 'P-001'")
                                                  << QStringLiteral("'P-001')) GROUP BY") << 0;
        QTest::newRow("top in the derived table") << QStringLiteral(
            "Select A.PRODUCT_CODE, A.d From (Select Top 1 PRODUCT_CODE, Max(reg_date) As d From "
            "S_PRODUCT_STORE Where PRODUCT_CODE Is Not Null Group by PRODUCT_CODE Order by PRODUCT_CODE) A "
            "Where A.PRODUCT_CODE = 'P-002'") << filterOn("P-002")
                                                  << 0;
        QTest::newRow("two different constants") << "Select A.PRODUCT_CODE From " + kLatest
                + " Join B_PRODUCT_MASTER AA On AA.product_code = A.PRODUCT_CODE"
                  " Where AA.product_code = 'P-001' And A.PRODUCT_CODE = 'P-002'"
                                                 << filterOn("P-001") << 0;
        // A text constant against the integer idx column is left alone. The filter text is only
        // used when pushed is not 0.
        QTest::newRow("whole number against text") << QStringLiteral(
            "Select D.idx, D.m From (Select idx, Max(JEGO_SU) As m From S_PRODUCT_STORE Group by idx) D "
            "Where D.idx = '3'") << QStringLiteral("(\"idx\" = 3)")
                                                   << 0;
        QTest::newRow("not a derived table's grouped column: a base table") << QStringLiteral(
            "Select C.idx From S_PRODUCT_STORE C Join B_PRODUCT_MASTER AA On AA.product_code = C.PRODUCT_CODE "
            "Where AA.product_code = 'P-001'") << filterOn("P-001") << 0;
    }

private slots:
    void initTestCase()
    {
        const QString path = m_folder.file(QStringLiteral("ledger.db"));
        DbError err;
        QVERIFY2(vel::db::createSchema(path, err), qPrintable(err.description));
        m_engine = std::make_unique<SqliteEngine>(path);
        QVERIFY2(m_engine->open(err), qPrintable(err.description));
        // P-005 has a Null type. These five products are the master rows the right join of the
        // balance look-up preserves.
        run(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, type) VALUES ('P-001', 'a'), ('P-002', 'b'), "
                           "('P-003', 'c'), ('P-004', 'd'), ('P-005', Null)"));
        // P-001: two rows on its latest day (the higher idx counts), one later,
        // one under its lower-case spelling; P-002: a Null balance on the day;
        // P-003: none; P-004: only after the day; P-005: no date; a row with no
        // product.
        run(QStringLiteral(
            "INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, JEGO_SU) VALUES "
            "('P-001', '2026-12-01', 10), ('P-002', '2026-12-05', 4), ('P-001', '2026-12-10', 15), "
            "('P-001', '2026-12-10', 12), ('P-001', '2026-12-20', 30), ('p-001', '2026-11-30', 7), "
            "('P-002', '2026-12-12', Null), ('P-004', '2026-12-24', 9), ('P-005', Null, 3), (Null, '2026-12-01', 99)"));
    }
    void cleanupTestCase() { m_engine.reset(); }

    void rewrite_data() { shapes(); }
    // With pushed 0 the texts must match exactly. Otherwise the filter must occur exactly pushed
    // more times with pushdown than without; for example, the balance look-up gains two, one in A
    // and one in B.
    void rewrite()
    {
        QFETCH(QString, sql);
        QFETCH(QString, filter);
        QFETCH(int, pushed);
        const QString with = translation(sql, true);
        const QString without = translation(sql, false);
        QVERIFY2(!with.startsWith(QLatin1String("ERROR")), qPrintable(with));
        if (pushed == 0)
            QCOMPARE(with, without);
        else
            QCOMPARE(with.count(filter) - without.count(filter), pushed);
    }

    void sameResults_data() { shapes(); }
    void sameResults()
    {
        QFETCH(QString, sql);
        const QStringList with = results(sql, true);
        // If the first line starts with ERROR, the statement failed with pushdown on, and the
        // comparison below would prove nothing.
        QVERIFY(!with.value(0).startsWith(QLatin1String("ERROR")));
        QCOMPARE(with, results(sql, false));
    }

    // The balance look-up gives one row for every product in the master, the
    // ledger row of the highest idx on the latest day up to the day, or Nulls.
    void balance_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("expected");
        // idx 4 is the later of the two 2026-12-10 rows (15 at idx 3, 12 at idx 4), giving 12 + 5
        // = 17. The 2026-12-20 row lies after the day.
        QTest::newRow("latest day, higher idx") << "P-001" << QStringList{"4|2026-12-10|17|P-001"};
        QTest::newRow("lower-case spelling, same product") << "p-001" << QStringList{"4|2026-12-10|17|P-001"};
        // idx 7 on the day has a Null balance, so isnull gives 5 and idx and date still show.
        QTest::newRow("Null balance on the day") << "P-002" << QStringList{"7|2026-12-12|5|P-002"};
        QTest::newRow("no ledger rows") << "P-003" << QStringList{"<null>|<null>|5|P-003"};
        QTest::newRow("only later rows") << "P-004" << QStringList{"<null>|<null>|5|P-004"};
        QTest::newRow("no date") << "P-005" << QStringList{"<null>|<null>|5|P-005"};
        // The WHERE on AA leaves no row at all for a product that is not in the master.
        QTest::newRow("not in the master") << "P-999" << QStringList{};
    }
    void balance()
    {
        QFETCH(QString, product);
        QFETCH(QStringList, expected);
        QCOMPARE(results(balanceLookUp(product), true), expected);
    }

    // The completion's own statements: both derived tables of each ledger
    // addition search the (PRODUCT_CODE, REG_DATE) index; no ledger is read
    // whole.
    void completionPlan_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<QString>("ledger");
        QTest::newRow("work in process, addition") << 4 << "S_PRODUCT_STORE";
        QTest::newRow("work in process, removal") << 6 << "S_PRODUCT_STORE";
        QTest::newRow("finished products, addition") << 9 << "P_PRODUCT_STORE";
    }
    void completionPlan()
    {
        QFETCH(int, statement);
        QFETCH(QString, ledger);
        vel::screens::run::CompletionValues v;
        v.product = QStringLiteral("P-001");
        v.order = QStringLiteral("WO-1");
        v.record = QStringLiteral("20261212001");
        v.quantity = QStringLiteral("5");
        v.today = QStringLiteral("2026-12-12");
        v.time = QStringLiteral("093000");
        // Statement numbers count from 1 over gSqlArr. The array is reset to a single empty entry
        // before lsAddCompletion adds to it.
        gSqlArr = QStringList{QString()};
        vel::screens::run::lsAddCompletion(v);
        const QString sql = gSqlArr.at(statement - 1);
        QString error;
        auto script = m_engine->translator().translateUncached(sql, error);
        // The plan is read from the one translated step, so a translation of more than one step
        // fails here.
        QVERIFY2(script && script->steps.size() == 1, qPrintable(error));
        const QByteArray explain = "EXPLAIN QUERY PLAN " + script->steps.first().sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_engine->handle(), explain.constData(), -1, &st, nullptr), SQLITE_OK);
        QStringList plan;
        // Column 3 of EXPLAIN QUERY PLAN is the detail text, for example a SEARCH or SCAN line.
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        const QString search =
            QStringLiteral("SEARCH %1 USING COVERING INDEX IX_%1_date (PRODUCT_CODE=? AND REG_DATE<?)").arg(ledger);
        // Exactly two SEARCH lines, one for each derived table of the addition, both using the
        // covering date index. No line may be a full scan of the ledger.
        QCOMPARE(plan.filter(search).size(), 2);
        QVERIFY2(plan.filter(QStringLiteral("SCAN %1").arg(ledger)).isEmpty(),
                 qPrintable(plan.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstTsqlPushdown)
#include "tst_tsql_pushdown.moc"
