// Bad input on the road of one job, driven through the real screens and
// dialogs on an embedded database: whatever an operator types (search box,
// keypad results, time dialogs, the worker grid's end-time cell, downtime
// minutes, worker searches, the log-in boxes) and whatever the master data
// holds (quotes, %, _, [, comment marks, very long texts, empty and Null
// values, more processes than buttons; on the home screen and on the
// general-edition step and 22-inch job lists with the job registration)
// gets a clear message or is taken as the screens say; no statement breaks
// (the error log stays empty) and nothing is written half.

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
#include "db/localip.h"
#include "db/sqltext.h"
#include "dialogs/employeepickerform.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "dialogs/keypadform.h"
#include "dialogs/timeentryform.h"
#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "general/handover.h"
#include "grid/spreadmodel.h"
#include "login/frmlogin.h"
#include "screens/navigation.h"
#include "startup/config.h"
#include "ui/touchbutton.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

using road::RunScreen;
using road::Screen;
using vel::test::addWorker;
using vel::test::clickLabel;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::noticeOf;
using vel::test::noticesOf;
using vel::test::press;
using vel::test::rowWith;
using vel::test::touch;
using vel::test::touchRowWith;
using vel::test::typeTime;

namespace {

// Texts as long as their columns take (the database refuses longer ones).
const QString kLong100 = QString(100, QChar(0xAC00));
// Each text is one repeated Hangul syllable, so its length in QChar units equals its column width:
// kLong100 fills a 100-character column and this one a 200-character column. R0105 uses them as
// project name and remark.
const QString kLong200 = QString(200, QChar(0xAC01));
// Far longer than any box or column. The search tests use it to get an empty list, and the log-in
// boxes cut it to their 10 and 8 characters.
const QString kVeryLong = QStringLiteral("x").repeated(5000);

// A keypad result as the display holds it when "확인" is touched. An
// empty display is not taken: the keypad stays open and is then cancelled.
void keypadResult(const QString &display)
{
    // The handler is only registered here and runs when the screen next opens the keypad, so
    // callers must call this before the click that opens it. The display text is captured by value
    // because the handler runs after this function has returned.
    ModalDriver::onNext<frmKey2>([display](frmKey2 *k) {
        k->Text2->setText(display);
        // A display the keypad refuses leaves it open. The following cancel closes it so the
        // screen's modal call returns and the test does not hang.
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// Cancels a dialog that is still open.
void cancelIfOpen(QWidget *d)
{
    // Used after a save: an accepted save has already closed the dialog, so the cancel is pressed
    // only when the dialog refused and stayed open.
    if (d->isVisible())
        press(d, QStringLiteral("Command14"));
}

// Master data with awkward texts: each order has one step, so its job end
// at the target completes it. SEQ, step, product, process, customer and the
// worker's code carry quotes; the texts carry %, _, [, long and Null values.
QStringList awkwardMasters()
{
    // Wraps a value in quotes after passing it through gfSqlStr, so awkward keys such as R'0101
    // can be embedded in the statements built below.
    auto s = [](const QString &v) { return QStringLiteral("'") + gfSqlStr(v) + QStringLiteral("'"); };
    // Hand-written literals with doubled quotes. The UPDATE gives every employee already present
    // department 04 before the four new workers with a quote, %, _ and [ in their numbers (one
    // with a Null name) are added.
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
    // The key fields are byte strings turned into QString with fromUtf8. The three QString fields
    // let a row tell a Null QString() apart from the non-null empty QStringLiteral("").
    struct Order {
        const char *seq;
        QString job;     // Job_Order_No (empty: Null)
        QString project; // Project_Name (empty: Null)
        QString bigo;    // remark (empty: Null)
        const char *product;
        const char *customer;
        const char *process;
    };
    // Six orders: R'0101 and R0105 use the quoted product, customer and process; the rest use PA,
    // C01 and P10. Each row exercises one kind of awkward text, matching the awkwardMastersRoad
    // rows.
    const QList<Order> orders = {
        {"R'0101", QStringLiteral("JO'Q"), QStringLiteral("O'Neil's"), QStringLiteral("it's"), "P'Q", "C'2", "P'1"},
        {"R0102", QStringLiteral("JO%P"), QStringLiteral("50%"), QStringLiteral("%%"), "PA", "C01", "P10"},
        {"R0103", QStringLiteral("JO_U"), QString(), QStringLiteral("_"), "PA", "C01", "P10"},
        {"R0104", QStringLiteral("JO[B]"), QStringLiteral("[a-z]"), QString(), "PA", "C01", "P10"},
        {"R0105", QStringLiteral("작업-가"), kLong100, kLong200, "P'Q", "C'2", "P'1"},
        {"R0106", QString(), QStringLiteral(""), QStringLiteral(""), "PA", "C01", "P10"},
    };
    // Each order gets an order row, a work-instruction master and exactly one step, seq+"-01",
    // with Jakup_Sun 1. Because it is the only step, ending it at the target quantity ends the
    // master. Example: R'0101 gives Manage_No MR'0101, order_no PO'R'0101 and step R'0101-01.
    for (const Order &o : orders) {
        const QString seq = QString::fromUtf8(o.seq);
        // Inserted without quotes so the column gets Null rather than the text NULL.
        const QString nul = QStringLiteral("NULL");
        // The job number tests isEmpty while project and remark test isNull. R0106's empty job
        // therefore becomes Null, its "" project stays an empty text, and R0103's QString()
        // project becomes Null.
        sql << QStringLiteral(
                   "INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, "
                   "Project_Code, Project_Name, Demand_su) VALUES (%1, '2026-12-01', %2, %3, %4, '', %5, 100)")
                   .arg(s(QStringLiteral("M") + seq), s(QString::fromUtf8(o.customer)), s(QStringLiteral("PO'") + seq),
                        o.job.isEmpty() ? nul : s(o.job), o.project.isNull() ? nul : s(o.project));
        // end_yn '1' is the open state. awkwardMastersRoad expects 3 after the end and counts the
        // rows still at '1'.
        sql << QStringLiteral(
                   "INSERT INTO B_JAKUPJISI_MASTER (SEQ, Manage_No, product_code, Jisi_Date, order_qty, QTY, "
                   "bigo, end_yn, end_date) VALUES (%1, %2, %3, '2026-12-10', 100, 0, %4, '1', NULL)")
                   .arg(s(seq), s(QStringLiteral("M") + seq), s(QString::fromUtf8(o.product)),
                        o.bigo.isNull() ? nul : s(o.bigo));
        // Every step names the worker E'9 through a doubled-quote literal and starts open with
        // END_YN '1' and a quantity of 0 out of 100.
        sql << QStringLiteral(
                   "INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, process_code, "
                   "Wan_date, Progress, qty, EMPLOYEE_Su, employee_No, END_YN) VALUES (%1, %2, 1, %3, %4, "
                   "'2026-12-20', 100, 0, 1, 'E''9', '1')")
                   .arg(s(seq + QStringLiteral("-01")), s(seq), s(QString::fromUtf8(o.product)),
                        s(QString::fromUtf8(o.process)));
    }
    // Callers append these rows after road::plantStatements, so the orders built there (R0001,
    // R0002) sit beside these six.
    return sql;
}

// The address the general screens' terminal is bound to.
const QString kAddress = QStringLiteral("10.0.0.21");

// A plant for the general-edition screens: product, process and machine
// (bound to kAddress, set up for the product) named by `keys` (process,
// machine, work order, item, product, part number) and `names` (process,
// machine, product; "<null>" for Null), `more` other processes with a
// machine each, and two items not started on the machine: for the step
// list the steps `item` and `item`b of work order `order`, for the 22-inch
// list the single-table jobs `item` and `item`b numbered `order` and
// `order`b.
QStringList generalMasters(bool jobList, const QStringList &keys, const QStringList &names, int more)
{
    // "<null>" becomes a bare NULL while "" stays an empty quoted text. This lets the "empty and
    // Null names" row test both at once.
    const auto s = [](const QString &v) {
        return v == QLatin1String("<null>") ? QStringLiteral("NULL") : QStringLiteral("'") + gfSqlStr(v) + "'";
    };
    // The order of keys is fixed: process, machine, work order, item, product, and at index 5 the
    // part number used in the product row.
    const QString process = keys.at(0), machine = keys.at(1), order = keys.at(2), item = keys.at(3),
                  product = keys.at(4);
    QStringList sql = vel::test::plant::masterRows({}, {}, {"E01"});
    // The product's part number keys.at(5) is what the 22-inch registration is later expected to
    // copy into pumbun, e.g. Q'-1 or an empty text.
    sql << QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, car_code, unit_code) "
                          "VALUES (%1, %2, %3, 'K1', 'EA')")
               .arg(s(product), s(names.at(2)), s(keys.at(5)));
    // Writes a process, one machine for it bound to kAddress, and an equipment-time row tying the
    // machine to the product. Every machine carries the same address, so all of them belong to the
    // terminal under test.
    const auto addProcess = [&](const QString &code, const QString &name, const QString &equipment,
                                const QString &equipmentName, const QString &productCode) {
        sql << QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES (%1, %2)")
                   .arg(s(code), s(name));
        sql << QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ipaddress) "
                              "VALUES (%1, %2, %3, %4)")
                   .arg(s(equipment), s(equipmentName), s(code), s(kAddress));
        sql << QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) "
                              "VALUES (%1, %2, %3)")
                   .arg(s(equipment), s(code), s(productCode));
    };
    addProcess(process, names.at(0), machine, names.at(1), product);
    // The extra processes X01 … X<more>. With more = 35 the plant has 36 processes, one more than
    // the 35 buttons the test expects to see shown.
    for (int i = 1; i <= more; ++i) {
        // Zero-padded to two digits: i = 7 gives X07, and the machine code becomes MX07.
        const QString code = QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
        addProcess(code, QStringLiteral("공정 ") + code, QStringLiteral("M") + code, QStringLiteral("설비 ") + code,
                   product);
    }
    // Dated on the fixed test clock's day, so the screens list the items as today's.
    const QString today = s(road::kNow.date().toString(QStringLiteral("yyyy-MM-dd")));
    // Only the step list needs a parent master under the work order. The test later expects its
    // end_yn to move from 1 to 2 when a step starts.
    if (!jobList)
        sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, end_yn) VALUES (%1, %2, '1')")
                   .arg(s(order), s(product));
    // Two items per plant, the plain one and a "b" one. Example: item W'1-1 gives W'1-1 and
    // W'1-1b; on the 22-inch list their PROD_NO is W'1 and W'1b.
    for (const QString &suffix : {QString(), QStringLiteral("b")}) {
        // The 22-inch rows carry process and machine on the master itself, whereas the step rows
        // carry them on B_JAKUPJISI_MASTER_SUB under one SEQ.
        if (jobList)
            sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, process_code, equipment_code, "
                                  "product_code, Jisi_Date, order_qty, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, "
                                  "end_yn) VALUES (%1, %2, %3, %4, %5, %6, 10, 0, 0, 1, 'E01', '1')")
                       .arg(s(item + suffix), s(order + suffix), s(process), s(machine), s(product), today);
        else
            sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, Jakup_Sun, PRODUCT_CODE, "
                                  "process_code, equipment_code, Jisi_Date, ORDER_QTY, qty, EMPLOYEE_Su, "
                                  "employee_No, END_YN) VALUES (%1, %2, 1, %3, %4, %5, %6, 10, 0, 1, 'E01', '1')")
                       .arg(s(item + suffix), s(order), s(product), s(process), s(machine), today);
    }
    return sql;
}

// The shown button whose tag is `tag`; null when none is.
vel::ui::TouchButton *shownButton(const QList<vel::ui::TouchButton *> &buttons, const QString &tag)
{
    // Hidden buttons are skipped, and the first shown button with a matching tag wins.
    for (vel::ui::TouchButton *b : buttons)
        if (!b->isHidden() && b->tag() == tag)
            return b;
    return nullptr;
}

// Counts the buttons not hidden; generalScreensRoad compares it with 1 + more, capped at 35.
int shownCount(const QList<vel::ui::TouchButton *> &buttons)
{
    return int(std::count_if(buttons.begin(), buttons.end(), [](const auto *b) { return !b->isHidden(); }));
}

} // namespace

// Each test slot runs on a fresh plant built in init() and is checked in cleanup() for an empty
// error log.
class tst_BadInput : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // The base is given road::kNow, the fixed time the expected record numbers and dates are based
    // on.
    tst_BadInput() : ScreenCase(road::kNow) {}

private:
    // Returns the query result as text, so checks compare strings such as "1" or "09:05".
    QString value(const QString &sql) { return vel::test::queryValueOrNone(sql); }

    QString errorLog() const
    {
        // The log path comes from the test clock's time, so the file read is the one for the fixed
        // test day. A missing or unreadable file reads as empty, just like an empty log.
        QFile f(vel::db::errorLogPath(m_clock.now()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A fresh plant of `statements` in place of the one init() made.
    bool replacePlant(const QStringList &statements)
    {
        // Screens are closed before the plant is dropped, then a plant is built from the new
        // statements and the modal driver is armed again as init() does.
        vel::test::closeScreens();
        m_plant.reset();
        if (!startTest(statements, true))
            return false;
        ModalDriver::watch();
        return true;
    }

    // Starts the only step of `order` from the home screen; the run screen.
    RunScreen *start(const QString &order)
    {
        // The refresh through btnFind lists the orders first. The order row and then its step row
        // order-01 must both be touched before btnStart.
        Screen *list = road::homeScreen();
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        if (!touchRowWith(list->ss, QStringLiteral("작업지시번호"), order, QStringLiteral("작업지시번호")))
            return nullptr;
        if (!touchRowWith(list->ss2, QStringLiteral("작업지시세부번호"), order + QStringLiteral("-01"),
                          QStringLiteral("작업지시세부번호")))
            return nullptr;
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        // A refused start leaves no visible run screen, so this returns null and the caller's
        // QVERIFY fails.
        RunScreen *run = vel::ui::loadedForm<RunScreen>();
        return run && run->isVisible() ? run : nullptr;
    }

private slots:
    void initTestCase() { startCase(); }

    void cleanupTestCase() { endCase(); }

    void init()
    {
        // The road plant with its two orders plus the awkward masters; generalScreensRoad replaces
        // it with its own plant.
        QVERIFY(startTest(road::plantStatements(2, 1) + awkwardMasters(), true));
        ModalDriver::watch();
    }

    void cleanup()
    {
        // Undoes the global settings generalScreensRoad makes (run handler, address, job
        // registration), so later rows start from defaults.
        vel::general::setGeneralRunHandler({});
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings().JOBREGISTER.clear();
        vel::test::closeScreens();
        // The log is read before the plant is reset, and the comparison is made last so the
        // cleanup above runs even when it fails.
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
        // The eight orders: two from road::plantStatements and six from awkwardMasters, in sorted
        // order as the test compares them.
        const QStringList all = {"R'0101", "R0001", "R0002", "R0102", "R0103", "R0104", "R0105", "R0106"};
        QStringList withJob = all;
        withJob.removeAll(QStringLiteral("R0106")); // Null job-order number
        // The text is a LIKE pattern: % and _ match anything, [ opens a set.
        QTest::newRow("empty") << "" << all;
        QTest::newRow("quote") << "'" << QStringList{"R'0101"};
        // % matches any job number but not a Null one, so R0106 drops out.
        QTest::newRow("percent") << "%" << withJob;
        QTest::newRow("underscore") << "_" << withJob;
        // _ stands for one character: JO'Q, JO%P, JO_U and JO[B] match, while 작업-가 and JR0001 do
        // not.
        QTest::newRow("JO_") << "JO_" << QStringList{"R'0101", "R0102", "R0103", "R0104"};
        QTest::newRow("set [B]") << "[B]" << QStringList{"R0104"};
        QTest::newRow("open [") << "[" << QStringList{"R0104"}; // an unclosed set: the bracket itself
        QTest::newRow("Korean") << "가" << QStringList{"R0105"};
        // Matches only R0001's job number.
        QTest::newRow("job number") << "JR0001" << QStringList{"R0001"};
        QTest::newRow("very long") << kVeryLong << QStringList{};
        // The quote and statement stay text: nothing is listed, and the test checks that B_CAR
        // still has its one row.
        QTest::newRow("statement in quotes") << "'; DELETE FROM B_CAR; --" << QStringList{};
        QTest::newRow("spaces") << "   " << QStringList{};
    }
    void searchBox()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        Screen *list = road::homeScreen();
        // The text is set and Return is pressed in the box, as an operator would search.
        list->txtJobOrder->setText(text);
        QTest::keyClick(list->txtJobOrder, Qt::Key_Return);
        QCOMPARE(list->searchText(), text);
        // Sorted because only the set of listed orders is compared, not the screen's order.
        QStringList shown = column(list->ss, QStringLiteral("작업지시번호"));
        shown.sort();
        QCOMPARE(shown, listed);
        // No notice may appear for any search text.
        QCOMPARE(m_plant->sink().texts(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_CAR")), QStringLiteral("1"));
        // A refresh keeps the filter and lists the same.
        QTest::mouseClick(list->btnFind, Qt::LeftButton);
        // maxRows after the second search must equal the filtered count, which shows the box's
        // text is still applied.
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
        // The limits stated in the messages: quantity 0…9999999 and workers 0…999.
        const QString qtyMsg = QStringLiteral("수량은 0부터 9999999까지 입력할 수 있습니다.");
        const QString wkMsg = QStringLiteral("작업 인원은 0부터 999까지 입력할 수 있습니다.");
        // A refused quantity leaves the label at 0. For quantity rows the saved column reads
        // employee_Su, which stays 1 whatever happens to the quantity.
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
        // Surrounding spaces are trimmed and taken as 7 without a notice.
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
        // An empty display is not taken by the keypad: it is cancelled, so there is no notice and
        // the label keeps 0.
        QTest::newRow("quantity empty") << "quantity"
                                        << ""
                                        << ""
                                        << "0"
                                        << "1";
        QTest::newRow("quantity quote") << "quantity"
                                        << "7'" << qtyMsg << "0"
                                        << "1";
        // A refused worker count leaves both the label and employee_Su at 1.
        QTest::newRow("workers negative") << "workers"
                                          << "-1" << wkMsg << "1"
                                          << "1";
        QTest::newRow("workers decimal") << "workers"
                                         << "1.5" << wkMsg << "1"
                                         << "1";
        QTest::newRow("workers huge") << "workers"
                                      << "1000" << wkMsg << "1"
                                      << "1";
        // The upper limit 999 is accepted and written to employee_Su at once.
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
        // Every row starts R0001's only step afresh, because init() rebuilt the plant.
        RunScreen *run = start(QStringLiteral("R0001"));
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        QLabel *label = box == QLatin1String("workers") ? run->lblJakupsu : run->lblOk_Cnt;
        // Must come before the click so the handler is waiting when the keypad opens.
        keypadResult(display);
        // noticesOf waits for the given number of notices (0 or 1) raised by the click and returns
        // their text for comparison.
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
        // A refused start time leaves the label at 09:05, the start the run screen was opened
        // with.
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
        // Midnight is a valid time and replaces the start.
        QTest::newRow("start 00:00") << "start"
                                     << "0000"
                                     << ""
                                     << "00:00";
        // A refused end time leaves the end label empty.
        QTest::newRow("end 23:60") << "end"
                                   << "2360" << endMsg << "";
        QTest::newRow("end three digits") << "end"
                                          << "123" << endMsg << "";
        QTest::newRow("end 23:59") << "end"
                                   << "2359"
                                   << ""
                                   << "23:59";
        // Cell rows write the worker grid's end-time cell of the worker added in the test.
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
        // The handler types the digits and saves. A refusal keeps the dialog open and the cancel
        // closes it, so every row ends with the dialog gone.
        auto drive = [digits](QWidget *d) {
            typeTime(d, digits);
            press(d, QStringLiteral("cmdSave"));
            cancelIfOpen(d); // still open after a refusal: cancel
        };
        // The column is looked up by its id, so the cell touched does not depend on column order.
        const int cellCol = run->ss->colFromId(QStringLiteral("종료시간"));
        if (where == QLatin1String("start")) {
            ModalDriver::onNext<frm_S_starttime>([drive](frm_S_starttime *d) { drive(d); });
            clickLabel(run->lblStTime);
        } else if (where == QLatin1String("end")) {
            ModalDriver::onNext<frm_S_endtime>([drive](frm_S_endtime *d) { drive(d); });
            clickLabel(run->lblEdTime);
        } else {
            // Adds a worker so grid row 1 exists for the touch below.
            addWorker(run, QStringLiteral("E01"));
            ModalDriver::onNext<frm_S_Usertime>([drive](frm_S_Usertime *d) { drive(d); });
            touch(run->ss, 1, cellCol);
        }
        // Must succeed before the checks, showing the registered dialog handler has been dealt
        // with.
        QVERIFY(ModalDriver::finish());
        // Exactly the one input-error message, or none for an accepted time.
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
        // The timer slot is called directly to recompute the elapsed minutes. Whatever start was
        // accepted, e.g. 00:00, the minutes shown must not be negative.
        run->Timer1_Timer();
        QVERIFY(!run->lblMin->text().startsWith(QLatin1Char('-')));
    }

    // ---- downtime minutes ----------------------------------------------------

    void downtimeMinutes_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("saved"); // minutes in P_BIGADONG, empty: no row
        // Refused values leave P_BIGADONG without a row.
        QTest::newRow("negative") << "-5" << true << "";
        QTest::newRow("decimal") << "2.5" << true << "";
        QTest::newRow("20 digits") << "99999999999999999999" << true << "";
        QTest::newRow("quote") << "5'" << true << "";
        QTest::newRow("30") << "30" << false << "30";
        // Zero is accepted without a notice but writes no row.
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
        // All handlers for the nested dialogs are registered inside the downtime dialog's handler,
        // before the minutes cell is touched: the touch opens the keypad, and on a refusal the
        // message box.
        ModalDriver::onNext<frm_S_bigadong2>([display, refused, &notice](frm_S_bigadong2 *d) {
            keypadResult(display);
            if (refused)
                ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *m) {
                    notice = m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
            // The reason with the quote in its code.
            QVERIFY(touchRowWith(d->ss, QStringLiteral("비가동코드"), QStringLiteral("B'2"), QStringLiteral("분")));
            // Saving triggers the refusal message when the keypad's minutes were not taken.
            press(d, QStringLiteral("cmdSave"));
        });
        QTest::mouseClick(run->btnBigadong, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        // The notice is captured only by the refusal handler, so an empty notice means no refusal.
        QCOMPARE(notice.isEmpty(), !refused);
        if (refused)
            QVERIFY2(notice.contains(QStringLiteral("분")), qPrintable(notice));
        // Zero or one row, depending on whether minutes were saved.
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
        // 김 matches O'Brien 김 (E'9) and E01 from the road plant.
        QTest::newRow("Korean name") << "김"
                                     << "" << QStringList{"E'9", "E01"};
        // Both boxes apply at once: name 박 and number E% leave only E%1.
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
            // The query button lists the workers; they are sorted so only the set is compared.
            press(d, QStringLiteral("cmd_query(0)"));
            found = column(d->ss, QStringLiteral("사번"));
            found.sort();
            // Choose the first found: the record takes the code as it is.
            if (!found.isEmpty())
                touch(d->ss, 1, d->ss->colFromId(QStringLiteral("작업자명")));
            press(d, QStringLiteral("cmdSave"));
            // With nobody found the save keeps the picker open, so it is cancelled.
            cancelIfOpen(d); // nobody found: the save keeps the picker open
        });
        clickLabel(run->lblEmployee_name);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(found, listed);
        QCOMPARE(m_plant->sink().texts(), QStringList());
        // With nobody listed the record keeps E01; otherwise it holds a listed number unchanged,
        // e.g. E'9. The label must show the same value.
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
        // One row per order in awkwardMasters.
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
        // The only step of the order, e.g. R0102-01.
        const QString step = order + QStringLiteral("-01");
        // Escapes a key for use inside the '%1' literals of the checks.
        auto q = [](const QString &v) { return gfSqlStr(v); };
        RunScreen *run = start(order);
        QVERIFY2(run, qPrintable(m_plant->sink().texts().join('|')));
        const QString record = run->lblOp_seq_sub->text();
        // The first record of the test day: kDay followed by 001, since every row runs on a fresh
        // plant.
        QCOMPARE(record, road::kDay + QStringLiteral("001"));
        QCOMPARE(run->lblSeq_Sub->text(), step);

        // Two workers, the quoted one and the one with a Null name. The check below expects both
        // worker rows to be written.
        addWorker(run, QStringLiteral("E'9"));
        addWorker(run, QStringLiteral("E[3]")); // a worker without a name
        // The quantity 100 equals the order quantity of 100, so the end below completes the step.
        keypadResult(QStringLiteral("100"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // The clock is moved to 10:05 and the timer refreshed, so the end time written is 10:05.
        m_clock.set(QDateTime(road::kNow.date(), QTime(10, 5, 0)));
        run->Timer1_Timer();
        // Two notices in order: the save, then the final completion.
        QCOMPARE(noticesOf(2, [run] { QTest::mouseClick(run->btnEnd, Qt::LeftButton); }),
                 QStringLiteral("저장이 완료되었습니다.|최종작업완료."));
        // Processes the deletes queued when the run screen closed, before the sink is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_plant->sink().texts(), QStringList());

        // Everything written whole, under the awkward keys as they are.
        QCOMPARE(
            value(QStringLiteral("SELECT Seq + '|' + Seq_Sub + '|' + CAST(CAST(Qty AS INT) AS VARCHAR(10)) + '|' + "
                                 "Etime FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                      .arg(record)),
            order + QLatin1Char('|') + step + QStringLiteral("|100|10:05"));
        // Both worker rows carry the end time 10:05 under the escaped step key.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_USER WHERE Seq_sub = '%1' AND ETime = '10:05'")
                           .arg(q(step))),
                 QStringLiteral("2"));
        // Ending the only step sets its END_YN to 3, and the master then follows to 3.
        QCOMPARE(value(QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'").arg(q(step))),
                 QStringLiteral("3"));
        QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(q(order))),
                 QStringLiteral("3"));
        // One receipt row for the finished quantity; the seven open masters checked next are the
        // eight orders less the one ended.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO")), QStringLiteral("1"));
        // Nothing else touched: the other orders are still open.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '1'")),
                 QStringLiteral("7"));
    }

    // ---- the log-in boxes ----------------------------------------------------

    void logInBoxes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name"); // who is let in; "-": refused
        // The marker for a refused log-in in the name column.
        const QString refused = QStringLiteral("-");
        // Unquoted, these would end the literal and comment out the rest.
        QTest::newRow("dashes after a quote in the code") << "' OR 1=1--"
                                                          << "x" << refused;
        QTest::newRow("dashes after a quote in the password") << "E1001"
                                                              << "' OR 1--" << refused;
        // Dashes inside a stored code and password are ordinary characters; the lower-case a--1
        // matches A--1.
        QTest::newRow("dashes in an employee's code") << "a--1"
                                                      << "p--1"
                                                      << "이중선";
        // The boxes take 10 and 8 characters; the code is what the box kept.
        QTest::newRow("very long texts") << kVeryLong << kVeryLong << refused;
        // The box keeps ten characters, e100100001, which matches E100100001 and lets 장사번 in.
        QTest::newRow("a code longer than the box") << "e100100001XYZ"
                                                    << "pw"
                                                    << "장사번";
        // A paste keeps the tab, so the code does not match.
        QTest::newRow("tab after the code") << "E1001\t"
                                            << "PW12" << refused;
        QTest::newRow("line break in the code") << "E10\r\n01"
                                                << "PW12" << refused;
        QTest::newRow("escape before the code") << QString(QChar(0x1B)) + QStringLiteral("E1001") << "PW12" << refused;
        // A NUL ends a text for the database: the password is PW12.
        QTest::newRow("NUL after the password") << "E1001" << QStringLiteral("PW12") + QChar(0) << "김영호";
        // Trailing blanks do not count in a comparison of texts.
        QTest::newRow("blank after the code") << "E1001 "
                                              << "PW12"
                                              << "김영호";
        // The master code only as it stands, in both boxes.
        QTest::newRow("master code, blank after the password") << "TOVRA"
                                                               << "TOVRA " << refused;
        QTest::newRow("master code, blank before the code") << " tovra"
                                                            << "tovra" << refused;
        QTest::newRow("master code with a quote") << "TOV'RA"
                                                  << "TOV'RA" << refused;
        QTest::newRow("master code with dashes") << "TOVRA--"
                                                 << "TOVRA" << refused;
        QTest::newRow("master code, full-width letters") << "ＴＯＶＲＡ"
                                                         << "ＴＯＶＲＡ" << refused;
    }
    void logInBoxes()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, name);
        // Three accounts with fixed values: a plain one, one with dashes and one with a
        // ten-character code.
        auto employee = [](const char *no, const char *who, const char *pwd) {
            vel::test::execSql(QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name, pwd) VALUES "
                                              "('%1', '%2', '%3')")
                                   .arg(QString::fromUtf8(no), QString::fromUtf8(who), QString::fromUtf8(pwd)));
        };
        employee("E1001", "김영호", "PW12");
        employee("A--1", "이중선", "P--1");
        employee("E100100001", "장사번", "PW");
        // A snapshot of the employee table; the log-in must change nothing in it.
        const QString employees = vel::test::queryCells(QStringLiteral("SELECT * FROM B_EMPLOYEE ORDER BY idx"));

        auto *f = vel::ui::form<FrmLogIn>();
        int opened = 0;
        // Counts the log-ins the form reports, which must be 0 on a refusal and 1 on success.
        f->onLoggedIn = [&opened] { ++opened; };
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Pasted into the boxes: a paste keeps control characters, which
        // typing drops.
        const auto paste = [](QLineEdit *box, const QString &text) {
            // Sets the clipboard and presses Ctrl+V in the focused box.
            QGuiApplication::clipboard()->setText(text);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        };
        paste(f->txt_member_code, code);
        paste(f->txt_member_pass, password);
        // The boxes hold what was pasted, as far as they take it.
        const QString typed = f->txt_member_code->text();
        // The boxes hold at most 10 and 8 characters: kVeryLong leaves ten x in the code box and
        // eight in the password box.
        QCOMPARE(typed, code.left(10));
        QCOMPARE(f->txt_member_pass->text(), password.left(8));
        QVERIFY(press(f, QStringLiteral("btn_ok")));

        if (name == QLatin1String("-")) {
            // The failure message counts one attempt, since each row has a fresh form and plant.
            QCOMPARE(m_plant->sink().texts(),
                     QStringList{QStringLiteral("로그인실패! (1회) 다시 확인하여 주시기 바랍니다.")});
            QCOMPARE(gUserID, QString());
            QCOMPARE(opened, 0);
            QVERIFY(f->isVisible());
        } else {
            QCOMPARE(m_plant->sink().texts(), QStringList{name + QStringLiteral("님 확인되었습니다.")});
            // The code as the box held it, upper-cased, never quoted.
            QCOMPARE(gUserID, typed.toUpper());
            QCOMPARE(opened, 1);
        }
        // The whole table must read the same as before the log-in.
        QCOMPARE(vel::test::queryCells(QStringLiteral("SELECT * FROM B_EMPLOYEE ORDER BY idx")), employees);
    }

    // ---- awkward master data on the general-edition screens ---------------------

    void generalScreensRoad_data()
    {
        QTest::addColumn<bool>("jobList");      // the 22-inch job list, else the step list
        QTest::addColumn<QStringList>("keys");  // process, machine, work order, item, product, part number
        QTest::addColumn<QStringList>("names"); // process, machine, product; "<null>": Null
        QTest::addColumn<int>("more");          // further processes with a machine of the terminal
        // 50 syllables, the long name used for process, machine and product.
        const QString long50 = QString(50, QChar(0xAC02));
        struct Kind {
            const char *tag;
            QStringList keys;
            QStringList names;
            int more;
        };
        const QList<Kind> kinds = {
            {"quotes", {"P'1", "M'1", "W'1", "W'1-1", "P'Q", "Q'-1"}, {"사'출 ''A''", "O'Neil 1호기", "브라켓 'L'"}, 0},
            {"comment and statement marks",
             {"P--1", "M;1", "W--1", "W/*1*/", "P;Q", "--Q"},
             {"공정 -- /*", "설비 */ ; DELETE FROM B_CAR", "품명 --"},
             0},
            {"LIKE and set characters",
             {"P%_1", "M[1]", "W%1", "W_1", "P[Q]", "%"},
             {"[도장]", "50% _라인_", "100%"},
             0},
            {"empty and Null names", {"P1", "M1", "W1", "W1-1", "PQ", ""}, {"<null>", "", "<null>"}, 0},
            {"36 processes, long names", {"P'36", "M'36", "W36", "W36-1", "PQ", "Q-36"}, {long50, long50, long50}, 35},
        };
        // Each kind runs on both lists, e.g. rows "quotes / steps" and "quotes / 22-inch".
        for (const Kind &k : kinds)
            for (const bool jobList : {false, true})
                QTest::newRow(qPrintable(QString::fromUtf8(k.tag) + (jobList ? " / 22-inch" : " / steps")))
                    << jobList << k.keys << k.names << k.more;
    }
    // Select the process, then its machine, touch the item, start it; the
    // second item on the same machine is refused; on the 22-inch list the
    // second job is cancelled and a job registered for the machine.
    void generalScreensRoad()
    {
        QFETCH(bool, jobList);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, names);
        QFETCH(int, more);
        const QString process = keys.at(0), machine = keys.at(1), order = keys.at(2), item = keys.at(3),
                      product = keys.at(4);
        // Null names are expected to show as empty captions.
        const auto nameOf = [](const QString &n) { return n == QLatin1String("<null>") ? QString() : n; };
        QVERIFY(replacePlant(generalMasters(jobList, keys, names, more)));
        // Binds the terminal to the machines' address so the screen lists them.
        vel::db::setConfiguredAddress(kAddress);
        // Set for the job registration at the end of the 22-inch road; cleanup clears it.
        vel::startup::terminalSettings().JOBREGISTER = QStringLiteral("1");
        QList<vel::general::GeneralRunJob> handed;
        // Collects each job the screen hands on at a start, so the test can check what a start
        // produced.
        vel::general::setGeneralRunHandler(
            [&handed](const vel::general::GeneralRunJob &job, vel::general::GeneralListScreen *) { handed << job; });
        vel::general::GeneralListScreen *s = nullptr;
        if (jobList)
            s = vel::ui::form<frm_S_jakupjisi_list_22inch>();
        else
            s = vel::ui::form<frm_S_jakupjisi_list>();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // The 22-inch list identifies items in a different column from the step list.
        const QString idColumn = jobList ? QStringLiteral("지시순번") : QStringLiteral("작업지시번호");
        const QString status = jobList
            ? QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'")
            : QStringLiteral("SELECT END_YN FROM B_JAKUPJISI_MASTER_SUB WHERE SEQ_SUB = '%1'");
        const QString second = item + QStringLiteral("b");

        // The process and its machine: what fits is shown, the awkward
        // codes narrow the list to both items.
        const auto selectMachine = [&] {
            // Process buttons shown: one per process up to 35. With more = 35, 36 processes give
            // 35 buttons, and the awkward process must still be among them.
            QCOMPARE(shownCount(s->btnEquipment), qMin(1 + more, 35));
            vel::ui::TouchButton *p = shownButton(s->btnEquipment, process);
            QVERIFY(p);
            QCOMPARE(p->caption(), nameOf(names.at(0)));
            QTest::mouseClick(p, Qt::LeftButton);
            QCOMPARE(shownCount(s->btnEquipment2), 1);
            vel::ui::TouchButton *m = shownButton(s->btnEquipment2, machine);
            QVERIFY(m);
            QCOMPARE(m->caption(), nameOf(names.at(1)));
            QTest::mouseClick(m, Qt::LeftButton);
            // The label joins process and machine names. With both names empty it reads " ()".
            QCOMPARE(s->lblWC_name->text(), nameOf(names.at(0)) + " (" + nameOf(names.at(1)) + ")");
        };
        selectMachine();
        // A failed QCOMPARE inside the lambda only returns from the lambda, so the failure is
        // checked here to stop the test.
        if (QTest::currentTestFailed())
            return;
        QStringList listed = column(s->ss, idColumn);
        listed.sort();
        // Both items of the machine are listed despite their codes.
        QCOMPARE(listed, (QStringList{item, second}));

        // The start writes the record under the keys as they are.
        QVERIFY(touchRowWith(s->ss, idColumn, item, QStringLiteral("품명")));
        // Touching the row sets the selected process and machine codes from the row.
        QCOMPARE(s->lvJakup_procode + "|" + s->lvJakup_equipcode, process + "|" + machine);
        QTest::mouseClick(s->btnStart, Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        // The general screens number the record kDay + 001001, unlike the home screen's kDay +
        // 001.
        QCOMPARE(handed.first().lblOp_seq_sub, road::kDay + QStringLiteral("001001"));
        QCOMPARE(handed.first().lblseq, item);
        const QString record =
            QStringList{order, item, process, machine, product, handed.first().lblOp_seq_sub}.join(QLatin1Char('|'));
        // Exactly one record, holding every key as given, e.g. W'1|W'1-1|P'1|M'1|P'Q|<record
        // number>.
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT Prod_no, Seq, Process_Code, Equipment_Code, "
                                                      "Product_Code, Op_Seq_sub FROM P_SANGSAN_MASTER")),
                 QStringList{record});
        // The started item's status moves from 1 to 2; on the step list the parent master moves to
        // 2 as well.
        QCOMPARE(value(status.arg(gfSqlStr(item))), QStringLiteral("2"));
        if (!jobList)
            QCOMPARE(
                value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(gfSqlStr(order))),
                QStringLiteral("2"));

        // The machine runs now: the second item is refused, nothing written.
        QVERIFY(touchRowWith(s->ss, idColumn, second, QStringLiteral("품명")));
        // A second start on the running machine is refused with a notice.
        QCOMPARE(noticeOf([s] { QTest::mouseClick(s->btnStart, Qt::LeftButton); }),
                 QStringLiteral("이미 가동중인 설비입니다."));
        // The refusal writes nothing: one record, the second item still at 1, no further handed
        // job.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")), QStringLiteral("1"));
        QCOMPARE(value(status.arg(gfSqlStr(second))), QStringLiteral("1"));
        QCOMPARE(handed.size(), 1);

        if (jobList) {
            // Only the 22-inch form has btnCancel, and jobList means s was created as that form
            // above.
            auto *list = static_cast<frm_S_jakupjisi_list_22inch *>(s);
            // The job not started is cancelled under its awkward keys.
            QCOMPARE(noticeOf([list] { QTest::mouseClick(list->btnCancel, Qt::LeftButton); }),
                     QStringLiteral("작업취소가 완료되었습니다."));
            // The cancelled job disappears from the list and the table, leaving the started item
            // alone.
            QCOMPARE(column(s->ss, idColumn), QStringList{item});
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")), QStringLiteral("1"));

            // A job registered for the machine takes the product's part
            // number and the codes as they are.
            selectMachine();
            if (QTest::currentTestFailed())
                return;
            QTest::mouseClick(s->btnJakup, Qt::LeftButton);
            // A QPointer, so the dialog reads as null once it is deleted.
            QPointer<frm_S_Jakup> d = vel::ui::loadedForm<frm_S_Jakup>();
            QVERIFY(d);
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // The one product row is offered for the machine and is touched to choose it.
            QCOMPARE(d->ss->maxRows(), 1);
            touch(d->ss, 1, d->ss->colFromId(QStringLiteral("차종명")));
            QCOMPARE(noticeOf([&d] { press(d, QStringLiteral("cmdSave")); }), QStringLiteral("저장이 완료되었습니다."));
            // Expected registration: PROD_NO kDay+001, SEQ kDay+0011, the process, machine and
            // product codes unchanged, part number keys.at(5), and end_yn 1.
            const QString job =
                QStringList{road::kDay + "001", road::kDay + "0011", process, machine, product, keys.at(5), "1"}.join(
                    QLatin1Char('|'));
            QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT PROD_NO, SEQ, process_code, equipment_code, "
                                                          "product_code, pumbun, end_yn FROM B_JAKUPJISI_MASTER "
                                                          "WHERE SEQ <> '%1'")
                                               .arg(gfSqlStr(item))),
                     QStringList{job});
        }
        // No notice may remain beyond those the test already took.
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }
};

// QTEST_MAIN supplies the application object the screens and QProcess-free test slots need.
QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
