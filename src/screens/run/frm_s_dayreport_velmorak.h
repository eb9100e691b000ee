#pragma once
// The production-run screen, as far as the work-order screen needs it today:
// it receives a job through its hidden labels and lsQuery, shows what it was
// handed, and goes back to the work-order list with its "작업지시목록" tab.
// Result entry, the worker list and the job end come with the full screen.

#include "ui/touchscreen.h"

class QLabel;

namespace vel::ui {
class TouchButton;
}

class frm_S_dayReport_Velmorak : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    explicit frm_S_dayReport_Velmorak(QWidget *parent = nullptr);

    // Hidden labels: the keys of the job, written by the work-order screen
    // before it calls lsQuery.
    QLabel *lblseq = nullptr;            // work-order number
    QLabel *lblDemand_Su = nullptr;      // requested quantity of the work order
    QLabel *lblSeq_Sub = nullptr;        // step number
    QLabel *lblOp_seq_sub = nullptr;     // production record number; empty: no job
    QLabel *lblProcess_code = nullptr;   // process code of the step
    QLabel *lblTotal_OK = nullptr;       // achieved quantity as listed
    QLabel *lblTotal_Bad = nullptr;      // "0"

    // Visible controls.
    vel::ui::TouchButton *btnJakupJisi = nullptr;   // "작업지시목록": back to the list
    vel::ui::TouchButton *btnDayReport = nullptr;   // "생산작업현황": this screen
    vel::ui::TouchButton *fpBtn1 = nullptr;         // "최소화"
    vel::ui::TouchButton *btnExit = nullptr;        // "종료"
    QLabel *lblDate = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblWC_name = nullptr;
    QLabel *lbl_jakupjisi_num = nullptr;   // work-order number of the loaded job

    // The values shown for the handed-over job, in the order of the hidden
    // labels above.
    QLabel *valueLabel(int i) const { return m_values[i]; }
    static constexpr int kShownValues = 7;

public slots:
    // Loads the job named by the hidden labels: shows what was handed over.
    void lsQuery();
    void btnJakupJisi_Click();
    void btnExit_Click();
    void fpBtn1_Click();

protected:
    void clockTick() override;

private:
    QLabel *m_values[kShownValues] = {};
};
