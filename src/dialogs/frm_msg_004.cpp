/*
 * Asks whether to delete the inspection: confirm sets AA to "Exit" and writes "OK" into the asking
 * screen's label, cancel sets "Cancel", empties the label and rejects. The label may be null, in
 * which case only AA carries the answer.
 */
#include "frm_msg_004.h"

#include <QLabel>

frm_MSG_004::frm_MSG_004(QLabel *lbldelete_type, QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_004"), QSize(576, 312), QColor(19, 150, 227), QRect(20, 18, 536, 164))
    , m_deleteType(lbldelete_type)
{
    Lb_msg->setText(QStringLiteral("초중종검사를 삭제하시겠습니까?"));
    Command14 = confirmButton(QStringLiteral("Command14"), QStringLiteral("확인"), QRect(28, 196, 244, 96));
    Command1 = cancelButton(QStringLiteral("Command1"), QStringLiteral("취소"), QRect(304, 196, 244, 96));
    connect(Command14, &QAbstractButton::clicked, this, &frm_MSG_004::Command14_Click);
    connect(Command1, &QAbstractButton::clicked, this, &frm_MSG_004::Command1_Click);
    loadAt(QString::fromLatin1(vel::dialogs::kHomeScreenName), 0.35, 0.35);
}

void frm_MSG_004::Command14_Click()
{
    AA = QStringLiteral("Exit");
    // The label belongs to the asking screen; it is checked on each click because the constructor
    // accepts null.
    if (m_deleteType)
        m_deleteType->setText(QStringLiteral("OK"));
    unloadForm();
}

void frm_MSG_004::Command1_Click()
{
    AA = QStringLiteral("Cancel");
    if (m_deleteType)
        m_deleteType->setText(QString());
    unloadForm(QDialog::Rejected);
}
