// The on-screen keyboard on the home screen's job-order box and on a worker
// picker's name box, driven by touches on its own keys on a 1920x1080 panel:
// it comes up at the first touch on the box, never covers it, composes
// Hangul syllables into it, and its Enter searches as the box's Enter does.

#include "gridtouch.h"
#include "screencase.h"
#include "shots.h"
#include "workorderfixture.h"

#include "db/dbhelpers.h"
#include "dialogs/employeepickerform.h"
#include "grid/spreadview.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/onscreenkeyboard.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using Screen = frm_S_jakupjisi_list_Velmorak;

namespace {

// The offscreen platform's screen as the panel's, 1920x1080, also when the
// test runs by hand on the plain offscreen platform.
void panelSizedOffscreenScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + VELMORAK_PANEL_SCREEN);
}

// Before the QApplication: the program's own choice of input method.
const bool g_prepared = [] {
    panelSizedOffscreenScreen();
    vel::ui::prepareOnScreenKeyboard();
    return true;
}();

void collectKeys(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item || !item->isVisible())
        return;
    // A key of a layout: it has a key code and the text it types.
    if (item->property("key").isValid() && item->property("displayText").isValid())
        out << item;
    for (QQuickItem *child : item->childItems())
        collectKeys(child, out);
}

QQuickWindow *keyboard() { return qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow()); }

QQuickItem *keyWith(const std::function<bool(QQuickItem *)> &match)
{
    QQuickWindow *w = keyboard();
    if (!w)
        return nullptr;
    QList<QQuickItem *> keys;
    collectKeys(w->contentItem(), keys);
    for (QQuickItem *k : keys)
        if (k->width() > 0 && k->height() > 0 && match(k))
            return k;
    return nullptr;
}

QQuickItem *keyTyping(const QString &text)
{
    return keyWith([&text](QQuickItem *k) { return k->property("text").toString() == text; });
}

QQuickItem *keyWithCode(int code)
{
    return keyWith([code](QQuickItem *k) { return k->property("key").toInt() == code; });
}

// A finger on a key of the keyboard's window.
bool touchKey(QQuickItem *key)
{
    if (!key)
        return false;
    const QPointF centre = key->mapToScene(QPointF(key->width() / 2, key->height() / 2));
    QTest::mouseClick(key->window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// The keys' rectangle in the keyboard's own window.
QRect keyboardInWindow() { return QGuiApplication::inputMethod()->keyboardRectangle().toAlignedRect(); }

QRect keyboardOnScreen() { return keyboardInWindow().translated(keyboard()->position()); }

// The keyboard up with its rows laid out. The offscreen platform draws a
// window only when asked to; a picture of it lays the rows out.
bool keyboardSettled()
{
    if (!QGuiApplication::inputMethod()->isVisible() || !keyboard() || !keyboard()->isVisible())
        return false;
    keyboard()->grabWindow();
    return keyTyping(QStringLiteral("ㄱ")) && keyTyping(QStringLiteral("ㅏ")) && keyTyping(QStringLiteral("ㅇ"))
        && keyWithCode(Qt::Key_Shift) && keyWithCode(Qt::Key_Return);
}

bool typeJamo(const QStringList &jamo)
{
    for (const QString &j : jamo)
        if (!touchKey(keyTyping(j)))
            return false;
    return true;
}

// `box` on the screen, in the coordinates the keyboard uses.
QRect onScreen(QWidget *box) { return QRect(box->mapToGlobal(QPoint(0, 0)), box->size()); }

void shootWithKeyboard(QWidget *under, const QString &name)
{
    const QRect keys = keyboardInWindow();
    vel::test::shootWithOverlay(under, QPixmap::fromImage(keyboard()->grabWindow().copy(keys)),
                                keyboardOnScreen().topLeft(), name);
}

} // namespace

class tst_OnScreenKeyboard : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_OnScreenKeyboard() : ScreenCase(workorderfixture::kNow) {}

private slots:
    void initTestCase()
    {
        QVERIFY(g_prepared);
        startCase();
    }
    void cleanupTestCase() { endCase(); }
    void init() { QVERIFY(startTest(workorderfixture::statements())); }
    void cleanup() { endTest(); }

    // Before any touch on a text box the keyboard builds nothing, even with
    // the focus in one when the first screen shows (its panel would cost the
    // start-up a Qt Quick scene); a scanner's keys reach the box meanwhile.
    // Runs first: the first touch wakes the keyboard for the whole program.
    void theKeyboardWaitsForTheFirstTouchOnABox()
    {
        auto *s = vel::ui::form<Screen>();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->txtJobOrder->setFocus();
        QTRY_VERIFY(s->txtJobOrder->hasFocus());
        QCoreApplication::processEvents();
        const auto quickWindows = [] {
            int n = 0;
            for (QWindow *w : QGuiApplication::allWindows())
                n += w->inherits("QQuickWindow") ? 1 : 0;
            return n;
        };
        QCOMPARE(quickWindows(), 0);
        QVERIFY(!QGuiApplication::inputMethod()->isVisible());
        QTest::keyClicks(s->txtJobOrder, QStringLiteral("WO-1"));
        QCOMPARE(s->txtJobOrder->text(), QStringLiteral("WO-1"));
        QCOMPARE(quickWindows(), 0);

        QTest::mouseClick(s->txtJobOrder, Qt::LeftButton, {}, s->txtJobOrder->rect().center());
        QTRY_VERIFY(keyboard() && keyboard()->isVisible());
        QGuiApplication::inputMethod()->hide();
    }

    void aTouchOnTheSearchBoxBringsTheKeyboardAndHangulReachesTheBox()
    {
        auto *s = vel::ui::form<Screen>();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        const int listed = s->ss->maxRows();
        QVERIFY(listed > 0);

        // One touch on the box, which did not have the focus.
        QTest::mouseClick(s->txtJobOrder, Qt::LeftButton, {}, s->txtJobOrder->rect().center());
        QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
        QTRY_VERIFY(keyboard() && keyboard()->isVisible());
        QVERIFY(s->txtJobOrder->hasFocus());

        // Korean first: the Hangul layout, as wide as the panel.
        QTRY_VERIFY(keyboardSettled());
        const QRect keys = keyboardOnScreen();
        QVERIFY(keys.width() >= 1900);
        QVERIFY2(!keys.intersects(onScreen(s->txtJobOrder)), "the keyboard covers the box");

        QVERIFY(typeJamo({QStringLiteral("ㄱ"), QStringLiteral("ㅏ"), QStringLiteral("ㅇ")}));
        // Three jamo composed into one syllable.
        QTRY_COMPARE(s->txtJobOrder->text(), QStringLiteral("강"));
        shootWithKeyboard(s, QStringLiteral("keyboard_home"));

        // Enter on the keyboard searches, as Enter in the box does: no job
        // order number holds "강".
        QVERIFY(touchKey(keyWithCode(Qt::Key_Return)));
        QTRY_COMPARE(s->ss->maxRows(), 0);
        QCOMPARE(s->txtJobOrder->text(), QStringLiteral("강"));
    }

    // A picker opened low on the panel, where the keyboard comes up: it
    // moves up so that its name box shows, and goes back when the keyboard
    // goes.
    void thePickersNameBoxStaysInSightAndSearchesByHangul()
    {
        vel::db::DbError err;
        QVERIFY2(gCon->Execute(QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name) "
                                              "VALUES ('E02', '이서연'), ('E03', '박지훈')"),
                               nullptr, err),
                 qPrintable(err.description));
        QWidget runScreen;
        QLabel record(QStringLiteral("20261211004")), name, no, name2, no2;
        QString addNo, addName;
        vel::dialogs::RunScreenContext c;
        c.screen = &runScreen;
        c.lblOp_seq_sub = &record;
        c.lblEmployee_name = &name;
        c.lblemployee_no = &no;
        c.lblEmployee_name2 = &name2;
        c.lblemployee_no2 = &no2;
        c.AddNo = &addNo;
        c.AddName = &addName;

        frm_S_employee picker(c);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.ss->maxRows(), 3);
        picker.move(picker.x(), 700);
        const QPoint placed = picker.pos();

        QTest::mouseClick(picker.txtemployee_name, Qt::LeftButton, {}, picker.txtemployee_name->rect().center());
        QTRY_VERIFY(keyboardSettled());
        QTRY_VERIFY2(!keyboardOnScreen().intersects(onScreen(picker.txtemployee_name)),
                     "the keyboard covers the name box");
        QVERIFY(picker.y() < placed.y());
        QVERIFY(picker.txtemployee_name->hasFocus());

        QVERIFY(typeJamo({QStringLiteral("ㄱ"), QStringLiteral("ㅣ"), QStringLiteral("ㅁ")}));
        QTRY_COMPARE(picker.txtemployee_name->text(), QStringLiteral("김"));
        shootWithKeyboard(&picker, QStringLiteral("keyboard_picker"));

        // Enter searches: 김민수 alone of the three.
        QVERIFY(touchKey(keyWithCode(Qt::Key_Return)));
        QTRY_COMPARE(picker.ss->maxRows(), 1);
        QCOMPARE(picker.ss->text(picker.ss->colFromId(QStringLiteral("작업자명")), 1), QStringLiteral("김민수"));

        QGuiApplication::inputMethod()->hide();
        QTRY_COMPARE(picker.pos(), placed);
    }
};

QTEST_MAIN(tst_OnScreenKeyboard)
#include "tst_onscreenkeyboard.moc"
