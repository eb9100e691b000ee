#pragma once
// The self-inspection screen ("자주검사등록"): the first, middle and last
// article inspection ("초물", "중물", "종물") of the product of a work order
// and shift. The items of the product's registered standard with their
// limits; up to three measurements per item on the inspection keypad, each
// row judged as values come (inspectionjudge.h); the overall verdict, the
// input-complete option, the inspector (picker), the product picture. "등록"
// saves header and lines in one transaction (inspectionsave.h) and closes
// the screen; "취소" closes it without saving.
//
// A run screen opens it with open(): full screen, application-modal over the
// run screen, loaded afresh on every opening.

#include "quality/inspectionsave.h"
#include "quality/qualityjob.h"

#include "grid/clsspread.h"
#include "ui/touchscreen.h"

#include <QPixmap>
#include <QString>

class QDateEdit;
class QLabel;
class QRadioButton;

namespace vel::grid {
class SpreadView;
}
namespace vel::screens::run {
class TouchLabel;
}
namespace vel::ui {
class TouchButton;
class TouchButtonArray;
} // namespace vel::ui

class frm_S_jajutest : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    explicit frm_S_jajutest(QWidget *parent = nullptr);
    ~frm_S_jajutest() override;

    // Shows the inspection of `job` over `over` and returns when it closes;
    // true when it was saved. Without a job nothing is shown.
    static bool open(const vel::quality::QualityJob &job, QWidget *over);

    // Fills the header labels for `job` (the standard, and the stored
    // inspection's number and quantity, else the largest sample count),
    // then lsQuery and lsProductImage.
    void lsOpen(const vel::quality::QualityJob &job);
    // Shows the screen application-modal and waits until it closes; true
    // when it was saved.
    bool execScreen();

    // The grid for the header labels, the inspector and the options of the
    // stored inspection (verdict as stored, its failed judgements in red).
    void lsQuery();
    // The standard's picture into imgProduct; nothing while the grid is empty.
    void lsProductImage(const QString &standard);

    // What a save or a delete reads.
    vel::quality::InspectionInput inspectionInput() const;
    clsSpread &spread() { return m_spr; }

    // ---- header labels ---------------------------------------------------------
    QLabel *lblproduct_code = nullptr;                     // hidden
    QLabel *lbl_seq = nullptr;                             // "작업번호": work order
    QLabel *lblpumbun = nullptr;                           // "품    번"
    QLabel *lblproduct_name = nullptr;                     // "품    명"
    QLabel *lbl_jaju_num = nullptr;                        // "초중종검사번호"; empty for a new inspection
    QLabel *lbltest_num = nullptr;                         // "기준서번호"
    QLabel *lbljuya = nullptr;                             // "주/야"
    QLabel *lblipha_su = nullptr;                          // hidden: inspected quantity
    vel::screens::run::TouchLabel *lbl_employee = nullptr; // "검사자": the picker
    QLabel *lblemployee_no = nullptr;                      // hidden: the inspector's number
    QLabel *lbldelete_type = nullptr;                      // hidden: the delete confirmation's answer
    QDateEdit *dtpSt_date = nullptr;                       // "작업일자"
    QDateEdit *dtptest_date = nullptr;                     // "검사일"
    QLabel *lblDate = nullptr;
    QLabel *lblTime = nullptr;

    vel::screens::run::TouchLabel *imgProduct = nullptr;
    QRadioButton *optPass = nullptr;    // " 합  격"
    QRadioButton *optNotpass = nullptr; // " 불 합 격"
    QRadioButton *optCheck = nullptr;   // "입력완료"

    vel::grid::SpreadView *ss = nullptr;
    vel::ui::TouchButton *btnExit = nullptr;             // "취      소"
    vel::ui::TouchButton *btn_Savejaju = nullptr;        // "등     록"
    vel::ui::TouchButtonArray *btn_deletejaju = nullptr; // index 0 "초중종검사삭제", not visible

    // The picture imgProduct shows (the no-photo picture when none).
    const QPixmap &productPicture() const { return m_picture; }

public slots:
    void ss_Click(int col, int row);
    void ss_Change(int col, int row);
    void lbl_employee_Click();
    void imgProduct_Click();
    void btn_Savejaju_Click();
    void btn_deletejaju_Click(int index);
    void btnExit_Click();

signals:
    // The screen was closed (saved or not).
    void unloaded();

protected:
    void clockTick() override;
    void hideEvent(QHideEvent *event) override;

private:
    void lsSpreadInit();
    void lsJudgeRow(int col, int row);
    void lsTotalJudge();
    // Closes the screen; the next opening loads afresh.
    void lsReload();
    QString cell(const QString &columnId, int row) const;

    clsSpread m_spr;
    QPixmap m_picture;
    bool m_saved = false;
};
