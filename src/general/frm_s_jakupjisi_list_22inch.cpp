/*
 * Runs the job list screen of this terminal on the GeneralListScreen base in its Jobs edition.
 * Every button and list statement carries the address read once at construction. The grid is laid
 * out from kColumns and gets a shift list, and the job list starts two days before today. rowColor
 * paints late jobs in lateColor over the status colour. The cancel button hands the active row to
 * lsCancelJob, shows its message and re-runs the list after a cancellation.
 */
#include "frm_s_jakupjisi_list_22inch.h"

#include "generalstatements.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "db/localip.h"
#include "dialogs/frm_msg_001.h"
#include "grid/spreadview.h"
#include "screens/workorder/jobstart.h"
#include "startup/config.h"
#include "ui/touchbutton.h"

#include <iterator>

namespace {

using Column = vel::general::GeneralListScreen::GridColumn;

// The job grid, filled by position from the list statement.
const Column kColumns[] = {
    {"작업지시번호", "작업지시번호", 13, 1, 0, 2, true},
    {"작업번호", "지시순번", 12, 1, 0, 0, true},
    {"구분", "구분", 8, 1, 0, 2, true},
    {"공정코드", "공정코드", 6, 1, 0, 0, true},
    {"공정명", "공정명", 14, 1, 0, 2, true},
    {"설비코드", "설비코드", 10, 1, 0, 0, true},
    {"설비명", "설비명", 20, 1, 0, 0, false},
    {"기종코드", "기종코드", 8, 1, 0, 0, true},
    {"기종명", "기종명", 15, 1, 0, 0, false},
    {"품번코드", "품번코드", 6, 1, 0, 0, true},
    {"품번", "품번", 25, 1, 0, 0, false},
    {"품명", "품명", 30, 1, 0, 0, false},
    {"지시일자", "지시일자", 12, 1, 0, 2, false},
    {"완료예정일", "완료예정일", 12, 0, 0, 2, false},
    {"작업인원", "작업인원", 5, 13, 0, 2, true},
    {"작업자코드", "작업자코드", 10, 1, 0, 0, true},
    {"작업자", "작업자", 10, 1, 0, 0, false},
    {"지시\n수량", "작업지시수량", 7, 13, 0, 1, false},
    {"단위", "단위", 6, 1, 0, 2, false},
    {"양품중량", "양품수량", 10, 13, 2, 2, false},
    {"불량중량", "불량수량", 10, 13, 2, 2, false},
    {"완료\n여부", "완료여부", 7, 1, 0, 2, false},
    {"완료일자", "완료일자", 11, 0, 0, 2, false},
};

// Formats a day as yyyy-MM-dd for the list statement.
QString isoDay(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

frm_S_jakupjisi_list_22inch::frm_S_jakupjisi_list_22inch(QWidget *parent)
    : vel::general::GeneralListScreen(vel::general::Edition::Jobs, parent)
    , m_address(gfGetLocalIP())
{
    // The base's cancel button is shown and wired here. The registration button's visibility
    // follows the terminal setting.
    btnCancel->show();
    btnJakup->setVisible(vel::startup::terminalSettings().jobRegister());
    connect(btnCancel, &QAbstractButton::clicked, this, &frm_S_jakupjisi_list_22inch::btnCancel_Click);
    // Form_Load runs only after the address, the buttons and their connections are in place.
    Form_Load();
}

frm_S_jakupjisi_list_22inch::~frm_S_jakupjisi_list_22inch() = default;

void frm_S_jakupjisi_list_22inch::lsSpreadInit()
{
    layOut(kColumns, int(std::size(kColumns)));
    // The shift column takes its two words from a list (a hidden column:
    // nothing is chosen on this screen).
    spread().SetCboAddList(qint16(ss->colFromId(QStringLiteral("구분"))), -1, QStringLiteral("주간\t야간"), 0);
}

QString frm_S_jakupjisi_list_22inch::sqlProcessButtons() const { return vel::general::sqlProcessButtons(m_address); }

QString frm_S_jakupjisi_list_22inch::sqlEquipmentButtons(const QString &processCode) const
{
    return vel::general::sqlEquipmentButtons(m_address, processCode);
}

QString frm_S_jakupjisi_list_22inch::sqlList(const QString &filter) const
{
    // If today is day D, the list starts at D minus two days.
    return vel::general::sqlJobList(m_address, isoDay(vel::now().date().addDays(-2)), filter);
}

QString frm_S_jakupjisi_list_22inch::sqlRowEquipment(int row) const
{
    return vel::general::sqlJobRowEquipment(m_address, cellText("공정코드", row), cellText("설비코드", row),
                                            cellText("지시일자", row));
}

// A job with no valid due date keeps its status colour. An open job is late once today's digits
// are past the due date. A completed job is late when it was completed after the due date. A job
// still open on its due day, or completed on it, is not late.
std::optional<QColor> frm_S_jakupjisi_list_22inch::rowColor(int row) const
{
    using vel::screens::workorder::recordDateDigits;
    const std::optional<QColor> status = statusColor(cellText("완료여부", row));
    // Dates as eight digits, which compare as the days do; a due date that
    // is no date counts as none.
    const QString due = recordDateDigits(cellText("완료예정일", row));
    if (due.isEmpty())
        return status;
    const QString done = recordDateDigits(cellText("완료일자", row));
    // Eight-digit yyyyMMdd strings compare as text in the same order as the days they name.
    const bool late = done.isEmpty() ? vel::now().date().toString(QStringLiteral("yyyyMMdd")) > due : due < done;
    return late ? std::optional<QColor>(lateColor()) : status;
}

void frm_S_jakupjisi_list_22inch::btnCancel_Click()
{
    const int row = activeRow();
    vel::general::CancelInput in;
    // With no active row, hasRow is false, and lsCancelJob decides what that gives.
    in.hasRow = row >= 1;
    in.status = cellText("완료여부", row);
    in.workOrder = cellText("작업지시번호", row);
    in.job = cellText("지시순번", row);
    const vel::general::CancelResult r = vel::general::lsCancelJob(in, gCon, formName());
    frm_MSG_001::showMessage(r.message, this);
    // Re-runs the list so the cancelled job shows its new state.
    if (r.outcome == vel::general::CancelOutcome::Cancelled)
        btnFind_Click();
}
