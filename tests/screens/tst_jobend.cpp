// The job end on the embedded database: the statement texts, the values read
// from the screen's labels (elapsed minutes by the clock rule, unreadable
// values), the batch and its order, both statuses, the open stints closed
// once by their own Idx, the completion of the last step, and the guards:
// a second press, a second terminal (a second connection on the same file),
// a stale record number, the last two steps ended on two terminals at once,
// a failing query and a failing completion leave the data whole.

#include "plantfixture.h"
#include "tst_jobend_fixture.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/demodata.h"
#include "screens/run/completion.h"
#include "screens/run/jobend.h"

#include <QTest>

using namespace vel::screens::run;
namespace fx = jobendfixture;

namespace {

using fx::text;

// Message returned after a saved end.
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
// Returned after kSaved when the end also completes the order.
const QString kFinal = QStringLiteral("최종작업완료.");
// The only message of every refused or failed save.
const QString kFailed = QStringLiteral("저장 실패");

} // namespace

// Tests either call lsJobEnd whole, or call planJobEnd and then runJobEnd. The split lets other
// writes, or a second connection's run, fall between the reading and the writing.
class TestJobEnd : public fx::Case {
    Q_OBJECT

    QVariant value(const QString &sql) { return fx::scalar(m_db, sql); }
    // A null reads as "<null>", so null and empty values differ in comparisons.
    QString text1(const QString &sql)
    {
        const QVariant v = value(sql);
        return vel::db::isSqlNull(v) ? QStringLiteral("<null>") : v.toString();
    }
    int count(const QString &table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // A stint as "end date|end time|minutes".
    QString stint(const QString &step, int idx)
    {
        // Each column is wrapped in ISNULL because concatenating a null gives a null. An open
        // stint therefore reads "<null>|<null>|<null>".
        return text1(QStringLiteral("SELECT ISNULL(EDate,'<null>') + '|' + ISNULL(ETime,'<null>') + '|' + "
                                    "ISNULL(CAST(TotalTime AS VARCHAR(10)),'<null>') FROM P_SANGSAN_USER "
                                    "WHERE Seq_sub = '%1' AND Idx = %2")
                         .arg(step)
                         .arg(idx));
    }

    JobEndResult end(const QString &step, const QString &good, const QString &endTime = QString())
    {
        // An empty endTime means no typed end time, so the end runs to the clock's now, as the
        // elapsed cases show.
        JobEndInput in = fx::input(fx::job(step), good);
        in.lblEdTime = endTime;
        return lsJobEnd(in);
    }

    // Nothing of the plant's written tables moved since `before`.
    void verifyUnchanged(const QStringList &before)
    {
        // The whole dump is compared, so a change to any table fails, not only to the expected
        // ones.
        const QStringList after = fx::dumpAll(m_db);
        QCOMPARE(after, before);
    }

    int completions(const QString &order)
    {
        // Counts receipts whose ipgo_no_sub is one of the order's records, so a repeated
        // completion of one order adds up.
        return value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE ipgo_no_sub IN "
                                    "(SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1')")
                         .arg(order))
            .toInt();
    }

private slots:
    void initTestCase() { startCase(); }

    void init() { QVERIFY(startTest()); }

    void cleanup() { endTest(); }

    // ---- statement texts --------------------------------------------------------

    void stintText()
    {
        // Closes one stint by both idx and step. The minutes are quoted even when negative, and
        // the quote in the step is doubled. The last condition stops an already ended stint from
        // being overwritten.
        gSql = sqlCloseStint(QStringLiteral("12"), QStringLiteral("S'1"), QStringLiteral("2026-12-12"),
                             QStringLiteral("10:30"), -5);
        QCOMPARE(gSql,
                 text({" UPDATE P_SU", " SET", "    Edate = '2026-12-12',", "    ETime = '10:30',",
                       "    TotalTime = '-5'", " FROM P_SANGSAN_USER P_SU",
                       " WHERE P_SU.idx='12' AND P_SU.Seq_sub = 'S''1'", "    AND ISNULL(P_SU.Edate,'') = ''"}));
    }

    void stepText_data()
    {
        QTest::addColumn<double>("good");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected");
        // Status 3 writes end_date. Status 1, below target, leaves it out. Qty is unquoted, and
        // 12.5 stays 12.5.
        QTest::newRow("finished") << 100.0 << "3"
                                  << text({"UPDATE P_SM ", "SET", "    Qty = 100,", "    end_date = '2026-12-12',",
                                           "    end_yn = '3'", "FROM B_JAKUPJISI_MASTER_SUB P_SM",
                                           "Where P_SM.Seq_SUB = 'S1-02'"});
        QTest::newRow("below target") << 12.5 << "1"
                                      << text({"UPDATE P_SM ", "SET", "    Qty = 12.5,", "    end_yn = '1'",
                                               "FROM B_JAKUPJISI_MASTER_SUB P_SM", "Where P_SM.Seq_SUB = 'S1-02'"});
    }

    void stepText()
    {
        QFETCH(double, good);
        QFETCH(QString, status);
        QFETCH(QString, expected);
        gSql = sqlStepEnd(QStringLiteral("S1-02"), good, status, QStringLiteral("2026-12-12"));
        QCOMPARE(gSql, expected);
    }

    void recordText_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected");
        // Qty is the whole good quantity, and Bad_Qty is written as 0. Status 1 inserts the two
        // pause lines between ETIME and MIN.
        const QStringList head = {"UPDATE P_SM",
                                  "SET",
                                  "    Qty=13,",
                                  "    Bad_Qty=0,",
                                  "    EDATE='2026-12-12',",
                                  "    jakup_Date='2026-12-12',",
                                  "    ETIME='09:45',"};
        const QStringList pause = {"    Pause_Stime= GETDate(),", "    Pause_check='1',"};
        // MIN is quoted, -3 included. The quotes in the employee number and the user are doubled.
        const QStringList tail = {"    MIN='-3',",
                                  "    EMPLOYEE_SU ='4',",
                                  "    employee_no ='E''01',",
                                  "    Last_date='2026-12-12',",
                                  "    Last_time='103025',",
                                  "    User_id='o''neil'",
                                  "FROM P_SANGSAN_MASTER P_SM",
                                  "WHERE",
                                  "    P_SM.Op_seq_sub='20261212001'"};
        QTest::newRow("finished") << "3" << text(head + tail);
        QTest::newRow("below target, paused") << "1" << text(head + pause + tail);
    }

    void recordText()
    {
        QFETCH(QString, status);
        QFETCH(QString, expected);
        RecordEndValues v;
        v.record = QStringLiteral("20261212001");
        v.wholeGood = 13;
        v.today = QStringLiteral("2026-12-12");
        v.endTime = QStringLiteral("09:45");
        v.status = status;
        v.minutes = -3;
        v.workers = 4;
        v.employeeNo = QStringLiteral("E'01");
        v.changeTime = QStringLiteral("103025");
        v.user = QStringLiteral("o'neil");
        gSql = sqlRecordEnd(v);
        QCOMPARE(gSql, expected);

        // lsAddJobEnd queues the step, then the record, by the array protocol.
        gSqlArr = QStringList{QString()};
        // The step keeps the exact 12.5, while the record built from v holds the whole 13. The
        // step comes first, the record second and the empty slot last.
        lsAddJobEnd(QStringLiteral("S1-02"), 12.5, v);
        QCOMPARE(gSqlArr.size(), 3);
        gSql = sqlStepEnd(QStringLiteral("S1-02"), 12.5, status, QStringLiteral("2026-12-12"));
        QCOMPARE(gSqlArr.at(0), gSql);
        QCOMPARE(gSqlArr.at(1), expected);
        QVERIFY(gSqlArr.at(2).isEmpty());
    }

    // ---- values ---------------------------------------------------------------------

    void halfToEven_data()
    {
        // Ties go to the even neighbour: 0.5 to 0, 2.5 to 2, -3.5 to -4. Other values go to the
        // nearest whole number: 2.51 to 3, 7.49 to 7.
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("2.51") << 2.51 << qint64(3);
        QTest::newRow("99.5") << 99.5 << qint64(100);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("-3.5") << -3.5 << qint64(-4);
        QTest::newRow("7.49") << 7.49 << qint64(7);
    }

    void halfToEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // Each case gives the start date and time, the typed end time, now, whether the inputs are
    // readable, and the minutes expected.
    void elapsed_data()
    {
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("minutes");
        const QDateTime now(QDate(2026, 12, 12), QTime(10, 30, 59));
        // Seconds are dropped, not rounded: 08:00 to 10:30:59 is 150 minutes, not 151.
        QTest::newRow("running: to now, seconds dropped") << "2026-12-12"
                                                          << "08:00"
                                                          << "" << now << true << qint64(150);
        // Minutes are counted between whole minutes: 10:29 to 10:30:00 is 1.
        QTest::newRow("minute boundary, not 60 seconds")
            << "2026-12-12"
            << "10:29"
            << "" << QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0)) << true << qint64(1);
        // A typed end time is taken on today's date: 08:00 to 09:15 is 75 minutes.
        QTest::newRow("end time given: to today at it") << "2026-12-12"
                                                        << "08:00"
                                                        << "09:15" << now << true << qint64(75);
        // An end before the start is not rejected here; it gives -30.
        QTest::newRow("end before start: negative") << "2026-12-12"
                                                    << "09:00"
                                                    << "08:30" << now << true << qint64(-30);
        // A start on the day before counts across midnight: 22:50 to 10:30 is 70 + 630 = 700
        // minutes.
        QTest::newRow("started yesterday") << "2026-12-11"
                                           << "22:50"
                                           << "" << now << true << qint64(700);
        // A start hour without its leading zero still parses: 8:05 to 10:30 is 145 minutes.
        QTest::newRow("start time without leading zero") << "2026-12-12"
                                                         << "8:05"
                                                         << "" << now << true << qint64(145);
        // The following cases give no value rather than 0: an empty or differently formed date, an
        // empty start time, an out-of-range hour, and non-time text.
        QTest::newRow("start date empty") << ""
                                          << "08:00"
                                          << "" << now << false << qint64(0);
        QTest::newRow("start time empty") << "2026-12-12"
                                          << ""
                                          << "" << now << false << qint64(0);
        QTest::newRow("start date in another form") << "12/12/2026"
                                                    << "08:00"
                                                    << "" << now << false << qint64(0);
        QTest::newRow("end time unreadable") << "2026-12-12"
                                             << "08:00"
                                             << "25:00" << now << false << qint64(0);
        QTest::newRow("end time text") << "2026-12-12"
                                       << "08:00"
                                       << "오후" << now << false << qint64(0);
    }

    void elapsed()
    {
        QFETCH(QString, startDate);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QDateTime, now);
        QFETCH(bool, readable);
        QFETCH(qint64, minutes);
        const auto m = elapsedMinutes(startDate, startTime, endTime, now);
        // The minutes are compared only when a value came back.
        QCOMPARE(m.has_value(), readable);
        if (readable)
            QCOMPARE(*m, minutes);
    }

    // ---- nothing written ------------------------------------------------------------

    void nothingWritten_data()
    {
        // Each case either sets one label to a caption or, for "unloaded", clears the loaded job.
        // The outcome and messages are what lsJobEnd must return.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");
        const int failed = int(JobEndOutcome::SaveFailed);
        const QStringList fail{kFailed};
        // Clearing the date, shift, record and product labels counts as no job, and no message is
        // shown.
        QTest::newRow("no job loaded") << "unloaded"
                                       << "" << int(JobEndOutcome::NoJob) << QStringList{};
        // A produced quantity of 0 has its own outcome and message.
        QTest::newRow("produced 0") << "lblJakup_Cnt"
                                    << "0" << int(JobEndOutcome::ZeroQuantity)
                                    << QStringList{QStringLiteral("생산수량이 0입니다.")};
        // Unreadable, empty or text values in the counts and in the worker count fail with
        // kFailed.
        QTest::newRow("produced unreadable") << "lblJakup_Cnt"
                                             << "x" << failed << fail;
        QTest::newRow("good quantity empty") << "lblOk_Cnt"
                                             << "" << failed << fail;
        QTest::newRow("target empty") << "lblJisi_Cnt"
                                      << "" << failed << fail;
        QTest::newRow("workers empty") << "lblJakupsu"
                                       << "" << failed << fail;
        QTest::newRow("workers text") << "lblJakupsu"
                                      << "두명" << failed << fail;
        // Entries too large for where the end writes them: named, nothing sent.
        const int refused = int(JobEndOutcome::Refused);
        // 40000 exceeds 16 bits and 3000000000 exceeds the column. Both are refused with a message
        // naming the worker count.
        QTest::newRow("workers beyond 16 bits")
            << "lblJakupsu"
            << "40000" << refused << QStringList{QStringLiteral("작업 인원: 값이 너무 큽니다.")};
        QTest::newRow("workers beyond the column")
            << "lblJakupsu"
            << "3000000000" << refused << QStringList{QStringLiteral("작업 인원: 값이 너무 큽니다.")};
        // 10^15, and 999999999999999.6 that rounds up to it, are refused for the good quantity.
        QTest::newRow("good quantity of sixteen digits")
            << "lblOk_Cnt"
            << "1000000000000000" << refused << QStringList{QStringLiteral("입력: 값이 너무 큽니다.")};
        QTest::newRow("good quantity rounding to sixteen digits")
            << "lblOk_Cnt"
            << "999999999999999.6" << refused << QStringList{QStringLiteral("입력: 값이 너무 큽니다.")};
        QTest::newRow("start date empty") << "lblStDate"
                                          << "" << failed << fail;
        QTest::newRow("start time unreadable") << "lblStTime"
                                               << "8시" << failed << fail;
        QTest::newRow("end time unreadable") << "lblEdTime"
                                             << "24:10" << failed << fail;
        // Started at 08:00 today: an end at 07:30 would be -30 minutes.
        QTest::newRow("end time before the start") << "lblEdTime"
                                                   << "07:30" << int(JobEndOutcome::WrongEndTime)
                                                   << QStringList{QStringLiteral("종료시간이 잘못 입력되었습니다.")};
        // One minute before the start is already wrong, while an end exactly at the start is
        // accepted, as the statuses cases show.
        QTest::newRow("end time one minute before the start")
            << "lblEdTime"
            << "07:59" << int(JobEndOutcome::WrongEndTime)
            << QStringList{QStringLiteral("종료시간이 잘못 입력되었습니다.")};
        // Only the last step of an order needs the requested quantity.
        QTest::newRow("requested quantity empty") << "lblDemand_Su"
                                                  << "" << failed << fail;
        // The requested quantity matters here only because 100 is S1-02's target and S1-02 is the
        // last step of its order.
        QTest::newRow("requested quantity negative") << "lblDemand_Su"
                                                     << "-5" << failed << fail;
    }

    void nothingWritten()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);

        // Every case starts from S1-02 at 100, a press that would complete the order. All checks
        // made before writing are therefore reached.
        JobEndInput in = fx::input(fx::job("S1-02"), "100");
        if (field == QLatin1String("unloaded")) {
            in.lblJakupdate.clear();
            in.lbljuya.clear();
            in.lblOp_seq_sub.clear();
            in.lblProduct_name.clear();
        } else if (field == QLatin1String("lblJakup_Cnt")) {
            in.lblJakup_Cnt = caption;
        } else if (field == QLatin1String("lblOk_Cnt")) {
            in.lblOk_Cnt = caption;
        } else if (field == QLatin1String("lblJisi_Cnt")) {
            in.lblJisi_Cnt = caption;
        } else if (field == QLatin1String("lblJakupsu")) {
            in.lblJakupsu = caption;
        } else if (field == QLatin1String("lblStDate")) {
            in.lblStDate = caption;
        } else if (field == QLatin1String("lblStTime")) {
            in.lblStTime = caption;
        } else if (field == QLatin1String("lblEdTime")) {
            in.lblEdTime = caption;
        } else if (field == QLatin1String("lblDemand_Su")) {
            in.lblDemand_Su = caption;
        }
        // The dump is taken before the call. Together with the check on executed statements, it
        // shows that no write ran.
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = lsJobEnd(in);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.messages, messages);
        // A refused end keeps the run screen open.
        QVERIFY(!r.backToList());
        verifyUnchanged(before);
        // No transaction was even begun: nothing but reads went out.
        for (const QString &sql : fx::Probe::executed())
            QVERIFY2(sql.startsWith(QStringLiteral("\nSELECT")), qPrintable(sql));
    }

    // ---- the two statuses -------------------------------------------------------------

    void statuses_data()
    {
        // Each case gives the step, the good quantity, the typed end, the expected status and
        // outcome, then the saved step quantity, record quantity, record end time and minutes.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stepQty");
        QTest::addColumn<QString>("recordQty");
        QTest::addColumn<QString>("savedEndTime");
        QTest::addColumn<QString>("minutes");
        const int ended = int(JobEndOutcome::Ended);
        const int completed = int(JobEndOutcome::Completed);
        // 80 under a target of 100 goes back to status 1 and pauses. With no typed end, now's
        // 10:30 is saved, 150 minutes after 08:00.
        QTest::newRow("below target: back to 1, paused") << "S1-02"
                                                         << "80"
                                                         << ""
                                                         << "1" << ended << "80"
                                                         << "80"
                                                         << "10:30"
                                                         << "150";
        // The step keeps 99.5, and the record gets 99.5 rounded half to even, which is 100. The
        // typed 10:00 gives 120 minutes.
        QTest::newRow("below target, typed end time, half to even") << "S1-02"
                                                                    << "99.5"
                                                                    << "10:00"
                                                                    << "1" << ended << "99.5"
                                                                    << "100"
                                                                    << "10:00"
                                                                    << "120";
        // An end exactly at the start saves 0 minutes and is accepted.
        QTest::newRow("end time at the start: zero minutes") << "S1-02"
                                                             << "80"
                                                             << "08:00"
                                                             << "1" << ended << "80"
                                                             << "80"
                                                             << "08:00"
                                                             << "0";
        // Started yesterday at 22:50: an end at 00:10 is today's, 80 minutes on.
        QTest::newRow("past midnight, end time earlier in the day than the start") << "S5-01"
                                                                                   << "10"
                                                                                   << "00:10"
                                                                                   << "3" << completed << "10"
                                                                                   << "10"
                                                                                   << "00:10"
                                                                                   << "80";
        // S2-01 at its target finishes with status 3, but another step of WO-2 is still running,
        // so the order stays open.
        QTest::newRow("at target, another step still running") << "S2-01"
                                                               << "50"
                                                               << ""
                                                               << "3" << ended << "50"
                                                               << "50"
                                                               << "10:30"
                                                               << "120";
        // 52.5 rounds half to even down to 52 in the record, while the step keeps 52.5.
        QTest::newRow("above target, half to even down") << "S2-01"
                                                         << "52.5"
                                                         << ""
                                                         << "3" << ended << "52.5"
                                                         << "52"
                                                         << "10:30"
                                                         << "120";
        // The last running step of WO-1 at its target completes the order.
        QTest::newRow("at target, last step: order completed") << "S1-02"
                                                               << "100"
                                                               << ""
                                                               << "3" << completed << "100"
                                                               << "100"
                                                               << "10:30"
                                                               << "150";
        // S5-01 started the day before at 22:50, so now's 10:30 gives 700 minutes.
        QTest::newRow("started yesterday, only step") << "S5-01"
                                                      << "10"
                                                      << ""
                                                      << "3" << completed << "10"
                                                      << "10"
                                                      << "10:30"
                                                      << "700";
    }

    void statuses()
    {
        QFETCH(QString, step);
        QFETCH(QString, good);
        QFETCH(QString, endTime);
        QFETCH(QString, status);
        QFETCH(int, outcome);
        QFETCH(QString, stepQty);
        QFETCH(QString, recordQty);
        QFETCH(QString, savedEndTime);
        QFETCH(QString, minutes);

        // This user is stored in the record's User_id.
        gUserID = QStringLiteral("kim");
        const fx::Job j = fx::job(step);
        // Read before the end, so status 3 can be shown to leave Pause_check as it was.
        const QString pauseBefore =
            text1("SELECT Pause_check FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '" + j.record + "'");
        const JobEndResult r = end(step, good, endTime);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.status, status);
        QVERIFY(r.backToList());
        // A completion adds kFinal after kSaved.
        QCOMPARE(r.messages,
                 (outcome == int(JobEndOutcome::Completed) ? QStringList{kSaved, kFinal} : QStringList{kSaved}));
        QVERIFY(m_plant->sink().shown().isEmpty());

        // The step.
        const auto s =
            fx::select(m_db, "SELECT qty, end_date, END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '" + step + "'");
        // The step keeps the exact good quantity. end_date is set only on status 3.
        QCOMPARE(QString::number(s.at(0, 0).toDouble()), stepQty);
        QCOMPARE(vel::db::isSqlNull(s.at(0, 1)) ? QStringLiteral("<null>") : s.at(0, 1).toString(),
                 status == QLatin1String("3") ? fx::kToday : QStringLiteral("<null>"));
        QCOMPARE(s.at(0, 2).toString(), status);

        // The record.
        const auto m =
            fx::select(m_db,
                       "SELECT Qty, Bad_Qty, EDATE, jakup_Date, ETIME, Pause_Stime, Pause_check, MIN, EMPLOYEE_SU, "
                       "employee_no, Last_date, Last_time, User_id FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '"
                           + j.record + "'");
        QCOMPARE(QString::number(m.at(0, 0).toDouble()), recordQty);
        QCOMPARE(m.at(0, 1).toDouble(), 0.0);
        QCOMPARE(m.at(0, 2).toString(), fx::kToday);
        QCOMPARE(m.at(0, 3).toString(), fx::kToday);
        QCOMPARE(m.at(0, 4).toString(), savedEndTime);
        if (status == QLatin1String("1")) {
            // The server's clock marks when the pause began.
            QCOMPARE(m.at(0, 5).toDateTime(), fx::kNow);
            QCOMPARE(m.at(0, 6).toBool(), true); // a bit column
        } else {
            QVERIFY(vel::db::isSqlNull(m.at(0, 5)));
            // On status 3, Pause_Stime stays null and Pause_check keeps the value read before.
            QCOMPARE(vel::db::isSqlNull(m.at(0, 6)) ? QStringLiteral("<null>") : m.at(0, 6).toString(), pauseBefore);
        }
        QCOMPARE(m.at(0, 7).toString(), minutes);
        // The worker count, employee and change time come from the fx input and the clock.
        QCOMPARE(m.at(0, 8).toString(), QStringLiteral("2"));
        QCOMPARE(m.at(0, 9).toString(), QStringLiteral("E01"));
        QCOMPARE(m.at(0, 10).toString(), fx::kToday);
        QCOMPARE(m.at(0, 11).toString(), QStringLiteral("103025"));
        QCOMPARE(m.at(0, 12).toString(), QStringLiteral("kim"));

        // The order: completed only by its last step.
        const bool completes = outcome == int(JobEndOutcome::Completed);
        // Without a completion the header stays at 2. A completion adds one receipt, two
        // work-in-process rows and one finished row.
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '" + j.order + "'"),
                 completes ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(count("P_PRODUCT_IPGO"), completes ? 1 : 0);
        QCOMPARE(count("S_PRODUCT_STORE"), completes ? 2 : 0);
        QCOMPARE(count("P_PRODUCT_STORE"), completes ? 1 : 0);
    }

    // ---- stints -------------------------------------------------------------------------

    void openStintsClosedOnceByIdx()
    {
        // Stint 2 of S1-02 was already closed before the end.
        const QString ended = stint("S1-02", 2);
        QCOMPARE(ended, QStringLiteral("2026-12-12|08:20|10"));
        const JobEndResult r = end("S1-02", "80");
        QCOMPARE(r.outcome, JobEndOutcome::Ended);
        // Stints 1 and 3 close at now, each with minutes from its own start: 150 for stint 1 and
        // 75 for stint 3.
        QCOMPARE(stint("S1-02", 1), QStringLiteral("2026-12-12|10:30|150"));
        QCOMPARE(stint("S1-02", 2), ended); // ended before: left alone
        QCOMPARE(stint("S1-02", 3), QStringLiteral("2026-12-12|10:30|75"));
        // Another step's stint with the same Idx is not touched.
        QCOMPARE(stint("S2-01", 1), QStringLiteral("<null>|<null>|<null>"));

        // A second press a few minutes later writes nothing at all.
        m_clock.advanceSecs(300);
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult again = end("S1-02", "80");
        // With the step no longer in progress, the second press is refused with kFailed. Stint 1
        // keeps 10:30, not 10:35.
        QCOMPARE(again.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(again.messages, QStringList{kFailed});
        verifyUnchanged(before);
        QCOMPARE(stint("S1-02", 1), QStringLiteral("2026-12-12|10:30|150"));
    }

    void stintEndedMeanwhileKeepsItsEnd()
    {
        // The plan reads the open stints now. The other terminal's close lands before runJobEnd
        // writes.
        const JobEndPlan plan = planJobEnd(fx::input(fx::job("S1-02"), "80"));
        QVERIFY(plan.ready);
        // The worker of stint 3 ends on another terminal before the batch runs.
        QVERIFY(fx::raw(m_db,
                        "UPDATE P_SANGSAN_USER SET EDate = '2026-12-12', ETime = '10:00', TotalTime = 45 "
                        "WHERE Seq_sub = 'S1-02' AND Idx = 3"));
        // The close of stint 3 now touches no row, because of its ISNULL(Edate) condition. Stint
        // closes accept any row count, so the end still goes through and stint 3 keeps its own
        // end.
        QCOMPARE(runJobEnd(plan).outcome, JobEndOutcome::Ended);
        QCOMPARE(stint("S1-02", 3), QStringLiteral("2026-12-12|10:00|45"));
        QCOMPARE(stint("S1-02", 1), QStringLiteral("2026-12-12|10:30|150"));
    }

    void aStepWithoutOpenStints()
    {
        // Closes every stint of every step, so S2-01 has none open.
        QVERIFY(fx::raw(m_db, "UPDATE P_SANGSAN_USER SET EDate = '2026-12-12', ETime = '10:00', TotalTime = 1"));
        const JobEndPlan plan = planJobEnd(fx::input(fx::job("S2-01"), "50"));
        QVERIFY(plan.ready);
        // With no open stints the plan holds only the guard, the step and the record.
        QCOMPARE(plan.statements.size(), 3); // guard, step, record
        QCOMPARE(runJobEnd(plan).outcome, JobEndOutcome::Ended);
    }

    // ---- the batch ------------------------------------------------------------------------

    void batchOrder()
    {
        gUserID = QStringLiteral("kim");
        const fx::Job j = fx::job("S1-02");
        const JobEndPlan plan = planJobEnd(fx::input(j, "100"));
        QVERIFY(plan.ready);
        QVERIFY(plan.completes);
        QCOMPARE(plan.status, QStringLiteral("3"));

        QStringList expected;
        // The guard comes first and checks that this step finishes the order. Then come one close
        // per open stint (stint 2 is already closed), the step, the record, and the nine
        // completion statements.
        gSql = sqlTakeJob("WO-1", "S1-02", "20261212001", OrderCheck::Finishes);
        expected << gSql;
        gSql = sqlCloseStint("1", "S1-02", fx::kToday, "10:30", 150);
        expected << gSql;
        gSql = sqlCloseStint("3", "S1-02", fx::kToday, "10:30", 75);
        expected << gSql;
        gSql = sqlStepEnd("S1-02", 100, "3", fx::kToday);
        expected << gSql;
        RecordEndValues rec;
        rec.record = "20261212001";
        rec.wholeGood = 100;
        rec.today = fx::kToday;
        rec.endTime = "10:30";
        rec.status = "3";
        rec.minutes = 150;
        rec.workers = 2;
        rec.employeeNo = "E01";
        rec.changeTime = "103025";
        rec.user = "kim";
        gSql = sqlRecordEnd(rec);
        expected << gSql;
        CompletionValues c;
        c.product = "PA";
        c.order = "WO-1";
        c.record = "20261212001";
        // The completion posts the requested 120, not the good quantity of 100.
        c.quantity = "120";
        c.today = fx::kToday;
        c.time = "103025";
        c.user = "kim";
        // The completion statements are gathered by the array protocol, with the trailing slot
        // dropped.
        gSqlArr = QStringList{QString()};
        lsAddCompletion(c);
        gSqlArr.removeLast();
        expected << gSqlArr;

        QCOMPARE(plan.statements.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(plan.statements.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("statement %1:\n%2").arg(i).arg(plan.statements.at(i))));
        // The guard, step and record must touch exactly one row each, and stint closes any number.
        // The last nine are the completion's own counts.
        QCOMPARE(plan.expectedRows, (QList<int>{1, -1, -1, 1, 1, 1, 1, -1, 1, -1, 1, 1, -1, 1}));

        // The guard is the first write and holds the job's conditions.
        QVERIFY(plan.statements.first().contains(QStringLiteral("B_JS.end_yn = '2'")));
        QVERIFY(plan.statements.first().contains(QStringLiteral("P_SM.Op_seq_sub = '20261212001'")));

        // They run in this order, one after the other, and commit.
        fx::Probe::executed().clear();
        QCOMPARE(runJobEnd(plan).outcome, JobEndOutcome::Completed);
        // The statements ran exactly as planned and in that order.
        QCOMPARE(fx::Probe::executed(), expected);
    }

    // Good quantities of 100 and 130 must both post the requested 120.
    void completionPostsTheRequestedQuantity_data()
    {
        QTest::addColumn<QString>("good");
        QTest::addColumn<bool>("laterRows");
        QTest::newRow("good 100, no later rows") << "100" << false;
        QTest::newRow("good 130, no later rows") << "130" << false;
        QTest::newRow("good 100, later-dated rows") << "100" << true;
    }

    void completionPostsTheRequestedQuantity()
    {
        QFETCH(QString, good);
        QFETCH(bool, laterRows);
        if (laterRows) {
            // The earlier rows (30 and 50) become the base; the later ones show the shift.
            QVERIFY(fx::raw(m_db,
                            "INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, JEGO_SU) VALUES "
                            "('PA', '2026-12-11', 'x', 30), ('PA', '2026-12-14', 'x', 35);"
                            "INSERT INTO P_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, JEGO_SU) VALUES "
                            "('PA', '2026-12-11', 'x', 50), ('PA', '2026-12-13', 'x', 55);"));
        }
        const JobEndResult r = end("S1-02", good);
        QCOMPARE(r.outcome, JobEndOutcome::Completed);
        QCOMPARE(r.messages, (QStringList{kSaved, kFinal}));

        // The header and the receipt carry 120 whatever the good quantity was.
        QCOMPARE(value("SELECT QTY FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-1'").toDouble(), 120.0);
        QCOMPARE(text1("SELECT end_date FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-1'"), fx::kToday);
        QCOMPARE(value("SELECT ipgo_su FROM P_PRODUCT_IPGO").toDouble(), 120.0);
        const double wipBefore = laterRows ? 30 : 0;
        const double finishedBefore = laterRows ? 50 : 0;
        QCOMPARE(value("SELECT JEGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가'").toDouble(),
                 wipBefore + 120);
        QCOMPARE(value("SELECT JEGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '제품투입'").toDouble(), wipBefore);
        QCOMPARE(value("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE CULGO_TYPE = '제품입고'").toDouble(),
                 finishedBefore + 120);
        if (laterRows) {
            // The later work-in-process row goes up and back down, staying 35. The later finished
            // row gains 120: 55 + 120 = 175.
            QCOMPARE(value("SELECT JEGO_SU FROM S_PRODUCT_STORE WHERE REG_DATE = '2026-12-14'").toDouble(), 35.0);
            QCOMPARE(value("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE REG_DATE = '2026-12-13'").toDouble(), 175.0);
        }
    }

    // ---- failures leave the data whole --------------------------------------------------------

    void failingCompletionSavesNothing()
    {
        // The warehouse refuses the receipt: the whole job end goes back.
        QVERIFY(fx::raw(m_db,
                        "CREATE TRIGGER refuse_receipt BEFORE INSERT ON P_PRODUCT_IPGO "
                        "BEGIN SELECT RAISE(ABORT, '입고 마감'); END;"));
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = end("S1-02", "100");
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        QVERIFY(!r.backToList());
        // The error handler showed the database's message once.
        QCOMPARE(m_plant->sink().shown().size(), 1);
        QVERIFY2(m_plant->sink().texts().first().contains(QStringLiteral("입고 마감")),
                 qPrintable(m_plant->sink().texts().first()));
        // The step still at 2 and stint 1 still open show that the earlier writes of the batch
        // were undone too.
        verifyUnchanged(before);
        QCOMPARE(text1("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'S1-02'"), QStringLiteral("2"));
        QCOMPARE(stint("S1-02", 1), QStringLiteral("<null>|<null>|<null>"));

        // The next press, once the cause is gone, ends and completes once.
        QVERIFY(fx::raw(m_db, "DROP TRIGGER refuse_receipt"));
        // Two minutes later the retry closes stint 1 at 10:32, 152 minutes after its start, and
        // posts a single receipt and its ledger rows.
        m_clock.advanceSecs(120);
        const JobEndResult again = end("S1-02", "100");
        QCOMPARE(again.outcome, JobEndOutcome::Completed);
        QCOMPARE(count("P_PRODUCT_IPGO"), 1);
        QCOMPARE(count("S_PRODUCT_STORE"), 2);
        QCOMPARE(count("P_PRODUCT_STORE"), 1);
        QCOMPARE(stint("S1-02", 1), QStringLiteral("2026-12-12|10:32|152"));
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-1'"), QStringLiteral("3"));
    }

    // A failed write undoes the whole end; a failed read is not "not all
    // finished" nor "no open worker". Either way: "저장 실패", the error's
    // box once, nothing written, the record set closed.
    void failingStatementSavesNothing_data()
    {
        // Each row names text inside one statement that the probe makes fail.
        QTest::addColumn<QString>("failOn");
        QTest::newRow("a stint") << " UPDATE P_SU";
        QTest::newRow("the step") << "FROM B_JAKUPJISI_MASTER_SUB P_SM";
        QTest::newRow("the record") << "    Bad_Qty=0,";
        QTest::newRow("the lot number") << "    lot_no ='0'";
        QTest::newRow("a later-rows shift") << " Set Jego_Su = Jego_Su - ";
        QTest::newRow("the last ledger row") << "  INSERT INTO  P_PRODUCT_STORE";
        // The last two rows fail reads made while planning, not writes.
        QTest::newRow("reading the order's state") << "AS open_steps";
        QTest::newRow("reading the open stints") << "Order By P_SU.Idx";
    }

    void failingStatementSavesNothing()
    {
        QFETCH(QString, failOn);
        fx::Probe::failOn() = failOn;
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = end("S1-02", "100");
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        // The probe's error is shown once and is the only box.
        QCOMPARE(m_plant->sink().texts(), QStringList{QStringLiteral("forced failure")});
        verifyUnchanged(before);
        // After the failure the global record set is either null or closed.
        QVERIFY(!gRs || gRs->State() == vel::db::Recordset::adStateClosed);
    }

    // ---- never twice ---------------------------------------------------------------------------

    void secondPressAfterCompletion()
    {
        // The first press completes the order.
        QCOMPARE(end("S1-02", "100").outcome, JobEndOutcome::Completed);
        m_clock.advanceSecs(60);
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult again = end("S1-02", "100");
        QCOMPARE(again.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(again.messages, QStringList{kFailed});
        // Refused by the guard: logged, no box.
        QVERIFY(m_plant->sink().shown().isEmpty());
        verifyUnchanged(before);
        // The order still has exactly one receipt.
        QCOMPARE(completions("WO-1"), 1);
    }

    void secondTerminal_data()
    {
        QTest::addColumn<bool>("planTogether"); // both read before either writes
        QTest::newRow("presses at the same instant") << true;
        QTest::newRow("presses after the first saved") << false;
    }

    void secondTerminal()
    {
        QFETCH(bool, planTogether);
        // A second connection on the same file stands for the other terminal.
        auto other = fx::openConnection();
        QVERIFY(other);
        const JobEndInput in = fx::input(fx::job("S1-02"), "100");

        JobEndPlan second;
        const JobEndPlan first = planJobEnd(in);
        if (planTogether) {
            // Planned before the first terminal writes, the second plan still sees the order as
            // finishing.
            second = planJobEnd(in, other);
            QVERIFY(second.ready);
            QVERIFY(second.completes);
        }
        QCOMPARE(runJobEnd(first).outcome, JobEndOutcome::Completed);
        m_clock.advanceSecs(90);
        const QStringList before = fx::dumpAll(m_db);
        if (!planTogether)
            second = planJobEnd(in, other);
        // In both cases the first terminal's writes make the second run refused whole. Stint 1
        // keeps the first terminal's end, and only one receipt exists.
        const JobEndResult r = runJobEnd(second, other);
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        verifyUnchanged(before);
        QCOMPARE(completions("WO-1"), 1);
        QCOMPARE(stint("S1-02", 1), QStringLiteral("2026-12-12|10:30|150"));
        other.reset();
    }

    // The order is completed elsewhere (the office, another terminal's
    // completion) between this end's reading and its writing: the guard on
    // the header refuses the whole end, so the goods are not posted twice.
    void headerClosedBetweenPlanAndRun()
    {
        const JobEndPlan plan = planJobEnd(fx::input(fx::job("S1-02"), "100"));
        QVERIFY(plan.ready);
        QVERIFY(plan.completes);
        // The header is set to 3 after the plan has read it, so the guard refuses the run.
        QVERIFY(fx::raw(m_db, "UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE SEQ = 'WO-1'"));
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = runJobEnd(plan);
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        verifyUnchanged(before);
        QCOMPARE(count("P_PRODUCT_IPGO"), 0);
        QCOMPARE(count("S_PRODUCT_STORE"), 0);
        QCOMPARE(count("P_PRODUCT_STORE"), 0);
    }

    // A product the master does not know has no ledger row to post into:
    // the completion fails whole instead of closing the order and posting
    // the receipt without its ledger movements.
    void productMissingFromTheMasterSavesNothing()
    {
        // With PA gone from B_PRODUCT_MASTER, the ledger INSERT ... SELECT yields no row, because
        // its RIGHT JOIN and WHERE both depend on the master. The addition misses its count of 1,
        // and the whole end rolls back.
        QVERIFY(fx::raw(m_db, "DELETE FROM B_PRODUCT_MASTER WHERE product_code = 'PA'"));
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = end("S1-02", "100");
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        verifyUnchanged(before);
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-1'"), QStringLiteral("2"));
        QCOMPARE(text1("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'S1-02'"), QStringLiteral("2"));
        QCOMPARE(count("P_PRODUCT_IPGO"), 0);
    }

    void lastTwoStepsOnTwoTerminals()
    {
        // WO-2's two steps end at the same instant on two terminals: each
        // read the other step as running, so neither planned the completion.
        auto other = fx::openConnection();
        QVERIFY(other);
        const JobEndPlan a = planJobEnd(fx::input(fx::job("S2-01"), "50"));
        const JobEndPlan b = planJobEnd(fx::input(fx::job("S2-02"), "50"), other);
        QVERIFY(a.ready && b.ready);
        QVERIFY(!a.completes && !b.completes);

        // a finishes its step, which leaves b's step as the last one of the order.
        QCOMPARE(runJobEnd(a).outcome, JobEndOutcome::Ended);
        // The second would leave a finished order uncompleted: refused whole.
        const QStringList before = fx::dumpAll(m_db);
        // b was planned without a completion but would now finish the order, so it is refused.
        QCOMPARE(runJobEnd(b, other).outcome, JobEndOutcome::SaveFailed);
        verifyUnchanged(before);

        // Its next press sees the order finishing and completes it, once.
        const JobEndResult again = lsJobEnd(fx::input(fx::job("S2-02"), "50"), other);
        QCOMPARE(again.outcome, JobEndOutcome::Completed);
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-2'"), QStringLiteral("3"));
        // QTY is WO-2's requested quantity, and the receipt carries the record of the completing
        // job.
        QCOMPARE(value("SELECT QTY FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-2'").toDouble(), 60.0);
        QCOMPARE(count("P_PRODUCT_IPGO"), 1);
        QCOMPARE(value("SELECT ipgo_no_sub FROM P_PRODUCT_IPGO").toString(), QStringLiteral("20261212003"));
        other.reset();
    }

    void lastTwoStepsOneAfterTheOther()
    {
        // Ended one at a time, the first step leaves the order open with nothing posted, and the
        // second completes it once.
        QCOMPARE(end("S2-01", "50").outcome, JobEndOutcome::Ended);
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-2'"), QStringLiteral("2"));
        QCOMPARE(count("P_PRODUCT_IPGO"), 0);
        QCOMPARE(end("S2-02", "50").outcome, JobEndOutcome::Completed);
        QCOMPARE(completions("WO-2"), 1);
    }

    void staleOrWrongKeys_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("order");
        // Each case puts a wrong record or order number on the labels of S1-02 at 100.
        QTest::newRow("another step's record") << "20261212002"
                                               << "WO-1";
        QTest::newRow("no such record") << "20261212099"
                                        << "WO-1";
        QTest::newRow("record number empty") << ""
                                             << "WO-1";
        QTest::newRow("another work order") << "20261212001"
                                            << "WO-2";
    }

    void staleOrWrongKeys()
    {
        QFETCH(QString, record);
        QFETCH(QString, order);
        JobEndInput in = fx::input(fx::job("S1-02"), "100");
        in.lblOp_seq_sub = record;
        in.lbl_jakupjisi_num = order;
        const QStringList before = fx::dumpAll(m_db);
        const JobEndResult r = lsJobEnd(in);
        QCOMPARE(r.outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(r.messages, QStringList{kFailed});
        verifyUnchanged(before);
    }

    void stepNotInProgress_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("ended below target") << "1";
        QTest::newRow("finished") << "3";
        QTest::newRow("no status") << "";
    }

    void stepNotInProgress()
    {
        QFETCH(QString, status);
        // For the empty case, NULL is written unquoted.
        QVERIFY(fx::raw(m_db,
                        QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = %1 WHERE SEQ_SUB = 'S1-02'")
                            .arg(status.isEmpty() ? QStringLiteral("NULL") : "'" + status + "'")));
        const QStringList before = fx::dumpAll(m_db);
        // Both an end below target and one at target are refused while the step is not at status
        // 2.
        QCOMPARE(end("S1-02", "80").outcome, JobEndOutcome::SaveFailed);
        QCOMPARE(end("S1-02", "100").outcome, JobEndOutcome::SaveFailed);
        verifyUnchanged(before);
    }

    void stepWithoutStatusKeepsTheOrderOpen()
    {
        // S3-02 has no status (never started): WO-3 is not finished.
        QCOMPARE(end("S3-01", "50").outcome, JobEndOutcome::Ended);
        QCOMPARE(text1("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-3'"), QStringLiteral("2"));
        QCOMPARE(count("P_PRODUCT_IPGO"), 0);
        QCOMPARE(count("S_PRODUCT_STORE"), 0);
    }

    void orderAlreadyCompletedIsNotPostedAgain()
    {
        const QString header = fx::dump(m_db, "B_JAKUPJISI_MASTER").join('\n');
        // S4-01's order is already finished. The step ends at status 3, but the header is not
        // rewritten, nothing is posted, and only kSaved is returned.
        const JobEndResult r = end("S4-01", "50");
        QCOMPARE(r.outcome, JobEndOutcome::Ended);
        QCOMPARE(r.messages, QStringList{kSaved});
        QCOMPARE(text1("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'S4-01'"), QStringLiteral("3"));
        QCOMPARE(fx::dump(m_db, "B_JAKUPJISI_MASTER").join('\n'), header);
        QCOMPARE(count("P_PRODUCT_IPGO"), 0);
    }

    // ---- the demo plant ---------------------------------------------------------------------

    // The labels of the run screen for the step's record, read as its load
    // reads them, with the good quantity at the target.
    JobEndInput loadedAtTarget(const QString &db, const QString &step)
    {
        // Builds the run screen's labels from the step's running record. Only a step with END_YN
        // '2' and exactly one joined row gives a filled input.
        const auto rs = fx::select(
            db,
            "SELECT B_JAK.seq, B_JAK.jisi_date, P_SAN.op_seq_sub, B_JAK.PRODUCT_CODE, B_PM.PRODUCT_NAME, "
            "ISNULL(B_JAK.Progress,0), P_SAN.EMPLOYEE_Su, P_SAN.sdate, P_SAN.stime, P_SAN.employee_no, P_PS.Demand_su "
            "FROM B_JAKUPJISI_MASTER_SUB B_JAK JOIN B_JAKUPJISI_MASTER B_JM ON B_JAK.Seq = B_JM.Seq "
            "JOIN P_SANGSAN_MASTER P_SAN ON B_JAK.seq_SUB = P_SAN.Seq_SUB "
            "LEFT JOIN B_PRODUCT_MASTER B_PM ON B_JAK.product_code = B_PM.product_code "
            "JOIN P_PRODUCT_SUJU P_PS ON P_PS.Manage_No = B_JM.Manage_No "
            "WHERE B_JAK.END_YN = '2' AND B_JAK.SEQ_SUB = '"
                + step + "'");
        JobEndInput in;
        // Otherwise an empty input is returned, and the caller checks its record label.
        if (rs.rowCount() != 1)
            return in;
        const auto t = [&](int c) { return rs.at(0, c).toString(); };
        // Numbers go through QString::number, so 120.0 becomes "120".
        const auto n = [&](int c) { return QString::number(rs.at(0, c).toDouble()); };
        in.lblJakupdate = t(1);
        // A fixed shift caption.
        in.lbljuya = QStringLiteral("주간");
        in.lblOp_seq_sub = t(2);
        in.lblProduct_name = t(4);
        in.lblSeq_Sub = step;
        in.lbl_jakupjisi_num = t(0);
        in.lblProduct_code = t(3);
        in.lblDemand_Su = n(10);
        // The produced, good and target counts all take Progress, so each step ends exactly at its
        // target.
        in.lblJakup_Cnt = n(5);
        in.lblOk_Cnt = n(5);
        in.lblJisi_Cnt = n(5);
        in.lblJakupsu = t(6);
        in.lblemployee_no = t(9);
        in.lblStDate = t(7);
        in.lblStTime = t(8);
        return in;
    }

    // A product's balance at a date by the ledger rule: the row with the
    // highest idx on the latest date not after it.
    double balanceAt(const QString &db, const QString &table, const QString &product, const QString &date)
    {
        // Takes the latest date not after the given one, then the highest idx on that date.
        return fx::scalar(db,
                          "SELECT TOP 1 JEGO_SU FROM " + table + " WHERE PRODUCT_CODE = '" + product
                              + "' AND REG_DATE <= '" + date + "' ORDER BY REG_DATE DESC, idx DESC")
            .toDouble();
    }

    void demoPlantOrderToCompletion()
    {
        // The demo database replaces the plant's: the old connection is dropped, the file is set,
        // and a new connection is opened on it.
        const QString db = m_plant->folder().file(QStringLiteral("demo.db"));
        vel::db::DbError err;
        QVERIFY2(vel::db::createDemoDatabase(db, err), qPrintable(err.description));
        gCon.reset();
        fx::useFile(db);
        QVERIFY(gfDBConnect());

        // Every running step of the demo ends at its target; none of them
        // is the last of its order.
        const auto running =
            fx::select(db, "SELECT SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB WHERE END_YN = '2' ORDER BY SEQ_SUB");
        // The demo must have at least three running steps.
        QVERIFY(running.rowCount() >= 3);
        for (int r = 0; r < running.rowCount(); ++r) {
            const QString step = running.at(r, 0).toString();
            const JobEndInput in = loadedAtTarget(db, step);
            QVERIFY2(!in.lblOp_seq_sub.isEmpty(), qPrintable(step));
            const JobEndResult res = lsJobEnd(in);
            QVERIFY2(res.outcome == JobEndOutcome::Ended, qPrintable(step + ": " + res.messages.join(',')));
            // No stint of the ended step is left open.
            QCOMPARE(fx::scalar(db,
                                "SELECT COUNT(*) FROM P_SANGSAN_USER WHERE Seq_sub = '" + step
                                    + "' AND ISNULL(EDate,'') = ''")
                         .toInt(),
                     0);
        }
        QVERIFY(m_plant->sink().shown().isEmpty());

        // The first of them goes on: its remaining steps are started (as the
        // job start writes a record) and ended one after the other.
        const QString order =
            fx::scalar(db,
                       "SELECT SEQ FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '" + running.at(0, 0).toString() + "'")
                .toString();
        const auto remaining = fx::select(db,
                                          "SELECT SEQ_SUB FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ = '" + order
                                              + "' AND END_YN <> '3' ORDER BY SEQ_SUB");
        // The order needs at least two unfinished steps, so the earlier ends in the loop stay
        // plain ends before the last one completes it.
        QVERIFY(remaining.rowCount() >= 2);
        const QString product =
            fx::scalar(db, "SELECT product_code FROM B_JAKUPJISI_MASTER WHERE SEQ = '" + order + "'").toString();
        const double demand = fx::scalar(db,
                                         "SELECT P_PS.Demand_su FROM B_JAKUPJISI_MASTER B_JM JOIN P_PRODUCT_SUJU P_PS "
                                         "ON P_PS.Manage_No = B_JM.Manage_No WHERE B_JM.SEQ = '"
                                             + order + "'")
                                  .toDouble();
        // Balances on the posting day before the completion, for comparison afterwards.
        const double wipBefore = balanceAt(db, "S_PRODUCT_STORE", product, fx::kToday);
        const double finishedBefore = balanceAt(db, "P_PRODUCT_STORE", product, fx::kToday);
        const int receiptsBefore = fx::scalar(db, "SELECT COUNT(*) FROM P_PRODUCT_IPGO").toInt();

        for (int r = 0; r < remaining.rowCount(); ++r) {
            const QString step = remaining.at(r, 0).toString();
            // Each step gets a new record number: the fixed prefix followed by 900, 901 and so on.
            const QString number = QStringLiteral("20261212%1").arg(900 + r);
            // Writes a running record and sets the step to 2, as a job start would, before the end
            // loads the step.
            QVERIFY(fx::raw(
                db,
                "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Seq_Sub, Op_Seq, Op_Seq_sub, Product_Code, Qty, "
                "Bad_Qty, Sdate, Edate, Stime, Etime, Min, Pause_check, employee_Su, employee_No) "
                "VALUES ('"
                    + order + "', '" + order + "', '" + step + "', '" + number + "', '" + number + "', '" + product
                    + "', 0, 0, '2026-12-12', '', '10:00', '', 0, 0, 2, 'E2001');"
                      "UPDATE B_JAKUPJISI_MASTER_SUB SET END_YN = '2' WHERE SEQ_SUB = '"
                    + step + "';"));
            const JobEndResult res = lsJobEnd(loadedAtTarget(db, step));
            const bool last = r == remaining.rowCount() - 1;
            // Only the last remaining step completes the order.
            QCOMPARE(res.outcome, last ? JobEndOutcome::Completed : JobEndOutcome::Ended);
        }

        QCOMPARE(fx::scalar(db, "SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '" + order + "'").toString(),
                 QStringLiteral("3"));
        // The header's QTY is the requested quantity, not the sum of the good quantities.
        QCOMPARE(fx::scalar(db, "SELECT QTY FROM B_JAKUPJISI_MASTER WHERE SEQ = '" + order + "'").toDouble(), demand);
        QCOMPARE(fx::scalar(db, "SELECT COUNT(*) FROM P_PRODUCT_IPGO").toInt(), receiptsBefore + 1);
        // The finished balance rises by the requested quantity, and work in process returns to its
        // earlier value.
        QCOMPARE(balanceAt(db, "P_PRODUCT_STORE", product, fx::kToday), finishedBefore + demand);
        QCOMPARE(balanceAt(db, "S_PRODUCT_STORE", product, fx::kToday), wipBefore);
        // The last record's addition row shows the balance in between: the earlier value plus the
        // requested quantity.
        QCOMPARE(fx::scalar(db,
                            "SELECT JEGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가' AND IPGO_NO_SUB = '"
                            "20261212"
                                + QString::number(900 + remaining.rowCount() - 1) + "'")
                     .toDouble(),
                 wipBefore + demand);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJobEnd)
#include "tst_jobend.moc"
