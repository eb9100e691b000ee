#include "frm_msg_003.h"

#include "common/clock.h"
#include "common/messagebox.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"

#include <QDate>
#include <QLabel>

namespace {

// A stored date ("yyyy-mm-dd", also read with other separators) as the
// eight digits of a production record number; empty when it is no date.
QString dateDigits(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd", "yyyy.MM.dd"}) {
        const QDate d = QDate::fromString(t.left(int(qstrlen(format))), QString::fromLatin1(format));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyyMMdd"));
    }
    return QString();
}

QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// A plain decimal number without trailing zeros, C locale.
QString plainNumber(double value) { return QString::number(value, 'g', 15); }

} // namespace

frm_MSG_003::frm_MSG_003(QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_003"), QSize(576, 312), QColor(19, 150, 227),
                  QRect(20, 18, 536, 164))
{
    lblseq = new QLabel(this);
    lblseq->setObjectName(QStringLiteral("lblseq"));
    lblseq->setGeometry(0, 0, 10, 10);
    lblseq->hide();
    Command14 = confirmButton(QStringLiteral("Command14"), QStringLiteral("예"), QRect(28, 196, 244, 96));
    Command1 = cancelButton(QStringLiteral("Command1"), QStringLiteral("아니오"), QRect(304, 196, 244, 96));
    connect(Command14, &QAbstractButton::clicked, this, &frm_MSG_003::Command14_Click);
    connect(Command1, &QAbstractButton::clicked, this, &frm_MSG_003::Command1_Click);
    loadAt(QString::fromLatin1(vel::dialogs::kHomeScreenName), 0.35, 0.35);
    Lb_msg->setText(QStringLiteral("계속 입력을 하시겠습니까?"));
}

void frm_MSG_003::Command1_Click()
{
    AA = QStringLiteral("Cancel");
    unloadForm(QDialog::Rejected);
}

void frm_MSG_003::Command14_Click()
{
    if (startNextRecord()) {
        unloadForm();
        return;
    }
    vel::gfMsgBox(QStringLiteral("저장실패"), vel::MsgButtons::Ok, vel::MsgIcon::Critical, QStringLiteral("오류"));
}

bool frm_MSG_003::startNextRecord()
{
    const QString location = windowTitle();
    const QString seq = lblseq->text();
    const QChar lf(10);

    // 1. The work order.
    gSql = QString();
    gSql += lf + QStringLiteral("select");
    gSql += lf + QStringLiteral("    prod_no,");
    gSql += lf + QStringLiteral("    process_code,");
    gSql += lf + QStringLiteral("    product_code,");
    gSql += lf + QStringLiteral("    order_qty ,");
    gSql += lf + QStringLiteral("    jisi_date,");
    gSql += lf + QStringLiteral("    employee_No,");
    gSql += lf + QStringLiteral("    employee_su,");
    gSql += lf + QStringLiteral("    equipment_code");
    gSql += lf + QStringLiteral("From B_JAKUPJISI_MASTER");
    gSql += lf + QStringLiteral("where seq = '") + gfSqlStr(seq) + QStringLiteral("'");

    QString prodNo, processCode, productCode, jisiDate, employeeNo, equipmentCode;
    double orderQty = 0;
    qint16 employeeSu = 0;
    const bool found = gfExists(gSql, gCon, false, location);
    if (found) {
        prodNo = textOf(gRs->value(0));
        processCode = textOf(gRs->value(1));
        productCode = textOf(gRs->value(2));
        orderQty = gRs->value(3).toDouble();
        jisiDate = textOf(gRs->value(4));
        employeeNo = textOf(gRs->value(5));
        employeeSu = qint16(gRs->value(6).toInt());
        equipmentCode = textOf(gRs->value(7));
    }
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
    gSql.clear();
    // Without its work order the record would be written with empty keys
    // and numbers; nothing is written then.
    if (!found)
        return false;

    // 2. The statement array starts with one empty element.
    gSqlArr = QStringList{QString()};

    // 3. The next record number of the work order's date. A work order
    // without a readable date numbers its records under today's date, so the
    // number keeps its eight date digits.
    QString dateKey = dateDigits(jisiDate);
    if (dateKey.isEmpty())
        dateKey = vel::now().date().toString(QStringLiteral("yyyyMMdd"));
    gSql += lf + QStringLiteral("SELECT ");
    gSql += lf + QStringLiteral("    CASE WHEN MAX(OP_SEQ) IS NULL THEN '") + gfSqlStr(dateKey)
        + QStringLiteral("'+'001' ELSE  LEFT(max(OP_SEQ),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS "
                         "VARCHAR(12)),3) END");
    gSql += lf + QStringLiteral("From");
    gSql += lf + QStringLiteral("    P_SANGSAN_MASTER");
    gSql += lf + QStringLiteral("WHERE");
    gSql += lf + QStringLiteral("    OP_SEQ like '") + gfSqlStr(dateKey) + QStringLiteral("%'");
    const QString opSeq = gfGetValue(gSql, gCon, location).toString();
    gSql.clear();
    // A failed query has been reported by the error handler; an empty
    // number must not be written.
    if (opSeq.isEmpty()) {
        gSqlArr.clear();
        return false;
    }
    const QString opSeqSub = opSeq + QStringLiteral("001");

    // 4. The production record.
    const QDateTime now = vel::now();
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString zero = QStringLiteral("0");
    auto value = [&](const QString &v, bool last = false) {
        return QStringLiteral("    '") + gfSqlStr(v) + (last ? QStringLiteral("')") : QStringLiteral("',"));
    };
    gSql += lf + QStringLiteral("Insert Into  P_SANGSAN_MASTER");
    gSql += lf + QStringLiteral("(");
    gSql += lf + QStringLiteral("    Prod_no,");
    gSql += lf + QStringLiteral("    Seq,");
    gSql += lf + QStringLiteral("    Op_Seq,");
    gSql += lf + QStringLiteral("    Op_Seq_sub,");
    gSql += lf + QStringLiteral("    Process_Code,");
    gSql += lf + QStringLiteral("    Equipment_Code,");
    gSql += lf + QStringLiteral("    Product_Code,");
    gSql += lf + QStringLiteral("    JisiQty,");
    gSql += lf + QStringLiteral("    Qty,");
    gSql += lf + QStringLiteral("    Bad_Qty,");
    gSql += lf + QStringLiteral("    Sdate,");
    gSql += lf + QStringLiteral("    Edate,");
    gSql += lf + QStringLiteral("    Stime,");
    gSql += lf + QStringLiteral("    Etime,");
    gSql += lf + QStringLiteral("    Min,");
    gSql += lf + QStringLiteral("    JISI_DATE,");
    gSql += lf + QStringLiteral("    jakup_Date,");
    gSql += lf + QStringLiteral("    employee_Su,");
    gSql += lf + QStringLiteral("    employee_No,");
    gSql += lf + QStringLiteral("    Last_date,");
    gSql += lf + QStringLiteral("    Last_time,");
    gSql += lf + QStringLiteral("    User_id )");
    gSql += lf + QStringLiteral(" Values ");
    gSql += lf + QStringLiteral("    ('") + gfSqlStr(prodNo) + QStringLiteral("',");
    gSql += lf + value(seq);
    gSql += lf + value(opSeq);
    gSql += lf + value(opSeqSub);
    gSql += lf + value(processCode);
    gSql += lf + value(equipmentCode);
    gSql += lf + value(productCode);
    gSql += lf + value(plainNumber(orderQty));
    gSql += lf + value(zero);
    gSql += lf + value(zero);
    gSql += lf + value(today);
    gSql += lf + value(QString());
    gSql += lf + value(now.toString(QStringLiteral("HH:mm")));
    gSql += lf + value(QString());
    gSql += lf + value(zero);
    gSql += lf + value(jisiDate);
    gSql += lf + value(jisiDate);
    gSql += lf + value(QString::number(employeeSu));
    gSql += lf + value(employeeNo);
    gSql += lf + value(today);
    gSql += lf + value(now.toString(QStringLiteral("HHmmss")));
    gSql += lf + value(gUserID, true);
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
    gSql.clear();

    // 5. The work order is running.
    gSql += lf + QStringLiteral("update B_JAKUPJISI_MASTER set");
    gSql += lf + QStringLiteral("    end_yn = '2'");
    gSql += lf + QStringLiteral("where seq = '") + gfSqlStr(seq) + QStringLiteral("'");
    gSqlArr.last() = gSql;
    gSqlArr.append(QString());
    gSql.clear();
    gSqlArr.removeLast();

    // 6. One batch: both or neither.
    m_lastBatch = gSqlArr;
    return gfExecuteBatch(gSqlArr, gCon, objectName());
}
