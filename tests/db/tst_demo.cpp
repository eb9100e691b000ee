// The demo plant: work orders in every status, the work-order screen's list
// and step queries giving what an operator expects on the first run, the
// day's record numbering, consistent stock ledgers, dates that follow the
// program clock, all-or-nothing seeding, and the plant-sized generator.

#include "db/demodata.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include "common/clock.h"
#include "testfolder.h"
#include "tst_demo_statements.h"

#include <QtTest>

using namespace vel;
using namespace vel::db;

// Each test builds a new demo database under the fixed clock of 2026-12-12 09:30 and queries it
// through its own engine, so the expected dates and numbers all derive from that day.
class TestDemo : public QObject {
    Q_OBJECT

private:
    test::TestFolder *m_folder = nullptr;
    SqliteEngine *m_engine = nullptr;
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0))};

    // Today as the demo sees it, taken from the fixed clock rather than the system date.
    QDate today() const { return m_clock.now().date(); }
    // A demo work-order number for the day daysAgo before today and its number n: wo(3, 1) is
    // number 1 of three days ago.
    QString wo(int daysAgo, int n) const { return demoWorkOrderNo(today().addDays(-daysAgo), n); }

    ResultSet query(const QString &sql)
    {
        ResultSet rs;
        DbError err;
        qint64 rows = 0;
        // A failed statement only warns and returns an empty set, so the comparison that follows
        // is what fails.
        if (!m_engine->execute(sql, &rs, &rows, err))
            qWarning("query failed: %s", qPrintable(err.description));
        return rs;
    }
    QVariant value(const QString &sql)
    {
        const ResultSet rs = query(sql);
        // The first column of the first row, or an invalid value when no row comes back.
        return rs.rowCount() > 0 ? rs.at(0, 0) : QVariant();
    }
    QStringList column(const ResultSet &rs, const QString &name)
    {
        QStringList out;
        // A name not in the result gives c = -1 and an empty list instead of an out-of-range read.
        const int c = int(rs.names.indexOf(name));
        for (int r = 0; c >= 0 && r < rs.rowCount(); ++r)
            out.append(rs.at(r, c).toString());
        return out;
    }

private Q_SLOTS:
    void init()
    {
        setClock(&m_clock);
        m_folder = new test::TestFolder;
        DbError err;
        // createDemoDatabase writes the schema and demo rows to the file; the engine opens it
        // afterwards on its own connection.
        QVERIFY2(createDemoDatabase(m_folder->file("demo.db"), err), qPrintable(err.description));
        m_engine = new SqliteEngine(m_folder->file("demo.db"));
        QVERIFY(m_engine->open(err));
    }

    void cleanup()
    {
        delete m_engine;
        m_engine = nullptr;
        delete m_folder;
        setClock(nullptr);
    }

    void workOrdersInEveryStatus()
    {
        const ResultSet rs = query(
            QStringLiteral("SELECT end_yn, COUNT(*) AS n FROM B_JAKUPJISI_MASTER GROUP BY end_yn ORDER BY end_yn"));
        // end_yn values 1, 2 and 3 all occur, and the counts follow in that order: 5, 5 and 3.
        QCOMPARE(column(rs, QStringLiteral("end_yn")), (QStringList{"1", "2", "3"}));
        // Running: four work orders and the registered one-step job.
        QCOMPARE(column(rs, QStringLiteral("n")), (QStringList{"5", "5", "3"}));
        const QString todayText = today().toString(Qt::ISODate);
        const QString yesterday = today().addDays(-1).toString(Qt::ISODate);
        // Of the three completed orders, two ended today and one yesterday.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '3' AND end_date = '%1'")
                           .arg(todayText))
                     .toInt(),
                 2);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '3' AND end_date = '%1'")
                           .arg(yesterday))
                     .toInt(),
                 1);
        // Exactly one order has an order quantity of 0; the list leaves it out.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE order_qty = 0")).toInt(), 1);
        // Steps in all three states, running ones with their records and open stints.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN = '2'")).toInt(), 3);
        // Each running step has a record with an empty Edate, so all three are still open.
        QCOMPARE(
            value(QStringLiteral(
                      "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB s JOIN P_SANGSAN_MASTER p ON p.Seq_Sub = s.SEQ_SUB "
                      "WHERE s.END_YN = '2' AND p.Edate = ''"))
                .toInt(),
            3);
        // Four worker stints are open, with EDate NULL.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER WHERE EDate IS NULL")).toInt(), 4);
        // One step ended below its target: not started again, its record paused.
        const ResultSet paused =
            query(QStringLiteral("SELECT s.END_YN, p.Qty, p.Pause_check, p.Pause_Stime FROM P_SANGSAN_MASTER p "
                                 "JOIN B_JAKUPJISI_MASTER_SUB s ON s.SEQ_SUB = p.Seq_Sub WHERE p.Pause_check = 1"));
        // One paused record: its step is back at status 1 with 90 produced, the pause started
        // yesterday at 17:40.
        QCOMPARE(paused.rowCount(), 1);
        QCOMPARE(paused.at(0, 0).toString(), QStringLiteral("1"));
        QCOMPARE(paused.at(0, 1).toDouble(), 90.0);
        QCOMPARE(paused.at(0, 2).toBool(), true);
        QCOMPARE(paused.at(0, 3).toDateTime(), QDateTime(today().addDays(-1), QTime(17, 40)));
    }

    void workOrderList_data()
    {
        QTest::addColumn<QString>("search");
        // The open orders come oldest day first and by number within a day, from wo(5, 5) to
        // today's number 11.
        QTest::addColumn<QStringList>("expected");
        // Completed today with produced = ordered (7), completed yesterday (8)
        // and ordered quantity 0 (9) are not listed.
        QTest::newRow("all open") << QString() << QStringList{wo(5, 5), wo(4, 6), wo(3, 1),  wo(2, 2), wo(2, 12),
                                                              wo(1, 3), wo(0, 4), wo(0, 10), wo(0, 11)};
        // Searching 123 matches two orders; 0588 matches one; 0361 belongs to an order the list
        // leaves out, so nothing.
        QTest::newRow("job order 123") << QStringLiteral("123") << QStringList{wo(5, 5), wo(2, 2)};
        QTest::newRow("job order 0588") << QStringLiteral("0588") << QStringList{wo(1, 3)};
        QTest::newRow("not listed order") << QStringLiteral("0361") << QStringList{};
    }

    void workOrderList()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const ResultSet rs = query(test::stmt::workOrderList(today().toString(Qt::ISODate), search));
        // The list query returns 20 columns; the indexes 4, 15, 17 and 18 below are positions in
        // it.
        QCOMPARE(rs.columnCount(), 20);
        QCOMPARE(column(rs, QStringLiteral("작업지시번호")), expected);
        if (search.isEmpty()) {
            // The order without instruction date shows today; the one completed
            // today shows what it produced.
            const int row = int(column(rs, QStringLiteral("작업지시번호")).indexOf(wo(0, 4)));
            // Where an order has no instruction date, column 15 shows today.
            QCOMPARE(rs.at(row, 15).toString(), today().toString(Qt::ISODate));
            const int done = int(column(rs, QStringLiteral("작업지시번호")).indexOf(wo(4, 6)));
            // Completed today but below its order, 250 of 300, so it is still listed.
            QCOMPARE(rs.at(done, 18).toDouble(), 250.0); // 생산수량
            QCOMPARE(rs.at(done, 17).toDouble(), 300.0); // 지시수량
            QCOMPARE(rs.at(done, 4).toString(), QStringLiteral("한빛모터스(주)"));
        }
    }

    void stepStatuses_data()
    {
        QTest::addColumn<QString>("workOrder");
        QTest::addColumn<QStringList>("statuses");
        // One status per step in step order; orders have three or four steps.
        QTest::newRow("running second step") << wo(3, 1) << QStringList{"완료", "진행중", "미완료", "미완료"};
        QTest::newRow("not started") << wo(2, 2) << QStringList{"미완료", "미완료", "미완료"};
        QTest::newRow("ended below target") << wo(5, 5) << QStringList{"완료", "미완료", "미완료", "미완료"};
        QTest::newRow("completed today") << wo(4, 6) << QStringList{"완료", "완료", "완료"};
        QTest::newRow("running since last night") << wo(2, 12) << QStringList{"완료", "진행중", "미완료", "미완료"};
    }

    void stepStatuses()
    {
        QFETCH(QString, workOrder);
        QFETCH(QStringList, statuses);
        const ResultSet rs = query(test::stmt::stepList(workOrder));
        // 16 columns per step; the process and worker names must be filled on every step.
        QCOMPARE(rs.columnCount(), 16);
        QCOMPARE(column(rs, QStringLiteral("완료여부")), statuses);
        for (const QString &process : column(rs, QStringLiteral("공정명")))
            QVERIFY(!process.isEmpty());
        for (const QString &worker : column(rs, QStringLiteral("작업자")))
            QVERIFY(!worker.isEmpty());
    }

    void recordNumbersOfTheDay()
    {
        // Record numbers are the day as yyyyMMdd plus a three-digit serial: 20261212001 to
        // 20261212004 today.
        const QString day = today().toString(QStringLiteral("yyyyMMdd"));
        const ResultSet rs =
            query(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Sdate = '%1' ORDER BY Op_Seq_sub")
                      .arg(today().toString(Qt::ISODate)));
        QCOMPARE(column(rs, QStringLiteral("Op_Seq_sub")),
                 (QStringList{day + "001", day + "002", day + "003", day + "004"}));
        // Job start takes the next one; the running step's record is found.
        QCOMPARE(value(test::stmt::nextRecordNumber(day)).toString(), day + QStringLiteral("005"));
        // The next number is the day's highest plus one: today 004 gives 005, and yesterday's ran
        // to 007, giving 008.
        const QString yesterday = today().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(value(test::stmt::nextRecordNumber(yesterday)).toString(), yesterday + QStringLiteral("008"));
        // The latest record of step -02 of wo(3, 1), its running second step, is today's 003.
        QCOMPARE(value(test::stmt::latestRecord(wo(3, 1) + QStringLiteral("-02"))).toString(),
                 day + QStringLiteral("003"));
        // The first step of the not-started order has no record, so the query yields NULL.
        QVERIFY(value(test::stmt::existingRecord(wo(2, 2) + QStringLiteral("-01"))).isNull());
    }

    void ledgersBalance()
    {
        // Every product's last balance equals its receipts minus its issues.
        for (const char *table : {"S_PRODUCT_STORE", "P_PRODUCT_STORE"}) {
            // Per product: all receipts minus all issues, with Nulls counted as zero.
            const ResultSet products =
                query(QStringLiteral("SELECT PRODUCT_CODE, SUM(ISNULL(IPGO_SU, 0)) - SUM(ISNULL(culgo_su, 0)) "
                                     "FROM %1 GROUP BY PRODUCT_CODE")
                          .arg(QLatin1String(table)));
            // At least six products in each ledger.
            QVERIFY(products.rowCount() >= 6);
            for (int r = 0; r < products.rowCount(); ++r) {
                const QString code = products.at(r, 0).toString();
                // The balance row is the latest REG_DATE, the highest idx on a tie; its JEGO_SU
                // must equal that product's sum.
                const double last =
                    value(QStringLiteral(
                              "SELECT TOP 1 JEGO_SU FROM %1 WHERE PRODUCT_CODE = '%2' ORDER BY REG_DATE DESC, idx DESC")
                              .arg(QLatin1String(table), code))
                        .toDouble();
                // The join that follows counts pairs where a larger idx has an earlier date; zero
                // means idx order matches date order.
                QCOMPARE(last, products.at(r, 1).toDouble());
            }
            // idx grows with the date, so "the highest idx of the latest date" is the balance.
            QCOMPARE(
                value(QStringLiteral("SELECT COUNT(*) FROM %1 a JOIN %1 b ON b.idx > a.idx AND b.REG_DATE < a.REG_DATE")
                          .arg(QLatin1String(table)))
                    .toInt(),
                0);
        }
        // Lots with stock, the advance-stock lot among them; one receipt per completed order.
        QVERIFY(value(QStringLiteral("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE lot_no LIKE '%선진행재고%'")).toInt()
                == 1);
        // Three receipts into stock, one per completed order, 250 + 200 + 400 = 850 in all.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO")).toInt(), 3);
        QCOMPARE(value(QStringLiteral("SELECT SUM(ipgo_su) FROM P_PRODUCT_IPGO")).toDouble(), 250.0 + 200.0 + 400.0);
    }

    void mastersForEveryScreen()
    {
        // Ten employees in dept_code 04 are expected, and the lines below check eight B_BIGADONG
        // rows and eight equipment rows whose two address columns agree and are filled.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_EMPLOYEE WHERE dept_code = '04'")).toInt(), 10);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_BIGADONG")).toInt(), 8);
        QCOMPARE(
            value(QStringLiteral("SELECT COUNT(*) FROM B_EQUIPMENT WHERE ip_address = ipaddress AND ipaddress <> ''"))
                .toInt(),
            8);
        // Three BOM rows whose parent is P0001's BOM.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_BOM c JOIN B_BOM p ON p.bom_code = c.high_bom_code WHERE "
                                      "p.product_code = 'P0001'"))
                     .toInt(),
                 3);
        // Four rows under P0001's standard with reg_yn = '1'.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_STD_SUB s JOIN Q_CHOJUNGJONGTEST_STD q "
                                      "ON q.process_test_num = s.process_test_num "
                                      "WHERE q.product_code = 'P0001' AND q.reg_yn = '1'"))
                     .toInt(),
                 4);
        // At least five rows for process P10; the left joins below then find any order whose
        // product or vehicle model is missing, and none may be.
        QVERIFY(value(QStringLiteral("SELECT COUNT(*) FROM B_PROCESSBAD1 WHERE process_code = 'P10'")).toInt() >= 5);
        // Every product of an order has a vehicle model (the lists join it).
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER j LEFT JOIN B_PRODUCT_MASTER p ON "
                                      "p.product_code = j.product_code "
                                      "LEFT JOIN B_CAR c ON c.car_code = p.car_code WHERE c.car_code IS NULL"))
                     .toInt(),
                 0);
    }

    void datesFollowTheClock()
    {
        // A demo made on another day has that day as "today".
        const FixedClock later(QDateTime(QDate(2027, 3, 1), QTime(14, 5, 0)));
        ScopedClock scoped(later);
        DbError err;
        QVERIFY2(createDemoDatabase(m_folder->file("later.db"), err), qPrintable(err.description));
        SqliteEngine other(m_folder->file("later.db"));
        QVERIFY(other.open(err));
        ResultSet rs;
        qint64 rows = 0;
        QVERIFY(other.execute(test::stmt::workOrderList(QStringLiteral("2027-03-01")), &rs, &rows, err));
        // The same nine open orders, dated from the new day; the last is that day's number 11.
        QCOMPARE(rs.rowCount(), 9);
        QCOMPARE(rs.at(rs.rowCount() - 1, 0).toString(), demoWorkOrderNo(QDate(2027, 3, 1), 11));
        QVERIFY(other.execute(QStringLiteral("SELECT MAX(Op_Seq_sub) FROM P_SANGSAN_MASTER"), &rs, &rows, err));
        // The new day's four records end at 20270301004.
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("20270301004"));
    }

    void seedingIsAllOrNothing()
    {
        // Seeds a second time onto the already filled database.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt();
        // Seeding a second time collides with the first set's keys part-way.
        DbError err;
        QVERIFY(!seedDemo(*m_engine, err));
        // The failure is the duplicate key, no transaction is left open, the order count is
        // unchanged and there are still five customers.
        QVERIFY2(err.description.contains(QLatin1String("duplicate key")), qPrintable(err.description));
        QVERIFY(!m_engine->inTransaction());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt(), before);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_CUSTOMER")).toInt(), 5);
    }

    void plantGenerator()
    {
        DbError err;
        QVERIFY(createSchema(m_folder->file("plant.db"), err));
        SqliteEngine plant(m_folder->file("plant.db"));
        QVERIFY(plant.open(err));
        // 300 open orders of 5 steps, 2000 history records at most 150 a day, and 50 products.
        PlantSize size;
        size.workOrders = 300;
        size.stepsPerOrder = 5;
        size.historyRecords = 2000;
        size.recordsPerDay = 150;
        size.products = 50;
        QString error;
        QVERIFY2(generatePlant(plant.handle(), size, &error), qPrintable(error));

        auto one = [&](const QString &sql) {
            ResultSet rs;
            qint64 rows = 0;
            DbError e;
            if (!plant.execute(sql, &rs, &rows, e))
                qWarning("%s", qPrintable(e.description));
            return rs.rowCount() ? rs.at(0, 0) : QVariant();
        };
        // The file holds 400 orders beyond the 300 asked for; with 5 steps each, 700 × 5 = 3500
        // steps.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt(), 300 + 400);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB")).toInt(), (300 + 400) * 5);
        // 30 records on today's date plus the 2000 history records.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(), 30 + 2000);
        // 2026-12-12 is today under the fixed clock.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Sdate = '2026-12-12'")).toInt(), 30);
        // No day holds more history than asked for, and every number is "yyyymmdd" + 3 digits.
        QCOMPARE(one(QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM P_SANGSAN_MASTER WHERE Sdate < "
                                    "'2026-12-12' GROUP BY Sdate) X"))
                     .toInt(),
                 150);
        // The line before caps history at 150 per day, recordsPerDay; here every Op_Seq_sub has 11
        // characters, the first 8 being Sdate without dashes: 2026-12-12 gives 20261212.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE LEN(Op_Seq_sub) <> 11 "
                                    "OR SUBSTRING(Op_Seq_sub, 1, 8) <> REPLACE(Sdate, '-', '')"))
                     .toInt(),
                 0);
        // The list shows exactly the open orders, not the history.
        ResultSet rs;
        // The list query is run on the generated file for the same day.
        qint64 rows = 0;
        QVERIFY2(plant.execute(test::stmt::workOrderList(QStringLiteral("2026-12-12")), &rs, &rows, err),
                 qPrintable(err.description));
        // Only the 300 open orders are listed, none of the 400 others; the check below wants 30
        // running steps, each with a record.
        QCOMPARE(rs.rowCount(), 300);
        // Each running order has its first step in progress with a record.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB s JOIN P_SANGSAN_MASTER p ON "
                                    "p.Seq_Sub = s.SEQ_SUB WHERE s.END_YN = '2'"))
                     .toInt(),
                 30);

        // A second run on the same file fails and leaves it as it was.
        QVERIFY(!generatePlant(plant.handle(), size, &error));
        // A second generation fails and the file keeps its 700 orders.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt(), 700);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
