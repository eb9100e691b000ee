#include "dbwaitnotice.h"

#include "common/busycursor.h"
#include "db/dbwait.h"
#include "ui/touchscreen.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace vel::startup {
namespace {

// Drops what the operator does while the terminal waits: a tap must not
// start a second action behind the waiting one, nor be replayed after it.
class InputBlocker : public QObject {
public:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }
};

constexpr int kNoticeAfterMs = 1000;

struct WaitState {
    bool active = false;
    bool hourglassBefore = false;
    InputBlocker blocker;
    QPointer<QLabel> notice;
    int lastTick = 0;
};

WaitState &state()
{
    static WaitState s;
    return s;
}

QLabel *notice()
{
    WaitState &s = state();
    if (!s.notice) {
        auto *label = new QLabel(databaseWaitText());
        label->setObjectName(QLatin1String(kDatabaseWaitNoticeName));
        label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(24);
        QFont f = label->font();
        f.setPixelSize(28);
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(
            QStringLiteral("QLabel { background: #fff4d6; color: #202020; border: 3px solid #ff8000; }"));
        label->adjustSize();
        s.notice = label;
    }
    return s.notice;
}

void showNotice()
{
    QLabel *label = notice();
    if (label->isVisible())
        return;
    QWidget *over = QApplication::activeWindow();
    const QRect area = over
        ? over->frameGeometry()
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    label->move(area.center() - label->rect().center());
    label->show();
}

void onWait(int waitedMs)
{
    WaitState &s = state();
    if (waitedMs < 0) {
        if (!s.active)
            return;
        s.active = false;
        qApp->removeEventFilter(&s.blocker);
        if (s.notice)
            s.notice->hide();
        vel::setHourglass(s.hourglassBefore);
        return;
    }
    if (!s.active) {
        s.active = true;
        s.lastTick = 0;
        s.hourglassBefore = vel::isHourglass();
        qApp->installEventFilter(&s.blocker);
        vel::setHourglass(true);
    }
    if (waitedMs >= kNoticeAfterMs)
        showNotice();
    // Paints and the window system's events run; input reaches the blocker.
    // Timers do not: a timer's handler (a countdown, a test's pending touch)
    // could start a statement from inside this wait. The screens' clocks are
    // ticked here instead, once a second of the wait.
    if (waitedMs / 1000 != s.lastTick) {
        s.lastTick = waitedMs / 1000;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *screen = qobject_cast<vel::ui::TouchScreen *>(w); screen && screen->isVisible())
                screen->tickClock();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers, 5);
    QThread::msleep(5);
}

} // namespace

QString databaseWaitText()
{
    return QStringLiteral("데이터베이스를 기다리는 중입니다.") + QLatin1Char('\n')
        + QStringLiteral("잠시 기다려 주십시요.");
}

void installDatabaseWaitNotice()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    db::setWaitHook(onWait);
}

} // namespace vel::startup
