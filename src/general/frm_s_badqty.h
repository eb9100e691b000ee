#pragma once
// Bad-quantity entry of the general-edition run screen: every defect kind
// of the record's process with the quantity and remark already recorded;
// the operator sets quantities on the numeric keypad, types remarks, and
// saves. The save (badqtysql.h) writes P_BADQTY and the record's total in
// one transaction and puts the total, as read back, into the run screen's
// "불량 수량". Closing writes nothing.

#include "general/badqtysql.h"

#include "dialogs/entryform.h"
#include "grid/clsspread.h"

#include <optional>

class QLabel;
class QWidget;

namespace vel::grid {
class SpreadView;
}

namespace vel::general {

// What the dialog reads on the run screen, and the label it writes. A label
// left null reads as empty text and is never written.
struct BadQtyScreen {
    QWidget *screen = nullptr;           // the run screen: the dialog centres on it
    QLabel *lblOp_seq_sub = nullptr;     // production record; empty: no job loaded
    QLabel *lblWC_code = nullptr;        // process
    QLabel *lblProduct_code = nullptr;   // product
    QLabel *lblEquipment_code = nullptr; // the record's machine
    QLabel *lblBad_Cnt = nullptr;        // "불량 수량": the record's total after a save
};

} // namespace vel::general

class frm_S_badqty : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    explicit frm_S_badqty(const vel::general::BadQtyScreen &screen, QWidget *parent = nullptr);
    ~frm_S_badqty() override;

    // Shows the dialog modally when a job is loaded; true when a save
    // succeeded.
    static bool open(const vel::general::BadQtyScreen &screen);

    // The message for a quantity outside 0..kMaxBadQty.
    static QString quantityOutOfRangeMessage();

    vel::grid::SpreadView *ss = nullptr;
    QLabel *lblCaption = nullptr;

public slots:
    void ss_Click(int col, int row);
    void cmdSave_Click();
    void Command14_Click();

private:
    void lsSpreadInit();
    void lsQuery();
    std::optional<qint64> quantityOf(int row) const;

    clsSpread m_spr;
    vel::general::BadQtyScreen m_screen;
    // Taken from the run screen at load: the record, its process, product
    // and machine stay those of the list shown.
    QString m_record, m_process, m_product, m_equipment;
};
