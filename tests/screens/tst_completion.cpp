// The work-order completion postings: the nine statements as texts (every
// line, quoting), their place in the statement array, and what they post on
// the embedded database: the header, the record's lot number, the ledger
// rows with their balances (empty ledgers, earlier rows, two rows on the
// day, later-dated rows shifted, other products untouched) and the receipt.

#include "plantfixture.h"
#include "tst_jobend_fixture.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/sqltext.h"
#include "screens/run/completion.h"

#include <QTest>

using namespace vel::screens::run;
namespace fx = jobendfixture;

namespace {

using fx::text;

// Builds completion values with the order, record, posting day and change time fixed. The product,
// the quantity text and the user change per test. The quantity arrives as text, already formatted.
CompletionValues values(const QString &product, const QString &quantity, const QString &user)
{
    CompletionValues v;
    v.product = product;
    v.order = QStringLiteral("WO-1");
    v.record = QStringLiteral("20261212001");
    v.quantity = quantity;
    v.today = QStringLiteral("2026-12-12");
    v.time = QStringLiteral("103025");
    v.user = user;
    return v;
}

// The work-in-process addition, line by line (P product, Q quantity, U user
// already quoted as they appear in the text).
QStringList wipAdditionLines(const QString &p, const QString &qty, const QString &u)
{
    // The balance line takes the product's latest balance on or before the posting day and adds
    // the quantity. The RIGHT JOIN from the product master keeps one row even when the product has
    // no ledger rows, and isnull then gives the bare quantity. For example, no earlier rows and
    // 120 gives 120; an earlier balance of 30 gives 150.
    return {
        "  INSERT INTO  S_PRODUCT_STORE",
        "(",
        "    IPGO_NO,",
        "    IPGO_NO_SUB,",
        "    PRODUCT_CODE,",
        "    IPGO_SU,",
        "    CULGO_TYPE,",
        "    lot_no,",
        "    JEGO_SU,",
        "    REG_DATE,",
        "    last_date,",
        "    last_time,",
        "    user_id",
        "    )",
        " SELECT ",
        " '20261212001',",
        " '20261212001',",
        " '" + p + "',",
        "  " + qty + ",",
        " '재공품추가',",
        " '0',",
        "     isnull(C.jego_su +" + qty + ", " + qty + "), ",
        "    '2026-12-12',",
        "    substring(convert(varchar, getdate(), 121),1,10),",
        "    replace(convert(varchar, getdate(), 108),':',''),",
        "    '" + u + "'",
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
        " WHERE AA.PRODUCT_CODE = '" + p + "'",
    };
}

// Replaces line n (counted from 1, as the statements are described).
void setLine(QStringList &lines, int n, const QString &line) { lines[n - 1] = line; }

// The nine statements, in order: reset the record's lot number; close the header with the
// quantity; raise later-dated work-in-process rows; add the addition row; lower the later-dated
// rows again; add the removal row; insert the receipt; raise later-dated finished rows; add the
// finished ledger row.
QStringList expectedStatements(const QString &p, const QString &qty, const QString &u)
{
    QStringList out;
    out << text({"UPDATE P_SM", "SET", "    lot_no ='0'", "FROM P_SANGSAN_MASTER P_SM", "WHERE",
                 "    P_SM.Op_seq_sub='20261212001'"});
    out << text({"UPDATE B_JM ", "SET", "    qty = '" + qty + "',", "    end_date = '2026-12-12',", "    end_yn = '3'",
                 "FROM B_JAKUPJISI_MASTER B_JM", "Where B_JM.Seq = 'WO-1'"});
    out << text({" Update S_PRODUCT_STORE", " Set Jego_Su = Jego_Su + " + qty,
                 " WHERE product_code = '" + p + "' And reg_date > '2026-12-12'"});
    const QStringList add = wipAdditionLines(p, qty, u);
    out << text(add);
    out << text({" Update S_PRODUCT_STORE", " Set Jego_Su = Jego_Su - " + qty,
                 " WHERE product_code = '" + p + "' And reg_date > '2026-12-12'"});
    // The removal row reuses the addition text, with the out columns in place of the in columns
    // and the latest balance minus the quantity. By then the addition row is the latest, so 120
    // posted on an empty ledger reads 120 - 120 = 0.
    QStringList removal = add;
    const QStringList outColumns = {"    culgo_no,",   "    culgo_no_sub,", "    PRODUCT_CODE,", "    culgo_su,",
                                    "    CULGO_TYPE,", "    lot_no,",       "    JEGO_SU,",      "    REG_DATE,",
                                    "    last_date,",  "    last_time,",    "    user_id"};
    // The eleven column lines, from IPGO_NO to user_id, are replaced in place, so the column list
    // keeps its shape.
    for (int i = 0; i < outColumns.size(); ++i)
        setLine(removal, 3 + i, outColumns.at(i));
    setLine(removal, 20, " '제품투입',");
    setLine(removal, 21, "    '0',");
    setLine(removal, 22, "     isnull(C.jego_su -" + qty + ", " + qty + "), ");
    out << text(removal);
    out << text({"Insert into P_PRODUCT_IPGO",
                 "    (ipgo_no,",
                 "    ipgo_no_sub,",
                 "    ipgo_date,",
                 "    product_code,",
                 "    lot_no,",
                 "    operation_no_sub,",
                 "    ipgo_su,",
                 "    palette_su,",
                 "    ipgo_price,",
                 "    ipgo_price_sum,",
                 "    bigo,",
                 "    employee_no,",
                 "    last_date,",
                 "    last_time,",
                 "    user_id)",
                 "Values",
                 "    ('20261212001',",
                 "    '20261212001',",
                 "    '2026-12-12',",
                 "    '" + p + "',",
                 "    '0',",
                 "    '20261212001',",
                 "     " + qty + ",",
                 "     0,",
                 "     0,",
                 "     0,",
                 "    '',",
                 "    '" + u + "',",
                 "    '2026-12-12',",
                 "    '103025',",
                 "    '" + u + "')"});
    out << text({" Update P_PRODUCT_STORE", " Set Jego_Su = Jego_Su + " + qty,
                 " WHERE product_code = '" + p + "' And reg_date > '2026-12-12'"});
    // The finished row is the addition text with each S_PRODUCT_STORE reference switched to
    // P_PRODUCT_STORE and with its own type. Its balance is therefore the finished ledger's latest
    // balance plus the quantity.
    QStringList finished = add;
    setLine(finished, 1, "  INSERT INTO  P_PRODUCT_STORE");
    setLine(finished, 20, " '제품입고',");
    setLine(finished, 21, "    '0',");
    setLine(finished, 29, " From P_PRODUCT_STORE");
    setLine(finished, 34, "  From P_PRODUCT_STORE");
    setLine(finished, 37, "Join P_PRODUCT_STORE C On B.idx = C.idx");
    out << text(finished);
    return out;
}

} // namespace

// A ledger row put in before a posting.
struct LedgerRow {
    // Either S_PRODUCT_STORE or P_PRODUCT_STORE in these tests.
    QString table;
    QString product;
    // REG_DATE, written in the same year-month-day text form as the posting day.
    QString date;
    // JEGO_SU of the seeded row. Its in and out quantities stay null.
    double balance;
};
// Lets QList<LedgerRow> serve as a QTest data column.
Q_DECLARE_METATYPE(LedgerRow)

class TestCompletion : public fx::Case {
    Q_OBJECT

    // Runs the nine statements as the job end does, in one batch.
    bool post(const CompletionValues &v)
    {
        // The array protocol treats the trailing empty element as the slot the next statement
        // fills. The array starts as that single slot. After the nine statements a new empty slot
        // remains, and it is dropped before the batch runs.
        gSqlArr = QStringList{QString()};
        lsAddCompletion(v);
        gSqlArr.removeLast();
        // Each statement is checked against its expected row count from completionExpectedRows.
        // The name is the location written to the error log on refusal.
        return gfExecuteBatchRows(gSqlArr, gCon, QStringLiteral("frm_S_dayReport_Velmorak"), completionExpectedRows());
    }

    // The ledger rows of a product in idx order: type, in, out, balance, date.
    QStringList ledger(const QString &table, const QString &product)
    {
        // Nulls print as "-" and numbers go through QString::number. An addition row of 120 on an
        // empty ledger therefore reads "<type> 120 - 120 <date>".
        const auto rs =
            fx::select(m_db,
                       QStringLiteral("SELECT CULGO_TYPE, IPGO_SU, culgo_su, JEGO_SU, REG_DATE FROM ") + table
                           + QStringLiteral(" WHERE PRODUCT_CODE = '") + product + QStringLiteral("' ORDER BY idx"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const auto num = [&](int c) {
                return vel::db::isSqlNull(rs.at(r, c)) ? QStringLiteral("-") : QString::number(rs.at(r, c).toDouble());
            };
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs.at(r, 0).toString(), num(1), num(2), num(3), rs.at(r, 4).toString());
        }
        return out;
    }

private slots:
    void initTestCase() { startCase(); }

    void init() { QVERIFY(startTest()); }

    void cleanup() { endTest(); }

    // ---- texts ---------------------------------------------------------------

    void statementTexts_data()
    {
        // Each row gives the raw values and how each must appear inside the statement texts.
        QTest::addColumn<QString>("product");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("productInText");
        QTest::addColumn<QString>("quantityInText");
        QTest::addColumn<QString>("userInText");
        QTest::newRow("whole quantity, no user") << "PA" << 120.0 << ""
                                                 << "PA"
                                                 << "120"
                                                 << "";
        QTest::newRow("decimal quantity") << "PA" << 12.5 << "kim"
                                          << "PA"
                                          << "12.5"
                                          << "kim";
        // Single quotes inside the product and the user are doubled in every statement.
        QTest::newRow("quotes doubled") << "P'A" << 7.0 << "o'neil"
                                        << "P''A"
                                        << "7"
                                        << "o''neil";
        // numberText must not produce exponent form for large quantities.
        QTest::newRow("large quantity, no exponent") << "PA" << 1234567.0 << ""
                                                     << "PA"
                                                     << "1234567"
                                                     << "";
    }

    void statementTexts()
    {
        QFETCH(QString, product);
        QFETCH(double, quantity);
        QFETCH(QString, user);
        QFETCH(QString, productInText);
        QFETCH(QString, quantityInText);
        QFETCH(QString, userInText);

        // The double goes through numberText, so the texts carry its formatting: 120.0 gives 120
        // and 12.5 gives 12.5.
        const CompletionValues v = values(product, vel::numberText(quantity), user);
        gSqlArr = QStringList{QString()};
        lsAddCompletion(v);
        // The protocol leaves one empty element after the nine.
        QCOMPARE(gSqlArr.size(), kCompletionStatements + 1);
        QVERIFY(gSqlArr.last().isEmpty());
        gSqlArr.removeLast();

        // The size of the expected list is checked too, so an expectation missing a statement
        // fails here rather than at an out-of-range read.
        const QStringList expected = expectedStatements(productInText, quantityInText, userInText);
        QCOMPARE(expected.size(), kCompletionStatements);
        // Reports the failing statement, counted from 1, with both texts.
        for (int i = 0; i < kCompletionStatements; ++i)
            QVERIFY2(gSqlArr.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("statement %1:\n%2\n-- expected --\n%3")
                                    .arg(i + 1)
                                    .arg(gSqlArr.at(i), expected.at(i))));
    }

    // The -1 entries are the three shifts of later-dated rows, which touch no row when nothing is
    // dated later. The exact 1 on the other six makes a missing record, header or product refuse
    // the whole batch.
    void expectedRowsPerStatement()
    {
        // Exactly one row for everything but the shifts of later-dated rows.
        QCOMPARE(completionExpectedRows(), (QList<int>{1, 1, -1, 1, -1, 1, 1, -1, 1}));
    }

    // A caller's statement is already queued. It stays first, the first completion statement fills
    // the caller's empty slot, and gSql is left empty.
    void appendsAfterTheCallersStatements()
    {
        gSqlArr = QStringList{QStringLiteral("first"), QString()};
        lsAddCompletion(values("PA", "1", ""));
        QCOMPARE(gSqlArr.size(), 2 + kCompletionStatements);
        QCOMPARE(gSqlArr.first(), QStringLiteral("first"));
        QVERIFY(gSqlArr.at(1).startsWith(QStringLiteral("\nUPDATE P_SM\nSET\n    lot_no ='0'")));
        QVERIFY(gSqlArr.last().isEmpty());
        QVERIFY(gSql.isEmpty());
    }

    // ---- postings on the embedded database ------------------------------------

    void balances_data()
    {
        // Each case seeds ledger rows, posts product PA, and compares PA's rows in idx order with
        // the expected lines.
        QTest::addColumn<QList<LedgerRow>>("existing");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QStringList>("wip");      // PA's work-in-process rows after
        QTest::addColumn<QStringList>("finished"); // PA's finished-product rows after

        // On empty ledgers the addition falls back to the bare quantity. The removal then sees the
        // addition as the latest row and brings work in process back to 0.
        QTest::newRow("no ledger rows yet")
            << QList<LedgerRow>{} << 120.0
            << QStringList{"재공품추가 120 - 120 2026-12-12", "제품투입 - 120 0 2026-12-12"}
            << QStringList{"제품입고 120 - 120 2026-12-12"};
        // Earlier balances carry over. Work in process goes 30 + 120 = 150, then 150 - 120 = 30;
        // finished goes 50 + 120 = 170.
        QTest::newRow("earlier rows") << QList<LedgerRow>{{"S_PRODUCT_STORE", "PA", "2026-12-10", 30},
                                                          {"P_PRODUCT_STORE", "PA", "2026-12-11", 50}}
                                      << 120.0
                                      << QStringList{"x - - 30 2026-12-10", "재공품추가 120 - 150 2026-12-12",
                                                     "제품투입 - 120 30 2026-12-12"}
                                      << QStringList{"x - - 50 2026-12-11", "제품입고 120 - 170 2026-12-12"};
        // On the posting day the row with the higher idx is the base, not the larger balance. Work
        // in process starts from 7, giving 17 and then 7. Finished starts from 4, inserted after
        // 9, giving 14.
        QTest::newRow("two rows today: the higher idx counts")
            << QList<LedgerRow>{{"S_PRODUCT_STORE", "PA", "2026-12-12", 5},
                                {"S_PRODUCT_STORE", "PA", "2026-12-12", 7},
                                {"P_PRODUCT_STORE", "PA", "2026-12-12", 9},
                                {"P_PRODUCT_STORE", "PA", "2026-12-12", 4}}
            << 10.0
            << QStringList{"x - - 5 2026-12-12", "x - - 7 2026-12-12", "재공품추가 10 - 17 2026-12-12",
                           "제품투입 - 10 7 2026-12-12"}
            << QStringList{"x - - 9 2026-12-12", "x - - 4 2026-12-12", "제품입고 10 - 14 2026-12-12"};
        // Rows dated after the posting day are never the base. Work in process starts from nothing
        // (12.5, then 0), and its later row of 40 goes up and back down, ending unchanged. The
        // finished base is the earlier 50, giving 62.5, and the later 60 and 65 move to 72.5 and
        // 77.5.
        QTest::newRow("later-dated rows shifted")
            << QList<LedgerRow>{{"S_PRODUCT_STORE", "PA", "2026-12-13", 40},
                                {"P_PRODUCT_STORE", "PA", "2026-12-11", 50},
                                {"P_PRODUCT_STORE", "PA", "2026-12-13", 60},
                                {"P_PRODUCT_STORE", "PA", "2026-12-20", 65}}
            << 12.5
            << QStringList{"x - - 40 2026-12-13", "재공품추가 12.5 - 12.5 2026-12-12", "제품투입 - 12.5 0 2026-12-12"}
            << QStringList{"x - - 50 2026-12-11", "x - - 72.5 2026-12-13", "x - - 77.5 2026-12-20",
                           "제품입고 12.5 - 62.5 2026-12-12"};
    }

    void balances()
    {
        QFETCH(QList<LedgerRow>, existing);
        QFETCH(double, quantity);
        QFETCH(QStringList, wip);
        QFETCH(QStringList, finished);

        // The other product's rows, earlier and later, must not move.
        existing << LedgerRow{"S_PRODUCT_STORE", "PB", "2026-12-13", 11}
                 << LedgerRow{"P_PRODUCT_STORE", "PB", "2026-12-13", 22}
                 << LedgerRow{"P_PRODUCT_STORE", "PB", "2026-12-01", 3};
        // Seeded rows get CULGO_TYPE 'x' and only a balance, so they read "x - - <balance>
        // <date>".
        for (const LedgerRow &r : existing)
            QVERIFY(fx::raw(m_db,
                            QStringLiteral("INSERT INTO %1 (PRODUCT_CODE, REG_DATE, CULGO_TYPE, JEGO_SU) "
                                           "VALUES ('%2', '%3', 'x', %4)")
                                .arg(r.table, r.product, r.date)
                                .arg(r.balance)));
        // PB's rows are captured after seeding, so any change the posting makes to them shows up.
        const QStringList otherWip = ledger("S_PRODUCT_STORE", "PB");
        const QStringList otherFinished = ledger("P_PRODUCT_STORE", "PB");

        QVERIFY(post(values("PA", vel::numberText(quantity), "")));
        // A successful posting shows no message box.
        QVERIFY(m_plant->sink().shown().isEmpty());

        QCOMPARE(ledger("S_PRODUCT_STORE", "PA"), wip);
        QCOMPARE(ledger("P_PRODUCT_STORE", "PA"), finished);
        QCOMPARE(ledger("S_PRODUCT_STORE", "PB"), otherWip);
        QCOMPARE(ledger("P_PRODUCT_STORE", "PB"), otherFinished);
    }

    void rowsWritten()
    {
        // The ledger rows take last_date and last_time from the database's getdate(). The clock is
        // therefore set to the posting day at 10:30:25, which the 108 style without colons gives
        // as 103025.
        gUserID = QStringLiteral("admin");
        m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 25)));
        QVERIFY(post(values("PA", "120", QStringLiteral("admin"))));

        // Header and record.
        auto rs = fx::select(m_db, "SELECT QTY, end_date, end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-1'");
        QCOMPARE(rs.at(0, 0).toDouble(), 120.0);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("3"));
        QCOMPARE(fx::scalar(m_db, "SELECT lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212001'").toString(),
                 QStringLiteral("0"));
        // Nothing else of the plant's headers moved.
        QCOMPARE(fx::scalar(m_db, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '3'").toInt(), 2);
        QCOMPARE(fx::scalar(m_db, "SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE lot_no = '0'").toInt(), 1);

        // Ledger rows, every column the statements fill.
        const QString cols = QStringLiteral(
            "SELECT IPGO_NO, IPGO_NO_SUB, culgo_no, culgo_no_sub, PRODUCT_CODE, IPGO_SU, culgo_su, CULGO_TYPE, lot_no, "
            "JEGO_SU, REG_DATE, last_date, last_time, user_id FROM ");
        rs = fx::select(m_db, cols + "S_PRODUCT_STORE ORDER BY idx");
        QCOMPARE(rs.rowCount(), 2);
        // Reads whichever result set rs holds when called. Strings appear as text, other values as
        // numbers and nulls as <null>, joined with bars.
        const auto row = [&](int r) {
            QStringList out;
            for (int c = 0; c < rs.columnCount(); ++c)
                out << (vel::db::isSqlNull(rs.at(r, c))                 ? QStringLiteral("<null>")
                            : rs.types.at(c).id() == QMetaType::QString ? rs.at(r, c).toString()
                                                                        : QString::number(rs.at(r, c).toDouble()));
            return out.join(QLatin1Char('|'));
        };
        // The addition row fills the in numbers and in quantity and leaves the out columns null.
        // The removal row is its mirror, with a balance of 0.
        QCOMPARE(row(0),
                 QStringLiteral("20261212001|20261212001|<null>|<null>|PA|120|<null>|재공품추가|0|120|"
                                "2026-12-12|2026-12-12|103025|admin"));
        QCOMPARE(row(1),
                 QStringLiteral("<null>|<null>|20261212001|20261212001|PA|<null>|120|제품투입|0|0|"
                                "2026-12-12|2026-12-12|103025|admin"));
        rs = fx::select(m_db, cols + "P_PRODUCT_STORE ORDER BY idx");
        QCOMPARE(rs.rowCount(), 1);
        // The finished ledger gets the single finished row, with a balance of 120.
        QCOMPARE(row(0),
                 QStringLiteral("20261212001|20261212001|<null>|<null>|PA|120|<null>|제품입고|0|120|"
                                "2026-12-12|2026-12-12|103025|admin"));

        // The receipt.
        rs = fx::select(m_db,
                        "SELECT ipgo_no, ipgo_no_sub, ipgo_date, product_code, lot_no, operation_no_sub, ipgo_su, "
                        "palette_su, ipgo_price, ipgo_price_sum, bigo, employee_no, last_date, last_time, user_id "
                        "FROM P_PRODUCT_IPGO");
        QCOMPARE(rs.rowCount(), 1);
        // The empty bigo shows as nothing between two bars. The lot number and the three price and
        // pallet fields are written as zeros.
        QCOMPARE(row(0),
                 QStringLiteral("20261212001|20261212001|2026-12-12|PA|0|20261212001|120|0|0|0||admin|"
                                "2026-12-12|103025|admin"));
    }

    void recordNumberLongerThanElevenCharacters()
    {
        // The ledgers' first number is the whole record number's first 11
        // characters, the second the record as it stands.
        QVERIFY(
            fx::raw(m_db, "UPDATE P_SANGSAN_MASTER SET Op_Seq_sub = '20261212001X' WHERE Op_Seq_sub = '20261212001'"));
        // The record is renamed first, so the lot-number update still finds its one row and the
        // batch is not refused.
        CompletionValues v = values("PA", "5", "");
        v.record = QStringLiteral("20261212001X");
        QVERIFY(post(v));
        QCOMPARE(fx::scalar(m_db, "SELECT IPGO_NO + '/' + IPGO_NO_SUB FROM S_PRODUCT_STORE ORDER BY idx").toString(),
                 QStringLiteral("20261212001/20261212001X"));
        QCOMPARE(fx::scalar(m_db, "SELECT ipgo_no + '/' + operation_no_sub FROM P_PRODUCT_IPGO").toString(),
                 QStringLiteral("20261212001/20261212001X"));
    }

    void batchRowsPerStatement_data()
    {
        // Three statements: every header (5 rows), one record, PB's steps (1).
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("committed");
        // A count is the exact number of rows a statement must touch; -1 accepts any number.
        QTest::newRow("counts as given") << QList<int>{5, 1, 1} << true;
        QTest::newRow("any for all") << QList<int>{-1, -1, -1} << true;
        // A list shorter than the batch leaves the statements without a count unchecked.
        QTest::newRow("fewer counts than statements: the rest any") << QList<int>{5} << true;
        QTest::newRow("first count wrong") << QList<int>{1, 1, 1} << false;
        // The third statement touches one row where 0 is expected.
        QTest::newRow("last count wrong") << QList<int>{-1, 1, 0} << false;
    }

    void batchRowsPerStatement()
    {
        QFETCH(QList<int>, expected);
        QFETCH(bool, committed);
        const QStringList batch = {
            "UPDATE B_JAKUPJISI_MASTER SET bigo = 'x'",
            "UPDATE P_SANGSAN_MASTER SET lot_no = 'y' WHERE Op_Seq_sub = '20261212001'",
            "UPDATE B_JAKUPJISI_MASTER_SUB SET employee_No = 'E02' WHERE PRODUCT_CODE = 'PB'",
        };
        // A full dump is taken so that a refused batch can be shown to leave every table as it
        // was.
        const QStringList before = fx::dumpAll(m_db);
        QCOMPARE(gfExecuteBatchRows(batch, gCon, QStringLiteral("here"), expected), committed);
        QVERIFY(m_plant->sink().shown().isEmpty());
        if (committed) {
            // A committed batch touches all five headers and the one step of PB.
            QCOMPARE(fx::scalar(m_db, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE bigo = 'x'").toInt(), 5);
            QCOMPARE(fx::scalar(m_db, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE employee_No = 'E02'").toInt(),
                     1);
        } else {
            QCOMPARE(fx::dumpAll(m_db), before);
            // The refusal leaves a location line in the month's log.
            QVERIFY(m_plant->folder().read(QStringLiteral("202612.err")).contains("ERR LOCATION : here"));
        }
    }

    void aMissingRecordOrHeaderPostsNothing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("order");
        // The lot-number update finds no record.
        QTest::newRow("no such record") << "20261212099"
                                        << "WO-1";
        // The header update finds no work order. In both cases a count of 1 is missed and the
        // batch rolls back.
        QTest::newRow("no such work order") << "20261212001"
                                            << "WO-9";
    }

    void aMissingRecordOrHeaderPostsNothing()
    {
        QFETCH(QString, record);
        QFETCH(QString, order);
        const QStringList before = fx::dumpAll(m_db);
        CompletionValues v = values("PA", "120", "");
        v.record = record;
        v.order = order;
        // post reports the refusal as false.
        QVERIFY(!post(v));
        // A row-count refusal rolls back silently: no box, nothing posted.
        QVERIFY(m_plant->sink().shown().isEmpty());
        QCOMPARE(fx::dumpAll(m_db), before);
    }
};

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
