#pragma once
// The work-order screen, the terminal's home screen. The start-up loads it
// once (vel::ui::form<frm_S_jakupjisi_list_Velmorak>()) and it stays loaded
// for the whole run, hidden while the production-run screen is in front.
//
// Upper grid `ss`: the open work orders (and those completed today), narrowed
// by the job-order box. Lower grid `ss2`: the steps of the touched order,
// coloured by status. "작업시작" starts the selected step, "생산작업현황"
// reopens a running one.

#include "grid/clsspread.h"
#include "ui/topbar.h"
#include "ui/touchscreen.h"

#include <QString>

class QLabel;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class TouchButton;
class FlatEdit;
} // namespace vel::ui

class frm_S_jakupjisi_list_Velmorak : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list_Velmorak(QWidget *parent = nullptr);
    ~frm_S_jakupjisi_list_Velmorak() override;

    // Work-order number to select after the next refresh; the run screen
    // sets it when it hands control back. Cleared once the row was found.
    QString lvFocus_num;

    vel::ui::TopBar *topBar = nullptr;         // tabs, date and clock, minimise, exit
    vel::ui::TouchButton *btnFind = nullptr;   // "작업 전체조회": refresh
    vel::ui::TouchButton *btnReport = nullptr; // "세부작업현황": no action, disabled
    vel::ui::TouchButton *btnDelet = nullptr;  // "작업 삭제": no action, disabled
    vel::ui::TouchButton *btnStart = nullptr;  // "작업시작": start the step
    QLabel *lblWC_name = nullptr;              // title bar text
    QLabel *Label16 = nullptr;                 // "JobOrderNo"
    vel::ui::FlatEdit *txtJobOrder = nullptr;  // job-order number search
    vel::ui::FlatEdit *txtBar_Code = nullptr;  // never shown
    vel::grid::SpreadView *ss = nullptr;       // work orders
    vel::grid::SpreadView *ss2 = nullptr;      // steps of the touched order

    // The grid objects bound to ss and ss2.
    clsSpread &spreadOrders() { return m_spr; }
    clsSpread &spreadSteps() { return m_spr2; }

    // The filter in force: the job-order box's text at the last Enter.
    const QString &searchText() const { return m_searchText; }
    // The work order whose steps ss2 shows (empty when it shows none).
    const QString &shownWorkOrder() const { return m_shown.seq; }

public slots:
    // Refresh: empties both grids and lists the work orders again (the
    // search text stays in force).
    void btnFind_Click();
    void btnStart_Click();
    void btnDayReport_Click();
    void btnExit_Click();
    void fpBtn1_Click();
    // Enter in the job-order box: its text becomes the search text.
    void txtJobOrder_Enter();
    // A touch on the work-order grid: lists the touched order's steps.
    void ss_Click(int col, int row);

protected:
    void clockTick() override;

private:
    void Form_Load();
    void buildControls();
    void lsSpreadInit();

    void lsJakupjisiQuery();
    void lsStepQuery(const QString &workOrder);

    // The work order whose steps are in ss2, as it was listed when touched.
    // A job is always started or reopened for this order, never for a
    // different upper-grid row a later search may have made active.
    struct ShownOrder {
        QString seq;      // 작업지시번호
        QString jisiDate; // 지시일자 text
        QString demandSu; // 요청수량 value
    };

    clsSpread m_spr;
    clsSpread m_spr2;
    QString m_searchText;
    ShownOrder m_shown;
};
