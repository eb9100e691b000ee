#pragma once
// The work-order screen of plants that keep one job per row of
// B_JAKUPJISI_MASTER: only the processes, machines and jobs bound to this
// terminal's address, late jobs in light red, and "작업취소" for a job that
// has not started. "작업등록" is shown where the terminal's settings ask
// for it.
//
// The terminal's address is read once, when the screen loads; without one
// the screen shows no buttons and no jobs (an empty address would match
// every machine registered without one).

#include "generallistscreen.h"

class frm_S_jakupjisi_list_22inch : public vel::general::GeneralListScreen {
    Q_OBJECT
public:
    explicit frm_S_jakupjisi_list_22inch(QWidget *parent = nullptr);
    ~frm_S_jakupjisi_list_22inch() override;

    // The address the screen lists the machines of.
    const QString &terminalAddress() const { return m_address; }

    static QColor lateColor() { return QColor(255, 128, 128); }

public slots:
    void btnCancel_Click();

protected:
    void lsSpreadInit() override;
    bool canQuery() const override { return !m_address.isEmpty(); }
    QString sqlProcessButtons() const override;
    QString sqlEquipmentButtons(const QString &processCode) const override;
    QString sqlList(const QString &filter) const override;
    QString sqlRowEquipment(int row) const override;
    std::optional<QColor> rowColor(int row) const override;

private:
    QString m_address;
};
