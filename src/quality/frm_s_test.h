#pragma once
// The machine-condition sheet "성형검사 등록": the moulding conditions of the
// injection machine for a work order on a date. Every value is a label the
// operator touches and fills on the inspection keypad (frmKey2_jaju);
// cancelling the keypad keeps the value, confirming an empty keypad empties
// it, and the save then stores it empty (NULL). "등     록" saves the sheet
// (moldsheet.h) and closes it; "취      소" closes it without saving.
//
// The sheet shows the work order's row of its own date when there is one,
// else that of the latest earlier date, so a new day starts from the last
// conditions recorded.

#include "quality/moldsheet.h"
#include "quality/qualityjob.h"

#include "dialogs/entryform.h"

#include <QList>
#include <QSet>

class QLabel;
class QWidget;

namespace vel::screens::run {
class TouchLabel;
}

class frm_S_test : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    using TouchLabel = vel::screens::run::TouchLabel;

    explicit frm_S_test(QWidget *parent = nullptr);
    ~frm_S_test() override;

    // Opens the sheet of `job` modally over `over`: the header copied from
    // the job (the sheet's date is job.date, or today when it is empty),
    // then the stored values. Nothing is shown without a work order. True
    // when the sheet was saved.
    static bool open(const vel::quality::QualityJob &job, QWidget *over);

    // Copies the header from `job` (what open does before lsQuery).
    void setJob(const vel::quality::QualityJob &job);

    // ---- header -------------------------------------------------------------
    QLabel *lblCaption = nullptr;      // "성형검사 등록"
    QLabel *lblOp_Seq_Sub = nullptr;   // work order, hidden
    QLabel *lblProduct_code = nullptr; // hidden
    QLabel *lblProduct_name = nullptr; // "품명"
    QLabel *lblPumbun = nullptr;       // "품번"
    QLabel *lblDate = nullptr;         // the sheet's date
    QLabel *lblCar_name = nullptr;     // hidden
    QLabel *lblStandard = nullptr;     // hidden

    // ---- values (arrays by index, index 0 first) ------------------------------
    QList<TouchLabel *> lbl_cylinder, lbl_sacul, lbl_speed, lbl_mm; // 0-4
    QList<TouchLabel *> lbltime_s, lbltime_n, lbltime_h;            // 0 day, 1 night
    QList<TouchLabel *> lbl_cv_ju, lbl_shot_ju, lbl_gadong_ju;      // 0-2
    QList<TouchLabel *> lbl_cv_ya, lbl_shot_ya, lbl_gadong_ya;      // 0-2

    vel::ui::TouchButton *btnSave = nullptr;   // "등     록"
    vel::ui::TouchButton *btnCancel = nullptr; // "취      소"

    // The value labels in the order of vel::quality::moldColumns().
    const QList<TouchLabel *> &valueLabels() const { return m_values; }

public slots:
    // Shows the stored values of the work order (all empty without a row).
    void lsQuery();
    // A touch on the value label at `column` (position in moldColumns()).
    void valueLabel_Click(int column);
    void btnSave_Click();
    void btnCancel_Click();

private:
    void buildControls();
    TouchLabel *valueLabel(const QString &column, const QString &name, const QRect &rect);

    QList<TouchLabel *> m_values;
    // Positions of the values emptied on the keypad since the load.
    QSet<int> m_emptied;
};
