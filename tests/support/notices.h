#pragma once
// The one-button notice (frm_MSG_001) in tests: read and close the ones an
// action opens, or catch every one that opens while a whole road runs.

#include "modaldriver.h"

#include "dialogs/frm_msg_001.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace vel::test {

// Runs `action`, which must open exactly one notice; gives its text.
template <class F>
QString noticeOf(F action)
{
    QString text = QStringLiteral("<no notice>");
    ModalDriver::onNext<frm_MSG_001>([&text](frm_MSG_001 *d) {
        text = d->Lb_msg->text();
        press(d, QStringLiteral("Command14"));
    });
    action();
    if (!ModalDriver::finish())
        return QStringLiteral("<notice driver failed>");
    return text;
}

// What the `count` notices `action` must open said, joined with '|'.
template <class F>
QString noticesOf(int count, F action)
{
    auto shown = std::make_shared<QStringList>();
    for (int i = 0; i < count; ++i)
        ModalDriver::onNext<frm_MSG_001>([shown](frm_MSG_001 *d) {
            *shown << d->Lb_msg->text();
            press(d, QStringLiteral("Command14"));
        });
    action();
    if (!ModalDriver::finish())
        return QStringLiteral("<driver failed>");
    return shown->join(QLatin1Char('|'));
}

// Closes every notice that opens and keeps its text, for code that shows
// notices in its own event loops without a driver scheduled.
class NoticeCatcher : public QObject {
public:
    QStringList texts;
    NoticeCatcher()
    {
        auto *t = new QTimer(this);
        t->setInterval(5);
        connect(t, &QTimer::timeout, this, [this] {
            if (auto *m = qobject_cast<frm_MSG_001 *>(QApplication::activeModalWidget())) {
                if (!m->property("caught").toBool()) {
                    m->setProperty("caught", true);
                    texts << m->Lb_msg->text();
                    m->Command14->click();
                    // The program keeps its notice and shows it again: a
                    // closed one is caught again next time.
                    if (!m->isVisible())
                        m->setProperty("caught", false);
                }
            }
        });
        t->start();
    }
};

} // namespace vel::test
