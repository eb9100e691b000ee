// The screen base: resizer, touch screen, form registry, touch buttons and
// the house style.

#include "recordingmessagesink.h"
#include "testfolder.h"

#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/resizer.h"
#include "ui/touchbutton.h"
#include "ui/touchcalendar.h"
#include "ui/touchguard.h"
#include "ui/touchscreen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <iterator>

using namespace vel::ui;

namespace {

// Qt Test cases for the touch screen base: the Resizer's scaling of designed geometry and fonts,
// how TouchScreen fills and centres on the display, the form registry, TouchButton and its array,
// the touch guard, the touch calendar and the house style. Every screen test runs with the display
// override set to the 1920x1040 design size, so screens start at scale 1 unless a row sets another
// display. After each test, cleanup unloads every registered form and flushes deferred deletes.
// This lets each registry test begin with nothing loaded. Data-driven cases use QTest rows with
// QFETCH and QTEST against the expected rectangles and point sizes.
class CountingScreen : public TouchScreen {
public:
    // Its label is designed at (100, 50, 400, 60) in 20 pt bold, the figures the display test
    // checks against after scaling.
    CountingScreen()
    {
        setObjectName(QStringLiteral("CountingScreen"));
        label = new QLabel(QStringLiteral("작업지시 현황"), this);
        label->setGeometry(100, 50, 400, 60);
        label->setFont(houseFont(20, true));
    }
    QLabel *label;
    int ticks = 0;

protected:
    // Counts each clock tick, so a test can see the base class's timer reach the override.
    void clockTick() override { ++ticks; }
};

class SelfUnloadingScreen : public TouchScreen {
public:
    // Unloads the screen that is running this call; the registry test drives it from a button's
    // clicked signal.
    void close() { unload(this); }
};

} // namespace

// Test cases share the form registry and the display override, so the order of setup and cleanup
// below matters.
class tst_TouchUi : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;
    vel::test::RecordingMessageSink m_sink;

private slots:
    void initTestCase()
    {
        // The house style goes on the application before any widget is made, so the font checks
        // see the house family as the default.
        applyHouseStyle(*qApp);
        // Pinning the display to the design size gives every screen a scale of exactly 1 unless a
        // test sets another size.
        setDisplaySizeOverride(QSize(1920, 1040));
    }
    // An empty size goes back to setDisplaySizeOverride when the run ends.
    void cleanupTestCase() { setDisplaySizeOverride(QSize()); }
    void cleanup()
    {
        // Forms left loaded by one test would make the next registry test's "not loaded yet" check
        // fail.
        unloadAll();
        // unload only schedules deletion; flushing DeferredDelete here destroys those screens
        // before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One factor for geometry and fonts; the spare room goes across the
    // stretch lines, else around the design (centred).
    void resizerScalesByOneFactorAndSharesTheSpareRoom_data()
    {
        QTest::addColumn<QSize>("formSize");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QRect>("above");  // (100, 50, 200, 40)
        QTest::addColumn<QRect>("grid");   // (0, 200, 1000, 200): across the line at 300
        QTest::addColumn<QRect>("below");  // (100, 450, 200, 40)
        QTest::addColumn<QRect>("panel");  // (500, 420, 400, 60), its child at (10, 10, 100, 20)
        QTest::addColumn<qreal>("points"); // 20 at design
        const QList<int> none;
        const QList<int> line{300};
        // Same size as the design: factor 1, no spare room, so every rectangle stays as designed.
        QTest::newRow("same") << QSize(1000, 500) << line << QRect(100, 50, 200, 40) << QRect(0, 200, 1000, 200)
                              << QRect(100, 450, 200, 40) << QRect(500, 420, 400, 60) << 20.0;
        // Factor 2 on both axes with no spare room; a stretch line would have nothing to share
        // out.
        QTest::newRow("double") << QSize(2000, 1000) << none << QRect(200, 100, 400, 80) << QRect(0, 400, 2000, 400)
                                << QRect(200, 900, 400, 80) << QRect(1000, 840, 800, 120) << 40.0;
        // Wider than the design: the same factor, the design in the middle.
        QTest::newRow("wide") << QSize(2000, 500) << line << QRect(600, 50, 200, 40) << QRect(500, 200, 1000, 200)
                              << QRect(600, 450, 200, 40) << QRect(1000, 420, 400, 60) << 20.0;
        // Taller, nothing named to grow: centred, 150 above and below.
        QTest::newRow("tall centred") << QSize(1000, 800) << none << QRect(100, 200, 200, 40)
                                      << QRect(0, 350, 1000, 200) << QRect(100, 600, 200, 40)
                                      << QRect(500, 570, 400, 60) << 20.0;
        // Taller with a line: the grid takes all 300, what is below moves.
        QTest::newRow("tall stretched") << QSize(1000, 800) << line << QRect(100, 50, 200, 40)
                                        << QRect(0, 200, 1000, 500) << QRect(100, 750, 200, 40)
                                        << QRect(500, 720, 400, 60) << 20.0;
        // Two lines (the second inside the lowest row) share the spare height.
        QTest::newRow("two lines") << QSize(1000, 800) << QList<int>{300, 470} << QRect(100, 50, 200, 40)
                                   << QRect(0, 200, 1000, 350) << QRect(100, 600, 200, 190) << QRect(500, 570, 400, 210)
                                   << 20.0;
        // A 5:4 panel: half size, 150 spare below the line.
        QTest::newRow("five by four") << QSize(500, 400) << line << QRect(50, 25, 100, 20) << QRect(0, 100, 500, 250)
                                      << QRect(50, 375, 100, 20) << QRect(250, 360, 200, 30) << 10.0;
    }
    // Builds a 1000x500 design with a grid crossing the line at 300, one row above it, one row
    // below it, and a panel with a child. Each row then scales the design.
    void resizerScalesByOneFactorAndSharesTheSpareRoom()
    {
        QFETCH(QSize, formSize);
        QFETCH(QList<int>, lines);
        QWidget form;
        form.resize(1000, 500);
        auto *above = new QLabel(QStringLiteral("품번"), &form);
        above->setGeometry(100, 50, 200, 40);
        above->setFont(houseFont(20));
        auto *grid = new QLabel(&form);
        grid->setGeometry(0, 200, 1000, 200);
        auto *below = new QLabel(&form);
        below->setGeometry(100, 450, 200, 40);
        auto *panel = new QFrame(&form);
        panel->setGeometry(500, 420, 400, 60);
        auto *inPanel = new QLabel(panel);
        inPanel->setGeometry(10, 10, 100, 20);
        // The Resizer is given the design size, which can differ from the form's current size.
        Resizer r(&form, QSize(1000, 500));
        r.setStretchLines(lines);
        // capture must come after the stretch lines and the child geometry are set, since it
        // records the design rectangles that later scaling works from.
        r.capture();
        r.scaleTo(formSize);
        QTEST(above->geometry(), "above");
        QTEST(grid->geometry(), "grid");
        QTEST(below->geometry(), "below");
        QTEST(panel->geometry(), "panel");
        QFETCH(qreal, points);
        // Fonts are compared with a tolerance because pointSizeF is a real number. For example, in
        // the five by four row, 20 pt times 0.5 gives 10.
        QVERIFY(qAbs(above->font().pointSizeF() - points) < 0.01);
        // A panel's child keeps its place in the panel, scaled.
        const double f = points / 20.0;
        QCOMPARE(inPanel->geometry(), QRect(qRound(10 * f), qRound(10 * f), qRound(100 * f), qRound(20 * f)));
    }

    // At 500x400 the factor is min(0.5, 0.8) = 0.5, and the line at 300 lands at 150 with 150
    // spare below it.
    void aControlAddedAfterScalingKeepsItsPlace()
    {
        QWidget form;
        form.resize(1000, 500);
        auto *grid = new QLabel(&form);
        grid->setGeometry(0, 200, 1000, 200);
        Resizer r(&form, QSize(1000, 500));
        r.setStretchLines({300});
        r.capture();
        r.scaleTo(QSize(500, 400));
        // Placed on the scaled form below the grown grid: designed at the
        // mapping in force, it follows the grid back to design size.
        auto *late = new QLabel(&form);
        // Placed at y 375 on the scaled form, which sits below the line at 150. The 150 of spare
        // height comes off first, giving 225, and dividing by 0.5 gives a design y of 450. x 50
        // gives 100 and the 100x20 size gives 200x40.
        late->setGeometry(50, 375, 100, 20);
        // A second capture records only what is new, at the mapping in force; the grid keeps its
        // earlier design rectangle.
        r.capture();
        QCOMPARE(r.designGeometry(late), QRect(100, 450, 200, 40));
        r.scaleTo(QSize(1000, 500));
        QCOMPARE(late->geometry(), QRect(100, 450, 200, 40));
        // scaledRect maps a design rectangle through the current mapping, the same way the grid
        // itself was placed.
        QCOMPARE(r.scaledRect(QRect(0, 200, 1000, 200)), grid->geometry());
    }

    // Every resize is computed from the captured design rectangles, not from the previous result,
    // so rounding errors cannot pile up.
    void resizerNeverDrifts()
    {
        QWidget form;
        form.resize(1920, 1040);
        auto *a = new QLabel(&form);
        a->setGeometry(17, 33, 301, 47);
        a->setFont(houseFont(13));
        Resizer r(&form, QSize(1920, 1040));
        // In automatic mode the Resizer follows the form's own resize events, so no scaleTo calls
        // appear below.
        r.setAutomatic(true);
        for (const QSize s : {QSize(1366, 768), QSize(1024, 600), QSize(1280, 1024), QSize(1917, 1039)})
            form.resize(s);
        form.resize(1920, 1040);
        QCOMPARE(a->geometry(), QRect(17, 33, 301, 47));
        // The exact point size comes back, which shows the font too is derived from the design
        // value each time.
        QCOMPARE(a->font().pointSizeF(), 13.0);
    }

    // A table's header, which the widget places itself, and a child whose place a layout sets are
    // both left out of capture. A plain QWidget panel is entered.
    void resizerLeavesTheInsidesOfCompositeWidgetsAlone()
    {
        QWidget form;
        form.resize(1000, 500);
        auto *grid = new QTableWidget(5, 3, &form);
        grid->setGeometry(0, 0, 500, 250);
        auto *panel = new QWidget(&form);
        panel->setGeometry(500, 0, 500, 250);
        auto *inPanel = new QLabel(panel);
        inPanel->setGeometry(10, 10, 100, 20);
        auto *laidOut = new QWidget(&form);
        laidOut->setGeometry(0, 250, 1000, 250);
        auto *layout = new QHBoxLayout(laidOut);
        auto *managed = new QLabel(QStringLiteral("x"));
        layout->addWidget(managed);
        form.show();
        // The window is shown before capture so the table has laid out its header, and
        // headerBefore holds a real position.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect headerBefore = grid->horizontalHeader()->geometry();

        Resizer r(&form, QSize(1000, 500));
        r.capture();
        QVERIFY(r.designGeometry(grid).isValid());
        QVERIFY(r.designGeometry(inPanel).isValid()); // a plain panel is descended into
        QVERIFY(!r.designGeometry(grid->horizontalHeader()).isValid());
        QVERIFY(!r.designGeometry(managed).isValid()); // a layout places it
        r.scaleTo(QSize(1000, 500));
        // Scaling at factor 1 must not move the header the table placed itself.
        QCOMPARE(grid->horizontalHeader()->geometry(), headerBefore);
        r.scaleTo(QSize(2000, 1000));
        QCOMPARE(grid->geometry(), QRect(0, 0, 1000, 500));
        // The panel's child doubles from (10, 10, 100, 20), while the header stays the table's own
        // business.
        QCOMPARE(inPanel->geometry(), QRect(20, 20, 200, 40));
    }

    // Scale is min(display width / 1920, display height / 1040); the leftover on the other axis is
    // split evenly as the offset. For 1280x1024, 1280/1920 is about 0.667, and 1040 times that is
    // about 693. That leaves about 331 spare, so y is 165.
    void touchScreenFillsTheDisplayAndCentresTheDesign_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("offset"); // where the design's corner lands
        QTest::newRow("design") << QSize(1920, 1040) << 1.0 << QPoint(0, 0);
        QTest::newRow("full hd") << QSize(1920, 1080) << 1.0 << QPoint(0, 20);
        QTest::newRow("small panel") << QSize(1366, 768) << 1366 / 1920.0 << QPoint(0, 14);
        QTest::newRow("five by four") << QSize(1280, 1024) << 1280 / 1920.0 << QPoint(0, 165);
        QTest::newRow("4k") << QSize(3840, 2160) << 2.0 << QPoint(0, 40);
        // Here height limits the scale: 1080/1040 is about 1.038. The design is then about 1994
        // wide, so about 566 spare gives 283 on the left.
        QTest::newRow("ultra wide") << QSize(2560, 1080) << 1080 / 1040.0 << QPoint(283, 0);
    }
    void touchScreenFillsTheDisplayAndCentresTheDesign()
    {
        QFETCH(QSize, display);
        QFETCH(double, scale);
        QFETCH(QPoint, offset);
        // The screen reads the display size when it is shown, so the override is set just before
        // show. It is reset right after, so later tests still see the design size.
        setDisplaySizeOverride(display);
        CountingScreen s;
        s.show();
        setDisplaySizeOverride(QSize(1920, 1040));
        QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(s.geometry(), QRect(QPoint(0, 0), display));
        // Label designed at (100, 50, 400, 60), 20 pt: one factor for both.
        const QRect at = s.label->geometry();
        // A one-pixel tolerance allows for rounding the scaled coordinates to whole pixels.
        QVERIFY2(qAbs(at.x() - (offset.x() + 100 * scale)) <= 1 && qAbs(at.y() - (offset.y() + 50 * scale)) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        QVERIFY(qAbs(at.width() - 400 * scale) <= 1 && qAbs(at.height() - 60 * scale) <= 1);
        QVERIFY(qAbs(s.label->font().pointSizeF() - 20 * scale) < 0.01);
        QCOMPARE(s.resizer()->scale(), scale);
        // The caption still fits its label at every display size.
        QVERIFY(QFontMetrics(s.label->font()).horizontalAdvance(s.label->text()) <= s.label->width());
    }

    void touchScreenClockTicksEverySecond()
    {
        CountingScreen s;
        QTimer *t = s.clockTimer();
        QCOMPARE(t->objectName(), QStringLiteral("Timer1"));
        QCOMPARE(t->interval(), 1000);
        QVERIFY(t->isActive());
        // Shortening the interval lets three ticks arrive quickly without waiting three seconds;
        // the tick count only shows that the timer reaches clockTick.
        t->setInterval(1);
        QTRY_VERIFY(s.ticks >= 3);
    }

    // A window of the terminal that goes away uncovers what stood under it:
    // a touch there within the guard's time is the second tap of the one
    // that closed the window, and is dropped whole; later touches arrive.
    void aTouchRightAfterAWindowOverTheScreenWentIsDropped()
    {
        QWidget screen;
        screen.resize(400, 300);
        auto *button = new QPushButton(&screen);
        button->setGeometry(0, 0, 400, 300);
        QSignalSpy clicks(button, &QPushButton::clicked);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QWidget over;
        over.resize(200, 100);
        over.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over));
        // Waiting past the guard time after `over` appears keeps any earlier guard window from
        // covering the clicks below.
        QTest::qWait(vel::ui::kTouchGuardMs + 50);
        // droppedTouches is a running count across the test run, so the checks compare against
        // this baseline, not against zero.
        const int dropped = vel::ui::droppedTouches();

        // Hiding the window over the screen starts the guard time; the click that follows at once
        // is the one that must be swallowed.
        over.hide();
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(vel::ui::droppedTouches(), dropped + 1);

        QTest::qWait(vel::ui::kTouchGuardMs + 50);
        // After the guard time has passed, the same click reaches the button, and the dropped
        // count stays one above the baseline.
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(vel::ui::droppedTouches(), dropped + 1);
    }

    // A date box pops up a calendar in Korean whatever the machine's
    // language (the kiosk session often has none), with day cells a finger
    // can hit.
    void dateBoxesPopUpAKoreanCalendarForTheFinger()
    {
        QDateEdit edit;
        vel::ui::useTouchCalendar(&edit);
        QVERIFY(edit.calendarPopup());
        QCalendarWidget *calendar = edit.calendarWidget();
        QVERIFY(calendar);
        edit.setDate(QDate(2026, 12, 14));
        edit.resize(250, 70);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // A touch on the box's arrow pops the calendar up.
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 8, edit.height() / 2));
        QTRY_VERIFY(calendar->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        // Sunday first, in Korean; the month as the navigation bar shows it.
        QCOMPARE(days->model()->index(0, 0).data().toString(), QStringLiteral("일"));
        QCOMPARE(days->model()->index(0, 1).data().toString(), QStringLiteral("월"));
        QCOMPARE(calendar->locale().standaloneMonthName(12), QStringLiteral("12월"));
        // Row 0 holds the weekday names, so only the day rows from 1 down are checked against the
        // finger size.
        for (int row = 1; row < days->model()->rowCount(); ++row)
            QVERIFY2(days->rowHeight(row) >= vel::ui::fingerPixels(),
                     qPrintable(QString::number(days->rowHeight(row))));
        for (int col = 0; col < 7; ++col)
            QVERIFY(days->columnWidth(col) >= vel::ui::fingerPixels());
        // The month arrows too.
        for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *arrow = calendar->findChild<QWidget *>(QLatin1String(name));
            QVERIFY(arrow);
            QVERIFY(arrow->height() >= vel::ui::fingerPixels() && arrow->width() >= vel::ui::fingerPixels());
        }
    }

    // Relies on cleanup having left no CountingScreen loaded when this test begins.
    void formRegistryLoadsOnceUntilUnloaded()
    {
        QVERIFY(!isLoaded<CountingScreen>());
        QVERIFY(loadedForm<CountingScreen>() == nullptr);
        CountingScreen *a = form<CountingScreen>();
        QVERIFY(a);
        // A second form<T>() returns the same instance, not a new one.
        QCOMPARE(form<CountingScreen>(), a);
        QVERIFY(isLoaded<CountingScreen>());
        QPointer<CountingScreen> guard = a;
        // After unload, the registry no longer holds the screen at once, but the object lives
        // until deferred deletes are delivered.
        unload<CountingScreen>();
        QVERIFY(!isLoaded<CountingScreen>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        CountingScreen *b = form<CountingScreen>();
        QVERIFY(b);
        // A tick count of zero shows b is a newly built screen, not the old one brought back.
        QCOMPARE(b->ticks, 0);
    }

    void aScreenMayUnloadItselfFromItsOwnHandler()
    {
        SelfUnloadingScreen *s = form<SelfUnloadingScreen>();
        QPointer<SelfUnloadingScreen> guard = s;
        auto *b = new TouchButton(QStringLiteral("닫기"), s);
        connect(b, &QAbstractButton::clicked, s, &SelfUnloadingScreen::close);
        s->show();
        // The click handler unloads the screen inside the button's own signal. The screen survives
        // the call because its deletion is deferred.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!isLoaded<SelfUnloadingScreen>());
        // QTRY_VERIFY spins the event loop, and that is where the deferred delete runs.
        QTRY_VERIFY(guard.isNull());
    }

    void screenGeometryOfFindsTheLoadedScreenOrTheDisplay()
    {
        setDisplaySizeOverride(QSize(1280, 1024));
        // With no screen of that name loaded, the answer falls back to the whole display.
        QCOMPARE(screenGeometryOf(QStringLiteral("nowhere")), QRect(0, 0, 1280, 1024));
        setDisplaySizeOverride(QSize(1920, 1040));
        CountingScreen *s = form<CountingScreen>();
        s->setGeometry(10, 20, 900, 600);
        QCOMPARE(screenGeometryOf(QStringLiteral("CountingScreen")), QRect(10, 20, 900, 600));
        // unload leaves the object alive until deferred deletes run, yet the lookup below must
        // already skip it.
        unload(s);
        // An unloaded screen no longer counts, even before it is deleted.
        QCOMPARE(screenGeometryOf(QStringLiteral("CountingScreen")), QRect(0, 0, 1920, 1040));
    }

    void touchButtonReportsItsIndexAndArrayClicks()
    {
        QWidget w;
        TouchButtonArray array;
        QList<TouchButton *> buttons;
        for (int i = 0; i < 3; ++i) {
            auto *b = new TouchButton(QStringLiteral("공정 %1").arg(i), &w);
            b->setGeometry(i * 200, 0, 180, 90);
            // add gives each button its position in the array as its index: 0, 1, 2 in the order
            // added.
            array.add(b);
            buttons << b;
        }
        w.show();
        QSignalSpy spy(&array, &TouchButtonArray::clicked);
        // clickedIndex is spied on only for buttons[2], so only one of the two clicks below is
        // counted.
        QSignalSpy own(buttons[2], &TouchButton::clickedIndex);
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(spy.size(), 2);
        // The array re-emits each button's click with that button's index, in click order: 2 and
        // then 0.
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 0);
        QCOMPARE(own.size(), 1);
        QCOMPARE(array.button(1), buttons[1]);
        QCOMPARE(buttons[1]->index(), 1);
        buttons[1]->setTag(QStringLiteral("P01"));
        QCOMPARE(buttons[1]->tag(), QStringLiteral("P01"));
    }

    void touchButtonShrinksALongCaptionInsteadOfClippingIt()
    {
        TouchButton b(QStringLiteral("작업 전체조회"));
        b.setFont(houseFont(24, true));
        b.resize(400, 100);
        // At 400x100 the caption fits at the set size, so the fitted size is the font's own 24 pt.
        QCOMPARE(b.fittedPointSize(), 24.0);
        b.resize(120, 60);
        QVERIFY(b.fittedPointSize() < 24.0);
        QFont f = b.font();
        f.setPointSizeF(b.fittedPointSize());
        // The check assumes a 4-pixel margin on each side, leaving a 112x52 box for word-wrapped
        // text at the fitted size.
        const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, 120 - 2 * 4, 60 - 2 * 4),
                                                        Qt::AlignCenter | Qt::TextWordWrap, b.caption());
        QVERIFY(need.width() <= 120 - 8);
        QVERIFY(need.height() <= 60 - 8);
    }

    void captionColourReadsOnItsFace_data()
    {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("text");
        QTest::newRow("orange") << QColor(255, 128, 0) << QColor(15, 15, 15);
        QTest::newRow("navy") << QColor(22, 46, 84) << QColor(255, 255, 255);
        QTest::newRow("blue form") << QColor(19, 150, 227) << QColor(15, 15, 15);
        QTest::newRow("dark shadow") << QColor(105, 105, 105) << QColor(255, 255, 255);
    }
    void captionColourReadsOnItsFace()
    {
        QFETCH(QColor, face);
        QFETCH(QColor, text);
        // Without an explicit fore colour, the caption colour is chosen from the face: light faces
        // get near-black (15, 15, 15) and dark ones get white.
        TouchButton b;
        b.setBackColor(face);
        QCOMPARE(b.foreColor(), text);
        // An explicit fore colour replaces the chosen one whatever the face.
        b.setForeColor(Qt::red);
        QCOMPARE(b.foreColor(), QColor(Qt::red));
    }

    // The face under the caption: it follows the button's colour, its
    // pressed state and its size, and equal buttons look the same.
    void touchButtonFaceFollowsColourStateAndSize()
    {
        TouchButton a, b;
        for (TouchButton *t : {&a, &b})
            t->resize(200, 80);
        // A point of the face away from the caption and the border.
        const auto faceAt = [](TouchButton &t) { return t.grab().toImage().pixelColor(t.width() / 2, 12); };
        a.setBackColor(QColor(255, 128, 0));
        b.setBackColor(QColor(255, 128, 0));
        const QColor orange = faceAt(a);
        QVERIFY2(orange.red() > 200 && orange.blue() < 80, qPrintable(orange.name()));
        // Two buttons with the same colour and size draw the same face.
        QCOMPARE(faceAt(b), orange);
        a.setBackColor(QColor(22, 46, 84));
        const QColor navy = faceAt(a);
        QVERIFY2(navy.blue() > navy.red() && navy.red() < 80, qPrintable(navy.name()));
        QCOMPARE(faceAt(b), orange); // b keeps its own
        a.setDown(true);
        const QColor pressed = faceAt(a);
        // The pressed face is drawn darker than the same button's face when up.
        QVERIFY2(pressed.lightness() < navy.lightness(), qPrintable(pressed.name()));
        a.setDown(false);
        QCOMPARE(faceAt(a), navy);
        // another size: the face fills it, rounded at its own corners
        a.resize(300, 120);
        // The sample keeps its 12-pixel distance from the top while the button grows, so a shading
        // that follows the height leaves the colour within 6 of navy.
        const QColor bigger = faceAt(a); // the shading runs over the new height
        QVERIFY2(std::abs(bigger.red() - navy.red()) <= 6 && std::abs(bigger.blue() - navy.blue()) <= 6,
                 qPrintable(bigger.name()));
        const QImage big = a.grab().toImage();
        // Points 20 pixels in from the left and right edges at the same height must match, so the
        // face is drawn evenly across the new width.
        QCOMPARE(big.pixelColor(a.width() - 20, a.height() - 12), big.pixelColor(20, a.height() - 12));
        // The corner pixel is either transparent or not the face colour, which shows the corners
        // are rounded.
        QVERIFY(big.pixelColor(0, 0).alpha() == 0 || big.pixelColor(0, 0) != navy);
    }

    // A button's picture is drawn once and reused: every change of what it
    // shows is seen at once, and the reused picture is the one a fresh
    // drawing gives.
    void touchButtonPictureFollowsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        const char *rows[] = {"caption", "text set directly", "back colour", "fore colour", "font",
                              "symbol",  "pressed",           "size",        "disabled"};
        // Each row's index picks the matching case in apply below, so the order of names must
        // follow the switch.
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::newRow(rows[i]) << i;
    }
    void touchButtonPictureFollowsEveryChange()
    {
        QFETCH(int, change);
        const auto make = [](TouchButton &t) {
            t.setCaption(QStringLiteral("등     록"));
            t.setBackColor(QColor(255, 128, 0));
            t.setFont(houseFont(22, true));
            t.resize(200, 80);
        };
        const auto apply = [change](TouchButton &t) {
            switch (change) {
            case 0: t.setCaption(QStringLiteral("저     장")); break;
            case 1: t.setText(QStringLiteral("취     소")); break;
            case 2: t.setBackColor(QColor(22, 46, 84)); break;
            case 3: t.setForeColor(Qt::red); break;
            case 4: t.setFont(houseFont(16, true)); break;
            case 5: t.setGlyph(TouchButton::Glyph::Confirm); break;
            case 6: t.setDown(true); break;
            case 7: t.resize(260, 90); break;
            case 8: t.setEnabled(false); break;
            }
        };
        TouchButton a;
        make(a);
        const QImage before = a.grab().toImage();
        // A second grab with nothing changed must give the same image from the kept picture.
        QCOMPARE(a.grab().toImage(), before); // drawn again from the kept picture
        apply(a);
        const QImage after = a.grab().toImage();
        // Each kind of change must alter the picture at once rather than reusing the stale one.
        QVERIFY(after != before);

        // Clearing the pixmap cache forces `fresh` to draw from scratch. Its picture must equal
        // the one `a` got after its change.
        QPixmapCache::clear();
        TouchButton fresh;
        make(fresh);
        apply(fresh);
        QCOMPARE(fresh.grab().toImage(), after);
    }

    void houseStyleUsesAKoreanTypefaceAlsoForNamedFonts()
    {
        // The house family is also the application's default font once applyHouseStyle has run.
        QVERIFY(houseFontFamily().startsWith(QStringLiteral("Nanum")));
        QCOMPARE(QApplication::font().family(), houseFontFamily());
        // A font asked for by another family name still resolves to the house typeface.
        const QFontInfo named(namedFont(QStringLiteral("굴림"), 18, true));
        QCOMPARE(named.family(), houseFontFamily());
        // A plain QFont naming that family is also mapped to the house typeface, so fonts built
        // outside namedFont match too.
        const QFontInfo substituted(QFont(QStringLiteral("굴림")));
        QCOMPARE(substituted.family(), houseFontFamily());
        // colorFromBgr takes the value in blue-green-red byte order, as the expected orange shows.
        QCOMPARE(colorFromBgr(33023), QColor(255, 128, 0));
    }

    void flatEditKeepsItsText()
    {
        FlatEdit e;
        e.setText(QStringLiteral("JOB-123"));
        QCOMPARE(e.text(), QStringLiteral("JOB-123"));
        // Besides keeping its text, a FlatEdit is drawn without a frame.
        QVERIFY(!e.hasFrame());
    }
};

QTEST_MAIN(tst_TouchUi)
#include "tst_touchui.moc"
