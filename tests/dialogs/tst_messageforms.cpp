// The six message forms: texts, colours, placement, answers, the countdown.

#include "modaldriver.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frm_msg_003.h"
#include "dialogs/frm_msg_004.h"
#include "dialogs/frm_msg_countdown.h"
#include "grid/spreadview.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchscreen.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

using vel::test::ModalDriver;
using vel::test::press;
using vel::test::textOf;

namespace {

// Stands in for the screens the forms place themselves on.
QWidget *makeScreen(const QString &name, const QRect &geometry)
{
    // The object name is what the forms are given as the screen to sit on, and the geometry is the
    // size they place themselves against. The widget has no parent, so the caller owns it; every
    // caller here wraps it in a std::unique_ptr.
    auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

// Picks the form type by its expected object name. Any name not matched builds frm_MSG_End, so a
// mistyped row yields an End form and then fails the objectName check. pop goes only to the two
// countdown forms and deleteType only to frm_MSG_004. The tests expect the label to read "OK"
// after a confirm and to be empty after a cancel, though it began as "stale".
std::unique_ptr<QDialog> makeForm(const QString &name, bool &pop, QLabel *deleteType)
{
    if (name == QLatin1String("frm_MSG_001"))
        return std::make_unique<frm_MSG_001>();
    if (name == QLatin1String("frm_MSG_002"))
        return std::make_unique<frm_MSG_002>();
    if (name == QLatin1String("frm_MSG_003"))
        return std::make_unique<frm_MSG_003>();
    if (name == QLatin1String("frm_MSG_004"))
        return std::make_unique<frm_MSG_004>(deleteType);
    if (name == QLatin1String("frm_MSG_Start"))
        return std::make_unique<frm_MSG_Start>(pop);
    return std::make_unique<frm_MSG_End>(pop);
}

// Counts every clockTick call in place of the base's handler, so a test can see whether a screen's
// clock keeps firing while a modal form runs.
class TickingScreen : public vel::ui::TouchScreen {
public:
    int ticks = 0;

protected:
    void clockTick() override { ++ticks; }
};

} // namespace

class tst_MessageForms : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;
    // Both members are built with the test object and live across every test function below.
    vel::test::RecordingMessageSink m_sink;

private slots:
    // Runs once before all tests. The display size is fixed at 1920x1040 so the expected positions
    // in formsLookAndSitAsDesigned are computed against a known size.
    void initTestCase()
    {
        vel::ui::applyHouseStyle(*qApp);
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    }
    // A default QSize is passed to drop the override, so later code sees the real display.
    void cleanupTestCase() { vel::ui::setDisplaySizeOverride(QSize()); }
    // Runs after each test function. Queued handlers are dropped and forms unloaded, and deferred
    // deletes are flushed so that forms released with deleteLater are gone before the next test
    // counts or checks them.
    void cleanup()
    {
        ModalDriver::reset();
        vel::ui::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void formsLookAndSitAsDesigned_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<double>("at"); // top-left = screen size * at, at design size
        const QString home = QStringLiteral("frm_S_jakupjisi_list_Velmorak");
        const QString general = QStringLiteral("frm_S_jakupjisi_list");
        const QColor blue(19, 150, 227);
        // The 001 row expects no text (a null QString), so its label text check is skipped; its
        // top-left sits at a third of the screen.
        QTest::newRow("001") << "frm_MSG_001" << QColor(255, 128, 128) << QString() << home << 1.0 / 3.0;
        QTest::newRow("002") << "frm_MSG_002" << QColor(105, 105, 105) << "정말로 종료하시겠습니까?" << home << 0.35;
        QTest::newRow("003") << "frm_MSG_003" << blue << "계속 입력을 하시겠습니까?" << home << 0.35;
        QTest::newRow("004") << "frm_MSG_004" << blue << "초중종검사를 삭제하시겠습니까?" << home << 0.35;
        // The three spaces in the first line of both countdown rows leave the gap where Lb_Sec
        // stands; secondsStandInTheGapOfTheFirstLine checks that placement.
        QTest::newRow("start")
            << "frm_MSG_Start" << blue
            << "선택한 작업이   초 후에 자동 시작됩니다.\n작업 시작을 원치 않으시면\n[취소]를 눌러주세요." << general
            << 0.25;
        QTest::newRow("end")
            << "frm_MSG_End" << blue
            << "선택한 작업이   초 후에 자동 종료됩니다.\n작업 종료를 원치 않으시면\n[취소]를 눌러주세요." << general
            << 0.25;
    }
    void formsLookAndSitAsDesigned()
    {
        QFETCH(QString, form);
        QFETCH(QColor, background);
        QFETCH(QString, text);
        QFETCH(QString, screen);
        QFETCH(double, at);

        // On the display (no screen loaded), then on a loaded screen of
        // another size: the screen's own size counts.
        for (const QRect geometry : {QRect(), QRect(0, 0, 1500, 900)}) {
            std::unique_ptr<QWidget> host;
            if (geometry.isValid())
                host.reset(makeScreen(screen, geometry));
            // With no screen loaded, the form is placed against the display override set in
            // initTestCase.
            const QRect base = geometry.isValid() ? geometry : QRect(0, 0, 1920, 1040);
            bool pop = false;
            QLabel deleteType;
            auto dlg = makeForm(form, pop, &deleteType);
            QCOMPARE(dlg->objectName(), form);
            // Where the design-size screen has its top-left corner, its
            // centre kept in proportion on a screen of another size.
            const QSize own = dlg->size();
            // The expected position keeps the form's centre at the same fraction of the screen as
            // at the design size. For at = 0.35 and a form 600 wide, on a 1920 screen: 1920 *
            // (0.35 + 300/1920) - 300 = 672, which is exactly 0.35 * 1920. On a 1500 screen: 1500
            // * 0.50625 - 300 = 459.375, which rounds to 459.
            QCOMPARE(dlg->pos(),
                     QPoint(qRound(base.width() * (at + own.width() / 2.0 / 1920) - own.width() / 2.0),
                            qRound(base.height() * (at + own.height() / 2.0 / 1040) - own.height() / 2.0)));
            QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
            QCOMPARE(dlg->palette().color(QPalette::Window), background);
            // The form fits inside its screen at that place.
            QVERIFY(QRect(QPoint(0, 0), QSize(1920, 1040)).contains(dlg->geometry()));
            if (!text.isEmpty())
                QCOMPARE(textOf(dlg.get(), QStringLiteral("Lb_msg")), text);
            auto *msg = dlg->findChild<QLabel *>(QStringLiteral("Lb_msg"));
            QVERIFY(msg->font().bold());
            // The requested family stays as set. QFontInfo reports the family actually matched,
            // and that must be the one the house style resolves to.
            QCOMPARE(msg->font().pointSizeF(), 18.0);
            QCOMPARE(msg->font().family(), QStringLiteral("굴림"));
            QCOMPARE(QFontInfo(msg->font()).family(), vel::ui::houseFontFamily());
        }
    }

    // Each showMessage blocks until its form is closed. Each onNext handler runs on the next
    // frm_MSG_001 shown, in the order the handlers were queued, so the two calls meet the two
    // handlers in turn.
    void noticeShowsTheCallersTextAndClosesOnlyByItsButton()
    {
        QStringList seen;
        bool stayedOnEscape = false;
        bool stayedOnClose = false;
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            seen << f->Lb_msg->text();
            // Escape and close() are both tried before the button. The form must still be visible
            // after each, because only the button may end it.
            QTest::keyClick(f, Qt::Key_Escape);
            stayedOnEscape = f->isVisible();
            f->close();
            stayedOnClose = f->isVisible();
            press(f, QStringLiteral("Command14"));
        });
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            seen << f->Lb_msg->text();
            // The second notice is ended through the control found by "확인" rather than by
            // "Command14".
            press(f, QStringLiteral("확인"));
        });
        frm_MSG_001::showMessage(QStringLiteral("저장이 완료되었습니다."));
        frm_MSG_001::showMessage(QStringLiteral("저장 실패"));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(seen, QStringList({QStringLiteral("저장이 완료되었습니다."), QStringLiteral("저장 실패")}));
        QVERIFY(stayedOnEscape);
        QVERIFY(stayedOnClose);
    }

    // A screen's notices share one window, shown again with the new text (the
    // same platform window, not one made anew for each); it
    // still closes only by its button, a notice from inside it gets its own
    // window, and it follows the screen that asks next (or goes with it).
    void noticesOfAScreenShareOneWindow()
    {
        // Only home is shown; other stays hidden and serves as a parent for the third notice.
        std::unique_ptr<QWidget> home(
            makeScreen(QString::fromLatin1(vel::dialogs::kHomeScreenName), QRect(0, 0, 1920, 1040)));
        std::unique_ptr<QWidget> other(makeScreen(QStringLiteral("other"), QRect(0, 0, 1920, 1040)));
        home->show();
        struct Seen {
            QPointer<frm_MSG_001> form;
            QWindow *window;
            WId platformWindow; // made anew if the window was destroyed in between
            QString text;
            QPoint pos;
            bool stayedOnEscape;
        };
        QList<Seen> seen;
        // Escape is sent before recording, so stayedOnEscape holds the form's visibility after
        // Escape. winId() is taken so the platform window can be compared across shows.
        auto look = [&seen](frm_MSG_001 *f) {
            QTest::keyClick(f, Qt::Key_Escape);
            seen << Seen{f, f->windowHandle(), f->winId(), f->Lb_msg->text(), f->pos(), f->isVisible()};
        };
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            look(f);
            press(f, QStringLiteral("Command14"));
        });
        // While the kept notice is open, a nested showMessage for the same screen cannot reuse it.
        // That nested notice must get its own form, which is gone afterwards (seen[2].form is
        // null). Its handler is queued before the nested call so it runs on the inner form, not on
        // a later outer one.
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            look(f);
            // A second notice while this one stands.
            ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *inner) {
                look(inner);
                press(inner, QStringLiteral("Command14"));
            });
            frm_MSG_001::showMessage(QStringLiteral("안쪽"), home.get());
            press(f, QStringLiteral("Command14"));
        });
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            look(f);
            press(f, QStringLiteral("Command14"));
        });
        frm_MSG_001::showMessage(QStringLiteral("첫째"), home.get());
        frm_MSG_001::showMessage(QStringLiteral("둘째"), home.get());
        frm_MSG_001::showMessage(QStringLiteral("다른 화면"), other.get());
        QVERIFY(ModalDriver::finish());

        // There are four records: the first, the second, the nested one and the one for the other
        // screen, in the order the forms were shown.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[0].text, QStringLiteral("첫째"));
        QCOMPARE(seen[1].text, QStringLiteral("둘째"));
        QCOMPARE(seen[2].text, QStringLiteral("안쪽"));
        QCOMPARE(seen[3].text, QStringLiteral("다른 화면"));
        for (const Seen &s : seen)
            QVERIFY2(s.stayedOnEscape, qPrintable(s.text));
        // Alive after its showMessage returned, and the only one kept.
        QVERIFY(seen[0].form);
        QVERIFY(!seen[2].form);
        QCOMPARE(seen[1].form, seen[0].form);
        QCOMPARE(seen[1].window, seen[0].window);
        // Closed and shown again without making its platform window (and
        // back store) anew.
        QCOMPARE(seen[1].platformWindow, seen[0].platformWindow);
        // The third call hands the kept form to the other screen. Its position matches the first
        // because both screens are 1920x1040. After its button it is hidden but still alive.
        QCOMPARE(seen[3].form, seen[0].form);
        QCOMPARE(seen[3].form->parentWidget(), other.get());
        QCOMPARE(seen[3].pos, seen[0].pos);
        QVERIFY(!seen[3].form->isVisible());

        // The kept notice goes with its screen; the next one is made anew.
        other.reset();
        QVERIFY(!seen[0].form);
        // The next notice for home is a fresh form parented to home, and it still lands at the
        // same place as the first.
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            seen << Seen{f, f->windowHandle(), f->winId(), f->Lb_msg->text(), f->pos(), true};
            QCOMPARE(f->parentWidget(), home.get());
            press(f, QStringLiteral("Command14"));
        });
        frm_MSG_001::showMessage(QStringLiteral("다시"), home.get());
        QVERIFY(ModalDriver::finish());
        QCOMPARE(seen.size(), 5);
        QCOMPARE(seen[4].text, QStringLiteral("다시"));
        QCOMPARE(seen[4].pos, seen[0].pos);
    }

    // The aa column is the static answer each form's buttons leave behind. 003 has only a "no"
    // row.
    void confirmationAnswers_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("aa");
        QTest::addColumn<QString>("deleteType"); // frm_MSG_004 only
        QTest::addColumn<int>("result");
        QTest::newRow("002 confirm") << "frm_MSG_002"
                                     << "Command14"
                                     << "Exit"
                                     << "" << int(QDialog::Accepted);
        QTest::newRow("002 cancel") << "frm_MSG_002"
                                    << "Command1"
                                    << "Cancel"
                                    << "" << int(QDialog::Rejected);
        QTest::newRow("004 confirm") << "frm_MSG_004"
                                     << "Command14"
                                     << "Exit"
                                     << "OK" << int(QDialog::Accepted);
        QTest::newRow("004 cancel") << "frm_MSG_004"
                                    << "Command1"
                                    << "Cancel"
                                    << "" << int(QDialog::Rejected);
        QTest::newRow("003 no") << "frm_MSG_003"
                                << "Command1"
                                << "Cancel"
                                << "" << int(QDialog::Rejected);
    }
    void confirmationAnswers()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, aa);
        QFETCH(QString, deleteType);
        QFETCH(int, result);

        // Binds to the chosen form's static answer, so the test can seed it before opening and
        // read it after. Any other name falls to frm_MSG_003.
        QString &answer = form == QLatin1String("frm_MSG_002") ? frm_MSG_002::AA
            : form == QLatin1String("frm_MSG_004")             ? frm_MSG_004::AA
                                                               : frm_MSG_003::AA;
        // The answer is not reset by opening: only the buttons set it.
        answer = QStringLiteral("earlier");
        // Captured inside the handler, before the press, to prove that opening the form left
        // "earlier" untouched.
        QString whileOpen;
        bool pop = false;
        QLabel lbldelete_type(QStringLiteral("stale"));
        auto dlg = makeForm(form, pop, &lbldelete_type);
        // onNextNamed matches the shown dialog by object name. exec() then returns the code set by
        // whichever button the handler pressed.
        ModalDriver::onNextNamed(form, [&](QWidget *f) {
            whileOpen = answer;
            press(f, button);
        });
        QCOMPARE(dlg->exec(), result);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(whileOpen, QStringLiteral("earlier"));
        QCOMPARE(answer, aa);
        if (form == QLatin1String("frm_MSG_004"))
            QCOMPARE(lbldelete_type.text(), deleteType);
    }

    void exitConfirmationHelperTellsTheAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("exit");
        QTest::newRow("confirm") << "Command14" << true;
        QTest::newRow("cancel") << "Command1" << false;
    }
    // confirmExit opens frm_MSG_002 itself and turns the pressed button into a bool: true for
    // Command14, false for Command1.
    void exitConfirmationHelperTellsTheAnswer()
    {
        QFETCH(QString, button);
        QFETCH(bool, exit);
        ModalDriver::onNext<frm_MSG_002>([&](frm_MSG_002 *f) { press(f, button); });
        QCOMPARE(frm_MSG_002::confirmExit(), exit);
        QVERIFY(ModalDriver::finish());
    }

    void confirmIsLeftOfCancel_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("002") << "frm_MSG_002";
        QTest::newRow("003") << "frm_MSG_003";
        QTest::newRow("004") << "frm_MSG_004";
    }
    void confirmIsLeftOfCancel()
    {
        QFETCH(QString, form);
        bool pop = false;
        QLabel l;
        auto dlg = makeForm(form, pop, &l);
        auto *confirm = dlg->findChild<QWidget *>(QStringLiteral("Command14"));
        auto *cancel = dlg->findChild<QWidget *>(QStringLiteral("Command1"));
        QVERIFY(confirm && cancel);
        // The comparison is strict, so the two buttons may not touch or overlap.
        QVERIFY(confirm->geometry().right() < cancel->geometry().left());
        // Big enough for a gloved finger: at least 2 cm (about 80 px) high.
        QVERIFY(confirm->height() >= 80);
        QVERIFY(cancel->height() >= 80);
        QVERIFY(dlg->rect().contains(confirm->geometry()));
        QVERIFY(dlg->rect().contains(cancel->geometry()));
    }

    void countdownShowsFiveToZeroAndGoesAheadByItself_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("start") << "frm_MSG_Start";
        QTest::newRow("end") << "frm_MSG_End";
    }
    // The form starts by showing "5" with counter() at 4, so counter() is the next value to
    // display. Trace: each Timer2_Timer writes the counter to Lb_Sec and counts down, giving 4, 3,
    // 2, 1, 0. On the fifth tick the form accepts, sets pop and stops Timer2.
    void countdownShowsFiveToZeroAndGoesAheadByItself()
    {
        QFETCH(QString, form);
        bool pop = false;
        QLabel l;
        auto dlg = makeForm(form, pop, &l);
        auto *f = static_cast<vel::dialogs::CountdownForm *>(dlg.get());
        QCOMPARE(f->Timer2->interval(), 1000);
        QCOMPARE(f->Lb_Sec->text(), QStringLiteral("5"));
        QCOMPARE(f->counter(), qint16(4));
        QStringList shown;
        bool openAfterFourTicks = false;
        ModalDriver::onNextNamed(form, [&](QWidget *) {
            QVERIFY(f->Timer2->isActive());
            for (int i = 0; i < 5; ++i) {
                // Read before each tick, so its last value is the form's visibility after the
                // fourth tick, when "1" is showing. The form must not close before reaching 0.
                openAfterFourTicks = f->isVisible();
                f->Timer2_Timer();
                shown << f->Lb_Sec->text();
                // The message text stays fixed while only Lb_Sec changes.
                QCOMPARE(f->Lb_msg->text(), f->message());
            }
        });
        QCOMPARE(dlg->exec(), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        QVERIFY(openAfterFourTicks);
        QCOMPARE(shown, QStringList({"4", "3", "2", "1", "0"}));
        QVERIFY(pop);
        QVERIFY(!f->Timer2->isActive());
    }

    // The empty handler presses nothing, so only Timer2, shortened to 2 ms, can end the form. It
    // takes five ticks to show "0", which leaves counter() at -1.
    void countdownRunsOnItsOwnTimer()
    {
        bool pop = false;
        frm_MSG_Start f(pop);
        // The tick interval is the form's; a test shortens it instead of
        // waiting five seconds.
        f.Timer2->setInterval(2);
        ModalDriver::onNext<frm_MSG_Start>([](frm_MSG_Start *) {});
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QVERIFY(ModalDriver::finish());
        QVERIFY(pop);
        QCOMPARE(f.Lb_Sec->text(), QStringLiteral("0"));
        QCOMPARE(f.counter(), qint16(-1));
    }

    // pop starts true, so the test only passes if the cancel clears it. Two ticks take the display
    // from "5" to "3".
    void countdownCancelOnTheThirdSecondStopsAtOnce()
    {
        bool pop = true;
        frm_MSG_End f(pop);
        ModalDriver::onNext<frm_MSG_End>([](frm_MSG_End *d) {
            d->Timer2_Timer();
            d->Timer2_Timer();
            QCOMPARE(d->Lb_Sec->text(), QStringLiteral("3"));
            // In the countdown forms the control named Command14 ends the form rejected. Timer2
            // stops at once, so Lb_Sec stays at "3".
            press(d, QStringLiteral("Command14"));
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QVERIFY(ModalDriver::finish());
        QVERIFY(!pop);
        QVERIFY(!f.Timer2->isActive());
        QCOMPARE(f.Lb_Sec->text(), QStringLiteral("3"));
    }

    void secondsStandInTheGapOfTheFirstLine()
    {
        bool pop = false;
        frm_MSG_Start f(pop);
        const QFontMetrics fm(f.Lb_msg->font());
        const QString first = QStringLiteral("선택한 작업이   초 후에 자동 시작됩니다.");
        const QRect msg = f.Lb_msg->geometry();
        // The first line is taken as centred in Lb_msg's width. The gap starts after the advance
        // of "선택한 작업이" and spans the advance of the three spaces; Lb_Sec's centre must fall inside
        // it.
        const int lineLeft = msg.left() + (msg.width() - fm.horizontalAdvance(first)) / 2;
        const int gapLeft = lineLeft + fm.horizontalAdvance(QStringLiteral("선택한 작업이"));
        const int gapRight = gapLeft + fm.horizontalAdvance(QStringLiteral("   "));
        const QRect sec = f.Lb_Sec->geometry();
        QVERIFY2(sec.center().x() >= gapLeft && sec.center().x() <= gapRight,
                 qPrintable(QStringLiteral("%1 not in %2..%3").arg(sec.center().x()).arg(gapLeft).arg(gapRight)));
        // The bounding block holds all three lines centred in the label. Lb_Sec's top must be
        // within 2 px of the block's top, and its bottom must end before the second line starts,
        // so it sits on the first line.
        const QRect block = fm.boundingRect(msg, Qt::AlignCenter, f.Lb_msg->text());
        QVERIFY(qAbs(sec.top() - block.top()) <= 2);
        QVERIFY(sec.bottom() < block.top() + fm.lineSpacing() + 2);
        // isVisibleTo checks against the form, so the label counts as shown even though the form
        // itself was never shown.
        QVERIFY(f.Lb_Sec->isVisibleTo(&f));
    }

    void screenClocksKeepTickingWhileAFormIsOpen()
    {
        TickingScreen screen;
        screen.show();
        // A 2 ms interval lets a few ticks arrive within QTRY_VERIFY's polling. QTRY_VERIFY keeps
        // processing events, so the count rises only if the modal form lets the screen's timer
        // run.
        screen.clockTimer()->setInterval(2);
        int ticksWhileOpen = 0;
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            const int before = screen.ticks;
            QTRY_VERIFY(screen.ticks >= before + 3);
            ticksWhileOpen = screen.ticks - before;
            press(f, QStringLiteral("Command14"));
        });
        frm_MSG_001::showMessage(QStringLiteral("작업취소가 완료되었습니다."));
        QVERIFY(ModalDriver::finish());
        QVERIFY(ticksWhileOpen >= 3);
    }

    // A form over a screen is a window of its own: the screen behind keeps
    // its picture. Nothing of it is painted again when the form comes up or
    // goes (a repaint of a full screen of grids on each notice and keypad
    // cost more than the form itself), though the screen stops being the
    // active window and becomes it again.
    void aFormOverAScreenLeavesTheScreenUnpainted()
    {
        // The screen holds a 20-row grid with a current cell and a self-filling label, so a
        // repaint of any of them would show up in the count.
        QWidget screen(nullptr, Qt::Window | Qt::FramelessWindowHint);
        screen.setGeometry(0, 0, 1920, 1040);
        auto *grid = new vel::grid::SpreadView(&screen);
        grid->setGeometry(10, 100, 1900, 800);
        grid->setMaxCols(3);
        grid->setMaxRows(20);
        for (int row = 1; row <= 20; ++row)
            grid->setText(1, row, QStringLiteral("행 %1").arg(row));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        auto *label = new QLabel(QStringLiteral("작업지시 현황"), &screen);
        label->setGeometry(10, 10, 400, 60);
        label->setAutoFillBackground(true);
        screen.show();
        screen.activateWindow();
        // The screen's first paints are finished before the filter is installed, so only paints
        // caused by the form are counted.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QApplication::processEvents();

        // Installed on the application, the filter sees paint events for every widget. It records
        // those whose top-level window is the screen, naming each by class and object name. It
        // returns false so every paint still goes through.
        struct PaintCounter : QObject {
            QWidget *window = nullptr;
            QStringList painted;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->window() == window)
                    painted << QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
                return false;
            }
        } counter;
        counter.window = &screen;
        qApp->installEventFilter(&counter);
        bool formPainted = false;
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            // Waiting for the form to become active and processing events gives the screen its
            // chance to repaint while the form stands.
            QTRY_VERIFY(f->isActiveWindow());
            QApplication::processEvents();
            formPainted = f->isVisible();
            press(f, QStringLiteral("Command14"));
        });
        frm_MSG_001::showMessage(QStringLiteral("저장이 완료되었습니다."), &screen);
        QVERIFY(ModalDriver::finish());
        // Giving activation back to the screen is part of what is checked: the switch back must
        // not repaint it either.
        screen.activateWindow();
        QTRY_VERIFY(screen.isActiveWindow());
        QApplication::processEvents();
        qApp->removeEventFilter(&counter);
        QVERIFY(formPainted);
        // On failure, the widgets of the screen that were painted are listed.
        QVERIFY2(counter.painted.isEmpty(), qPrintable(counter.painted.join(QLatin1Char(' '))));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot of
// tst_MessageForms.
QTEST_MAIN(tst_MessageForms)
#include "tst_messageforms.moc"
