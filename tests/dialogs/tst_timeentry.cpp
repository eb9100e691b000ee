// The three time dialogs of the run screen: the digit and backspace rules,
// the "HH:MM" check, what each save hands to the run screen, and that a
// wrong or cancelled entry leaves the target as it was.

#include "modaldriver.h"
#include "recordingmessagesink.h"
#include "shots.h"
#include "testfolder.h"

#include "common/apptitle.h"
#include "dialogs/timeentryform.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

using vel::dialogs::RunScreenContext;
using vel::dialogs::TimeEntryForm;
using vel::test::ModalDriver;
using vel::test::press;

namespace {

// The run screen's side: the labels and the variable the dialogs write.
struct FakeRunScreen {
    // The window stands in for the run screen. The labels are its children, so they are destroyed
    // with it. The start label holds "08:00" and the end label is empty, so a test can tell which
    // label a save wrote.
    QWidget window;
    QLabel lblOp_seq_sub{QStringLiteral("20261212001"), &window};
    QLabel lblStTime{QStringLiteral("08:00"), &window};
    QLabel lblEdTime{QString(), &window};
    QString lvUserTime;

    // The context holds pointers into this object, so it is valid only while this FakeRunScreen
    // lives. init() builds a new one for each test.
    RunScreenContext context()
    {
        RunScreenContext c;
        c.screen = &window;
        c.lblOp_seq_sub = &lblOp_seq_sub;
        c.lblStTime = &lblStTime;
        c.lblEdTime = &lblEdTime;
        c.lvUserTime = &lvUserTime;
        return c;
    }
};

// Any name other than the first two gives the user-time dialog.
std::unique_ptr<TimeEntryForm> makeDialog(const QString &name, const RunScreenContext &c)
{
    if (name == QLatin1String("frm_S_starttime"))
        return std::make_unique<frm_S_starttime>(c);
    if (name == QLatin1String("frm_S_endtime"))
        return std::make_unique<frm_S_endtime>(c);
    return std::make_unique<frm_S_Usertime>(c);
}

// Keys as a string: a digit presses that digit, 'B' the backspace key.
void pressKeys(QWidget *d, const QString &keys)
{
    // Keys are pressed by object name. For example, "093B5" presses cmdNum(0), cmdNum(9),
    // cmdNum(3), cmdBackSpace, then cmdNum(5).
    for (QChar k : keys) {
        if (k == QLatin1Char('B'))
            press(d, QStringLiteral("cmdBackSpace"));
        else
            press(d, QStringLiteral("cmdNum(%1)").arg(k));
    }
}

const QStringList kDialogs = {"frm_S_starttime", "frm_S_endtime", "frm_S_Usertime"};

} // namespace

class tst_TimeEntry : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;
    // The sink and the screen are rebuilt in init(), so no message or label text carries over
    // between tests.
    std::unique_ptr<vel::test::RecordingMessageSink> m_sink;
    std::unique_ptr<FakeRunScreen> m_screen;

private slots:
    void initTestCase()
    {
        vel::ui::applyHouseStyle(*qApp);
        // This test case uses a height of 1080. fitsTheTouchPanel checks every dialog frame
        // against 1920x1080.
        vel::ui::setDisplaySizeOverride(QSize(1920, 1080));
    }
    void init()
    {
        m_sink = std::make_unique<vel::test::RecordingMessageSink>();
        m_screen = std::make_unique<FakeRunScreen>();
    }
    void cleanup()
    {
        ModalDriver::reset();
        m_screen.reset();
        m_sink.reset();
    }

    void timeCheck_data()
    {
        // gfTimeCheck accepts only five characters, "HH:MM", with ASCII digits, hour 00 to 23 and
        // minute 00 to 59. For example, "9:30" fails because the hour is short, "12:300" fails
        // because it is too long, and "１２:３０" fails because its digits are full-width.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("last minute") << "23:59" << true;
        QTest::newRow("09:30") << "09:30" << true;
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("hour 25") << "25:00" << false;
        QTest::newRow("minute 60") << "12:60" << false;
        QTest::newRow("minute 75") << "12:75" << false;
        QTest::newRow("one digit 7") << "7" << false;
        QTest::newRow("one digit 1") << "1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no minutes") << "12:" << false;
        QTest::newRow("one minute digit") << "12:3" << false;
        QTest::newRow("short hour") << "9:30" << false;
        QTest::newRow("no colon") << "12-30" << false;
        QTest::newRow("letters") << "ab:cd" << false;
        QTest::newRow("blank") << " 9:30" << false;
        QTest::newRow("signed") << "-1:30" << false;
        QTest::newRow("six characters") << "12:300" << false;
        QTest::newRow("full-width digits") << QStringLiteral("１２:３０") << false;
    }
    void timeCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(vel::dialogs::gfTimeCheck(text), valid);
    }

    // The display after each key, the same in all three dialogs (keys that
    // only make valid times).
    void typing_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shown");
        for (const QString &d : kDialogs) {
            // The colon comes with the third digit: "0", "09", then "09:3". A fifth digit after
            // "09:30" is ignored.
            QTest::addRow("%s 0930", qPrintable(d)) << d << "09305" << QStringList{"0", "09", "09:3", "09:30", "09:30"};
            // Backspace after "09:3" leaves "09:". The colon stays until a later backspace removes
            // the digit before it.
            QTest::addRow("%s backspace", qPrintable(d))
                << d << "093B5" << QStringList{"0", "09", "09:3", "09:", "09:5"};
            QTest::addRow("%s correct the last digit", qPrintable(d))
                << d << "0930B5" << QStringList{"0", "09", "09:3", "09:30", "09:3", "09:35"};
            // After two digits there is no colon yet, so backspace on "09" gives "0" and then "".
            // Each later digit starts afresh.
            QTest::addRow("%s backspace over the colon", qPrintable(d))
                << d << "09BB1B2" << QStringList{"0", "09", "0", "", "1", "", "2"};
            // Backspace on an empty display leaves it empty.
            QTest::addRow("%s backspace on empty", qPrintable(d)) << d << "BB7" << QStringList{"", "", "7"};
            QTest::addRow("%s complete then back", qPrintable(d))
                << d << "2359B0" << QStringList{"2", "23", "23:5", "23:59", "23:5", "23:50"};
        }
    }
    void typing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, keys);
        QFETCH(QStringList, shown);
        // The dialog is shown without a modal loop, so the display can be read after each single
        // key. Command14 closes it at the end.
        auto d = makeDialog(dialog, m_screen->context());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QStringList seen;
        for (QChar k : keys) {
            pressKeys(d.get(), QString(k));
            seen << d->text();
        }
        QCOMPARE(seen, shown);
        // Typing alone must never raise a message in any of the three dialogs.
        QVERIFY(m_sink->shown().isEmpty());
        d->Command14->click();
    }

    // Saving in the start- and end-time dialogs: only a valid time reaches
    // the label; a wrong one shows the dialog's message and keeps the label.
    void startEndSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("label");   // the target afterwards
        QTest::addColumn<bool>("closed");
        // The display column is checked only for rows with a message, that is, when the dialog
        // stays open.
        QTest::addColumn<QString>("display"); // when left open
        const QString startWrong = QStringLiteral("시작시간이 잘못 입력되었습니다.");
        const QString endWrong = QStringLiteral("종료시간이 잘못 입력되었습니다.");
        // Start time, held "08:00" before.
        QTest::newRow("start 09:30") << "frm_S_starttime"
                                     << "0930"
                                     << ""
                                     << "09:30" << true << "";
        QTest::newRow("start 23:59") << "frm_S_starttime"
                                     << "2359"
                                     << ""
                                     << "23:59" << true << "";
        QTest::newRow("start 00:00") << "frm_S_starttime"
                                     << "0000"
                                     << ""
                                     << "00:00" << true << "";
        // A wrong start time shows the message and leaves the start dialog's display empty. The
        // end-time rows below instead keep the wrong text shown.
        QTest::newRow("start 25:00") << "frm_S_starttime"
                                     << "2500" << startWrong << "08:00" << false << "";
        QTest::newRow("start 24:00") << "frm_S_starttime"
                                     << "2400" << startWrong << "08:00" << false << "";
        QTest::newRow("start 12:75") << "frm_S_starttime"
                                     << "1275" << startWrong << "08:00" << false << "";
        QTest::newRow("start 7") << "frm_S_starttime"
                                 << "7" << startWrong << "08:00" << false << "";
        QTest::newRow("start 1") << "frm_S_starttime"
                                 << "1" << startWrong << "08:00" << false << "";
        // "123B" leaves "12:" on the display, since backspace keeps the colon, so the save is
        // refused.
        QTest::newRow("start 12:") << "frm_S_starttime"
                                   << "123B" << startWrong << "08:00" << false << "";
        QTest::newRow("start 12:3") << "frm_S_starttime"
                                    << "123" << startWrong << "08:00" << false << "";
        // Saving with nothing typed closes the dialog but keeps the label. open() then reports no
        // save, because saved is expected only when the dialog closed after keys were typed.
        QTest::newRow("start nothing") << "frm_S_starttime"
                                       << ""
                                       << ""
                                       << "08:00" << true << "";
        // End time, empty before.
        QTest::newRow("end 17:45") << "frm_S_endtime"
                                   << "1745"
                                   << ""
                                   << "17:45" << true << "";
        QTest::newRow("end 25:00") << "frm_S_endtime"
                                   << "2500" << endWrong << "" << false << "25:00";
        QTest::newRow("end 12:75") << "frm_S_endtime"
                                   << "1275" << endWrong << "" << false << "12:75";
        QTest::newRow("end 7") << "frm_S_endtime"
                               << "7" << endWrong << "" << false << "7";
        QTest::newRow("end nothing") << "frm_S_endtime"
                                     << ""
                                     << ""
                                     << "" << true << "";
    }
    void startEndSave()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(bool, closed);
        QFETCH(QString, display);
        const RunScreenContext c = m_screen->context();
        const bool start = dialog == QLatin1String("frm_S_starttime");
        bool stillOpen = false;
        QString shownAfter;
        // Shared by both dialogs: type, save, record whether the dialog is still open and what it
        // shows, then close it with Command14 if needed so open() returns.
        auto act = [&](TimeEntryForm *d) {
            pressKeys(d, keys);
            press(d, QStringLiteral("cmdSave"));
            stillOpen = d->isVisible();
            shownAfter = d->text();
            if (stillOpen)
                press(d, QStringLiteral("Command14"));
        };
        bool saved = false;
        if (start) {
            ModalDriver::onNext<frm_S_starttime>(act);
            saved = frm_S_starttime::open(c);
        } else {
            ModalDriver::onNext<frm_S_endtime>(act);
            saved = frm_S_endtime::open(c);
        }
        QVERIFY(ModalDriver::finish());
        QCOMPARE(!stillOpen, closed);
        QCOMPARE(saved, closed && !keys.isEmpty());
        QCOMPARE((start ? m_screen->lblStTime : m_screen->lblEdTime).text(), label);
        // The other label is never touched.
        QCOMPARE((start ? m_screen->lblEdTime : m_screen->lblStTime).text(),
                 start ? QString() : QStringLiteral("08:00"));
        // A refusal must show exactly one message: the dialog's own text, captioned "입력오류", with
        // the critical icon.
        if (message.isEmpty()) {
            QVERIFY(m_sink->shown().isEmpty());
        } else {
            QCOMPARE(m_sink->shown().size(), 1);
            QCOMPARE(m_sink->shown().at(0).text, message);
            QCOMPARE(m_sink->shown().at(0).caption, QStringLiteral("입력오류"));
            QCOMPARE(m_sink->shown().at(0).icon, vel::MsgIcon::Critical);
            QCOMPARE(shownAfter, display);
        }
    }

    // After a refused entry the dialog takes a new one.
    void startRetryAfterWrongTime()
    {
        // The refused "25:00" leaves the display empty, so "0715" is typed onto a clean display
        // and the label becomes 07:15. Only one message is shown.
        ModalDriver::onNext<frm_S_starttime>([](frm_S_starttime *d) {
            pressKeys(d, QStringLiteral("2500"));
            press(d, QStringLiteral("cmdSave"));
            pressKeys(d, QStringLiteral("0715"));
            press(d, QStringLiteral("cmdSave"));
        });
        QVERIFY(frm_S_starttime::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_screen->lblStTime.text(), QStringLiteral("07:15"));
        QCOMPARE(m_sink->texts(), QStringList{QStringLiteral("시작시간이 잘못 입력되었습니다.")});
    }

    void endCorrectedWithBackspace()
    {
        // The end dialog keeps "12:75" after the refusal. Two backspaces give "12:7" and then
        // "12:", and "45" completes "12:45".
        ModalDriver::onNext<frm_S_endtime>([](frm_S_endtime *d) {
            pressKeys(d, QStringLiteral("1275"));
            press(d, QStringLiteral("cmdSave"));
            pressKeys(d, QStringLiteral("BB45"));
            press(d, QStringLiteral("cmdSave"));
        });
        QVERIFY(frm_S_endtime::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_screen->lblEdTime.text(), QStringLiteral("12:45"));
        QCOMPARE(m_sink->texts(), QStringList{QStringLiteral("종료시간이 잘못 입력되었습니다.")});
    }

    void closeChangesNothing_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const QString &d : kDialogs)
            QTest::newRow(qPrintable(d)) << d;
    }
    void closeChangesNothing()
    {
        QFETCH(QString, dialog);
        // The end label is preset, so a dialog that cleared or changed it would be caught.
        m_screen->lblEdTime.setText(QStringLiteral("16:00"));
        const RunScreenContext c = m_screen->context();
        auto d = makeDialog(dialog, c);
        // Queued on the base type, so the action runs for whichever of the three dialogs
        // makeDialog built.
        ModalDriver::onNext<TimeEntryForm>([](TimeEntryForm *f) {
            pressKeys(f, QStringLiteral("1122"));
            press(f, QStringLiteral("Command14"));
        });
        // exec() is called directly rather than open(), so the close must yield Rejected.
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_screen->lblStTime.text(), QStringLiteral("08:00"));
        QCOMPARE(m_screen->lblEdTime.text(), QStringLiteral("16:00"));
        QVERIFY(m_screen->lvUserTime.isEmpty());
        QVERIFY(m_sink->shown().isEmpty());
    }

    // The grid time dialog checks at the fourth digit and empties a wrong
    // time at once; it hands over only what a save confirmed.
    void userTime_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shownAtEnd");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("saved"); // the dialog reports a save
        QTest::addColumn<QString>("lvUserTime");
        // The grid dialog checks the time at the fourth digit and empties a wrong one at once. For
        // example, "24000730" is refused at "2400" and emptied, then "0730" is accepted at save.
        QTest::newRow("2500 refused at the fourth key") << "2500"
                                                        << "" << 1 << false << false << "";
        QTest::newRow("1275 refused") << "1275"
                                      << "" << 1 << false << false << "";
        QTest::newRow("2359 accepted") << "2359"
                                       << "23:59" << 0 << true << true << "23:59";
        QTest::newRow("refused, then 0730") << "24000730"
                                            << "07:30" << 1 << true << true << "07:30";
        // "12:3" is refused at save: one message, the dialog stays open until Command14, open()
        // reports no save, and lvUserTime ends empty.
        QTest::newRow("incomplete at save") << "123"
                                            << "12:3" << 1 << true << false << "";
        QTest::newRow("empty save clears") << ""
                                           << "" << 0 << true << true << "";
        QTest::newRow("typed then closed") << "1015"
                                           << "10:15" << 0 << false << false << "";
    }
    void userTime()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shownAtEnd);
        QFETCH(int, messages);
        QFETCH(bool, save);
        QFETCH(bool, saved);
        QFETCH(QString, lvUserTime);
        // A time from an earlier showing must not survive this one.
        m_screen->lvUserTime = QStringLiteral("06:00");
        QString shown;
        bool openAfterSave = false;
        ModalDriver::onNext<frm_S_Usertime>([&](frm_S_Usertime *d) {
            pressKeys(d, keys);
            shown = d->text();
            if (save) {
                press(d, QStringLiteral("cmdSave"));
                openAfterSave = d->isVisible();
            }
            if (d->isVisible())
                press(d, QStringLiteral("Command14"));
        });
        QCOMPARE(frm_S_Usertime::open(m_screen->context()), saved);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(shown, shownAtEnd);
        QCOMPARE(int(m_sink->shown().size()), messages);
        for (const auto &m : m_sink->shown()) {
            QCOMPARE(m.text, QStringLiteral("시간입력이 잘못됐습니다."));
            QCOMPARE(m.icon, vel::MsgIcon::Critical);
            QCOMPARE(m.caption, vel::appTitle());
        }
        // The dialog may stay open after a save only when that save was refused.
        QCOMPARE(openAfterSave, save && !saved);
        QCOMPARE(m_screen->lvUserTime, lvUserTime);
        // The grid dialog writes only lvUserTime, never the start label.
        QCOMPARE(m_screen->lblStTime.text(), QStringLiteral("08:00"));
    }

    void notOpenedWithoutAJob()
    {
        // With no job in lblOp_seq_sub, open() must return false. Under watch(), any dialog that
        // appeared would be an error, so finish() passing shows neither dialog opened.
        m_screen->lblOp_seq_sub.clear();
        ModalDriver::watch();
        QVERIFY(!frm_S_starttime::open(m_screen->context()));
        QVERIFY(!frm_S_endtime::open(m_screen->context()));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(m_screen->lblStTime.text(), QStringLiteral("08:00"));
    }

    // Keys a gloved finger can hit, the whole dialog on the display, the
    // title and display legible; pictures for review.
    void fitsTheTouchPanel_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const QString &d : kDialogs)
            QTest::newRow(qPrintable(d)) << d;
    }
    void fitsTheTouchPanel()
    {
        QFETCH(QString, dialog);
        auto d = makeDialog(dialog, m_screen->context());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // The whole frame, decoration included, must lie on the 1920x1080 display.
        QVERIFY(QRect(0, 0, 1920, 1080).contains(d->frameGeometry()));
        const auto buttons = d->findChildren<vel::ui::TouchButton *>();
        QCOMPARE(buttons.size(), 14); // ten digits, backspace, blank, save, close
        // Every touch button must be at least 120x90. Only enabled buttons that have a caption
        // must fit their text at 14 pt or more, so the hidden blank key is exempt from that check.
        for (const auto *b : buttons) {
            QVERIFY2(b->width() >= 120 && b->height() >= 90, qPrintable(b->objectName()));
            if (b->isEnabled() && !b->caption().isEmpty())
                QVERIFY2(b->fittedPointSize() >= 14, qPrintable(b->objectName()));
        }
        QVERIFY(d->display->font().pointSizeF() >= 36);
        QVERIFY(d->lblTitle->font().pointSizeF() >= 20);
        QVERIFY(!d->cmdBlank->isVisible());
        // The form of the entry shows in grey while the display is empty,
        // and goes at the first digit.
        QVERIFY(d->display->text().isEmpty());
        QVERIFY(d->lblHint->isVisible());
        QCOMPARE(d->lblHint->text(), QStringLiteral("HH:MM"));
        pressKeys(d.get(), QStringLiteral("0"));
        // The grey "HH:MM" hint shows only while the display is empty. It disappears at the first
        // digit.
        QVERIFY(!d->lblHint->isVisible());
        pressKeys(d.get(), QStringLiteral("930"));
        // Saves a picture named after the dialog, with "09:30" on the display, before closing it
        // with Command14.
        vel::test::shoot(d.get(), dialog);
        d->Command14->click();
    }
};

QTEST_MAIN(tst_TimeEntry)
#include "tst_timeentry.moc"
