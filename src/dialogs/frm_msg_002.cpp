/*
 * Asks whether to exit: confirm sets the static AA to "Exit" and closes, cancel sets "Cancel" and
 * rejects; confirmExit shows the form modally and reads AA afterwards.
 */
#include "frm_msg_002.h"

#include <QLabel>

frm_MSG_002::frm_MSG_002(QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_002"), QSize(576, 312), QColor(105, 105, 105),
                  QRect(20, 18, 536, 164))
{
    Lb_msg->setText(QStringLiteral("정말로 종료하시겠습니까?"));
    Command14 = confirmButton(QStringLiteral("Command14"), QStringLiteral("확인"), QRect(28, 196, 244, 96));
    Command1 = cancelButton(QStringLiteral("Command1"), QStringLiteral("취소"), QRect(304, 196, 244, 96));
    connect(Command14, &QAbstractButton::clicked, this, &frm_MSG_002::Command14_Click);
    connect(Command1, &QAbstractButton::clicked, this, &frm_MSG_002::Command1_Click);
    loadAt(QString::fromLatin1(vel::dialogs::kHomeScreenName), 0.35, 0.35);
}

void frm_MSG_002::Command14_Click()
{
    AA = QStringLiteral("Exit");
    unloadForm();
}

void frm_MSG_002::Command1_Click()
{
    AA = QStringLiteral("Cancel");
    unloadForm(QDialog::Rejected);
}

bool frm_MSG_002::confirmExit(QWidget *parent)
{
    frm_MSG_002 form(parent);
    form.exec();
    // Only the text in AA decides the answer, not the value exec returns; AA is static and still
    // holds it after the form is gone.
    return AA == QLatin1String("Exit");
}
