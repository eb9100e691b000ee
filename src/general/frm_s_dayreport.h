#pragma once
// The production-run screen of the general edition: the running job of the
// selected machine (the customer run screen's panel with a bad quantity and
// without the worker list), the bill-of-materials components the job
// consumes with the lots they are taken from, and the machines that have a
// job in progress as buttons along the bottom.
//
// Opened through the hand-over (handover.h) by both general work-order
// screens with the eight values of a job; "작업지시목록" returns to the screen
// that opened it, which stays loaded behind this one.
//
// Quantities: "양품 수량" (good, by keypad), "불량 수량" (bad, by the
// bad-quantity dialog, saved there), "생산 수량" (good plus bad). Every change
// of one of them fills the component grid again and allocates its lots
// (lotallocation.h): each component's quantity follows from what was
// produced since the job was loaded. A loaded job shows the bad quantity its
// record holds.
//
// Lots chosen by hand: a touch on a row's lot cell opens the lot dialog
// (frm_s_lot_select.h); the lot picked there, from the list or by scan, is
// kept for the loaded record through every later allocation (at most the
// stock the ledger holds then; the rest of the component first in, first
// out) and its lot cell is drawn in the house orange (chosenLotColor())
// instead of the lot column's green. Loading another record, or the job
// end, forgets the choices.
//
// The job end (generaljobend.h) books what the grid shows, writes the step
// (or the single-table job), the record and the lots in one transaction and
// leaves the screen empty.

#include "general/generallistscreen.h"
#include "general/handover.h"
#include "general/lotallocation.h"

#include "dialogs/runscreencontext.h"
#include "grid/clsspread.h"
#include "quality/qualityjob.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "ui/touchscreen.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class TopBar;
class TouchButton;
class TouchButtonArray;
} // namespace vel::ui
namespace vel::general {
class GeneralListScreen;
struct BadQtyScreen;
} // namespace vel::general

class frm_S_dayReport : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    using TouchLabel = vel::screens::run::TouchLabel;

    static constexpr int kEquipmentButtons = 14;

    explicit frm_S_dayReport(QWidget *parent = nullptr);
    ~frm_S_dayReport() override;

    // ---- what the opener hands over ------------------------------------------
    QString lvEquipment_code;          // the selected machine
    QLabel *lblseq = nullptr;          // the record's Seq (step or job)
    QLabel *lblOp_seq_sub = nullptr;   // production record number; empty: no job
    QLabel *lblProcess_code = nullptr; // process code as listed
    QLabel *lblTotal_OK = nullptr;     // good quantity as listed
    QLabel *lblTotal_Bad = nullptr;    // bad quantity as listed
    QLabel *lblWan_Yn = nullptr;       // "완": the step yields the finished product

    // ---- hidden labels of the loaded job -----------------------------------
    QLabel *lblProduct_code = nullptr;   // product made
    QLabel *lblWC_code = nullptr;        // process code
    QLabel *lblEquipment_code = nullptr; // the record's machine
    QLabel *lblemployee_no = nullptr;    // main worker
    QLabel *lblemployee_no2 = nullptr;   // second worker
    QLabel *lbl_juya = nullptr;          // shift: "주간" once a job is loaded
    QLabel *lblProd_No = nullptr;        // work-order number
    QLabel *lblLast_No = nullptr;        // the work order's step count mark
    QLabel *lblJakup_Sun = nullptr;      // this step's sequence
    QLabel *lblOk_Cnt2 = nullptr;        // good quantity as loaded
    QLabel *lblBad_Cnt2 = nullptr;       // bad quantity as loaded (consumed at the end: "0")
    QLabel *lbl_okcnt2 = nullptr;        // good quantity of every record of the step
    QLabel *lbl_badcnt2 = nullptr;       // bad quantity of every record of the step
    QLabel *lblLotno = nullptr;          // lot of the output

    // ---- top bar and header --------------------------------------------------
    vel::ui::TopBar *topBar = nullptr;      // tabs, date and clock, exit
    vel::ui::TouchButton *btnEnd = nullptr; // "작업종료", in the top bar
    // In the top bar with [TERMINAL] QUALITYSCREENS=1 (else null).
    vel::ui::TouchButton *btnJajuTest = nullptr; // "자주검사": self-inspection of the job
    vel::ui::TouchButton *btnMoldTest = nullptr; // "성형조건": machine-condition sheet
    QLabel *lblWC_name = nullptr;                // "{process} ({machine})"

    // ---- information panel -----------------------------------------------------
    QLabel *lblJakupdate = nullptr;          // "지시 일자"
    TouchLabel *lblEmployee_name = nullptr;  // "작업자1": main-worker picker
    TouchLabel *lblEmployee_name2 = nullptr; // "작업자2": second-worker picker
    TouchLabel *lblJakupsu = nullptr;        // "작업 인원": keypad, saved at once
    QLabel *lblStDate = nullptr;             // "시작일자"
    TouchLabel *lblStTime = nullptr;         // "시작시간": start-time dialog
    TouchLabel *lblEdTime = nullptr;         // "종료시간": end-time dialog
    QLabel *lbl_jakupjisi_num = nullptr;     // "지시번호": the step
    QLabel *lblJisi_Cnt = nullptr;           // "지시 수량": still to produce
    QLabel *lblMin = nullptr;                // "경과시간"
    QLabel *lblPumbun = nullptr;             // "도번"
    QLabel *lblProduct_name = nullptr;       // "품명"
    QLabel *lblJakup_Cnt = nullptr;          // "생산 수량": good plus bad
    QLabel *lblCar_name = nullptr;           // "기종"
    QLabel *lblStandard = nullptr;           // "규격" (never filled)
    TouchLabel *lblOk_Cnt = nullptr;         // "양품 수량": keypad
    TouchLabel *lblBad_Cnt = nullptr;        // "불량 수량": bad-quantity dialog

    // ---- component grid and machines ---------------------------------------
    QLabel *lblLotCaption = nullptr;             // "투입 LOT 선택"
    vel::grid::SpreadView *ss = nullptr;         // the components
    QList<vel::ui::TouchButton *> btnEquipment2; // machines, two rows of seven

    // The running-total timer (5 s); its enabled state also steers the
    // quantity mirror of the clock.
    QTimer *Timer2 = nullptr;

    clsSpread &spread() { return m_spr; }
    // The opener "작업지시목록" returns to.
    vel::general::GeneralListScreen *opener() const { return m_opener; }
    // The machines with a job in progress (code, name), in button order;
    // with more than kEquipmentButtons the last button turns the page.
    const QList<QPair<QString, QString>> &machines() const { return m_machines; }
    int machinePage() const { return m_page; }

    vel::dialogs::RunScreenContext context();
    vel::general::BadQtyScreen badQtyScreen();
    // What the quality screens take from the loaded job (no work order
    // while no job is loaded).
    vel::quality::QualityJob qualityJob() const;

    // The lots the operator chose for the loaded record, in the order chosen.
    const QList<vel::general::ChosenLot> &chosenLots() const { return m_chosen; }
    // The lot cell of a row holding a chosen lot.
    static QColor chosenLotColor();

    // Takes the opener's values and loads the job.
    void lsOpen(const vel::general::GeneralRunJob &job, vel::general::GeneralListScreen *opener);

public slots:
    // Loads the job of lblOp_seq_sub on the selected machine (the empty
    // state when there is none), fills the component grid and allocates.
    void lsQuery();
    // Fills the component grid.
    void lsBottomQuery();
    // Allocates lots to the components (and binds the rows to the grid).
    void lsTuip_Sum();
    // The running totals of the step (Timer2).
    void lsStepTotals();

    void btnEquipment2_Click(int index);
    void btnJakupJisi_Click();
    void btnExit_Click();
    void btnEnd_Click();

    void lblOk_Cnt_Click();
    void lblBad_Cnt_Click();
    void lblJakupsu_Click();
    void lblEmployee_name_Click();
    void lblEmployee_name2_Click();
    void lblStTime_Click();
    void lblEdTime_Click();
    void ss_Click(int col, int row);

protected:
    void clockTick() override;

private:
    void buildControls();
    void lsSpreadInit();
    void lsEquipmentButtons();
    void showMachinePage(int page);
    void lsEmptyState();
    bool jobLoaded() const;
    void notice(const QString &text);
    QList<vel::general::LotRow> gridRows() const;
    void bindRows(const QList<vel::general::LotRow> &handed, const QList<vel::general::LotRow> &rows);

    clsSpread m_spr;
    vel::ui::TouchButtonArray *m_equipmentArray = nullptr;
    QList<QPair<QString, QString>> m_machines;
    int m_page = 0;
    QPointer<vel::general::GeneralListScreen> m_opener;
    // Lots chosen by hand, and the record they were chosen for.
    QList<vel::general::ChosenLot> m_chosen;
    QString m_chosenRecord;
};
