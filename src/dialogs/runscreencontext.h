#pragma once
// What the entry dialogs of the production-run screen read and write on it.
//
// The run screen fills one of these with its own labels and public variables
// and hands it to a dialog; the dialog keeps a copy of the pointers (not the
// texts) and touches only the fields it names:
//
//   frm_S_bigadong2      reads   lblOp_seq_sub (opening guard), lblSeq_Sub,
//                                lblProduct_code, lblWC_code, lblEquipment_code,
//                                lblJakupsu
//   frm_S_employee       reads   lblOp_seq_sub
//                        writes  lblEmployee_name, lblemployee_no  (after a save)
//   frm_S_employee_Sub   reads   lblOp_seq_sub
//                        writes  lblEmployee_name2, lblemployee_no2 (after a save)
//   frm_S_employee2      writes  AddNo, AddName (empty unless a worker was chosen)
//   frm_S_starttime      writes  lblStTime (only a valid "HH:MM")
//   frm_S_endtime        writes  lblEdTime (only a valid "HH:MM")
//   frm_S_Usertime       writes  lvUserTime (a valid "HH:MM", or empty text)
//
// `screen` is the run screen itself: the dialogs are its modal children and
// centre themselves on it. A field left null is read as empty text and never
// written.

#include <QDialog>
#include <QLabel>
#include <QString>

class QWidget;

namespace vel::dialogs {

// Object name of the production-run screen; the entry dialogs centre on it.
inline constexpr const char *kRunScreenName = "frm_S_dayReport_Velmorak";

struct RunScreenContext {
    QWidget *screen = nullptr;

    // Hidden labels: the keys of the loaded job.
    QLabel *lblOp_seq_sub = nullptr;     // production record number; empty: no job loaded
    QLabel *lblSeq_Sub = nullptr;        // step number
    QLabel *lblProduct_code = nullptr;   // product code of the step
    QLabel *lblWC_code = nullptr;        // process code
    QLabel *lblEquipment_code = nullptr; // equipment code (empty in this edition)

    // Information panel.
    QLabel *lblJakupsu = nullptr;        // number of workers ("작업 인원")
    QLabel *lblEmployee_name = nullptr;  // main worker ("작업자1")
    QLabel *lblemployee_no = nullptr;    // its employee number (hidden)
    QLabel *lblEmployee_name2 = nullptr; // second worker ("작업자2")
    QLabel *lblemployee_no2 = nullptr;   // its employee number (hidden)
    QLabel *lblStTime = nullptr;         // start time "HH:MM"
    QLabel *lblEdTime = nullptr;         // end time "HH:MM", empty while running

    // Public variables of the run screen.
    QString *AddNo = nullptr;      // added worker: employee number
    QString *AddName = nullptr;    // added worker: name
    QString *lvUserTime = nullptr; // time for a worker's "종료시간" cell

    // True while a job is loaded (lblOp_seq_sub not empty); the dialogs'
    // open() functions show nothing otherwise.
    bool jobLoaded() const { return !caption(lblOp_seq_sub).isEmpty(); }

    static QString caption(const QLabel *label) { return label ? label->text() : QString(); }
    static void setCaption(QLabel *label, const QString &text)
    {
        if (label)
            label->setText(text);
    }
};

// Shows the run screen's dialog `Form` modally, only for a loaded job;
// true when it was saved.
template <class Form>
bool execForLoadedJob(const RunScreenContext &screen)
{
    if (!screen.jobLoaded())
        return false;
    Form form(screen);
    return form.exec() == QDialog::Accepted;
}

} // namespace vel::dialogs
