// The embedded schema: it applies to a fresh file, holds every table and
// column the screens name with the type class their statements need, keeps
// its keys and collations, refuses to run over an existing database, and
// gives the screens' lookups an index.

#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include "common/clock.h"
#include "testfolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

using namespace vel;
using namespace vel::db;

namespace {

// Every table and column the screens read or write, with the class of type
// their statements rely on: T text, N number with decimals, I whole number,
// B bit (true/false), D date and time.
const char kNamedColumns[] = R"(
B_JAKUPJISI_MASTER: SEQ:T Manage_No:T product_code:T Jisi_Date:T order_qty:N QTY:N bigo:T end_yn:T end_date:T
  Model_Code:T PRODUCT_NAME:T unit_code:T Last_No:I PROD_NO:T juya_gubun:T process_code:T equipment_code:T Nabgi_Date:T
  EMPLOYEE_Su:I EMPLOYEE_No:T Bad_Qty:N cproduct_code:T pumbun:T palette_code:T Plan_Qty:N employee:T Bom_Code:T
  jisi_time:T sunbun:T last_date:T last_time:T user_id:T
B_JAKUPJISI_MASTER_SUB: SEQ:T SEQ_SUB:T PRODUCT_CODE:T process_code:T Wan_date:T Progress:N qty:N END_YN:T end_date:T
  EMPLOYEE_Su:I employee_No:T Jakup_Sun:I equipment_code:T Jisi_Date:T ORDER_QTY:N Wan_Yn:T
P_PRODUCT_SUJU: Manage_No:T Order_Date:T customer_code:T order_no:T Job_Order_No:T Project_Code:T Project_Name:T Demand_su:N
B_PRODUCT_MASTER: product_code:T type:T car_code:T pumbun:T product_name:T unit_code:T standard:T eono:T
  product_type_code:T culha_pumbun:T palette_ea:N abc:T use_yn:B
B_CAR: car_code:T car_name:T
B_CUSTOMER: customer_code:T customer_Name:T
B_PROCESS: process_code:T process_Name:T
B_EMPLOYEE: idx:I EMPLOYEE_NO:T employee_NAME:T dept_code:T pwd:T emp_power:T
B_DEPT: dept_code:T
B_EQUIPMENT: equipment_code:T equipment_name:T process_code:T ip_address:T ipaddress:T
B_EQUIPMENT_TIME: equipment_code:T process_code:T product_code:T
B_BOM: bom_code:T high_bom_code:T product_code:T usage:N
B_BIGADONG: bigadong_code:T bigadong_name:T
B_PROCESSBAD: ProcessBad_code:T PROCESSBAD_NAME:T
B_PROCESSBAD1: processbad_code:T process_code:T
B_PRODUCT_TYPE: product_type_code:T
B_ABC: abc:T abc_gubun:T
B_TESTLIST: testlist_code:T testlist_name:T testlist_type_code:T
B_TESTLIST_TYPE: testlist_type_code:T testlist_type_name:T
P_SANGSAN_MASTER: idx:I Prod_no:T Seq:T Seq_Sub:T Op_Seq:T Op_Seq_sub:T Process_Code:T Product_Code:T JisiQty:N Qty:N
  Bad_Qty:N Sdate:T Edate:T Stime:T Etime:T Min:I Pause_check:B JISI_DATE:T jakup_Date:T employee_Su:I employee_No:T
  Last_date:T Last_time:T User_id:T pause_time:I pause_stime:D Equipment_Code:T EMPLOYEE_No2:T lot_no:T
P_SANGSAN_USER: Idx:I Seq:T Seq_sub:T employee_no:T SDate:T Stime:T EDate:T ETime:T TotalTime:I
P_BIGADONG: idx:I Prod_No:T Seq:T Op_seq:T Op_seq_sub:T bigadong_code:T employee_su:I Min:I EquipMent_Code:T Bigo:T
  Biga_date:T Last_Date:T Last_Time:T User_Id:T Stime:T Etime:T
P_BADQTY: idx:I Prod_No:T Seq:T Op_seq:T Op_seq_sub:T ProcessBad_code:T Bad_Qty:N Process_Code:T EquipMent_Code:T
  Bigo:T Product_code:T Employee_no:T Last_Date:T Last_Time:T User_Id:T
S_PRODUCT_STORE: PRODUCT_CODE:T REG_DATE:T idx:I CULGO_TYPE:T IPGO_SU:N culgo_su:N IPGO_NO:T IPGO_NO_SUB:T culgo_no:T
  culgo_no_sub:T lot_no:T JEGO_SU:N last_date:T last_time:T user_id:T
P_PRODUCT_STORE: PRODUCT_CODE:T REG_DATE:T idx:I CULGO_TYPE:T IPGO_SU:N culgo_su:N IPGO_NO:T IPGO_NO_SUB:T culgo_no:T
  culgo_no_sub:T lot_no:T JEGO_SU:N last_date:T last_time:T user_id:T
P_PRODUCT_IPGO: ipgo_no:T ipgo_no_sub:T ipgo_date:T product_code:T lot_no:T operation_no_sub:T ipgo_su:N palette_su:N
  ipgo_price:N ipgo_price_sum:N bigo:T employee_no:T last_date:T last_time:T user_id:T
S_LOT_HISTORY: ipgo_no_sub:T ipgo_product_code:T culgo_no_sub:T culgo_product_code:T lot_no:T culgo_lot_no:T
  process_code:T equipment_code:T reg_date:T
M_MATERIAL_IPHA: product_code:T lot_no:T
S_BARCODE: barcode_seq:T p_date:T
S_DATAREPORT1: idx:I Process_name:T Process_name2:T Car_Name:T Car_Name2:T Car_Name3:T Qty:T Qty2:T Palette_ea:T
  Palette_ea2:T Jakup_Date:T Jakup_Date2:T Product_code:T Product_code2:T Pumbun:T Pumbun2:T Product_name:T
  Product_name2:T Lot_no:T Lot_no2:T BarCode:T BarCode2:T employee_name:T employee_name2:T Bigo:T Bigo2:T op_seq_sub:T
  op_seq_sub2:T
Q_CHOJUNGJONGTEST_STD: product_code:T process_test_num:T reg_yn:T path:T
Q_CHOJUNGJONGTEST_STD_SUB: process_test_num:T process_test_num_sub:T testlist_code:T spec_std:T spec_min:T spec_max:T
  spec_unit:T process_test_gu:T process_siryo_su:I sortby:I
Q_CHOJUNGJONGTEST_RESULT: prod_no:T seq:T product_code:T process_test_num:T process_test_check:T process_test_result:T
  process_test_select:T process_test_su:N process_tester_id:T lot_no:T process_test_date:T process_pass_su:N
  process_bad_su:N process_num:T process_juya:I bigo:T last_date:T last_time:T user_id:T
Q_CHOJUNGJONGTEST_RESULT_SUB: seq:T process_test_num:T process_test_num_sub:T process_test_date:T product_code:T
  process_num:T x1:T x2:T x3:T x4:T x5:T x6:T x7:T x8:T x9:T process_check:T process_test_result_sub:T process_juya:I
  contents_sub:T last_date:T last_time:T time:T user_id:T
Q_MOLDTEST_RESULT: op_seq_sub:T product_code:T test_date:T cylinder1:N cylinder2:N cylinder3:N cylinder4:N cylinder5:N
  sacul1:N sacul2:N sacul3:N sacul4:N sacul5:N speed1:N speed2:N speed3:N speed4:N speed5:N mm1:N mm2:N mm3:N mm4:N
  mm5:N time_s_ju:N time_s_ya:N time_n_ju:N time_n_ya:N time_h_ju:N time_h_ya:N cv_ju1:N cv_ju2:N cv_ju3:N cv_ya1:N
  cv_ya2:N cv_ya3:N shot_ju1:N shot_ju2:N shot_ju3:N shot_ya1:N shot_ya2:N shot_ya3:N gadong_ju1:N gadong_ju2:N
  gadong_ju3:N gadong_ya1:N gadong_ya2:N gadong_ya3:N
)";

// One column named by the screens, parsed from kNamedColumns: its table, its column name as
// spelled there, and the one-letter type class that typeClass must return for its declared type.
struct Named {
    QString table, column;
    char type;
};

// Turns kNamedColumns into a flat list in text order by splitting on any run of whitespace, so the
// line breaks and indentation are only layout. A token ending in a colon starts a new table and is
// not emitted itself. Every other token is split at its last colon. For example, "B_CAR:" sets the
// table, and "car_code:T" then yields {B_CAR, car_code, 'T'}. The text must open with a table
// header, or the first columns get an empty table name.
QList<Named> namedColumns()
{
    QList<Named> out;
    QString table;
    const QStringList tokens =
        QString::fromUtf8(kNamedColumns).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &t : tokens) {
        if (t.endsWith(QLatin1Char(':'))) {
            table = t.chopped(1);
            continue;
        }
        // The last colon is used so that the type letter is always the single character after it.
        const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
        out.append({table, t.left(colon), t.at(colon + 1).toLatin1()});
    }
    return out;
}

// The class of a declared type, as the engine types its values.
char typeClass(const QString &declared)
{
    // Upper-casing lets lower-case or mixed-case declarations classify the same. The order of the
    // checks matters: CHAR comes first, so NVARCHAR(20) gives 'T'. BIT is matched whole, so a type
    // that merely begins with BIT is not a flag. INT comes last, so BIGINT gives 'I'. Anything
    // unmatched returns '?', which equals no expected class and fails the comparison.
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("CHAR")))
        return 'T';
    if (d.startsWith(QLatin1String("NUMERIC")) || d.startsWith(QLatin1String("DECIMAL")))
        return 'N';
    if (d == QLatin1String("BIT"))
        return 'B';
    if (d.startsWith(QLatin1String("DATETIME")))
        return 'D';
    if (d.contains(QLatin1String("INT")))
        return 'I';
    return '?';
}

} // namespace

// Checks the schema that createSchema builds against the screens' expectations. Read-only tests
// share one database built once; each other test builds its own in a fresh folder, chosen in init.
class TestSchema : public QObject {
    Q_OBJECT

private:
    // Folder for the current test's private database; null while a read-only test runs on the
    // shared database.
    test::TestFolder *m_folder = nullptr;
    test::TestFolder *m_sharedFolder = nullptr;
    // The database the current test works on: either m_shared or a per-test engine owned by this
    // object until cleanup.
    SqliteEngine *m_engine = nullptr;
    SqliteEngine *m_shared = nullptr;
    // A fixed time handed to setClock for the whole run and withdrawn in cleanupTestCase. As a
    // member, it lives at least as long as that handover.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0))};

    // Runs one statement on the current engine. The affected-row count is collected but thrown
    // away, and rs may be null when no rows are wanted.
    bool exec(const QString &sql, DbError &err, ResultSet *rs = nullptr)
    {
        qint64 rows = 0;
        return m_engine->execute(sql, rs, &rows, err);
    }

    QString queryPlan(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        // SQLite's EXPLAIN QUERY PLAN prefix returns the planner's steps instead of running the
        // statement, so UPDATEs can be checked without changing data.
        const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        // On a prepare failure the returned text carries SQLite's message. It contains no "INDEX "
        // name, so the caller's check fails and prints the reason.
        if (sqlite3_prepare_v2(m_engine->handle(), text.constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(m_engine->handle()));
        QStringList steps;
        while (sqlite3_step(st) == SQLITE_ROW)
            steps.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))));
        sqlite3_finalize(st);
        return steps.join(QStringLiteral(" | "));
    }

private Q_SLOTS:
    // Tests that only read the schema share one database; the others get a
    // fresh one each.
    void initTestCase()
    {
        // The clock is set before any schema is created and stays set until cleanupTestCase clears
        // it.
        setClock(&m_clock);
        m_sharedFolder = new test::TestFolder;
        m_shared = new SqliteEngine(m_sharedFolder->file("shared.db"));
        DbError err;
        QVERIFY2(createSchema(*m_shared, err), qPrintable(err.description));
    }

    void cleanupTestCase()
    {
        delete m_shared;
        delete m_sharedFolder;
        setClock(nullptr);
    }

    void init()
    {
        // Names must match the slot names exactly. A listed test runs on the shared database, so
        // it must not write to it, or later tests see its rows. A test left out still works, only
        // on its own fresh file.
        static const QSet<QByteArray> readOnly = {"namedColumnExists", "everyTextColumnUsesTsqlCollation",
                                                  "lookupsUseIndexes"};
        if (readOnly.contains(QTest::currentTestFunction())) {
            m_engine = m_shared;
            return;
        }
        m_folder = new test::TestFolder;
        m_engine = new SqliteEngine(m_folder->file("schema.db"));
        DbError err;
        QVERIFY2(createSchema(*m_engine, err), qPrintable(err.description));
    }

    void cleanup()
    {
        // The shared engine belongs to initTestCase and cleanupTestCase. For a shared test
        // m_folder is null, and deleting null does nothing.
        if (m_engine != m_shared)
            delete m_engine;
        m_engine = nullptr;
        // The engine is deleted before the folder that holds its file.
        delete m_folder;
        m_folder = nullptr;
    }

    void appliesToFreshFile()
    {
        // The expected tables are the distinct table names in kNamedColumns. Both sides are
        // upper-cased, so only spelling counts. Set equality fails both on a missing table and on
        // an extra one.
        QCOMPARE(schemaVersion(*m_engine), kSchemaVersion);
        const QStringList tables = tableNames(*m_engine);
        QSet<QString> expected;
        for (const Named &n : namedColumns())
            expected.insert(n.table.toUpper());
        QSet<QString> actual;
        for (const QString &t : tables)
            actual.insert(t.toUpper());
        QCOMPARE(actual, expected);

        // A second database made by the path overload is the same schema.
        DbError err;
        // The path overload builds a second file. Its table list must equal the first in content
        // and order, not only as a set.
        QVERIFY2(createSchema(m_folder->file("second.db"), err), qPrintable(err.description));
        SqliteEngine second(m_folder->file("second.db"));
        QVERIFY(second.open(err));
        QCOMPARE(tableNames(second), tables);
    }

    void embeddedScriptIsTheSourceFile()
    {
        // The source tree's location comes from the environment; without it the test is skipped,
        // not failed.
        const QString dir = qEnvironmentVariable("VELMORAK_SOURCE_DIR");
        if (dir.isEmpty())
            QSKIP("VELMORAK_SOURCE_DIR is not set (run through ctest)");
        QFile f(dir + QStringLiteral("/src/db/schema.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The embedded script must equal the file's text exactly, so any change to the file
        // without a rebuild shows here.
        QCOMPARE(schemaScript(), QString::fromUtf8(f.readAll()));
    }

    void namedColumnExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QChar>("type");
        // One data row per named column, titled "TABLE.column" so a failure names the column. The
        // two store tables share column names but differ in table name, so titles stay unique.
        for (const Named &n : namedColumns())
            QTest::newRow(qPrintable(n.table + QLatin1Char('.') + n.column))
                << n.table << n.column << QChar::fromLatin1(n.type);
    }

    void namedColumnExists()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QChar, type);
        // An empty declared type is taken to mean the column is absent, which is reported by name
        // before the type is compared.
        const QString declared = declaredType(*m_engine, table, column);
        QVERIFY2(!declared.isEmpty(), qPrintable(QStringLiteral("missing %1.%2").arg(table, column)));
        QCOMPARE(QChar::fromLatin1(typeClass(declared)), type);

        // Text compares as on the plant server: case and trailing blanks do not count.
        const char *declType = nullptr, *collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        // sqlite3_table_column_metadata reports the column's collating sequence. A non-OK result
        // also catches a column that SQLite itself cannot find.
        QCOMPARE(sqlite3_table_column_metadata(m_engine->handle(), "main", table.toUtf8().constData(),
                                               column.toUtf8().constData(), &declType, &collation, &notNull,
                                               &primaryKey, &autoIncrement),
                 SQLITE_OK);
        // Only text columns must carry TSQL; number, flag and date columns are not checked for a
        // collation.
        if (type == QLatin1Char('T'))
            QCOMPARE(QString::fromLatin1(collation), QStringLiteral("TSQL"));
    }

    void everyTextColumnUsesTsqlCollation()
    {
        // Unlike namedColumnExists, this walks every column of every table, including ones the
        // screens never name.
        sqlite3 *db = m_engine->handle();
        int textColumns = 0;
        for (const QString &table : tableNames(*m_engine)) {
            for (const QString &column : columnNames(*m_engine, table)) {
                const char *declType = nullptr, *collation = nullptr;
                int notNull = 0, primaryKey = 0, autoIncrement = 0;
                QCOMPARE(sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(),
                                                       column.toUtf8().constData(), &declType, &collation, &notNull,
                                                       &primaryKey, &autoIncrement),
                         SQLITE_OK);
                // Text is recognised by the same typeClass rule, so a CHAR-style declaration
                // without TSQL fails here even if no screen names it.
                if (typeClass(QString::fromLatin1(declType)) == 'T') {
                    ++textColumns;
                    QVERIFY2(qstrcmp(collation, "TSQL") == 0, qPrintable(table + QLatin1Char('.') + column));
                }
            }
        }
        // The floor keeps the test from passing with nothing checked, e.g. if the table list came
        // back empty or typeClass stopped recognising text types.
        QVERIFY2(textColumns > 250, qPrintable(QString::number(textColumns)));
    }

    void refusesDatabaseWithTables()
    {
        DbError err;
        // A row in one of the schema's own tables shows that a rerun over a database already in
        // use is refused. The query after the refusal shows the row is still there.
        QVERIFY(exec(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('CAR01', 'HV300')"), err));
        QVERIFY(!createSchema(*m_engine, err));
        QVERIFY(err.description.contains(QLatin1String("already holds tables")));
        ResultSet rs;
        QVERIFY(exec(QStringLiteral("SELECT car_name FROM B_CAR"), err, &rs));
        QCOMPARE(rs.rowCount(), 1);

        // Any foreign table counts too: a plant's file is never touched.
        SqliteEngine other(m_folder->file("other.db"));
        QVERIFY(other.open(err));
        // A database holding only a table the schema does not know is refused as well, and
        // afterwards still holds just that table.
        QVERIFY(other.executeRaw(QStringLiteral("CREATE TABLE keep_me (a INT); INSERT INTO keep_me VALUES (7);"), err));
        QVERIFY(!createSchema(other, err));
        QCOMPARE(tableNames(other), QStringList{QStringLiteral("keep_me")});
    }

    void keys_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondAccepted");
        // %1 fills Seq_Sub, and %2 fills both Op_Seq and Op_Seq_sub. Rows differing only in
        // Seq_Sub therefore test whether the second key is rejected.
        const QString rec = QStringLiteral(
            "INSERT INTO P_SANGSAN_MASTER (Seq, Seq_Sub, Op_Seq, Op_Seq_sub) VALUES ('W1', '%1', '%2', '%2')");
        // Two terminals that computed the same record number: the second start fails.
        QTest::newRow("record number unique")
            << rec.arg("W1-01", "20261212001") << rec.arg("W1-02", "20261212001") << false;
        QTest::newRow("record numbers differ")
            << rec.arg("W1-01", "20261212001") << rec.arg("W1-02", "20261212002") << true;
        // Every step counts its stints from 1.
        const QString stint = QStringLiteral(
            "INSERT INTO P_SANGSAN_USER (Idx, Seq, Seq_sub, employee_no) VALUES ('%1', 'W1', '%2', 'E1')");
        // The same Idx on two different Seq_sub values is accepted, so Idx is not unique on its
        // own.
        QTest::newRow("stint 1 on two steps") << stint.arg("1", "W1-01") << stint.arg("1", "W1-02") << true;
        // Master keys compare like the server: case and trailing blanks ignored.
        const QString car = QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('%1', 'x')");
        // Rejecting 'CAR01' after 'car01' shows the key compares under a case-blind collation; the
        // next row does the same for trailing blanks.
        QTest::newRow("master key case") << car.arg("car01") << car.arg("CAR01") << false;
        QTest::newRow("master key blanks") << car.arg("CAR01") << car.arg("CAR01  ") << false;
        const QString wo = QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, end_yn) VALUES ('%1', '1')");
        // Work order numbers and employee numbers are checked with case-only differences, so these
        // keys too must use the case-blind comparison.
        QTest::newRow("work order unique") << wo.arg("WO261212-01") << wo.arg("wo261212-01") << false;
        const QString step = QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ) VALUES ('%1', 'W1')");
        // Here the two values are identical, so this row proves uniqueness alone, not the
        // collation.
        QTest::newRow("step unique") << step.arg("W1-01") << step.arg("W1-01") << false;
        const QString emp = QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('%1', 'x')");
        QTest::newRow("employee number unique") << emp.arg("E2001") << emp.arg("e2001") << false;
    }

    void keys()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondAccepted);
        DbError err;
        // The first insert must succeed on its own, so a failing second insert can only be caused
        // by the key clash.
        QVERIFY2(exec(first, err), qPrintable(err.description));
        // For accepted rows, the comparison with true is the whole check. For rejected rows, the
        // error text and native number must match either of the two duplicate-key numbers.
        QCOMPARE(exec(second, err), secondAccepted);
        if (!secondAccepted) {
            // SQL Server's own words and numbers for a duplicate key.
            QVERIFY2(err.description.contains(QLatin1String("duplicate key")), qPrintable(err.description));
            QVERIFY2(err.nativeNumber == 2627 || err.nativeNumber == 2601, qPrintable(err.description));
        }
    }

    void identitiesGrowAndAreNotReused()
    {
        DbError err;
        ResultSet rs;
        // idx is never supplied, so the schema assigns it: 1, 2 and 3 for B01 to B03.
        for (const char *code : {"B01", "B02", "B03"})
            QVERIFY(
                exec(QStringLiteral("INSERT INTO P_BIGADONG (Op_seq_sub, bigadong_code, Min) VALUES ('S1', '%1', 5)")
                         .arg(QLatin1String(code)),
                     err));
        // Removing the highest id is the case where a plain rowid would hand the same number out
        // again.
        QVERIFY(exec(QStringLiteral("DELETE FROM P_BIGADONG WHERE bigadong_code = 'B03'"), err));
        QVERIFY(exec(QStringLiteral("INSERT INTO P_BIGADONG (Op_seq_sub, bigadong_code, Min) VALUES ('S1', 'B04', 5)"),
                     err));
        // The rows left are B01, B02 and B04, so the ids must read 1, 2, 4. A 3 would mean a
        // deleted id was reused.
        QVERIFY(exec(QStringLiteral("SELECT idx FROM P_BIGADONG ORDER BY idx"), err, &rs));
        QCOMPARE(rs.rowCount(), 3);
        QCOMPARE(rs.at(0, 0).toLongLong(), 1);
        QCOMPARE(rs.at(1, 0).toLongLong(), 2);
        QCOMPARE(rs.at(2, 0).toLongLong(), 4); // 3 is not handed out again
    }

    void columnTypesReachTheResults_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QVariant>("expected");
        // Quantities keep their decimals; flags read back as true/false; counts
        // written as quoted text come back as numbers that sort as numbers.
        QTest::newRow("quantity decimals")
            << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, qty) VALUES ('S', '12.5')")
            << QStringLiteral("SELECT qty FROM B_JAKUPJISI_MASTER_SUB") << QVariant(12.5);
        // A work order planned without a produced quantity starts at 0, so the
        // list's produced/ordered test does not drop it as Null.
        QTest::newRow("planned order") << QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER (SEQ, order_qty, end_yn) VALUES ('W', 100, '1')")
                                       << QStringLiteral("SELECT QTY FROM B_JAKUPJISI_MASTER") << QVariant(0.0);
        // '1' written as text into a B column must come back as a bool, not as a string or number.
        QTest::newRow("pause flag") << QStringLiteral(
            "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Pause_check) VALUES ('R', '1')")
                                    << QStringLiteral("SELECT Pause_check FROM P_SANGSAN_MASTER") << QVariant(true);
        // Both Idx values are quoted text. Compared as text, '10' would sort before '9', so 9
        // coming first as a qlonglong shows the column stores numbers.
        QTest::newRow("stint order") << QStringLiteral("INSERT INTO P_SANGSAN_USER (Idx, Seq_sub) VALUES ('10', 'S'); "
                                                       "INSERT INTO P_SANGSAN_USER (Idx, Seq_sub) VALUES ('9', 'S')")
                                     << QStringLiteral("SELECT Idx FROM P_SANGSAN_USER ORDER BY Idx")
                                     << QVariant(qlonglong(9));
        // A text timestamp stored in a D column must come back as a QDateTime with the same
        // fields. The fraction is zero, so it matches a QTime without milliseconds.
        QTest::newRow("pause start") << QStringLiteral(
            "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Pause_Stime) VALUES ('R', '2026-12-11 17:40:05.000')")
                                     << QStringLiteral("SELECT Pause_Stime FROM P_SANGSAN_MASTER")
                                     << QVariant(QDateTime(QDate(2026, 12, 11), QTime(17, 40, 5)));
    }

    void columnTypesReachTheResults()
    {
        QFETCH(QString, insert);
        QFETCH(QString, select);
        QFETCH(QVariant, expected);
        DbError err;
        // executeRaw takes the insert because one row holds two statements in one string, as
        // other.executeRaw does in refusesDatabaseWithTables.
        QVERIFY2(m_engine->executeRaw(insert, err), qPrintable(err.description));
        ResultSet rs;
        QVERIFY2(exec(select, err, &rs), qPrintable(err.description));
        // Only the first row is checked, which is the smallest Idx for the ordered stint query.
        QVERIFY(rs.rowCount() >= 1);
        // The metatype is compared first, because a QVariant comparison can convert types and let
        // a string "12.5" pass as equal to 12.5.
        QCOMPARE(rs.at(0, 0).metaType(), expected.metaType());
        QCOMPARE(rs.at(0, 0), expected);
    }

    // The lookups behind the screens find their rows through an index, so
    // years of history do not slow them down.
    void lookupsUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        // sqlite_autoindex_<table>_1 is SQLite's name for the index behind a table's first UNIQUE
        // or PRIMARY KEY constraint; the IX_ names come from the schema script.
        QTest::newRow("record by number")
            << QStringLiteral("SELECT * FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212001'")
            << QStringLiteral("sqlite_autoindex_P_SANGSAN_MASTER_1");
        // A half-open range on the text key lets the index serve the day's MAX lookup; a function
        // call on the column would likely lose it.
        QTest::newRow("day's numbers") << QStringLiteral(
            "SELECT MAX(Op_Seq_sub) FROM P_SANGSAN_MASTER WHERE Op_Seq_sub >= '20261212' AND Op_Seq_sub < '20261213'")
                                       << QStringLiteral("sqlite_autoindex_P_SANGSAN_MASTER_1");
        // Table and column names are written in mixed case on purpose. SQLite identifiers ignore
        // case, so the screens' varied spellings must reach the same index.
        QTest::newRow("records of a step")
            << QStringLiteral("SELECT MAX(op_seq_Sub) FROM p_sangsan_master WHERE seq_sub = 'W-01'")
            << QStringLiteral("IX_P_SANGSAN_MASTER_seqsub");
        QTest::newRow("general numbering") << QStringLiteral(
            "SELECT MAX(OP_SEQ) FROM P_SANGSAN_MASTER WHERE OP_SEQ >= '20261212' AND OP_SEQ < '20261213'")
                                           << QStringLiteral("IX_P_SANGSAN_MASTER_opseq");
        QTest::newRow("steps of an order") << QStringLiteral("SELECT * FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ = 'W'")
                                           << QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_seq");
        // Statements that change data are planned too, so the UPDATE's WHERE clause must also find
        // its row through the key.
        QTest::newRow("step by number") << QStringLiteral(
            "UPDATE B_JAKUPJISI_MASTER_SUB SET end_yn = '2' WHERE seq_SUB = 'W-01'")
                                        << QStringLiteral("sqlite_autoindex_B_JAKUPJISI_MASTER_SUB_1");
        QTest::newRow("orders completed today")
            << QStringLiteral("SELECT * FROM B_JAKUPJISI_MASTER WHERE end_yn = '3' AND end_date = '2026-12-12'")
            << QStringLiteral("IX_B_JAKUPJISI_MASTER_end");
        // Even with an OR between the two end_yn cases, the plan must still go through the list
        // index.
        QTest::newRow("open-order list") << QStringLiteral(
            "SELECT SEQ, Jisi_Date FROM B_JAKUPJISI_MASTER WHERE (end_yn <> '3' OR (end_yn = '3' AND end_date = "
            "'2026-12-12')) "
            "AND order_qty <> 0 ORDER BY SEQ")
                                         << QStringLiteral("IX_B_JAKUPJISI_MASTER_list");
        // A range condition on end_yn alone must still use the same index as the equality lookup
        // above.
        QTest::newRow("open orders") << QStringLiteral("SELECT * FROM B_JAKUPJISI_MASTER WHERE end_yn < '3'")
                                     << QStringLiteral("IX_B_JAKUPJISI_MASTER_end");
        QTest::newRow("stints of a step")
            << QStringLiteral("SELECT * FROM P_SANGSAN_USER WHERE Seq_sub = 'W-01' ORDER BY Idx")
            << QStringLiteral("IX_P_SANGSAN_USER_step");
        QTest::newRow("downtime of a step")
            << QStringLiteral("SELECT * FROM P_BIGADONG WHERE op_seq_sub = 'W-01' AND bigadong_code = 'B01'")
            << QStringLiteral("IX_P_BIGADONG_step");
        QTest::newRow("defects of a record")
            << QStringLiteral("SELECT * FROM P_BADQTY WHERE op_seq_sub = 'R' AND processbad_code = 'D01'")
            << QStringLiteral("IX_P_BADQTY_rec");
        QTest::newRow("ledger by product and date") << QStringLiteral(
            "UPDATE S_PRODUCT_STORE SET Jego_Su = Jego_Su + 1 WHERE product_code = 'P' AND reg_date > '2026-12-12'")
                                                    << QStringLiteral("IX_S_PRODUCT_STORE_date");
        QTest::newRow("lots of a component") << QStringLiteral(
            "SELECT lot_no, SUM(ipgo_su) FROM S_PRODUCT_STORE WHERE product_code = 'M' GROUP BY lot_no")
                                             << QStringLiteral("IX_S_PRODUCT_STORE_lot");
        QTest::newRow("finished ledger") << QStringLiteral(
            "UPDATE P_PRODUCT_STORE SET Jego_Su = Jego_Su + 1 WHERE product_code = 'P' AND reg_date > '2026-12-12'")
                                         << QStringLiteral("IX_P_PRODUCT_STORE_date");
        QTest::newRow("busy machine") << QStringLiteral(
            "SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE equipment_code = 'INJ-01' AND end_yn = '2'")
                                      << QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_equip");
        QTest::newRow("bill of materials") << QStringLiteral("SELECT * FROM B_BOM WHERE high_bom_code = 'BOM-P0001'")
                                           << QStringLiteral("IX_B_BOM_high");
        QTest::newRow("defects report day")
            << QStringLiteral("SELECT * FROM P_SANGSAN_MASTER WHERE Jakup_Date = '2026-12-12'")
            << QStringLiteral("IX_P_SANGSAN_MASTER_jakup");
        QTest::newRow("downtime report day")
            << QStringLiteral("SELECT * FROM P_BIGADONG WHERE Biga_Date = '2026-12-12'")
            << QStringLiteral("IX_P_BIGADONG_date");
        QTest::newRow("terminal's machines")
            << QStringLiteral("SELECT * FROM B_EQUIPMENT WHERE ipaddress = '192.168.10.21'")
            << QStringLiteral("IX_B_EQUIPMENT_ipaddress");
    }

    // Relies on the shared database, so the plans reflect an empty schema with its indexes and no
    // statistics.
    void lookupsUseIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        const QString plan = queryPlan(sql);
        // The match on "INDEX " plus the name accepts both "USING INDEX" and "USING COVERING
        // INDEX". A full scan fails, and the whole plan is printed.
        QVERIFY2(plan.contains(QStringLiteral("INDEX ") + index), qPrintable(plan));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
