#pragma once
// The shared base of the general-edition work-order screens: a block of up
// to 35 process buttons above one grid `ss` and a block of up to 14 machine
// buttons below it, the title `lblWC_name`, and "작업 전체조회", "작업시작",
// "생산작업현황" and exit. The operator narrows the list by a process, then
// by one of its machines, or touches a row, which shows the row's process
// and machine selected; "작업시작" starts the active row on its machine.
//
// The selection lives in the buttons' colours: a selected button is orange,
// every other one near-white. A process counts as selected when a shown
// process button is orange, a machine when a shown machine button is not
// near-white. lvJakup_* always hold what is shown selected (the job
// registration takes them).
//
// The variants (the step list and the 22-inch job list) give the
// statements, the grid's columns and the row colours.

#include "frm_s_jakup.h"
#include "generaljobstart.h"

#include "grid/clsspread.h"
#include "ui/touchscreen.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QLabel;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class TopBar;
class TouchButton;
class TouchButtonArray;
} // namespace vel::ui

namespace vel::general {

struct GeneralRunJob;

class GeneralListScreen : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    static constexpr int kProcessButtons = 35;
    static constexpr int kEquipmentButtons = 14;

    // One column of the grid, as a variant lays it out.
    struct GridColumn {
        const char *header;
        const char *id;
        double width;
        int type; // 0 date, 1 text, 13 number
        int decimals;
        int halign; // 0 left, 1 right, 2 centre
        bool hidden;
    };

    static QColor selectedColor() { return QColor(255, 128, 0); }
    static QColor plainColor() { return QColor(250, 250, 252); }

    ~GeneralListScreen() override;

    // The process and the machine shown selected: code (tag) and name (caption).
    QString lvJakup_procode;
    QString lvJakup_proname;
    QString lvJakup_equipcode;
    QString lvJakup_equipname;

    vel::ui::TopBar *topBar = nullptr;           // tabs, date and clock, minimise, exit
    QLabel *lblWC_name = nullptr;                // title: the selection
    QList<vel::ui::TouchButton *> btnEquipment;  // the process buttons
    QList<vel::ui::TouchButton *> btnEquipment2; // the machine buttons of a process
    vel::ui::TouchButton *btnFind = nullptr;     // "작업 전체조회"
    vel::ui::TouchButton *btnStart = nullptr;    // "작업시작"
    vel::ui::TouchButton *btnJakup = nullptr;    // "작업등록", hidden unless the variant shows it
    vel::ui::TouchButton *btnCancel = nullptr;   // "작업취소", hidden unless the variant shows it
    vel::grid::SpreadView *ss = nullptr;         // steps or jobs

    clsSpread &spread() { return m_spr; }
    // The list's filter lines in force (empty after a refresh).
    const QString &filter() const { return m_filter; }
    Edition edition() const { return m_edition; }
    QString formName() const;

    // The process and machine shown selected, for the job registration.
    JobRegisterSelection selection() const;

public slots:
    // Refresh: the filter cleared, the list and the process buttons filled
    // again, nothing selected.
    void btnFind_Click();
    // The list as the operator left it, read again: the same process or
    // machine filter with its buttons and rows as the database holds them
    // now (back from the run screen, after a registration). A machine that
    // is no longer listed leaves its process chosen; a process that is no
    // longer listed, the refresh.
    void lsRequery();
    void btnEquipment_Click(int index);
    void btnEquipment2_Click(int index);
    // A touch on a row: its process and machine shown selected; the list and
    // its filter stay.
    void ss_Click(int col, int row);
    void btnStart_Click();
    void btnDayReport_Click();
    void btnJakup_Click();
    void btnExit_Click();
    void fpBtn1_Click();

protected:
    GeneralListScreen(Edition edition, QWidget *parent);

    // The variant's constructor calls it once its own state is set (and
    // which of "작업등록" and "작업취소" it shows).
    void Form_Load();

    // Lays the grid out: every column locked, vertically centred; number
    // columns with the thousands separator, text columns of at most 100
    // characters.
    void layOut(const GridColumn *columns, int count);

    // ---- what the variants give -------------------------------------------
    virtual void lsSpreadInit() = 0;
    // False: nothing is asked of the database, buttons and list stay empty.
    virtual bool canQuery() const { return true; }
    virtual QString sqlProcessButtons() const = 0;
    virtual QString sqlEquipmentButtons(const QString &processCode) const = 0;
    virtual QString sqlList(const QString &filter) const = 0;
    virtual QString sqlRowEquipment(int row) const = 0;
    // The colour of a listed row: by its status (완료여부) unless the variant
    // says otherwise; nothing keeps the bound colour.
    virtual std::optional<QColor> rowColor(int row) const;

    static std::optional<QColor> statusColor(const QString &status);

    QString cellText(const char *id, int row) const;
    QString cellValue(const char *id, int row) const;
    // The active row, or 0 when the grid has none.
    int activeRow() const;

    void lsJakupjisiQuery();
    // Gives rows first..last their colour (rowColor).
    void colourRows(int first, int last);
    void clockTick() override;

private:
    void buildControls();
    void arrangeTitleRow();
    void lsProcessButtons();
    // Fills the machine buttons from `sql` (설비코드, 설비명): hidden all when
    // there is no row or the first has no machine.
    void fillEquipmentButtons(const QString &sql);
    // Shows `process` (`machine`) selected and sets the filter it stands
    // for; the list is not read.
    void chooseProcess(vel::ui::TouchButton *process);
    void chooseMachine(vel::ui::TouchButton *machine);
    vel::ui::TouchButton *selectedProcess() const;
    vel::ui::TouchButton *selectedMachine() const;
    void showSelection();
    GeneralStartInput startInput() const;
    GeneralRunJob runJobOf(int row) const;

    const Edition m_edition;
    clsSpread m_spr;
    QString m_filter;
    // What m_filter narrows the list to (codes; empty: not narrowed so).
    QString m_filterProcess;
    QString m_filterMachine;
    vel::ui::TouchButtonArray *m_processArray = nullptr;
    vel::ui::TouchButtonArray *m_equipmentArray = nullptr;
};

} // namespace vel::general
