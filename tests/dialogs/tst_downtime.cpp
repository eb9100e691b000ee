// The downtime dialog driven offscreen on a real embedded database: the list
// of reasons with the step's minutes, minutes by keypad (range-checked), and
// the save that inserts, updates and deletes P_BIGADONG rows in one
// transaction, or leaves everything as it was when any statement fails.

#include "dbrows.h"
#include "gridtouch.h"
#include "gridfit.h"
#include "modaldriver.h"
#include "plantfixture.h"
#include "shots.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqliteengine.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_s_bigadong2.h"
#include "dialogs/frmkey2.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using vel::dialogs::RunScreenContext;
using vel::test::column;
using vel::test::ModalDriver;
using vel::test::press;

namespace {

// The fixed instant the scoped clock reports for the whole run; insertText and updateText expect
// the time text '090507' and the day this instant gives, so every written row shows the same
// stamp.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));
// The key the fake run screen puts in lblSeq_Sub; the fixture records B02 (30 minutes) and B04 (10
// minutes) under it.
const QString kStep = QStringLiteral("WO261210-01-02"); // the running step
// A second step holding one B01 row of 99 minutes, used to prove that a save touches only the
// running step's rows.
const QString kOtherStep = QStringLiteral("WO261210-01-03");

// Reasons are inserted out of code order (B03, B01, B04, B02), so the dialog's list showing
// B01..B04 proves it sorts by code. The recorded rows carry user 'OLD', two workers and, for B02,
// a remark, so a save that refreshes them is visible in every field.
const QStringList kFixture = {
    "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B03', '자재대기')",
    "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B01', '설비고장')",
    "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B04', '품질이상')",
    "INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('B02', '금형교체')",
    "INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, EquipMent_Code, Bigo, "
    "Biga_date, Last_Date, Last_Time, User_Id) VALUES ('', '', 'WO261210-01', 'WO261210-01-02', 'B02', 2, 30, '', "
    "'교체', '2026-12-11', '2026-12-11', '170000', 'OLD')",
    "INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, EquipMent_Code, Bigo, "
    "Biga_date, Last_Date, Last_Time, User_Id) VALUES ('', '', 'WO261210-01', 'WO261210-01-02', 'B04', 2, 10, '', "
    "'', '2026-12-11', '2026-12-11', '171500', 'OLD')",
    "INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, EquipMent_Code, Bigo, "
    "Biga_date, Last_Date, Last_Time, User_Id) VALUES ('', '', 'WO261210-01', 'WO261210-01-03', 'B01', 1, 99, '', "
    "'', '2026-12-10', '2026-12-10', '080000', 'OLD')",
};

// The run screen's side.
struct FakeRunScreen {
    // Declared before the labels, so it is built first and destroyed last: each label is destroyed
    // first and leaves the window's children, so no label is deleted twice.
    QWidget window;
    // Must be non-empty, or open() refuses to show the dialog (see notOpenedWithoutAJob).
    QLabel lblOp_seq_sub{QStringLiteral("20261212001"), &window};
    // Becomes the dialog's lblOp_seq_sub caption and the Op_seq_sub key of every statement.
    QLabel lblSeq_Sub{kStep, &window};
    QLabel lblProduct_code{QStringLiteral("PA"), &window};
    // Reaches the dialog as lblProcess_code.
    QLabel lblWC_code{QStringLiteral("P20"), &window};
    QLabel lblEquipment_code{QString(), &window};
    // Parsed as the worker count written to employee_su; "3" gives '3' in every statement, and
    // workerCount swaps in other captions.
    QLabel lblJakupsu{QStringLiteral("3"), &window};

    // The returned pointers point into this object, so the context stays usable only while
    // m_screen lives; init builds a new screen per test so edits to a label never leak into the
    // next test.
    RunScreenContext context()
    {
        RunScreenContext c;
        c.screen = &window;
        c.lblOp_seq_sub = &lblOp_seq_sub;
        c.lblSeq_Sub = &lblSeq_Sub;
        c.lblProduct_code = &lblProduct_code;
        c.lblWC_code = &lblWC_code;
        c.lblEquipment_code = &lblEquipment_code;
        c.lblJakupsu = &lblJakupsu;
        return c;
    }
};

// Rows of the list count from 1, so the 0-based index is shifted: B02, second in the list, gives
// row 2. An unknown code gives -1 + 1 = 0.
int rowOf(frm_S_bigadong2 *d, const QString &code)
{
    return int(column(d->ss, QStringLiteral("비가동코드")).indexOf(code)) + 1;
}

// Touches the minutes of `code` and answers the keypad: digits then
// confirm, or cancel when `digits` is empty.
void enterMinutes(frm_S_bigadong2 *d, const QString &code, const QString &digits)
{
    // Registered before the touch, because the touch opens the keypad as a modal and does not
    // return until it closes. An empty entry presses Command14 to cancel, since Command13 on an
    // empty frmKey2 display leaves the keypad open.
    ModalDriver::onNext<frmKey2>([digits](frmKey2 *k) {
        if (digits.isEmpty()) {
            press(k, QStringLiteral("Command14"));
            return;
        }
        vel::test::type(k, digits);
        press(k, QStringLiteral("Command13"));
    });
    // The row comes from the code, not a fixed number, so the helper still works when the reasons
    // are listed in another order.
    vel::test::touch(d->ss, rowOf(d, code), d->ss->colFromId(QStringLiteral("분")));
}

// Returns the cell's displayed text, so large values come back grouped: 99999 reads "99,999".
QString minutesText(frm_S_bigadong2 *d, const QString &code)
{
    return d->ss->text(d->ss->colFromId(QStringLiteral("분")), rowOf(d, code));
}

// The exact text the dialog builds for a new row, whitespace included; every value is quoted, even
// the numbers. Prod_No and Seq stay empty and Op_seq is the step key without its last part.
// Example: insertText("B01", "3", "15") gives '%1' = 'B01', '%2' = '3', '%3' = '15'.
QString insertText(const QString &code, const QString &workers, const QString &minutes)
{
    return QStringLiteral(
               "\nINSERT INTO P_BIGADONG\n(\n    Prod_No,\n    Seq,\n    Op_seq,\n    Op_seq_sub,\n"
               "    bigadong_code,\n    employee_su,\n    Min,\n    EquipMent_Code,\n    Bigo,\n"
               "    Biga_date,\n    Last_Date,\n    Last_Time,\n    User_Id\n)\nValues\n(\n    '',\n    '',\n"
               "    'WO261210-01',\n    'WO261210-01-02',\n    '%1',\n    '%2',\n    '%3',\n    '',\n    '',\n"
               "    '2026-12-12',\n    '2026-12-12',\n    '090507',\n    'U07')")
        .arg(code, workers, minutes);
}

// arg() fills %1 with the code, %2 with the workers and %3 with the minutes, whatever their order
// in the text. Min goes in unquoted and employee_su quoted. Every update sets BIGO to '', so a
// save clears any recorded remark.
QString updateText(const QString &code, const QString &workers, const QString &minutes)
{
    return QStringLiteral("\n    UPDATE  P_BIGADONG\n    SET\n        min = %3,\n        BIGO = '',\n"
                          "        employee_su = '%2',\n        biga_date = '2026-12-12', \n        User_id = 'U07',\n"
                          "        last_date = '2026-12-12',\n        last_time = '090507'\n"
                          "    WHERE op_seq_sub = 'WO261210-01-02'\n    and bigadong_code = '%1'")
        .arg(code, workers, minutes);
}

// Matches the dialog's text exactly, including the missing FROM and the double space.
QString deleteText(const QString &code)
{
    return QStringLiteral("\n    DELETE  P_BIGADONG\n    WHERE op_seq_sub = 'WO261210-01-02'\n"
                          "    and bigadong_code = '%1'")
        .arg(code);
}

} // namespace

class tst_Downtime : public QObject {
    Q_OBJECT
    std::unique_ptr<vel::test::PlantFixture> m_plant;
    // Rebuilt in init for each test, so captions set by one test (workerCount, keyWithQuote) start
    // over in the next.
    std::unique_ptr<FakeRunScreen> m_screen;
    // Declared before m_scopedClock, so the clock outlives the scope that installs it.
    vel::FixedClock m_clock{kNow};
    std::unique_ptr<vel::ScopedClock> m_scopedClock;

    // Runs DDL such as triggers straight on the fixture's database. A failing QVERIFY2 returns
    // only from this helper, but the test is still marked failed.
    void raw(const QString &script)
    {
        vel::db::DbError err;
        QVERIFY2(vel::db::SqliteEngine::runRawScript(m_plant->db(), script, err), qPrintable(err.description));
    }

    // The downtime rows of a step, ordered by reason: "code|min|workers|
    // Op_seq|Prod_No|Seq|equipment|remark|date|lastdate|lasttime|user".
    QStringList rowsOf(const QString &step)
    {
        // Single quotes are doubled so a key such as "WO'1-01-02" forms a valid SQL literal. Empty
        // columns show as nothing between bars: a row with no Prod_No, Seq, equipment or remark
        // reads "...|WO261210-01|||||...".
        return vel::test::queryLines(
            QStringLiteral("SELECT bigadong_code, Min, employee_su, Op_seq, Prod_No, Seq, EquipMent_Code, Bigo, "
                           "Biga_date, Last_Date, Last_Time, User_Id FROM P_BIGADONG WHERE Op_seq_sub = '")
            + QString(step).replace(QLatin1Char('\''), QStringLiteral("''"))
            + QStringLiteral("' ORDER BY bigadong_code"));
    }

    // A snapshot of every row of every step in idx order; comparing two snapshots proves that
    // nothing was written, deleted or changed anywhere.
    QString table() { return vel::test::queryCells(QStringLiteral("SELECT * FROM P_BIGADONG ORDER BY idx")); }

    // Opens the dialog through open(), runs `action` on it; what open()
    // returned.
    bool drive(std::function<void(frm_S_bigadong2 *)> action)
    {
        // Registered before open(), which blocks until the dialog closes; the action must close
        // it, by saving or by Command14, or open() never returns.
        ModalDriver::onNext<frm_S_bigadong2>(action);
        // True only when the dialog closed through a save; closing with Command14 gives false.
        const bool saved = frm_S_bigadong2::open(m_screen->context());
        return saved;
    }

private slots:
    void initTestCase()
    {
        // Style and display size are set before any dialog is built, so sizes and fonts are the
        // same on every machine; fitsTheTouchPanel checks against the same 1920x1080.
        vel::ui::applyHouseStyle(*qApp);
        vel::ui::setDisplaySizeOverride(QSize(1920, 1080));
        // Installed once and kept for the whole run, so every test sees kNow.
        m_scopedClock = std::make_unique<vel::ScopedClock>(m_clock);
    }

    void init()
    {
        // A fresh database with kFixture for every test and every data row, so one test's save
        // never shows in another's table.
        m_plant = vel::test::PlantFixture::open(kFixture);
        QVERIFY(m_plant);
        // The user written to User_Id; the expected rows end in "U07".
        gUserID = QStringLiteral("U07");
        m_screen = std::make_unique<FakeRunScreen>();
    }

    void cleanup()
    {
        // The driver is reset first, so no handler left by a failed test answers a dialog of the
        // next test; the screen goes before the database it was used with.
        ModalDriver::reset();
        m_screen.reset();
        gUserID.clear();
        m_plant.reset();
    }

    // Every reason, by code, with the step's minutes; the hidden columns
    // carry the row's idx, the key and the product.
    void listShowsEveryReason()
    {
        // Built directly rather than through open(), so the list can be checked without showing a
        // modal; the constructor already runs the list query.
        frm_S_bigadong2 d(m_screen->context());
        // The step and product are written into the query as literals. Reasons without a row for
        // the step get 0 through ISNULL, and the left join lists every reason even when none is
        // recorded.
        QCOMPARE(gSql,
                 QStringLiteral("\nselect p_bi.idx As [idx],\n   'WO261210-01-02' as [생산실적순번],\n"
                                "    'PA' As [제품코드],\n    b_bi1.bigadong_code As [비가동코드],\n"
                                "    b_bi.bigadong_name As [비가동명],\n    ISNULL(p_bi.min,0) As[비가동시간]\n"
                                "from B_BIGADONG b_bi1\n"
                                "left join B_BIGADONG b_bi on b_bi.bigadong_code = b_bi1.bigadong_code\n"
                                "left join P_BIGADONG p_bi on p_bi.Bigadong_Code = b_bi.bigadong_code AND "
                                "p_bi.op_seq_sub= 'WO261210-01-02'\norder by  b_bi1.bigadong_code"));
        // Six columns: idx, step, product, code, name and minutes, in that order.
        QCOMPARE(d.ss->maxCols(), 6);
        QCOMPARE(column(d.ss, QStringLiteral("비가동코드")), (QStringList{"B01", "B02", "B03", "B04"}));
        QCOMPARE(column(d.ss, QStringLiteral("비가동명")),
                 (QStringList{"설비고장", "금형교체", "자재대기", "품질이상"}));
        // B01 and B03 have no row for the step, so they show 0; B02 and B04 show their recorded 30
        // and 10.
        QCOMPARE(column(d.ss, QStringLiteral("분")), (QStringList{"0", "30", "0", "10"}));
        const QStringList idx = column(d.ss, QStringLiteral("idx"));
        // The idx is empty exactly where no row exists (B01, B03) and set where one does (B02,
        // B04).
        QVERIFY(idx.at(0).isEmpty() && idx.at(2).isEmpty());
        QVERIFY(!idx.at(1).isEmpty() && !idx.at(3).isEmpty());
        QCOMPARE(column(d.ss, QStringLiteral("생산실적순번")), QStringList(4, kStep));
        QCOMPARE(column(d.ss, QStringLiteral("제품코드")), QStringList(4, QStringLiteral("PA")));
        // Columns 1 to 4 (idx, step, product, code) are hidden; only the name and the minutes are
        // shown.
        for (int c = 1; c <= 4; ++c)
            QVERIFY(d.ss->colHidden(c));
        QVERIFY(!d.ss->colHidden(5) && !d.ss->colHidden(6));
        // Every column but the minutes (column 6) is locked on the first row.
        for (int c = 1; c <= 5; ++c)
            QVERIFY(d.ss->isLocked(c, 1));
        QVERIFY(!d.ss->isLocked(6, 1));
        QCOMPARE(d.ss->defaultRowHeight(), 40);
        // The captions copied from the run screen.
        QCOMPARE(d.lblOp_seq_sub->text(), kStep);
        QCOMPARE(d.lblProduct_code->text(), QStringLiteral("PA"));
        QCOMPARE(d.lblProcess_code->text(), QStringLiteral("P20"));
        QCOMPARE(d.lblEmployee_su->text(), QStringLiteral("3"));
        QVERIFY(d.lblEquipment_code->text().isEmpty());
        // Opening showed no message.
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // A new reason is inserted, a recorded one set to 0 deleted, a changed
    // one updated; a reason left at 0 still sends its (empty) delete. One
    // batch, in list order.
    void saveClassifiesEachReason()
    {
        // Snapshot of the other step, taken before the save, to compare with it afterwards.
        const QStringList other = rowsOf(kOtherStep);
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            enterMinutes(d, QStringLiteral("B01"), QStringLiteral("15"));
            // B02 set to 0 while it has a recorded 30 turns into a delete.
            enterMinutes(d, QStringLiteral("B02"), QStringLiteral("0"));
            enterMinutes(d, QStringLiteral("B04"), QStringLiteral("25"));
            QCOMPARE(minutesText(d, QStringLiteral("B01")), QStringLiteral("15"));
            // The save runs while the dialog is open; it closes the dialog, so drive returns true.
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        // Statements follow list order B01..B04. B01 (no row, 15) is inserted, B02 (30 set to 0)
        // and B03 (no row, left at 0) are deleted, and B04 (10 set to 25) is updated. All carry
        // workers "3" from the caption.
        QCOMPARE(gSqlArr,
                 (QStringList{insertText("B01", "3", "15"), deleteText("B02"), deleteText("B03"),
                              updateText("B04", "3", "25")}));
        // Only B01 and B04 remain. The B03 delete matched no row and left nothing behind.
        QCOMPARE(rowsOf(kStep),
                 (QStringList{"B01|15|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07",
                              "B04|25|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07"}));
        QCOMPARE(rowsOf(kOtherStep), other);
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    // Saving untouched minutes refreshes every recorded reason (date, time,
    // user, workers, remark) and deletes nothing that exists.
    void saveWithoutChange()
    {
        // Nothing is entered: a save with the minutes as loaded.
        QVERIFY(drive([](frm_S_bigadong2 *d) { press(d, QStringLiteral("cmdSave")); }));
        QVERIFY(ModalDriver::finish());
        // B02 and B04 keep their minutes but are still updated; B01 and B03 at 0 get deletes.
        QCOMPARE(gSqlArr,
                 (QStringList{deleteText("B01"), updateText("B02", "3", "30"), deleteText("B03"),
                              updateText("B04", "3", "10")}));
        // Both rows now carry 3 workers, user U07 and the new stamp, and B02's remark is emptied;
        // the fixture had 2 workers, 'OLD' and a remark.
        QCOMPARE(rowsOf(kStep),
                 (QStringList{"B02|30|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07",
                              "B04|10|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07"}));
    }

    // One statement the database refuses undoes the whole save; the dialog
    // stays open with the entries, and a second save after the cause is
    // gone writes them all.
    void failingStatementLeavesNothing()
    {
        // Aborts only inserts of B03. The batch inserts B01, deletes B02, then fails on the B03
        // insert before the B04 update.
        raw(QStringLiteral("CREATE TRIGGER refuse_b03 BEFORE INSERT ON P_BIGADONG WHEN NEW.bigadong_code = 'B03' "
                           "BEGIN SELECT RAISE(ABORT, 'reason B03 refused'); END;"));
        const QString before = table();
        QString afterFailure;
        bool openAfterFailure = false;
        QString keptMinutes;
        // The first save fails and leaves the dialog open inside the same handler. The trigger is
        // dropped there, and the second save closes the dialog and makes drive return true.
        QVERIFY(drive([&](frm_S_bigadong2 *d) {
            enterMinutes(d, QStringLiteral("B01"), QStringLiteral("15"));
            enterMinutes(d, QStringLiteral("B02"), QStringLiteral("0"));
            enterMinutes(d, QStringLiteral("B03"), QStringLiteral("5"));
            enterMinutes(d, QStringLiteral("B04"), QStringLiteral("25"));
            press(d, QStringLiteral("cmdSave"));
            openAfterFailure = d->isVisible();
            afterFailure = table();
            keptMinutes = column(d->ss, QStringLiteral("분")).join(QLatin1Char(','));
            raw(QStringLiteral("DROP TRIGGER refuse_b03;"));
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterFailure);
        // The B01 insert and the B02 delete had already run when B03 failed, yet the table matches
        // the snapshot: the whole batch was rolled back.
        QCOMPARE(afterFailure, before);
        // The entries survive the failure in list order B01..B04, so the second save can send them
        // unchanged.
        QCOMPARE(keptMinutes, QStringLiteral("15,0,5,25"));
        // The database's own error text reaches the message sink; the full sink text is printed if
        // it is missing.
        QVERIFY2(m_plant->sink().texts().join(QLatin1Char('\n')).contains(QStringLiteral("reason B03 refused")),
                 qPrintable(m_plant->sink().texts().join(QLatin1Char('\n'))));
        // After the retry B02 is gone, and B01, B03 and B04 hold the entered minutes.
        QCOMPARE(rowsOf(kStep),
                 (QStringList{"B01|15|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07",
                              "B03|5|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07",
                              "B04|25|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07"}));
    }

    // Minutes from the keypad: whole numbers up to the limit; a larger
    // entry is refused with a message and the cell keeps its minutes.
    void keypadMinutes_data()
    {
        QTest::addColumn<QString>("typed"); // empty: keypad cancelled
        QTest::addColumn<QString>("shown"); // the cell afterwards
        QTest::addColumn<bool>("refused");
        // Each row types into the keypad for B02, which starts at 30; a refused or cancelled entry
        // leaves 30 in the cell.
        QTest::newRow("15") << "15"
                            << "15" << false;
        // Leading zeros are dropped: "000015" becomes 15.
        QTest::newRow("leading zeros") << "000015"
                                       << "15" << false;
        QTest::newRow("zero") << "0"
                              << "0" << false;
        // 99999 is the largest accepted value; the cell shows it grouped.
        QTest::newRow("largest") << "99999"
                                 << "99,999" << false;
        // One above the limit is refused.
        QTest::newRow("one more") << "100000"
                                  << "30" << true;
        // Far past any integer range, yet it is refused like any other out-of-range value and
        // leaves 30.
        QTest::newRow("thirty digits") << "123456789012345678901234567890"
                                       << "30" << true;
        QTest::newRow("cancelled") << ""
                                   << "30" << false;
    }
    void keypadMinutes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        const QString before = table();
        QString notice;
        QString cell;
        QVERIFY(!drive([&](frm_S_bigadong2 *d) {
            if (refused) {
                // The keypad comes first and the message after its confirm, so the two handlers
                // are registered in that order.
                ModalDriver::onNext<frmKey2>([typed](frmKey2 *k) {
                    vel::test::type(k, typed);
                    press(k, QStringLiteral("Command13"));
                });
                ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                    notice = m->Lb_msg->text();
                    press(m, QStringLiteral("Command14"));
                });
                // Touches the cell directly, since enterMinutes would register a second keypad
                // handler.
                vel::test::touch(d->ss, rowOf(d, QStringLiteral("B02")), d->ss->colFromId(QStringLiteral("분")));
            } else {
                enterMinutes(d, QStringLiteral("B02"), typed);
            }
            cell = minutesText(d, QStringLiteral("B02"));
            // Closes without saving, so drive returns false and the table must stay untouched.
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(cell, shown);
        // An accepted or cancelled entry shows no message at all.
        QCOMPARE(notice, refused ? frm_S_bigadong2::minutesOutOfRangeMessage() : QString());
        QCOMPARE(notice.isEmpty(), !refused);
        QCOMPARE(table(), before); // closed: nothing written
    }

    // The largest minutes reach the record as they were entered.
    void largestMinutesSaved()
    {
        // B03 has no row, so the save inserts one with the largest minutes.
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            enterMinutes(d, QStringLiteral("B03"), QStringLiteral("99999"));
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        // Stored as the plain number 99999, without the grouping the cell shows.
        QVERIFY(rowsOf(kStep).contains(QStringLiteral("B03|99999|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07")));
    }

    // Minutes typed into the cell from a keyboard are checked at the save:
    // a value out of range sends nothing and keeps the dialog open.
    void keyboardMinutesCheckedAtSave_data()
    {
        // Typed straight into the cell, bypassing the keypad and its range check.
        QTest::addColumn<QString>("value");
        QTest::newRow("negative") << "-5";
        QTest::newRow("above the limit") << "250000";
        // Too many digits for any integer type, yet it is refused like the others.
        QTest::newRow("huge") << "12345678901234567890";
    }
    void keyboardMinutesCheckedAtSave()
    {
        QFETCH(QString, value);
        const QString before = table();
        QString notice;
        bool openAfterSave = false;
        QVERIFY(!drive([&](frm_S_bigadong2 *d) {
            // Sets B01's text without any keypad; the value is checked only when the save runs.
            QVERIFY(d->ss->setText(d->ss->colFromId(QStringLiteral("분")), rowOf(d, QStringLiteral("B01")), value));
            ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *m) {
                notice = m->Lb_msg->text();
                press(m, QStringLiteral("Command14"));
            });
            // Seeded so the test can see that the refused save neither sends nor clears the batch.
            gSqlArr = QStringList{QStringLiteral("untouched")};
            press(d, QStringLiteral("cmdSave"));
            openAfterSave = d->isVisible();
            // The dialog stayed open after the refused save, so it must be closed here; drive then
            // returns false.
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterSave);
        // The message starts with the failing reason's name (B01's) and a newline, then the range
        // message.
        QCOMPARE(notice, QStringLiteral("설비고장\n") + frm_S_bigadong2::minutesOutOfRangeMessage());
        QCOMPARE(gSqlArr, QStringList{QStringLiteral("untouched")});
        QCOMPARE(table(), before);
    }

    // A recorded reason whose cell was emptied with the Delete key counts as
    // 0 minutes: its row goes.
    void emptiedCellDeletes()
    {
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            // Active cell and focus are set first, so the Delete key reaches the minutes cell of
            // B04.
            const int col = d->ss->colFromId(QStringLiteral("분"));
            const int row = rowOf(d, QStringLiteral("B04"));
            d->ss->setActiveCell(col, row);
            d->ss->setFocus();
            QTest::keyClick(d->ss, Qt::Key_Delete);
            // The cell is now empty, not "0".
            QCOMPARE(minutesText(d, QStringLiteral("B04")), QString());
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        // B04 is last in the list, so its delete is the last statement.
        QCOMPARE(gSqlArr.last(), deleteText("B04"));
        // B04 is gone; B02 was refreshed as usual.
        QCOMPARE(rowsOf(kStep), (QStringList{"B02|30|3|WO261210-01|||||2026-12-12|2026-12-12|090507|U07"}));
    }

    // The worker count goes in as a whole number.
    void workerCount_data()
    {
        // What lblJakupsu shows when the dialog opens; written is the employee_su value expected
        // in every statement.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("written");
        QTest::newRow("3") << "3"
                           << "3";
        // Leading zero dropped.
        QTest::newRow("leading zero") << "02"
                                      << "2";
        // An empty caption writes 0.
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "0";
        // Fraction cut: 2.5 gives 2.
        QTest::newRow("half") << "2.5"
                              << "2";
        // Negative values give 0.
        QTest::newRow("negative") << "-1"
                                  << "0";
        // Too large for the worker count, so 0.
        QTest::newRow("too large") << "99999999999"
                                   << "0";
    }
    void workerCount()
    {
        QFETCH(QString, caption);
        QFETCH(QString, written);
        m_screen->lblJakupsu.setText(caption);
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            // B01 has no row, so the first statement is an insert and the second the update of
            // B02.
            enterMinutes(d, QStringLiteral("B01"), QStringLiteral("7"));
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(gSqlArr.first(), insertText("B01", written, "7"));
        QCOMPARE(gSqlArr.at(1), updateText("B02", written, "30"));
        // The first three fields of B01's row: code, minutes and workers.
        QCOMPARE(rowsOf(kStep).first().section(QLatin1Char('|'), 0, 2), QStringLiteral("B01|7|") + written);
    }

    // Touching anything but a minutes cell opens nothing; closing after
    // editing writes nothing.
    void otherTouchesAndClose()
    {
        const QString before = table();
        bool keypadOpened = false;
        QVERIFY(!drive([&](frm_S_bigadong2 *d) {
            // An edit is made first, so the later close shows that unsaved minutes are thrown
            // away.
            enterMinutes(d, QStringLiteral("B01"), QStringLiteral("40"));
            // From here the driver expects no dialog of its own, so an unexpected keypad would
            // show up in finish().
            ModalDriver::watch();
            // A touch on the name column, which is locked.
            vel::test::touch(d->ss, rowOf(d, QStringLiteral("B01")), d->ss->colFromId(QStringLiteral("비가동명")));
            // Gives a keypad time to appear before the modal widget is checked.
            QTest::qWait(50);
            keypadOpened = qobject_cast<frmKey2 *>(QApplication::activeModalWidget()) != nullptr;
            // Close without saving: drive returns false.
            press(d, QStringLiteral("Command14"));
        }));
        QVERIFY(ModalDriver::finish());
        QVERIFY(!keypadOpened);
        QCOMPARE(table(), before);
    }

    // A key with a quote reaches the database as it is.
    void keyWithQuote()
    {
        // A key with a single quote; it must reach the query and the statements as written.
        m_screen->lblSeq_Sub.setText(QStringLiteral("WO'1-01-02"));
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            // No row exists for this key, so every reason shows 0; the quote did not break the
            // list query.
            QCOMPARE(column(d->ss, QStringLiteral("분")), (QStringList{"0", "0", "0", "0"}));
            enterMinutes(d, QStringLiteral("B02"), QStringLiteral("12"));
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(rowsOf(QStringLiteral("WO'1-01-02")),
                 (QStringList{"B02|12|3|WO'1-01-02|||||2026-12-12|2026-12-12|090507|U07"}));
        // The running step's two fixture rows are untouched.
        QCOMPARE(rowsOf(kStep).size(), 2);
    }

    void noReasons()
    {
        // Removes every reason; the recorded rows stay.
        vel::test::execSql(QStringLiteral("DELETE FROM B_BIGADONG"));
        const QString before = table();
        // Seeded so the check below shows that the save replaced the batch with an empty one.
        gSqlArr = QStringList{QStringLiteral("untouched")};
        QVERIFY(drive([](frm_S_bigadong2 *d) {
            QCOMPARE(d->ss->maxRows(), 0);
            // The save with an empty list still closes the dialog, so drive returns true.
            press(d, QStringLiteral("cmdSave"));
        }));
        QVERIFY(ModalDriver::finish());
        QVERIFY(gSqlArr.isEmpty());
        QCOMPARE(table(), before);
        // Nothing sent, nothing changed and no message shown.
        QVERIFY(m_plant->sink().shown().isEmpty());
    }

    void notOpenedWithoutAJob()
    {
        // No dialog handler is registered: open() must return before showing anything.
        ModalDriver::watch();
        // Empty job caption: refused.
        m_screen->lblOp_seq_sub.clear();
        QVERIFY(!frm_S_bigadong2::open(m_screen->context()));
        m_screen->lblOp_seq_sub.setText(QStringLiteral("20261212001"));
        // The job caption is restored and the step caption emptied: refused as well.
        m_screen->lblSeq_Sub.clear();
        QVERIFY(!frm_S_bigadong2::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
    }

    void fitsTheTouchPanel()
    {
        frm_S_bigadong2 d(m_screen->context());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The whole frame, border included, fits inside the 1920x1080 display set in initTestCase.
        QVERIFY(QRect(0, 0, 1920, 1080).contains(d.frameGeometry()));
        for (const auto *b : d.findChildren<vel::ui::TouchButton *>()) {
            // Every touch button must be at least 120x90 and its fitted font at least 14 points;
            // the failing button's name is printed.
            QVERIFY2(b->width() >= 120 && b->height() >= 90, qPrintable(b->objectName()));
            QVERIFY2(b->fittedPointSize() >= 14, qPrintable(b->objectName()));
        }
        QVERIFY(d.ss->rowHeight(1) >= 40);
        // An empty string means every column fits its content.
        QCOMPARE(vel::test::gridFitProblems(d.ss), QString());
        // A four-digit value is put in before the shot, so the picture shows a wide minutes cell.
        d.ss->setValue(d.ss->colFromId(QStringLiteral("분")), rowOf(&d, QStringLiteral("B01")), 1500);
        vel::test::shoot(&d, QStringLiteral("frm_S_bigadong2"));
        // The dialog was shown, not run through open(), so clicking the close button ends it.
        d.Command14->click();
    }
};

QTEST_MAIN(tst_Downtime)
#include "tst_downtime.moc"
