#pragma once
// What a kiosk road starts from: the program as main() sets it up (the
// on-screen keyboard chosen before the application object, the message
// boxes, the house style) on the X display of with-xvfb.sh at its own size,
// a clock held at the roads' "now", a fresh copy of the demo plant for each
// road, the terminal address of the demo (machine INJ-01), and the program's
// end caught instead of quitting.

#include "kioskdisplay.h"
#include "kioskroad.h"
#include "modaldriver.h"
#include "screencase.h"

#include "db/localip.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/onscreenkeyboard.h"
#include "ui/widgetmessagesink.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace vel::kiosk {

inline const QDateTime kKioskNow(QDate(2026, 12, 12), QTime(9, 5, 7));
inline const QString kDemoTerminalIp = QStringLiteral("192.168.10.21");

class KioskCase : public vel::test::ScreenCase {
protected:
    KioskCase() : ScreenCase(kKioskNow) {}

    KioskDisplay m_display;
    int m_programEnds = 0;

    // From initTestCase.
    void startKiosk()
    {
        QVERIFY2(m_display.isOpen(), qPrintable(m_display.error()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        vel::ui::applyHouseStyle(*qApp);
        m_scopedClock = std::make_unique<vel::ScopedClock>(m_clock);
        vel::screens::setProgramEndHandler([this] { ++m_programEnds; });
    }

    // From init: the demo plant, the demo's terminal keys plus `keys` (which
    // may bind the terminal to another machine's address).
    void startRoad(const std::function<void(vel::startup::TerminalSettings &)> &keys = {})
    {
        QVERIFY(startTest({}));
        QVERIFY(useDemoPlant());
        // The plant records message boxes; here they show, as on the panel.
        vel::ui::installWidgetMessageSink();
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
        vel::startup::terminalSettings().TERMINALIP = kDemoTerminalIp;
        if (keys)
            keys(vel::startup::terminalSettings());
        vel::db::setConfiguredAddress(vel::startup::terminalSettings().TERMINALIP);
        m_programEnds = 0;
    }

    // From cleanup.
    void endRoad()
    {
        vel::test::ModalDriver::reset();
        endTest();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vel::db::setConfiguredAddress(QString());
        vel::startup::terminalSettings() = vel::startup::TerminalSettings();
    }

    // The first window after the connection, shown as the start-up shows it.
    static QWidget *firstWindow()
    {
        QWidget *w = vel::startup::openFirstWindow();
        w->show();
        return w;
    }
};

// The visible top-level widget of class T (the screens), else nullptr.
template <class T>
T *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The modal dialog in front when it is a T.
template <class T>
T *modal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// The child `name` of the modal dialog in front that is a T.
template <class T>
QWidget *inModal(const QString &name)
{
    T *d = modal<T>();
    return d ? d->template findChild<QWidget *>(name) : nullptr;
}

// The notice in front, when it says `text`.
inline frm_MSG_001 *noticeSaying(const QString &text)
{
    frm_MSG_001 *n = modal<frm_MSG_001>();
    return n && n->isVisible() && n->Lb_msg->text() == text ? n : nullptr;
}

// A road step pair: the notice saying `text` appears and its 확인 is touched.
inline KioskRoad &confirmNotice(KioskRoad &road, const QString &text)
{
    return road.touch(QStringLiteral("notice \"%1\": 확인").arg(text), [text]() -> QWidget * {
        frm_MSG_001 *n = noticeSaying(text);
        return n ? n->Command14 : nullptr;
    });
}

// A road step: whatever notice is in front, its 확인.
inline KioskRoad &confirmAnyNotice(KioskRoad &road, const QString &what)
{
    return road.touch(what + QStringLiteral(": notice 확인"), []() -> QWidget * {
        frm_MSG_001 *n = modal<frm_MSG_001>();
        return n && n->isVisible() ? n->Command14 : nullptr;
    });
}

// Road steps: `keys` on the numeric keypad in front (frmKey2), then its
// confirm key.
inline KioskRoad &keypadEntry(KioskRoad &road, const QString &keys)
{
    for (const QChar k : keys)
        road.touch(QStringLiteral("keypad %1").arg(k),
                   [k] { return inModal<frmKey2>(QStringLiteral("cmd%1").arg(k)); });
    return road.touch(QStringLiteral("keypad 확인"), [] { return inModal<frmKey2>(QStringLiteral("Command13")); });
}

// Before the QApplication, as main() does.
inline void prepareKioskProgram() { vel::ui::prepareOnScreenKeyboard(); }

} // namespace vel::kiosk

// A kiosk test's main: the keyboard chosen before the application object.
#define KIOSK_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        vel::kiosk::prepareKioskProgram();                                                                             \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
