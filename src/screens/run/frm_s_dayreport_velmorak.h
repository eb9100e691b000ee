#pragma once
// The production-run screen: the one job the terminal is running, its
// results, its workers and their stints, and the job end.
//
// It is opened through the navigation module (screens/navigation.h) with the
// keys of its job, which go into the hidden labels (lblseq, lblDemand_Su,
// lblSeq_Sub, lblOp_seq_sub and the three it does not read here) before
// lsQuery loads the job. The labels of the information panel
// are the screen's data model: the entry dialogs write some of them directly
// (through a RunScreenContext), the job end reads them.
//
// Writes that happen at once, each in a transaction of its own: the number
// of workers, the main and second worker (by their pickers), a stint added
// or ended, the downtime (by its dialog). The good quantity and the start and
// end times stay on the screen until the job end saves them.

#include "dialogs/runscreencontext.h"
#include "grid/clsspread.h"
#include "quality/qualityjob.h"
#include "screens/navigation.h"
#include "ui/topbar.h"
#include "ui/touchscreen.h"

#include <QDateTime>
#include <QLabel>
#include <QString>

class QTimer;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class TouchButton;
}

namespace vel::screens::run {
// A value label that reacts to a touch (the light-yellow boxes).
class TouchLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
} // namespace vel::screens::run

class frm_S_dayReport_Velmorak : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    explicit frm_S_dayReport_Velmorak(QWidget *parent = nullptr);
    ~frm_S_dayReport_Velmorak() override;

    // ---- hidden labels: the keys of the job ---------------------------------
    QLabel *lblseq = nullptr;            // work-order number
    QLabel *lblDemand_Su = nullptr;      // requested quantity of the work order
    QLabel *lblSeq_Sub = nullptr;        // step number
    QLabel *lblOp_seq_sub = nullptr;     // production record number; empty: no job
    QLabel *lblProcess_code = nullptr;   // process code of the step (as listed)
    QLabel *lblTotal_OK = nullptr;       // achieved quantity as listed
    QLabel *lblTotal_Bad = nullptr;      // "0"
    QLabel *lblProduct_code = nullptr;   // product code of the step
    QLabel *lblWC_code = nullptr;        // process code
    QLabel *lblemployee_no = nullptr;    // main worker's employee number
    QLabel *lblemployee_no2 = nullptr;   // second worker's employee number
    QLabel *lbljuya = nullptr;           // shift: "주간" once a job is loaded
    QLabel *lblEquipment_code = nullptr; // equipment code: nothing fills it

    // ---- top bar and header ---------------------------------------------------
    vel::ui::TopBar *topBar = nullptr; // tabs, date and clock, minimise, exit
    QLabel *lblWC_name = nullptr;      // process name of the job
    // In the top bar with [TERMINAL] QUALITYSCREENS=1 (else null).
    vel::ui::TouchButton *btnJajuTest = nullptr; // "자주검사": self-inspection of the job
    vel::ui::TouchButton *btnMoldTest = nullptr; // "성형조건": machine-condition sheet

    // ---- information panel (value labels) -----------------------------------
    QLabel *lblJakupdate = nullptr;                             // "지시 일자"
    vel::screens::run::TouchLabel *lblEmployee_name = nullptr;  // "작업자1": main-worker picker
    vel::screens::run::TouchLabel *lblEmployee_name2 = nullptr; // "작업자2": second-worker picker
    vel::screens::run::TouchLabel *lblJakupsu = nullptr;        // "작업 인원": keypad, saved at once
    QLabel *lblStDate = nullptr;                                // "시작일자"
    vel::screens::run::TouchLabel *lblStTime = nullptr;         // "시작시간": start-time dialog
    vel::screens::run::TouchLabel *lblEdTime = nullptr;         // "종료시간": end-time dialog
    QLabel *lbl_jakupjisi_num = nullptr;                        // "지시번호"
    QLabel *lblJisi_Cnt = nullptr;                              // "목표"
    QLabel *lblMin = nullptr;                                   // "경과시간"
    QLabel *lblPumbun = nullptr;                                // "도번"
    QLabel *lblProduct_name = nullptr;                          // "품명"
    QLabel *lblJakup_Cnt = nullptr;                             // "달성율": good quantity shown
    vel::screens::run::TouchLabel *lblOk_Cnt = nullptr;         // "입력": good quantity by keypad
    QLabel *lblCar_name = nullptr;                              // "기종"
    QLabel *lblStandard = nullptr;                              // "규격"

    // ---- worker grid and bottom bar ------------------------------------------
    vel::grid::SpreadView *ss = nullptr;
    vel::ui::TouchButton *btnAddEm = nullptr;    // "작업자 등록"
    vel::ui::TouchButton *btnEndUser = nullptr;  // "개인작업종료"
    vel::ui::TouchButton *btnBigadong = nullptr; // "비가동 등록"
    vel::ui::TouchButton *btnEnd = nullptr;      // "작업종료"

    // ---- screen variables ----------------------------------------------------
    bool lvPauseCheck = false; // the loaded record is marked paused
    QDateTime lvPauseStime;    // when its pending pause began
    double lvPauseTime = 0;    // its total paused minutes
    QString AddNo;             // added-worker picker: employee number
    QString AddName;           // added-worker picker: name
    QString lvUserTime;        // grid time dialog: the worker's end time
    // The idle timer whose enabled state is the quantity-mirror flag.
    QTimer *Timer2 = nullptr;
    bool quantityMirror() const;

    // What the quality screens take from the loaded job (no work order
    // while no job is loaded).
    vel::quality::QualityJob qualityJob() const;

    // The labels and variables the entry dialogs read and write.
    vel::dialogs::RunScreenContext context();
    clsSpread &spreadWorkers() { return m_spr; }

    // The values the work-order screen handed over, in the order of the
    // hidden labels lblseq, lblDemand_Su, lblSeq_Sub, lblOp_seq_sub,
    // lblProcess_code, lblTotal_OK, lblTotal_Bad.
    QLabel *valueLabel(int i) const;
    static constexpr int kShownValues = 7;

    // Takes the keys of a job into the hidden labels and loads it.
    void lsOpen(const vel::screens::RunScreenJob &job);

public slots:
    // Loads the job named by lblOp_seq_sub (empty state when there is none)
    // and closes its pending pause.
    void lsQuery();

    // One tick of the clock timer Timer1 (date, time, elapsed minutes,
    // quantity mirror).
    void Timer1_Timer() { clockTick(); }

    void btnJakupJisi_Click();
    void btnExit_Click();
    void fpBtn1_Click();

    // Result entry.
    void lblOk_Cnt_Click();
    void lblJakupsu_Click();
    void lblEmployee_name_Click();
    void lblEmployee_name2_Click();
    void lblStTime_Click();
    void lblEdTime_Click();
    void btnBigadong_Click();

    // Worker list.
    void btnAddEm_Click();
    void btnEndUser_Click();
    void ss_Click(int col, int row);

    // Job end.
    void btnEnd_Click();

protected:
    void clockTick() override;

private:
    void buildControls();
    // "경과시간" as of `now` for the loaded job.
    void showElapsedMinutes(const QDateTime &now);
    void lsWorkerSpreadInit();
    void lsWorkerQuery();
    void lsPauseResume();
    void lsSecondWorkerQuery();
    bool jobLoaded() const;
    void notice(const QString &text);

    clsSpread m_spr;
};
