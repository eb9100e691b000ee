// The work-order screen's statements, exactly as it builds them, run through
// the embedded engine on the real schema with a small plant.

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "screens/workorder/workorderstatements.h"
#include "statementlines.h"
#include "testfolder.h"

#include <QTest>

using vel::db::DbError;
using vel::db::ResultSet;

namespace {

using vel::test::lines;

const QString kToday = QStringLiteral("2026-12-12");

// The list query of the work-order screen, as the screen builds it;
// `search` adds the job-order filter.
QString workOrderList(const QString &search)
{
    vel::screens::workorder::sqlWorkOrderList(kToday, search);
    return gSql;
}

QString stepList(const QString &order)
{
    vel::screens::workorder::sqlSteps(order);
    return gSql;
}

QString existingRecord(const QString &step)
{
    vel::screens::workorder::sqlExistingRecord(step);
    return gSql;
}

QString nextNumber(const QString &yyyymmdd)
{
    return lines({"SELECT ",
                  "    CASE WHEN MAX(OP_SEQ_Sub) IS NULL THEN '" + yyyymmdd
                      + "'+'001' ELSE  LEFT(max(OP_SEQ_SUB),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ_SUB),3) + 1 AS VARCHAR(12)),3) END",
                  "From", "    P_SANGSAN_MASTER", "WHERE", "    LEFT(OP_SEQ_SUB,8) = '" + yyyymmdd + "'"});
}

struct StartValues {
    QString order, step, record, process, product, target, produced, jisiDate, workers, worker, time, now;
};

QStringList startBatch(const StartValues &v)
{
    QStringList batch;
    batch << lines({"Insert Into  P_SANGSAN_MASTER", "(", "    Prod_no,", "    Seq,", "    Seq_Sub,", "    Op_Seq,", "    Op_Seq_sub,",
                    "    Process_Code,", "    Product_Code,", "    JisiQty,", "    Qty,", "    Bad_Qty,", "    Sdate,", "    Edate,",
                    "    Stime,", "    Etime,", "    Min,", "    Pause_check,", "    JISI_DATE,", "    jakup_Date,", "    employee_Su,",
                    "    employee_No,", "    Last_date,", "    Last_time,", "    User_id )", " Values ", "    ('" + v.order + "',",
                    "    '" + v.order + "',", "    '" + v.step + "',", "    '" + v.record + "',", "    '" + v.record + "',",
                    "    '" + v.process + "',", "    '" + v.product + "',", "    '" + v.target + "',", "    '" + v.produced + "',",
                    "    '0',", "    '" + kToday + "',", "    '',", "    '" + v.time + "',", "    '',", "    '0',", "    '0',",
                    "    '" + v.jisiDate + "',", "    '" + kToday + "',", "    '" + v.workers + "',", "    '" + v.worker + "',",
                    "    '" + kToday + "',", "    '" + v.now + "',", "    '')"});
    batch << lines({"UPDATE B_JAKUPJISI_MASTER_SUB ", "SET", "    end_yn = '2'", "Where seq_SUB = '" + v.step + "'"});
    batch << lines({"UPDATE B_JAKUPJISI_MASTER ", "SET", "    end_yn = '2'", "Where seq = '" + v.order + "'"});
    return batch;
}

} // namespace

class TstTsqlParts : public QObject {
    Q_OBJECT

    vel::test::TestFolder m_folder;
    std::unique_ptr<vel::db::SqliteEngine> m_engine;
    vel::FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0))};
    std::unique_ptr<vel::ScopedClock> m_scoped;

    void run(const QString &sql)
    {
        DbError err;
        if (!m_engine->execute(sql, nullptr, nullptr, err))
            QFAIL(qPrintable(err.description + QLatin1Char('\n') + sql));
    }
    ResultSet query(const QString &sql)
    {
        ResultSet rs;
        DbError err;
        if (!m_engine->execute(sql, &rs, nullptr, err))
            qWarning("%s\n%s", qPrintable(err.description), qPrintable(sql));
        return rs;
    }
    // Runs statements in one transaction, each required to touch one row.
    bool batch(const QStringList &statements)
    {
        DbError err;
        if (!m_engine->beginTransaction(err))
            return false;
        for (const QString &s : statements) {
            qint64 n = 0;
            if (!m_engine->execute(s, nullptr, &n, err) || n != 1) {
                qWarning("%s (%lld rows)\n%s", qPrintable(err.description), n, qPrintable(s));
                m_engine->rollbackTransaction(err);
                return false;
            }
        }
        return m_engine->commitTransaction(err);
    }

private slots:
    void initTestCase()
    {
        m_scoped = std::make_unique<vel::ScopedClock>(m_clock);
        const QString path = m_folder.file(QStringLiteral("plant.db"));
        DbError err;
        QVERIFY2(vel::db::createSchema(path, err), qPrintable(err.description));
        m_engine = std::make_unique<vel::db::SqliteEngine>(path);
        QVERIFY2(m_engine->open(err), qPrintable(err.description));
        run(QStringLiteral("INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C1', N'한빛자동차')"));
        run(QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('K1', N'아반떼')"));
        run(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, type, car_code, pumbun, product_name, unit_code) "
                           "VALUES ('P1', N'완제품', 'K1', 'PB-100', N'브래킷', 'EA')"));
        run(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('PR10', N'프레스'), ('PR20', N'용접')"));
        run(QStringLiteral("INSERT INTO B_EMPLOYEE (EMPLOYEE_NO, employee_NAME) VALUES ('E01', N'김철수')"));
        const char *orders[][7] = {
            // seq, manage, job order, end_yn, end_date, order_qty, QTY
            {"W001", "M1", "JOB-123-A", "1", nullptr, "100", "50"},
            {"W002", "M2", "JOB-777", "3", "2026-12-12", "100", "80"},
            {"W003", "M3", "JOB-1234", "3", "2026-12-11", "100", "50"},
            {"W004", "M4", "JOB-555", "1", nullptr, "0", "0"},
            {"W005", "M5", "JOB-666", "2", nullptr, "100", "100"},
            {"W006", "M6", "JOB-888", "2", nullptr, nullptr, "10"},
        };
        for (const auto &o : orders) {
            run(QStringLiteral("INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, Demand_su) "
                               "VALUES ('%1', '2026-12-01', 'C1', 'SO-%1', '%2', 100)")
                    .arg(QLatin1String(o[1]), QLatin1String(o[2])));
            run(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, end_yn, end_date) "
                               "VALUES ('%1', '%2', 'P1', %3, %4, %5, '%6', %7)")
                    .arg(QLatin1String(o[0]), QLatin1String(o[1]), o[0] == QLatin1String("W002") ? QStringLiteral("NULL") : QStringLiteral("'2026-12-10'"),
                         o[5] ? QLatin1String(o[5]) : QLatin1String("NULL"), QLatin1String(o[6]), QLatin1String(o[3]),
                         o[4] ? QStringLiteral("'%1'").arg(QLatin1String(o[4])) : QStringLiteral("NULL")));
        }
        run(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, PRODUCT_CODE, process_code, Progress, qty, END_YN, EMPLOYEE_Su, employee_No) VALUES "
                           "('W001-1', 'W001', 'P1', 'PR10', 100, 100, '3', 2, 'E01'),"
                           "('W001-2', 'W001', 'P1', 'PR20', 100, NULL, '2', 1, NULL),"
                           "('W001-3', 'W001', 'P1', 'PR20', 100, 12.5, '1', 3, 'E01'),"
                           "('W001-4', 'W001', 'P1', 'PR99', 100, 0, NULL, 1, NULL)"));
        run(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Seq_Sub, Op_Seq, Op_Seq_sub) VALUES ('W009', 'W009-1', '20261211007', '20261211007')"));
    }

    void cleanupTestCase()
    {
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
        QCOMPARE(rs.columnCount(), 20);
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.at(r, 0).toString();
        QCOMPARE(got, orders);
    }

    void listColumnsAndTypes()
    {
        const ResultSet rs = query(workOrderList(QString()));
        QCOMPARE(rs.names.at(0), QStringLiteral("작업지시번호"));
        QCOMPARE(rs.names.at(7), QStringLiteral("프로젝트 코드"));
        QCOMPARE(rs.names.at(19), QStringLiteral("비고"));
        QCOMPARE(rs.rowCount(), 2);
        // W002 has no instruction date: today's stands in
        QCOMPARE(rs.at(1, 15), QVariant(kToday));
        QCOMPARE(rs.at(0, 15), QVariant(QStringLiteral("2026-12-10")));
        QCOMPARE(rs.at(0, 4), QVariant(QStringLiteral("한빛자동차")));
        QCOMPARE(rs.at(0, 16), QVariant(100.0));   // 요청수량
        QCOMPARE(rs.at(0, 17), QVariant(100.0));   // 지시수량
        QCOMPARE(rs.at(0, 18), QVariant(50.0));    // 생산수량
        QCOMPARE(rs.at(1, 18), QVariant(80.0));
        QVERIFY(vel::db::isSqlNull(rs.at(0, 19)));
        QCOMPARE(rs.types.at(19), QMetaType::fromType<QString>());
    }

    void stepsCarryTheirStatus()
    {
        const ResultSet rs = query(stepList(QStringLiteral("W001")));
        QCOMPARE(rs.rowCount(), 4);
        QCOMPARE(rs.columnCount(), 16);
        QCOMPARE(rs.at(0, 0), QVariant(QStringLiteral("W001-1")));
        QCOMPARE(rs.at(0, 12), QVariant(QStringLiteral("완료")));
        QCOMPARE(rs.at(1, 12), QVariant(QStringLiteral("진행중")));
        QCOMPARE(rs.at(2, 12), QVariant(QStringLiteral("미완료")));
        QVERIFY(vel::db::isSqlNull(rs.at(3, 12)));
        QCOMPARE(rs.at(0, 11), QVariant(100.0));   // 달성율
        QCOMPARE(rs.at(1, 11), QVariant(0.0));     // ISNULL(qty,'0') gives the number 0
        QCOMPARE(rs.at(2, 11), QVariant(12.5));
        QCOMPARE(rs.at(0, 8), QVariant(QStringLiteral("프레스")));
        QVERIFY(vel::db::isSqlNull(rs.at(3, 8)));   // unknown process: left join
        QCOMPARE(rs.at(0, 13), QVariant(qlonglong(2)));
        QCOMPARE(rs.at(0, 15), QVariant(QStringLiteral("김철수")));
    }

    void runningRecordNumber()
    {
        QVariant v = query(lines({"select MAX(op_seq_Sub) from p_sangsan_master", "where seq_sub = 'W009-1'"})).at(0, 0);
        QCOMPARE(v, QVariant(QStringLiteral("20261211007")));
        const ResultSet none = query(lines({"select MAX(op_seq_Sub) from p_sangsan_master", "where seq_sub = 'W001-2'"}));
        QCOMPARE(none.rowCount(), 1);
        QVERIFY(vel::db::isSqlNull(none.at(0, 0)));
    }

    // Job start: no record yet, the day's next number, one batch.
    void jobStartCreatesTheRecord()
    {
        QCOMPARE(query(existingRecord(QStringLiteral("W001-3"))).rowCount(), 0);
        const QString number = query(nextNumber(QStringLiteral("20261212"))).at(0, 0).toString();
        QCOMPARE(number, QStringLiteral("20261212001"));
        StartValues v{"W001", "W001-3", number, "PR20", "P1", "100", "12.5", "2026-12-10", "3", "E01", "09:30", "093000"};
        QVERIFY(batch(startBatch(v)));

        const ResultSet rec = query(QStringLiteral("SELECT Op_Seq, JisiQty, Qty, Bad_Qty, Edate, Stime, Min, Pause_check, employee_Su, "
                                                   "Last_time, User_id FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212001'"));
        QCOMPARE(rec.rowCount(), 1);
        QCOMPARE(rec.at(0, 0), QVariant(number));
        QCOMPARE(rec.at(0, 1), QVariant(100.0));
        QCOMPARE(rec.at(0, 2), QVariant(12.5));
        QCOMPARE(rec.at(0, 3), QVariant(0.0));
        QCOMPARE(rec.at(0, 4), QVariant(QString()));
        QCOMPARE(rec.at(0, 5), QVariant(QStringLiteral("09:30")));
        QCOMPARE(rec.at(0, 6), QVariant(qlonglong(0)));
        QCOMPARE(rec.at(0, 7), QVariant(false));
        QCOMPARE(rec.at(0, 8), QVariant(qlonglong(3)));
        QCOMPARE(rec.at(0, 9), QVariant(QStringLiteral("093000")));
        QCOMPARE(rec.at(0, 10), QVariant(QString()));

        const ResultSet steps = query(stepList(QStringLiteral("W001")));
        QCOMPARE(steps.at(2, 12), QVariant(QStringLiteral("진행중")));
        QCOMPARE(query(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'W001'")).at(0, 0), QVariant(QStringLiteral("2")));

        // the step now has its record: a second start only reopens the step
        const ResultSet existing = query(existingRecord(QStringLiteral("W001-3")));
        QCOMPARE(existing.rowCount(), 1);
        QCOMPARE(existing.at(0, 0), QVariant(number));

        // the next start of the day takes 002
        QCOMPARE(query(nextNumber(QStringLiteral("20261212"))).at(0, 0), QVariant(QStringLiteral("20261212002")));
    }

    // A failing statement leaves nothing of the batch behind.
    void failedStartChangesNothing()
    {
        StartValues v{"W001", "W001-4", "20261212001", "PR99", "P1", "100", "0", "2026-12-10", "1", "", "09:31", "093100"};
        QVERIFY(!batch(startBatch(v)));   // the record number is taken already
        QCOMPARE(query(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Seq_Sub = 'W001-4'")).at(0, 0), QVariant(qlonglong(0)));
        QVERIFY(vel::db::isSqlNull(query(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'W001-4'")).at(0, 0)));
    }

    // The run screen's load query finds the started record with its types.
    void runScreenLoadsTheRecord()
    {
        const QString sql = lines({
            "SELECT", "    Top 1", "    B_JAK.seq  AS [작업지시번호],", "    B_JAK.seq_SUB  AS [작업지시세부번호],",
            "    B_JAK.jisi_date  AS [지시일자],", "    P_SAN.op_seq_sub  AS [생산실적번호],", "    B_PR.process_code As [공정코드],",
            "    B_PR.process_name As [공정명],", "    B_JAK.PRODUCT_CODE as [품번코드],", "    ISNULL(B_C.car_Name,'') as [기종명],",
            "    B_PM.pumbun as [품번],", "    B_PM.PRODUCT_NAME as [품명],", "    B_PM.standard as [규격],",
            "    ISNULL(B_JAK.Progress,0) as [지시수량],", "    ISNULL(P_SAN.QTY,0) as [양품수량],", "    P_SAN.EMPLOYEE_Su as [작업인원],",
            "    ISNULL(B_EM.employee_name,'') as [작업자],", "    P_SAN.sdate AS [시작일자],", "    P_SAN.stime AS [시작시간],",
            "    P_SAN.Edate AS [종료일자],", "    P_SAN.Etime AS [종료시간],", "    B_JAK.seq as [작업번호],",
            "    IsNull(P_SAN.pause_time,'0') as [총정지시간],", "    P_SAN.pause_stime as [정지시간],",
            "    ISNull(P_SAN.pause_check,'0') as [정지체크],", "    P_SAN.employee_no as [작업자번호]", "FROM B_JAKUPJISI_MASTER_SUB B_JAK",
            "JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq", "JOIN P_SangSan_Master P_SAN ON B_JAK.seq_SUB = P_SAN.Seq_SUB",
            "LEFT JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code", "Join B_CAR B_C On B_PM.car_code = B_C.car_code",
            "left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO", "left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code",
            "WHERE 1=1 -- AND B_JAK.jisi_date = '2026-12-12'", "AND B_JAK.END_YN = '2'", "AND P_SAN.op_seq_sub = '20261212001'",
            "Order by P_SAN.idx desc"});
        const ResultSet rs = query(sql);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.columnCount(), 24);
        QCOMPARE(rs.at(0, 1), QVariant(QStringLiteral("W001-3")));
        QCOMPARE(rs.at(0, 7), QVariant(QStringLiteral("아반떼")));
        QCOMPARE(rs.at(0, 11), QVariant(100.0));
        QCOMPARE(rs.at(0, 12), QVariant(12.5));
        QCOMPARE(rs.at(0, 14), QVariant(QStringLiteral("김철수")));
        QCOMPARE(rs.at(0, 20), QVariant(qlonglong(0)));   // 총정지시간
        QVERIFY(vel::db::isSqlNull(rs.at(0, 21)));         // 정지시간
        QCOMPARE(rs.at(0, 21).metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(rs.at(0, 22), QVariant(false));          // 정지체크 reads as a Boolean

        // the pause bookkeeping writes '' and 'False' into the datetime and bit columns
        run(lines({"UPDATE P_SM", "SET", "    Pause_Stime='',", "    Pause_time='7',", "    Pause_check='False'", "FROM P_SANGSAN_MASTER P_SM",
                   "WHERE", "    P_SM.Op_seq_sub='20261212001'"}));
        const ResultSet after = query(sql);
        QCOMPARE(after.at(0, 20), QVariant(qlonglong(7)));
        QCOMPARE(after.at(0, 21), QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
        QCOMPARE(after.at(0, 22), QVariant(false));
    }

    // Ledger postings: a product without ledger rows gets the quantity as its
    // balance, and the removal computed from that row brings it back to 0.
    void ledgerPostingsFromNothing()
    {
        auto posting = [](const char *columns, const char *type, const char *balance) {
            return lines({"  INSERT INTO  S_PRODUCT_STORE", "(", columns, "    CULGO_TYPE,", "    lot_no,", "    JEGO_SU,", "    REG_DATE,",
                          "    last_date,", "    last_time,", "    user_id", "    )", " SELECT ", " '20261212001',", " '20261212001',",
                          " 'P1',", "  100,", QString::fromUtf8(type), " '0',", QString::fromUtf8(balance), "    '2026-12-12',",
                          "    substring(convert(varchar, getdate(), 121),1,10),", "    replace(convert(varchar, getdate(), 108),':',''),",
                          "    ''", "From (  Select PRODUCT_CODE,", "   Max(reg_date) As reg_date", " From S_PRODUCT_STORE",
                          "  Where reg_date <='2026-12-12'", " Group by PRODUCT_CODE) A", " Join ( Select PRODUCT_CODE,reg_date,",
                          "  Max(idx) As idx", "  From S_PRODUCT_STORE", "  Where reg_date <= '2026-12-12'",
                          "  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date",
                          "Join S_PRODUCT_STORE C On B.idx = C.idx", "RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE",
                          " WHERE AA.PRODUCT_CODE = 'P1'"});
        };
        const char *in = "    IPGO_NO,\n    IPGO_NO_SUB,\n    PRODUCT_CODE,\n    IPGO_SU,";
        const char *out = "    culgo_no,\n    culgo_no_sub,\n    PRODUCT_CODE,\n    culgo_su,";
        QVERIFY(batch({posting(in, " '재공품추가',", "     isnull(C.jego_su +100, 100), "),
                       posting(out, " '제품투입',", "     isnull(C.jego_su -100, 100), ")}));
        const ResultSet rs = query(QStringLiteral("SELECT CULGO_TYPE, JEGO_SU, last_date, last_time FROM S_PRODUCT_STORE ORDER BY idx"));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(rs.at(0, 1), QVariant(100.0));
        QCOMPARE(rs.at(1, 1), QVariant(0.0));
        QCOMPARE(rs.at(0, 2), QVariant(kToday));
        QCOMPARE(rs.at(0, 3), QVariant(QStringLiteral("093000")));
    }
};

QTEST_GUILESS_MAIN(TstTsqlParts)
#include "tst_tsql_parts.moc"
