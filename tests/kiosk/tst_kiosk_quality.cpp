// The quality screens walked on the kiosk display from the customer run
// screen (QUALITYSCREENS=1): the self-inspection's 등록 and its notice over
// the screen, a double touch on its 취소 that must not reach the run
// screen's 종료 beneath, and the machine-condition sheet's values on the
// keypad, saved, and kept when the keypad is cancelled.

#include "kioskdemo.h"

#include "quality/frm_s_jajutest.h"
#include "quality/frm_s_test.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

using namespace vel::kiosk;
using Run = frm_S_dayReport_Velmorak;

namespace {

QWidget *sheetValue(int i)
{
    frm_S_test *sheet = modal<frm_S_test>();
    return sheet && sheet->valueLabels().size() > i ? sheet->valueLabels().at(i) : nullptr;
}

QString firstSheetValue()
{
    auto *label = qobject_cast<QLabel *>(sheetValue(0));
    return label ? label->text() : QStringLiteral("<no sheet>");
}

} // namespace

class tst_KioskQuality : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init()
    {
        startRoad([](vel::startup::TerminalSettings &t) { t.QUALITYSCREENS = QStringLiteral("1"); });
    }
    void cleanup() { endRoad(); }

    void selfInspectionAndMachineConditions()
    {
        firstWindow();
        const auto run = [] { return shown<Run>(); };
        const auto inspection = [] { return shown<frm_S_jajutest>(); };
        KioskRoad road(m_display, QStringLiteral("quality"));
        startCustomerJob(road);

        // 취소 touched twice: the screen goes, and the second touch must not
        // reach the run screen's 종료 that stands under the same finger.
        road.touch(QStringLiteral("자주검사"), [run] { return run() ? run()->btnJajuTest : nullptr; });
        road.doubleTouch(QStringLiteral("취소, twice"),
                         [inspection] { return inspection() ? inspection()->btnExit : nullptr; });
        road.waitFor(QStringLiteral("the run screen back"), [inspection, run] { return !inspection() && run(); });
        road.pause(QStringLiteral("a moment for the second touch"), 600);
        road.check(QStringLiteral("no exit confirmation, the run screen stands"),
                   [this, run] { return QApplication::activeModalWidget() == nullptr && run() && m_programEnds == 0; });

        // A measurement on the keypad and 등록: the notice over the screen,
        // then the screen closes itself.
        road.touch(QStringLiteral("자주검사 again"), [run] { return run() ? run()->btnJajuTest : nullptr; });
        touchGridCell(
            road, QStringLiteral("first item, 1회"), [inspection] { return inspection() ? inspection()->ss : nullptr; },
            1, QStringLiteral("x1"));
        road.touch(QStringLiteral("keypad OK"), [] { return inModal<frmKey2_jaju>(QStringLiteral("cmdOK")); });
        road.touch(QStringLiteral("keypad 확인"), [] { return inModal<frmKey2_jaju>(QStringLiteral("Command13")); });
        road.touch(QStringLiteral("등록"),
                   [inspection] { return inspection() ? inspection()->btn_Savejaju : nullptr; });
        confirmNotice(road, QStringLiteral("저장이 완료되었습니다."));
        road.waitFor(QStringLiteral("the run screen back"), [inspection, run] { return !inspection() && run(); });

        // The machine-condition sheet: a value on the keypad, saved.
        road.touch(QStringLiteral("성형조건"), [run] { return run() ? run()->btnMoldTest : nullptr; });
        road.touch(QStringLiteral("first value"), [] { return sheetValue(0); });
        road.touch(QStringLiteral("keypad 1"), [] { return inModal<frmKey2_jaju>(QStringLiteral("cmd1")); });
        road.touch(QStringLiteral("keypad 2"), [] { return inModal<frmKey2_jaju>(QStringLiteral("cmd2")); });
        road.touch(QStringLiteral("keypad 확인"), [] { return inModal<frmKey2_jaju>(QStringLiteral("Command13")); });
        road.waitFor(QStringLiteral("12 on the sheet"), [] { return firstSheetValue() == QStringLiteral("12"); });
        road.touch(QStringLiteral("등록"), [] { return inModal<frm_S_test>(QStringLiteral("btnSave")); });
        confirmNotice(road, QStringLiteral("저장이 완료되었습니다."));
        road.waitFor(QStringLiteral("the sheet closed"), [] { return modal<frm_S_test>() == nullptr; });

        // Again: the value read back; a cancelled keypad keeps it.
        road.touch(QStringLiteral("성형조건 again"), [run] { return run() ? run()->btnMoldTest : nullptr; });
        road.waitFor(QStringLiteral("12 read back"), [] { return firstSheetValue() == QStringLiteral("12"); });
        road.touch(QStringLiteral("first value again"), [] { return sheetValue(0); });
        road.touch(QStringLiteral("keypad 취소"), [] { return inModal<frmKey2_jaju>(QStringLiteral("Command14")); });
        // Back on the sheet after the keypad went: the value as it was.
        road.waitFor(QStringLiteral("the value kept"), [] { return firstSheetValue() == QStringLiteral("12"); });
        road.touch(QStringLiteral("sheet 취소"), [] { return inModal<frm_S_test>(QStringLiteral("btnCancel")); });
        road.waitFor(QStringLiteral("back on the run screen"),
                     [] { return QApplication::activeModalWidget() == nullptr; });
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_KioskQuality)
#include "tst_kiosk_quality.moc"
