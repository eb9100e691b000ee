// The 22-inch work-order screen (single-table jobs of the machines bound to
// the terminal's address) driven offscreen on a real embedded database: what
// the address lists, the late rows, a start and what it hands over, two
// starts interleaved, "작업취소" with its guards, "생산작업현황", a terminal
// without an address, and "작업등록" shown only where the settings ask.

#include "dbrows.h"
#include "generalfixture.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "screencase.h"
#include "shots.h"

#include "db/dbhelpers.h"
#include "db/localip.h"
#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/generaljobstart.h"
#include "general/handover.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "startup/config.h"
#include "ui/forms.h"
#include "ui/topbar.h"

#include <QApplication>
#include <QTest>

using namespace generalfixture;
using vel::general::GeneralRunJob;
using vel::test::column;
using vel::test::noticeOf;
using vel::test::rowWith;
using Screen = frm_S_jakupjisi_list_22inch;

namespace {

// Id of the grid column that holds each job's sequence. Every row lookup and column read in these
// tests goes through it, even though the column is hidden on screen.
const QString kJobId = QStringLiteral("지시순번");

// A terminal whose host name cannot be had.
class NoNameResolver : public vel::db::HostResolver {
public:
    // Always fails: it sets the error code and returns no name, so the screen cannot work out a
    // terminal address. That code is the one later expected in the notice text "Windows Sockets
    // Error 11001".
    std::optional<QString> localHostName(int &errorCode) override
    {
        errorCode = 11001;
        return std::nullopt;
    }
    // Both other lookups also yield nothing, so the screen has no other route to an address.
    std::optional<QList<quint32>> addressesOf(const QString &) override { return std::nullopt; }
    QList<quint32> interfaceAddresses() override { return {}; }
};

} // namespace

// Built on the fixture's fixed time kNow, so due-date colours and dates such as Sdate 2026-12-12
// come out the same on every run. lateJobsAreLightRed moves that clock through m_clock.
class tst_List22Inch : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_List22Inch() : ScreenCase(kNow) {}

private:
    // Jobs the screen hands over through the run handler installed in init. It is cleared before
    // each test, so hand-overs are counted from zero.
    QList<GeneralRunJob> m_handed;

    // Returns the shared form, showing it and waiting for it to be exposed on first use so clicks
    // and grid geometry are real. A failed exposure only warns, and the test goes on.
    Screen *screen()
    {
        auto *s = vel::ui::form<Screen>();
        if (!s->isVisible()) {
            s->show();
            if (!QTest::qWaitForWindowExposed(s))
                qWarning("the screen was not exposed");
        }
        return s;
    }

    void exec(const QString &sql) { vel::test::execSql(sql); }
    QString value(const QString &sql) { return vel::test::queryValue(sql); }
    int recordCount() { return value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(); }
    // Every job's SEQ and end_yn in SEQ order as one string. A test compares it before and after
    // an action to see exactly which status changed.
    QString jobs()
    {
        return vel::test::queryCells(QStringLiteral("SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER ORDER BY SEQ"));
    }
    QString jobStatus(const QString &seq)
    {
        return value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(seq));
    }
    // The fields of a handed-over job in a fixed order (machine, job, record, process, good, bad,
    // completion flag), so one list comparison checks them all.
    static QStringList values(const GeneralRunJob &j)
    {
        return {j.lvEquipment_code, j.lblseq,       j.lblOp_seq_sub, j.lblProcess_code,
                j.lblTotal_OK,      j.lblTotal_Bad, j.lblWan_Yn};
    }

    // Builds a start input straight from B_JAKUPJISI_MASTER, without the screen. This lets
    // twoStartsInterleaved plan two starts before either runs. Process, row and machine are all
    // marked as chosen, status is "미완료" and produced is zero.
    vel::general::GeneralStartInput inputFor(const QString &seq)
    {
        const auto r = vel::test::queryRows(
            QStringLiteral("SELECT PROD_NO, process_code, equipment_code, product_code, order_qty, Jisi_Date, "
                           "EMPLOYEE_No, EMPLOYEE_Su FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'")
                .arg(seq));
        vel::general::GeneralStartInput in;
        in.edition = vel::general::Edition::Jobs;
        in.processSelected = in.hasRow = in.machineSelected = true;
        in.status = QStringLiteral("미완료");
        in.job = seq;
        // An unknown job gets an input with only the flags, status and job set.
        if (r.isEmpty())
            return in;
        // Columns are read by position in SELECT order, from 0 for PROD_NO to 7 for EMPLOYEE_Su.
        const QVariantList &v = r.first();
        in.workOrder = v.at(0).toString();
        in.processCode = v.at(1).toString();
        in.equipmentCode = v.at(2).toString();
        in.productCode = v.at(3).toString();
        in.orderQty = v.at(4).toString();
        in.instructionDate = v.at(5).toString();
        in.workerCode = v.at(6).toString();
        in.workers = v.at(7).toString();
        in.produced = QStringLiteral("0");
        return in;
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }

    // Each test starts on fresh jobPlant data with the address kAddress configured, so the screen
    // lists that terminal's machines. The handler only records hand-overs instead of opening the
    // run screen.
    void init()
    {
        QVERIFY(startTest(jobPlant()));
        vel::db::setConfiguredAddress(kAddress);
        m_handed.clear();
        vel::general::setGeneralRunHandler(
            [this](const GeneralRunJob &job, vel::general::GeneralListScreen *) { m_handed << job; });
    }

    // Undoes what init and single tests set. The handler is removed first so nothing is handed
    // over during teardown; the resolver and JOBREGISTER are reset because some tests change them.
    void cleanup()
    {
        vel::general::setGeneralRunHandler({});
        endTest();
        vel::db::setConfiguredAddress(QString());
        vel::db::setHostResolver(nullptr);
        vel::startup::terminalSettings().JOBREGISTER.clear();
    }

    // ---- what is listed ----------------------------------------------------------------

    void onlyTheTerminalsMachinesAndRecentJobsAreListed()
    {
        Screen *s = screen();
        QCOMPARE(s->terminalAddress(), kAddress);
        // Only processes with a machine bound to kAddress get a button, in this order.
        QCOMPARE(shownButtons(s->btnEquipment), QStringList({"사출", "도장"}));
        QCOMPARE(column(s->ss, kJobId), listedJobs());
        // One shift value per listed row, in list order; only the fourth job is a night job.
        QCOMPARE(column(s->ss, QStringLiteral("구분")),
                 QStringList({"주간", "주간", "주간", "야간", "주간", "주간", "주간"}));
        QVERIFY(!s->btnCancel->isHidden());
        QVERIFY(s->btnJakup->isHidden());

        // Filled by position.
        clsSpread &g = s->spread();
        const int r = rowWith(s->ss, kJobId, QStringLiteral("202612110021"));
        const QStringList ids = {"작업지시번호", "공정코드", "설비코드", "설비명",   "기종코드",   "기종명",
                                 "품번코드",     "품번",     "품명",     "지시일자", "완료예정일", "작업자코드",
                                 "작업자",       "단위",     "완료여부", "완료일자"};
        // Pairs by index with ids. "완료여부" reads "진행중" for this running job and "완료일자" stays empty.
        const QStringList texts = {"20261211002",
                                   "P20",
                                   "M3",
                                   "도장 라인 1",
                                   "K1",
                                   "HV300",
                                   "PB",
                                   "86614-HV000",
                                   "리어 범퍼 브라켓 RH",
                                   "2026-12-11",
                                   "2026-12-11",
                                   "E01",
                                   "김민수",
                                   "EA",
                                   "진행중",
                                   ""};
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(g.TextWithColID(ids.at(i), r), texts.at(i));
        // Quantities are compared by value rather than shown text, so the fractional bad quantity
        // 1.5 is checked as kept.
        QCOMPARE(g.ValueWithColID(QStringLiteral("작업지시수량"), r), QStringLiteral("50"));
        QCOMPARE(g.ValueWithColID(QStringLiteral("양품수량"), r), QStringLiteral("20"));
        QCOMPARE(g.ValueWithColID(QStringLiteral("불량수량"), r), QStringLiteral("1.5"));
        // The sequence column is hidden while the due date "완료예정일" stays visible.
        QVERIFY(s->ss->colHidden(s->ss->colFromId(kJobId)));
        QVERIFY(!s->ss->colHidden(s->ss->colFromId(QStringLiteral("완료예정일"))));

        // The machines of a process: only those of this terminal.
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QCOMPARE(shownButtons(s->btnEquipment2, true), QStringList({"M1"}));
        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("사출기 1호기")));
        // Choosing the machine narrows the list to M1's five jobs.
        QCOMPARE(column(s->ss, kJobId),
                 QStringList({"202612090011", "202612100011", "202612110011", "202612110051", "202612120021"}));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기)"));
        // A touched row shows its own process and machine.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QVERIFY(touchRow(s, kJobId, QStringLiteral("202612110021")));
        QCOMPARE(orangeButtons(s->btnEquipment), QStringList({"도장"}));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList({"도장 라인 1"}));
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("도장 (도장 라인 1)"));
        // No message appeared anywhere in this sequence.
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void lateJobsAreLightRed()
    {
        // Light red marks late jobs, green a job completed on its due day, and white all the
        // others.
        const QColor late(255, 128, 128), green(0, 192, 0), white(255, 255, 255);
        const QList<QPair<QString, QColor>> expected = {
            {"202612090011", late},  // completed after its due day
            {"202612100011", green}, // completed on its due day
            {"202612110011", white}, // due later
            {"202612110021", late},  // running, due yesterday
            {"202612110051", late},  // not started, due yesterday
            {"202612120011", white}, // due later
            {"202612120021", white}, // no due date
        };
        Screen *s = screen();
        for (const auto &[seq, colour] : expected) {
            const int r = rowWith(s->ss, kJobId, seq);
            QVERIFY2(r >= 1, qPrintable(seq));
            // Columns run from 1 to maxCols, and each one carries the row colour.
            for (int col = 1; col <= s->ss->maxCols(); ++col)
                QCOMPARE(s->ss->spreadModel()->backColor(col, r), colour);
        }
        // Four days on, the job due on the 15th is late too.
        m_clock.set(QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
        // Colours are worked out when the list is loaded, so a search is needed after the clock
        // moves.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(s->ss->spreadModel()->backColor(1, rowWith(s->ss, kJobId, QStringLiteral("202612110011"))), late);
        // Completed ones are listed for their day and the next only.
        QCOMPARE(rowWith(s->ss, kJobId, QStringLiteral("202612100011")), -1);
    }

    // ---- job start ---------------------------------------------------------------------

    void aStartWritesTheJobsRecordAndHandsItOver()
    {
        Screen *s = screen();
        // 202612110011 is not started (end_yn 1) and its machine M1 is free, so the start passes
        // every check.
        QVERIFY(touchRow(s, kJobId, QStringLiteral("202612110011")));
        const QString before = jobs();
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
        // Exactly one record for the day. Its Op_Seq 20261212001 is date-based, and Op_Seq_sub
        // appends 001 to it.
        QCOMPARE(vel::test::queryLines(QStringLiteral(
                     "SELECT Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, JISI_DATE, "
                     "jakup_Date, employee_Su, employee_No FROM P_SANGSAN_MASTER WHERE Sdate = '2026-12-12'")),
                 QStringList({"20261211001|202612110011|20261212001|20261212001001|P10|M1|PA|2026-12-11|2026-12-12|2|"
                              "E01"}));
        QCOMPARE(value(QStringLiteral("SELECT JisiQty FROM P_SANGSAN_MASTER WHERE Seq = '202612110011'")).toDouble(),
                 100.0);
        // A start moves end_yn from 1 to 2.
        QCOMPARE(jobStatus(QStringLiteral("202612110011")), QStringLiteral("2"));
        // Only that job changed.
        QCOMPARE(jobs(), QString(before).replace(QStringLiteral("202612110011|1"), QStringLiteral("202612110011|2")));
        QCOMPARE(m_handed.size(), 1);
        // The handed job carries the new record id and zero quantities, since nothing has been
        // produced yet.
        QCOMPARE(values(m_handed.first()), QStringList({"M1", "202612110011", "20261212001001", "P10", "0", "0", ""}));
    }

    void theChecksOfAStart_data()
    {
        QTest::addColumn<QString>("job"); // empty: no row touched
        QTest::addColumn<QString>("message");
        QTest::newRow("no process") << ""
                                    << "공정을 먼저 선택하십시오.";
        QTest::newRow("in progress") << "202612110021"
                                     << "이미 진행중인 작업입니다.";
        QTest::newRow("completed") << "202612100011"
                                   << "이미 완료된 작업입니다.";
        // This job has not started, but its machine M3 already runs 202612110021, so the start is
        // refused on the machine.
        QTest::newRow("machine running") << "202612120011"
                                         << "이미 가동중인 설비입니다.";
    }
    void theChecksOfAStart()
    {
        QFETCH(QString, job);
        QFETCH(QString, message);
        const QString before = jobs();
        const int records = recordCount();
        Screen *s = screen();
        if (!job.isEmpty())
            QVERIFY(touchRow(s, kJobId, job));
        // noticeOf returns the text of the notice raised by the click.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnStart, Qt::LeftButton); }), message);
        // A refused start leaves every status as it was, writes no record and hands nothing over.
        QCOMPARE(jobs(), before);
        QCOMPARE(recordCount(), records);
        QVERIFY(m_handed.isEmpty());
    }

    void twoStartsInterleaved_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("the same job") << "202612110011"
                                      << "202612110011"
                                      << "이미 진행중인 작업입니다.";
        QTest::newRow("the same machine") << "202612110011"
                                          << "202612120021"
                                          << "이미 가동중인 설비입니다.";
    }
    // Both plans are made before either runs, so both pass the checks against the same untouched
    // data. The second must then be refused at run time with outcome Taken. 202612120021 is also
    // an M1 job.
    void twoStartsInterleaved()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        using namespace vel::general;
        const QString location = QString::fromLatin1(kJobListFormName);
        const GeneralStartPlan a = planGeneralStart(inputFor(first), gCon, location);
        const GeneralStartPlan b = planGeneralStart(inputFor(second), gCon, location);
        QVERIFY(a.ready && b.ready);
        const int records = recordCount();
        // The first run gets the same record id a screen start would.
        QCOMPARE(runGeneralStart(a, gCon, location).record, QStringLiteral("20261212001001"));
        const JobStartResult rb = runGeneralStart(b, gCon, location);
        QCOMPARE(rb.outcome, JobStartOutcome::Taken);
        QCOMPARE(rb.messages, QStringList({message}));
        // Only one record is written, and a distinct second job keeps end_yn 1.
        QCOMPARE(recordCount(), records + 1);
        QCOMPARE(jobStatus(first), QStringLiteral("2"));
        if (second != first)
            QCOMPARE(jobStatus(second), QStringLiteral("1"));
    }

    void productionStatus()
    {
        Screen *s = screen();
        QVERIFY(touchRow(s, kJobId, QStringLiteral("202612110011")));
        // A job that has not started cannot open the status view and is pointed to the start
        // button instead.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton); }),
                 QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
        QVERIFY(touchRow(s, kJobId, QStringLiteral("202612110021")));
        QTest::mouseClick(s->topBar->btnDayReport, Qt::LeftButton);
        QCOMPARE(m_handed.size(), 1);
        // A running job is handed over with its existing record 20261211003001 and the listed
        // quantities 20 and 1.5.
        QCOMPARE(values(m_handed.first()),
                 QStringList({"M3", "202612110021", "20261211003001", "P20", "20", "1.5", ""}));
    }

    // ---- cancel --------------------------------------------------------------------------

    void cancelDeletesOnlyAJobThatHasNotStarted_data()
    {
        QTest::addColumn<QString>("before"); // run before the screen lists
        QTest::addColumn<QString>("job");
        // Runs between touching the row and pressing cancel, the way a change from another
        // terminal would land.
        QTest::addColumn<QString>("meanwhile"); // run after it listed
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        const QString j1 = QStringLiteral("202612110011");
        QTest::newRow("not started") << "" << j1 << ""
                                     << "작업취소가 완료되었습니다." << true;
        QTest::newRow("running") << ""
                                 << "202612110021"
                                 << ""
                                 << "이미 진행,완료 된 품번입니다." << false;
        QTest::newRow("completed") << ""
                                   << "202612100011"
                                   << ""
                                   << "이미 진행,완료 된 품번입니다." << false;
        // The job is already gone, so the count check expects 0 even though the cancel itself
        // fails.
        QTest::newRow("deleted elsewhere") << "" << j1 << "DELETE FROM B_JAKUPJISI_MASTER WHERE SEQ = '202612110011'"
                                           << "취소 실패" << true;
        // The cancel sees the status written after listing, so it refuses even though the listed
        // row still shows not started.
        QTest::newRow("started elsewhere")
            << "" << j1 << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE SEQ = '202612110011'"
            << "취소 실패" << false;
        // A production record for the job blocks the cancel even while end_yn is still 1.
        QTest::newRow("with a record")
            << "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub) VALUES ('20261211001', "
               "'202612110011', '20261211009', '20261211009001')"
            << j1 << ""
            << "취소 실패" << false;
        // A step row in B_JAKUPJISI_MASTER_SUB blocks the cancel the same way.
        QTest::newRow("with steps") << "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, END_YN) VALUES "
                                       "('202612110011-1', '202612110011', '1')"
                                    << j1 << ""
                                    << "취소 실패" << false;
    }
    void cancelDeletesOnlyAJobThatHasNotStarted()
    {
        QFETCH(QString, before);
        QFETCH(QString, job);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        if (!before.isEmpty())
            exec(before);
        Screen *s = screen();
        QVERIFY(touchRow(s, kJobId, job));
        if (!meanwhile.isEmpty())
            exec(meanwhile);
        // Snapshot of the other jobs, taken after the interference, so only the cancel's own
        // effect is compared.
        const QString others =
            vel::test::queryCells(QStringLiteral("SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ <> '%1' ORDER "
                                                 "BY SEQ")
                                      .arg(job));
        // Also taken after the interference, so in "started elsewhere" the status expected to
        // remain is 2.
        const QString status = jobStatus(job);
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnCancel, Qt::LeftButton); }), message);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(job)),
                 deleted ? QStringLiteral("0") : QStringLiteral("1"));
        if (!deleted)
            QCOMPARE(jobStatus(job), status);
        QCOMPARE(
            vel::test::queryCells(
                QStringLiteral("SELECT SEQ, end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ <> '%1' ORDER BY SEQ").arg(job)),
            others);
        // A cancelled job leaves the list at once.
        if (message == QStringLiteral("작업취소가 완료되었습니다."))
            QCOMPARE(rowWith(s->ss, kJobId, job), -1);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // ---- the terminal's address and settings ---------------------------------------------

    void withoutAnAddressNothingIsListedAndItIsSaidOnce()
    {
        // The resolver lives on the stack. It is unset here at the end of the test, and again in
        // cleanup, before it goes out of scope.
        NoNameResolver resolver;
        vel::db::setConfiguredAddress(QString());
        vel::db::setHostResolver(&resolver);
        Screen *s = screen();
        // The error is reported once, when the screen first lists.
        QCOMPARE(m_plant->sink().texts(), QStringList({"Windows Sockets Error 11001"}));
        QCOMPARE(s->terminalAddress(), QString());
        // The job on the machine registered without an address is not listed
        // either, nor any process.
        QCOMPARE(shownButtons(s->btnEquipment), QStringList());
        QCOMPARE(s->ss->maxRows(), 0);
        // Two more searches still list nothing and must not repeat the message.
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QTest::mouseClick(s->btnFind, Qt::LeftButton);
        QCOMPARE(s->ss->maxRows(), 0);
        QCOMPARE(m_plant->sink().shown().size(), 1);
        // With nothing listed, no process can be chosen, so a start is refused on that first
        // check.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnStart, Qt::LeftButton); }),
                 QStringLiteral("공정을 먼저 선택하십시오."));
        vel::db::setHostResolver(nullptr);
    }

    void registrationIsShownWhereTheSettingsAskForIt_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        // Only "1" shows the button; "0" and an empty setting both hide it.
        QTest::newRow("on") << "1" << true;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("not set") << "" << false;
    }
    void registrationIsShownWhereTheSettingsAskForIt()
    {
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        vel::startup::terminalSettings().JOBREGISTER = setting;
        Screen *s = screen();
        QCOMPARE(!s->btnJakup->isHidden(), shown);
        // What it would open the registration on: the selection shown.
        QVERIFY(touchRow(s, kJobId, QStringLiteral("202612120011")));
        // The selection follows the touched row's process and machine, whether or not the button
        // is shown.
        const vel::general::JobRegisterSelection sel = s->selection();
        QVERIFY(sel.processSelected && sel.machineSelected);
        QCOMPARE(QStringList({sel.processCode, sel.processName, sel.equipmentCode, sel.equipmentName}),
                 QStringList({"P20", "도장", "M3", "도장 라인 1"}));
    }

    // A job registered through "작업등록" is listed at once, under the process
    // and machine it was registered for.
    void aRegisteredJobIsListedAtOnce()
    {
        vel::startup::terminalSettings().JOBREGISTER = QStringLiteral("1");
        Screen *s = screen();
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        QVERIFY(pressButton(s->btnEquipment2, QStringLiteral("사출기 1호기")));
        const QStringList before = column(s->ss, kJobId);
        QTest::mouseClick(s->btnJakup, Qt::LeftButton);
        auto *d = vel::ui::loadedForm<frm_S_Jakup>();
        QVERIFY(d && QTest::qWaitForWindowExposed(d));
        // The part number is read from the database, so the touched registration row is the one
        // for product PA.
        const QString partNumber =
            value(QStringLiteral("SELECT pumbun FROM B_PRODUCT_MASTER WHERE product_code = 'PA'"));
        QVERIFY(vel::test::touchRowWith(d->ss, QStringLiteral("품번"), partNumber, QStringLiteral("차종명")));
        QCOMPARE(noticeOf([d] { vel::test::press(d, QStringLiteral("cmdSave")); }),
                 QStringLiteral("저장이 완료되었습니다."));

        // The next sequence of the day after the existing 202612120011 and 202612120021.
        const QString job = QStringLiteral("202612120031");
        QCOMPARE(value(QStringLiteral("SELECT equipment_code FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(job)),
                 QStringLiteral("M1"));
        // The new job is appended under the same filter, and the label and machine button keep the
        // choice made before registering.
        QCOMPARE(column(s->ss, kJobId), before + QStringList{job});
        QCOMPARE(s->lblWC_name->text(), QStringLiteral("사출 (사출기 1호기)"));
        QCOMPARE(orangeButtons(s->btnEquipment2), QStringList{"사출기 1호기"});
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void theScreenReadsWellOnThePanel()
    {
        // The registration button is turned on so the screenshot shows the full panel layout.
        vel::startup::terminalSettings().JOBREGISTER = QStringLiteral("1");
        Screen *s = screen();
        QVERIFY(pressButton(s->btnEquipment, QStringLiteral("사출")));
        // Lets pending layout and paint events run before the shot is taken.
        QApplication::processEvents();
        vel::test::shoot(s, QStringLiteral("general_22inch"));
        // An empty result means every grid column fits on the panel.
        QCOMPARE(vel::test::gridFitProblems(s->ss), QString());
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(tst_List22Inch)

#include "tst_list22inch.moc"
