// Bad input on the road of one job, driven through the real screens and
// dialogs on an embedded database: whatever an operator types (search box,
// keypad results, time dialogs, the worker grid's end-time cell, downtime
// minutes, worker searches) and whatever the master data holds (quotes, %,
// _, [, very long texts, empty and Null values) gets a clear message or is
// taken as the screens say; no statement breaks (the error log stays empty)
// and nothing is written half.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "plantfixture.h"
#include "roadfixture.h"
#include "runscreentouch.h"
#include "screencase.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/errorlog.h"
#include "db/sqltext.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "dialogs/keypadform.h"
#include "dialogs/timeentryform.h"
#include "grid/spreadmodel.h"
#include "screens/navigation.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

using road::RunScreen;
using road::Screen;
using vel::test::addWorker;
using vel::test::clickLabel;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::noticesOf;
using vel::test::press;
using vel::test::rowWith;
using vel::test::touch;
using vel::test::touchRowWith;
using vel::test::typeTime;

namespace {

// Texts as long as their columns take (the database refuses longer ones).
const QString kLong100 = QString(100, QChar(0xAC00));
const QString kLong200 = QString(200, QChar(0xAC01));
const QString kVeryLong = QStringLiteral("x").repeated(5000);

// A keypad result as the display holds it when "확인" is touched. An
// empty display is not taken: the keypad stays open and is then cancelled.
void keypadResult(const QString &display)
{
    ModalDriver::onNext<frmKey2>([display](frmKey2 *k) {
        k->Text2->setText(display);
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// Cancels a dialog that is still open.
void cancelIfOpen(QWidget *d)
{
    if (d->isVisible())
        press(d, QStringLiteral("Command14"));
}

// Master data with awkward texts: each order has one step, so its job end
// at the target completes it. SEQ, step, product, process, customer and the
// worker's code carry quotes; the texts carry %, _, [, long and Null values.
QStringList awkwardMasters()
{
    auto s = [](const QString &v) { return QStringLiteral("'") + gfSqlStr(v) + QStringLiteral("'"); };
    QStringList sql = {
        "INSERT INTO B_DEPT (dept_code, dept_name) VALUES ('04', '생산')",
        "UPDATE B_EMPLOYEE SET dept_code = '04'",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E''9', 'O''Brien 김', '04')",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E%1', '100% 박', '04')",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E_2', '언더_바', '04')",
        "INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES ('E[3]', NULL, '04')",
        "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B01', '자재대기')",
        "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B''2', '설비''고장 50%')",
        "INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES ('C''2', 'O''Hara (주) 100%')",
        "INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, type, car_code, unit_code) VALUES "
        "('P''Q', '브라켓 ''L'' 50%_[x]', NULL, '', 'K1', NULL)",
        "INSERT INTO B_PROCESS (process_code, process_Name) VALUES ('P''1', '사''출')",
    };
    struct Order {
        const char *seq;
        QString job;     // Job_Order_No (empty: Null)
        QString project; // Project_Name (empty: Null)
        QString bigo;    // remark (empty: Null)
        const char *product;
        const char *customer;
        const char *process;
    };
    const QList<Order> orders = {
        {"R'0101", QStringLiteral("JO'Q"), QStringLiteral("O'Neil's"), QStringLiteral("it's"), "P'Q", "C'2", "P'1"},
        {"R0102", QStringLiteral("JO%P"), QStringLiteral("50%"), QStringLiteral("%%"), "PA", "C01", "P10"},
        {"R0103", QStringLiteral("JO_U"), QString(), QStringLiteral("_"), "PA", "C01", "P10"},
        {"R0104", QStringLiteral("JO[B]"), QStringLiteral("[a-z]"), QString(), "PA", "C01", "P10"},
        {"R0105", QStringLiteral("작업-가"), kLong100, kLong200, "P'Q", "C'2", "P'1"},
        {"R0106", QString(), QStringLiteral(""), QStringLiteral(""), "PA", "C01", "P10"},
    };
    for (const Order &o : orders) {
        const QString seq = QString::fromUtf8(o.seq);
        const QString nul = QStringLiteral("NULL");
        sql << QStringLiteral(
                   "INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, "
                   "Project_Code, Project_Name, Demand_su) VALUES (%1, '2026-12-01', %2, %3, %4, '', %5, 100)")
                   .arg(s(QStringLiteral("M") + seq), s(QString::fromUtf8(o.customer)), s(QStringLiteral("PO'") + seq),
                        o.job.isEmpty() ? nul : s(o.job), o.project.isNull() ? nul : s(o.project));
        sql << QStringLiteral(
                   "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, "
                   "bigo, end_yn, end_date) VALUES (%1, %2, %3, '2026-12-10', 100, 0, %4, '1', NULL)")
                   .arg(s(seq), s(QStringLiteral("M") + seq), s(QString::fromUtf8(o.product)),
                        o.bigo.isNull() ? nul : s(o.bigo));
        sql << QStringLiteral(
                   "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, "
                   "Wan_date, Progress, qty, EMPLOYEE_Su, employee_No, END_YN) VALUES (%1, %2, 1, %3, %4, "
                   "'2026-12-20', 100, 0, 1, 'E''9', '1')")
                   .arg(s(seq + QStringLiteral("-01")), s(seq), s(QString::fromUtf8(o.product)),
                        s(QString::fromUtf8(o.process)));
    }
    return sql;
}

} // namespace

class tst_BadInput : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_BadInput() : ScreenCase(road::kNow) {}

private:
    QString value(const QString &sql) { return vel::test::queryValueOrNone(sql); }

    QString errorLog() const
    {
        QFile f(vel::db::errorLogPath(m_clock.now()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the only step of `order` from the home screen; the run screen.
    RunScreen *start(const QString &order)
    {
        Screen *list = road::homeScreen();
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        if (!touchRowWith(list->ss, QStringLiteral("작업지시번호"), order, QStringLiteral("작업지시번호")))
            return nullptr;
        if (!touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), order + QStringLiteral("-01"),
                          QStringLiteral("작업지시세부번호")))
            return nullptr;
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        RunScreen *run = vel::ui::loadedForm<RunScreen>();
        return run && run->isVisible() ? run : nullptr;
    }

private slots:
    void initTestCase() { startCase(); }

    void cleanupTestCase() { endCase(); }

    void init()
    {
        QVERIFY(startTest(road::plantStatements(2, 1) + awkwardMasters(), true));
        ModalDriver::watch();
    }

    void cleanup()
    {
        vel::test::closeScreens();
        const QString log = errorLog();
        m_plant.reset();
        // No statement broke on the way, whatever the test looked at.
        QCOMPARE(log, QString());
    }

    // ---- the search box ------------------------------------------------------

    void searchBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        const QStringList all = {"R'0101", "R0001", "R0002", "R0102", "R0103", "R0104", "R0105", "R0106"};
        QStringList withJob = all;
        withJob.removeAll(QStringLiteral("R0106")); // Null job-order number
        // The text is a LIKE pattern: % and _ match anything, [ opens a set.
        QTest::newRow("empty") << "" << all;
        QTest::newRow("quote") << "'" << QStringList{"R'0101"};
        QTest::newRow("percent") << "%" << withJob;
        QTest::newRow("underscore") << "_" << withJob;
        QTest::newRow("JO_") << "JO_" << QStringList{"R'0101", "R0102", "R0103", "R0104"};
        QTest::newRow("set [B]") << "[B]" << QStringList{"R0104"};
        QTest::newRow("open [") << "[" << QStringList{"R0104"}; // an unclosed set: the bracket itself
        QTest::newRow("Korean") << "가" << QStringList{"R0105"};
        QTest::newRow("job number") << "JR0001" << QStringList{"R0001"};
        QTest::newRow("very long") << kVeryLong << QStringList{};
        QTest::newRow("statement in quotes") << "'; DELETE FROM B_CAR; --" << QStringList{};
        QTest::newRow("spaces") << "   " << QStringList{};
    }
    void searchBox()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        Screen *list = road::homeScreen();
        list->txtJobOrder->setText(text);
        QTest::keyClick(list->txtJobOrder, Qt::Key_Return);
        QCOMPARE(list->searchText(), text);
        QStringList shown = column(list->ss, QStringLiteral("작업지시번호"));
        shown.sort();
        QCOMPARE(shown, listed);
        QCOMPARE(m_plant->sink().texts(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_CAR")), QStringLiteral("1"));
        // A refresh keeps the filter and lists the same.
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        QCOMPARE(list->ss->maxRows(), listed.size());
    }

    // ---- keypad results ------------------------------------------------------

    void keypadResults_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("notice"); // empty: none
        QTest::addColumn<QString>("shown");  // the label afterwards
        QTest::addColumn<QString>("saved");  // employee_Su of the record afterwards
        const QString qtyMsg = QStringLiteral("수량은 0부터 9999999까지 입력할 수 있습니다.");
        const QString wkMsg = QStringLiteral("작업 인원은 0부터 999까지 입력할 수 있습니다.");
        QTest::newRow("quantity negative") << "quantity"
                                           << "-5" << qtyMsg << "0"
                                           << "1";
        QTest::newRow("quantity decimal") << "quantity"
                                          << "2.5" << qtyMsg << "0"
                                          << "1";
        QTest::newRow("quantity exponent") << "quantity"
                                           << "1e3" << qtyMsg << "0"
                                           << "1";
        QTest::newRow("quantity 20 digits") << "quantity"
                                            << "99999999999999999999" << qtyMsg << "0"
                                            << "1";
        QTest::newRow("quantity full-width digits") << "quantity"
                                                    << "０７" << qtyMsg << "0"
                                                    << "1";
        QTest::newRow("quantity spaces around") << "quantity"
                                                << " 7 "
                                                << ""
                                                << "7"
                                                << "1";
        QTest::newRow("quantity leading zeros") << "quantity"
                                                << "0007"
                                                << ""
                                                << "7"
                                                << "1";
        QTest::newRow("quantity empty") << "quantity"
                                        << ""
                                        << ""
                                        << "0"
                                        << "1";
        QTest::newRow("quantity quote") << "quantity"
                                        << "7'" << qtyMsg << "0"
                                        << "1";
        QTest::newRow("workers negative") << "workers"
                                          << "-1" << wkMsg << "1"
                                          << "1";
        QTest::newRow("workers decimal") << "workers"
                                         << "1.5" << wkMsg << "1"
                                         << "1";
        QTest::newRow("workers huge") << "workers"
                                      << "1000" << wkMsg << "1"
                                      << "1";
        QTest::newRow("workers 999") << "workers"
                                     << "999"
                                     << ""
                                     << "999"
                                     << "999";
        QTest::newRow("workers statement") << "workers"
                                           << "1; DELETE FROM B_CAR" << wkMsg << "1"
                                           << "1";
    }
    void keypadResults()
    {
        QFETCH(QString, box);
        QFETCH(QString, display);
        QFETCH(QString, notice);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        RunScreen *run = start(QStringLiteral("R0001"));
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        QLabel *label = box == QLatin1String("workers") ? run->lblJakupsu : run->lblOk_Cnt;
        keypadResult(display);
        QCOMPARE(noticesOf(notice.isEmpty() ? 0 : 1, [label] { clickLabel(label); }), notice);
        QCOMPARE(label->text(), shown);
        QCOMPARE(value(QStringLiteral("SELECT employee_Su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record)),
                 saved);
        QCOMPARE(m_plant->sink().texts(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_CAR")), QStringLiteral("1"));
    }

    // ---- time dialogs and the end-time cell ----------------------------------

    void timeEntries_data()
    {
        QTest::addColumn<QString>("where"); // start, end, cell
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("message"); // the input-error box, empty: none
        QTest::addColumn<QString>("shown");   // label or cell afterwards
        const QString startMsg = QStringLiteral("시작시간이 잘못 입력되었습니다.");
        const QString endMsg = QStringLiteral("종료시간이 잘못 입력되었습니다.");
        const QString cellMsg = QStringLiteral("시간입력이 잘못됐습니다.");
        QTest::newRow("start 24:00") << "start"
                                     << "2400" << startMsg << "09:05";
        QTest::newRow("start 99:99") << "start"
                                     << "9999" << startMsg << "09:05";
        QTest::newRow("start one digit") << "start"
                                         << "7" << startMsg << "09:05";
        QTest::newRow("start nothing") << "start"
                                       << ""
                                       << ""
                                       << "09:05";
        QTest::newRow("start 00:00") << "start"
                                     << "0000"
                                     << ""
                                     << "00:00";
        QTest::newRow("end 23:60") << "end"
                                   << "2360" << endMsg << "";
        QTest::newRow("end three digits") << "end"
                                          << "123" << endMsg << "";
        QTest::newRow("end 23:59") << "end"
                                   << "2359"
                                   << ""
                                   << "23:59";
        QTest::newRow("cell 25:00") << "cell"
                                    << "2500" << cellMsg << "";
        QTest::newRow("cell two digits") << "cell"
                                         << "11" << cellMsg << "";
        QTest::newRow("cell 10:30") << "cell"
                                    << "1030"
                                    << ""
                                    << "10:30";
    }
    void timeEntries()
    {
        QFETCH(QString, where);
        QFETCH(QString, digits);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        RunScreen *run = start(QStringLiteral("R0001"));
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        auto drive = [digits](QWidget *d) {
            typeTime(d, digits);
            press(d, QStringLiteral("cmdSave"));
            cancelIfOpen(d); // still open after a refusal: cancel
        };
        const int cellCol = run->ss->colFromId(QStringLiteral("종료시간"));
        if (where == QLatin1String("start")) {
            ModalDriver::onNext<frm_S_starttime>([drive](frm_S_starttime *d) { drive(d); });
            clickLabel(run->lblStTime);
        } else if (where == QLatin1String("end")) {
            ModalDriver::onNext<frm_S_endtime>([drive](frm_S_endtime *d) { drive(d); });
            clickLabel(run->lblEdTime);
        } else {
            addWorker(run, QStringLiteral("E01"));
            ModalDriver::onNext<frm_S_Usertime>([drive](frm_S_Usertime *d) { drive(d); });
            touch(run->ss, 1, cellCol);
        }
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_plant->sink().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (where == QLatin1String("start"))
            QCOMPARE(run->lblStTime->text(), shown);
        else if (where == QLatin1String("end"))
            QCOMPARE(run->lblEdTime->text(), shown);
        else
            QCOMPARE(run->ss->text(cellCol, 1), shown);
        // The times are the screen's until the job end: the record keeps its start.
        QCOMPARE(value(QStringLiteral("SELECT Stime FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record)),
                 QStringLiteral("09:05"));
        run->Timer1_Timer();
        QVERIFY(!run->lblMin->text().startsWith(QLatin1Char('-')));
    }

    // ---- downtime minutes ----------------------------------------------------

    void downtimeMinutes_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("saved"); // minutes in P_BIGADONG, empty: no row
        QTest::newRow("negative") << "-5" << true << "";
        QTest::newRow("decimal") << "2.5" << true << "";
        QTest::newRow("20 digits") << "99999999999999999999" << true << "";
        QTest::newRow("quote") << "5'" << true << "";
        QTest::newRow("30") << "30" << false << "30";
        QTest::newRow("zero") << "0" << false << "";
    }
    void downtimeMinutes()
    {
        QFETCH(QString, display);
        QFETCH(bool, refused);
        QFETCH(QString, saved);
        RunScreen *run = start(QStringLiteral("R0001"));
        QVERIFY(run);
        QString notice;
        ModalDriver::onNext<frm_S_bigadong2>([display, refused, &notice](frm_S_bigadong2 *d) {
            keypadResult(display);
            if (refused)
                ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *m) {
                    notice = m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
            // The reason with the quote in its code.
            QVERIFY(touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B'2"), QStringLiteral("분")));
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(notice.isEmpty(), !refused);
        if (refused)
            QVERIFY2(notice.contains(QStringLiteral("분")), qPrintable(notice));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_BIGADONG")),
                 saved.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        if (!saved.isEmpty())
            QCOMPARE(value(QStringLiteral("SELECT CAST(Min AS INT) FROM P_BIGADONG WHERE bigadong_code = 'B''2'")),
                     saved);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- worker codes --------------------------------------------------------

    void workerSearch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("listed"); // worker numbers, sorted
        // What is typed is looked for as it stands: % _ [ match themselves.
        QTest::newRow("quote in number") << ""
                                         << "'" << QStringList{"E'9"};
        QTest::newRow("percent in number") << ""
                                           << "%" << QStringList{"E%1"};
        QTest::newRow("underscore in number") << ""
                                              << "_" << QStringList{"E_2"};
        QTest::newRow("bracket in number") << ""
                                           << "[" << QStringList{"E[3]"};
        QTest::newRow("quote in name") << "O'B"
                                       << "" << QStringList{"E'9"};
        QTest::newRow("percent in name") << "%"
                                         << "" << QStringList{"E%1"};
        QTest::newRow("very long name") << kVeryLong << "" << QStringList{};
        QTest::newRow("Korean name") << "김"
                                     << "" << QStringList{"E'9", "E01"};
        QTest::newRow("both") << "박"
                              << "E%" << QStringList{"E%1"};
    }
    void workerSearch()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QStringList, listed);
        RunScreen *run = start(QStringLiteral("R0001"));
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        QStringList found;
        ModalDriver::onNext<frm_S_employee>([&](frm_S_employee *d) {
            d->txtemployee_name->setText(name);
            d->txtemployee_no->setText(number);
            press(d, QStringLiteral("cmd_query(0)"));
            found = column(d->ss, QStringLiteral("사번"));
            found.sort();
            // Choose the first found: the record takes the code as it is.
            if (!found.isEmpty())
                touch(d->ss, 1, d->ss->colFromId(QStringLiteral("작업자명")));
            press(d, QStringLiteral("cmdSave"));
            cancelIfOpen(d); // nobody found: the save keeps the picker open
        });
        clickLabel(run->lblEmployee_name);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(found, listed);
        QCOMPARE(m_plant->sink().texts(), QStringList());
        const QString saved =
            value(QStringLiteral("SELECT employee_No FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(record));
        if (listed.isEmpty())
            QCOMPARE(saved, QStringLiteral("E01"));
        else
            QVERIFY2(listed.contains(saved), qPrintable(saved));
        QCOMPARE(run->lblemployee_no->text(), saved);
    }

    // ---- awkward master data through the whole road -------------------------

    void awkwardMastersRoad_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("quotes in every key") << "R'0101";
        QTest::newRow("percent") << "R0102";
        QTest::newRow("underscore, Null project") << "R0103";
        QTest::newRow("brackets, Null remark") << "R0104";
        QTest::newRow("long Korean texts") << "R0105";
        QTest::newRow("Null job-order number, empty texts") << "R0106";
    }
    void awkwardMastersRoad()
    {
        QFETCH(QString, order);
        const QString step = order + QStringLiteral("-01");
        auto q = [](const QString &v) { return gfSqlStr(v); };
        RunScreen *run = start(order);
        QVERIFY2(run, qPrintable(m_plant->sink().texts().join('|')));
        const QString record = run->lblOp_seq_sub->text();
        QCOMPARE(record, road::kDay + QStringLiteral("001"));
        QCOMPARE(run->lblSeq_Sub->text(), step);

        addWorker(run, QStringLiteral("E'9"));
        addWorker(run, QStringLiteral("E[3]")); // a worker without a name
        keypadResult(QStringLiteral("100"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        m_clock.set(QDateTime(road::kNow.date(), QTime(10, 5, 0)));
        run->Timer1_Timer();
        QCOMPARE(noticesOf(2, [run] { QTest::mouseClick(run->btnEnd, Qt::LeftButton); }),
                 QStringLiteral("저장이 완료되었습니다.|최종작업완료."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_plant->sink().texts(), QStringList());

        // Everything written whole, under the awkward keys as they are.
        QCOMPARE(
            value(QStringLiteral("SELECT Seq + '|' + Seq_Sub + '|' + CAST(CAST(Qty AS INT) AS VARCHAR(10)) + '|' + "
                                 "Etime FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                      .arg(record)),
            order + QLatin1Char('|') + step + QStringLiteral("|100|10:05"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER WHERE Seq_sub = '%1' AND ETime = '10:05'")
                           .arg(q(step))),
                 QStringLiteral("2"));
        QCOMPARE(value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(q(step))),
                 QStringLiteral("3"));
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(q(order))),
                 QStringLiteral("3"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO")), QStringLiteral("1"));
        // Nothing else touched: the other orders are still open.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '1'")),
                 QStringLiteral("7"));
    }
};

QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
