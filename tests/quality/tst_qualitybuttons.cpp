// The quality buttons of the two run screens on a fresh copy of the demo
// plant: absent without [TERMINAL] QUALITYSCREENS=1, inert without a job,
// and with a running job they open the self-inspection and the
// machine-condition sheet of that job's work order (the general edition's
// run screen holds the step in lblseq: the work order is lblProd_No).

#include "dbrows.h"
#include "modaldriver.h"
#include "screencase.h"
#include "shots.h"

#include "db/demodata.h"
#include "db/localip.h"
#include "general/frm_s_dayreport.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"
#include "screens/navigation.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "startup/config.h"
#include "ui/forms.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QTest>

using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryValue;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));
const QString kTerminalIp = QStringLiteral("192.168.10.21");
// The demo's first work order of three days ago, whose painting step runs
// today on 도장 라인 1 (PNT-01, bound to the terminal's address).
const QString kOrder = vel::db::demoWorkOrderNo(kNow.date().addDays(-3), 1);
const QString kStep = kOrder + QStringLiteral("-02");

QString runningRecord()
{
    return queryValue(
        QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq_Sub = '%1' AND ISNULL(Edate, '') = ''")
            .arg(kStep));
}

} // namespace

class tst_QualityButtons : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_QualityButtons() : ScreenCase(kNow) {}

private:
    static void setKey(const QString &value) { vel::startup::terminalSettings().QUALITYSCREENS = value; }

    static frm_S_dayReport_Velmorak *customerRun(bool withJob)
    {
        vel::screens::RunScreenJob job;
        if (withJob) {
            job.seq = kOrder;
            job.demandSu = QStringLiteral("500");
            job.seqSub = kStep;
            job.opSeqSub = runningRecord();
            job.processCode = QStringLiteral("P20");
        }
        vel::screens::openRunScreen(job);
        auto *s = vel::ui::loadedForm<frm_S_dayReport_Velmorak>();
        if (s && !QTest::qWaitForWindowExposed(s))
            qWarning("the run screen was not exposed");
        return s;
    }

    static frm_S_dayReport *generalRun(bool withJob)
    {
        auto *s = vel::ui::form<frm_S_dayReport>();
        vel::general::GeneralRunJob job;
        job.lvEquipment_code = QStringLiteral("PNT-01");
        if (withJob) {
            // A general-edition record holds its step in Seq.
            vel::test::execSql(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Seq = Seq_Sub WHERE Op_Seq_sub = '%1'")
                                   .arg(runningRecord()));
            job.lblseq = kStep;
            job.lblOp_seq_sub = runningRecord();
            job.lblProcess_code = QStringLiteral("P20");
        }
        s->lsOpen(job, nullptr);
        s->show();
        if (!QTest::qWaitForWindowExposed(s))
            qWarning("the general run screen was not exposed");
        return s;
    }

    // A press on `button` opens the self-inspection of the demo order with
    // the part number as the run screen shows it (the general edition shows
    // the product code there); its header is checked and it is cancelled.
    static void opensSelfInspection(vel::ui::TouchButton *button, const QString &pumbun)
    {
        ModalDriver::onNext<frm_S_jajutest>([pumbun](frm_S_jajutest *f) {
            QCOMPARE(f->lbl_seq->text(), kOrder);
            QCOMPARE(f->lblproduct_code->text(), QStringLiteral("P0001"));
            QCOMPARE(f->lblpumbun->text(), pumbun);
            QCOMPARE(f->lbljuya->text(), QStringLiteral("주간"));
            QCOMPARE(f->lbltest_num->text(), QStringLiteral("QS-P0001"));
            QCOMPARE(f->lbl_jaju_num->text(), kNow.date().addDays(-1).toString("yyyyMMdd") + "001");
            QCOMPARE(f->ss->maxRows(), 4);
            QVERIFY(press(f, QStringLiteral("btnExit")));
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
    }

    // A press on `button` opens the machine-condition sheet of the demo
    // order dated `date`, with yesterday's values; it is cancelled.
    static void opensMoldSheet(vel::ui::TouchButton *button, const QString &date, const QString &pumbun)
    {
        ModalDriver::onNext<frm_S_test>([date, pumbun](frm_S_test *f) {
            QCOMPARE(f->lblOp_Seq_Sub->text(), kOrder);
            QCOMPARE(f->lblProduct_code->text(), QStringLiteral("P0001"));
            QCOMPARE(f->lblPumbun->text(), pumbun);
            QCOMPARE(f->lblDate->text(), date);
            QCOMPARE(f->lbl_cylinder.at(0)->text(), QStringLiteral("230"));
            QVERIFY(press(f, QStringLiteral("btnCancel")));
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
    }

    // Presses on both buttons open nothing (a dialog that opened would be
    // reported by the driver's watch).
    static void inert(vel::ui::TouchButton *jaju, vel::ui::TouchButton *mold)
    {
        QTest::mouseClick(jaju, Qt::LeftButton);
        QTest::mouseClick(mold, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QVERIFY(!vel::ui::isLoaded<frm_S_jajutest>());
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase()
    {
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::db::setConfiguredAddress(QString());
        endCase();
    }

    void init()
    {
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::startup::terminalSettings().TERMINALIP = kTerminalIp;
        vel::db::setConfiguredAddress(kTerminalIp);
        ModalDriver::watch();
    }
    void cleanup() { endTest(); }

    // Without the key (or with a value it does not take) both top bars stay
    // as they were.
    void absentWithoutTheKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("missing") << QString();
        QTest::newRow("off") << QStringLiteral("0");
    }
    void absentWithoutTheKey()
    {
        QFETCH(QString, key);
        setKey(key);
        frm_S_dayReport_Velmorak *customer = customerRun(true);
        QVERIFY(customer);
        frm_S_dayReport *general = generalRun(true);
        for (QWidget *bar : {static_cast<QWidget *>(customer->topBar), static_cast<QWidget *>(general->topBar)}) {
            QVERIFY(!bar->findChild<QWidget *>(QStringLiteral("btnJajuTest")));
            QVERIFY(!bar->findChild<QWidget *>(QStringLiteral("btnMoldTest")));
        }
        QVERIFY(!customer->btnJajuTest && !customer->btnMoldTest && !general->btnJajuTest && !general->btnMoldTest);
        vel::test::shoot(customer, QStringLiteral("quality_runscreen_without_key"));
    }

    void customerRunScreen()
    {
        setKey(QStringLiteral("1"));
        frm_S_dayReport_Velmorak *s = customerRun(true);
        QVERIFY(s && s->btnJajuTest && s->btnMoldTest);
        QVERIFY(s->btnJajuTest->isVisible() && s->btnMoldTest->isVisible());
        QCOMPARE(s->btnJajuTest->caption(), QStringLiteral("자주검사"));
        QCOMPARE(s->btnMoldTest->caption(), QStringLiteral("성형조건"));
        // In the bar's free part: right of the second tab, left of the date.
        QVERIFY(s->btnJajuTest->geometry().left() > s->topBar->btnDayReport->geometry().right());
        QVERIFY(s->btnMoldTest->geometry().right() < s->topBar->lblDate->geometry().left());
        vel::test::shoot(s, QStringLiteral("quality_runscreen_with_key"));
        QCOMPARE(s->lblPumbun->text(), QStringLiteral("86513-HV000"));
        opensSelfInspection(s->btnJajuTest, s->lblPumbun->text());
        opensMoldSheet(s->btnMoldTest, s->topBar->lblDate->text(), s->lblPumbun->text());
        // Each opening loads afresh: a second one shows the same header.
        opensSelfInspection(s->btnJajuTest, s->lblPumbun->text());
    }

    void generalRunScreen()
    {
        setKey(QStringLiteral("1"));
        frm_S_dayReport *s = generalRun(true);
        QCOMPARE(s->lblseq->text(), kStep);
        QVERIFY(s->btnJajuTest && s->btnMoldTest);
        QVERIFY(s->btnJajuTest->isVisible() && s->btnMoldTest->isVisible());
        // Neither covers the job end or the clock.
        for (QWidget *w : {static_cast<QWidget *>(s->btnEnd), static_cast<QWidget *>(s->topBar->lblDate),
                           static_cast<QWidget *>(s->topBar->lblTime), static_cast<QWidget *>(s->topBar->btnExit)}) {
            QVERIFY(!s->btnJajuTest->geometry().intersects(w->geometry()));
            QVERIFY(!s->btnMoldTest->geometry().intersects(w->geometry()));
        }
        opensSelfInspection(s->btnJajuTest, s->lblPumbun->text());
        opensMoldSheet(s->btnMoldTest, s->topBar->lblDate->text(), s->lblPumbun->text());
    }

    void inertWithoutAJob()
    {
        setKey(QStringLiteral("1"));
        frm_S_dayReport_Velmorak *customer = customerRun(false);
        QVERIFY(customer && customer->btnJajuTest);
        inert(customer->btnJajuTest, customer->btnMoldTest);
        frm_S_dayReport *general = generalRun(false);
        QVERIFY(general->btnJajuTest);
        inert(general->btnJajuTest, general->btnMoldTest);
        QCOMPARE(queryValue(QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT")).toInt(), 1);
    }
};

QTEST_MAIN(tst_QualityButtons)
#include "tst_qualitybuttons.moc"
