#include "frm_s_bigadong2.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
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
const QString kIdxId = QStringLiteral("idx");
const QString kKeyId = QStringLiteral("생산실적순번");
const QString kProductId = QStringLiteral("제품코드");
const QString kCodeId = QStringLiteral("비가동코드");
const QString kNameId = QStringLiteral("비가동명");
const QString kMinutesId = QStringLiteral("분");

void begin() { gSql.clear(); }

void add(const QString &line)
{
    gSql += QChar(10);
    gSql += line;
}

QString quoted(const QString &value) { return gfSqlStr(value); }

// The statement array protocol: the statement in gSql goes into the last
// element and a new empty element follows.
void queueStatement()
{
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
}

// Minutes typed on the keypad (digits only): the number, or nothing when it
// lies above the largest accepted value.
std::optional<qint64> typedMinutes(const QString &digits)
{
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok || n < 0 || n > frm_S_bigadong2::kMaxMinutes)
        return std::nullopt;
    return n;
}

} // namespace

frm_S_bigadong2::frm_S_bigadong2(const RunScreenContext &screen, QWidget *parent)
    : EntryForm(parent ? parent : screen.screen, kFormName, QSize(660, 786), QColor(19, 150, 227)), m_screen(screen)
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

    Form_Load();
    loadCentred();
}

frm_S_bigadong2::~frm_S_bigadong2() = default;

bool frm_S_bigadong2::open(const RunScreenContext &screen)
{
    // Without a step number the rows would be written under an empty key.
    if (!screen.jobLoaded() || RunScreenContext::caption(screen.lblSeq_Sub).isEmpty())
        return false;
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
    const QString key = quoted(RunScreenContext::caption(m_screen.lblSeq_Sub));
    const QString product = quoted(RunScreenContext::caption(m_screen.lblProduct_code));
    begin();
    add(QStringLiteral("select p_bi.idx As [idx],"));
    add(QStringLiteral("   '") + key + QStringLiteral("' as [생산실적순번],"));
    add(QStringLiteral("    '") + product + QStringLiteral("' As [제품코드],"));
    add(QStringLiteral("    b_bi1.bigadong_code As [비가동코드],"));
    add(QStringLiteral("    b_bi.bigadong_name As [비가동명],"));
    add(QStringLiteral("    ISNULL(p_bi.min,0) As[비가동시간]"));
    add(QStringLiteral("from B_BIGADONG b_bi1"));
    add(QStringLiteral("left join B_BIGADONG b_bi on b_bi.bigadong_code = b_bi1.bigadong_code"));
    add(QStringLiteral("left join P_BIGADONG p_bi on p_bi.Bigadong_Code = b_bi.bigadong_code AND p_bi.op_seq_sub= '")
        + key + QStringLiteral("'"));
    add(QStringLiteral("order by  b_bi1.bigadong_code"));
    m_spr.SetbindRS(gSql, kFormName);
}

void frm_S_bigadong2::ss_Click(int col, int row)
{
    if (row < 1 || row > ss->maxRows() || col != ss->colFromId(kMinutesId))
        return;
    const QString typed = frmKey2::ask(this);
    if (typed.isEmpty())
        return;   // cancelled: the cell keeps its minutes
    const auto minutes = typedMinutes(typed);
    if (!minutes) {
        frm_MSG_001::showMessage(minutesOutOfRangeMessage(), this);
        return;
    }
    m_spr.ValueWithColID(kMinutesId, row, *minutes);
}

std::optional<qint64> frm_S_bigadong2::minutesOf(int row) const
{
    const auto value = vel::grid::parseNumber(m_spr.ValueWithColID(kMinutesId, row));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double whole = std::round(*value);
    if (whole < 0 || whole > double(kMaxMinutes))
        return std::nullopt;
    return qint64(whole);
}

QString frm_S_bigadong2::workerCount() const
{
    const auto value = vel::grid::parseNumber(lblEmployee_su->text());
    if (!value || !std::isfinite(*value))
        return QStringLiteral("0");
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
    for (int row = 1; row <= rows; ++row) {
        if (!minutesOf(row)) {
            frm_MSG_001::showMessage(m_spr.TextWithColID(kNameId, row) + QChar(10) + minutesOutOfRangeMessage(),
                                     this);
            return;
        }
    }

    const QString equipmentCode = lblEquipment_code->text();
    const QString workers = workerCount();
    gSqlArr = QStringList{QString()};
    for (int row = 1; row <= rows; ++row) {
        const QString key = m_spr.TextWithColID(kKeyId, row);
        const QString reasonCode = m_spr.TextWithColID(kCodeId, row);
        const qint64 minutes = *minutesOf(row);
        const QString remark;   // the dialog takes no remark
        const bool hasRow = !m_spr.TextWithColID(kIdxId, row).isEmpty();
        if (!hasRow && minutes != 0)
            lsAddInsert(key, reasonCode, minutes, remark, equipmentCode, workers);
        else if (minutes == 0)
            lsAddDelete(key, reasonCode);
        else
            lsAddUpdate(key, reasonCode, minutes, remark, workers);
    }
    gSqlArr.removeLast();

    if (gSqlArr.isEmpty()) {
        unloadForm(QDialog::Accepted);   // no reasons listed: nothing to record
        return;
    }
    if (gfExecuteBatch(gSqlArr, gCon, kFormName))
        unloadForm(QDialog::Accepted);
    // On failure the batch was rolled back and reported; the entries stay
    // for another try or for closing.
}

void frm_S_bigadong2::Command14_Click() { unloadForm(QDialog::Rejected); }

void frm_S_bigadong2::lsAddInsert(const QString &key, const QString &reasonCode, qint64 minutes,
                                  const QString &remark, const QString &equipmentCode, const QString &workers)
{
    const QDateTime now = vel::now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    begin();
    add(QStringLiteral("INSERT INTO P_BIGADONG"));
    add(QStringLiteral("("));
    add(QStringLiteral("    Prod_No,"));
    add(QStringLiteral("    Seq,"));
    add(QStringLiteral("    Op_seq,"));
    add(QStringLiteral("    Op_seq_sub,"));
    add(QStringLiteral("    bigadong_code,"));
    add(QStringLiteral("    employee_su,"));
    add(QStringLiteral("    Min,"));
    add(QStringLiteral("    EquipMent_Code,"));
    add(QStringLiteral("    Bigo,"));
    add(QStringLiteral("    Biga_date,"));
    add(QStringLiteral("    Last_Date,"));
    add(QStringLiteral("    Last_Time,"));
    add(QStringLiteral("    User_Id"));
    add(QStringLiteral(")"));
    add(QStringLiteral("Values"));
    add(QStringLiteral("("));
    add(QStringLiteral("    '',"));
    add(QStringLiteral("    '',"));
    add(QStringLiteral("    '") + quoted(key.left(11)) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(key) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(reasonCode) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(workers) + QStringLiteral("',"));
    add(QStringLiteral("    '") + QString::number(minutes) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(equipmentCode) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(remark) + QStringLiteral("',"));
    add(QStringLiteral("    '") + today + QStringLiteral("',"));
    add(QStringLiteral("    '") + today + QStringLiteral("',"));
    add(QStringLiteral("    '") + now.time().toString(QStringLiteral("HHmmss")) + QStringLiteral("',"));
    add(QStringLiteral("    '") + quoted(gUserID) + QStringLiteral("')"));
    queueStatement();
}

void frm_S_bigadong2::lsAddUpdate(const QString &key, const QString &reasonCode, qint64 minutes,
                                  const QString &remark, const QString &workers)
{
    const QDateTime now = vel::now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    begin();
    add(QStringLiteral("    UPDATE  P_BIGADONG"));
    add(QStringLiteral("    SET"));
    add(QStringLiteral("        min = ") + QString::number(minutes) + QStringLiteral(","));
    add(QStringLiteral("        BIGO = '") + quoted(remark) + QStringLiteral("',"));
    add(QStringLiteral("        employee_su = '") + quoted(workers) + QStringLiteral("',"));
    add(QStringLiteral("        biga_date = '") + today + QStringLiteral("', "));
    add(QStringLiteral("        User_id = '") + quoted(gUserID) + QStringLiteral("',"));
    add(QStringLiteral("        last_date = '") + today + QStringLiteral("',"));
    add(QStringLiteral("        last_time = '") + now.time().toString(QStringLiteral("HHmmss")) + QStringLiteral("'"));
    add(QStringLiteral("    WHERE op_seq_sub = '") + quoted(key) + QStringLiteral("'"));
    add(QStringLiteral("    and bigadong_code = '") + quoted(reasonCode) + QStringLiteral("'"));
    queueStatement();
}

void frm_S_bigadong2::lsAddDelete(const QString &key, const QString &reasonCode)
{
    begin();
    add(QStringLiteral("    DELETE  P_BIGADONG"));
    add(QStringLiteral("    WHERE op_seq_sub = '") + quoted(key) + QStringLiteral("'"));
    add(QStringLiteral("    and bigadong_code = '") + quoted(reasonCode) + QStringLiteral("'"));
    queueStatement();
}
