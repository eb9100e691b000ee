// The job registration dialog (frm_S_Jakup) driven offscreen on fresh
// embedded plants: the products of the chosen process and machine, the job
// row it writes and its number (the day's next serial over PROD_NO, "IN3"
// skipping one, nothing past 999, two terminals never sharing one), what
// must write nothing (close, no product, a failing insert), values with
// quotes, and the opening rule of the "작업등록" button.

#include "dbrows.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantrows.h"
#include "queryplan.h"
#include "screencase.h"
#include "shots.h"

#include "db/sqliteengine.h"
#include "db/sqltext.h"
#include "db/tsql/translator.h"
#include "general/frm_s_jakup.h"
#include "general/jobregister.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <sqlite3.h>

using vel::general::JobRegisterInput;
using vel::general::JobRegisterOutcome;
using vel::general::JobRegisterSelection;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::press;
using vel::test::queryLines;

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 11, 12));
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kFailed = QStringLiteral("저장 실패");
const QString kChoose = QStringLiteral("품번을 선택해주십시오.");

// Products PA 86513-HV000 and PB 86614-HV000 (car K1 HV300), and PQ'1
// Q'-100 (car K1); machines set up for them by process:
//   P10 사출 on INJ-01: PA, PB     P20 도장 on PNT-01: PB
//   IN3 on INS-01: PA              P'9 on M'1: PQ'1
QStringList plantRows()
{
    QStringList s = vel::test::plant::masterRows({"PA", "PB"}, {"P10", "P20"}, {});
    s << "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, car_code, unit_code) "
         "VALUES ('PQ''1', 'O''링 가이드', 'Q''-100', 'K1', 'EA')";
    const char *setups[][3] = {
        {"INJ-01", "P10", "PA"}, {"INJ-01", "P10", "PB"}, {"PNT-01", "P20", "PB"},
        {"INS-01", "IN3", "PA"}, {"M'1", "P'9", "PQ'1"},
    };
    for (const auto &u : setups)
        s << QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                            "VALUES ('%1', '%2', '%3')")
                 .arg(gfSqlStr(QString::fromUtf8(u[0])), gfSqlStr(QString::fromUtf8(u[1])),
                      gfSqlStr(QString::fromUtf8(u[2])));
    return s;
}

// An existing job numbered `number` (its SEQ as the dialog would write it).
QString jobRow(const QString &number)
{
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, end_yn) VALUES ('%1', '%2', '1')")
        .arg(number + QStringLiteral("1"), number);
}

JobRegisterSelection selection(const QString &process, const QString &machine)
{
    JobRegisterSelection s;
    s.processSelected = true;
    s.machineSelected = true;
    s.processCode = process;
    s.processName = QStringLiteral("공정 ") + process;
    s.equipmentCode = machine;
    s.equipmentName = QStringLiteral("설비 ") + machine.trimmed();
    return s;
}

QString jobTable() { return vel::test::queryCells(QStringLiteral("SELECT * FROM B_JAKUPJISI_MASTER ORDER BY SEQ")); }

QStringList jobNumbers()
{
    return queryLines(QStringLiteral("SELECT PROD_NO + '|' + SEQ FROM B_JAKUPJISI_MASTER "
                                     "WHERE LEFT(PROD_NO,8) = '20261215' ORDER BY PROD_NO"));
}

} // namespace

class tst_JobRegister : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_JobRegister() : ScreenCase(kNow) {}

private:
    // Opens the dialog as the "작업등록" button does, for a process and a
    // machine shown selected.
    frm_S_Jakup *open(const QString &process, const QString &machine)
    {
        vel::general::openJobRegistration(selection(process, machine), nullptr);
        frm_S_Jakup *d = vel::ui::loadedForm<frm_S_Jakup>();
        if (d && !QTest::qWaitForWindowExposed(d))
            return nullptr;
        return d;
    }

    // A finger on the product's row, on its car name: the offscreen display
    // is 800x600, and the grid's kinetic scrolling hands a touch on only
    // where the display has a window under it.
    static bool touchProduct(frm_S_Jakup *d, const QString &partNumber)
    {
        return vel::test::touchRowWith(d->ss, QStringLiteral("품번"), partNumber, QStringLiteral("차종명"));
    }

    static QString save(frm_S_Jakup *d)
    {
        return noticeOf([d] { press(d, QStringLiteral("cmdSave")); });
    }

    // Registers `partNumber` on the machine; the notice shown.
    QString registerJob(const QString &process, const QString &machine, const QString &partNumber)
    {
        frm_S_Jakup *d = open(process, machine);
        if (!d)
            return QStringLiteral("<no dialog>");
        if (!touchProduct(d, partNumber))
            return QStringLiteral("<no row %1>").arg(partNumber);
        return save(d);
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init() { QVERIFY(startTest(plantRows())); }
    void cleanup() { endTest(); }

    // The list shows what B_EQUIPMENT_TIME assigns to the process AND the
    // machine, with the chosen names on top and the codes kept hidden.
    void productsOfTheProcessAndMachine_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QStringList>("listed"); // car name | part number | product name | code
        const QString pa = QStringLiteral("HV300|86513-HV000|프론트 범퍼 브라켓 LH|PA");
        const QString pb = QStringLiteral("HV300|86614-HV000|리어 범퍼 브라켓 RH|PB");
        QTest::newRow("two products") << "P10"
                                      << "INJ-01" << QStringList{pa, pb};
        QTest::newRow("one product") << "P20"
                                     << "PNT-01" << QStringList{pb};
        QTest::newRow("machine of another process") << "P10"
                                                    << "PNT-01" << QStringList{};
        QTest::newRow("quotes") << "P'9"
                                << "M'1" << QStringList{QStringLiteral("HV300|Q'-100|O'링 가이드|PQ'1")};
    }
    void productsOfTheProcessAndMachine()
    {
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QStringList, listed);
        frm_S_Jakup *d = open(process, machine);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->txtprocess_name->text(), QStringLiteral("공정 ") + process);
        QCOMPARE(d->txtequipment_name->text(), QStringLiteral("설비 ") + machine);
        QVERIFY(!d->txtprocess_code->isVisible());
        QVERIFY(!d->txtequipment_code->isVisible());
        QStringList rows;
        for (int r = 1; r <= d->ss->maxRows(); ++r) {
            QStringList cells;
            for (const char *id : {"차종명", "품번", "품명", "product_code"})
                cells << d->ss->text(d->ss->colFromId(QString::fromUtf8(id)), r);
            rows << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, listed);
        for (const char *hidden : {"차종코드", "product_code"})
            QVERIFY(d->ss->isColumnHidden(d->ss->colFromId(QString::fromUtf8(hidden)) - 1));
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    // The list statement as it is sent: a value with a quote stays one value.
    void productStatement()
    {
        frm_S_Jakup *d = open(QStringLiteral("P'9"), QStringLiteral("M'1"));
        QVERIFY(d);
        QCOMPARE(gSql,
                 QStringLiteral("\nSELECT"
                                "\n    B_CAR.car_code as car_code,"
                                "\n    B_CAR.car_name as car_name,"
                                "\n    B_PM.product_code as product_code,"
                                "\n    B_PM.pumbun as pumbun,"
                                "\n    B_PM.product_name as product_name"
                                "\n    FROM B_EQUIPMENT_TIME B_ET"
                                "\n    JOIN B_PRODUCT_MASTER B_PM on B_PM.product_code = B_ET.product_code"
                                "\n    JOIN B_CAR B_CAR on B_PM.car_code = B_CAR.car_code"
                                "\n    WHERE B_ET.process_code = 'P''9'"
                                "\n    AND B_ET.equipment_code = 'M''1'"));
    }

    // "조회" lists again: a product set up meanwhile appears.
    void refreshListsAgain()
    {
        frm_S_Jakup *d = open(QStringLiteral("P20"), QStringLiteral("PNT-01"));
        QVERIFY(d);
        QCOMPARE(vel::test::column(d->ss, QStringLiteral("품번")), QStringList{"86614-HV000"});
        vel::test::execSql(QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                                          "VALUES ('PNT-01', 'P20', 'PA')"));
        QVERIFY(press(d, QStringLiteral("cmd_query(0)")));
        QCOMPARE(vel::test::column(d->ss, QStringLiteral("품번")), (QStringList{"86614-HV000", "86513-HV000"}));
    }

    // The saved row, every column: the machine code trimmed, the user as
    // logged in, quotes kept as typed; the dialog is gone after the notice.
    void savedRow_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("row");
        const QString tail = QStringLiteral("|0|1|1|1||||1||001|2026-12-15|101112|");
        QTest::newRow("machine code with blanks")
            << "P10"
            << "INJ-01  "
            << "86614-HV000"
            << "E01"
            << QStringLiteral("20261215001|202612150011|P10|2026-12-15|INJ-01|PB|PB|86614-HV000|") + tail + "E01";
        QTest::newRow("quotes") << "P'9"
                                << "M'1"
                                << "Q'-100"
                                << "O'K1"
                                << QStringLiteral("20261215001|202612150011|P'9|2026-12-15|M'1|PQ'1|PQ'1|Q'-100|")
                + tail + "O'K1";
    }
    void savedRow()
    {
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QString, partNumber);
        QFETCH(QString, user);
        QFETCH(QString, row);
        gUserID = user;
        frm_S_Jakup *d = open(process, machine);
        QVERIFY(d);
        QPointer<frm_S_Jakup> alive(d);
        QVERIFY(touchProduct(d, partNumber));
        QCOMPARE(save(d), kSaved);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QVERIFY(!vel::ui::loadedForm<frm_S_Jakup>());
        QCOMPARE(queryLines(QStringLiteral(
                     "SELECT prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code, product_code, "
                     "pumbun, palette_code, Plan_Qty, order_qty, end_yn, employee_Su, employee, employee_No, "
                     "Bom_Code, Juya_Gubun, jisi_time, sunbun, last_date, last_time, user_id "
                     "FROM B_JAKUPJISI_MASTER")),
                 QStringList{row});
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    // The day's next number over PROD_NO, whatever other days hold; "IN3"
    // takes the serial after the next; past the day's 999th nothing is
    // written and the dialog stays open.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("number"); // empty: nothing written
        QTest::newRow("first of the day") << QStringList{} << "P10" << kSaved << "20261215001";
        QTest::newRow("next") << QStringList{"20261215001"} << "P10" << kSaved << "20261215002";
        QTest::newRow("other days do not count")
            << QStringList{"20261214999", "20261216005", "WO-1"} << "P10" << kSaved << "20261215001";
        QTest::newRow("carry") << QStringList{"20261215001", "20261215009"} << "P10" << kSaved << "20261215010";
        QTest::newRow("the 999th") << QStringList{"20261215998"} << "P10" << kSaved << "20261215999";
        QTest::newRow("past 999") << QStringList{"20261215999"} << "P10" << kFailed << "";
        QTest::newRow("IN3 first of the day") << QStringList{} << "IN3" << kSaved << "20261215002";
        QTest::newRow("IN3 skips one") << QStringList{"20261215005"} << "IN3" << kSaved << "20261215007";
        QTest::newRow("IN3 to 999") << QStringList{"20261215997"} << "IN3" << kSaved << "20261215999";
        QTest::newRow("IN3 past 999") << QStringList{"20261215998"} << "IN3" << kFailed << "";
    }
    void numbering()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, process);
        QFETCH(QString, notice);
        QFETCH(QString, number);
        for (const QString &n : existing)
            vel::test::execSql(jobRow(n));
        const QString before = jobTable();
        const QString machine = process == QLatin1String("IN3") ? QStringLiteral("INS-01") : QStringLiteral("INJ-01");

        frm_S_Jakup *d = open(process, machine);
        QVERIFY(d);
        QPointer<frm_S_Jakup> alive(d);
        QVERIFY(touchProduct(d, QStringLiteral("86513-HV000")));
        QCOMPARE(save(d), notice);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (number.isEmpty()) {
            QCOMPARE(jobTable(), before);
            QVERIFY(alive && alive->isVisible()); // the operator may close it or try again
            QCOMPARE(int(alive->lastResult().outcome), int(JobRegisterOutcome::SaveFailed));
        } else {
            QVERIFY(!alive);
            QCOMPARE(queryLines(QStringLiteral("SELECT seq FROM B_JAKUPJISI_MASTER WHERE PROD_NO = '") + number
                                + QStringLiteral("'")),
                     QStringList{number + QStringLiteral("1")});
            QCOMPARE(queryLines(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")),
                     QStringList{QString::number(existing.size() + 1)});
        }
    }

    // One registration after another through the dialog: 001, then 002.
    void consecutiveRegistrations()
    {
        QCOMPARE(registerJob(QStringLiteral("P20"), QStringLiteral("PNT-01"), QStringLiteral("86614-HV000")), kSaved);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(registerJob(QStringLiteral("P10"), QStringLiteral("INJ-01"), QStringLiteral("86513-HV000")), kSaved);
        QCOMPARE(queryLines(QStringLiteral("SELECT PROD_NO + '|' + SEQ + '|' + equipment_code FROM "
                                           "B_JAKUPJISI_MASTER ORDER BY PROD_NO")),
                 (QStringList{"20261215001|202612150011|PNT-01", "20261215002|202612150021|INJ-01"}));
    }

    // Two terminals that both decided to save before either wrote: each
    // insert numbers from what is there when it runs, so they differ.
    void interleavedRegistrationsGetDifferentNumbers()
    {
        JobRegisterInput a;
        a.processCode = QStringLiteral("P10");
        a.equipmentCode = QStringLiteral("INJ-01");
        a.hasProduct = true;
        a.productCode = QStringLiteral("PA");
        a.partNumber = QStringLiteral("86513-HV000");
        JobRegisterInput b = a;
        b.processCode = QStringLiteral("P20");
        b.equipmentCode = QStringLiteral("PNT-01");
        b.productCode = QStringLiteral("PB");
        b.partNumber = QStringLiteral("86614-HV000");

        const auto planA = vel::general::planJobRegister(a);
        const auto planB = vel::general::planJobRegister(b);
        const auto runA = vel::general::runJobRegister(planA);
        const auto runB = vel::general::runJobRegister(planB);
        QCOMPARE(int(runA.outcome), int(JobRegisterOutcome::Saved));
        QCOMPARE(int(runB.outcome), int(JobRegisterOutcome::Saved));
        QCOMPARE(runA.number, QStringLiteral("20261215001"));
        QCOMPARE(runB.number, QStringLiteral("20261215002"));
        QCOMPARE(jobNumbers(), (QStringList{"20261215001|202612150011", "20261215002|202612150021"}));
    }

    // The number is found in the day's range of the PROD_NO index, not by
    // reading every job there is: by the insert and by the read-back.
    void numberSearchesTheDaysRangeOfTheIndex_data()
    {
        QTest::addColumn<QString>("sql");
        vel::general::JobRegisterValues v;
        v.processCode = QStringLiteral("P10");
        v.dayDigits = QStringLiteral("20261215");
        QTest::newRow("insert") << vel::general::sqlInsertJob(v);
        QTest::newRow("read-back") << vel::general::sqlRegisteredNumber(v);
    }
    void numberSearchesTheDaysRangeOfTheIndex()
    {
        QFETCH(QString, sql);
        QString error;
        // The plan of the SELECT that feeds the insert.
        const QString all = vel::test::queryPlan(m_plant->db(), sql, error);
        QVERIFY2(!all.isEmpty(), qPrintable(error));
        QVERIFY2(all.contains(QStringLiteral("IX_B_JAKUPJISI_MASTER_prodno (PROD_NO>? AND PROD_NO<?)")),
                 qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("SCAN B_JAKUPJISI_MASTER")), qPrintable(all));
    }

    // Closing writes nothing, also after a product was touched.
    void closeWritesNothing()
    {
        const QString before = jobTable();
        frm_S_Jakup *d = open(QStringLiteral("P10"), QStringLiteral("INJ-01"));
        QVERIFY(d);
        QPointer<frm_S_Jakup> alive(d);
        QVERIFY(touchProduct(d, QStringLiteral("86614-HV000")));
        QVERIFY(press(d, QStringLiteral("Command14")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QCOMPARE(jobTable(), before);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // Without a chosen product nothing is written and the dialog stays:
    // an empty list, no row touched, or a touch the refresh undid.
    void noProductChosen_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("touched"); // part number touched first, if any
        QTest::addColumn<bool>("refresh");
        QTest::newRow("empty list") << "P10"
                                    << "PNT-01"
                                    << "" << false;
        QTest::newRow("no row touched") << "P10"
                                        << "INJ-01"
                                        << "" << false;
        QTest::newRow("touched, then listed again") << "P10"
                                                    << "INJ-01"
                                                    << "86614-HV000" << true;
    }
    void noProductChosen()
    {
        QFETCH(QString, process);
        QFETCH(QString, machine);
        QFETCH(QString, touched);
        QFETCH(bool, refresh);
        const QString before = jobTable();
        frm_S_Jakup *d = open(process, machine);
        QVERIFY(d);
        if (!touched.isEmpty())
            QVERIFY(touchProduct(d, touched));
        if (refresh)
            QVERIFY(press(d, QStringLiteral("cmd_query(0)")));
        QCOMPARE(save(d), kChoose);
        QCOMPARE(jobTable(), before);
        QVERIFY(d->isVisible());
        QCOMPARE(vel::ui::loadedForm<frm_S_Jakup>(), d);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A failing insert (the number read from a day's PROD_NO that is no
    // number; a SEQ already taken): "저장 실패", nothing written, the dialog
    // stays open for another try.
    void failedInsertKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("serial is no number") << QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, end_yn) VALUES ('X1', '202612150A1', '1')");
        QTest::newRow("seq taken") << QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, end_yn) VALUES ('202612150011', 'OTHER', '1')");
    }
    void failedInsertKeepsTheDialog()
    {
        QFETCH(QString, existing);
        vel::test::execSql(existing);
        const QString before = jobTable();
        frm_S_Jakup *d = open(QStringLiteral("P10"), QStringLiteral("INJ-01"));
        QVERIFY(d);
        QVERIFY(touchProduct(d, QStringLiteral("86513-HV000")));
        QCOMPARE(save(d), kFailed);
        QCOMPARE(jobTable(), before);
        QVERIFY(d->isVisible());
        QCOMPARE(m_plant->sink().shown().size(), 1); // the error handler's box
    }

    // The opening rule: a process first, then a machine; with both the
    // dialog opens beside the screen (not modal), centred on the display.
    void openingRule_data()
    {
        QTest::addColumn<bool>("process");
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QString>("notice"); // empty: the dialog opens
        QTest::newRow("nothing selected") << false << false << "공정을 먼저 선택하십시오.";
        QTest::newRow("machine without process") << false << true << "공정을 먼저 선택하십시오.";
        QTest::newRow("process without machine") << true << false << "설비를 선택해주십시오.";
        QTest::newRow("both") << true << true << "";
    }
    void openingRule()
    {
        QFETCH(bool, process);
        QFETCH(bool, machine);
        QFETCH(QString, notice);
        JobRegisterSelection s = selection(QStringLiteral("P10"), QStringLiteral("INJ-01"));
        s.processSelected = process;
        s.machineSelected = machine;
        QWidget opener;
        if (!notice.isEmpty()) {
            QCOMPARE(noticeOf([&] { vel::general::openJobRegistration(s, &opener); }), notice);
            QVERIFY(!vel::ui::loadedForm<frm_S_Jakup>());
            return;
        }
        ModalDriver::watch(); // a modal box here would be a fault
        vel::general::openJobRegistration(s, nullptr);
        frm_S_Jakup *d = vel::ui::loadedForm<frm_S_Jakup>();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(!d->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(d->ss->maxRows(), 2);
        QCOMPARE(d->geometry().center(), vel::ui::displayGeometry().center());
        QVERIFY(ModalDriver::finish());
    }

    // The picture, and a list that reads well on the panel.
    void picture()
    {
        frm_S_Jakup *d = open(QStringLiteral("P10"), QStringLiteral("INJ-01"));
        QVERIFY(d);
        QVERIFY(touchProduct(d, QStringLiteral("86513-HV000")));
        QVERIFY(QRect(0, 0, 1920, 1040).contains(d->frameGeometry()));
        for (const auto *b : d->findChildren<vel::ui::TouchButton *>()) {
            QVERIFY2(b->width() >= 120 && b->height() >= 90, qPrintable(b->objectName()));
            QVERIFY2(b->fittedPointSize() >= 14, qPrintable(b->objectName()));
        }
        const QString problems = vel::test::gridFitProblems(d->ss);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        vel::test::shoot(d, QStringLiteral("frm_S_Jakup"));
    }
};

QTEST_MAIN(tst_JobRegister)
#include "tst_jobregister.moc"
