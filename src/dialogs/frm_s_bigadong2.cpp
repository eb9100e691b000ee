/*
 * Builds the downtime dialog over the run screen. The constructor lays out the grid and buttons,
 * copies the run screen's captions into hidden labels and fills a six-column grid from the
 * downtime list query. Clicking a minutes cell asks the numeric keypad for a value and writes it
 * back after a range check. Saving checks every row first, then turns all rows into one statement
 * batch through downtimeBatch and runs it with gfExecuteBatch; on success the form closes as
 * accepted. open() is the entry point and refuses to show the form without a job and a step
 * number.
 */
#include "frm_s_bigadong2.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/sqltext.h"
#include "downtimesql.h"
#include "frm_msg_001.h"
#include "frmkey2.h"
#include "grid/cellformat.h"
#include "grid/spreadview.h"
#include "ui/housestyle.h"

#include <QLabel>

#include <climits>
#include <cmath>

using vel::dialogs::RunScreenContext;

namespace {

const QString kFormName = QStringLiteral("frm_S_bigadong2");
// Each id is passed twice to SetColType and is also how ss_Click and the save find their columns,
// so the grid and the lookups change together.
const QString kIdxId = QStringLiteral("idx");
const QString kKeyId = QStringLiteral("생산실적순번");
const QString kProductId = QStringLiteral("제품코드");
const QString kCodeId = QStringLiteral("비가동코드");
const QString kNameId = QStringLiteral("비가동명");
const QString kMinutesId = QStringLiteral("분");

// Minutes typed on the keypad (digits only): the number, or nothing when it
// lies above the largest accepted value.
std::optional<qint64> typedMinutes(const QString &digits)
{
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    // toLongLong also fails on an empty string or one too long for qint64, so these get the same
    // refusal; for example "99999" gives 99999 and "100000" gives nothing.
    if (!ok || n < 0 || n > frm_S_bigadong2::kMaxMinutes)
        return std::nullopt;
    return n;
}

} // namespace

// With no parent given, the run screen's own widget becomes the parent.
frm_S_bigadong2::frm_S_bigadong2(const RunScreenContext &screen, QWidget *parent)
    : EntryForm(parent ? parent : screen.screen, kFormName, QSize(660, 786), QColor(19, 150, 227))
    , m_screen(screen)
{
    lblCaption = addCaption(QStringLiteral("lblCaption"), QStringLiteral("비가동 등록"), QRect(16, 16, 628, 56), 24);
    ss = new vel::grid::SpreadView(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setGeometry(16, 84, 628, 560);
    addSaveClose(QRect(232, 660, 200, 110), QRect(444, 660, 200, 110));

    lblProduct_code = addHiddenLabel(QStringLiteral("lblProduct_code"), QString());
    lblOp_seq_sub = addHiddenLabel(QStringLiteral("lblOp_seq_sub"), QString());
    lblProcess_code = addHiddenLabel(QStringLiteral("lblProcess_code"), QString());
    lblEquipment_code = addHiddenLabel(QStringLiteral("lblEquipment_code"), QString());
    lblEmployee_su = addHiddenLabel(QStringLiteral("lblEmployee_su"), QString());

    connect(ss, &vel::grid::SpreadView::cellClicked, this, &frm_S_bigadong2::ss_Click);
    connect(cmdSave, &QAbstractButton::clicked, this, &frm_S_bigadong2::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &frm_S_bigadong2::Command14_Click);

    // Form_Load fills the grid before loadCentred places the form.
    Form_Load();
    loadCentred();
}

frm_S_bigadong2::~frm_S_bigadong2() = default;

bool frm_S_bigadong2::open(const RunScreenContext &screen)
{
    // Without a step number the rows would be written under an empty key.
    if (!screen.jobLoaded() || RunScreenContext::caption(screen.lblSeq_Sub).isEmpty())
        return false;
    // Accepted also comes from a save whose batch was empty, so true means the form either saved
    // or had nothing to write.
    frm_S_bigadong2 form(screen);
    return form.exec() == QDialog::Accepted;
}

QString frm_S_bigadong2::minutesOutOfRangeMessage()
{
    return QStringLiteral("비가동 시간은 0에서 %1분까지 입력할 수 있습니다.")
        .arg(vel::grid::formatNumber(double(kMaxMinutes), 0, true));
}

void frm_S_bigadong2::Form_Load()
{
    // The helper is bound to the grid first; SetInit, SetColType and SetbindRS below all act
    // through it.
    m_spr.Spr(ss);
    lblProduct_code->setText(RunScreenContext::caption(m_screen.lblProduct_code));
    lblOp_seq_sub->setText(RunScreenContext::caption(m_screen.lblSeq_Sub));
    lblProcess_code->setText(RunScreenContext::caption(m_screen.lblWC_code));
    lblEquipment_code->setText(RunScreenContext::caption(m_screen.lblEquipment_code));
    lblEmployee_su->setText(RunScreenContext::caption(m_screen.lblJakupsu));
    lsSpreadInit();
    lsBigadongQuery();
}

void frm_S_bigadong2::lsSpreadInit()
{
    m_spr.SetInit(0, 6, 40, 0, 16, true, true, false, QStringLiteral("1"), true);
    // Columns are numbered 1 to 6 in this order; the code elsewhere looks them up by id, not by
    // number.
    m_spr.SetColType(1, kIdxId, kIdxId, 0, QString(), 1, 100, 0, false, 2, 2, true, true, false, false);
    m_spr.SetColType(2, kKeyId, kKeyId, 15, QString(), 1, 100, 0, false, 2, 2, true, true, false, false);
    m_spr.SetColType(3, kProductId, kProductId, 8, QString(), 1, 100, 0, false, 2, 2, true, true, false, false);
    m_spr.SetColType(4, kCodeId, kCodeId, 10, QString(), 1, 100, 0, false, 2, 2, true, true, false, false);
    m_spr.SetColType(5, kNameId, kNameId, 25, QString(), 1, 100, 0, false, 0, 2, false, true, false, false);
    m_spr.SetColType(6, kMinutesId, kMinutesId, 15, QString(), 13, 100, 0, true, 1, 2, false, false, false, false);
}

void frm_S_bigadong2::lsBigadongQuery()
{
    // The list is read with the run screen's captions as they are now.
    gSql = vel::dialogs::sqlDowntimeList(RunScreenContext::caption(m_screen.lblSeq_Sub),
                                         RunScreenContext::caption(m_screen.lblProduct_code));
    m_spr.SetbindRS(gSql, kFormName);
}

void frm_S_bigadong2::ss_Click(int col, int row)
{
    // Only body rows of the minutes column open the keypad; row 0 and every other column are
    // ignored.
    if (row < 1 || row > ss->maxRows() || col != ss->colFromId(kMinutesId))
        return;
    // Titled with the downtime and the column it goes to.
    const QString typed = frmKey2::ask(this, m_spr.TextWithColID(kNameId, row) + QStringLiteral(" · ") + kMinutesId);
    // ask answers KEYPAD_no, which the keypad's cancel empties, so an empty answer is taken as a
    // cancel.
    if (typed.isEmpty())
        return; // cancelled: the cell keeps its minutes
    const auto minutes = typedMinutes(typed);
    if (!minutes) {
        frm_MSG_001::showMessage(minutesOutOfRangeMessage(), this);
        return;
    }
    // The number is written as parsed, so "045" is stored as 45.
    m_spr.ValueWithColID(kMinutesId, row, *minutes);
}

std::optional<qint64> frm_S_bigadong2::minutesOf(int row) const
{
    const auto value = vel::readNumber(m_spr.ValueWithColID(kMinutesId, row));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // Rounded to the nearest whole minute, with halves going away from zero: 99999.4 gives 99999,
    // while 99999.5 becomes 100000 and is refused.
    const double whole = std::round(*value);
    if (whole < 0 || whole > double(kMaxMinutes))
        return std::nullopt;
    return qint64(whole);
}

QString frm_S_bigadong2::workerCount() const
{
    const auto value = vel::readNumber(lblEmployee_su->text());
    if (!value || !std::isfinite(*value))
        return QStringLiteral("0");
    // std::nearbyint uses the current rounding mode, which is to-nearest-even by default, so 2.5
    // workers give 2 where minutesOf's rounding would give 3; negatives and values above INT_MAX
    // give "0".
    const double whole = std::nearbyint(*value);
    if (whole < 0 || whole > double(INT_MAX))
        return QStringLiteral("0");
    return QString::number(qint64(whole));
}

void frm_S_bigadong2::cmdSave_Click()
{
    // Every row is checked before anything is built: one wrong cell sends
    // nothing at all.
    const int rows = ss->maxRows();
    // The first bad row stops the save and names its downtime in the message, above the range
    // text.
    for (int row = 1; row <= rows; ++row) {
        if (!minutesOf(row)) {
            frm_MSG_001::showMessage(m_spr.TextWithColID(kNameId, row) + QChar(10) + minutesOutOfRangeMessage(), this);
            return;
        }
    }

    // One context goes with the whole batch: equipment, worker count, user and time are read once
    // per save.
    vel::dialogs::DowntimeContext context;
    context.equipmentCode = lblEquipment_code->text();
    context.workers = workerCount();
    context.user = gUserID;
    context.now = vel::now();
    QList<vel::dialogs::DowntimeRow> entries;
    for (int row = 1; row <= rows; ++row) {
        vel::dialogs::DowntimeRow e;
        // A row counts as recorded when its idx cell holds text.
        e.recorded = !m_spr.TextWithColID(kIdxId, row).isEmpty();
        e.key = m_spr.TextWithColID(kKeyId, row);
        e.reasonCode = m_spr.TextWithColID(kCodeId, row);
        // This cannot be empty: the first loop returned on any row whose minutes gave nothing.
        e.minutes = *minutesOf(row);
        entries << e;
    }
    gSqlArr = vel::dialogs::downtimeBatch(entries, context);

    if (gSqlArr.isEmpty()) {
        unloadForm(QDialog::Accepted); // no reasons listed: nothing to record
        return;
    }
    if (gfExecuteBatch(gSqlArr, gCon, kFormName))
        unloadForm(QDialog::Accepted);
    // On failure the batch was rolled back and reported; the entries stay
    // for another try or for closing.
}

// Rejected makes open() return false.
void frm_S_bigadong2::Command14_Click() { unloadForm(QDialog::Rejected); }
