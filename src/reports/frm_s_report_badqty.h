#pragma once
// The defect list ("불량내역"): the bad quantities, per defect kind, of the
// records worked today on the terminal's machines.

#include "reportscreen.h"

class frm_S_Report_badqty : public vel::reports::ReportScreen {
    Q_OBJECT
public:
    explicit frm_S_Report_badqty(QWidget *parent = nullptr);
    ~frm_S_Report_badqty() override;

protected:
    void lsSpreadInit() override;
    QString sqlList(const QString &filter) const override;
    QString filterFor(const QString &processCode) const override;
};
