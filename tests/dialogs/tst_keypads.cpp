// The four on-screen keypads: key sets, key rules and the answer KEYPAD_no.

#include "modaldriver.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include "dialogs/frmkey2.h"
#include "dialogs/frmkey2_letters.h"
#include "ui/housestyle.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>

#include <memory>

using vel::dialogs::KeypadForm;
using vel::test::ModalDriver;
using vel::test::press;

namespace {

// Any name that matches none of the first three gives frmKey2_EnglishandNum.
std::unique_ptr<KeypadForm> makeKeypad(const QString &name)
{
    if (name == QLatin1String("frmKey2"))
        return std::make_unique<frmKey2>();
    if (name == QLatin1String("frmKey2_jaju"))
        return std::make_unique<frmKey2_jaju>();
    if (name == QLatin1String("frmKey2_English"))
        return std::make_unique<frmKey2_English>();
    return std::make_unique<frmKey2_EnglishandNum>();
}

// A reference to the keypad's static answer, so tests can both read it and set it before a keypad
// opens.
QString &keypadNo(const QString &name)
{
    if (name == QLatin1String("frmKey2"))
        return frmKey2::KEYPAD_no;
    if (name == QLatin1String("frmKey2_jaju"))
        return frmKey2_jaju::KEYPAD_no;
    if (name == QLatin1String("frmKey2_English"))
        return frmKey2_English::KEYPAD_no;
    return frmKey2_EnglishandNum::KEYPAD_no;
}

// Used by initTestCase to check every keypad's answer.
const QStringList kAll = {"frmKey2", "frmKey2_jaju", "frmKey2_English", "frmKey2_EnglishandNum"};

// Presses a list of keys: a name starting "cmd" or "Command" is one key,
// anything else is typed one character a key.
void pressAll(KeypadForm *k, const QStringList &keys)
{
    // "cmdCrea" counts as one key, while "A-Z" is typed as three keys.
    for (const QString &key : keys) {
        if (key.startsWith(QLatin1String("cmd")) || key.startsWith(QLatin1String("Command")))
            press(k, key);
        else
            vel::test::type(k, key);
    }
}

} // namespace

class tst_Keypads : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;
    vel::test::RecordingMessageSink m_sink;

private slots:
    // The check must run before any test sets a keypad answer; initTestCase runs before every
    // other test.
    void initTestCase()
    {
        // Before any keypad was ever opened, every answer is empty text.
        for (const QString &name : kAll)
            QVERIFY(keypadNo(name).isEmpty());
        vel::ui::applyHouseStyle(*qApp);
        // The home screen keySets centres on: 1920x1040.
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
    }
    // Drops handlers left by a failed test so they cannot answer a later one.
    void cleanup() { ModalDriver::reset(); }

    void keySets_data()
    {
        QTest::addColumn<QString>("keypad");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("readOnly");
        QStringList digits, letters;
        // cmd0..cmd9.
        for (int d = 0; d <= 9; ++d)
            digits << QStringLiteral("cmd%1").arg(d);
        // Button names use lower-case letters, cmda..cmdz.
        for (char c = 'a'; c <= 'z'; ++c)
            letters << QStringLiteral("cmd") + QLatin1Char(c);
        const QStringList common = {"Command13", "Command14", "cmdBackSpace"};
        // frmKey2: digits, clear, no letters, point, minus, OK/NG or shift; blue and read-only.
        QTest::newRow("frmKey2") << "frmKey2" << (digits + common + QStringList{"cmdCrea"})
                                 << (QStringList{"cmda", "Command3", "Command15", "cmdOK", "cmd_NG", "cmdshift"})
                                 << QColor(19, 150, 227) << true;
        // jaju: digits with point and OK/NG, no clear; the only keypad with another background and
        // an editable display.
        QTest::newRow("jaju") << "frmKey2_jaju" << (digits + common + QStringList{"Command3", "cmdOK", "cmd_NG"})
                              << (QStringList{"cmdCrea", "cmda", "Command15", "cmdshift"}) << QColor(255, 224, 192)
                              << false;
        // English: letters, point, minus and shift, but no digits.
        QTest::newRow("English") << "frmKey2_English"
                                 << (letters + common + QStringList{"cmdCrea", "Command3", "Command15", "cmdshift"})
                                 << (QStringList{"cmd0", "cmd1", "cmd9", "cmdOK", "cmd_NG"}) << QColor(19, 150, 227)
                                 << true;
        // EnglishandNum: digits and letters together, without OK/NG.
        QTest::newRow("EnglishandNum") << "frmKey2_EnglishandNum"
                                       << (digits + letters + common
                                           + QStringList{"cmdCrea", "Command3", "Command15", "cmdshift"})
                                       << (QStringList{"cmdOK", "cmd_NG"}) << QColor(19, 150, 227) << true;
    }
    void keySets()
    {
        QFETCH(QString, keypad);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QColor, background);
        QFETCH(bool, readOnly);
        auto k = makeKeypad(keypad);
        QCOMPARE(k->objectName(), keypad);
        // A missing key's name is printed with the failure.
        for (const QString &name : present)
            QVERIFY2(k->findChild<QAbstractButton *>(name), qPrintable(name));
        for (const QString &name : absent)
            QVERIFY2(!k->findChild<QAbstractButton *>(name), qPrintable(name));
        QCOMPARE(k->palette().color(QPalette::Window), background);
        QCOMPARE(k->Text2->isReadOnly(), readOnly);
        QVERIFY(k->Text2->text().isEmpty());
        QVERIFY(k->Text2->alignment() & Qt::AlignRight);
        QCOMPARE(k->Text2->font().pointSizeF(), 36.0);
        QVERIFY(k->Text2->font().bold());
        QCOMPARE(QFontInfo(k->Text2->font()).family(), vel::ui::houseFontFamily());
        QVERIFY(k->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(k->windowFlags() & Qt::WindowStaysOnTopHint);
        // The display runs across the top; every key lies below it, inside the
        // form, large enough for a gloved finger, and no two keys overlap
        // (the hidden shift key aside).
        QList<QRect> keys;
        for (QAbstractButton *b : k->findChildren<QAbstractButton *>()) {
            // The size rule applies to every button, visible or not; the overlap check takes only
            // visible ones, which leaves out the hidden shift key.
            QVERIFY(k->rect().contains(b->geometry()));
            QVERIFY(b->geometry().top() > k->Text2->geometry().bottom());
            QVERIFY2(b->width() >= 70 && b->height() >= 70, qPrintable(b->objectName()));
            if (b->isVisibleTo(k.get()))
                keys << b->geometry();
        }
        // Each pair of visible keys is checked once.
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j)
                QVERIFY(!keys[i].intersects(keys[j]));
        // Centred on the home screen.
        QCOMPARE(k->geometry().center(), QRect(0, 0, 1920, 1040).center());
    }

    void numericBlocksAreArrangedAsTheKeypadsOfThePlant_data()
    {
        QTest::addColumn<QString>("keypad");
        QTest::addColumn<QStringList>("rows"); // left to right, "-" a blank key
        // frmKey2 rows, top to bottom; clear and backspace sit in the fourth column.
        QTest::newRow("frmKey2") << "frmKey2"
                                 << QStringList{"cmd1 cmd2 cmd3 cmdCrea", "cmd4 cmd5 cmd6 cmdBackSpace",
                                                "cmd7 cmd8 cmd9 -", "cmd0 Command13 Command14 -"};
        // jaju rows: OK/NG in the fourth column, backspace bottom left.
        QTest::newRow("jaju") << "frmKey2_jaju"
                              << QStringList{"cmd1 cmd2 cmd3 cmdOK", "cmd4 cmd5 cmd6 cmd_NG",
                                             "cmd7 cmd8 cmd9 Command13", "cmdBackSpace cmd0 Command3 Command14"};
    }
    void numericBlocksAreArrangedAsTheKeypadsOfThePlant()
    {
        QFETCH(QString, keypad);
        QFETCH(QStringList, rows);
        auto k = makeKeypad(keypad);
        int lastTop = -1;
        for (const QString &row : rows) {
            int lastLeft = -1, top = -1;
            for (const QString &name : row.split(QLatin1Char(' '))) {
                // A blank place is skipped here and checked after show().
                if (name == QLatin1String("-"))
                    continue;
                auto *b = k->findChild<QAbstractButton *>(name);
                QVERIFY2(b, qPrintable(name));
                if (top < 0)
                    top = b->y();
                // Every key of a row shares the top of the row's first key.
                QCOMPARE(b->y(), top);
                // Strictly left to right within a row.
                QVERIFY2(b->x() > lastLeft, qPrintable(name));
                lastLeft = b->x();
            }
            // Each row lies below the one before.
            QVERIFY(top > lastTop);
            lastTop = top;
        }
        // The places marked "-" stay empty: every key drawn is one of the
        // block's or the keypad's own.
        k->show();
        QVERIFY(QTest::qWaitForWindowExposed(k.get()));
        const QStringList named = rows.join(QLatin1Char(' ')).split(QLatin1Char(' '));
        for (const auto *b : k->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->geometry().top() >= k->findChild<QAbstractButton *>(QStringLiteral("cmd1"))->y())
                QVERIFY2(named.contains(b->objectName()), qPrintable(b->objectName()));
        k->hide();
    }

    void keyRules_data()
    {
        QTest::addColumn<QString>("keypad");
        QTest::addColumn<QString>("before"); // KEYPAD_no before opening
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("display"); // after the keys
        QTest::addColumn<QString>("end");     // Command13 / Command14
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("answer"); // KEYPAD_no afterwards

        // frmKey2: digits as typed, no checks.
        QTest::newRow("zero") << "frmKey2"
                              << "" << QStringList{"0"} << "0"
                              << "Command13" << true << "0";
        QTest::newRow("leading zeros") << "frmKey2"
                                       << "" << QStringList{"007"} << "007"
                                       << "Command13" << true << "007";
        QTest::newRow("many digits") << "frmKey2"
                                     << "" << QStringList{"12345678901234567890"} << "12345678901234567890"
                                     << "Command13" << true << "12345678901234567890";
        // Cancel empties the answer even after typing.
        QTest::newRow("cancel after typing") << "frmKey2"
                                             << "55" << QStringList{"123"} << "123"
                                             << "Command14" << true << "";
        // Command13 on an empty display keeps the keypad open and the earlier answer of 55.
        QTest::newRow("confirm empty stays") << "frmKey2"
                                             << "55" << QStringList{} << ""
                                             << "Command13" << false << "55";
        QTest::newRow("clear") << "frmKey2"
                               << "" << QStringList{"123", "cmdCrea", "4"} << "4"
                               << "Command13" << true << "4";
        // Clear empties the display, so Command13 then keeps the keypad open, as on an empty
        // start.
        QTest::newRow("clear then confirm stays") << "frmKey2"
                                                  << "9" << QStringList{"12", "cmdCrea"} << ""
                                                  << "Command13" << false << "9";
        QTest::newRow("backspace") << "frmKey2"
                                   << "" << QStringList{"123", "cmdBackSpace"} << "12"
                                   << "Command13" << true << "12";
        // Backspace on an empty display does nothing.
        QTest::newRow("backspace on empty") << "frmKey2"
                                            << "" << QStringList{"cmdBackSpace", "cmdBackSpace", "7"} << "7"
                                            << "Command13" << true << "7";
        // The display starts empty, so the earlier 88 plays no part.
        QTest::newRow("no new-entry check") << "frmKey2"
                                            << "88" << QStringList{"1"} << "1"
                                            << "Command14" << true << "";

        // frmKey2_jaju: results, points.
        QTest::newRow("NG then digit") << "frmKey2_jaju"
                                       << "" << QStringList{"cmd_NG", "5"} << "5"
                                       << "Command13" << true << "5";
        // Backspace after OK empties the display, so Command13 stays open.
        QTest::newRow("OK then backspace") << "frmKey2_jaju"
                                           << "" << QStringList{"cmdOK", "cmdBackSpace"} << ""
                                           << "Command13" << false << "";
        // A point on an empty display is ignored.
        QTest::newRow("point on empty") << "frmKey2_jaju"
                                        << "" << QStringList{"Command3"} << ""
                                        << "Command13" << false << "";
        // jaju accepts any number of points.
        QTest::newRow("two points") << "frmKey2_jaju"
                                    << "" << QStringList{"1", "Command3", "Command3", "5"} << "1..5"
                                    << "Command13" << true << "1..5";
        // OK replaces typed digits.
        QTest::newRow("result replaces value") << "frmKey2_jaju"
                                               << "" << QStringList{"12", "cmdOK"} << "OK"
                                               << "Command13" << true << "OK";
        QTest::newRow("NG replaces OK") << "frmKey2_jaju"
                                        << "" << QStringList{"cmdOK", "cmd_NG"} << "NG"
                                        << "Command13" << true << "NG";
        // A point after a result empties the display.
        QTest::newRow("point after result") << "frmKey2_jaju"
                                            << "" << QStringList{"cmd_NG", "Command3"} << ""
                                            << "Command14" << true << "";
        QTest::newRow("backspace one digit") << "frmKey2_jaju"
                                             << "" << QStringList{"2.5", "cmdBackSpace"} << "2."
                                             << "Command13" << true << "2.";
        QTest::newRow("jaju cancel") << "frmKey2_jaju"
                                     << "OK" << QStringList{"3"} << "3"
                                     << "Command14" << true << "";

        // The letter keypads.
        for (const QString &k : {QStringLiteral("frmKey2_English"), QStringLiteral("frmKey2_EnglishandNum")}) {
            const QByteArray p = k.toLatin1() + ": ";
            // Command15 is the minus key; typing "-" in "A-Z" gives the same.
            QTest::newRow(p + "letters and minus") << k << "" << QStringList{"A-Z", "Command15"} << "A-Z-"
                                                   << "Command13" << true << "A-Z-";
            // Letters come out as capitals.
            QTest::newRow(p + "capitals only") << k << "" << QStringList{"cmdq", "cmdw"} << "QW"
                                               << "Command13" << true << "QW";
            // The second point is dropped.
            QTest::newRow(p + "one point") << k << "" << QStringList{"A.B."} << "A.B"
                                           << "Command13" << true << "A.B";
            QTest::newRow(p + "lone point") << k << "" << QStringList{"Command3"} << "."
                                            << "Command13" << true << ".";
            // Clear allows a new point.
            QTest::newRow(p + "point after clear") << k << "" << QStringList{"X.", "cmdCrea", "."} << "."
                                                   << "Command13" << true << ".";
            QTest::newRow(p + "point after backspace emptied")
                << k << "" << QStringList{".", "cmdBackSpace", "."} << "."
                << "Command13" << true << ".";
            // Taking the point back allows a new one.
            QTest::newRow(p + "point taken back") << k << "" << QStringList{"A.", "cmdBackSpace", "B."} << "AB."
                                                  << "Command13" << true << "AB.";
            // The earlier answer does not appear in the display.
            QTest::newRow(p + "earlier answer starts a new entry") << k << "OLD" << QStringList{"N"} << "N"
                                                                   << "Command13" << true << "N";
            QTest::newRow(p + "cancel") << k << "OLD" << QStringList{"AB"} << "AB"
                                        << "Command14" << true << "";
            // Confirming an empty display keeps the keypad open and the earlier answer.
            QTest::newRow(p + "confirm empty stays") << k << "OLD" << QStringList{} << ""
                                                     << "Command13" << false << "OLD";
        }
        QTest::newRow("digits and letters") << "frmKey2_EnglishandNum"
                                            << "" << QStringList{"M2024-1.5"} << "M2024-1.5"
                                            << "Command13" << true << "M2024-1.5";
        // The one-point rule holds with digits too.
        QTest::newRow("digits: one point") << "frmKey2_EnglishandNum"
                                           << "" << QStringList{"1.2."} << "1.2"
                                           << "Command13" << true << "1.2";
    }
    void keyRules()
    {
        QFETCH(QString, keypad);
        QFETCH(QString, before);
        QFETCH(QStringList, keys);
        QFETCH(QString, display);
        QFETCH(QString, end);
        QFETCH(bool, closes);
        QFETCH(QString, answer);

        // Sets the answer the keypad finds when it opens.
        keypadNo(keypad) = before;
        QString shown;
        bool stillOpen = false;
        auto k = makeKeypad(keypad);
        // A fresh keypad always starts with an empty display, whatever the earlier answer.
        QVERIFY(k->Text2->text().isEmpty());
        ModalDriver::onNextNamed(keypad, [&](QWidget *w) {
            auto *kp = static_cast<KeypadForm *>(w);
            pressAll(kp, keys);
            // Read after the keys but before the ending key.
            shown = kp->display();
            press(kp, end);
            stillOpen = kp->isVisible();
            // When the ending key left the keypad open, the answer must still be as expected. A
            // sentinel then shows that Command14 empties it, and the expected answer is restored
            // for the final compare.
            if (stillOpen) {
                QCOMPARE(keypadNo(keypad), answer); // unchanged while open
                keypadNo(keypad) = QStringLiteral("sentinel");
                press(kp, QStringLiteral("Command14"));
                QCOMPARE(keypadNo(keypad), QString());
                keypadNo(keypad) = answer;
            }
        });
        // exec() blocks until the handler closes the keypad.
        k->exec();
        QVERIFY(ModalDriver::finish());
        QCOMPARE(shown, display);
        // True only when the ending key closed the keypad.
        QCOMPARE(!stillOpen, closes);
        QCOMPARE(keypadNo(keypad), answer);
    }

    void letterKeypadsEmptyAnEarlierAnswerAtTheFirstCharacter_data()
    {
        QTest::addColumn<QString>("keypad");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("emptied");
        // Letter keypads empty the earlier answer as soon as the first letter, minus or digit is
        // pressed.
        QTest::newRow("English letter") << "frmKey2_English"
                                        << "cmda" << true;
        QTest::newRow("English minus") << "frmKey2_English"
                                       << "Command15" << true;
        // A point leaves it.
        QTest::newRow("English point") << "frmKey2_English"
                                       << "Command3" << false;
        QTest::newRow("EnglishandNum digit") << "frmKey2_EnglishandNum"
                                             << "cmd7" << true;
        // The numeric keypads never touch the answer while open.
        QTest::newRow("frmKey2 digit") << "frmKey2"
                                       << "cmd7" << false;
        QTest::newRow("jaju digit") << "frmKey2_jaju"
                                    << "cmd7" << false;
    }
    void letterKeypadsEmptyAnEarlierAnswerAtTheFirstCharacter()
    {
        QFETCH(QString, keypad);
        QFETCH(QString, key);
        QFETCH(bool, emptied);
        keypadNo(keypad) = QStringLiteral("PREV");
        QString during;
        ModalDriver::onNextNamed(keypad, [&](QWidget *w) {
            press(w, key);
            // Read while the keypad is still open, before cancel empties it.
            during = keypadNo(keypad);
            press(w, QStringLiteral("Command14"));
        });
        makeKeypad(keypad)->exec();
        QVERIFY(ModalDriver::finish());
        QCOMPARE(during, emptied ? QString() : QStringLiteral("PREV"));
    }

    void shiftStartsAtTwoAndSwitchesOnTheSecondPress()
    {
        frmKey2_English k;
        auto *shift = k.findChild<QAbstractButton *>(QStringLiteral("cmdshift"));
        QVERIFY(shift);
        QCOMPARE(shift->text(), QStringLiteral("Shift"));
        // Hidden, so in normal use no press ever switches it and letters stay capitals.
        QVERIFY(!shift->isVisibleTo(&k)); // not offered: letters stay capitals
        QVERIFY(!k.shiftState());
        // Trace: counter 2 with shift off; the first press gives 3, still off; 'a' shows "A". The
        // second press gives 4, on; 'B' shows "b". The third gives 5, off; 'c' shows "C". So the
        // display reads "AbC".
        QCOMPARE(k.shiftCounter(), qint16(2));
        QCOMPARE(k.decimalPointFlag(), QStringLiteral("0"));
        k.cmdshift_Click();
        QVERIFY(!k.shiftState());
        k.letterClicked(QLatin1Char('a'));
        k.cmdshift_Click();
        QVERIFY(k.shiftState());
        k.letterClicked(QLatin1Char('B'));
        k.cmdshift_Click();
        QVERIFY(!k.shiftState());
        k.letterClicked(QLatin1Char('c'));
        QCOMPARE(k.display(), QStringLiteral("AbC"));
        QCOMPARE(k.shiftCounter(), qint16(5));
    }

    void qualityKeypadDisplayTakesTypedText()
    {
        // Typing goes to the editable display, and a key press appends after it.
        ModalDriver::onNext<frmKey2_jaju>([](frmKey2_jaju *k) {
            k->activateWindow();
            k->Text2->setFocus();
            QTest::keyClicks(k->Text2, QStringLiteral("3.5"));
            press(k, QStringLiteral("cmd7"));
            press(k, QStringLiteral("Command13"));
        });
        // ask() opens the keypad and returns its answer: "3.5" typed plus 7.
        QCOMPARE(frmKey2_jaju::ask(), QStringLiteral("3.57"));
        QVERIFY(ModalDriver::finish());
        // The other keypads' displays cannot be typed into.
        frmKey2 plain;
        // The read-only display ignores typed keys.
        QTest::keyClicks(plain.Text2, QStringLiteral("12"));
        QVERIFY(plain.Text2->text().isEmpty());
    }

    void combinedKeypadHasItsFixedSize()
    {
        frmKey2_EnglishandNum k;
        // Fixed size regardless of the display override.
        QCOMPARE(k.size(), QSize(800, 500)); // 12000 x 7500 twips
        // The digit row lies above the first letter row.
        QVERIFY(k.findChild<QAbstractButton *>(QStringLiteral("cmd1"))->y()
                < k.findChild<QAbstractButton *>(QStringLiteral("cmda"))->y());
    }

    void askReturnsTheAnswer()
    {
        ModalDriver::onNext<frmKey2>([](frmKey2 *k) {
            vel::test::type(k, QStringLiteral("250"));
            press(k, QStringLiteral("Command13"));
        });
        QCOMPARE(frmKey2::ask(), QStringLiteral("250"));
        ModalDriver::onNext<frmKey2_jaju>(
            [](frmKey2_jaju *k) { press(k, QStringLiteral("cmd_NG")), press(k, QStringLiteral("Command13")); });
        QCOMPARE(frmKey2_jaju::ask(), QStringLiteral("NG"));
        ModalDriver::onNext<frmKey2_EnglishandNum>(
            [](frmKey2_EnglishandNum *k) { press(k, QStringLiteral("Command14")); });
        // Cancel returns an empty answer.
        QCOMPARE(frmKey2_EnglishandNum::ask(), QString());
        QVERIFY(ModalDriver::finish());
    }

    void keypadsScaleWithTheDisplay()
    {
        // The override is read when a keypad is built, so each keypad takes the size current at
        // its construction.
        vel::ui::setDisplaySizeOverride(QSize(1366, 768));
        frmKey2 small;
        // Restored to the run's size before the second keypad is built and for later tests.
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
        frmKey2 full;
        // The smaller of the two ratios: 1366/1920 ≈ 0.711 against 768/1040 ≈ 0.738 gives 0.711,
        // so the aspect ratio is kept.
        const double f = std::min(1366.0 / 1920.0, 768.0 / 1040.0);
        QVERIFY(qAbs(small.width() - full.width() * f) <= 1);
        // 36 x 0.711 ≈ 25.6 points, within 0.3.
        QVERIFY(qAbs(small.Text2->font().pointSizeF() - 36 * f) < 0.3);
        // The scaled keypad still fits on the small display.
        QVERIFY(QRect(0, 0, 1366, 768).contains(small.geometry()));
    }
};

QTEST_MAIN(tst_Keypads)
#include "tst_keypads.moc"
