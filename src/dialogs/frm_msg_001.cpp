#include "frm_msg_001.h"

#include <QLabel>

frm_MSG_001::frm_MSG_001(QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_001"), QSize(640, 347), QColor(255, 128, 128),
                  QRect(24, 20, 592, 206))
{
    Command14 = confirmButton(QStringLiteral("Command14"), QStringLiteral("확인"), QRect(190, 238, 260, 92));
    connect(Command14, &QAbstractButton::clicked, this, &frm_MSG_001::Command14_Click);
    loadAt(QString::fromLatin1(vel::dialogs::kHomeScreenName), 1.0 / 3.0, 1.0 / 3.0);
}

void frm_MSG_001::Command14_Click() { unloadForm(); }

void frm_MSG_001::showMessage(const QString &text, QWidget *parent)
{
    frm_MSG_001 form(parent);
    form.Lb_msg->setText(text);
    form.exec();
}
