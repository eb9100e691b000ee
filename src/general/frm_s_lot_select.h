#pragma once
// Lot selection for one component row of the general-edition run screen:
// the component's lots with stock, oldest-first order by lot number; the
// operator touches one and saves, and is asked first when an older lot
// still has stock (first in, first out). A keyboard-wedge scanner works
// too: every key the dialog receives goes to the hidden barcode box, and
// Enter takes the scanned "*<lot>/<product>*" or a plain lot number of the
// row's component (lotselectsql.h). The chosen lot and its stock go into the
// run screen's row, which keeps it as chosen by hand (frm_s_dayreport.h);
// closing writes nothing.

#include "general/lotselectsql.h"

#include "dialogs/entryform.h"
#include "grid/clsspread.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace vel::grid {
class SpreadView;
}

namespace vel::general {

// What the dialog reads on the run screen and the row it writes. A label
// left null reads as empty text.
struct LotSelectScreen {
    QWidget *screen = nullptr;         // the run screen: the dialog centres on it
    QLabel *lblProduct_code = nullptr; // the product being made
    QLabel *lblOp_seq_sub = nullptr;   // the production record
    QLabel *lblJakupdate = nullptr;    // the job's date: the first-in-first-out cut-off
    clsSpread *grid = nullptr;         // the component grid
    int row = 0;                       // the component's row in it
};

} // namespace vel::general

class frm_S_lot_select : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    explicit frm_S_lot_select(const vel::general::LotSelectScreen &screen, QWidget *parent = nullptr);
    ~frm_S_lot_select() override;

    // Opens the dialog modally for `component` (its lot `lot`, record and
    // machine as the row shows them); true when a lot was written. The run
    // screen keeps one dialog (its child) for all its picks.
    static bool open(const vel::general::LotSelectScreen &screen, const QString &component, const QString &lot,
                     const QString &record, const QString &machine);

    // The four values the next load shows: component, its current lot,
    // production record, machine.
    void lsProductCode(const QString &component, const QString &lot, const QString &record, const QString &machine);
    // Copies the run screen's labels and fills the list.
    void lsLoad();

    static QString notThisProductMessage() { return QStringLiteral("해당제품의 LOT가 아닙니다.."); }

    vel::grid::SpreadView *ss = nullptr;
    QLineEdit *txtBarcode = nullptr;    // hidden: the scanner's keys
    QLabel *lblProduct_code = nullptr;  // the component
    QLabel *lbl_lot_no = nullptr;       // its current lot
    QLabel *lblSProduct_code = nullptr; // the product being made
    QLabel *lblOp_seq_sub = nullptr;    // the production record
    QLabel *lblequipment_code = nullptr;

public slots:
    void cmdSave_Click();
    void Command14_Click();
    // Enter in the barcode box.
    void txtBarcode_Enter();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Centred on the run screen's window (the display without one).
    void placeOnScreen();
    void lsSpreadInit();
    // Sends a key to the barcode box; true when it was taken.
    bool routeKey(QKeyEvent *event);
    void writeRow(const QString &lot, double stock);

    clsSpread m_spr;
    vel::general::LotSelectScreen m_screen;
    QString m_component, m_lot, m_record, m_machine;
};
