#pragma once
// How one screen opens another. Screens include this header, never each
// other's: the run screen is opened with the keys of its job, the work-order
// list is shown again with an order to select, and the program ends from
// either screen's exit.
//
// A screen is loaded when first opened and stays loaded (vel::ui::form);
// opening it shows it, hands it what it needs, and has it refresh.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace vel::ui {
class TopBar;
class TouchButton;
} // namespace vel::ui

namespace vel::screens {

// The keys of the job the run screen opens on, written into its hidden
// labels in this order: lblseq, lblDemand_Su, lblSeq_Sub, lblOp_seq_sub,
// lblProcess_code, lblTotal_OK, lblTotal_Bad.
struct RunScreenJob {
    QString seq;         // work-order number
    QString demandSu;    // requested quantity of the work order
    QString seqSub;      // step number
    QString opSeqSub;    // production record number; empty: no job
    QString processCode; // process code of the step (as listed)
    QString totalOk;     // achieved quantity as listed
    QString totalBad = QStringLiteral("0");
};

// Shows the run screen, hands it `job` and loads it (lsQuery).
void openRunScreen(const RunScreenJob &job);

// Shows the work-order list, lists again (btnFind_Click) and selects
// `focusOrder` when it is listed.
void showWorkOrderList(const QString &focusOrder);

// Shows the home screen in use ([TERMINAL] HOME) and lists again
// (btnFind_Click).
void showHomeScreen();

// Shows the customer edition's run screen as it stands: no job handed over,
// nothing loaded again.
void showRunScreen();

// The report screens: production results, defects, downtime.
enum class Report { Results, Defects, Downtime };

// Shows the report screen and lists (btnFind_Click).
void openReport(Report report);

// The report tabs "실적내역", "불량내역" and "비가동내역" (btnJakupList,
// btnBadList, btnBigadongList) in the free part of a screen's top bar, in
// the order of Report; the screen connects them.
QList<vel::ui::TouchButton *> addReportTabs(vel::ui::TopBar *bar);

// Ends the program (or calls the installed handler): "at once", with no
// further clean-up and no saving.
void endProgram();
// A screen's exit button: the exit confirmation (frm_MSG_002) over `screen`,
// and the program's end when it is confirmed.
void exitProgram(QWidget *screen);
// Installs `handler` in place of ending the program, so tests can observe a
// confirmed exit; an empty function restores the real end.
void setProgramEndHandler(std::function<void()> handler);

} // namespace vel::screens
