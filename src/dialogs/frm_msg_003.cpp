/*
 * Asks whether to go on entering: "yes" plans a new production record for the work order in the
 * hidden lblseq, runs that plan and closes only when the run reports Started, otherwise it shows a
 * critical "저장실패" box and leaves the form open for another try. "No" sets AA to "Cancel" and
 * rejects. The caller fills lblseq before showing the form.
 */
#include "frm_msg_003.h"

#include "common/messagebox.h"
#include "screens/workorder/jobstart.h"

#include <QLabel>

frm_MSG_003::frm_MSG_003(QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_003"), QSize(576, 312), QColor(19, 150, 227), QRect(20, 18, 536, 164))
{
    // The label is hidden and only carries the work-order number that startNextRecord reads.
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
    using namespace vel::screens::workorder;
    const JobStartPlan plan = planOrderRecord(lblseq->text(), gCon, windowTitle());
    // The batch is kept before the run, so lastBatch shows the statements that were tried even
    // when the start failed.
    m_lastBatch = plan.statements;
    return runJobStart(plan, gCon, objectName()).outcome == JobStartOutcome::Started;
}
