/*
 * Shows the defect kinds of the run screen's record in a modal grid and saves what the operator
 * enters. The constructor copies the record, process, product and machine from the run screen's
 * labels, lays out the grid and binds the result of sqlBadQtyList to it. Quantities enter only
 * through the keypad opened by ss_Click; remarks are typed in the grid's editor. cmdSave_Click
 * checks every row and turns the grid into BadQtyRow values. planBadQtySave builds the batch,
 * runBadQtySave runs it, and the total read back is written into the run screen's label before the
 * dialog closes as accepted.
 */
#include "frm_s_badqty.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "grid/cellformat.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"

#include <QLabel>

using vel::general::BadQtyScreen;

namespace {

// Serves as the window's object name, as the form of the bound grid, and as the location under
// which runBadQtySave logs errors.
const QString kFormName = QString::fromLatin1(vel::general::kBadQtyFormName);
// Column IDs; hiddenCol passes each ID as the column header as well.
const QString kIdxId = QStringLiteral("idx");
const QString kRecordId = QStringLiteral("생산실적순번");
const QString kProcessId = QStringLiteral("공정코드");
const QString kProductId = QStringLiteral("제품코드");
const QString kCodeId = QStringLiteral("부적합코드");
const QString kNameId = QStringLiteral("부적합명");
const QString kQtyId = QStringLiteral("수량");
const QString kRemarkId = QStringLiteral("비고");
const QString kSaveFailed = QStringLiteral("저장 실패");

QString caption(const QLabel *label) { return label ? label->text() : QString(); }

} // namespace

// With no parent given, the run screen owns the dialog, so open() stacks it over that screen.
frm_S_badqty::frm_S_badqty(const BadQtyScreen &screen, QWidget *parent)
    : EntryForm(parent ? parent : screen.screen, kFormName, QSize(1240, 604), QColor(19, 150, 227))
    , m_screen(screen)
{
    lblCaption = addCaption(QStringLiteral("lblCaption"), QStringLiteral("불량 수량"), QRect(16, 10, 1208, 52), 24);
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(16, 70, 1208, 392);
    addSaveClose(QRect(808, 478, 200, 110), QRect(1024, 478, 200, 110));

    // A touch on a remark opens it for the on-screen keyboard.
    ss->setTouchOpensTextEditor(true);
    connect(ss, &vel::grid::SpreadView::cellClicked, this, &frm_S_badqty::ss_Click);
    connect(cmdSave, &QAbstractButton::clicked, this, &frm_S_badqty::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &frm_S_badqty::Command14_Click);

    m_record = caption(m_screen.lblOp_seq_sub);
    m_process = caption(m_screen.lblWC_code);
    m_product = caption(m_screen.lblProduct_code);
    m_equipment = caption(m_screen.lblEquipment_code);
    // The helper is bound to the view before the columns are set, and the columns must exist
    // before lsQuery binds the rows into them.
    m_spr.Spr(ss);
    lsSpreadInit();
    lsQuery();

    // Scaled first, because the centring below uses width() and height() as they are afterwards.
    // For example, a 1920-wide area and a 1240-wide dialog put the left edge at area.left() + 340.
    loadScaled();
    // Centred on the run screen, so the operator's hand does not travel.
    const QRect area = m_screen.screen ? m_screen.screen->window()->geometry() : vel::ui::displayGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

frm_S_badqty::~frm_S_badqty() = default;

// exec() blocks until unloadForm. Only cmdSave_Click closes with Accepted, so true means the batch
// ran.
bool frm_S_badqty::open(const BadQtyScreen &screen)
{
    // Without a record the rows and the total would be written under an
    // empty key.
    if (caption(screen.lblOp_seq_sub).isEmpty())
        return false;
    frm_S_badqty form(screen);
    return form.exec() == QDialog::Accepted;
}

QString frm_S_badqty::quantityOutOfRangeMessage()
{
    return QStringLiteral("불량 수량은 0에서 %1까지 입력할 수 있습니다.")
        .arg(vel::grid::formatNumber(double(vel::general::kMaxBadQty), 0, true));
}

void frm_S_badqty::lsSpreadInit()
{
    using namespace vel::grid;
    // Eight columns: five hidden keys, then the name, the quantity and the remark.
    m_spr.SetInit(0, 8, 40, 0, 16, true, true, false, QStringLiteral("1"), true);
    // Fixes every setting except column, ID, width and alignment; the true after VAlignCenter
    // hides the column.
    const auto hiddenCol = [this](int col, const QString &id, double width, int halign) {
        m_spr.SetColType(col, id, id, width, QString(), CellTypeEdit, 100, 0, false, halign, VAlignCenter, true, true,
                         false, false);
    };
    hiddenCol(1, kIdxId, 0, HAlignLeft);
    hiddenCol(2, kRecordId, 15, HAlignLeft);
    hiddenCol(3, kProcessId, 15, HAlignLeft);
    hiddenCol(4, kProductId, 8, HAlignLeft);
    hiddenCol(5, kCodeId, 10, HAlignCenter);
    m_spr.SetColType(6, kNameId, kNameId, 30, QString(), CellTypeEdit, 100, 0, false, HAlignLeft, VAlignCenter, false,
                     true, false, false);
    // The quantity column is numeric, so quantityOf reads a value rather than text.
    m_spr.SetColType(7, kQtyId, kQtyId, 15, QString(), CellTypeNumber, 100, 0, true, HAlignRight, VAlignCenter, false,
                     false, false, false);
    m_spr.SetColType(8, kRemarkId, kRemarkId, 40, QString(), CellTypeEdit, 100, 0, false, HAlignLeft, VAlignCenter,
                     false, false, false, false);
}

void frm_S_badqty::lsQuery()
{
    // The statement is also left in the shared gSql.
    gSql = vel::general::sqlBadQtyList(m_record, m_process, m_product);
    m_spr.SetbindRS(gSql, kFormName);
}

void frm_S_badqty::ss_Click(int col, int row)
{
    // Row 0 is the header; only the quantity column opens the keypad.
    if (row < 1 || row > ss->maxRows() || col != ss->colFromId(kQtyId))
        return;
    // The keypad stands beside the touched cell.
    QWidget cell(ss->viewport());
    cell.setGeometry(ss->cellRect(col, row));
    const QString typed = frmKey2::ask(this, m_spr.TextWithColID(kNameId, row) + QStringLiteral(" · ") + kQtyId, &cell);
    if (typed.isEmpty())
        return; // cancelled: the cell keeps its quantity
    // Checked before the cell is written, so an entry above kMaxBadQty (for example "1000000000")
    // only shows the message and leaves the old quantity.
    const auto qty = vel::general::badQuantityOf(typed);
    if (!qty) {
        frm_MSG_001::showMessage(quantityOutOfRangeMessage(), this);
        return;
    }
    m_spr.ValueWithColID(kQtyId, row, *qty);
}

// Returns nothing for a value that badQuantityOf rejects; cmdSave_Click dereferences the result
// only after checking every row.
std::optional<qint64> frm_S_badqty::quantityOf(int row) const
{
    // An emptied cell holds no value: 0.
    return vel::general::badQuantityOf(m_spr.ValueWithColID(kQtyId, row));
}

void frm_S_badqty::cmdSave_Click()
{
    // A remark still being typed belongs to the save.
    ss->finishEditing();
    // Every row is checked before anything is built: one wrong cell sends
    // nothing at all.
    const int rows = ss->maxRows();
    // The row name comes before the range message, so the operator sees which kind is wrong.
    for (int row = 1; row <= rows; ++row) {
        if (!quantityOf(row)) {
            frm_MSG_001::showMessage(m_spr.TextWithColID(kNameId, row) + QChar(10) + quantityOutOfRangeMessage(), this);
            return;
        }
    }

    vel::general::BadQtyContext context;
    context.record = m_record;
    context.equipment = m_equipment;
    context.user = gUserID;
    context.now = vel::now();
    // Rows at 0 are passed on as well, because the plan turns them into deletes.
    QList<vel::general::BadQtyRow> entries;
    for (int row = 1; row <= rows; ++row) {
        vel::general::BadQtyRow e;
        // Record, process and product come from each row's hidden columns, which the list query
        // repeats on every row; the context carries the record the dialog was opened for.
        e.record = m_spr.TextWithColID(kRecordId, row);
        e.process = m_spr.TextWithColID(kProcessId, row);
        e.product = m_spr.TextWithColID(kProductId, row);
        e.code = m_spr.TextWithColID(kCodeId, row);
        e.qty = *quantityOf(row);
        e.remark = m_spr.TextWithColID(kRemarkId, row);
        e.name = m_spr.TextWithColID(kNameId, row);
        entries << e;
    }
    const auto plan = vel::general::planBadQtySave(entries, context);
    if (!plan.refusal.isEmpty()) {
        // Nothing sent: the entries stay for a correction.
        frm_MSG_001::showMessage(plan.refusal, this);
        return;
    }
    // The batch is also left in the shared gSqlArr before it runs.
    gSqlArr = plan.statements;
    const auto total = vel::general::runBadQtySave(plan, gCon, kFormName);
    if (!total) {
        // Rolled back: the entries stay for another try or for closing.
        frm_MSG_001::showMessage(kSaveFailed, this);
        return;
    }
    // A null label is skipped; the dialog still closes as accepted.
    if (m_screen.lblBad_Cnt)
        m_screen.lblBad_Cnt->setText(vel::numberText(*total));
    unloadForm(QDialog::Accepted);
}

// Closes with Rejected, so open() returns false and this dialog sends nothing.
void frm_S_badqty::Command14_Click() { unloadForm(QDialog::Rejected); }
