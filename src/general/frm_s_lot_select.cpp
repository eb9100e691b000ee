/*
 * Lets the operator pick a lot for one component row of a run screen. open reuses the hidden child
 * dialog found on the run screen, or builds one (owned temporarily when there is no run screen).
 * It then stores the component, lot, record and machine, lists the component's lots for today, and
 * runs the dialog modally. A lot is taken either by touching a row and saving or by scanning a
 * barcode. Both paths write the lot and its stock into the run grid's row and accept. Key presses
 * on the dialog or its grid go through routeKey into the hidden barcode box, and Enter starts the
 * lookup.
 */
#include "frm_s_lot_select.h"

#include "common/clock.h"
#include "common/messagebox.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"
#include "ui/imeoff.h"

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using vel::general::LotSelectScreen;

namespace {

const QString kFormName = QString::fromLatin1(vel::general::kLotSelectFormName);
const QString kLotId = QStringLiteral("LOT NO");
const QString kQtyId = QStringLiteral("수량");
const QString kProductId = QStringLiteral("제품코드");
const QString kKind1Id = QStringLiteral("LOT구분1");
const QString kKind2Id = QStringLiteral("LOT구분2");
// The run screen's component grid.
const QString kRunLotId = QStringLiteral("LOT NO");
// The run grid column that receives the chosen lot's stock.
const QString kRunStockId = QStringLiteral("LOT재고");

// A run screen without the label gives empty text instead of a null access.
QString caption(const QLabel *label) { return label ? label->text() : QString(); }

QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// By default the dialog is parented to the run screen under kFormName, which is how open finds it
// again as a direct child.
frm_S_lot_select::frm_S_lot_select(const LotSelectScreen &screen, QWidget *parent)
    : EntryForm(parent ? parent : screen.screen, kFormName, QSize(770, 681), QColor(19, 150, 227))
    , m_screen(screen)
{
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(16, 16, 738, 520);
    addSaveClose(QRect(338, 554, 200, 110), QRect(554, 554, 200, 110));

    txtBarcode = new QLineEdit(this);
    txtBarcode->setObjectName(QStringLiteral("txtBarcode"));
    txtBarcode->setVisible(false);
    lblProduct_code = addHiddenLabel(QStringLiteral("lblProduct_code"), QString());
    lbl_lot_no = addHiddenLabel(QStringLiteral("lbl_lot_no"), QString());
    lblSProduct_code = addHiddenLabel(QStringLiteral("lblSProduct_code"), QString());
    lblOp_seq_sub = addHiddenLabel(QStringLiteral("lblOp_seq_sub"), QString());
    lblequipment_code = addHiddenLabel(QStringLiteral("lblequipment_code"), QString());

    // The scanner types into whatever has the focus: the dialog keeps it, so
    // the keys reach the hidden barcode box, also after a touch on the grid
    // or a button.
    setFocusPolicy(Qt::StrongFocus);
    ss->setFocusPolicy(Qt::NoFocus);
    // Key presses that reach the grid are filtered so they still go to routeKey.
    ss->installEventFilter(this);
    cmdSave->setFocusPolicy(Qt::NoFocus);
    Command14->setFocusPolicy(Qt::NoFocus);
    gsImeOff(this);
    gsImeOff(txtBarcode);

    connect(cmdSave, &QAbstractButton::clicked, this, &frm_S_lot_select::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &frm_S_lot_select::Command14_Click);

    m_spr.Spr(ss);
    loadScaled();
    placeOnScreen();
}

frm_S_lot_select::~frm_S_lot_select() = default;

bool frm_S_lot_select::open(const LotSelectScreen &screen, const QString &component, const QString &lot,
                            const QString &record, const QString &machine)
{
    // Without a run grid or a component, nothing is shown and the pick counts as not made.
    if (!screen.grid || component.isEmpty())
        return false;
    // One dialog per run screen, kept hidden between picks: building it (the
    // grid above all) and painting it the first time cost many times the
    // pick itself. Every pick sets it up afresh (row, labels, list, barcode
    // box, place).
    std::unique_ptr<frm_S_lot_select> own;
    frm_S_lot_select *form =
        screen.screen ? screen.screen->findChild<frm_S_lot_select *>(kFormName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!form) {
        form = new frm_S_lot_select(screen);
        // With no run screen there is no parent to own the dialog, so the unique_ptr deletes it
        // when open returns.
        if (!screen.screen)
            own.reset(form);
    }
    // A reused dialog still holds the previous pick's screen and row until this assignment.
    form->m_screen = screen;
    form->txtBarcode->clear();
    form->placeOnScreen();
    form->lsProductCode(component, lot, record, machine);
    form->lsLoad();
    // The focus goes to the dialog so that scanner keys arrive in keyPressEvent.
    form->setFocus();
    // Blocks until the dialog ends. It returns true only when the dialog ends Accepted, which save
    // and scan set right after writeRow.
    return form->exec() == QDialog::Accepted;
}

void frm_S_lot_select::placeOnScreen()
{
    const QRect area = m_screen.screen ? m_screen.screen->window()->geometry() : vel::ui::displayGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Only stores the values; lsLoad and the save and scan paths read them.
void frm_S_lot_select::lsProductCode(const QString &component, const QString &lot, const QString &record,
                                     const QString &machine)
{
    m_component = component;
    m_lot = lot;
    m_record = record;
    m_machine = machine;
}

void frm_S_lot_select::lsLoad()
{
    lblSProduct_code->setText(caption(m_screen.lblProduct_code));
    lblOp_seq_sub->setText(caption(m_screen.lblOp_seq_sub));
    lblProduct_code->setText(m_component);
    lbl_lot_no->setText(m_lot);
    lblequipment_code->setText(m_machine);
    // The grid is laid out again on each pick, before it is bound.
    lsSpreadInit();
    // Lists the component's lots as of today's date.
    gSql = vel::general::sqlLotSelectList(m_component, dayText(vel::now().date()));
    m_spr.SetbindRS(gSql, kFormName);
}

void frm_S_lot_select::lsSpreadInit()
{
    using namespace vel::grid;
    m_spr.SetInit(0, 5, 40, 2, 16, true, true, false, QStringLiteral("1"), true);
    m_spr.SetColType(1, kLotId, kLotId, 30, QString(), CellTypeEdit, 100, 0, false, HAlignLeft, VAlignCenter, false,
                     true, false, false);
    m_spr.SetColType(2, kQtyId, kQtyId, 15, QString(), CellTypeNumber, 100, 2, true, HAlignCenter, VAlignCenter, false,
                     true, false, false);
    const auto hiddenCol = [this](int col, const QString &id) {
        m_spr.SetColType(col, id, id, 15, QString(), CellTypeEdit, 100, 0, false, HAlignLeft, VAlignCenter, true, true,
                         false, false);
    };
    hiddenCol(3, kProductId);
    hiddenCol(4, kKind1Id);
    hiddenCol(5, kKind2Id);
}

void frm_S_lot_select::writeRow(const QString &lot, double stock)
{
    // Writes into the run grid's row by column id, not by position.
    m_screen.grid->TextWithColID(kRunLotId, m_screen.row, lot);
    m_screen.grid->ValueWithColID(kRunStockId, m_screen.row, stock);
}

void frm_S_lot_select::cmdSave_Click()
{
    // With no lot listed there is nothing to take, and nothing to ask about.
    const int row = ss->activeRow();
    if (row < 1 || row > ss->maxRows())
        return;
    const QString lot = m_spr.TextWithColID(kLotId, row);
    const QString jobText = caption(m_screen.lblJakupdate);
    // A caption with text after the day keeps only its first ten characters. If these are not a
    // yyyy-MM-dd day, the whole caption is passed as it is.
    const QDate jobDate = QDate::fromString(jobText.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString older = vel::general::olderLotWithStock(
        m_component, lot, jobDate.isValid() ? dayText(jobDate) : jobText, gCon, kFormName);
    // "0" means no other lot is reported; any other value is the lot named in the question.
    if (older != QStringLiteral("0")) {
        const QString question = QStringLiteral("LOT NO (") + older + QStringLiteral(") 가 먼저 투입 되어야 합니다.")
            + QChar(10) + QStringLiteral("무시하고 투입 하시겠습니까?");
        // Any answer but Yes keeps the dialog open with nothing written.
        if (vel::gfMsgBox(question, vel::MsgButtons::YesNo, vel::MsgIcon::Critical, QStringLiteral("입력오류"))
            != vel::MsgAnswer::Yes)
            return;
    }
    // A quantity that is not a number is written as 0.
    writeRow(lot, vel::readNumber(m_spr.ValueWithColID(kQtyId, row)).value_or(0));
    unloadForm(QDialog::Accepted);
}

void frm_S_lot_select::Command14_Click() { unloadForm(QDialog::Rejected); }

void frm_S_lot_select::txtBarcode_Enter()
{
    const QString scanned = txtBarcode->text();
    // Whatever happens, the next scan starts from an empty box.
    txtBarcode->clear();
    // A blank scan is ignored without a message.
    if (scanned.trimmed().isEmpty())
        return;
    bool refused = false;
    const auto lot = vel::general::lookUpScannedLot(vel::general::parseLotBarcode(scanned), m_component,
                                                    dayText(vel::now().date()), gCon, kFormName, &refused);
    // A lot that is not found gives a message only when the lookup reports it refused; otherwise
    // the scan is ignored silently.
    if (!lot) {
        if (refused)
            vel::gfMsgBox(notThisProductMessage(), vel::MsgButtons::Ok, vel::MsgIcon::Critical, QStringLiteral("오류"));
        return;
    }
    writeRow(lot->lot, lot->stock);
    unloadForm(QDialog::Accepted);
}

bool frm_S_lot_select::routeKey(QKeyEvent *event)
{
    gsImeOff(ss);
    // Enter ends the scan and is consumed, so it never reaches the grid or the buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        txtBarcode_Enter();
        return true;
    }
    // Keys without printable text, such as arrows or Escape, return false. keyPressEvent then
    // passes them to EntryForm, and the filter lets the grid handle them.
    if (event->text().isEmpty() || !event->text().at(0).isPrint())
        return false;
    // A copy with the same text is sent, because the original event is consumed here; the barcode
    // box inserts its text as typed.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(txtBarcode, &copy);
    return true;
}

void frm_S_lot_select::keyPressEvent(QKeyEvent *event)
{
    if (!routeKey(event))
        EntryForm::keyPressEvent(event);
}

bool frm_S_lot_select::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are rerouted; every other event goes to the base filter.
    if (watched == ss && event->type() == QEvent::KeyPress && routeKey(static_cast<QKeyEvent *>(event)))
        return true;
    return EntryForm::eventFilter(watched, event);
}
