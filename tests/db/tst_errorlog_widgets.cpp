// The common functions that touch widgets: gsImeOff (Latin-only input in code
// and password boxes) and gsShowImage with its viewer window frmImgShow.

#include "ui/imageviewer.h"
#include "ui/imeoff.h"

#include "testfolder.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

using namespace vel;
using namespace vel::ui;

// Each slot drives the real widgets through events sent straight to them, so no user interaction
// or running event loop is needed. cleanup removes any viewer a slot left open, so every slot
// begins with no viewer loaded.
class TestErrorLogWidgets : public QObject {
    Q_OBJECT

private:
    // The global position is mapped from the widget's own position on screen. sendEvent delivers
    // the event synchronously, so a test can read the window position right after the call.
    static void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // The event carries a preedit string with no attributes, plus a commit string. Sending it
    // directly reaches the box even when input methods are switched off on it, which is how the
    // guard's filtering is exercised.
    static void compose(QWidget *w, const QString &preedit, const QString &commit)
    {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(commit);
        QApplication::sendEvent(w, &e);
    }

private Q_SLOTS:
    // Flushing DeferredDelete at once deletes a viewer that is scheduled for deletion before the
    // next slot calls gsShowImage and frmImgShow::loaded().
    void cleanup()
    {
        if (frmImgShow *v = frmImgShow::loaded()) {
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void imeOffKeepsKoreanOut()
    {
        QLineEdit box;
        box.show();
        // A fresh QLineEdit has input methods enabled, so the checks that follow show that
        // gsImeOff is what turned them off.
        QVERIFY(box.testAttribute(Qt::WA_InputMethodEnabled));
        gsImeOff(&box);
        QVERIFY(isImeOff(&box));
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(box.inputMethodHints().testFlag(Qt::ImhLatinOnly));

        // keyClicks sends plain key events, not input-method events, so letters, digits and the
        // hyphen all arrive.
        QTest::keyClicks(&box, "AB12-x");
        QCOMPARE(box.text(), QStringLiteral("AB12-x"));
        // Whatever an input method still sends: no syllable is composed or
        // committed; Latin letters it commits are typed.
        compose(&box, QStringLiteral("ㅎ"), QString());
        // A Hangul preedit followed by a Hangul commit leaves the text unchanged, while the Latin
        // "z" commit is appended. The guard therefore filters by what is committed rather than
        // dropping every input-method event.
        compose(&box, QString(), QStringLiteral("한"));
        QCOMPARE(box.text(), QStringLiteral("AB12-x"));
        compose(&box, QString(), QStringLiteral("z"));
        QCOMPARE(box.text(), QStringLiteral("AB12-xz"));
    }

    // setReadOnly(false), each echo-mode change and focus-in are moments when the box may enable
    // input methods again. The attribute is checked after them to show the setting is put back.
    void imeOffSurvivesTheBoxTurningEditableAgain()
    {
        QLineEdit box;
        box.setReadOnly(true);
        gsImeOff(&box);
        gsImeOff(&box); // twice is once
        // gsImeOff leaves a child object with this name, and counting them shows that a second
        // call adds no second guard.
        QCOMPARE(box.findChildren<QObject *>(QStringLiteral("velImeOffGuard")).size(), 1);
        box.setReadOnly(false); // Qt's box enables input methods again here
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
        box.setEchoMode(QLineEdit::Password);
        box.setEchoMode(QLineEdit::Normal);
        box.show();
        box.setFocus();
        // The FocusIn event is also sent directly, so the focus path runs even if setFocus does
        // not deliver focus to a window that is not active.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(&box, &focus);
        QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
        compose(&box, QString(), QStringLiteral("가"));
        QCOMPARE(box.text(), QString());
        // The call only has to return without effect; the test passes as long as it does not
        // crash.
        gsImeOff(nullptr); // no box: nothing happens
    }

    void showImage()
    {
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        gsShowImage(picture);
        frmImgShow *v = frmImgShow::loaded();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QVERIFY(v->isWindow());
        QVERIFY(!v->isModal());
        QCOMPARE(v->windowTitle(), QStringLiteral("이미지보기"));
        QVERIFY(!(v->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(v->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Both results match dividing by 15 and rounding: 10000/15 = 666.7 gives 667, and 1000/15
        // = 66.7 gives 67. The window is therefore 10000 twips square and sits 1000 twips in from
        // the corner.
        QCOMPARE(twipsToPixels(10000), 667);
        QCOMPARE(twipsToPixels(1000), 67);
        QCOMPARE(v->size(), QSize(667, 667));
        const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
        // The expected position is taken from the primary screen's own top-left, so the check also
        // holds when that screen does not start at 0,0.
        QCOMPARE(v->pos(), origin + QPoint(67, 67));
        // The picture fills the window, stretched, with a border.
        QCOMPARE(v->img->geometry(), v->rect());
        QVERIFY(v->img->hasScaledContents());
        QCOMPARE(v->img->frameShape(), QFrame::Box);
        // The pixmap keeps its 40×30 size; the stretching comes from scaled contents, not from
        // resizing the picture.
        QCOMPARE(v->img->pixmap().size(), QSize(40, 30));

        // A second picture reuses the open viewer.
        QPixmap other(10, 10);
        other.fill(Qt::blue);
        gsShowImage(other);
        // loaded() returns the same pointer, so the viewer is reused and only its pixmap is
        // replaced.
        QCOMPARE(frmImgShow::loaded(), v);
        QCOMPARE(v->img->pixmap().size(), QSize(10, 10));
    }

    void dragMovesTheWindow()
    {
        QPixmap picture(20, 20);
        picture.fill(Qt::green);
        gsShowImage(picture);
        frmImgShow *v = frmImgShow::loaded();
        // The window must be shown before the drag, because mapToGlobal in sendMouse and the moves
        // depend on where the window really is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(v));
        const QPoint start = v->pos();

        // The press anchors the drag at local (100,100). The move to (130,90) shifts the window by
        // (30,-10). The next move, to (105,110), adds (5,10) more, because the offset is again
        // measured from the anchor in the label's own coordinates. The total is (30,-10)+(5,10) =
        // (35,0).
        sendMouse(v->img, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(v->img, QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(v->pos(), start + QPoint(30, -10));
        sendMouse(v->img, QEvent::MouseMove, {105, 110}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(v->pos(), start + QPoint(35, 0));
        // After the release, neither a buttonless move nor a right-button press and move changes
        // the position.
        sendMouse(v->img, QEvent::MouseButtonRelease, {105, 110}, Qt::LeftButton, Qt::NoButton);
        // Moving without the button no longer drags.
        sendMouse(v->img, QEvent::MouseMove, {150, 150}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(v->pos(), start + QPoint(35, 0));
        // The right button does not drag either.
        sendMouse(v->img, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
        sendMouse(v->img, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton);
        QCOMPARE(v->pos(), start + QPoint(35, 0));
    }

    void doubleClickCloses()
    {
        QPixmap picture(20, 20);
        gsShowImage(picture);
        // QPointer becomes null once the viewer is deleted, so it can be checked without touching
        // a dangling pointer.
        QPointer<frmImgShow> v = frmImgShow::loaded();
        sendMouse(v->img, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        // Right after the double-click the viewer may still exist, waiting for deferred deletion,
        // so either gone or hidden is accepted here.
        QVERIFY(!v || !v->isVisible());
        // After deferred deletes are flushed, both the pointer and loaded() are null. This shows
        // the viewer deleted itself rather than only hiding.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!v);
        QVERIFY(!frmImgShow::loaded());
        // The next picture loads a fresh viewer.
        gsShowImage(picture);
        QVERIFY(frmImgShow::loaded());
        QVERIFY(frmImgShow::loaded()->isVisible());
    }
};

// Because the widgets headers are included, QTEST_MAIN creates a QApplication, which the widget
// slots need.
QTEST_MAIN(TestErrorLogWidgets)
#include "tst_errorlog_widgets.moc"
