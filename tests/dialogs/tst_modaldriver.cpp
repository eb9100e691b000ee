// The test driver itself: it must fail, never hang, when the dialogs do not
// behave as a test expects.

#include "modaldriver.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frmkey2.h"
#include "ui/housestyle.h"

#include <QLabel>
#include <QTest>

using vel::test::ModalDriver;
using vel::test::press;

// Each test switches the driver's failure reporting off in init, so driver errors are only
// collected and the test can assert on errors() and finish() itself. Cleanup resets the driver and
// switches reporting back on, whatever the test left queued.
class tst_ModalDriver : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;
    vel::test::RecordingMessageSink m_sink;

private slots:
    // A fixed display size keeps dialog layout the same on any machine's screen.
    void initTestCase() { vel::ui::setDisplaySizeOverride(QSize(1920, 1040)); }
    void init() { ModalDriver::setReportFailures(false); }
    void cleanup()
    {
        ModalDriver::reset();
        ModalDriver::setReportFailures(true);
    }

    void runsActionsInOrderOnNestedDialogs()
    {
        // A keypad whose confirm is followed by a notice opened from inside
        // the keypad's own event loop.
        QStringList order;
        // Actions run in the order they are queued. The second action runs for the notice opened
        // inside the first action, while that action is still running. The order list therefore
        // proves nesting: keypad, then the notice text, then back in keypad.
        ModalDriver::onNext<frmKey2>([&](frmKey2 *k) {
            order << QStringLiteral("keypad");
            vel::test::type(k, QStringLiteral("42"));
            frm_MSG_001::showMessage(QStringLiteral("nested"), k);
            order << QStringLiteral("back in keypad");
            press(k, QStringLiteral("Command13"));
        });
        ModalDriver::onNext<frm_MSG_001>([&](frm_MSG_001 *f) {
            order << f->Lb_msg->text();
            press(f, QStringLiteral("Command14"));
        });
        // ask() returns the digits typed in the keypad once Command13 confirms them.
        QCOMPARE(frmKey2::ask(), QStringLiteral("42"));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(order, QStringList({"keypad", "nested", "back in keypad"}));
    }

    void failsWhenNoDialogAppears()
    {
        // No frmKey2 is ever opened here, so finish() must report the unmet expectation. The short
        // limit (50) keeps the test quick.
        ModalDriver::onNext<frmKey2>([](frmKey2 *k) { press(k, QStringLiteral("Command14")); }, 50);
        QVERIFY(!ModalDriver::finish());
        // finish() clears the errors it reported; a second call is clean.
        QVERIFY(ModalDriver::finish());
    }

    void failsAndClosesWhenAnotherDialogIsOpen()
    {
        // A keypad is expected but a message form opens instead. The driver must close that form,
        // so exec() returns Rejected, and record exactly one error that names both types.
        ModalDriver::onNext<frmKey2>([](frmKey2 *) {}, 50);
        frm_MSG_001 f;
        QCOMPARE(f.exec(), int(QDialog::Rejected)); // closed by the driver
        const QStringList errors = ModalDriver::errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first(), QStringLiteral("expected frmKey2, but frm_MSG_001 \"frm_MSG_001\" is open"));
        QVERIFY(!ModalDriver::finish());
    }

    void failsAndClosesWhenTheActionLeavesTheDialogOpen()
    {
        // The empty action leaves the dialog open, so the driver must close it and report "still
        // open". AA staying "unchanged" shows that the forced close does not touch the form's
        // static answer.
        ModalDriver::onNext<frm_MSG_002>([](frm_MSG_002 *) {}, 50);
        frm_MSG_002::AA = QStringLiteral("unchanged");
        frm_MSG_002 f;
        f.exec();
        QCOMPARE(ModalDriver::errors().size(), 1);
        QVERIFY(ModalDriver::errors().first().contains(QStringLiteral("still open")));
        QCOMPARE(frm_MSG_002::AA, QStringLiteral("unchanged"));
    }

    void closesAndReportsAnUnexpectedDialog()
    {
        // With watch() and nothing queued, any modal that opens is a stray. The driver closes it
        // after the stray timeout and reports it as unexpected.
        ModalDriver::watch();
        ModalDriver::setStrayTimeout(50);
        frm_MSG_001 f;
        f.Lb_msg->setText(QStringLiteral("nobody answers"));
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QCOMPARE(ModalDriver::errors().size(), 1);
        QVERIFY(ModalDriver::errors().first().contains(QStringLiteral("unexpected dialog frm_MSG_001")));
    }

    void failsOnAMissingOrHiddenButton()
    {
        // Pressing a button that does not exist, or one that is hidden, returns false and counts
        // as one error each, so two errors in total. Command14 still closes the keypad, so ask()
        // returns.
        ModalDriver::onNext<frmKey2>([](frmKey2 *k) {
            QVERIFY(!press(k, QStringLiteral("cmdNothing")));
            k->Command13->hide();
            QVERIFY(!press(k, QStringLiteral("Command13")));
            press(k, QStringLiteral("Command14"));
        });
        frmKey2::ask();
        QCOMPARE(ModalDriver::errors().size(), 2);
        QVERIFY(!ModalDriver::finish());
    }
};

QTEST_MAIN(tst_ModalDriver)
#include "tst_modaldriver.moc"
