// The bad-quantity dialog (frm_S_badqty) driven offscreen on fresh embedded
// plants: the defect kinds of the record's process with what the record
// holds, quantities on the keypad, remarks, and the save that inserts,
// updates and deletes P_BADQTY rows and sets the record's total from them in
// one transaction; close, an empty list, a failed save, and two terminals
// saving one record.

#include "dbrows.h"
#include "gridfit.h"
#include "gridtouch.h"
#include "modaldriver.h"
#include "plantrows.h"
#include "screencase.h"
#include "shots.h"

#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "general/badqtysql.h"
#include "general/frm_s_badqty.h"
#include "grid/spreadview.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <numeric>

using vel::general::BadQtyRow;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;
using vel::test::queryLines;
using vel::test::queryValue;

namespace {

// Fixed clock handed to ScreenCase; every saved row's Last_Date "2026-12-12" and Last_Time
// "090507" come from it, as saved() expects.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
// Its first eleven characters, "20261212001", are the Op_seq that plantRows() stores and that
// saved() expects on every row a save leaves.
const QString kRecord = QStringLiteral("20261212001001");  // P10, D02 3 and D09 2 recorded
const QString kOther = QStringLiteral("20261212002001");   // P10, D01 4 recorded
const QString kNoKinds = QStringLiteral("20261212003001"); // P30: no defect kinds
// A remark shaped like the end of a quoted literal followed by a further statement; the "remark as
// a statement" row expects it stored in Bigo exactly as typed, with the record's other rows still
// present.
const QString kInjection = QStringLiteral("x'); DELETE FROM P_BADQTY; --");

// Defect kinds D01 미성형, D02 웰드라인, D07 이물, D09 치수 불량 for P10;
// D05 스크래치, D07 for P20; none for P30. Listed for P10 by name:
// D01, D02, D07, D09.
QStringList plantRows()
{
    using namespace vel::test::plant;
    // No employees are needed: every save writes the user from gUserID, not an employee from the
    // masters.
    QStringList s = masterRows({"PA"}, {"P10", "P20", "P30"}, {});
    // Inserted in an order that differs from the expected listing, so the grid's order can only
    // come from the query's ORDER BY on the name.
    const char *kinds[][2] = {
        {"D09", "치수 불량"}, {"D07", "이물"}, {"D05", "스크래치"}, {"D02", "웰드라인"}, {"D01", "미성형"}};
    for (const auto &k : kinds)
        s << QStringLiteral("INSERT INTO B_PROCESSBAD (ProcessBad_code, PROCESSBAD_NAME) VALUES ('%1', '%2')")
                 .arg(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]));
    // D07 serves both P10 and P20, so the P10 list must still show it once; D05 serves only P20
    // and must not appear for P10.
    const char *assigned[][2] = {{"D01", "P10"}, {"D02", "P10"}, {"D07", "P10"},
                                 {"D09", "P10"}, {"D05", "P20"}, {"D07", "P20"}};
    for (const auto &a : assigned)
        s << QStringLiteral("INSERT INTO B_PROCESSBAD1 (processbad_code, process_code) VALUES ('%1', '%2')")
                 .arg(QString::fromUtf8(a[0]), QString::fromUtf8(a[1]));
    // All three records share the same Prod_No and Seq and differ only by Op_seq_sub. The stored
    // total is set by hand and need not match P_BADQTY: kNoKinds stores 7 while its only P_BADQTY
    // row holds 2, which lets emptyList see the total recomputed.
    const auto record = [](const QString &number, const QString &process, const QString &bad) {
        Record r;
        r.prodNo = QStringLiteral("W1");
        r.seq = QStringLiteral("W1-1");
        r.opSeq = number.left(11);
        r.opSeqSub = number;
        r.processCode = process;
        r.productCode = QStringLiteral("PA");
        r.badQty = bad;
        return row(r);
    };
    s << record(kRecord, "P10", "5") << record(kOther, "P10", "4") << record(kNoKinds, "P30", "7");
    // Old rows carry Employee_no and User_Id "OLD" and an earlier date and time, so any row a save
    // rewrites is told apart by showing U07 and the clock's time.
    const auto bad = [](const QString &number, const QString &code, int qty, const QString &remark) {
        return QStringLiteral("INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, "
                              "Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, "
                              "User_Id) VALUES ('', '', '%1', '%2', '%3', %4, 'P10', 'M1', '%5', 'PA', 'OLD', "
                              "'2026-12-11', '170000', 'OLD')")
            .arg(number.left(11), number, code)
            .arg(qty)
            .arg(remark);
    };
    // kOther's row is a bystander: each save on kRecord must leave it and its total of 4 as they
    // were.
    s << bad(kRecord, "D02", 3, "기존") << bad(kRecord, "D09", 2, "") << bad(kOther, "D01", 4, "")
      << bad(kNoKinds, "D08", 2, ""); // a kind no longer assigned to its process
    return s;
}

// The run screen's side.
struct FakeRunScreen {
    // Parent for the labels the dialog reads and writes; lblBad_Cnt starts at "5", kRecord's
    // stored total, and a save overwrites it with the new total.
    QWidget window;
    QLabel lblOp_seq_sub{kRecord, &window};
    QLabel lblWC_code{QStringLiteral("P10"), &window};
    QLabel lblProduct_code{QStringLiteral("PA"), &window};
    QLabel lblEquipment_code{QStringLiteral("M1"), &window};
    QLabel lblBad_Cnt{QStringLiteral("5"), &window};

    // Hands out pointers into this object, so the FakeRunScreen must outlive any dialog opened
    // with the returned context; m_screen keeps it alive for the whole test.
    vel::general::BadQtyScreen context()
    {
        vel::general::BadQtyScreen c;
        c.screen = &window;
        c.lblOp_seq_sub = &lblOp_seq_sub;
        c.lblWC_code = &lblWC_code;
        c.lblProduct_code = &lblProduct_code;
        c.lblEquipment_code = &lblEquipment_code;
        c.lblBad_Cnt = &lblBad_Cnt;
        return c;
    }
};

// Grid row of the kind whose code column shows `code`; the tests use it for every cell they touch
// or set, since row positions follow the name order.
int rowOf(frm_S_badqty *d, const QString &code)
{
    return vel::test::rowWith(d->ss, QStringLiteral("부적합코드"), code);
}

// Column index for a column id, so tests do not rely on column positions.
int col(frm_S_badqty *d, const char *id) { return d->ss->colFromId(QString::fromUtf8(id)); }

// Touches the quantity of `code` and answers the keypad: digits then
// confirm, or cancel when `digits` is empty.
void enterQty(frm_S_badqty *d, const QString &code, const QString &digits)
{
    // The handler is registered before the touch because the keypad opens modally from inside that
    // touch and would otherwise block it.
    ModalDriver::onNext<frmKey2>([digits](frmKey2 *k) {
        if (digits.isEmpty()) {
            press(k, QStringLiteral("Command14"));
            return;
        }
        vel::test::type(k, digits);
        press(k, QStringLiteral("Command13"));
    });
    vel::test::touch(d->ss, rowOf(d, code), col(d, "수량"));
}

// Types `value` into the remark cell's own editor and leaves it open, as a
// finger does that goes from the keyboard straight to 저장.
void typeRemarkLeftOpen(frm_S_badqty *d, const QString &code, const QString &value)
{
    // Unlike the quantity cell, the remark cell opens the grid's own line editor rather than the
    // keypad.
    vel::test::touch(d->ss, rowOf(d, code), col(d, "비고"));
    QVERIFY(d->ss->isEditing());
    auto *editor = d->ss->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    // Each character goes in as a key event carrying its text, so Hangul reaches the editor. The
    // editor is left uncommitted, and the save must take its text from there.
    for (const QChar c : value)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Applies "code|how|value": how is "key" (the keypad), "text" (typed into
// the quantity cell), "remark", or "typed" (a remark left in its editor).
void applyEdit(frm_S_badqty *d, const QString &edit)
{
    // section(…, 2) with no end takes everything after the second '|', so a value that itself
    // contains '|' stays whole.
    const QString code = edit.section(QLatin1Char('|'), 0, 0);
    const QString how = edit.section(QLatin1Char('|'), 1, 1);
    const QString value = edit.section(QLatin1Char('|'), 2);
    // Any other `how`, such as "remark", sets the remark cell's text directly.
    if (how == QLatin1String("key"))
        enterQty(d, code, value);
    else if (how == QLatin1String("text"))
        QVERIFY(d->ss->setText(col(d, "수량"), rowOf(d, code), value));
    else if (how == QLatin1String("typed"))
        typeRemarkLeftOpen(d, code, value);
    else
        QVERIFY(d->ss->setText(col(d, "비고"), rowOf(d, code), value));
}

// A row of kRecord as every save leaves it: written by U07 now.
QString saved(const QString &code, const QString &qty, const QString &remark)
{
    // Thirteen fields in the order rowsOf() selects them: both Employee_no and User_Id are the
    // user U07, and Prod_No and Seq are empty. For example, saved("D01", "4", "") gives
    // "D01|4||20261212001|P10|M1|PA|U07|2026-12-12|090507|U07||".
    return QStringList{code,  qty,          remark,   "20261212001", "P10", "M1", "PA",
                       "U07", "2026-12-12", "090507", "U07",         "",    ""}
        .join(QLatin1Char('|'));
}

// Puts a record number inside the quoted literals of the queries below.
QString sq(const QString &v) { return gfSqlStr(v); }

} // namespace

// One fresh embedded plant per test function, all on the fixed clock kNow.
class tst_BadQty : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_BadQty() : ScreenCase(kNow) {}

private:
    // Rebuilt in init(), so every test starts with the labels on kRecord, P10, PA, M1 and a total
    // of 5.
    std::unique_ptr<FakeRunScreen> m_screen;

    // Ordered by kind and then idx, so a kind saved twice would show up as two lines.
    static QStringList rowsOf(const QString &record)
    {
        return queryLines(QStringLiteral("SELECT ProcessBad_code, Bad_Qty, Bigo, Op_seq, Process_Code, EquipMent_Code, "
                                         "Product_code, Employee_no, Last_Date, Last_Time, User_Id, Prod_No, Seq "
                                         "FROM P_BADQTY WHERE Op_seq_sub = '")
                          + sq(record) + QStringLiteral("' ORDER BY ProcessBad_code, idx"));
    }
    // The record's stored total in P_SANGSAN_MASTER, which every save sets from the sum of
    // P_BADQTY.
    static QString totalOf(const QString &record)
    {
        return queryValue(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '") + sq(record)
                          + QStringLiteral("'"));
    }
    // Whole-table snapshots, compared before and after by the tests that expect nothing written.
    static QString badTable() { return vel::test::queryCells(QStringLiteral("SELECT * FROM P_BADQTY ORDER BY idx")); }
    static QString recordTable()
    {
        return vel::test::queryCells(QStringLiteral("SELECT Op_seq_sub, Bad_Qty FROM P_SANGSAN_MASTER ORDER BY 1"));
    }

    // Opens the dialog through open() and runs `action` on it; what open()
    // returned.
    bool drive(std::function<void(frm_S_badqty *)> action)
    {
        // open() runs the dialog modally, so `action` must be queued first. Across these tests
        // open() returns true after a save and false after a close, a failed save or no record.
        ModalDriver::onNext<frm_S_badqty>(action);
        return frm_S_badqty::open(m_screen->context());
    }

private slots:
    // One set-up and tear-down for the whole test case around the per-test plants.
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init()
    {
        // gUserID is set after the plant is built; it is the U07 that saved() expects in
        // Employee_no and User_Id.
        QVERIFY(startTest(plantRows()));
        gUserID = QStringLiteral("U07");
        m_screen = std::make_unique<FakeRunScreen>();
    }
    void cleanup()
    {
        ModalDriver::reset();
        m_screen.reset();
        endTest();
    }

    // The process's kinds by name, with the record's quantities and
    // remarks; only name, quantity and remark are shown, only quantity and
    // remark editable.
    void listShowsTheProcessKinds()
    {
        // Built directly rather than through open(): constructing the dialog runs the list query,
        // whose text gSql then holds.
        frm_S_badqty d(m_screen->context());
        // Record, process and product come from the run screen's labels and are inlined as
        // literals; the process filter goes through B_PROCESSBAD1.
        QCOMPARE(
            gSql,
            QStringLiteral("\n   Select\n    PBAD.idx as [IDX],\n    '20261212001001' as [생산실적순번],\n"
                           "    'P10' As [공정코드],\n    'PA' As [제품코드],\n"
                           "    BPRO.ProcessBad_code as [공정불량코드],\n    BPRO.PROCESSBAD_NAME As [공정불량명],\n"
                           "    ISNULL(Bad_Qty,0) As[불량수량],\n    isnull(PBAD.bigo,'') as [비고]\n"
                           "  From B_PROCESSBAD BPRO\n"
                           "  LEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code AND "
                           "PBAD.op_seq_sub= '20261212001001'\nLEFT JOIN\n"
                           "    B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code\n"
                           "where B_PR1.process_code = 'P10'\nORDER BY BPRO.processbad_name"));
        // Eight columns in query order; the first five (from idx to the kind code) are hidden, the
        // name is shown but locked, and only quantity and remark can be edited.
        QCOMPARE(d.ss->maxCols(), 8);
        QCOMPARE(column(d.ss, QStringLiteral("부적합코드")), (QStringList{"D01", "D02", "D07", "D09"}));
        QCOMPARE(column(d.ss, QStringLiteral("부적합명")), (QStringList{"미성형", "웰드라인", "이물", "치수 불량"}));
        // Kinds without a row show 0 through ISNULL; D02's 3 and D09's 2 come from P_BADQTY.
        QCOMPARE(column(d.ss, QStringLiteral("수량")), (QStringList{"0", "3", "0", "2"}));
        QCOMPARE(column(d.ss, QStringLiteral("비고")), (QStringList{"", "기존", "", ""}));
        const QStringList idx = column(d.ss, QStringLiteral("idx"));
        // idx is set only for the kinds the record already has a row for, here D02 and D09.
        QVERIFY(idx.at(0).isEmpty() && idx.at(2).isEmpty() && !idx.at(1).isEmpty() && !idx.at(3).isEmpty());
        QCOMPARE(column(d.ss, QStringLiteral("생산실적순번")), QStringList(4, kRecord));
        QCOMPARE(column(d.ss, QStringLiteral("공정코드")), QStringList(4, QStringLiteral("P10")));
        for (int c = 1; c <= 8; ++c) {
            QCOMPARE(d.ss->colHidden(c), c <= 5);
            QCOMPARE(d.ss->isLocked(c, 1), c <= 6);
        }
        // Loading the list must raise no message.
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // One save: the rows of the record, its total from P_BADQTY and the run
    // screen's label; other records untouched.
    void save_data()
    {
        // Each edit is "code|how|value", as applyEdit() reads it.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("rows"); // code|qty|remark of the record afterwards
        QTest::addColumn<QString>("total");
        // D01 entered as 4 joins the existing 3 and 2, so the total is 4 + 3 + 2 = 9.
        QTest::newRow("insert") << QStringList{"D01|key|4"}
                                << QStringList{saved("D01", "4", ""), saved("D02", "3", "기존"), saved("D09", "2", "")}
                                << "9";
        // D02 raised to 12 plus D09's 2 gives 14.
        QTest::newRow("update") << QStringList{"D02|key|12", "D02|remark|재작업"}
                                << QStringList{saved("D02", "12", "재작업"), saved("D09", "2", "")} << "14";
        // Even with no edits, every kind with a quantity is rewritten, so its row shows U07 and
        // now instead of OLD.
        QTest::newRow("unchanged: every recorded kind refreshed")
            << QStringList{} << QStringList{saved("D02", "3", "기존"), saved("D09", "2", "")} << "5";
        // A quantity of 0 deletes the kind's row; only D02's 3 is left.
        QTest::newRow("delete") << QStringList{"D09|key|0"} << QStringList{saved("D02", "3", "기존")} << "3";
        // An emptied quantity cell counts as 0 and deletes the row.
        QTest::newRow("emptied cell deletes") << QStringList{"D02|text|"} << QStringList{saved("D09", "2", "")} << "2";
        QTest::newRow("all zero") << QStringList{"D02|key|0", "D09|key|0"} << QStringList{} << "0";
        // Fractions round half to even: 2.5 gives 2 and 3.5 gives 4, so the total is 2 + 3 + 4 + 2
        // = 11.
        QTest::newRow("fractions, halves to even") << QStringList{"D01|text|2.5", "D07|text|3.5"}
                                                   << QStringList{saved("D01", "2", ""), saved("D02", "3", "기존"),
                                                                  saved("D07", "4", ""), saved("D09", "2", "")}
                                                   << "11";
        // Quotes are stored exactly as typed; the total is 1 + 3 + 2 = 6.
        QTest::newRow("remark with quotes")
            << QStringList{"D01|key|1", "D01|remark|금형 '2번'"}
            << QStringList{saved("D01", "1", "금형 '2번'"), saved("D02", "3", "기존"), saved("D09", "2", "")} << "6";
        // The remark is only in the open editor when 저장 is pressed and must still be saved.
        QTest::newRow("remark still in its editor at 저장")
            << QStringList{"D01|key|1", "D01|typed|버 수정"}
            << QStringList{saved("D01", "1", "버 수정"), saved("D02", "3", "기존"), saved("D09", "2", "")} << "6";
        // D07's 2 plus D02's 3 and D09's 2 gives 7; the statement-shaped remark lands in Bigo on
        // both rows.
        QTest::newRow("remark as a statement")
            << QStringList{"D07|key|2", "D07|remark|" + kInjection, "D02|remark|" + kInjection}
            << QStringList{saved("D02", "3", kInjection), saved("D07", "2", kInjection), saved("D09", "2", "")} << "7";
    }
    void save()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        // Snapshot of the bystander record before the save, to show it unchanged afterwards.
        const QStringList other = rowsOf(kOther);
        QVERIFY(drive([&](frm_S_badqty *d) {
            for (const QString &e : edits)
                applyEdit(d, e);
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(rowsOf(kRecord), rows);
        QCOMPARE(totalOf(kRecord), total);
        // The run screen's label must carry the same total as the table.
        QCOMPARE(m_screen->lblBad_Cnt.text(), total);
        QCOMPARE(rowsOf(kOther), other);
        QCOMPARE(totalOf(kOther), QStringLiteral("4"));
        // On failure this prints the texts of any messages shown, to say why.
        QVERIFY2(m_plant->sink().shown().isEmpty(), qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
    }

    // The statements as sent: a kind with a quantity is updated, then
    // inserted unless the record has it; a kind at 0 deleted; the total last.
    void statementsAsSent()
    {
        QVERIFY(drive([](frm_S_badqty *d) {
            enterQty(d, QStringLiteral("D01"), QStringLiteral("4"));
            QVERIFY(d->ss->setText(col(d, "비고"), rowOf(d, QStringLiteral("D01")), QStringLiteral("a'b")));
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        // Statements follow the list order D01, D02, D07, D09: two for each of the three kinds
        // with a quantity (3 × 2), one delete for D07 at 0, then the total, which makes 8.
        QCOMPARE(gSqlArr.size(), 8); // D01, D02, D09: update and insert; D07: delete; the total
        // The remark's quote is doubled inside the literal, and Employee_no is set to the
        // logged-in user.
        QCOMPARE(gSqlArr.at(0),
                 QStringLiteral("\n    UPDATE  P_BADQTY\n    SET\n        BAD_QTY = 4,\n"
                                "        BIGO = 'a''b',\n        Employee_no = 'U07',\n"
                                "        User_id = 'U07',\n        last_date = '2026-12-12',\n"
                                "        last_time = '090507'\n"
                                "    WHERE op_seq_sub = '20261212001001'\n    and processbad_code = 'D01'"));
        // The insert only adds a row when the record has none for the kind, with lock hints on
        // that existence check; otherwise the update before it already did the work.
        QCOMPARE(gSqlArr.at(1),
                 QStringLiteral("\nINSERT INTO P_BADQTY\n(\n    Prod_No,\n    Seq,\n    Op_seq,\n    Op_seq_sub,\n"
                                "    ProcessBad_code,\n    Bad_Qty,\n    Process_Code,\n    EquipMent_Code,\n"
                                "    Bigo,\n    Product_code,\n    Employee_no,\n    Last_Date,\n    Last_Time,\n"
                                "    User_Id\n)\nSELECT\n    '',\n    '',\n    '20261212001',\n"
                                "    '20261212001001',\n    'D01',\n     4,\n    'P10',\n    'M1',\n    'a''b',\n"
                                "    'PA',\n    'U07',\n    '2026-12-12',\n    '090507',\n    'U07'\n"
                                "WHERE NOT EXISTS (SELECT 1 FROM P_BADQTY WITH (UPDLOCK, HOLDLOCK)\n"
                                "    WHERE op_seq_sub = '20261212001001'\n    and processbad_code = 'D01')"));
        // Index 4: D01's and D02's pairs come first, so D07's delete is fifth.
        QCOMPARE(gSqlArr.at(4),
                 QStringLiteral("\n    DELETE  P_BADQTY\n    WHERE op_seq_sub = '20261212001001'\n"
                                "    and processbad_code = 'D07'"));
        // The total is summed from P_BADQTY itself, not from the grid, so rows the list does not
        // show still count.
        QCOMPARE(gSqlArr.last(),
                 QStringLiteral("\nUPDATE P_SM\nSET\n    Bad_Qty = (SELECT ISNULL(SUM(Bad_Qty),0) FROM P_BADQTY WHERE "
                                "Op_seq_sub = '20261212001001')\nFROM P_SANGSAN_MASTER P_SM\nWHERE\n"
                                "    P_SM.Op_seq_sub='20261212001001'"));
    }

    // Closing after edits writes nothing and leaves the run screen's label.
    void closeWritesNothing()
    {
        // Snapshots taken before opening; closing with Command14 after edits must leave both
        // tables and the label as they were.
        const QString bad = badTable();
        const QString records = recordTable();
        QVERIFY(!drive([](frm_S_badqty *d) {
            enterQty(d, QStringLiteral("D01"), QStringLiteral("8"));
            QVERIFY(d->ss->setText(col(d, "비고"), rowOf(d, QStringLiteral("D02")), QStringLiteral("변경")));
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(badTable(), bad);
        QCOMPARE(recordTable(), records);
        QCOMPARE(m_screen->lblBad_Cnt.text(), QStringLiteral("5"));
    }

    // A process without defect kinds: an empty list; the save sets the
    // record's total from what P_BADQTY holds for it, and the label to it.
    void emptyList()
    {
        // Labels switched to the P30 record before opening, since the dialog reads them when it is
        // built.
        m_screen->lblOp_seq_sub.setText(kNoKinds);
        m_screen->lblWC_code.setText(QStringLiteral("P30"));
        const QString bad = badTable();
        QVERIFY(drive([](frm_S_badqty *d) {
            QCOMPARE(d->ss->maxRows(), 0);
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        // With no rows listed, the only statement is the total update.
        QCOMPARE(gSqlArr.size(), 1);
        // The D08 row is no longer a P30 kind and is not listed, yet it still counts: the stored 7
        // becomes 2.
        QCOMPARE(totalOf(kNoKinds), QStringLiteral("2"));
        QCOMPARE(m_screen->lblBad_Cnt.text(), QStringLiteral("2"));
        QCOMPARE(totalOf(kRecord), QStringLiteral("5"));
        QCOMPARE(badTable(), bad);
    }

    // A save that cannot write the record's total (the record is gone)
    // writes nothing, says "저장 실패" and keeps the dialog with its entries.
    void failedSaveWritesNothing()
    {
        QString notice;
        bool openAfter = false;
        QString kept;
        QString bad;
        QVERIFY(!drive([&](frm_S_badqty *d) {
            enterQty(d, QStringLiteral("D01"), QStringLiteral("6"));
            enterQty(d, QStringLiteral("D09"), QStringLiteral("0"));
            // Removing the record inside the open dialog makes the final total update fail.
            vel::test::execSql(QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '") + kRecord
                               + QStringLiteral("'"));
            // Snapshot taken after the delete, while the D09 row still exists; afterwards it must
            // match, so the D01 insert and D09 delete sent before the failing total were undone
            // with it.
            bad = badTable();
            // The failure message is modal, so its handler is queued before 저장 is pressed.
            ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            press(d, QStringLiteral("cmdSave"));
            openAfter = d->isVisible();
            kept = column(d->ss, QStringLiteral("수량")).join(QLatin1Char(','));
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(notice, QStringLiteral("저장 실패"));
        QVERIFY(openAfter);
        // The entries stay in the grid in list order: D01 6, D02 3, D07 0, D09 0.
        QCOMPARE(kept, QStringLiteral("6,3,0,0"));
        QCOMPARE(badTable(), bad);
        QCOMPARE(m_screen->lblBad_Cnt.text(), QStringLiteral("5"));
    }

    // A remark longer than its column, set into the grid past what the
    // cell's editor takes, is named before anything is sent: nothing
    // written, no server message, the dialog keeps its entries.
    void remarkTooLongRefused()
    {
        const QString bad = badTable();
        const QString records = recordTable();
        QString notice;
        bool openAfter = false;
        QVERIFY(!drive([&](frm_S_badqty *d) {
            enterQty(d, QStringLiteral("D01"), QStringLiteral("6"));
            // setText bypasses the editor's own length limit; the 201 characters are one over the
            // 200 the message names.
            QVERIFY(d->ss->setText(col(d, "비고"), rowOf(d, QStringLiteral("D02")), QString(201, QChar(0xAE08))));
            ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            press(d, QStringLiteral("cmdSave"));
            openAfter = d->isVisible();
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        // The message names the kind by its shown name, here D02's 웰드라인.
        QCOMPARE(notice, QStringLiteral("웰드라인 비고: 200자를 넘을 수 없습니다."));
        QVERIFY(openAfter);
        QCOMPARE(badTable(), bad);
        QCOMPARE(recordTable(), records);
        // No message from the server at all: the check happens before anything is sent.
        QCOMPARE(m_plant->sink().texts(), QStringList());
        QCOMPARE(m_screen->lblBad_Cnt.text(), QStringLiteral("5"));
    }

    // Quantities from the keypad, which stands beside the touched cell:
    // whole numbers up to the limit; a larger entry is refused with a
    // message and the cell keeps its quantity.
    void keypad_data()
    {
        QTest::addColumn<QString>("typed"); // empty: cancelled
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        // Leading zeros are dropped from the shown quantity.
        QTest::newRow("leading zeros") << "007"
                                       << "7" << false;
        // The largest accepted entry is shown with thousands separators.
        QTest::newRow("largest") << "999999999"
                                 << "999,999,999" << false;
        // One past the limit is refused, and D02 keeps its recorded 3.
        QTest::newRow("one more") << "1000000000"
                                  << "3" << true;
        // Cancelling the keypad leaves D02 at 3.
        QTest::newRow("cancelled") << ""
                                   << "3" << false;
    }
    void keypad()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        const QString bad = badTable();
        QString notice;
        QString cell;
        QString title;
        bool beside = false;
        QVERIFY(!drive([&](frm_S_badqty *d) {
            const int row = rowOf(d, QStringLiteral("D02"));
            // The cell's rectangle in global coordinates, to compare with the keypad's frame,
            // which is given in global coordinates.
            const QRect cellRect(d->ss->viewport()->mapToGlobal(d->ss->cellRect(col(d, "수량"), row).topLeft()),
                                 d->ss->cellRect(col(d, "수량"), row).size());
            ModalDriver::onNext<frmKey2>([&](frmKey2 *k) {
                title = vel::test::textOf(k, QStringLiteral("lblTitle"));
                const QRect at = k->frameGeometry();
                // Beside means no overlap with the cell while the keypad's vertical span covers
                // the cell's middle line.
                beside = !at.intersects(cellRect) && at.top() <= cellRect.center().y()
                    && at.bottom() >= cellRect.center().y();
                if (!typed.isEmpty())
                    vel::test::type(k, typed);
                press(k, typed.isEmpty() ? QStringLiteral("Command14") : QStringLiteral("Command13"));
            });
            // Only the refused entry raises a message, so its handler is queued only then.
            if (refused)
                ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                    notice = m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
            vel::test::touch(d->ss, row, col(d, "수량"));
            cell = d->ss->text(col(d, "수량"), row);
            // Closed without saving, so the table must stay as it was whatever was typed.
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(cell, shown);
        // The keypad's title joins the kind's name and the column label.
        QCOMPARE(title, QStringLiteral("웰드라인 · 수량"));
        QVERIFY(beside);
        QCOMPARE(notice, refused ? frm_S_badqty::quantityOutOfRangeMessage() : QString());
        QCOMPARE(badTable(), bad);
    }

    // Two terminals save the same record from lists loaded before either
    // saved (plan, plan, run, run): one row per kind, the later quantity
    // stands, and the total is the sum of the rows.
    void twoTerminalsOneRecord_data()
    {
        // Both plans are built before either runs, as two terminals that loaded the list before
        // either saved.
        QTest::addColumn<QList<int>>("first"); // D01, D02, D07, D09 as each terminal saves them
        QTest::addColumn<QList<int>>("second");
        QTest::addColumn<QStringList>("rows"); // code|qty afterwards
        QTest::addColumn<QString>("total");
        QTest::newRow("both add one kind") << QList<int>{3, 3, 0, 2} << QList<int>{2, 3, 1, 2}
                                           << QStringList{"D01|2", "D02|3", "D07|1", "D09|2"} << "8";
        QTest::newRow("one deletes, the other raises")
            << QList<int>{0, 3, 0, 0} << QList<int>{0, 3, 0, 6} << QStringList{"D02|3", "D09|6"} << "9";
    }
    void twoTerminalsOneRecord()
    {
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        const auto plan = [](const QList<int> &qty, const QString &user) {
            const QStringList codes{"D01", "D02", "D07", "D09"};
            QList<BadQtyRow> list;
            for (int i = 0; i < codes.size(); ++i) {
                BadQtyRow r;
                r.record = kRecord;
                r.process = QStringLiteral("P10");
                r.product = QStringLiteral("PA");
                r.code = codes.at(i);
                r.qty = qty.at(i);
                list << r;
            }
            vel::general::BadQtyContext c;
            c.record = kRecord;
            c.equipment = QStringLiteral("M1");
            c.user = user;
            c.now = kNow;
            return vel::general::planBadQtySave(list, c);
        };
        // Statements are built from plain lists without a dialog; only the user differs between
        // the two plans.
        const auto a = plan(first, QStringLiteral("A"));
        const auto b = plan(second, QStringLiteral("B"));
        const QString location = QString::fromLatin1(vel::general::kBadQtyFormName);
        // value_or(-1) turns a failed run into -1, which cannot equal a sum of non-negative
        // quantities. For the first case, A's total is 3 + 3 + 0 + 2 = 8.
        QCOMPARE(vel::general::runBadQtySave(a, gCon, location).value_or(-1),
                 std::accumulate(first.begin(), first.end(), 0.0));
        // In the second case A has already deleted D09, so B's update finds no row and its insert
        // adds D09 with 6: the total is 3 + 6 = 9.
        QCOMPARE(vel::numberText(vel::general::runBadQtySave(b, gCon, location).value_or(-1)), total);
        QCOMPARE(queryLines(QStringLiteral("SELECT ProcessBad_code, Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = '")
                            + kRecord + QStringLiteral("' ORDER BY ProcessBad_code")),
                 rows);
        QCOMPARE(totalOf(kRecord), total);
    }

    void notOpenedWithoutAJob()
    {
        ModalDriver::watch();
        // An empty record label means there is no job, so open() returns false and P_BADQTY is
        // left as it was.
        m_screen->lblOp_seq_sub.clear();
        const QString bad = badTable();
        QVERIFY(!frm_S_badqty::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(badTable(), bad);
    }

    // Touch-sized, centred on the run screen; the picture for a person.
    void fitsTheTouchPanel()
    {
        // The run screen is placed off-centre so that centring on it can be checked, within 2
        // pixels.
        m_screen->window.setGeometry(100, 40, 1700, 960);
        frm_S_badqty d(m_screen->context());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The dialog's frame must fit a 1920 × 1040 area.
        QVERIFY(QRect(0, 0, 1920, 1040).contains(d.frameGeometry()));
        QVERIFY((d.geometry().center() - m_screen->window.geometry().center()).manhattanLength() <= 2);
        for (const auto *b : d.findChildren<vel::ui::TouchButton *>()) {
            QVERIFY2(b->width() >= 120 && b->height() >= 90, qPrintable(b->objectName()));
            QVERIFY2(b->fittedPointSize() >= 14, qPrintable(b->objectName()));
        }
        QVERIFY(d.ss->rowHeight(1) >= 40);
        QCOMPARE(vel::test::gridFitProblems(d.ss), QString());
        QVERIFY(!d.ss->horizontalScrollBar()->isVisible()); // name, quantity and remark all in view
        // Values are set only for the picture: a grouped quantity and a remark with quotes.
        d.ss->setValue(col(&d, "수량"), rowOf(&d, QStringLiteral("D01")), 1500);
        d.ss->setText(col(&d, "비고"), rowOf(&d, QStringLiteral("D01")), QStringLiteral("금형 '2번' 캐비티"));
        vel::test::shoot(&d, QStringLiteral("frm_S_badqty"));
        // The dialog was shown with show(), not opened modally, so it is closed by a direct click.
        d.Command14->click();
    }
};

// Builds the test application and runs every private slot above.
QTEST_MAIN(tst_BadQty)
#include "tst_badqty.moc"
