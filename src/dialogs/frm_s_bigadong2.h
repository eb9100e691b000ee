#pragma once
// Downtime entry of the production-run screen: every downtime reason of
// B_BIGADONG with the minutes already recorded for the running step; the
// operator sets minutes per reason with the numeric keypad and saves. The
// save writes P_BIGADONG in one transaction: an insert for a reason with
// minutes and no row yet, a delete for a reason at 0 minutes, an update for
// every other reason that has a row.
//
// Minutes are whole numbers from 0 to kMaxMinutes; a larger entry is refused
// with a message and changes nothing.

#include "entryform.h"

#include "grid/clsspread.h"

#include <optional>

class QLabel;

namespace vel::grid {
class SpreadView;
}

class frm_S_bigadong2 : public vel::dialogs::EntryForm {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMinutes = 99999;

    frm_S_bigadong2(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    ~frm_S_bigadong2() override;

    // Shows the dialog when a job is loaded (record and step number both
    // known); true when a save succeeded.
    static bool open(const vel::dialogs::RunScreenContext &screen);

    vel::grid::SpreadView *ss = nullptr;
    QLabel *lblCaption = nullptr;

    // Copies of the run screen's captions, taken at load.
    QLabel *lblProduct_code = nullptr;
    QLabel *lblOp_seq_sub = nullptr; // the step number (lblSeq_Sub)
    QLabel *lblProcess_code = nullptr;
    QLabel *lblEquipment_code = nullptr;
    QLabel *lblEmployee_su = nullptr; // the number of workers (lblJakupsu)

    // The message for minutes outside 0..kMaxMinutes.
    static QString minutesOutOfRangeMessage();

public slots:
    void ss_Click(int col, int row);
    void cmdSave_Click();
    void Command14_Click();

private:
    void Form_Load();
    void lsSpreadInit();
    void lsBigadongQuery();
    // The row's minutes as a whole number; nothing when the cell holds no
    // number from 0 to kMaxMinutes.
    std::optional<qint64> minutesOf(int row) const;
    // The worker count for the records: the copied caption as a whole
    // number, 0 when it holds none.
    QString workerCount() const;

    clsSpread m_spr;
    vel::dialogs::RunScreenContext m_screen;
};
