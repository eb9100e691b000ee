// The statements of the work-order and run screens, taken from the builders
// the screens use, run through the embedded engine on the real schema with a
// small plant.

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "screens/run/completion.h"
#include "screens/run/runscreensql.h"
#include "screens/workorder/workorderstatements.h"
#include "testfolder.h"

#include <QTest>

using vel::db::DbError;
using vel::db::ResultSet;
using namespace vel::screens::workorder;

namespace {

// Same day as m_clock's fixed date. The start batch's dayDigits and the expected record numbers
// 20261212001 and 20261212002 repeat it, so all of them have to change together.
const QString kToday = QStringLiteral("2026-12-12");

// Every list query in these tests passes kToday as the day. That is why W002, finished on
// 2026-12-12, still lists, and W003, finished 2026-12-11, does not.
QString workOrderList(const QString &search) { return sqlWorkOrderList(kToday, search); }

// The job start's batch for a step of W001 without a record, as the job
// start builds it (the number computed by the insert).
QStringList startBatch(const QString &step, const QString &process, double produced, qint16 workers,
                       const QString &worker, const QString &time)
{
    // The fixed fields come back in the inserted record. For example, target 100 reads back as
    // JisiQty 100 and workers reads back as employee_Su in jobStartCreatesTheRecord.
    StartValues v;
    v.workOrder = QStringLiteral("W001");
    v.step = step;
    v.processCode = process;
    v.productCode = QStringLiteral("P1");
    v.workerCode = worker;
    v.instructionDate = QStringLiteral("2026-12-10");
    v.target = 100;
    v.produced = produced;
    v.workers = workers;
    v.today = kToday;
    v.dayDigits = QStringLiteral("20261212");
    // Keeps hours and minutes: "09:30:00" becomes "09:30", which the test reads back as Stime.
    v.startTime = time.left(5);
    // A copy is taken because remove() changes its string in place and time is a const reference.
    // For example, "09:30:00" becomes "093000", which is checked as Last_time.
    v.changeTime = QString(time).remove(QLatin1Char(':'));
    // Order matters: the record insert, then the step update, then the work-order update. Since
    // batch() needs each to touch exactly one row, a step already in progress makes the second
    // statement fail and the insert is rolled back.
    return {sqlInsertRecord(v), sqlStepInProgress(step), sqlWorkOrderInProgress(v.workOrder)};
}

} // namespace

class TstTsqlParts : public QObject {
    Q_OBJECT

    vel::test::TestFolder m_folder;
    // Created in initTestCase only after createSchema succeeds. It is reset in cleanupTestCase
    // before the clock scope.
    std::unique_ptr<vel::db::SqliteEngine> m_engine;
    // Installed for the whole run through m_scoped. ledgerPostingsFromNothing sets no time, yet
    // expects last_time "093000", which matches this 09:30:00.
    vel::FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0))};
    std::unique_ptr<vel::ScopedClock> m_scoped;

    // Statements whose result is not needed. On failure, the test gets the engine's error followed
    // by the statement text.
    void run(const QString &sql)
    {
        DbError err;
        if (!m_engine->execute(sql, nullptr, nullptr, err))
            QFAIL(qPrintable(err.description + QLatin1Char('\n') + sql));
    }
    // A query's rows; a failing query fails the test.
    ResultSet query(const QString &sql)
    {
        ResultSet rs;
        DbError err;
        // QTest::qFail is called directly because QFAIL expands to a bare return, which cannot
        // compile in a function returning ResultSet. After a failure, the empty result set is
        // still returned.
        if (!m_engine->execute(sql, &rs, nullptr, err))
            QTest::qFail(qPrintable(err.description + QLatin1Char('\n') + sql), __FILE__, __LINE__);
        return rs;
    }
    // Runs statements in one transaction, each required to touch one row.
    bool batch(const QStringList &statements)
    {
        // A failure here returns false instead of failing the test, so failedStartChangesNothing
        // can assert that the batch was refused.
        DbError err;
        if (!m_engine->beginTransaction(err))
            return false;
        for (const QString &s : statements) {
            // Starts at 0 so that a statement which fails before counting is reported with 0 rows.
            qint64 n = 0;
            // n != 1 catches a guarded update that matches nothing (n = 0). The rollback then
            // removes every earlier statement of the same batch.
            if (!m_engine->execute(s, nullptr, &n, err) || n != 1) {
                qWarning("%s (%lld rows)\n%s", qPrintable(err.description), n, qPrintable(s));
                m_engine->rollbackTransaction(err);
                return false;
            }
        }
        // The commit result is the batch result, so a failed commit also reads as a refused batch.
        return m_engine->commitTransaction(err);
    }

private slots:
    void initTestCase()
    {
        // The clock is installed before the schema and the engine exist, and stays for every test
        // slot.
        m_scoped = std::make_unique<vel::ScopedClock>(m_clock);
        const QString path = m_folder.file(QStringLiteral("plant.db"));
        DbError err;
        QVERIFY2(vel::db::createSchema(path, err), qPrintable(err.description));
        m_engine = std::make_unique<vel::db::SqliteEngine>(path);
        QVERIFY2(m_engine->open(err), qPrintable(err.description));
        run(QStringLiteral("INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C1', N'한빛자동차')"));
        run(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', N'아반떼')"));
        run(QStringLiteral(
            "INSERT INTO B_PRODUCT_MASTER (product_code, type, car_code, pumbun, product_name, unit_code) "
            "VALUES ('P1', N'완제품', 'K1', 'PB-100', N'브래킷', 'EA')"));
        run(QStringLiteral(
            "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('PR10', N'프레스'), ('PR20', N'용접')"));
        run(QStringLiteral("INSERT INTO B_EMPLOYEE (EMPLOYEE_NO, employee_NAME) VALUES ('E01', N'김철수')"));
        // Each row holds seven C strings, in the column order given in the comment. nullptr stands
        // for SQL NULL in end_date and order_qty.
        const char *orders[][7] = {
            // seq, manage, job order, end_yn, end_date, order_qty, QTY
            {"W001", "M1", "JOB-123-A", "1", nullptr, "100", "50"},
            {"W002", "M2", "JOB-777", "3", "2026-12-12", "100", "80"},
            {"W003", "M3", "JOB-1234", "3", "2026-12-11", "100", "50"},
            {"W004", "M4", "JOB-555", "1", nullptr, "0", "0"},
            {"W005", "M5", "JOB-666", "2", nullptr, "100", "100"},
            {"W006", "M6", "JOB-888", "2", nullptr, nullptr, "10"},
        };
        // Every order gets its P_PRODUCT_SUJU row (manage number, job order number) before its
        // B_JAKUPJISI_MASTER row.
        for (const auto &o : orders) {
            run(QStringLiteral("INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, "
                               "Job_Order_No, Demand_su) "
                               "VALUES ('%1', '2026-12-01', 'C1', 'SO-%1', '%2', 100)")
                    .arg(QLatin1String(o[1]), QLatin1String(o[2])));
            // W002 alone gets a NULL Jisi_Date, which listColumnsAndTypes expects to see replaced
            // by today's date. Arguments %3 to %7 are Jisi_Date, order_qty, QTY, end_yn and
            // end_date. end_date is quoted only when present.
            run(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, "
                               "QTY, end_yn, end_date) "
                               "VALUES ('%1', '%2', 'P1', %3, %4, %5, '%6', %7)")
                    .arg(QLatin1String(o[0]), QLatin1String(o[1]),
                         o[0] == QLatin1String("W002") ? QStringLiteral("NULL") : QStringLiteral("'2026-12-10'"),
                         o[5] ? QLatin1String(o[5]) : QLatin1String("NULL"), QLatin1String(o[6]), QLatin1String(o[3]),
                         o[4] ? QStringLiteral("'%1'").arg(QLatin1String(o[4])) : QStringLiteral("NULL")));
        }
        // END_YN values '3', '2', '1' and NULL show as 완료, 진행중, 미완료 and Null in
        // stepsCarryTheirStatus. W001-2 has a NULL qty, W001-4 uses PR99, which has no B_PROCESS
        // row, and W001-3 has no record until jobStartCreatesTheRecord.
        run(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, PRODUCT_CODE, process_code, Progress, "
                           "qty, END_YN, EMPLOYEE_Su, employee_No) VALUES "
                           "('W001-1', 'W001', 'P1', 'PR10', 100, 100, '3', 2, 'E01'),"
                           "('W001-2', 'W001', 'P1', 'PR20', 100, NULL, '2', 1, NULL),"
                           "('W001-3', 'W001', 'P1', 'PR20', 100, 12.5, '1', 3, 'E01'),"
                           "('W001-4', 'W001', 'P1', 'PR99', 100, 0, NULL, 1, NULL)"));
        // Only W009-1 has a record, so sqlRunningRecord finds 20261211007 for it and Null for
        // W001-2. Because that number is of the previous day, today's first start still takes 001.
        run(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Seq_Sub, Op_Seq, Op_Seq_sub) VALUES ('W009', 'W009-1', "
                           "'20261211007', '20261211007')"));
    }

    void cleanupTestCase()
    {
        // The engine goes first, then the clock scope, which is the reverse of the order
        // initTestCase set them up in.
        m_engine.reset();
        m_scoped.reset();
    }

    void listShowsOpenAndTodaysOrders_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("orders");
        // W003 was finished yesterday, W004 has order_qty 0, W005 has produced
        // its order, W006 has no order_qty (SQL Server's <> '0' is not true for Null).
        QTest::newRow("all") << QString() << QStringList{"W001", "W002"};
        QTest::newRow("search 123") << QStringLiteral("123") << QStringList{"W001"};
        QTest::newRow("search 777") << QStringLiteral("777") << QStringList{"W002"};
        QTest::newRow("search job in lower case") << QStringLiteral("job-7") << QStringList{"W002"};
        QTest::newRow("search nothing") << QStringLiteral("999") << QStringList{};
    }

    void listShowsOpenAndTodaysOrders()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, orders);
        const ResultSet rs = query(workOrderList(search));
        // The list has 20 columns whatever the search, including a search that matches no order.
        QCOMPARE(rs.columnCount(), 20);
        QStringList got;
        // Column 0 is the work-order number. The list is compared in the order the query returns
        // it.
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.at(r, 0).toString();
        QCOMPARE(got, orders);
    }

    void listColumnsAndTypes()
    {
        // Without a search only W001 and W002 remain, so row 0 is W001 and row 1 is W002.
        const ResultSet rs = query(workOrderList(QString()));
        QCOMPARE(rs.names.at(0), QStringLiteral("작업지시번호"));
        QCOMPARE(rs.names.at(7), QStringLiteral("프로젝트 코드"));
        QCOMPARE(rs.names.at(19), QStringLiteral("비고"));
        QCOMPARE(rs.rowCount(), 2);
        // W002 has no instruction date: today's stands in
        QCOMPARE(rs.at(1, 15), QVariant(kToday));
        QCOMPARE(rs.at(0, 15), QVariant(QStringLiteral("2026-12-10")));
        QCOMPARE(rs.at(0, 4), QVariant(QStringLiteral("한빛자동차")));
        QCOMPARE(rs.at(0, 16), QVariant(100.0)); // 요청수량
        QCOMPARE(rs.at(0, 17), QVariant(100.0)); // 지시수량
        QCOMPARE(rs.at(0, 18), QVariant(50.0));  // 생산수량
        QCOMPARE(rs.at(1, 18), QVariant(80.0));
        QVERIFY(vel::db::isSqlNull(rs.at(0, 19)));
        // The remarks column is typed as text even though every value in it is Null.
        QCOMPARE(rs.types.at(19), QMetaType::fromType<QString>());
    }

    void stepsCarryTheirStatus()
    {
        // Rows 0 to 3 are W001-1 to W001-4, in that order. Column 12 is the status, column 11 the
        // rate and column 8 the process name.
        const ResultSet rs = query(sqlSteps(QStringLiteral("W001")));
        QCOMPARE(rs.rowCount(), 4);
        QCOMPARE(rs.columnCount(), 16);
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("W001-1")));
        QCOMPARE(rs.at(0, 12), QVariant(QStringLiteral("완료")));
        QCOMPARE(rs.at(1, 12), QVariant(QStringLiteral("진행중")));
        QCOMPARE(rs.at(2, 12), QVariant(QStringLiteral("미완료")));
        QVERIFY(vel::db::isSqlNull(rs.at(3, 12)));
        QCOMPARE(rs.at(0, 11), QVariant(100.0)); // 달성율
        QCOMPARE(rs.at(1, 11), QVariant(0.0));   // ISNULL(qty,'0') gives the number 0
        QCOMPARE(rs.at(2, 11), QVariant(12.5));
        QCOMPARE(rs.at(0, 8), QVariant(QStringLiteral("프레스")));
        QVERIFY(vel::db::isSqlNull(rs.at(3, 8))); // unknown process: left join
        // employee_Su comes back as a 64-bit integer, so the comparison needs qlonglong.
        QCOMPARE(rs.at(0, 13), QVariant(qlonglong(2)));
        QCOMPARE(rs.at(0, 15), QVariant(QStringLiteral("김철수")));
    }

    void runningRecordNumber()
    {
        QVariant v = query(sqlRunningRecord(QStringLiteral("W009-1"))).at(0, 0);
        QCOMPARE(v, QVariant(QStringLiteral("20261211007")));
        // With no record there is still one row, and its value is Null rather than an empty
        // result.
        const ResultSet none = query(sqlRunningRecord(QStringLiteral("W001-2")));
        QCOMPARE(none.rowCount(), 1);
        QVERIFY(vel::db::isSqlNull(none.at(0, 0)));
    }

    // Job start: no record yet, the day's next number, one batch.
    void jobStartCreatesTheRecord()
    {
        QCOMPARE(query(sqlExistingRecord(QStringLiteral("W001-3"))).rowCount(), 0);
        // The day digits followed by 001, the first start of 2026-12-12.
        const QString number = QStringLiteral("20261212001");
        QVERIFY(batch(startBatch(QStringLiteral("W001-3"), QStringLiteral("PR20"), 12.5, 3, QStringLiteral("E01"),
                                 QStringLiteral("09:30:00"))));

        // Looked up by Op_Seq_sub, which the start gives the same number as Op_Seq.
        const ResultSet rec =
            query(QStringLiteral("SELECT Op_Seq, JisiQty, Qty, Bad_Qty, Edate, Stime, Min, Pause_check, employee_Su, "
                                 "Last_time, User_id FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212001'"));
        QCOMPARE(rec.rowCount(), 1);
        QCOMPARE(rec.at(0, 0), QVariant(number));
        QCOMPARE(rec.at(0, 1), QVariant(100.0));
        QCOMPARE(rec.at(0, 2), QVariant(12.5));
        // The remaining checks show the defaults the insert writes: Bad_Qty 0, an empty Edate, Min
        // 0, Pause_check false and an empty User_id.
        QCOMPARE(rec.at(0, 3), QVariant(0.0));
        QCOMPARE(rec.at(0, 4), QVariant(QString()));
        QCOMPARE(rec.at(0, 5), QVariant(QStringLiteral("09:30")));
        QCOMPARE(rec.at(0, 6), QVariant(qlonglong(0)));
        QCOMPARE(rec.at(0, 7), QVariant(false));
        QCOMPARE(rec.at(0, 8), QVariant(qlonglong(3)));
        QCOMPARE(rec.at(0, 9), QVariant(QStringLiteral("093000")));
        QCOMPARE(rec.at(0, 10), QVariant(QString()));

        const ResultSet steps = query(sqlSteps(QStringLiteral("W001")));
        // Row 2 is W001-3, now in progress. W001's end_yn moves from '1' to '2'.
        QCOMPARE(steps.at(2, 12), QVariant(QStringLiteral("진행중")));
        QCOMPARE(query(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'W001'")).at(0, 0),
                 QVariant(QStringLiteral("2")));

        // the step now has its record: a second start only reopens the step
        const ResultSet existing = query(sqlExistingRecord(QStringLiteral("W001-3")));
        QCOMPARE(existing.rowCount(), 1);
        QCOMPARE(existing.at(0, 0), QVariant(number));

        // the next start of the day takes 002
        QVERIFY(batch(
            startBatch(QStringLiteral("W001-4"), QStringLiteral("PR99"), 0, 1, QString(), QStringLiteral("09:31:00"))));
        // The number is computed inside the insert from the day's existing records, so the second
        // start gets 002.
        QCOMPARE(query(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'W001-4'")).at(0, 0),
                 QVariant(QStringLiteral("20261212002")));
    }

    // A statement that touches no row leaves nothing of the batch behind:
    // the step is in progress already, so its guarded update changes no row.
    void failedStartChangesNothing()
    {
        // W001-2 already has END_YN '2' in the fixture, so the step update touches 0 rows and
        // batch() rolls back the record inserted just before it.
        QVERIFY(!batch(
            startBatch(QStringLiteral("W001-2"), QStringLiteral("PR20"), 0, 1, QString(), QStringLiteral("09:32:00"))));
        QCOMPARE(query(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'W001-2'")).at(0, 0),
                 QVariant(qlonglong(0)));
        QCOMPARE(query(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'W001-2'")).at(0, 0),
                 QVariant(QStringLiteral("2")));
    }

    // The run screen's load query finds the started record with its types.
    void runScreenLoadsTheRecord()
    {
        // Needs record 20261212001, which jobStartCreatesTheRecord created. Qt runs the private
        // slots in the order they are declared.
        const QString sql = vel::screens::run::sqlLoadJob(QStringLiteral("20261212001"), kToday);
        const ResultSet rs = query(sql);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.columnCount(), 24);
        QCOMPARE(rs.at(0, 1), QVariant(QStringLiteral("W001-3")));
        QCOMPARE(rs.at(0, 7), QVariant(QStringLiteral("아반떼")));
        QCOMPARE(rs.at(0, 11), QVariant(100.0));
        QCOMPARE(rs.at(0, 12), QVariant(12.5));
        QCOMPARE(rs.at(0, 14), QVariant(QStringLiteral("김철수")));
        QCOMPARE(rs.at(0, 20), QVariant(qlonglong(0))); // 총정지시간
        QVERIFY(vel::db::isSqlNull(rs.at(0, 21)));      // 정지시간
        QCOMPARE(rs.at(0, 21).metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(rs.at(0, 22), QVariant(false)); // 정지체크 reads as a Boolean

        // the pause bookkeeping writes '' and 'False' into the datetime and bit columns
        run(vel::screens::run::sqlPauseResume(7, QStringLiteral("20261212001")));
        const ResultSet after = query(sql);
        QCOMPARE(after.at(0, 20), QVariant(qlonglong(7)));
        QCOMPARE(after.at(0, 21), QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
        QCOMPARE(after.at(0, 22), QVariant(false));
    }

    // Ledger postings: a product without ledger rows gets the quantity as its
    // balance, and the removal computed from that row brings it back to 0.
    void ledgerPostingsFromNothing()
    {
        // The record is the one jobStartCreatesTheRecord created. v.time is left unset.
        vel::screens::run::CompletionValues v;
        v.product = QStringLiteral("P1");
        v.order = QStringLiteral("W001");
        v.record = QStringLiteral("20261212001");
        v.quantity = QStringLiteral("100");
        v.today = kToday;
        // Addition first, then removal. batch() requires each of them to write exactly one ledger
        // row.
        QVERIFY(batch({vel::screens::run::sqlWipAddition(v), vel::screens::run::sqlWipRemoval(v)}));
        // ORDER BY idx puts the addition's row first: 100 as its balance, then the removal's 0.
        const ResultSet rs =
            query(QStringLiteral("SELECT CULGO_TYPE, JEGO_SU, last_date, last_time FROM S_PRODUCT_STORE ORDER BY idx"));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(rs.at(0, 1), QVariant(100.0));
        QCOMPARE(rs.at(1, 1), QVariant(0.0));
        QCOMPARE(rs.at(0, 2), QVariant(kToday));
        QCOMPARE(rs.at(0, 3), QVariant(QStringLiteral("093000")));
    }
};

QTEST_GUILESS_MAIN(TstTsqlParts)
#include "tst_tsql_parts.moc"
