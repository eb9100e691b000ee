// The continue question's database work on a real embedded database: the
// next production record of the work order's date and the running status,
// written as one batch.

#include "dbrows.h"
#include "modaldriver.h"
#include "plantfixture.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "dialogs/frm_msg_003.h"
#include "ui/housestyle.h"

#include <QTest>

using vel::test::ModalDriver;
using vel::test::press;

namespace {

// The fixed "now" of every test. The expected record's Sdate, Stime, Last_date and Last_time all
// derive from it.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));

} // namespace

class tst_Msg003 : public QObject {
    Q_OBJECT
    std::unique_ptr<vel::test::PlantFixture> m_plant;
    // Installed as the process clock in initTestCase through ScopedClock, so every test sees the
    // same time.
    vel::FixedClock m_clock{kNow};
    std::unique_ptr<vel::ScopedClock> m_scopedClock;

    QList<QVariantList> rows(const QString &sql) { return vel::test::queryRows(sql); }
    QString value(const QString &sql) { return vel::test::queryValue(sql); }

    // Inserts one work order with fixed column values and end_yn '1'. Single quotes in seq are
    // doubled, so "WO'1" is stored as written. A null jisiDate becomes SQL NULL rather than a
    // quoted empty text.
    void addWorkOrder(const QString &seq, const QString &jisiDate, const QString &orderQty = QStringLiteral("150.5"))
    {
        vel::test::execSql(
            QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, process_code, product_code, order_qty, "
                           "Jisi_Date, EMPLOYEE_No, EMPLOYEE_Su, equipment_code, end_yn) VALUES ('%1', 'PN-7', "
                           "'P20', 'PRD-01', %2, %3, 'E01', 3, 'EQ-5', '1')")
                .arg(QString(seq).replace(QLatin1Char('\''), QStringLiteral("''")), orderQty,
                     jisiDate.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + jisiDate + QLatin1Char('\'')));
    }

    // Adds a record under a different work order ('OTHER') only to take up an Op_Seq value. Its
    // Op_Seq_sub is the Op_Seq followed by "001".
    void addRecord(const QString &opSeq)
    {
        vel::test::execSql(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES ('OTHER', '")
                           + opSeq + QStringLiteral("', '") + opSeq + QStringLiteral("001')"));
    }

    // Answers "yes" on a form for `seq`; returns what exec() returned.
    int answerYes(const QString &seq)
    {
        // Runs the real form modally. Command14 is pressed first. If the form is still visible
        // afterwards, because the save failed, Command1 closes it so exec() returns.
        frm_MSG_003 f;
        f.lblseq->setText(seq);
        ModalDriver::onNext<frm_MSG_003>([](frm_MSG_003 *d) {
            press(d, QStringLiteral("Command14"));
            if (d->isVisible())
                press(d, QStringLiteral("Command1"));
        });
        const int result = f.exec();
        // Read after exec() returns, so m_lastBatch holds the statements the form built on its
        // last attempt, or nothing if it built none.
        m_lastBatch = f.lastBatch();
        return result;
    }
    QStringList m_lastBatch;

private slots:
    void initTestCase()
    {
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
        m_scopedClock = std::make_unique<vel::ScopedClock>(m_clock);
    }

    void init()
    {
        // Each test gets a fresh embedded database, so no rows carry over. A failed open stops the
        // test at the QVERIFY.
        m_plant = vel::test::PlantFixture::open();
        QVERIFY(m_plant);
        // gUserID is cleared so tests that set no user write an empty User_id. AA is primed with
        // "before" to show whether an answer changes it.
        gUserID = QString();
        frm_MSG_003::AA = QStringLiteral("before");
    }

    void cleanup()
    {
        ModalDriver::reset();
        m_plant.reset();
    }

    void writesTheRecordAndTheStatusAsTheyAreSpelledOut()
    {
        addWorkOrder(QStringLiteral("WO1"), QStringLiteral("2026-12-01"));
        gUserID = QStringLiteral("U07");
        QCOMPARE(answerYes(QStringLiteral("WO1")), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        QVERIFY(m_plant->sink().shown().isEmpty());
        QCOMPARE(frm_MSG_003::AA, QStringLiteral("before")); // "yes" leaves AA alone

        // The number is computed by the insert itself over the work order's
        // date, so that no other start can take it meanwhile.
        const QString number = QStringLiteral(
            "\n    CASE WHEN MAX(OP_SEQ) IS NULL THEN '20261201'+'001' ELSE  LEFT(max(OP_SEQ),8) + RIGHT('000' + "
            "CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END");
        // Compared verbatim with what the form built. Worked trace for an empty date: MAX(OP_SEQ)
        // is NULL, so Op_Seq becomes '20261201'+'001' = 20261201001 and Op_Seq_sub becomes
        // 20261201001001. The HAVING clause selects no row once the date's maximum reaches
        // 20261201999, so one date holds at most 999 records.
        const QString insert =
            QStringLiteral(
                "\nInsert Into  P_SANGSAN_MASTER\n(\n    Prod_no,\n    Seq,\n    Op_Seq,\n    Op_Seq_sub,\n    "
                "Process_Code,"
                "\n    Equipment_Code,\n    Product_Code,\n    JisiQty,\n    Qty,\n    Bad_Qty,\n    Sdate,\n    Edate,"
                "\n    Stime,\n    Etime,\n    Min,\n    JISI_DATE,\n    jakup_Date,\n    employee_Su,\n    "
                "employee_No,"
                "\n    Last_date,\n    Last_time,\n    User_id )\nSELECT \n    'PN-7',\n    'WO1',")
            + number + QStringLiteral(",") + number
            + QStringLiteral(
                " + '001',\n    'P20',\n    'EQ-5',\n    'PRD-01',\n    '150.5',\n    '0',\n    '0',"
                "\n    '2026-12-12',\n    '',\n    '09:05',\n    '',\n    '0',\n    '2026-12-01',\n    '2026-12-01',"
                "\n    '3',\n    'E01',\n    '2026-12-12',\n    '090507',\n    'U07'"
                "\nFrom\n    P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)\nWHERE\n    LEFT(OP_SEQ,8) = '20261201'"
                "\nHAVING MAX(OP_SEQ) IS NULL OR MAX(OP_SEQ) < '20261201999'");
        // Second statement of the batch: it marks the work order as running with end_yn '2'.
        const QString update = QStringLiteral("\nupdate B_JAKUPJISI_MASTER set\n    end_yn = '2'\nwhere seq = 'WO1'");
        QCOMPARE(m_lastBatch, QStringList({insert, update}));

        const auto recs = rows(QStringLiteral(
            "SELECT Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, JisiQty, Qty, "
            "Bad_Qty,"
            " Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date, employee_Su, employee_No, Last_date, Last_time,"
            " User_id FROM P_SANGSAN_MASTER"));
        // The insert selects from one aggregate row, so a successful save adds exactly one record.
        QCOMPARE(recs.size(), 1);
        const QVariantList r = recs.first();
        // Columns 0 to 6 are plain text. Stime (12) holds hours and minutes only, while Last_time
        // (20) also carries the clock's seconds, as 090507.
        const QStringList texts = {"PN-7", "WO1", "20261201001", "20261201001001", "P20", "EQ-5", "PRD-01"};
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(r.at(i).toString(), texts.at(i));
        // JisiQty carries the work order's order_qty. Qty and Bad_Qty start at zero.
        QCOMPARE(r.at(7).toDouble(), 150.5);
        QCOMPARE(r.at(8).toDouble(), 0.0);
        QCOMPARE(r.at(9).toDouble(), 0.0);
        QCOMPARE(r.at(10).toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(r.at(11).toString(), QString());
        QCOMPARE(r.at(12).toString(), QStringLiteral("09:05"));
        QCOMPARE(r.at(14).toInt(), 0);
        // JISI_DATE and jakup_Date both take the work order's date, not the clock's date.
        QCOMPARE(r.at(15).toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(r.at(16).toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(r.at(17).toInt(), 3);
        QCOMPARE(r.at(18).toString(), QStringLiteral("E01"));
        QCOMPARE(r.at(20).toString(), QStringLiteral("090507"));
        QCOMPARE(r.at(21).toString(), QStringLiteral("U07"));
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO1'")), QStringLiteral("2"));
    }

    // Each row gives the existing Op_Seq values, the order quantity, the expected new Op_Seq, and
    // the quantity text expected in the batch. Example "after 009": RIGHT(MAX,3) is 009; 009 + 1
    // gives 10; '000'+'10' gives '00010'; RIGHT 3 gives '010'. The result is 20261201010.
    void numbersRecordsWithinTheWorkOrdersDate_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("orderQty");
        QTest::addColumn<QString>("opSeq");
        QTest::addColumn<QString>("jisiQty");
        QTest::newRow("first of the date") << QStringList{} << "150"
                                           << "20261201001"
                                           << "150";
        // The order quantity "150.50" is expected in the batch as "150.5".
        QTest::newRow("after 009") << QStringList{"20261201008", "20261201009"} << "150.50"
                                   << "20261201010"
                                   << "150.5";
        QTest::newRow("after 099") << QStringList{"20261201099"} << "7"
                                   << "20261201100"
                                   << "7";
        // Only records whose first eight characters equal the work order's date count. The other
        // dates, and today's 20261212004, are ignored.
        QTest::newRow("other dates do not count") << QStringList{"20261130005", "20261202007"} << "0.25"
                                                  << "20261201001"
                                                  << "0.25";
        QTest::newRow("today's date does not count") << QStringList{"20261212004"} << "12"
                                                     << "20261201001"
                                                     << "12";
    }
    void numbersRecordsWithinTheWorkOrdersDate()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, orderQty);
        QFETCH(QString, opSeq);
        QFETCH(QString, jisiQty);
        addWorkOrder(QStringLiteral("WO1"), QStringLiteral("2026-12-01"), orderQty);
        for (const QString &s : earlier)
            addRecord(s);
        QCOMPARE(answerYes(QStringLiteral("WO1")), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        const auto r = rows(QStringLiteral("SELECT Op_Seq, Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = 'WO1'"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().at(0).toString(), opSeq);
        QCOMPARE(r.first().at(1).toString(), opSeq + QStringLiteral("001"));
        // Finds the JisiQty literal by its place, just before Qty's '0'.
        QVERIFY(m_lastBatch.first().contains(QStringLiteral("\n    '") + jisiQty + QStringLiteral("',\n    '0',")));
    }

    void aFailedBatchWritesNothingAndKeepsTheFormOpen()
    {
        addWorkOrder(QStringLiteral("WO1"), QStringLiteral("2026-12-01"));
        // The status update fails after the insert went through: the batch
        // must leave neither.
        vel::test::execRaw(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON B_JAKUPJISI_MASTER "
                                          "BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
        // If creating the trigger failed, the test is already marked failed and the rest is
        // skipped.
        if (QTest::currentTestFailed())
            return;
        bool openAfterFailure = false;
        int recordsAfterFailure = -1;
        frm_MSG_003 f;
        f.lblseq->setText(QStringLiteral("WO1"));
        // The first Command14 runs into the trigger: the form stays open and no record exists, so
        // the insert was undone as well. Once the trigger is dropped, the second press succeeds
        // and exec() ends Accepted with one record numbered 001.
        ModalDriver::onNext<frm_MSG_003>([&](frm_MSG_003 *d) {
            press(d, QStringLiteral("Command14"));
            openAfterFailure = d->isVisible();
            recordsAfterFailure = int(rows(QStringLiteral("SELECT * FROM P_SANGSAN_MASTER")).size());
            // Another try once the fault is gone.
            vel::test::execRaw(QStringLiteral("DROP TRIGGER no_update;"));
            press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterFailure);
        QCOMPARE(recordsAfterFailure, 0);
        const auto &shown = m_plant->sink().shown();
        QVERIFY(!shown.isEmpty());
        // The failure is shown once as a critical message with the form's failure text and error
        // caption.
        QCOMPARE(shown.last().text, QStringLiteral("저장실패"));
        QCOMPARE(shown.last().caption, QStringLiteral("오류"));
        QCOMPARE(shown.last().icon, vel::MsgIcon::Critical);
        QCOMPARE(rows(QStringLiteral("SELECT Op_Seq FROM P_SANGSAN_MASTER")).size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT Op_Seq FROM P_SANGSAN_MASTER")), QStringLiteral("20261201001"));
    }

    void anUnknownWorkOrderWritesNothing()
    {
        addWorkOrder(QStringLiteral("WO1"), QStringLiteral("2026-12-01"));
        // With an unknown seq the save fails and the form stays open. answerYes then presses
        // Command1, which ends exec() with Rejected and sets AA to "Cancel". The empty batch and
        // the unchanged end_yn show nothing was written.
        QCOMPARE(answerYes(QStringLiteral("WO404")), int(QDialog::Rejected)); // closed with "no" after the failure
        QVERIFY(ModalDriver::finish());
        QVERIFY(m_lastBatch.isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT * FROM P_SANGSAN_MASTER")).size(), 0);
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER")), QStringLiteral("1"));
        QCOMPARE(m_plant->sink().texts(), QStringList{QStringLiteral("저장실패")});
        QCOMPARE(frm_MSG_003::AA, QStringLiteral("Cancel"));
    }

    void quotesInValuesStayInsideTheirTexts()
    {
        // A quote in the sequence must survive both statements: the record keeps "WO'1", and the
        // update still finds the order and sets end_yn to '2'.
        addWorkOrder(QStringLiteral("WO'1"), QStringLiteral("2026-12-01"));
        QCOMPARE(answerYes(QStringLiteral("WO'1")), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        const auto r = rows(QStringLiteral("SELECT Seq FROM P_SANGSAN_MASTER"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().first().toString(), QStringLiteral("WO'1"));
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER")), QStringLiteral("2"));
    }

    void aWorkOrderWithoutDateNumbersUnderToday()
    {
        // A work order with a NULL date numbers under the clock's date. The existing 20261212004
        // is followed by 20261212005, and JISI_DATE stays empty.
        addWorkOrder(QStringLiteral("WO1"), QString());
        addRecord(QStringLiteral("20261212004"));
        QCOMPARE(answerYes(QStringLiteral("WO1")), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        const auto r = rows(QStringLiteral("SELECT Op_Seq, JISI_DATE FROM P_SANGSAN_MASTER WHERE Seq = 'WO1'"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().at(0).toString(), QStringLiteral("20261212005"));
        QCOMPARE(r.first().at(1).toString(), QString());
    }
};

QTEST_MAIN(tst_Msg003)
#include "tst_msg003.moc"
