#include "frm_msg_001.h"

#include <QLabel>
#include <QPointer>

frm_MSG_001::frm_MSG_001(QWidget *parent)
    : MessageForm(parent, QStringLiteral("frm_MSG_001"), QSize(640, 347), QColor(255, 128, 128),
                  QRect(24, 20, 592, 206))
{
    Command14 = confirmButton(QStringLiteral("Command14"), QStringLiteral("확인"), QRect(190, 238, 260, 92));
    connect(Command14, &QAbstractButton::clicked, this, &frm_MSG_001::Command14_Click);
    loadAt(QString::fromLatin1(vel::dialogs::kHomeScreenName), 1.0 / 3.0, 1.0 / 3.0);
}

void frm_MSG_001::Command14_Click() { unloadForm(); }

namespace {

// The notice last shown, kept hidden with the window that showed it: the
// next notice shows the same window again instead of making a top-level
// window (its platform window and back store) each time, a large part of
// the time between a touch and its notice. One is kept, not one per screen,
// so the hidden back store stays one notice's size; it goes with its parent.
QPointer<frm_MSG_001> g_keptNotice;

} // namespace

void frm_MSG_001::showMessage(const QString &text, QWidget *parent)
{
    // A notice asked for while the kept one is up (from a timer of its
    // screen) and one without a parent get a window of their own.
    if (!parent || (g_keptNotice && g_keptNotice->isVisible())) {
        frm_MSG_001 form(parent);
        form.Lb_msg->setText(text);
        form.exec();
        return;
    }
    if (!g_keptNotice)
        g_keptNotice = new frm_MSG_001(parent);
    else if (g_keptNotice->parentWidget() != parent)
        g_keptNotice->setParent(parent, g_keptNotice->windowFlags());
    g_keptNotice->Lb_msg->setText(text);
    g_keptNotice->exec();
}
