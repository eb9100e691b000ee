// The general edition walked on the kiosk display: a process and a machine,
// a double touch on 작업시작, the run screen's good quantity past its limit,
// bad quantities with a remark typed on the on-screen keyboard, the job end
// with the process sheet's preview left by a touch, and back to the list.

#include "kioskdemo.h"

#include "dbrows.h"

#include "general/frm_s_badqty.h"
#include "general/frm_s_dayreport.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_operation_sheet.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"
#include "ui/touchprintpreview.h"

#include <QLineEdit>

using namespace vel::kiosk;
using List = frm_S_jakupjisi_list;
using Run = frm_S_dayReport;

namespace {

// Counts every row of P_SANGSAN_MASTER through the test's own query, so the walk can tell how many
// job records a start wrote.
int recordCount() { return vel::test::queryValue(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")).toInt(); }

} // namespace

class tst_KioskGeneral : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init()
    {
        startRoad([](vel::startup::TerminalSettings &t) { t.HOME = QStringLiteral("GENERAL"); });
    }
    void cleanup() { endRoad(); }

    void jobFromStartToEnd()
    {
        firstWindow();
        // Taken before any step runs, so the check after the double touch can demand exactly one
        // new record.
        const int records = recordCount();
        // The road only records steps here and runs them in road.walk(), so each screen is looked
        // up by a lambda at the moment its step runs rather than held as a pointer now.
        const auto list = [] { return shown<List>(); };
        const auto run = [] { return shown<Run>(); };
        KioskRoad road(m_display, QStringLiteral("general-job"));
        // Process and machine buttons are picked by caption from the list screen's button lists;
        // an empty list stands in while the list screen is not shown.
        road.touch(QStringLiteral("process 사출"),
                   buttonOf([list] { return list() ? list()->btnEquipment : QList<vel::ui::TouchButton *>(); },
                            QStringLiteral("사출")));
        road.touch(QStringLiteral("machine 사출기 1호기"),
                   buttonOf([list] { return list() ? list()->btnEquipment2 : QList<vel::ui::TouchButton *>(); },
                            QStringLiteral("사출기 1호기 (350T)")));
        // Finds the step's row in the list's grid by its 작업지시번호 value and touches that row at its
        // 품명 column.
        touchGridRow(
            road, QStringLiteral("its step"), [list] { return list() ? list()->ss : nullptr; },
            QStringLiteral("작업지시번호"), demoStep(10, 1), QStringLiteral("품명"));
        road.doubleTouch(QStringLiteral("작업시작, twice"), [list] { return list() ? list()->btnStart : nullptr; });
        // A filled lblOp_seq_sub shows the run screen has loaded the record that the start
        // created.
        road.waitFor(QStringLiteral("the run screen"),
                     [run] { return run() && !run()->lblOp_seq_sub->text().isEmpty(); });
        // Gives a late second touch time to land before anything is checked.
        road.pause(QStringLiteral("a moment for the second touch"), 600);
        // records + 1 proves the second touch started nothing more, and no active modal widget
        // proves it opened no keypad over the run screen.
        road.check(QStringLiteral("one start, no keypad from the second touch"),
                   [records] { return recordCount() == records + 1 && QApplication::activeModalWidget() == nullptr; });

        // Twelve nines: refused with a notice over the run screen.
        road.touch(QStringLiteral("양품 수량"), [run] { return run() ? run()->lblOk_Cnt : nullptr; });
        keypadEntry(road, QStringLiteral("999999999999"));
        confirmAnyNotice(road, QStringLiteral("good quantity too large"));
        road.touch(QStringLiteral("양품 수량 again"), [run] { return run() ? run()->lblOk_Cnt : nullptr; });
        // After the refusal, a value that fits is entered on the same label; waiting for "120"
        // also shows the refused value did not stay.
        keypadEntry(road, QStringLiteral("120"));
        road.waitFor(QStringLiteral("120 on the screen"),
                     [run] { return run() && run()->lblOk_Cnt->text() == QStringLiteral("120"); });

        // Bad quantities: a quantity on the keypad, a remark on the keyboard.
        const auto bad = [] { return modal<frm_S_badqty>(); };
        // The bad-quantity dialog is modal, so bad() finds it only while it is open, and the steps
        // below wait on it.
        road.touch(QStringLiteral("불량 수량"), [run] { return run() ? run()->lblBad_Cnt : nullptr; });
        // Row 1 of the dialog's grid, touched in its 수량 column; that cell takes the numeric
        // keypad.
        touchGridCell(
            road, QStringLiteral("first kind's quantity"), [bad] { return bad() ? bad()->ss : nullptr; }, 1,
            QStringLiteral("수량"));
        keypadEntry(road, QStringLiteral("2"));
        touchGridCell(
            road, QStringLiteral("its remark"), [bad] { return bad() ? bad()->ss : nullptr; }, 1,
            QStringLiteral("비고"));
        // The 비고 cell brings up the on-screen keyboard rather than the keypad.
        road.waitFor(QStringLiteral("the keyboard up"), [] { return keyboardVisible(); });
        // The two jamo are typed one after the other and compose into the single syllable 가, which
        // is what the cell check below expects.
        road.typeKeys(QStringLiteral("remark"), QStringLiteral("ㄱㅏ"));
        // Then digits from the keyboard's symbol page.
        road.touchTarget(QStringLiteral("keyboard &123"), [] { return keyboardKeyShowing(QStringLiteral("&123")); });
        // Typed after the &123 key, so "2" comes from the symbol page.
        road.typeKeys(QStringLiteral("remark"), QStringLiteral("2"));
        road.waitFor(QStringLiteral("가2 in the cell"), [bad] {
            // The open cell editor is a QLineEdit inside the grid's viewport; its text is read
            // before Enter commits it.
            auto *editor = bad() ? bad()->ss->viewport()->findChild<QLineEdit *>() : nullptr;
            return editor && editor->text() == QStringLiteral("가2");
        });
        // Enter ends the remark, and the keyboard goes from over 저장.
        road.touchTarget(QStringLiteral("keyboard Enter"), [] { return keyboardKeyWithCode(Qt::Key_Return); });
        // Waiting here matters: while the keyboard is up it covers 저장, and a touch there would
        // land on a key.
        road.waitFor(QStringLiteral("the keyboard gone"), [] { return !keyboardVisible(); });
        road.touch(QStringLiteral("저장"), [bad] { return bad() ? bad()->cmdSave : nullptr; });
        // The dialog closing is the sign that 저장 was taken.
        road.waitFor(QStringLiteral("the dialog gone"), [bad] { return bad() == nullptr; });
        // The saved remark is found by the record number the run screen shows, so it must belong
        // to this job.
        road.check(QStringLiteral("the remark saved"), [run] {
            return vel::test::queryValue(QStringLiteral("SELECT Bigo FROM P_BADQTY WHERE Op_seq_sub = '%1'")
                                             .arg(run()->lblOp_seq_sub->text()))
                == QStringLiteral("가2");
        });

        // The job end, its notices, the process sheet and its preview.
        road.touch(QStringLiteral("작업종료"), [run] { return run() ? run()->btnEnd : nullptr; });
        // Any notice the job end raises is confirmed, whatever its text.
        confirmAnyNotice(road, QStringLiteral("job end"));
        // The sheet's 발행 button and the preview's 닫기 are found by object name inside their modal
        // windows.
        road.touch(QStringLiteral("공정이동표 발행"),
                   [] { return inModal<frm_S_operation_sheet>(QStringLiteral("cmdmakestatement")); });
        road.touch(QStringLiteral("preview 닫기"),
                   [] { return inModal<vel::ui::TouchPrintPreview>(QStringLiteral("btnClose")); });
        // No active modal widget means both the sheet and its preview are closed.
        road.waitFor(QStringLiteral("back on the run screen"),
                     [] { return QApplication::activeModalWidget() == nullptr; });
        road.touch(QStringLiteral("작업지시목록"), [run] { return run() ? run()->topBar->btnJakupJisi : nullptr; });
        // isActiveWindow, not just shown, proves the list came to the front.
        road.waitFor(QStringLiteral("the list in front"), [list] { return list() && list()->isActiveWindow(); });
        // Runs every recorded step in order; failure() names the step that did not pass.
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_KioskGeneral)
#include "tst_kiosk_general.moc"
