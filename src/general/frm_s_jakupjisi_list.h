#pragma once
// The general-edition work-order screen: the steps of the open work orders
// in one grid, narrowed by process and machine. A start records the machine,
// refuses a machine that already runs a step and a step whose earlier steps
// of the work order are not completed.

#include "generallistscreen.h"

class frm_S_jakupjisi_list : public vel::general::GeneralListScreen {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list(QWidget *parent = nullptr);
    ~frm_S_jakupjisi_list() override;

protected:
    void lsSpreadInit() override;
    QString sqlProcessButtons() const override;
    QString sqlEquipmentButtons(const QString &processCode) const override;
    QString sqlList(const QString &filter) const override;
    QString sqlRowEquipment(int row) const override;
};
