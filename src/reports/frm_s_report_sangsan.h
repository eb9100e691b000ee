#pragma once
// The production results list ("실적내역"): the records instructed on the
// date picker's day on the terminal's machines, with a bar chart of the
// listed good and bad quantity per process above the grid.
//
// Print functions of the listed record (the active row): "공정이동표 출력"
// prints its route sheet; with a label printer configured ([TERMINAL]
// LABELPORT) the print-count and barcode columns of both pack sizes are
// shown, a double touch on a count opens the keypad, and "출력" sends the
// box label. The counts are worked out after every fill.

#include "reportscreen.h"

#include "chart/clschart.h"

#include <QChartView> // clsChart keeps a guarded pointer to it

class QDateEdit;

class frm_S_Report_Sangsan : public vel::reports::ReportScreen {
    Q_OBJECT
public:
    explicit frm_S_Report_Sangsan(QWidget *parent = nullptr);
    ~frm_S_Report_Sangsan() override;

    QDateEdit *dtpSt_date = nullptr;              // the day listed; today when the screen loads
    vel::ui::TouchButton *btn_gongjung = nullptr; // "공정이동표 출력"
    QChartView *chtDay = nullptr;                 // good and bad quantity per process

    QDate listDay() const override;

public slots:
    void btn_gongjung_Click();
    // A double touch: on a print count, the keypad's entry into the cell.
    void ss_DblClick(int col, int row);
    // A barcode button cell: the box label of the row.
    void ss_ButtonClicked(int col, int row, bool pressed);

protected:
    void lsSpreadInit() override;
    QString sqlList(const QString &filter) const override;
    QString filterFor(const QString &processCode) const override;
    void afterFill() override;

private:
    void lsPrintCounts();
    void lsChart();

    clsChart m_chart;
};
