/*
 * Builds the job registration dialog: two read-only name boxes, two hidden code boxes, a query
 * button, a product grid, and save and close buttons. openJobRegistration checks the opener's
 * selection, shows the dialog, fills the four boxes and calls lsQuery, which rebuilds the product
 * list from the hidden codes and forgets any chosen row. A touch on a grid row records it in
 * m_chosenRow. On save, saveInput turns the codes and that row's product into a JobRegisterInput
 * for lsJobRegister; the dialog emits registered and unloads only when the outcome is Saved.
 */
#include "frm_s_jakup.h"

#include "db/dbhelpers.h"
#include "dialogs/frm_msg_001.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QToolTip>

namespace {

using vel::general::JobRegisterOutcome;

const QString kCarCodeId = QStringLiteral("차종코드");
const QString kCarNameId = QStringLiteral("차종명");
const QString kProductCodeId = QStringLiteral("product_code");
const QString kPartNumberId = QStringLiteral("품번");
const QString kProductNameId = QStringLiteral("품명");

// 18195 by 15000 twips.
constexpr QSize kDesignSize(1213, 1000);

// The system's tooltip background, the dialog's colour.
QColor tooltipBackground() { return QToolTip::palette().color(QPalette::ToolTipBase); }

// Creates a FlatEdit child of `parent`, which then owns it, in the house bold 22-point type at the
// given place.
vel::ui::FlatEdit *addBox(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *box = new vel::ui::FlatEdit(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(vel::ui::houseFont(22, true));
    return box;
}

} // namespace

frm_S_Jakup::frm_S_Jakup(QWidget *parent)
    : EntryForm(parent, QString::fromLatin1(vel::general::kJobRegisterFormName), kDesignSize, tooltipBackground())
{
    using vel::ui::TouchButton;

    // Shown beside the opening screen, which stays usable behind it.
    setModal(false);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QStringLiteral("작업등록"));

    Label3 = addCaption(QStringLiteral("Label3"), QStringLiteral("공 정 명"), QRect(24, 24, 200, 76), 22);
    txtprocess_name = addBox(this, QStringLiteral("txtprocess_name"), QRect(236, 24, 640, 76));
    Label2 = addCaption(QStringLiteral("Label2"), QStringLiteral("설 비 명"), QRect(24, 116, 200, 76), 22);
    txtequipment_name = addBox(this, QStringLiteral("txtequipment_name"), QRect(236, 116, 640, 76));
    // The names are for reading: a touch on them opens no keyboard.
    for (vel::ui::FlatEdit *box : {txtprocess_name, txtequipment_name}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // The codes live in 1x1 hidden boxes so that lsQuery and saveInput can read them as text, just
    // as the names are read.
    txtprocess_code = addBox(this, QStringLiteral("txtprocess_code"), QRect(0, 0, 1, 1));
    txtequipment_code = addBox(this, QStringLiteral("txtequipment_code"), QRect(0, 0, 1, 1));
    txtprocess_code->setVisible(false);
    txtequipment_code->setVisible(false);

    cmd_query = new vel::ui::TouchButtonArray(this);
    auto *search = new TouchButton(QStringLiteral("조회"), this);
    search->setObjectName(QStringLiteral("cmd_query(0)"));
    search->setGeometry(892, 24, 297, 168);
    search->setBackColor(vel::ui::colors::button());
    search->setFont(vel::ui::houseFont(24, true));
    search->setAutoRepeat(false);
    cmd_query->add(search, 0);
    // The array reports the index given to add (0 for "조회"), which cmd_query_Click checks.
    connect(cmd_query, &vel::ui::TouchButtonArray::clicked, this, &frm_S_Jakup::cmd_query_Click);

    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(24, 208, 1165, 632);
    // The touched product lights up as a whole row: that is what is saved.
    connect(ss, &vel::grid::SpreadView::cellClicked, this, [this](int, int row) {
        // Grid rows are counted from 1, hence the range check and the row - 1 for selectRow: a
        // touch on row 1 selects view row 0. A touch outside 1..maxRows keeps the earlier choice.
        if (row < 1 || row > ss->maxRows())
            return;
        m_chosenRow = row;
        ss->selectRow(row - 1);
    });

    // Lays out the save and close buttons that are connected just below.
    addSaveClose(QRect(759, 860, 210, 116), QRect(979, 860, 210, 116));
    connect(cmdSave, &QAbstractButton::clicked, this, &frm_S_Jakup::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &frm_S_Jakup::Command14_Click);

    // The helper must be bound to the grid before lsSpreadInit and lsQuery use it.
    m_spr.Spr(ss);
    lsSpreadInit();
    // The code boxes are still empty here: the list stays empty until the
    // opener has filled them and asks again.
    lsQuery();
    loadScaled();
}

frm_S_Jakup::~frm_S_Jakup() = default;

void frm_S_Jakup::lsSpreadInit()
{
    m_spr.SetInit(0, 5, 55, 0, 18, true, true, false, QStringLiteral("1"), true);
    // Half the widths 30, 50 and 60: the grid's column unit is a digit of
    // its own 18-point type, so the full widths would run past the dialog.
    // The product name takes what is left.
    const struct {
        const QString &id;
        double width;
        bool hidden;
    } columns[] = {
        {kCarCodeId, 0, true},      {kCarNameId, 15, false},     {kProductCodeId, 0, true},
        {kPartNumberId, 25, false}, {kProductNameId, 30, false},
    };
    int col = 0;
    // The pre-increment numbers the columns from 1: car code 1, car name 2, product code 3, part
    // number 4, product name 5. The product code is hidden but stays readable by id for saveInput.
    for (const auto &c : columns)
        m_spr.SetColType(++col, c.id, c.id, c.width, QString(), 1, 100, 0, false, 0, 2, c.hidden, true, false, false,
                         QVariant(), QStringLiteral("-1000"));
}

void frm_S_Jakup::lsQuery()
{
    // A refill drops the choice, so no old row index can point into the new list.
    m_chosenRow = 0;
    gSql = vel::general::sqlRegisterProducts(txtprocess_code->text(), txtequipment_code->text());
    m_spr.SetbindRS(gSql, objectName());
    ss->clearSelection();
}

void frm_S_Jakup::placeOver(QWidget *opener)
{
    // Without an opener the dialog is centred on the display. For a 1920x1080 area at the origin
    // and a 1213x1000 dialog, it moves to (353, 40).
    const QRect area = opener ? opener->window()->geometry() : vel::ui::displayGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void frm_S_Jakup::cmd_query_Click(int index)
{
    if (index == 0)
        lsQuery();
}

vel::general::JobRegisterInput frm_S_Jakup::saveInput() const
{
    vel::general::JobRegisterInput in;
    in.processCode = txtprocess_code->text();
    in.equipmentCode = txtequipment_code->text();
    // Without a chosen row, or with one past the current list, hasProduct stays false and the
    // product fields stay empty.
    if (m_chosenRow >= 1 && m_chosenRow <= ss->maxRows()) {
        in.hasProduct = true;
        in.productCode = m_spr.TextWithColID(kProductCodeId, m_chosenRow);
        in.partNumber = m_spr.TextWithColID(kPartNumberId, m_chosenRow);
    }
    return in;
}

void frm_S_Jakup::cmdSave_Click()
{
    // Kept so that lastResult can report it after the dialog is gone.
    m_last = vel::general::lsJobRegister(saveInput(), gCon, objectName());
    frm_MSG_001::showMessage(m_last.message, this);
    // Any other outcome leaves the dialog open with its list and its choice, so the operator can
    // pick again.
    if (m_last.outcome != JobRegisterOutcome::Saved)
        return;
    // Emitted before unloading, so listeners still reach the dialog and its lastResult.
    emit registered();
    unloadDialog(QDialog::Accepted);
}

void frm_S_Jakup::Command14_Click() { unloadDialog(QDialog::Rejected); }

void frm_S_Jakup::unloadDialog(int result)
{
    unloadForm(result);
    // Only the instance the form registry holds is unloaded from it. A frm_S_Jakup built some
    // other way is left to unloadForm alone.
    if (vel::ui::loadedForm<frm_S_Jakup>() == this)
        vel::ui::unload(this);
}

namespace vel::general {

frm_S_Jakup *openJobRegistration(const JobRegisterSelection &selection, QWidget *opener)
{
    // The process is checked first: with neither process nor machine selected, only the process
    // message is shown.
    if (!selection.processSelected) {
        frm_MSG_001::showMessage(QStringLiteral("공정을 먼저 선택하십시오."), opener);
        return nullptr;
    }
    if (!selection.machineSelected) {
        frm_MSG_001::showMessage(QStringLiteral("설비를 선택해주십시오."), opener);
        return nullptr;
    }
    frm_S_Jakup *d = vel::ui::form<frm_S_Jakup>();
    // The dialog is placed before it is shown, so it first appears centred.
    d->placeOver(opener);
    d->show();
    d->raise();
    d->activateWindow();
    d->txtprocess_code->setText(selection.processCode);
    d->txtprocess_name->setText(selection.processName);
    d->txtequipment_code->setText(selection.equipmentCode);
    d->txtequipment_name->setText(selection.equipmentName);
    // The refill lists the products for the codes just set and clears any row chosen in an earlier
    // opening.
    d->lsQuery();
    return d;
}

} // namespace vel::general
