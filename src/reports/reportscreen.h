#pragma once
// The frame the three report screens share: the top bar with the
// navigation between them and to the work-order and run screens, the clock,
// the title `lblWC_name`, up to seven process buttons that narrow the list
// by process, the find button that lists the whole day again, the "엑셀"
// button that saves the list as a spreadsheet file, and one grid `ss`.
//
// The list shows what the machines registered under the terminal's address
// (read once, when the screen loads) did on one day. Without an address
// nothing is asked of the database: no process buttons, no rows.
//
// Colours of the navigation, process and find buttons: the selected one
// orange, the others near-white; the screen's own tab is orange from loading
// on and does nothing.

#include "grid/clsspread.h"
#include "screens/navigation.h"
#include "ui/touchscreen.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

class QLabel;

namespace vel::grid {
class SpreadView;
}
namespace vel::ui {
class TopBar;
class TouchButton;
class TouchButtonArray;
} // namespace vel::ui

namespace vel::reports {

class ReportScreen : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    static constexpr int kProcessButtons = 7;

    static QColor selectedColor() { return QColor(255, 128, 0); }
    static QColor plainColor() { return QColor(250, 250, 252); }

    ~ReportScreen() override;

    vel::ui::TopBar *topBar = nullptr;               // 작업지시목록, 생산작업현황, clock, 최소화, 종료
    vel::ui::TouchButton *btnJakupList = nullptr;    // "실적내역"
    vel::ui::TouchButton *btnBadList = nullptr;      // "불량내역"
    vel::ui::TouchButton *btnBigadongList = nullptr; // "비가동내역"
    QLabel *lblWC_name = nullptr;                    // title: the pressed process or find button
    QList<vel::ui::TouchButton *> btnEquipment;      // the process buttons
    vel::ui::TouchButton *btnFind = nullptr;         // "작업 전체조회"
    vel::ui::TouchButton *btnExcel = nullptr;        // "엑셀"
    vel::grid::SpreadView *ss = nullptr;

    clsSpread &spread() { return m_spr; }
    vel::screens::Report report() const { return m_report; }
    QString formName() const { return m_formName; }
    // The address the lists are bound to (empty: nothing is listed).
    const QString &terminalAddress() const { return m_address; }
    // The process filter line in force (empty after a find).
    const QString &filter() const { return m_filter; }
    // The day listed: today, or the results screen's date picker.
    virtual QDate listDay() const;
    // The file the last export wrote (empty: none yet).
    const QString &lastExport() const { return m_lastExport; }

public slots:
    // The whole day: the filter emptied, the list refreshed.
    void btnFind_Click();
    // Process button `index`: the list narrowed to its process.
    void btnEquipment_Click(int index);
    // The list shown saved as a spreadsheet file, and where it went said.
    void btnExcel_Click();
    void btnJakupJisi_Click();
    void btnDayReport_Click();
    void btnJakupList_Click();
    void btnBadList_Click();
    void btnBigadongList_Click();
    void btnExit_Click();
    void fpBtn1_Click();

protected:
    ReportScreen(vel::screens::Report report, const char *formName, const QString &caption, QWidget *parent);

    // One column of a grid as a variant lays it out.
    struct GridColumn {
        const char *header;
        const char *id;
        double width;
        int type;   // 1 text, 7 button, 13 number
        int halign; // 0 left, 1 right, 2 centre
        bool hidden;
        bool locked = true;
    };

    // The variant's constructor calls it once its controls stand: lays out
    // the title row (the find and export buttons and `titleControls`, from
    // the right edge) and the grid, and lists.
    void Form_Load(const QList<QWidget *> &titleControls);

    // Sets the grid up (row height 35, 13-point bold, one header row or
    // `headerRows`, header styling, column resizing, no header sorting) and
    // lays out `columns`, each with its header on the first header row.
    void layOut(const GridColumn *columns, int count, int operationMode, int headerRows = 1);

    // Where the grid stands below the process buttons; a variant may place
    // something above it and move the grid down.
    static QRect contentArea();

    // ---- what the variants give -------------------------------------------
    virtual void lsSpreadInit() = 0;
    virtual QString sqlList(const QString &filter) const = 0;
    virtual QString filterFor(const QString &processCode) const = 0;
    // After every fill of the grid (also an empty one).
    virtual void afterFill() {}

    void clockTick() override;

private:
    void buildControls();
    void lsProcessButtons();
    void lsQuery();
    void leaveFor(vel::screens::Report report);

    const vel::screens::Report m_report;
    const QString m_formName;
    const QString m_address;
    clsSpread m_spr;
    QString m_filter;
    QString m_lastExport;
    vel::ui::TouchButtonArray *m_processArray = nullptr;
};

} // namespace vel::reports
