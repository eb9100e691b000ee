// Bad input on the general edition's roads, driven through the real screens
// on a fresh copy of the demo plant: bad quantities and their remark on the
// run screen, lot barcodes and lots whose names carry awkward characters,
// inspection values, machine-condition values, label counts and the results
// list's date. Each entry gets a message or is taken as the screens say; no
// statement breaks (the month's error log stays empty) and nothing is
// written half.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "notices.h"
#include "ptypair.h"
#include "runscreentouch.h"
#include "screencase.h"
#include "wedgescan.h"

#include "db/demodata.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_lot_select.h"
#include "general/frm_s_operation_sheet.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"
#include "quality/qualityjob.h"
#include "reports/boxlabel.h"
#include "reports/frm_s_report_badqty.h"
#include "reports/frm_s_report_bigadong.h"
#include "reports/frm_s_report_sangsan.h"
#include "reports/routesheet.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using vel::test::clickLabel;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryCells;
using vel::test::queryLines;
using vel::test::queryValue;
using vel::test::rowWith;
using Run = frm_S_dayReport;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
const QDate kToday = kNow.date();
// Terminal address that init() gives every case. The general run screen's process and machine
// buttons, which startGeneral presses, are offered on this terminal.
const QString kInjectionLine = QStringLiteral("192.168.10.21");
// Address of the packing line. The awkward machine is registered under it in awk::rows, and the
// label and report cases switch both the terminal settings and the configured address to it.
const QString kPackingLine = QStringLiteral("192.168.10.61");
// Notice text of a successful save. It is compared with endGeneral's result and with the message
// boxes the inspection and machine-condition screens raise after saving.
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");

// Wraps gfSqlStr's rendering of a text in single quotes. Every value the test places in its own
// SQL goes through it, so codes full of quotes and % reach the inserts and WHERE clauses as
// written.
QString q(const QString &v) { return QLatin1Char('\'') + gfSqlStr(v) + QLatin1Char('\''); }

// Step "-01" of today's tenth demo work order. startGeneral looks for this exact text in the
// work-order column of the list, so the run screen always opens on the same record.
QString step() { return vel::db::demoWorkOrderNo(kToday, 10) + QStringLiteral("-01"); }

// The tables a general job end and its dialogs write, whole.
QString generalTables()
{
    // Each table is dumped whole with ORDER BY 1, 2, so two snapshots compare equal exactly when
    // no row was added, removed or changed, whatever order the rows are stored in.
    QStringList out;
    for (const char *t : {"P_SANGSAN_MASTER", "P_BADQTY", "S_PRODUCT_STORE", "P_PRODUCT_STORE", "S_LOT_HISTORY",
                          "B_JAKUPJISI_MASTER_SUB", "B_JAKUPJISI_MASTER"})
        out << queryCells(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
    // The '#' join turns the seven table dumps into one string, so a single QCOMPARE of before and
    // after covers every table a job end may write.
    return out.join(QLatin1Char('#'));
}

// A keypad (frmKey2) confirmed with `display` as its display holds it; an
// empty display is not taken, so the keypad is then cancelled.
void keypadShows(const QString &display)
{
    // Registers for the next frmKey2 only; the handler fills the display directly instead of
    // pressing digit keys, then confirms. If the keypad is still visible afterwards, because the
    // entry was refused or the display was empty, Command14 closes it so the modal loop returns
    // and the test does not hang.
    ModalDriver::onNext<frmKey2>([display](frmKey2 *k) {
        k->Text2->setText(display);
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// The inspection keypad (frmKey2_jaju): "OK" and "NG" on their keys, digits
// and points on theirs, any other text typed into its display; then
// confirmed.
void inspectionKeypad(const QString &entry)
{
    // Entries that start with a digit and hold only digits and points are typed key by key, for
    // example "385.01" or "1.2.3". Entries like ".", "+385" or "'" do not match and go straight
    // into the display, and "OK" and "NG" use their own keys.
    ModalDriver::onNext<frmKey2_jaju>([entry](frmKey2_jaju *k) {
        static const QRegularExpression keys(QStringLiteral("^[0-9][0-9.]*$"));
        if (entry == QLatin1String("OK"))
            press(k, QStringLiteral("cmdOK"));
        else if (entry == QLatin1String("NG"))
            press(k, QStringLiteral("cmd_NG"));
        else if (keys.match(entry).hasMatch())
            vel::test::type(k, entry);
        else
            k->Text2->setText(entry);
        // Confirms whatever was entered; a keypad that refuses the entry stays visible and is then
        // cancelled, as keypadShows does.
        press(k, QStringLiteral("Command13"));
        if (k->isVisible())
            press(k, QStringLiteral("Command14"));
    });
}

// Texts with the characters that break a statement or a pattern.
const QString kAwkward = QStringLiteral("O'Neil 100% a_b [x] ^~ --");

// ---- a job whose master data is awkward ------------------------------------------
//
// A single-table job of today, ended, on a machine of the packing line:
// every code and name holds a quote, %, _, [, ^ and ~ and fills its
// column's declared length; texts the lists may leave Null are Null (part
// revision, shipping part number, unit, the second defect kind's name).
// The record has a lot, one defect of the awkward kind and a downtime of
// an awkward kind; the product has an inspection standard of one item.

// `head` filled up to `length` characters with `fill`.
QString full(const QString &head, int length, QChar fill = QChar(0xAC00))
{
    // Pads on the right to exactly `length` characters. For example, full("P'%_[^~]", 20, 'p')
    // keeps the 8-character head and adds 12 'p's. The default fill is a Hangul syllable, so name
    // columns are also tested with non-Latin text at their full width.
    return head + QString(length - head.size(), fill);
}

namespace awk {
// Every code begins with a letter, a quote and the characters %, _, [, ^, ~ and ]. Each is padded
// to its column's width so that neither quoting nor escaping can shorten or overflow the stored
// value.
const QString kProcess = full(QStringLiteral("P'%_[^~]"), 20, QLatin1Char('p'));
const QString kMachine = full(QStringLiteral("M'%_[^~]"), 20, QLatin1Char('m'));
const QString kProduct = full(QStringLiteral("A'%_[^~]"), 20, QLatin1Char('a'));
const QString kCustomer = full(QStringLiteral("C'%_[^~]"), 20, QLatin1Char('c'));
const QString kWorker = full(QStringLiteral("E'%_[^~]"), 20, QLatin1Char('e'));
const QString kCar = full(QStringLiteral("V'%_[^~]"), 20, QLatin1Char('v'));
// The product-type code's head stops at ^ and is padded to 10; its name is inserted as NULL in
// rows().
const QString kType = full(QStringLiteral("Y'%_[^"), 10, QLatin1Char('y'));
const QString kKind = full(QStringLiteral("D'%_[^~]"), 10, QLatin1Char('d'));
// A second defect kind kept short and given no name row in B_PROCESSBAD. The bad-quantity road
// checks that the dialog lists it with an empty name rather than dropping it.
const QString kNullKind = QStringLiteral("D'~N");
const QString kStop = full(QStringLiteral("B'%_[^~]"), 10, QLatin1Char('b'));
const QString kJob = full(QStringLiteral("J'%_[^~]"), 20, QLatin1Char('j'));
const QString kProdNo = full(QStringLiteral("N'%_[^~]"), 20, QLatin1Char('n'));
const QString kManage = full(QStringLiteral("K'%_[^~]"), 20, QLatin1Char('k'));
const QString kTest = full(QStringLiteral("T'%_[^~]"), 20, QLatin1Char('t'));
const QString kItem = full(QStringLiteral("U'%_[^~]"), 20, QLatin1Char('u'));
const QString kList = full(QStringLiteral("I'%_[^~]"), 10, QLatin1Char('i'));
const QString kListType = full(QStringLiteral("W'%_[^~]"), 10, QLatin1Char('w'));
// The lot is padded to 50 characters. The label road checks only its first seven characters, which
// still include ^ and ~.
const QString kLot = full(QStringLiteral("L'%_[^~]"), 50, QLatin1Char('l'));
const QString kPumbun = full(QStringLiteral("Q'%_[^~]-"), 50, QLatin1Char('q'));
// Names use the default Hangul fill and mix Korean with the awkward characters; the lists compare
// them whole, column by column.
const QString kProcessName = full(QStringLiteral("사'출 5%_[^~]"), 50);
const QString kMachineName = full(QStringLiteral("설비 'M' 5%_[^~]"), 50);
const QString kProductName = full(QStringLiteral("브라켓 'L' 50%_[^~]"), 100);
const QString kCustomerName = full(QStringLiteral("O'Hara (주) 100%_[^~]"), 100);
const QString kWorkerName = full(QStringLiteral("O'Neil 김_%[^~]"), 50);
const QString kCarName = full(QStringLiteral("차'종 %_[^~]"), 50);
const QString kKindName = full(QStringLiteral("불량 'K' 5%_[^~]"), 50);
const QString kStopName = full(QStringLiteral("비가동 'S' 5%_[^~]"), 50);
const QString kListName = full(QStringLiteral("항목 'H' 5%_[^~]"), 50);
const QString kSpec = full(QStringLiteral("기준 '±' 5%_[^~]"), 200);
// The remark shared by the job, the defect and the downtime: kAwkward padded to 200 characters.
const QString kRemark = full(kAwkward, 200);
// Production-record number. Its first 11 characters serve as Op_Seq and the whole text as
// Op_Seq_sub in the result, defect and downtime rows; the reports look the record up by it.
const QString kRecord = QStringLiteral("20261212901001");

// Statements that build the awkward job on top of the demo data. They run in this order so that
// masters exist before the rows that name them.
QStringList rows()
{
    // The job's day as a quoted literal. The job master reuses it as both Jisi_Date and end_date
    // through its %8, and the result rows use it for every date column.
    const QString today = q(kToday.toString(QStringLiteral("yyyy-MM-dd")));
    // Two quoted values joined into one text that fills a single placeholder. B_JAKUPJISI_MASTER
    // takes SEQ before PROD_NO, so kJob comes first.
    const QString job = QStringLiteral("%1, %2").arg(q(kJob), q(kProdNo));     // SEQ, PROD_NO
    // The same pair in the other order, because the result, defect and downtime tables list
    // Prod_No before Seq.
    const QString prodSeq = QStringLiteral("%1, %2").arg(q(kProdNo), q(kJob)); // Prod_No, Seq
    // All values of a statement are passed to one arg call, which substitutes every placeholder in
    // a single pass, so a % inside an awkward value is never read as a placeholder. The fixed
    // numbers are the ones the roads expect: Qty 10, Bad_Qty 1, a downtime Min of 15, and spec_min
    // 1 with spec_max 9.
    return {
        QStringLiteral("INSERT INTO B_PROCESS (process_code, process_Name) VALUES (%1, %2)")
            .arg(q(kProcess), q(kProcessName)),
        QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, process_code, ipaddress) VALUES "
                       "(%1, %2, %3, %4)")
            .arg(q(kMachine), q(kMachineName), q(kProcess), q(kPackingLine)),
        QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES (%1, %2)").arg(q(kCar), q(kCarName)),
        QStringLiteral("INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES (%1, NULL)")
            .arg(q(kType)),
        QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, product_name, pumbun, culha_pumbun, eono, type, "
                       "product_type_code, car_code, unit_code, standard, palette_ea) VALUES (%1, %2, %3, NULL, NULL, "
                       "NULL, %4, %5, NULL, NULL, 20)")
            .arg(q(kProduct), q(kProductName), q(kPumbun), q(kType), q(kCar)),
        QStringLiteral("INSERT INTO B_EQUIPMENT_TIME (equipment_code, process_code, product_code) VALUES (%1, %2, %3)")
            .arg(q(kMachine), q(kProcess), q(kProduct)),
        QStringLiteral("INSERT INTO B_CUSTOMER (customer_code, customer_Name) VALUES (%1, %2)")
            .arg(q(kCustomer), q(kCustomerName)),
        QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name, dept_code) VALUES (%1, %2, NULL)")
            .arg(q(kWorker), q(kWorkerName)),
        QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES (%1, %2), (%3, NULL)")
            .arg(q(kKind), q(kKindName), q(kNullKind)),
        QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES (%1, %3), (%2, %3)")
            .arg(q(kKind), q(kNullKind), q(kProcess)),
        QStringLiteral("INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES (%1, %2)")
            .arg(q(kStop), q(kStopName)),
        QStringLiteral("INSERT INTO P_PRODUCT_SUJU (Manage_No, Order_Date, customer_code, order_no, Job_Order_No, "
                       "Project_Code, Project_Name, Demand_su) VALUES (%1, %2, %3, NULL, NULL, NULL, NULL, 10)")
            .arg(q(kManage), today, q(kCustomer)),
        QStringLiteral(
            "INSERT INTO B_JAKUPJISI_MASTER (SEQ, PROD_NO, Manage_No, product_code, PRODUCT_NAME, pumbun, "
            "process_code, equipment_code, Jisi_Date, order_qty, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, "
            "bigo, end_yn, end_date) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 10, 10, 1, 1, %9, %10, '3', %8)")
            .arg(job, q(kManage), q(kProduct), q(kProductName), q(kPumbun), q(kProcess), q(kMachine), today, q(kWorker),
                 q(kRemark)),
        QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, "
                       "Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date, "
                       "employee_Su, employee_No, lot_no) VALUES (%1, %2, %3, %4, %5, %6, 10, 10, 1, %7, %7, "
                       "'08:00', '09:00', 60, %7, %7, 1, %8, %9)")
            .arg(prodSeq, q(kRecord.left(11)), q(kRecord), q(kProcess), q(kMachine), q(kProduct), today, q(kWorker),
                 q(kLot)),
        QStringLiteral(
            "INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, "
            "EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id) VALUES (%1, "
            "%2, %3, %4, 1, %5, %6, %7, %8, %9, %10, '090000', NULL)")
            .arg(prodSeq, q(kRecord.left(11)), q(kRecord), q(kKind), q(kProcess), q(kMachine), q(kRemark), q(kProduct),
                 q(kWorker), today),
        QStringLiteral("INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, "
                       "EquipMent_Code, Bigo, Biga_date, Stime, Etime, Last_Date, Last_Time, User_Id) VALUES (%1, %2, "
                       "%3, %4, 1, 15, %5, %6, %7, '08:10', '08:25', %7, '082500', NULL)")
            .arg(prodSeq, q(kRecord.left(11)), q(kRecord), q(kStop), q(kMachine), q(kRemark), today),
        QStringLiteral("INSERT INTO B_TESTLIST_TYPE (testlist_type_code, testlist_type_name) VALUES (%1, NULL)")
            .arg(q(kListType)),
        QStringLiteral("INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) VALUES (%1, %2, %3)")
            .arg(q(kList), q(kListName), q(kListType)),
        QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, path) VALUES (%1, "
                       "%2, '1', NULL)")
            .arg(q(kTest), q(kProduct)),
        QStringLiteral(
            "INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num_sub, process_test_num, testlist_code, "
            "spec_std, spec_min, spec_max, spec_unit, process_test_gu, process_siryo_su, sortby) VALUES (%1, "
            "%2, %3, %4, '1', '9', NULL, NULL, 1, 1)")
            .arg(q(kItem), q(kTest), q(kList), q(kSpec)),
    };
}
} // namespace awk

// The roads the awkward job is taken through.
enum class AwkwardRoad {
    // Each value selects one branch of awkwardMasters. Every branch starts from the same awkward
    // plant and ends with the same empty-sink check.
    BadQuantities,
    SelfInspection,
    MachineCondition,
    ResultsList,
    DefectList,
    DowntimeList,
    DayChange,
    Label,
    RouteSheet,
};

} // namespace
// Registers AwkwardRoad with Qt's meta-type system so that awkwardMasters_data can use it as a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(AwkwardRoad)

class tst_BadInputRoads : public vel::test::ScreenCase {
    Q_OBJECT
public:
    // ScreenCase is given kNow as its clock, so m_clock.now() in errorLog points at the same month
    // as the demo data.
    tst_BadInputRoads() : ScreenCase(kNow) {}

private:
    // Pseudo-terminal whose write end becomes LABELPORT in the label cases. received() drains
    // whatever the label screens sent, and initTestCase starts it once for all cases.
    vel::test::PtyPair m_printer;
    // Holds the awkward plant file across cases; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_awkwardMade;
    QString m_awkwardPlant; // the demo plant with the awkward job, made once

    // Reads the error log of kNow's month; no file counts as an empty log. cleanup() requires the
    // result to be empty after every case.
    QString errorLog() const
    {
        QFile f(vel::db::errorLogPath(m_clock.now()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The general run screen with step 10-01 started on 사출기 1호기.
    Run *startGeneral()
    {
        // The settings are changed in place; HOME selects the window that openFirstWindow returns,
        // and init() resets them before each case.
        auto &t = vel::startup::terminalSettings();
        t.HOME = QStringLiteral("GENERAL");
        // Anything other than the general work-order list makes the cast yield null, and the
        // function returns nullptr for the caller's QVERIFY.
        auto *list = qobject_cast<frm_S_jakupjisi_list *>(vel::startup::openFirstWindow());
        if (!list)
            return nullptr;
        list->show();
        if (!QTest::qWaitForWindowExposed(list))
            return nullptr;
        // Clicks the first visible button whose caption matches exactly; hidden buttons are
        // skipped. It reports whether one was found.
        const auto pressNamed = [](const QList<vel::ui::TouchButton *> &buttons, const QString &caption) {
            for (auto *b : buttons)
                if (!b->isHidden() && b->caption() == caption) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            return false;
        };
        // The process button comes first. Because || short-circuits, the machine button is looked
        // for only after the process press succeeded.
        if (!pressNamed(list->btnEquipment, QStringLiteral("사출"))
            || !pressNamed(list->btnEquipment2, QStringLiteral("사출기 1호기 (350T)")))
            return nullptr;
        // Selects the row whose work-order column holds step(), touching it in that same column.
        if (!vel::test::touchRowWith(list->ss, QStringLiteral("작업지시번호"), step(), QStringLiteral("작업지시번호")))
            return nullptr;
        // Start opens the run screen, which loadedForm then fetches. The function returns it only
        // once it is exposed, so callers can use its labels and grid at once.
        QTest::mouseClick(list->btnStart, Qt::LeftButton);
        Run *run = vel::ui::loadedForm<Run>();
        return run && QTest::qWaitForWindowExposed(run) ? run : nullptr;
    }

    // The job end, its process sheet closed unprinted; the notice.
    static QString endGeneral(Run *run)
    {
        // noticeOf returns the notice raised while the lambda runs. The operation-sheet handler is
        // registered before btnEnd is clicked so it is waiting when the sheet opens as a modal;
        // cmdUnload closes the sheet without printing.
        return vel::test::noticeOf([run] {
            ModalDriver::onNext<frm_S_operation_sheet>(
                [](frm_S_operation_sheet *d) { press(d, QStringLiteral("cmdUnload")); });
            QTest::mouseClick(run->btnEnd, Qt::LeftButton);
        });
    }

    // In place of init()'s demo plant, a copy with the awkward job
    // (awk::rows), gCon on it; the rows go in once, into the first case's
    // plant, which is then kept for the others.
    bool useAwkwardPlant()
    {
        // demo.db is the plant file that init()'s useDemoPlant connects to, and awkward.db is this
        // case's copy of the awkward plant.
        const QString demo = m_plant->folder().file(QStringLiteral("demo.db"));
        const QString here = m_plant->folder().file(QStringLiteral("awkward.db"));
        // Only the first call inserts the rows, into the plant init() made for that case; that
        // plant is then copied aside so later cases start from the same file without inserting
        // again.
        if (m_awkwardPlant.isEmpty()) {
            for (const QString &sql : awk::rows()) {
                vel::test::execSql(sql);
                // execSql reports a failed statement through QTest rather than a return value, so
                // the failure flag is checked after each statement.
                if (QTest::currentTestFailed())
                    return false;
            }
            // The global recordset and connection are reset before the file is copied, and again
            // before connecting to the copy.
            gRs.reset();
            gCon.reset();
            const QString made = m_awkwardMade.filePath(QStringLiteral("awkward.db"));
            if (!QFile::copy(demo, made))
                return false;
            m_awkwardPlant = made;
        }
        gRs.reset();
        gCon.reset();
        // Each case works on its own copy, so writes made by one road never show up in another
        // road's before snapshot.
        return QFile::copy(m_awkwardPlant, here) && vel::test::connectEmbedded(here);
    }

    // Everything a road over the awkward job may write, whole.
    static QString awkwardTables()
    {
        // Starts from generalTables and adds the inspection results, machine condition, downtime
        // and S_DATAREPORT1, which are the extra tables the awkward roads can write.
        QStringList out{generalTables()};
        for (const char *t : {"Q_CHOJUNGJONGTEST_RESULT", "Q_CHOJUNGJONGTEST_RESULT_SUB", "Q_MOLDTEST_RESULT",
                              "P_BIGADONG", "S_DATAREPORT1"})
            out << queryCells(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
        return out.join(QLatin1Char('#'));
    }

    // The cells `ids` of the row of `view` whose `key` column holds `value`,
    // joined with '|'; "<not listed>" when no row does.
    static QString listed(vel::grid::SpreadView *view, const QString &key, const QString &value, const QStringList &ids)
    {
        // rowWith gives a value below 1 when no row's key column holds the value; listed then
        // returns the marker instead of reading cells.
        const int row = rowWith(view, key, value);
        if (row < 1)
            return QStringLiteral("<not listed>");
        QStringList cells;
        for (const QString &id : ids)
            cells << view->text(view->colFromId(id), row);
        return cells.join(QLatin1Char('|'));
    }

    // The process button of the awkward process pressed: the list narrowed
    // to it still shows the row.
    // The awkward row listed by a report, and again as the only row once its
    // process button narrows the list.
    static void listedAlsoUnderItsProcess(vel::reports::ReportScreen *screen, const QString &key, const QString &value,
                                          const QStringList &ids, const QString &row)
    {
        // The first QCOMPARE checks the unfiltered list. After the process button is pressed, the
        // row count of 1 shows that a name full of % and _ selected only the awkward process's own
        // row.
        QCOMPARE(listed(screen->ss, key, value, ids), row);
        QVERIFY(pressAwkwardProcess(screen));
        QCOMPARE(screen->ss->maxRows(), 1);
        QCOMPARE(listed(screen->ss, key, value, ids), row);
    }

    // Matches the caption against the full 50-character awkward process name and clicks the first
    // visible match. It returns false when none is shown, which the callers verify.
    static bool pressAwkwardProcess(vel::reports::ReportScreen *screen)
    {
        for (int i = 0; i < screen->btnEquipment.size(); ++i)
            if (!screen->btnEquipment.at(i)->isHidden() && screen->btnEquipment.at(i)->caption() == awk::kProcessName) {
                QTest::mouseClick(screen->btnEquipment.at(i), Qt::LeftButton);
                return true;
            }
        return false;
    }

    // Reads the M0001 row of the run screen's material grid as "lot|stock". For example, after the
    // test lot with 77 in store is chosen it reads "L'01|77".
    static QString m0001Row(Run *run)
    {
        const int r = rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001"));
        clsSpread &g = run->spread();
        return g.TextWithColID(QStringLiteral("LOT NO"), r) + QLatin1Char('|')
            + g.TextWithColID(QStringLiteral("LOT재고"), r);
    }

private slots:
    void initTestCase()
    {
        // The pseudo-terminal is started once for the whole run; on failure `why` carries the
        // reason into the failure message.
        startCase();
        QString why;
        QVERIFY2(m_printer.start(why), qPrintable(why));
    }
    void cleanupTestCase()
    {
        // Stops the pseudo-terminal before the case base is torn down.
        m_printer.stop();
        endCase();
    }

    void init()
    {
        // Each case gets a fresh copy of the demo plant, so inserts and saves from earlier cases
        // are gone.
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        auto &t = vel::startup::terminalSettings();
        // The settings are reset to their defaults before the injection line's address is set, so
        // a case that switched to the packing line or set a label port does not leak into the
        // next.
        t = vel::startup::TerminalSettings();
        t.TERMINALIP = kInjectionLine;
        vel::db::setConfiguredAddress(kInjectionLine);
        // From here on ModalDriver sees the dialogs that open, which the onNext handlers then
        // answer.
        ModalDriver::watch();
    }

    void cleanup()
    {
        // Pending handlers are dropped and screens closed before the plant goes, so no dialog is
        // left waiting on a connection that is about to be reset.
        ModalDriver::reset();
        vel::test::closeScreens();
        // The log is read before the plant and settings are reset. Its QCOMPARE comes last because
        // a failing QCOMPARE returns at once, and the reset must still happen.
        const QString log = errorLog();
        m_plant.reset();
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        // No statement broke on the way, whatever the test looked at.
        QCOMPARE(log, QString());
    }

    // ---- bad quantities and their remark --------------------------------------

    void badQuantities_data()
    {
        // Quantity entry for the 미성형 row of the bad-quantity dialog, exactly as the keypad's
        // display holds it.
        QTest::addColumn<QString>("display"); // the keypad's display for 미성형
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored"); // "qty|remark" of D01 after the job end; empty: refused
        // An empty expected value marks a refused entry; badQuantities then expects the cell to
        // stay 0 and no P_BADQTY row.
        const QString refused;
        QTest::newRow("two points") << "1.2.3"
                                    << "" << refused;
        QTest::newRow("negative") << "-3"
                                  << "" << refused;
        QTest::newRow("letters") << "abc"
                                 << "" << refused;
        QTest::newRow("exponent") << "1e3"
                                  << "" << refused;
        QTest::newRow("beyond the limit") << "99999999999"
                                          << "" << refused;
        // An empty display: badQuantities cancels the keypad without expecting any message.
        QTest::newRow("cancelled") << ""
                                   << "" << refused;
        // Display "2.5" is taken as 2 with no remark, so the bad-count label shows "2" and
        // P_SANGSAN_MASTER gets "10|2".
        QTest::newRow("a half, to even") << "2.5"
                                         << ""
                                         << "2|";
        QTest::newRow("remark with quotes, %, _, [, ^, ~") << "3" << kAwkward << "3|" + kAwkward;
        // A remark shaped like an SQL statement must be stored as plain text, and P_BADQTY must
        // keep this record's row.
        QTest::newRow("remark as a statement") << "1"
                                               << "x'); DELETE FROM P_BADQTY; --"
                                               << "1|x'); DELETE FROM P_BADQTY; --";
        // 100 Hangul syllables as the remark; it must come back from P_BADQTY unshortened.
        QTest::newRow("remark, full length")
            << "4" << QString(100, QChar(0xAC00)) << "4|" + QString(100, QChar(0xAC00));
    }
    void badQuantities()
    {
        QFETCH(QString, display);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        // startGeneral returns null on any failed step, so the QVERIFY stops the case before
        // anything touches the run screen.
        Run *run = startGeneral();
        QVERIFY(run);
        // The run screen's record number, used later to find exactly this record's rows in
        // P_BADQTY and P_SANGSAN_MASTER.
        const QString record = run->lblOp_seq_sub->text();
        // Snapshot taken before the dialog opens, so a refused entry can be proven to have written
        // nothing.
        const QString before = generalTables();
        QStringList notices;
        // Everything inside runs when the bad-quantity dialog appears after the label click below;
        // handlers registered inside it are waiting for the dialogs the dialog itself opens.
        ModalDriver::onNext<frm_S_badqty>([&](frm_S_badqty *d) {
            const int row = rowWith(d->ss, QStringLiteral("부적합명"), QStringLiteral("미성형"));
            QVERIFY(row > 0);
            // The only row with both values empty is "cancelled", which presses the keypad's
            // Command14 directly. All other rows put their display into the keypad.
            if (!stored.isEmpty() || !display.isEmpty())
                keypadShows(display);
            else
                ModalDriver::onNext<frmKey2>([](frmKey2 *k) { press(k, QStringLiteral("Command14")); });
            // Only a refused non-empty entry raises a frm_MSG_001; its text is collected and the
            // box closed so the keypad can be cancelled afterwards.
            if (stored.isEmpty() && !display.isEmpty())
                ModalDriver::onNext<frm_MSG_001>([&notices](frm_MSG_001 *m) {
                    notices << m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
            // Touching the 수량 cell opens the keypad that was registered above.
            vel::test::touch(d->ss, row, d->ss->colFromId(QStringLiteral("수량")));
            if (!remark.isEmpty())
                QVERIFY(d->ss->setText(d->ss->colFromId(QStringLiteral("비고")), row, remark));
            // Saving writes the dialog's rows and closes it; for refused rows the quantity is
            // still 0.
            press(d, QStringLiteral("cmdSave"));
        });
        // Clicking the bad-count label opens the dialog. finish() returning false fails the case.
        clickLabel(run->lblBad_Cnt);
        QVERIFY(ModalDriver::finish());
        // Refused rows must show exactly the dialog's out-of-range message, leave the label at 0
        // and leave every general table unchanged.
        if (stored.isEmpty()) {
            // Refused at the keypad: the cell kept its 0, the save wrote nothing.
            QCOMPARE(notices,
                     display.isEmpty() ? QStringList() : QStringList{frm_S_badqty::quantityOutOfRangeMessage()});
            QCOMPARE(run->lblBad_Cnt->text(), QStringLiteral("0"));
            QCOMPARE(generalTables(), before);
        } else {
            // The label takes the quantity part of `stored`, for example "3" from "3|" followed by
            // the awkward remark.
            QCOMPARE(run->lblBad_Cnt->text(), stored.section(QLatin1Char('|'), 0, 0));
        }
        // The job end takes what the dialog saved, byte for byte.
        vel::test::keypad(QStringLiteral("10"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // The operation-sheet handler inside endGeneral closes the sheet unprinted, and the notice
        // must be the saved text.
        QCOMPARE(endGeneral(run), kSaved);
        // One "qty|remark" line for this record, or none when refused. This shows the job end
        // neither duplicated nor dropped what the dialog saved.
        QCOMPARE(queryLines(QStringLiteral("SELECT Bad_Qty, Bigo FROM P_BADQTY WHERE Op_seq_sub = %1").arg(q(record))),
                 stored.isEmpty() ? QStringList() : QStringList{stored});
        // The result row keeps the good quantity 10 and takes the saved bad quantity, or 0 when
        // refused. For example, "2.5" gives "10|2".
        QCOMPARE(
            queryLines(
                QStringLiteral("SELECT Qty, Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = %1").arg(q(record))),
            QStringList{QStringLiteral("10|") + (stored.isEmpty() ? QStringLiteral("0") : stored.section('|', 0, 0))});
        // No notice reached the plant's sink during the whole road.
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- awkward master data through the new roads --------------------------------

    void awkwardMasters_data()
    {
        // Every row runs the same awkward plant through one road; the switch in awkwardMasters
        // picks the steps and checks for each.
        QTest::addColumn<AwkwardRoad>("road");
        QTest::newRow("bad-quantity dialog") << AwkwardRoad::BadQuantities;
        QTest::newRow("self-inspection") << AwkwardRoad::SelfInspection;
        QTest::newRow("machine condition") << AwkwardRoad::MachineCondition;
        QTest::newRow("results list") << AwkwardRoad::ResultsList;
        QTest::newRow("defect list") << AwkwardRoad::DefectList;
        QTest::newRow("downtime list") << AwkwardRoad::DowntimeList;
        QTest::newRow("day change") << AwkwardRoad::DayChange;
        QTest::newRow("box label") << AwkwardRoad::Label;
        QTest::newRow("route sheet") << AwkwardRoad::RouteSheet;
    }
    void awkwardMasters()
    {
        QFETCH(AwkwardRoad, road);
        using namespace awk;
        // The first row inserts the awkward job; later rows copy the saved plant.
        QVERIFY(useAwkwardPlant());
        auto &t = vel::startup::terminalSettings();
        // The packing line has the awkward machine, and the label port points at the
        // pseudo-terminal so the label road can read what was sent.
        t.TERMINALIP = kPackingLine;
        t.LABELPORT = m_printer.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        vel::db::setConfiguredAddress(kPackingLine);
        // Drains anything a previous case left in the pseudo-terminal, so received() later returns
        // only this case's label.
        m_printer.received(); // nothing left over from an earlier case
        // Snapshot of every table a road may write. The read-only roads compare against it at
        // their end.
        const QString before = awkwardTables();
        const QString today = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        // The awkward job as the inspection screens receive it, for today.
        vel::quality::QualityJob job;
        job.workOrder = kJob;
        job.productCode = kProduct;
        job.pumbun = kPumbun;
        job.productName = kProductName;
        job.juya = QStringLiteral("주간");
        job.date = today;
        // Opens the results report for today and searches; several roads share this start.
        const auto results = [&] {
            auto *r = vel::ui::form<frm_S_Report_Sangsan>();
            r->show();
            r->dtpSt_date->setDate(kToday);
            QTest::mouseClick(r->btnFind, Qt::LeftButton);
            return r;
        };
        // Columns of the results list, read in this order and compared with resultRow.
        const QStringList resultIds{"작업지시번호", "공정명",   "설비명", "품번", "품명",
                                    "양품수량",     "불량수량", "사번",   "성명", "차종명"};
        // The expected cells: "10" and "1" are the Qty and Bad_Qty inserted in awk::rows, and the
        // worker appears as both code and name.
        const QString resultRow = QStringList{kProdNo, kProcessName, kMachineName, kPumbun,     kProductName,
                                              "10",    "1",          kWorker,      kWorkerName, kCarName}
                                      .join(QLatin1Char('|'));
        QString notice;
        switch (road) {
        case AwkwardRoad::BadQuantities: {
            // The recorded kind shown with its remark; 4 of the kind without
            // a name entered with a full-length remark, saved.
            QWidget screen;
            // Labels carrying the record, process, product and machine, with a bad count of 1;
            // frm_S_badqty::open takes them through BadQtyScreen.
            QLabel record(kRecord), process(kProcess), product(kProduct), machine(kMachine), bad(QStringLiteral("1"));
            const vel::general::BadQtyScreen labels{&screen, &record, &process, &product, &machine, &bad};
            QString shown;
            ModalDriver::onNext<frm_S_badqty>([&](frm_S_badqty *d) {
                // Both kinds are read before anything is entered: the recorded one with its
                // quantity and remark, and the nameless one as it first appears.
                shown = listed(d->ss, QStringLiteral("부적합코드"), kKind, {"부적합명", "수량", "비고"})
                    + QLatin1Char('#')
                    + listed(d->ss, QStringLiteral("부적합코드"), kNullKind, {"부적합명", "수량", "비고"});
                const int row = rowWith(d->ss, QStringLiteral("부적합코드"), kNullKind);
                QVERIFY(row > 0);
                // Queues 4 for the keypad that touching the nameless kind's quantity cell opens.
                keypadShows(QStringLiteral("4"));
                vel::test::touch(d->ss, row, d->ss->colFromId(QStringLiteral("수량")));
                QVERIFY(d->ss->setText(d->ss->colFromId(QStringLiteral("비고")), row, kRemark));
                press(d, QStringLiteral("cmdSave"));
            });
            QVERIFY(frm_S_badqty::open(labels));
            QVERIFY(ModalDriver::finish());
            // The recorded kind shows its name, 1 and the full remark; the nameless kind shows an
            // empty name, 0 and no remark.
            QCOMPARE(shown, kKindName + "|1|" + kRemark + "#|0|");
            // The label adds the recorded 1 and the new 4 to give 5.
            QCOMPARE(bad.text(), QStringLiteral("5"));
            // The regex "$" matches each string's end, so replaceInStrings appends the same
            // process|machine|product suffix to both expected lines.
            QCOMPARE(queryLines(QStringLiteral("SELECT ProcessBad_code, Bad_Qty, Bigo, Process_Code, EquipMent_Code, "
                                               "Product_code FROM P_BADQTY WHERE Op_seq_sub = %1 ORDER BY "
                                               "ProcessBad_code")
                                    .arg(q(kRecord))),
                     (QStringList{kKind + "|1|" + kRemark, kNullKind + "|4|" + kRemark})
                         .replaceInStrings(QRegularExpression(QStringLiteral("$")),
                                           "|" + kProcess + "|" + kMachine + "|" + kProduct));
            // The record's own Bad_Qty follows the dialog to 5.
            QCOMPARE(queryValue(
                         QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = %1").arg(q(kRecord))),
                     QStringLiteral("5"));
            break;
        }
        case AwkwardRoad::SelfInspection: {
            QString shown;
            // The self-inspection grid for the awkward product's one standard item.
            ModalDriver::onNext<frm_S_jajutest>([&](frm_S_jajutest *s) {
                shown =
                    listed(s->ss, QStringLiteral("세부출하검사번호"), kItem, {"항목명", "기준", "MIN", "MAX", "단위"});
                const int row = rowWith(s->ss, QStringLiteral("세부출하검사번호"), kItem);
                QVERIFY(row > 0);
                // 5 lies inside the item's bounds of 1 and 9, so the save is expected to record it
                // as 합격.
                inspectionKeypad(QStringLiteral("5"));
                vel::test::touch(s->ss, row, s->ss->colFromId(QStringLiteral("x1")));
                ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *d) {
                    notice = d->Lb_msg->text();
                    press(d, QStringLiteral("Command14"));
                });
                press(s, QStringLiteral("btn_Savejaju"));
            });
            QVERIFY(frm_S_jajutest::open(job, nullptr));
            QVERIFY(ModalDriver::finish());
            // Name, spec, MIN 1 and MAX 9 as inserted; the unit column was NULL and shows empty.
            QCOMPARE(shown, kListName + "|" + kSpec + "|1|9|");
            QCOMPARE(notice, kSaved);
            // The item row is keyed by the awkward job code in seq and stores the entry and its
            // verdict.
            QCOMPARE(
                queryLines(QStringLiteral("SELECT process_test_num, product_code, x1, process_test_result_sub FROM "
                                          "Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = %1")
                               .arg(q(kJob))),
                QStringList{kTest + "|" + kProduct + "|5|합격"});
            // The header stores 1 for the passing job.
            QCOMPARE(queryLines(QStringLiteral("SELECT process_test_num, product_code, process_test_result FROM "
                                               "Q_CHOJUNGJONGTEST_RESULT WHERE seq = %1")
                                    .arg(q(kJob))),
                     QStringList{kTest + "|" + kProduct + "|1"});
            break;
        }
        case AwkwardRoad::MachineCondition: {
            QWidget opener;
            ModalDriver::onNext<frm_S_test>([&](frm_S_test *s) {
                // Index 1 of the cylinder labels; its value is expected in column cylinder2.
                auto *cell = s->findChild<QLabel *>(QStringLiteral("lbl_cylinder(1)"));
                QVERIFY(cell);
                // Queues 236 for the keypad that clicking the cylinder label opens.
                inspectionKeypad(QStringLiteral("236"));
                clickLabel(cell);
                ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *m) {
                    notice = m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
                // If the save did not close the screen, Cancel closes it so that open() returns.
                press(s, QStringLiteral("btnSave"));
                if (s->isVisible())
                    press(s, QStringLiteral("btnCancel"));
            });
            QVERIFY(frm_S_test::open(job, &opener));
            QVERIFY(ModalDriver::finish());
            QCOMPARE(notice, kSaved);
            // The row is found by the awkward job code in op_seq_sub and carries today's test
            // date.
            QCOMPARE(queryLines(QStringLiteral("SELECT op_seq_sub, product_code, test_date, cylinder2 FROM "
                                               "Q_MOLDTEST_RESULT WHERE op_seq_sub = %1")
                                    .arg(q(kJob))),
                     QStringList{kJob + "|" + kProduct + "|" + today + "|236"});
            break;
        }
        case AwkwardRoad::ResultsList: {
            // The results list for today, checked both whole and under the awkward process button.
            auto *r = results();
            listedAlsoUnderItsProcess(r, QStringLiteral("생산실적순번"), kRecord, resultIds, resultRow);
            // A failed QCOMPARE inside the helper returns only from the helper, so the failure
            // flag is checked before the snapshot comparison.
            if (QTest::currentTestFailed())
                return;
            // Listing and filtering must write nothing.
            QCOMPARE(awkwardTables(), before);
            break;
        }
        case AwkwardRoad::DefectList: {
            // The defect list, searched as it opens with no date set.
            auto *d = vel::ui::form<frm_S_Report_badqty>();
            d->show();
            QTest::mouseClick(d->btnFind, Qt::LeftButton);
            const QStringList ids{"생산실적순번", "공정명", "품번", "품명", "불량명", "불량수량", "사번", "비고"};
            const QString row =
                QStringList{kRecord, kProcessName, kPumbun, kProductName, kKindName, "1", kWorker, kRemark}.join(
                    QLatin1Char('|'));
            // The row is found by the awkward defect code and must carry the full remark.
            listedAlsoUnderItsProcess(d, QStringLiteral("불량코드"), kKind, ids, row);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(awkwardTables(), before);
            break;
        }
        // The downtime list: the "15" expected is the Min inserted for the downtime.
        case AwkwardRoad::DowntimeList: {
            auto *d = vel::ui::form<frm_S_Report_bigadong>();
            d->show();
            QTest::mouseClick(d->btnFind, Qt::LeftButton);
            const QStringList ids{"생산실적번호", "공정명", "설비코드", "설비명", "비가동명", "경과시간"};
            const QString row = QStringList{kRecord, kProcessName, kMachine, kMachineName, kStopName, "15"}.join('|');
            listedAlsoUnderItsProcess(d, QStringLiteral("비가동코드"), kStop, ids, row);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(awkwardTables(), before);
            break;
        }
        case AwkwardRoad::DayChange: {
            // The day before and after hold nothing of the job; its own day
            // lists it again, narrowed to its process too.
            auto *r = results();
            // The job's own day comes last, so the list is left on it before the process button is
            // pressed.
            for (int days : {-1, 1, 0}) {
                r->dtpSt_date->setDate(kToday.addDays(days));
                QTest::mouseClick(r->btnFind, Qt::LeftButton);
                // Neighbouring days must not list the record; its own day must list it exactly as
                // resultRow.
                QCOMPARE(listed(r->ss, QStringLiteral("생산실적순번"), kRecord, resultIds),
                         days == 0 ? resultRow : QStringLiteral("<not listed>"));
            }
            // Narrowing by the awkward process keeps the row on the job's day.
            QVERIFY(pressAwkwardProcess(r));
            QCOMPARE(listed(r->ss, QStringLiteral("생산실적순번"), kRecord, resultIds), resultRow);
            QCOMPARE(awkwardTables(), before);
            break;
        }
        case AwkwardRoad::Label: {
            auto *r = results();
            const int row = rowWith(r->ss, QStringLiteral("생산실적순번"), kRecord);
            QVERIFY(row > 0);
            // The centre of the awkward row's 대출력수 cell; a click followed by a double click there
            // opens the keypad queued with 2.
            const QPoint at = r->ss->cellRect(r->ss->colFromId(QStringLiteral("대출력수")), row).center();
            keypadShows(QStringLiteral("2"));
            QTest::mouseClick(r->ss->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(r->ss->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(ModalDriver::finish());
            // Touching the row in the 바코드대포장 column sends the label to LABELPORT.
            QVERIFY(vel::test::touchRowWith(r->ss, QStringLiteral("생산실적순번"), kRecord,
                                            QStringLiteral("바코드대포장")));
            const QByteArray label = m_printer.received(600);
            // The label must end with a print-quantity command for 2, matching the keypad count.
            // On failure the message shows the label's last 20 bytes.
            QVERIFY2(label.endsWith("^PQ2,0,1,Y^XZ"), label.right(20).constData());
            QVERIFY(label.contains("^FD>;" + kRecord.toLatin1() + "^FS"));
            // The awkward texts as fields, their ^ and ~ escaped: no field
            // turns into a command.
            for (const QString &field : {kPumbun, kProductName, kLot.left(7)})
                QVERIFY2(label.contains("^FD" + vel::reports::zplFieldText(field) + "^FS"), qPrintable(field));
            // The raw "[^~]" sequence that every awkward code carries must not appear anywhere in
            // what was sent.
            QVERIFY(!label.contains("[^~]"));
            QCOMPARE(awkwardTables(), before);
            break;
        }
        case AwkwardRoad::RouteSheet: {
            auto *r = results();
            // The hook captures the page instead of printing it, and counts S_DATAREPORT1 rows at
            // that moment.
            vel::reports::RouteSheetPage page;
            int staged = -1;
            vel::reports::setRouteSheetOutput([&](const vel::reports::RouteSheetPage &p, QWidget *) {
                staged = queryValue(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1")).toInt();
                page = p;
            });
            QVERIFY(vel::test::touchRowWith(r->ss, QStringLiteral("생산실적순번"), kRecord, QStringLiteral("품명")));
            QTest::mouseClick(r->btn_gongjung, Qt::LeftButton);
            // The hook is cleared right after the button, before any check can fail and return.
            vel::reports::setRouteSheetOutput({});
            // Exactly one row is staged while the page is produced; the closing snapshot
            // comparison shows it is gone afterwards.
            QCOMPARE(staged, 1);
            // Both halves of the page carry the same fields; the car name is shown with " - CAR"
            // appended.
            for (const auto *half : {&page.first, &page.second})
                QCOMPARE(QStringList({half->processName, half->carName, half->productCode, half->pumbun,
                                      half->productName, half->lotNo, half->employeeName, half->opSeqSub, half->qty}),
                         QStringList({kProcessName, kCarName + " - CAR", kProduct, kPumbun, kProductName, kLot,
                                      kWorkerName, kRecord, "10"}));
            QCOMPARE(awkwardTables(), before);
            break;
        }
        }
        // No road may leave a notice in the plant's sink.
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- lot barcodes, and lots named with awkward characters --------------------

    void lotBarcodes_data()
    {
        QTest::addColumn<QString>("lot");     // a lot of M0001 received yesterday (empty: none)
        QTest::addColumn<QString>("scanned"); // what the scanner types
        QTest::addColumn<bool>("taken");
        const QString none;
        // Unknown lots, whatever their characters: refused, the row kept.
        QTest::newRow("quote") << none << "*L'01/M0001*" << false;
        QTest::newRow("percent") << none << "*%/M0001*" << false;
        QTest::newRow("underscore") << none << "*M0001-______-01/M0001*" << false;
        QTest::newRow("set") << none << "*[M]%/M0001*" << false;
        QTest::newRow("caret and tilde") << none << "*^~/M0001*" << false;
        QTest::newRow("statement") << none << "*x'; DELETE FROM S_PRODUCT_STORE; --/M0001*" << false;
        QTest::newRow("no product") << none << "M0001-LOT" << false;
        QTest::newRow("only slashes") << none << "///" << false;
        QTest::newRow("very long") << none << "*" + QString(3000, QLatin1Char('L')) + "/M0001*" << false;
        QTest::newRow("product with a quote") << none << "*L01/M'0001*" << false;
        // Lots whose names carry them: taken as they are.
        QTest::newRow("lot with a quote") << "L'01"
                                          << "*L'01/M0001*" << true;
        QTest::newRow("lot with %, _, [, ^, ~") << "L%_[1]^~"
                                                << "*L%_[1]^~/M0001*" << true;
        QTest::newRow("lot full length") << QString(50, QLatin1Char('Z'))
                                         << "*" + QString(50, QLatin1Char('Z')) + "/M0001*" << true;
    }
    void lotBarcodes()
    {
        QFETCH(QString, lot);
        QFETCH(QString, scanned);
        QFETCH(bool, taken);
        // The lot is received the day before with 77 in store, so a taken lot makes the row read
        // "lot|77".
        if (!lot.isEmpty())
            vel::test::execSql(
                QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, CULGO_TYPE, IPGO_NO, "
                               "IPGO_NO_SUB, IPGO_SU, lot_no, JEGO_SU, last_date, last_time, user_id) "
                               "VALUES ('M0001', %1, '입고', 'X1', 'X1', 77, %2, 77, %1, '090000', '')")
                    .arg(q(kToday.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))), q(lot)));
        Run *run = startGeneral();
        QVERIFY(run);
        const QString record = run->lblOp_seq_sub->text();
        // The good count is entered first, so the job end below books consumption.
        vel::test::keypad(QStringLiteral("10"));
        clickLabel(run->lblOk_Cnt);
        QVERIFY(ModalDriver::finish());
        // The row and the tables are taken before the lot dialog opens, so a refusal can be shown
        // to change neither.
        const QString rowBefore = m0001Row(run);
        const QString before = generalTables();
        bool open = false;
        // wedgeScan types the barcode as a scanner would. A dialog still visible afterwards
        // refused the scan and is closed with Command14.
        ModalDriver::onNext<frm_S_lot_select>([&](frm_S_lot_select *d) {
            vel::test::wedgeScan(d, scanned);
            open = d->isVisible();
            if (open)
                press(d, QStringLiteral("Command14"));
        });
        // Touching the LOT NO cell of the M0001 row opens the lot dialog.
        vel::test::touch(run->ss, rowWith(run->ss, QStringLiteral("제품코드"), QStringLiteral("M0001")),
                         run->ss->colFromId(QStringLiteral("LOT NO")));
        QVERIFY(ModalDriver::finish());
        // The dialog stays open exactly when the scan is refused.
        QCOMPARE(open, !taken);
        // A refusal reaches the sink as the dialog's not-this-product message; an accepted lot
        // raises nothing.
        QCOMPARE(m_plant->sink().texts(),
                 taken ? QStringList() : QStringList{frm_S_lot_select::notThisProductMessage()});
        QCOMPARE(m0001Row(run), taken ? lot + QStringLiteral("|77") : rowBefore);
        // Choosing a lot changes only the screen's row; nothing is written until the job ends.
        QCOMPARE(generalTables(), before);

        // The job end books M0001 from the row's lot.
        m_plant->sink().clear();
        QCOMPARE(endGeneral(run), kSaved);
        // Consumption bookings of M0001 for this record. A taken lot must be among them.
        const QStringList booked =
            queryLines(QStringLiteral("SELECT lot_no FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품소모' AND "
                                      "CULGO_NO_SUB = %1 AND PRODUCT_CODE = 'M0001'")
                           .arg(q(record)));
        QCOMPARE(booked.contains(lot), taken);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- inspection values ---------------------------------------------------------

    void inspectionValues_data()
    {
        QTest::addColumn<QString>("entry"); // x1 of 중량 (385 at most)
        QTest::addColumn<QString>("verdict");
        // The entry column ends at 385, so "385.01" fails and "+385" passes, while OK and NG use
        // the keypad's own keys.
        QTest::newRow("OK") << "OK"
                            << "합격";
        QTest::newRow("NG") << "NG"
                            << "불합격";
        QTest::newRow("two points") << "1.2.3"
                                    << "불합격";
        QTest::newRow("lone point") << "."
                                    << "불합격";
        QTest::newRow("above the limit") << "385.01"
                                         << "불합격";
        QTest::newRow("the limit, signed") << "+385"
                                           << "합격";
        QTest::newRow("quote") << "'"
                               << "불합격";
        QTest::newRow("awkward text") << kAwkward << "불합격";
    }
    void inspectionValues()
    {
        QFETCH(QString, entry);
        QFETCH(QString, verdict);
        // The first demo order of three days before, for P0001; only its rows may change.
        const QString order = vel::db::demoWorkOrderNo(kToday.addDays(-3), 1);
        const QString item = QStringLiteral("QS-P0001-04");
        vel::quality::QualityJob j;
        j.workOrder = order;
        j.productCode = QStringLiteral("P0001");
        j.juya = QStringLiteral("주간");
        j.date = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        // All other orders' inspection rows, compared again at the end to prove the save touched
        // only this order.
        const QString others = queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> %1 "
                                                         "ORDER BY 1, 2, 3")
                                              .arg(q(order)));
        QString notice;
        QString shown;
        ModalDriver::onNext<frm_S_jajutest>([&](frm_S_jajutest *s) {
            const int row = rowWith(s->ss, QStringLiteral("세부출하검사번호"), item);
            QVERIFY(row > 0);
            inspectionKeypad(entry);
            vel::test::touch(s->ss, row, s->ss->colFromId(QStringLiteral("x1")));
            // Read as the grid shows the entry before saving: the raw text and its verdict, for
            // example "1.2.3|불합격".
            shown = s->ss->text(s->ss->colFromId(QStringLiteral("x1")), row) + QLatin1Char('|')
                + s->ss->text(s->ss->colFromId(QStringLiteral("판정")), row);
            // Inside the screen's own dialog: the notice is scheduled, not
            // waited for (the screen is still open until the save closes it).
            ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *d) {
                notice = d->Lb_msg->text();
                press(d, QStringLiteral("Command14"));
            });
            press(s, QStringLiteral("btn_Savejaju"));
        });
        QVERIFY(frm_S_jajutest::open(j, nullptr));
        QVERIFY(ModalDriver::finish());
        // The grid keeps the entry exactly as given; it is neither parsed nor reformatted.
        QCOMPARE(shown, entry + QLatin1Char('|') + verdict);
        QCOMPARE(notice, kSaved);
        // The stored value and verdict match what the grid showed.
        QCOMPARE(queryLines(QStringLiteral("SELECT x1, process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                           "WHERE seq = %1 AND process_test_num_sub = %2")
                                .arg(q(order), q(item))),
                 QStringList{entry + QLatin1Char('|') + verdict});
        // The header is 1 only when the item passed, otherwise 0.
        QCOMPARE(queryValue(QStringLiteral("SELECT process_test_result FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = %1")
                                .arg(q(order))),
                 verdict == QStringLiteral("합격") ? QStringLiteral("1") : QStringLiteral("0"));
        // No other order's inspection rows changed.
        QCOMPARE(
            queryCells(QStringLiteral("SELECT * FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq <> %1 ORDER BY 1, 2, 3")
                           .arg(q(order))),
            others);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- machine-condition values -----------------------------------------------------

    void machineCondition_data()
    {
        QTest::addColumn<QString>("entry");  // 실린더 온도 2번째, typed into the keypad's display
        QTest::addColumn<QString>("stored"); // empty: refused with "…: 숫자가 아닙니다."
        // Entries with a sign and a point are stored as typed; quotes, %, exponents, two points
        // and OK are refused.
        QTest::newRow("a number") << "236"
                                  << "236";
        QTest::newRow("signed, with a point") << "-0.5"
                                              << "-0.5";
        QTest::newRow("quote") << "'"
                               << "";
        QTest::newRow("percent") << "5%"
                                 << "";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
        QTest::newRow("OK") << "OK"
                            << "";
        QTest::newRow("awkward text") << kAwkward << "";
    }
    void machineCondition()
    {
        QFETCH(QString, entry);
        QFETCH(QString, stored);
        // Today's tenth demo order for P0006, the one whose machine condition is recorded.
        const QString order = vel::db::demoWorkOrderNo(kToday, 10);
        vel::quality::QualityJob j;
        j.workOrder = order;
        j.productCode = QStringLiteral("P0006");
        j.juya = QStringLiteral("주간");
        j.date = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        // Snapshot of the whole table; a refused entry must leave it unchanged.
        const QString before = queryCells(QStringLiteral("SELECT * FROM Q_MOLDTEST_RESULT ORDER BY 1, 2, 3"));
        QString notice;
        QWidget opener;
        ModalDriver::onNext<frm_S_test>([&](frm_S_test *s) {
            auto *cell = s->findChild<QLabel *>(QStringLiteral("lbl_cylinder(1)"));
            QVERIFY(cell);
            // "236" is typed key by key, "-0.5" goes into the display, and "OK" uses the keypad's
            // OK key; the same route as in inspectionKeypad.
            inspectionKeypad(entry);
            clickLabel(cell);
            ModalDriver::onNext<frm_MSG_001>([&notice](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            // A refused value keeps the screen open, and Cancel then closes it so that open()
            // returns false.
            press(s, QStringLiteral("btnSave"));
            if (s->isVisible())
                press(s, QStringLiteral("btnCancel"));
        });
        // open() reports whether the screen saved, which must match whether a stored value is
        // expected.
        const bool saved = frm_S_test::open(j, &opener);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(saved, !stored.isEmpty());
        if (stored.isEmpty()) {
            // The refusal notice ends with the not-a-number text.
            QVERIFY2(notice.endsWith(QStringLiteral(": 숫자가 아닙니다.")), qPrintable(notice));
            QCOMPARE(queryCells(QStringLiteral("SELECT * FROM Q_MOLDTEST_RESULT ORDER BY 1, 2, 3")), before);
        } else {
            QCOMPARE(notice, kSaved);
            // The saved value is found by order and test date in cylinder2, unchanged, for example
            // "-0.5".
            QCOMPARE(queryLines(QStringLiteral("SELECT cylinder2 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = %1 AND "
                                               "test_date = %2")
                                    .arg(q(order), q(j.date))),
                     QStringList{stored});
        }
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }

    // ---- label counts and the results list's date ----------------------------------------

    void labelCounts_data()
    {
        // Leading zeros count ("003" prints 3); zero, negative, fractional, oversized and
        // cancelled entries print nothing.
        QTest::addColumn<QString>("display"); // the keypad's display for 대출력수
        QTest::addColumn<int>("labels");      // 0: refused, nothing sent
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("leading zeros") << "003" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("two points") << "1.2.3" << 0;
        QTest::newRow("a half") << "0.5" << 0;
        QTest::newRow("beyond any count") << "99999999999" << 0;
        QTest::newRow("cancelled") << "" << 0;
    }
    void labelCounts()
    {
        QFETCH(QString, display);
        QFETCH(int, labels);
        // Label output goes to the pseudo-terminal, as in the awkward label road.
        auto &t = vel::startup::terminalSettings();
        t.TERMINALIP = kPackingLine;
        t.LABELPORT = m_printer.writeEnd();
        t.LABELSETTINGS = QStringLiteral("9600,n,8,1");
        vel::db::setConfiguredAddress(kPackingLine);
        // Drains leftovers so that a refused count can be shown to send nothing.
        m_printer.received(); // nothing left over from an earlier case
        auto *results = vel::ui::form<frm_S_Report_Sangsan>();
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        // Four days back holds packed demo records.
        results->dtpSt_date->setDate(kToday.addDays(-4));
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        // The sixth order of that day. Its P50 step's record number is read from the data rather
        // than written into the test.
        const QString doors = vel::db::demoWorkOrderNo(kToday.addDays(-4), 6);
        const QString record =
            queryValue(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = %1 AND Process_Code = 'P50'")
                           .arg(q(doors)));
        const int row = rowWith(results->ss, QStringLiteral("생산실적순번"), record);
        QVERIFY(row > 0);
        // Click then double click at the centre of the 대출력수 cell opens the keypad queued with
        // `display`.
        const QPoint at = results->ss->cellRect(results->ss->colFromId(QStringLiteral("대출력수")), row).center();
        keypadShows(display);
        QTest::mouseClick(results->ss->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results->ss->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(ModalDriver::finish());
        // Touching 바코드대포장 prints, or is refused, depending on the count the keypad left.
        QVERIFY(vel::test::touchRowWith(results->ss, QStringLiteral("생산실적순번"), record,
                                        QStringLiteral("바코드대포장")));
        if (labels > 0) {
            const QByteArray label = m_printer.received(600);
            // The print-quantity command must carry the count, for example ^PQ3 for "003".
            QVERIFY2(label.endsWith("^PQ" + QByteArray::number(labels) + ",0,1,Y^XZ"), label.right(20).constData());
            QCOMPARE(m_plant->sink().texts(), QStringList());
        } else {
            // QTRY_COMPARE retries until the notice arrives; it must start with the cannot-print
            // text, and nothing may reach the printer.
            QTRY_COMPARE(m_plant->sink().texts().size(), 1);
            QVERIFY(m_plant->sink().texts().first().startsWith(QStringLiteral("출력할 수 없습니다.")));
            QCOMPARE(m_printer.received(), QByteArray());
        }
    }

    void reportDates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("typed"); // keys typed into the date box after the day is set
        QTest::addColumn<QDate>("listed");  // the day the list then shows
        QTest::addColumn<int>("rows");      // -1: some
        // Four days back holds records, so the first row expects some rows on that day.
        const QDate packed = kToday.addDays(-4);
        QTest::newRow("a day with records") << packed << "" << packed << -1;
        // The first and last days a QDateEdit accepts by default, plus a leap day; none of them
        // holds records.
        QTest::newRow("the earliest day") << QDate(1752, 9, 14) << "" << QDate(1752, 9, 14) << 0;
        QTest::newRow("the last day") << QDate(9999, 12, 31) << "" << QDate(9999, 12, 31) << 0;
        QTest::newRow("a leap day") << QDate(2024, 2, 29) << "" << QDate(2024, 2, 29) << 0;
        // Keys typed into the box: it keeps a valid day whatever comes.
        QTest::newRow("letters typed") << packed << "ab'%_[" << QDate() << -1;
        QTest::newRow("a 13th month typed") << packed << "2026-13-45" << QDate() << -1;
    }
    void reportDates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, typed);
        QFETCH(QDate, listed);
        QFETCH(int, rows);
        auto &t = vel::startup::terminalSettings();
        t.TERMINALIP = kPackingLine;
        vel::db::setConfiguredAddress(kPackingLine);
        auto *results = vel::ui::form<frm_S_Report_Sangsan>();
        results->show();
        QVERIFY(QTest::qWaitForWindowExposed(results));
        results->dtpSt_date->setDate(day);
        if (!typed.isEmpty()) {
            // Ctrl+A selects the whole text, so the typed keys replace it; Return commits the edit
            // and clearing the focus ends it before the search.
            results->dtpSt_date->setFocus();
            QTest::keyClick(results->dtpSt_date, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(results->dtpSt_date, typed);
            QTest::keyClick(results->dtpSt_date, Qt::Key_Return);
            results->dtpSt_date->clearFocus();
        }
        QTest::mouseClick(results->btnFind, Qt::LeftButton);
        // With a given day the list must show that day; otherwise it must still show some valid
        // day.
        if (listed.isValid())
            QCOMPARE(results->listDay(), listed);
        else
            QVERIFY(results->listDay().isValid());
        // Either an exact row count, at least one row on a day with records, or no row check when
        // the day after typing is unknown.
        if (rows >= 0)
            QCOMPARE(results->ss->maxRows(), rows);
        else if (listed.isValid())
            QVERIFY(results->ss->maxRows() > 0);
        QCOMPARE(m_plant->sink().texts(), QStringList());
    }
};

// QTEST_MAIN builds the application and runs the private slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_BadInputRoads)
#include "tst_badinput_roads.moc"
