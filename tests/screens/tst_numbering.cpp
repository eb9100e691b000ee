// One record numbering for both kinds of start on one database: the home
// screen's step start (Op_Seq = Op_Seq_sub, eleven characters) and the start
// of a further record of a work order (the continue question and the general
// edition: Op_Seq_sub = Op_Seq followed by "001"). Both number over Op_Seq,
// inside their insert, so neither can take a number the other holds, and a
// record of one kind never confuses the other's next number.
//
// The same executable is the racing terminal: started with --starter it
// opens the plant file and starts jobs of one kind as fast as it can.

#include "plantfixture.h"
#include "queryplan.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "db/tsql/translator.h"
#include "screens/workorder/jobstart.h"
#include "screens/workorder/workorderstatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

using namespace vel::screens::workorder;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
constexpr int kStepsPerOrder = 30;

QString stepName(const QString &order, int i)
{
    return QStringLiteral("%1-%2").arg(order).arg(i, 2, 10, QLatin1Char('0'));
}

// Work orders dated today with steps not started yet.
QStringList plant(const QStringList &orders)
{
    QStringList s;
    for (const QString &o : orders) {
        s << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, prod_no, process_code, product_code, Jisi_Date, "
                            "order_qty, employee_No, employee_su, equipment_code, end_yn) VALUES ('%1', 'PN-%1', "
                            "'P10', 'PA', '2026-12-12', 10, 'E01', 1, 'EQ1', '1')")
                 .arg(o);
        for (int i = 1; i <= kStepsPerOrder; ++i)
            s << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, process_code, product_code, "
                                "Progress, end_yn) VALUES ('%1', '%2', 'P10', 'PA', 10, '1')")
                     .arg(stepName(o, i), o);
    }
    return s;
}

// What the home screen hands to the job start for a step not started.
JobStartInput homeStart(const QString &order, const QString &step)
{
    JobStartInput in;
    in.hasOrders = true;
    in.hasStep = true;
    in.status = QStringLiteral("미완료");
    in.workOrder = order;
    in.instructionDate = QStringLiteral("2026-12-12");
    in.step = step;
    in.processCode = QStringLiteral("P10");
    in.productCode = QStringLiteral("PA");
    in.workerCode = QStringLiteral("E01");
    in.target = QStringLiteral("10");
    in.produced = QStringLiteral("0");
    in.workers = QStringLiteral("1");
    return in;
}

bool startOrderRecord(const QString &order)
{
    const JobStartPlan plan = planOrderRecord(order, gCon, QStringLiteral("frm_MSG_003"));
    return runJobStart(plan, gCon, QStringLiteral("frm_MSG_003")).outcome == JobStartOutcome::Started;
}

QStringList column(const QString &sql)
{
    vel::db::ResultSet rs;
    vel::db::DbError err;
    if (!gCon || !gCon->Query(sql, rs, err)) {
        QTest::qFail(qPrintable(QStringLiteral("query failed: ") + err.description), __FILE__, __LINE__);
        return {QStringLiteral("<query failed>")};
    }
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.at(r, 0).toString();
    return out;
}

// --starter DB GOFILE KIND COUNT: KIND "home" starts the steps of order WO-H
// one after the other; "continue" starts COUNT further records of WO-C.
// Prints one line per start: OK or FAIL.
int starterMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QString db = QString::fromLocal8Bit(argv[2]);
    const QString go = QString::fromLocal8Bit(argv[3]);
    const QString kind = QString::fromLocal8Bit(argv[4]);
    const int count = QString::fromLocal8Bit(argv[5]).toInt();
    vel::setProgramFolder(QFileInfo(db).path());
    vel::FixedClock clock(kNow);
    vel::ScopedClock scoped(clock);
    if (!vel::test::connectEmbedded(db, 20000))
        return 3;
    std::printf("READY\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(go)) {
        if (waited.elapsed() > 60000)
            return 5;
        QThread::usleep(200);
    }
    for (int i = 1; i <= count; ++i) {
        const bool ok = kind == QLatin1String("home")
            ? lsJobStart(homeStart(QStringLiteral("WO-H"), stepName(QStringLiteral("WO-H"), i))).outcome
                == JobStartOutcome::Started
            : startOrderRecord(QStringLiteral("WO-C"));
        std::printf("%s\n", ok ? "OK" : "FAIL");
        std::fflush(stdout);
    }
    vel::test::disconnectEmbedded();
    return 0;
}

} // namespace

class TestNumbering : public QObject {
    Q_OBJECT

    std::unique_ptr<vel::test::PlantFixture> m_plant;
    vel::FixedClock m_clock{kNow};

private slots:
    void init()
    {
        vel::setClock(&m_clock);
        gUserID.clear();
        m_plant = vel::test::PlantFixture::open(plant({QStringLiteral("WO-H"), QStringLiteral("WO-C")}));
        QVERIFY(m_plant);
    }
    void cleanup()
    {
        m_plant.reset();
        vel::setClock(nullptr);
    }

    // A further record between two step starts: the step start after it
    // takes the next number, not one computed from the longer sub-number.
    void eachKindTakesTheNextNumberAfterTheOther()
    {
        const auto home = [](int i) { return lsJobStart(homeStart(QStringLiteral("WO-H"), stepName("WO-H", i))); };
        const JobStartResult first = home(1);
        QCOMPARE(int(first.outcome), int(JobStartOutcome::Started));
        QCOMPARE(first.record, QStringLiteral("20261212001"));
        QVERIFY(startOrderRecord(QStringLiteral("WO-C")));
        const JobStartResult second = home(2);
        QCOMPARE(int(second.outcome), int(JobStartOutcome::Started));
        QCOMPARE(second.record, QStringLiteral("20261212003"));
        QVERIFY(startOrderRecord(QStringLiteral("WO-C")));
        QCOMPARE(column(QStringLiteral("SELECT Op_Seq + '|' + Op_Seq_sub FROM P_SANGSAN_MASTER ORDER BY idx")),
                 QStringList({"20261212001|20261212001", "20261212002|20261212002001", "20261212003|20261212003",
                              "20261212004|20261212004001"}));
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // The day's 999th number is the last for both kinds: past it nothing is
    // written, and the step stays as it was.
    void bothKindsStopAtTheDaysLastNumber()
    {
        vel::test::execSql(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Seq, Seq_Sub) VALUES "
                                          "('20261212999', '20261212999001', 'WO-X', '')"));
        QVERIFY(!startOrderRecord(QStringLiteral("WO-C")));
        const JobStartResult r = lsJobStart(homeStart(QStringLiteral("WO-H"), stepName("WO-H", 1)));
        QCOMPARE(int(r.outcome), int(JobStartOutcome::SaveFailed));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")), QStringList{"1"});
        QCOMPARE(column(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = 'WO-H-01'")),
                 QStringList{"1"});
        QCOMPARE(column(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = 'WO-C'")), QStringList{"1"});
    }

    // Both inserts find the day's highest number through the Op_Seq index,
    // not by reading every record there is.
    void bothInsertsSearchTheDaysRangeOfTheIndex_data()
    {
        QTest::addColumn<QString>("sql");
        StartValues step;
        step.workOrder = QStringLiteral("WO-H");
        step.step = QStringLiteral("WO-H-01");
        step.dayDigits = QStringLiteral("20261212");
        OrderRecordValues order;
        order.workOrder = QStringLiteral("WO-C");
        order.dayDigits = QStringLiteral("20261212");
        QTest::newRow("step start") << sqlInsertRecord(step);
        QTest::newRow("order record") << sqlInsertOrderRecord(order);
    }
    void bothInsertsSearchTheDaysRangeOfTheIndex()
    {
        QFETCH(QString, sql);
        QString error;
        // The plan of the SELECT that feeds the insert.
        const QString all = vel::test::queryPlan(m_plant->db(), sql, error);
        QVERIFY2(!all.isEmpty(), qPrintable(error));
        QVERIFY2(all.contains(QStringLiteral("IX_P_SANGSAN_MASTER_opseq (Op_Seq>? AND Op_Seq<?)")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("SCAN P_SANGSAN_MASTER")), qPrintable(all));
    }

    // Two terminals, one starting steps from the home screen and one
    // answering the continue question, as fast as they can on one file:
    // every start saved, every number different, none skipped.
    void racingKindsNeverShareANumber()
    {
        const QString db = m_plant->db();
        vel::test::disconnectEmbedded();
        const QString go = m_plant->folder().path() + QStringLiteral("/go");
        QProcess starters[2];
        const char *kinds[2] = {"home", "continue"};
        for (int t = 0; t < 2; ++t) {
            starters[t].setProgram(QCoreApplication::applicationFilePath());
            starters[t].setArguments(
                {QStringLiteral("--starter"), db, go, QString::fromLatin1(kinds[t]), QString::number(kStepsPerOrder)});
            starters[t].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            starters[t].start();
            QVERIFY(starters[t].waitForStarted());
        }
        for (QProcess &s : starters) {
            QElapsedTimer w;
            w.start();
            while (!s.canReadLine() && w.elapsed() < 60000 && s.state() == QProcess::Running)
                s.waitForReadyRead(100);
            QCOMPARE(s.readLine().trimmed(), QByteArray("READY"));
        }
        QFile(go).open(QIODevice::WriteOnly);
        for (QProcess &s : starters) {
            QVERIFY(s.waitForFinished(120000));
            QCOMPARE(s.exitStatus(), QProcess::NormalExit);
            QCOMPARE(s.exitCode(), 0);
            const QList<QByteArray> lines = s.readAllStandardOutput().trimmed().split('\n');
            QCOMPARE(lines.size(), kStepsPerOrder);
            for (const QByteArray &line : lines)
                QCOMPARE(line, QByteArray("OK"));
        }

        QVERIFY(vel::test::connectEmbedded(db));
        const QStringList numbers = column(QStringLiteral("SELECT Op_Seq FROM P_SANGSAN_MASTER ORDER BY Op_Seq"));
        QCOMPARE(numbers.size(), 2 * kStepsPerOrder);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), QStringLiteral("20261212%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Seq = 'WO-C' "
                                       "AND Op_Seq_sub = Op_Seq + '001'")),
                 QStringList{QString::number(kStepsPerOrder)});
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Seq = 'WO-H' "
                                       "AND Op_Seq_sub = Op_Seq")),
                 QStringList{QString::number(kStepsPerOrder)});
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--starter") == 0)
        return starterMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestNumbering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numbering.moc"
