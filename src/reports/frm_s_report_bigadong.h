#pragma once
// The downtime list ("비가동내역"): the downtime minutes, per reason,
// recorded today on the terminal's machines.

#include "reportscreen.h"

class frm_S_Report_bigadong : public vel::reports::ReportScreen {
    Q_OBJECT
public:
    explicit frm_S_Report_bigadong(QWidget *parent = nullptr);
    ~frm_S_Report_bigadong() override;

protected:
    void lsSpreadInit() override;
    QString sqlList(const QString &filter) const override;
    QString filterFor(const QString &processCode) const override;
};
