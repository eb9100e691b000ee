// The on-screen keyboard on the home screen's job-order box, driven by
// touches on its own keys: it comes up at the first touch on the box, never
// covers it, composes Hangul syllables into it, and its Enter searches as the
// box's Enter does.

#include "gridtouch.h"
#include "screencase.h"
#include "workorderfixture.h"

#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/onscreenkeyboard.h"
#include "ui/touchbutton.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using Screen = frm_S_jakupjisi_list_Velmorak;

namespace {

// Before the QApplication: the program's own choice of input method.
const bool g_prepared = [] {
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

QRect keyboardOnScreen()
{
    QQuickWindow *w = keyboard();
    QInputMethod *im = QGuiApplication::inputMethod();
    return im->inputItemTransform().mapRect(im->keyboardRectangle()).toAlignedRect().translated(w->position());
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
        vel::ui::applyHouseStyle(*qApp);
        startCase();
    }
    void cleanupTestCase() { endCase(); }
    void init() { QVERIFY(startTest(workorderfixture::statements())); }
    void cleanup() { endTest(); }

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

        // Korean first: the Hangul layout's keys, settled in place.
        QTRY_VERIFY(keyTyping(QStringLiteral("ㄱ")) && keyTyping(QStringLiteral("ㅏ"))
                    && keyTyping(QStringLiteral("ㅇ")));
        const QRect keys = keyboardOnScreen();
        QVERIFY(!keys.isEmpty());
        const QRect box(s->txtJobOrder->mapToGlobal(QPoint(0, 0)), s->txtJobOrder->size());
        QVERIFY2(!keys.intersects(box), "the keyboard covers the box");

        QVERIFY(touchKey(keyTyping(QStringLiteral("ㄱ"))));
        QVERIFY(touchKey(keyTyping(QStringLiteral("ㅏ"))));
        QVERIFY(touchKey(keyTyping(QStringLiteral("ㅇ"))));
        // Three jamo composed into one syllable.
        QTRY_COMPARE(s->txtJobOrder->text(), QStringLiteral("강"));

        // Enter on the keyboard searches, as Enter in the box does: no job
        // order number holds "강".
        QVERIFY(touchKey(keyWithCode(Qt::Key_Return)));
        QTRY_COMPARE(s->ss->maxRows(), 0);
        QCOMPARE(s->txtJobOrder->text(), QStringLiteral("강"));
    }
};

QTEST_MAIN(tst_OnScreenKeyboard)
#include "tst_onscreenkeyboard.moc"
